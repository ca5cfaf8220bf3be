/*
 * Turns eventfd writes into spaced handler runs on the loop's thread. The watch empties the
 * counter, then runs the handler or sets a timer for the rest of the interval. While m_timer is
 * set, further raises join that waiting run.
 */
#include "platform/LoopWake.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

CLoopWake::CLoopWake() { m_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

CLoopWake::~CLoopWake() {
  Detach();
  if (m_fd >= 0) close(m_fd);
}

bool CLoopWake::Attach(RunLoop& loop, std::chrono::milliseconds minInterval, std::function<void()> handler) {
  Detach();
  if (m_fd < 0) return false;
  m_loop = &loop;
  m_minInterval = minInterval;
  m_handler = std::move(handler);
  m_ranBefore = false;
  m_watch = loop.AddWatch(m_fd, POLLIN, [this](short) { OnReadable(); });
  return true;
}

void CLoopWake::Detach() {
  if (!m_loop) return;
  m_loop->RemoveWatch(m_watch);
  if (m_timer) m_loop->RemoveTimer(m_timer);
  m_watch = 0;
  m_timer = 0;
  m_loop = nullptr;
  m_handler = nullptr;
}

void CLoopWake::Raise() {
  const uint64_t one = 1;
  ssize_t written = write(m_fd, &one, sizeof one);
  (void)written;  // a full counter is still readable
}

void CLoopWake::OnReadable() {
  uint64_t count;
  // Reading resets the counter to 0; left unread, the descriptor would stay readable and keep
  // waking the loop.
  ssize_t got = read(m_fd, &count, sizeof count);
  (void)got;
  if (m_timer) return;  // a run already waits for its interval
  const auto now = m_loop->Now();
  if (!m_ranBefore || now - m_lastRun >= m_minInterval) {
    RunHandler();
    return;
  }
  // Rounded up so as not to run early: 3.4 ms into a 10 ms interval, 6.6 becomes 7.
  const auto rest = std::chrono::ceil<std::chrono::milliseconds>(m_lastRun + m_minInterval - now);
  m_timer = m_loop->AddTimer(rest, [this] {
    m_loop->RemoveTimer(m_timer);
    m_timer = 0;
    RunHandler();
  });
}

void CLoopWake::RunHandler() {
  m_ranBefore = true;
  m_lastRun = m_loop->Now();
  if (m_handler) m_handler();
}
