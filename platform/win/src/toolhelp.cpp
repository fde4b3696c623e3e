/*
 * Lists processes through the Windows snapshot calls, using Linux's /proc as the source.
 * CreateToolhelp32Snapshot copies the numeric /proc entries, then the registered hosted processes,
 * into a Snapshot behind a handle. Process32FirstW and Process32NextW walk that copy with a cursor
 * stored in it, so processes that start or end later do not change it. The hosted list is shared
 * by the whole program and is edited and copied under one mutex.
 */
#include "win32/toolhelp.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <sstream>
#include <mutex>
#include <string>
#include <vector>

#include "kernel_objects.h"
#include "win32/strings.h"

namespace {
struct Entry {
  DWORD pid;
  DWORD parent;
  DWORD threads;
  std::wstring name;
};

class Snapshot : public win32::detail::KernelObject {
 public:
  std::vector<Entry> entries;
  // Index of the entry to hand out next; it belongs to the snapshot, so everyone using the same
  // handle advances the same cursor.
  std::size_t next = 0;
};

// Guards both the hosted list and nextHostedId.
std::mutex hostedMutex;
std::vector<Entry>& hosted() {
  static std::vector<Entry> h;
  return h;
}
// Above the kernel's largest pid, so hosted ids never meet real ones.
DWORD nextHostedId = 0x40000000u;

std::wstring wide(const std::string& s) { return win32::WideFromUtf8(s); }

// The whole file, or what could be read of it. Plain reads: a process that
// ends while its /proc files are read makes them fail with ESRCH, on which
// the stream library throws instead of reporting the end.
std::string readFile(const std::string& path) {
  std::string s;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return s;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal can interrupt the read before any data arrives, which is not the end of the file.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    s.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return s;
}

// The executable's file name: argv[0] without its folder, or the kernel's
// short name for processes without a command line.
std::string exeName(const std::string& dir) {
  std::string cmd = readFile(dir + "/cmdline");
  // Arguments in cmdline are separated by NUL bytes: "/usr/bin/foo", NUL, "-x" is cut to
  // "/usr/bin/foo" and then to "foo".
  std::string first = cmd.substr(0, cmd.find('\0'));
  if (!first.empty()) {
    size_t slash = first.find_last_of('/');
    return slash == std::string::npos ? first : first.substr(slash + 1);
  }
  std::string comm = readFile(dir + "/comm");
  while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\r')) comm.pop_back();
  return comm;
}

// Overwrites only the fields whose lines are found, so an unreadable status file leaves the
// caller's defaults in place: parent 0 and one thread.
void readStatus(const std::string& dir, Entry& e) {
  std::istringstream in(readFile(dir + "/status"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PPid:", 0) == 0) e.parent = static_cast<DWORD>(std::strtoul(line.c_str() + 5, nullptr, 10));
    else if (line.rfind("Threads:", 0) == 0)
      e.threads = static_cast<DWORD>(std::strtoul(line.c_str() + 8, nullptr, 10));
  }
}

void machineProcesses(std::vector<Entry>& out) {
  DIR* proc = opendir("/proc");
  if (!proc) return;
  while (dirent* d = readdir(proc)) {
    char* end = nullptr;
    unsigned long pid = std::strtoul(d->d_name, &end, 10);
    // Accepts only names that are numbers to their last character; "self" or "." stops strtoul
    // early and is skipped.
    if (!end || *end != 0 || pid == 0) continue;
    std::string dir = std::string("/proc/") + d->d_name;
    Entry e{static_cast<DWORD>(pid), 0, 1, {}};
    std::string name = exeName(dir);
    if (name.empty()) continue;  // ended meanwhile
    e.name = wide(name);
    readStatus(dir, e);
    out.push_back(std::move(e));
  }
  closedir(proc);
}

bool fill(Snapshot& s, LPPROCESSENTRY32W entry) {
  if (s.next >= s.entries.size()) return false;
  // The cursor moves only when an entry is handed out, so further calls after the last one keep
  // returning false.
  const Entry& e = s.entries[s.next++];
  DWORD size = entry->dwSize;
  std::memset(entry, 0, sizeof(*entry));
  // The caller's size survives the clearing because step checks it again on the next call with the
  // same structure.
  entry->dwSize = size;
  entry->cntThreads = e.threads;
  entry->th32ProcessID = e.pid;
  entry->th32ParentProcessID = e.parent;
  entry->pcPriClassBase = 8;
  // wcsncpy writes no terminator when it cuts a long name; the zeroed structure supplies it.
  std::wcsncpy(entry->szExeFile, e.name.c_str(), MAX_PATH - 1);
  return true;
}

BOOL step(HANDLE snapshot, LPPROCESSENTRY32W entry, bool first) {
  if (!entry || entry->dwSize < sizeof(PROCESSENTRY32W)) return FALSE;
  bool ok = false;
  win32::detail::WithHandle<Snapshot>(snapshot, [&](Snapshot& s) {
    if (first) s.next = 0;
    ok = fill(s, entry);
  });
  return ok ? TRUE : FALSE;
}
}  // namespace

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
  if (!(flags & TH32CS_SNAPPROCESS)) return INVALID_HANDLE_VALUE;
  auto s = std::make_unique<Snapshot>();
  machineProcesses(s->entries);
  {
    // Taken after the /proc scan, so registering a hosted process does not have to wait for the
    // file reads.
    std::lock_guard<std::mutex> lock(hostedMutex);
    s->entries.insert(s->entries.end(), hosted().begin(), hosted().end());
  }
  return win32::detail::AddHandle(std::move(s));
}

BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry) { return step(snapshot, entry, true); }
BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry) { return step(snapshot, entry, false); }

namespace win32 {
DWORD RegisterHostedProcess(const std::wstring& exeName) {
  if (exeName.empty()) return 0;
  std::lock_guard<std::mutex> lock(hostedMutex);
  DWORD id = nextHostedId++;
  // A hosted process is shown as a child of this process.
  hosted().push_back({id, static_cast<DWORD>(getpid()), 1, exeName});
  return id;
}

void UnregisterHostedProcess(DWORD processId) {
  std::lock_guard<std::mutex> lock(hostedMutex);
  auto& h = hosted();
  for (auto it = h.begin(); it != h.end(); ++it) {
    if (it->pid == processId) {
      // Erasing invalidates the iterator, so the loop must stop here; ids come from a counter, so
      // one match is enough. An unknown id changes nothing.
      h.erase(it);
      return;
    }
  }
}
}  // namespace win32
