#pragma once
// Watches the quit signals' descriptor (BlockQuitSignals) from a thread of its own and reports the first signal
// there: the main thread may be held inside a call of the hosted unit (its editor's open waits for the unit's
// start-up transfer) and cannot look. The signal stays unread, for the main loop to quit on once it runs again.

#include <functional>
#include <thread>

class CQuitSignalWatch {
public:
  // Watches signalFd (-1: nothing); onSignal runs at most once, on the watch's thread.
  CQuitSignalWatch(int signalFd, std::function<void()> onSignal);
  // Any thread but the watch's. Returns once onSignal has returned or can no longer run.
  ~CQuitSignalWatch();
  CQuitSignalWatch(const CQuitSignalWatch&) = delete;
  CQuitSignalWatch& operator=(const CQuitSignalWatch&) = delete;

private:
  void Run(int signalFd);

  std::function<void()> m_onSignal;
  int m_stopFd = -1;
  std::thread m_thread;
};
