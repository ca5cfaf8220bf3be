#pragma once
// Another program run by a test, its standard output and error written to a file (a GUI program writes plenty, and
// nobody reads a pipe while the test drives it), ended when the test is done with it.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class CSpawnedProgram {
public:
  // Starts the program (argv[0], a path) with this process's environment; Started() tells whether it did.
  CSpawnedProgram(const std::vector<std::string>& argv, const std::string& outputFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  // A program still running is killed: the test has what it wanted of it.
  ~CSpawnedProgram() { Kill(); }
  CSpawnedProgram(const CSpawnedProgram&) = delete;
  CSpawnedProgram& operator=(const CSpawnedProgram&) = delete;

  bool Started() const { return m_pid > 0; }
  // Whether it has ended, with its wait status; false when it still ran at the bound (only a guard against a hang).
  bool WaitEnd(std::chrono::seconds bound, int* status) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (m_pid > 0 && !m_reaped) {
      const pid_t ended = waitpid(m_pid, &m_status, WNOHANG);
      if (ended == m_pid || ended < 0) {
        m_reaped = true;
        break;
      }
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (status) *status = m_status;
    return m_pid > 0;
  }
  // Whether it still runs.
  bool Running() {
    if (m_pid <= 0 || m_reaped) return false;
    const pid_t ended = waitpid(m_pid, &m_status, WNOHANG);
    if (ended == m_pid || ended < 0) m_reaped = true;
    return !m_reaped;
  }
  void Kill() {
    if (m_pid <= 0 || m_reaped) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &m_status, 0);
    m_reaped = true;
  }

private:
  pid_t m_pid = -1;
  bool m_reaped = false;
  int m_status = 0;
};
