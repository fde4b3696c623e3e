// The three files of a build (both parts and the assembly) belong together:
// the assembly holds the centre distance and ratio of its parts and points
// at their files. A build replaces them one stage after the other, so each
// stage keeps the file it replaces; a later stage that fails puts all of
// them back, and the finished assembly lets them go.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "cad_build_internal.h"
#include "win32/strings.h"
#include "win32/whole_file.h"

namespace OVLib {

namespace {
struct KeptFile {
  std::string path;  // absolute: the assembly's bare name is resolved at once
  bool existed = false;
  std::string bytes;
};

// One build at a time: the stages run one after the other, each started by
// the message of the one before.
std::mutex keptMutex;
std::vector<KeptFile> kept;

bool readWhole(const std::string& path, KeptFile& file) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::string bytes;
  char block[65536];
  while (ok) {
    ssize_t n = read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes.append(block, static_cast<size_t>(n));
  }
  close(fd);
  if (!ok) return false;
  file.existed = true;
  file.bytes = std::move(bytes);
  return true;
}
}  // namespace

void ForgetReplacedFiles() {
  std::lock_guard<std::mutex> lock(keptMutex);
  kept.clear();
}

bool KeepReplacedFile(const std::wstring& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(win32::Utf8FromWide(path), error);
  if (error) return false;
  KeptFile file;
  file.path = absolute.lexically_normal().string();
  std::lock_guard<std::mutex> lock(keptMutex);
  for (const KeptFile& k : kept)
    if (k.path == file.path) return true;  // this build's first file there is the one to put back
  if (!readWhole(file.path, file)) return false;
  kept.push_back(std::move(file));
  return true;
}

void PutBackReplacedFiles() {
  std::lock_guard<std::mutex> lock(keptMutex);
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    if (it->existed) win32::ReplaceFileWhole(it->path, it->bytes);
    else unlink(it->path.c_str());
  }
  kept.clear();
}

}  // namespace OVLib
