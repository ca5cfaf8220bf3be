#pragma once
// An X server of the test's own (Xvfb), which only the clients given its cookie reach: a child process runs on it
// while the test ends it, to show what the end of the display does to a host and the plug-in in it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class CPrivateServer {
public:
  explicit CPrivateServer(const std::filesystem::path& folder) : m_folder(folder) {
    char cookie[33] = {};
    std::ifstream random("/dev/urandom", std::ios::binary);
    for (int i = 0; i < 16; ++i) std::snprintf(cookie + 2 * i, 3, "%02x", random.get() & 0xFF);
    m_cookie = cookie;
    if (!Xauth(m_folder / "server.auth", ":0")) return;
    int pipe[2];
    if (::pipe(pipe) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 3);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string auth = (m_folder / "server.auth").string();
    std::vector<std::string> args{"Xvfb",  "-displayfd", "3",       "-nolisten", "tcp",
                                  "-auth", auth,         "-screen", "0",         "1280x1024x24"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe[1]);
    // The number arrives once the server takes connections; end of file when it could not start.
    std::string number;
    char c = 0;
    pollfd ready{pipe[0], POLLIN, 0};
    // Bounded as a whole: a server that never finishes the line is ended by the destructor (End).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    const auto left = [&] {
      const auto ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      return static_cast<int>(std::max<long long>(0, ms.count()));
    };
    while (m_pid > 0 && left() > 0 && poll(&ready, 1, left()) == 1 && read(pipe[0], &c, 1) == 1 && c != '\n')
      number += c;
    if (c != '\n') number.clear();
    close(pipe[0]);
    if (!number.empty() && Xauth(m_folder / "client.auth", ":" + number)) m_display = ":" + number;
  }
  ~CPrivateServer() { End(); }
  CPrivateServer(const CPrivateServer&) = delete;
  CPrivateServer& operator=(const CPrivateServer&) = delete;

  // The display name, empty when the server did not start; the clients' authority file.
  const std::string& Name() const { return m_display; }
  std::string Authority() const { return (m_folder / "client.auth").string(); }
  void End() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    // Bounded: a server that does not end on SIGTERM is killed.
    bool reaped = false;
    for (int round = 0; round < 500 && !(reaped = waitpid(m_pid, nullptr, WNOHANG) == m_pid); ++round)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!reaped) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
  }

private:
  bool Xauth(const std::filesystem::path& file, const std::string& display) {
    std::ofstream created(file);  // xauth warns of a file it makes itself
    created.close();
    const std::string command = "xauth -q -f '" + file.string() + "' add " + display + " . " + m_cookie;
    return std::system(command.c_str()) == 0;
  }

  std::filesystem::path m_folder;
  std::string m_cookie;
  std::string m_display;
  pid_t m_pid = -1;
};

// How a child run of this test program ended: whether it started, whether it still ran at the bound (a hang: it was
// killed) and its wait status.
struct SChildEnd {
  bool started = false;
  bool hung = false;
  int status = 0;
};

// Runs this test program with the arguments (after its path), with this process's environment (but for its shard) and
// the extra entries; on the server when one is given (its display and authority instead of this process's), which ends
// as soon as the child makes the ready file. The bound only guards against a hang.
inline SChildEnd RunThisProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& extra,
                                CPrivateServer* server = nullptr, const std::filesystem::path& ready = {},
                                std::chrono::seconds bound = std::chrono::seconds(180)) {
  std::vector<std::string> args{"/proc/self/exe"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = extra;
  if (server) {
    env.push_back("DISPLAY=" + server->Name());
    env.push_back("XAUTHORITY=" + server->Authority());
  }
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    // The child runs the test its arguments name, whichever shard of the program this one is.
    if (text.rfind("GTEST_SHARD_INDEX=", 0) == 0 || text.rfind("GTEST_TOTAL_SHARDS=", 0) == 0 ||
        text.rfind("GTEST_SHARD_STATUS_FILE=", 0) == 0)
      continue;
    if (!server || (text.rfind("DISPLAY=", 0) != 0 && text.rfind("XAUTHORITY=", 0) != 0)) env.push_back(text);
  }
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  SChildEnd end;
  pid_t pid = -1;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0) return end;
  end.started = true;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (server && !ready.empty() && std::filesystem::exists(ready)) server->End();
    const pid_t done = waitpid(pid, &end.status, WNOHANG);
    if (done == pid || done < 0) return end;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &end.status, 0);
      end.hung = true;
      return end;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
