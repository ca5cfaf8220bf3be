#pragma once
// A thread seen from outside: whether it waits in the kernel for a lock or a condition, and a stall that keeps it where
// it is, whatever would wake it, until released (a signal whose handler waits), as a thread the scheduler leaves
// asleep for a long time.

#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

// Whether the thread (its task id) waits in the kernel for a lock or a condition.
inline bool WaitsInKernel(pid_t task) {
  std::ifstream syscall("/proc/self/task/" + std::to_string(task) + "/syscall");
  long number = -1;
  syscall >> number;
  return number == SYS_futex;
}

// Waits until the thread waits in the kernel; false when it never did within limit (a guard against a hang).
inline bool WaitUntilWaitsInKernel(const std::atomic<pid_t>& task, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!(task.load() != 0 && WaitsInKernel(task.load()))) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// One stall at a time in the process; the destructor releases it and puts the signal's previous handler back.
class CThreadStall {
public:
  CThreadStall() {
    struct sigaction action {};
    action.sa_handler = &CThreadStall::Hold;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR2, &action, &m_previous);
  }
  ~CThreadStall() {
    Release();
    // The handler may still be returning: it reads nothing of this object.
    while (s_inside.load()) std::this_thread::yield();
    sigaction(SIGUSR2, &m_previous, nullptr);
  }
  CThreadStall(const CThreadStall&) = delete;
  CThreadStall& operator=(const CThreadStall&) = delete;

  // True once the thread is held; limit guards against a hang.
  bool Stall(pthread_t thread, std::chrono::milliseconds limit) {
    s_release = false;
    if (pthread_kill(thread, SIGUSR2) != 0) return false;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!s_inside.load()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void Release() { s_release = true; }

private:
  static void Hold(int) {
    s_inside = true;
    while (!s_release.load()) {
      const timespec pause{0, 1000000};
      nanosleep(&pause, nullptr);
    }
    s_inside = false;
  }

  static inline std::atomic<bool> s_inside{false};
  static inline std::atomic<bool> s_release{true};
  struct sigaction m_previous {};
};
