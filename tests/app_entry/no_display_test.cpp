// The program started by a user on a machine without a usable display: one
// line that says so, and exit code 1 (not Qt's abort, not an invisible run).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {
struct Outcome {
  bool ended = false;
  int exitCode = -1;
  std::string standardError;
};

// Runs the program with exactly the given environment, its standard error
// captured. The deadline only keeps a program that runs on from hanging the
// suite.
Outcome runProgram(std::vector<std::string> environment) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::vector<char*> env;
    for (std::string& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    char path[] = GEARAPP_PATH;
    char* argv[] = {path, nullptr};
    execve(path, argv, env.data());
    _exit(127);
  }
  close(pipeFds[1]);
  Outcome out;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      close(pipeFds[0]);
      return out;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.standardError.append(buffer, n);
  close(pipeFds[0]);
  out.ended = true;
  out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return out;
}

std::vector<std::string> baseEnvironment() {
  std::vector<std::string> env;
  for (const char* name : {"PATH", "HOME", "LANG", "LC_ALL"})
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  return env;
}
}  // namespace

TEST(WithoutADisplay, TheProgramSaysSoInOneLineAndEndsWithOne) {
  // No display named at all, and one named that nothing serves.
  std::vector<std::string> noDisplay = baseEnvironment();
  std::vector<std::string> deadDisplay = baseEnvironment();
  deadDisplay.push_back("DISPLAY=:93");
  deadDisplay.push_back("XAUTHORITY=/nonexistent");
  for (const auto& env : {noDisplay, deadDisplay}) {
    const Outcome out = runProgram(env);
    ASSERT_TRUE(out.ended) << "the program ran on";
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_NE(out.standardError.find("needs a display"), std::string::npos) << out.standardError;
    EXPECT_EQ(out.standardError.find('\n'), out.standardError.size() - 1) << "one line: " << out.standardError;
  }
}
