/*
 * Starts one pthread at a time, joining the previous one first, and passes the procedure's result
 * back through Join.
 */
#include "platform/XThread.h"

namespace {

void* Entry(void* proc) { return static_cast<IXThreadProc*>(proc)->ThreadProc(); }

}  // namespace

bool XThread::Run(IXThreadProc* proc) {
  Join();
  if (!proc) return false;
  m_hasThread = pthread_create(&m_thread, nullptr, Entry, proc) == 0;
  return m_hasThread;
}

void* XThread::Join() {
  if (!m_hasThread) return nullptr;
  void* result = nullptr;
  pthread_join(m_thread, &result);
  // Cleared so that a second Join returns null; joining a pthread twice is undefined.
  m_hasThread = false;
  return result;
}

bool XThread::IsCurrent() const { return m_hasThread && pthread_equal(m_thread, pthread_self()); }
