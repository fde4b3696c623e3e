#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "OVL_simulatedcurve.h"

using namespace OVLib;
namespace fs = std::filesystem;

// A second copy of the library, bound to its own symbols, shows what its
// load and unload do with its own animation list.
TEST(LibraryLoad, AnimationListIsEmptyAtLoadAndFreedAtUnload) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers cannot load a library bound to its own symbols";
#else
  const fs::path original = fs::read_symlink("/proc/self/exe").parent_path() / "libOrvaskLib_u.so";
  const fs::path folder = fs::path(::testing::TempDir()) / ("orvask_load_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path copy = folder / "libOrvaskLib_u.so";
  fs::copy_file(original, copy);

  void* library = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
  ASSERT_NE(library, nullptr) << dlerror();
  auto* list = static_cast<OVL_list<POINTDFBLOCK>*>(dlsym(library, "_ZN5OVLib18OVL_simulatedcurve14pointDataCurveE"));
  ASSERT_NE(list, nullptr);
  EXPECT_NE(list, &OVL_simulatedcurve::pointDataCurve);
  EXPECT_EQ(list->head, nullptr);
  EXPECT_EQ(list->tail, nullptr);
  EXPECT_EQ(list->cur, nullptr);

  // Far more than the loader's own bookkeeping that dlclose releases.
  constexpr long kNodes = 50'000;
  for (long i = 0; i < kNodes; ++i) list->LinksCreatAdd();
  const std::size_t filled = mallinfo2().uordblks;
  EXPECT_EQ(dlclose(library), 0);
  const std::size_t unloaded = mallinfo2().uordblks;
  EXPECT_GE(filled - unloaded, kNodes * sizeof(POINTDFBLOCK));
  fs::remove_all(folder);
#endif
}

// A host that loads the library at run time and draws the splash's frames
// ends with exit code 0, whether it closes the library first or ends with
// it loaded: the frames are freed once.
TEST(LibraryLoad, AHostThatDrewTheFramesEndsCleanly) {
  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  const std::string host = (bin / "draw_frames_at_exit").string();
  const std::string library = (bin / "libOrvaskLib_u.so").string();
  for (const char* ending : {"close", "keep"}) {
    std::string mode = ending;
    char* argv[] = {const_cast<char*>(host.c_str()), const_cast<char*>(library.c_str()), mode.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, host.c_str(), nullptr, nullptr, argv, environ), 0) << host;
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << ending << ": ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << ending;
    }
  }
}
