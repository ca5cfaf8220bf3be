/*
 * Waits on the signal descriptor and a stop descriptor in a second thread, and calls back at the
 * first signal. The destructor writes to the stop descriptor and joins, so the thread cannot
 * outlive the object.
 */
#include "host/app/QuitSignalWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

CQuitSignalWatch::CQuitSignalWatch(int signalFd, std::function<void()> onSignal) : m_onSignal(std::move(onSignal)) {
  if (signalFd < 0 || !m_onSignal) return;
  m_stopFd = eventfd(0, EFD_CLOEXEC);
  // Without a stop descriptor no thread is started, as the destructor could not end its wait.
  if (m_stopFd < 0) return;
  m_thread = std::thread([this, signalFd] { Run(signalFd); });
}

CQuitSignalWatch::~CQuitSignalWatch() {
  if (m_thread.joinable()) {
    const std::uint64_t one = 1;
    while (write(m_stopFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
    m_thread.join();
  }
  if (m_stopFd >= 0) close(m_stopFd);
}

void CQuitSignalWatch::Run(int signalFd) {
  pollfd fds[2] = {{signalFd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
  // No time-out: the destructor's write to the stop descriptor ends the wait.
  for (;;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Stop is tested first: when both descriptors are ready, onSignal is not called.
    if (fds[1].revents) return;
    if (fds[0].revents & POLLIN) {
      m_onSignal();
      return;
    }
    if (fds[0].revents) return;  // the descriptor failed: nothing more can come
  }
}
