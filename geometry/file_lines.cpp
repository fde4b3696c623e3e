// One-line text files in the Windows text-mode line ends (CR LF).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "OVLibFile.h"
#include "acp_text.h"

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
  // Written beside the file and renamed over it, so that a failed write
  // (a full disk) leaves the old file whole.
  const std::string temp = target + ".writing~";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return;
  if (exists) ::fchmod(fileno(f), st.st_mode & 07777);
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  written = std::fflush(f) == 0 && written;
  written = std::fclose(f) == 0 && written;
  if (!written || std::rename(temp.c_str(), target.c_str()) != 0) std::remove(temp.c_str());
}

}  // namespace OVLib
