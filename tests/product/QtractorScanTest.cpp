// Both shipped plug-ins through Qtractor's scanner helper, fed both files in one process as Qtractor feeds it: the
// helper makes a second instance of each file that it never opens nor closes, so an instance that is only made
// must hold nothing (or the next file is refused) and start nothing (or its threads outlive the helper's exit).
// Skipped where Qtractor is not installed.

#include "plugin/PrivateLockFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct ScanResult {
  int status = -1;  // as waitpid answers it
  std::string output;
};

// Runs the helper with the request lines on its standard input; answers its exit and its standard output. The
// bound only guards against a helper that hangs.
ScanResult Scan(const std::string& requests) {
  ScanResult result;
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::string program = J7_QTRACTOR_SCAN;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = -1;
  const bool spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (spawned && write(in[1], requests.data(), requests.size()) != ssize_t(requests.size())) result.output = "?";
  close(in[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (bool open = spawned; open && std::chrono::steady_clock::now() < deadline;) {
    pollfd fd{out[0], POLLIN, 0};
    const int ready = poll(&fd, 1, 1000);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    char chunk[4096];
    const ssize_t n = read(out[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) open = false;
    if (n > 0) result.output.append(chunk, std::size_t(n));
  }
  close(out[0]);
  if (spawned) {
    if (std::chrono::steady_clock::now() >= deadline) kill(pid, SIGKILL);
    waitpid(pid, &result.status, 0);
  }
  return result;
}

class QtractorScan : public ::testing::Test {
protected:
  void SetUp() override {
    if (J7_PLUGINS_SANITIZED)
      GTEST_SKIP() << "these plug-ins are built with the sanitizers, which Qtractor's own programs do not load";
    if (std::string(J7_QTRACTOR_SCAN).empty())
      GTEST_SKIP() << "Qtractor is not installed (Debian: apt-get install --no-install-recommends qtractor): no "
                      "qtractor_plugin_scan to scan the plug-ins with";
    // Nothing the helper starts may reach a MIDI port: the development backend's socket names nothing here.
    setenv("J7_MIDI_SOCKET", (CPrivateLockFolder::Folder() + "/no-synthesizer.sock").c_str(), 1);
    setenv("HOME", CPrivateLockFolder::Folder().c_str(), 1);
    unsetenv("DISPLAY");
  }
  static std::string Requests() { return std::string("VST:") + J7_EDITOR_SO + "\nVST:" + J7_FX_SO + "\n"; }
};

TEST_F(QtractorScan, BothPlugInsAreListedFromOneProcess) {
  const ScanResult scan = Scan(Requests());
  EXPECT_TRUE(WIFEXITED(scan.status) && WEXITSTATUS(scan.status) == 0) << "status " << scan.status;
  EXPECT_NE(scan.output.find("VST|J7Editor|0:6|1:1|16:0|GUI,EXT,RT|" + std::string(J7_EDITOR_SO) + "|0|"),
            std::string::npos)
      << scan.output;
  EXPECT_NE(scan.output.find("VST|J7Fx|2:2|1:1|16:0|GUI,EXT,RT|" + std::string(J7_FX_SO) + "|0|"), std::string::npos)
      << scan.output;
  EXPECT_EQ(scan.output.find("plugin file error"), std::string::npos) << scan.output;
}

TEST_F(QtractorScan, TheHelperExitsCleanlyEveryTime) {
  // The instances it drops live until its exit, which takes down the shared objects' data: whatever ran then
  // crashed it now and again, so one run proves little.
  int crashed = 0;
  std::string last;
  for (int run = 0; run < 20; ++run) {
    const ScanResult scan = Scan(Requests());
    if (!WIFEXITED(scan.status) || WEXITSTATUS(scan.status) != 0) {
      ++crashed;
      last = "status " + std::to_string(scan.status) +
             (WIFSIGNALED(scan.status) ? " (signal " + std::to_string(WTERMSIG(scan.status)) + ")" : "");
    }
  }
  EXPECT_EQ(crashed, 0) << last;
}

}  // namespace
