// One-line text files in the Windows text-mode line ends (CR LF).
#include <sys/stat.h>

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
  std::FILE* f = std::fopen(acp::FromWide(path.c_str()).c_str(), "wb");
  if (!f) return;
  for (char c : text) {
    if (c == '\n') std::fputc('\r', f);
    std::fputc(c, f);
  }
  std::fclose(f);
}

}  // namespace OVLib
