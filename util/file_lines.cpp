// One-line text files in the Windows text-mode line ends (CR LF).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "OVLibFile.h"
#include "acp_text.h"
#include "win32/whole_file.h"

namespace OVLib {

void readTxtOneLine(const std::wstring& path, std::string& line) {
  std::FILE* f = std::fopen(acp::FromWide(path.c_str()).c_str(), "rb");
  if (!f) return;
  // A folder opens here but not on Windows, where the line stays as it was.
  struct stat st {};
  if (::fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
    std::fclose(f);
    return;
  }
  std::string read;
  int c;
  while ((c = std::fgetc(f)) != EOF && c != '\n') read += static_cast<char>(c);
  // Text mode hands a CR LF pair over as LF.
  if (c == '\n' && !read.empty() && read.back() == '\r') read.pop_back();
  std::fclose(f);
  line = std::move(read);
}

void writeTxtOneLine(const std::wstring& path, const std::string& text) {
  const std::string target = acp::FromWide(path.c_str());
  // A file that may not be written stays as it is, as on Windows.
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && (S_ISDIR(st.st_mode) || ::access(target.c_str(), W_OK) != 0)) return;

  std::string bytes;
  bytes.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  // Written to a temporary file of this call alone and renamed over the
  // file, so a failed write (a full disk) leaves the old file whole and two
  // writers at once leave one of their texts whole.
  win32::ReplaceFileWhole(target, bytes);
}

}  // namespace OVLib
