#pragma once
// A thread that runs one procedure. The owner tells its procedure to end and then joins;
// destroying an XThread neither joins nor detaches.

#include <pthread.h>

class IXThreadProc {
public:
  virtual ~IXThreadProc() = default;
  // Runs on the thread started by XThread::Run; the result is the thread's exit value.
  virtual void* ThreadProc() = 0;
};

class XThread {
public:
  XThread() = default;
  XThread(const XThread&) = delete;
  XThread& operator=(const XThread&) = delete;

  // Owner's thread (any but the started one). Joins a thread started before (so this may block until its procedure has
  // ended), then starts a new one. True when a thread is now running.
  bool Run(IXThreadProc* proc);
  // Owner's thread. Joins the thread, if any, and returns its exit value (null when there was none).
  void* Join();
  bool HasThread() const { return m_hasThread; }
  // Any thread. True when called on the thread this object started.
  bool IsCurrent() const;

private:
  pthread_t m_thread{};
  bool m_hasThread = false;
};
