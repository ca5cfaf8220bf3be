// Both shipped plug-ins in a host that leaks them: a child process puts an instance to use and leaves without
// closing it (exit, exit after dlclose, exit from a thread of its own while its main thread goes on calling the
// instance), offline, while the instance connects to the simulated synthesizer, and in the middle of the
// connection's receive-all. The exit takes down the shared object's data while the instance's threads may still
// read it, so a crash shows only now and again: each case runs twenty times, and every run must end with the
// child's own exit status.

#include "MessageHold.h"
#include "ProductSimEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ProductSimEnvironment("j7-leaked-exit"));

enum class EMoment { kOffline, kConnecting, kTransferring };

struct LeakCase {
  const char* name;
  const char* plugin;
  EMoment moment;
  std::vector<std::string> options;  // vstleak's
};

void PrintTo(const LeakCase& leak, std::ostream* os) { *os << leak.name; }

// How the child ended, as a line for the failure message; empty when it exited with status 0.
std::string Describe(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? "" : "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// A child that the bound ends: waitpid with a deadline, then SIGKILL. The bound only guards against a hang.
std::string WaitForChild(pid_t pid, std::chrono::seconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return Describe(status);
    if (done < 0) return "lost";
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return "hung at its exit (killed)";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// One child run: empty when it exited with status 0, else how it ended.
std::string RunLeakingHost(const LeakCase& leak) {
  std::vector<std::string> args{J7_VSTLEAK};
  args.insert(args.end(), leak.options.begin(), leak.options.end());
  if (leak.moment == EMoment::kTransferring) args.push_back("--wait");
  args.push_back(leak.plugin);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  // Offline: the socket names nothing.
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    if (leak.moment == EMoment::kOffline && text.rfind("J7_MIDI_SOCKET=", 0) == 0)
      env.push_back(text + ".absent");
    else
      env.push_back(text);
  }
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int in[2] = {-1, -1};
  if (pipe2(in, O_CLOEXEC) != 0) return "no pipe";
  // The child is told to leave while its receive-all waits for the answer to its first bank request.
  std::optional<CMessageHold> hold;
  if (leak.moment == EMoment::kTransferring) hold.emplace(ProductSimEnvironment::Sim(), IsBankRequest);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, J7_VSTLEAK, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  if (spawned != 0) {
    close(in[1]);
    return "not started";
  }
  std::string missed;
  if (leak.moment == EMoment::kTransferring) {
    if (!hold->WaitHeld()) missed = " (no bank was asked for)";
    if (write(in[1], "\n", 1) != 1) missed += " (not told to leave)";
  }
  close(in[1]);
  const std::string ended = WaitForChild(pid, std::chrono::seconds(120));
  if (hold) hold->Release();
  return ended.empty() && missed.empty() ? "" : ended + missed;
}

class LeakedInstance : public ::testing::TestWithParam<LeakCase> {};

TEST_P(LeakedInstance, TheHostExitsCleanlyEveryTime) {
  constexpr int kRuns = 20;
  int failed = 0;
  std::string last;
  for (int run = 0; run < kRuns; ++run) {
    const std::string ended = RunLeakingHost(GetParam());
    if (ended.empty()) continue;
    ++failed;
    last = "run " + std::to_string(run) + ": " + ended;
  }
  EXPECT_EQ(failed, 0) << last;
}

const LeakCase kCases[] = {
    {"EditorOfflineExits", J7_EDITOR_SO, EMoment::kOffline, {"--chunk"}},
    {"EditorOfflineUnloads", J7_EDITOR_SO, EMoment::kOffline, {"--unload"}},
    {"EditorConnectingExits", J7_EDITOR_SO, EMoment::kConnecting, {}},
    {"EditorTransferringExits", J7_EDITOR_SO, EMoment::kTransferring, {}},
    {"EditorTransferringUnloads", J7_EDITOR_SO, EMoment::kTransferring, {"--unload"}},
    {"EditorTransferringExitsFromAThread", J7_EDITOR_SO, EMoment::kTransferring, {"--from-thread"}},
    {"FxConnectingExits", J7_FX_SO, EMoment::kConnecting, {}},
    {"FxTransferringUnloads", J7_FX_SO, EMoment::kTransferring, {"--unload"}},
};

INSTANTIATE_TEST_SUITE_P(Plugin, LeakedInstance, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
