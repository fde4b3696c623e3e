#include "win32/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>

namespace {
constexpr char kSuffix[] = ".saving~";
constexpr size_t kSuffixLength = sizeof(kSuffix) - 1;
constexpr size_t kRandomDigits = 16;
// The longest name a folder entry may have on the usual file systems, and
// the longest process id in decimal.
constexpr size_t kNameMax = NAME_MAX;
constexpr size_t kPidDigits = 10;
// Names already taken (by a leftover or a planted entry) are skipped.
constexpr int kNameTries = 32;

std::mutex hookMutex;
std::function<unsigned long long()> nameSource;
std::function<void(const std::string&)> beforeReplace;

unsigned long long randomBits() {
  {
    std::lock_guard<std::mutex> lock(hookMutex);
    if (nameSource) return nameSource();
  }
  std::random_device device;
  return (static_cast<unsigned long long>(device()) << 32) ^ device();
}

void callBeforeReplace(const std::string& temporary) {
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(hookMutex);
    hook = beforeReplace;
  }
  if (hook) hook(temporary);
}

// The target's name, cut at a character boundary where the temporary's name
// would be too long for a folder entry.
std::string stemOf(const std::string& name) {
  const size_t room = kNameMax - (1 + kPidDigits + 1 + kRandomDigits + kSuffixLength);
  if (name.size() <= room) return name;
  size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

std::string hex(unsigned long long v) {
  char text[kRandomDigits + 1];
  std::snprintf(text, sizeof text, "%016llx", v);
  return text;
}

// The process id in a leftover's name "<stem>.<pid>.<16 hex>.saving~"; 0
// when the name is not one of this stem.
pid_t leftoverOwner(const std::string& name, const std::string& stem) {
  if (name.size() <= stem.size() + 1 + kSuffixLength || name.compare(0, stem.size(), stem) != 0 ||
      name[stem.size()] != '.' || name.compare(name.size() - kSuffixLength, kSuffixLength, kSuffix) != 0)
    return 0;
  const std::string middle = name.substr(stem.size() + 1, name.size() - stem.size() - 1 - kSuffixLength);
  const size_t dot = middle.find('.');
  if (dot == 0 || dot == std::string::npos || dot > kPidDigits || middle.size() - dot - 1 != kRandomDigits) return 0;
  long long pid = 0;
  for (size_t i = 0; i < dot; ++i) {
    if (middle[i] < '0' || middle[i] > '9') return 0;
    pid = pid * 10 + (middle[i] - '0');
  }
  for (size_t i = dot + 1; i < middle.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(middle[i]))) return 0;
  return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// Only a process that certainly does not exist has given up its file: one
// of another user still counts as running.
bool processGone(pid_t pid) { return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH; }

void removeLeftovers(const std::string& folder, const std::string& stem) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* e = readdir(dir)) {
    const pid_t owner = leftoverOwner(e->d_name, stem);
    // unlinkat removes a planted link itself, never what it points to.
    if (owner != 0 && processGone(owner)) unlinkat(dirfd(dir), e->d_name, 0);
  }
  closedir(dir);
}

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void syncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}
}  // namespace

namespace win32 {

bool ReplaceFileWhole(const std::string& path, const std::string& bytes) {
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return false;
  const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string folder = prefix.empty() ? "." : prefix;
  const std::string stem = stemOf(name);
  removeLeftovers(folder, stem);

  struct stat old {};
  const bool keepMode = stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < kNameTries && fd < 0; ++attempt) {
    temporary = prefix + stem + "." + std::to_string(getpid()) + "." + hex(randomBits()) + kSuffix;
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  if (keepMode) fchmod(fd, old.st_mode & 07777);
  struct stat written {};
  bool ok = writeAll(fd, bytes) && fsync(fd) == 0 && fstat(fd, &written) == 0 &&
            written.st_size == static_cast<off_t>(bytes.size());
  ok = close(fd) == 0 && ok;
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  callBeforeReplace(temporary);
  // Renamed only while the name still leads to this call's file.
  struct stat named {};
  if (lstat(temporary.c_str(), &named) != 0 || named.st_dev != written.st_dev || named.st_ino != written.st_ino)
    return false;
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  syncFolder(folder);
  return true;
}

void SetTemporaryNameSourceForTest(std::function<unsigned long long()> source) {
  std::lock_guard<std::mutex> lock(hookMutex);
  nameSource = std::move(source);
}

void SetBeforeReplaceHookForTest(std::function<void(const std::string&)> hook) {
  std::lock_guard<std::mutex> lock(hookMutex);
  beforeReplace = std::move(hook);
}

}  // namespace win32
