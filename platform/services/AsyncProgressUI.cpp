/*
 * Shows a modal progress window on a run loop while work elsewhere reports to it. BeginModal,
 * RunModal and EndModal belong in that order on the loop's thread. NotifyProgress and NotifyBreak
 * leave the window alone: they work under m_lock and post to the loop, where ShowProgress and
 * Break act. Each post carries the number of the window then showing, so a late one cannot affect
 * its successor.
 */
#include "platform/services/AsyncProgressUI.h"

#include "platform/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <climits>

namespace {

std::atomic<IAsyncProgressWindowFactory*> g_factory{nullptr};

}  // namespace

// The previous factory is returned so that the caller can put it back.
IAsyncProgressWindowFactory* AsyncProgressSetWindowFactory(IAsyncProgressWindowFactory* factory) {
  return g_factory.exchange(factory);
}

IAsyncProgressUI* AsyncProgressUICreate() { return new CAsyncProgressUI(RunLoop::Current(), nullptr); }

CAsyncProgressUI::CAsyncProgressUI(RunLoop* loop, IAsyncProgressWindowFactory* factory)
    : m_loop(loop), m_factory(factory) {}

CAsyncProgressUI::~CAsyncProgressUI() { EndModal(); }

int CAsyncProgressUI::Percentage(int range, int position) {
  // An empty range counts as 0 percent. Otherwise the result is cut towards zero, so 1 of 3 gives
  // 33, and a position past the range gives more than 100.
  if (range == 0) return 0;
  // Wide enough that no position overflows; the quotient is then cut to what an int holds.
  int64_t percent = int64_t{position} * 100 / range;
  return static_cast<int>(std::clamp<int64_t>(percent, INT_MIN, INT_MAX));
}

bool CAsyncProgressUI::BeginModal(void*, const char* title, bool, IAsyncProgressHandler* handler) {
  {
    ZWTStMutexLock guard(m_lock, false);
    m_handler = handler;
    if (m_window) return false;
  }
  // A factory given to the constructor wins over the shared one.
  IAsyncProgressWindowFactory* factory = m_factory ? m_factory : g_factory.load();
  if (!m_loop || !m_loop->IsOwnerThread() || !factory) return false;
  std::unique_ptr<IAsyncProgressWindow> window = factory->CreateProgressWindow(this);
  if (!window) return false;
  {
    ZWTStMutexLock guard(m_lock, false);
    m_window = std::move(window);
    m_windowNumber = ++m_lastNumber;
    // What a fresh window shows, so that the first report that differs from it is not taken for a repeat.
    m_text.clear();
    m_percentage = 0;
  }
  // EndModal can leave the flag set after a loop that Break ended, which would stop the next
  // RunModal at once.
  m_endLoop = false;
  if (title) SetTitle(title);
  m_window->Show();
  return true;
}

bool CAsyncProgressUI::RunModal() {
  if (!m_loop || !m_loop->IsOwnerThread()) return false;
  if (!m_window) return true;
  m_inModal = true;
  m_loop->RunUntil([this] { return m_endLoop; });
  m_endLoop = false;
  return true;
}

void CAsyncProgressUI::EndModal() {
  if (m_inModal) {
    m_endLoop = true;
    m_inModal = false;
  }
  if (m_window) DisposeWindow();
}

void CAsyncProgressUI::DisposeWindow() {
  std::unique_ptr<IAsyncProgressWindow> window;
  {
    // Progress updates still queued name this window's number, which no longer matches: they are dropped.
    ZWTStMutexLock guard(m_lock, false);
    // Moved out under the lock but destroyed after it, so the window's destructor runs without
    // m_lock held.
    window = std::move(m_window);
    m_windowNumber = 0;
  }
  window.reset();
}

bool CAsyncProgressUI::IsActive() { return m_window != nullptr; }

bool CAsyncProgressUI::SetTitle(const char* title) {
  if (!m_window || !title) return false;
  return m_window->SetTitle(title);
}

bool CAsyncProgressUI::SetCancellable(bool cancellable) {
  if (m_window) m_window->EnableControl(kProgressCancelId, cancellable);
  return true;
}

void CAsyncProgressUI::NotifyProgress(const char* text, int range, int position) {
  ZWTStMutexLock guard(m_lock, false);
  int percentage = Percentage(range, position);
  std::string shown = text ? text : "";
  if (shown == m_text && percentage == m_percentage) return;
  m_text = std::move(shown);
  m_percentage = percentage;
  // The post carries no values: ShowProgress reads the newest ones, so several queued reports all
  // show the latest. The weak pointer drops the post if this object has gone.
  if (m_loop)
    m_loop->Post([this, alive = std::weak_ptr<int>(m_alive), number = m_windowNumber] {
      if (!alive.expired()) ShowProgress(number);
    });
}

void CAsyncProgressUI::NotifyBreak() {
  ZWTStMutexLock guard(m_lock, false);
  if (m_loop)
    m_loop->Post([this, alive = std::weak_ptr<int>(m_alive), number = m_windowNumber] {
      if (!alive.expired()) Break(number);
    });
}

void CAsyncProgressUI::ShowProgress(uint64_t window) {
  int percentage;
  std::string text;
  {
    ZWTStMutexLock guard(m_lock, false);
    if (window == 0 || window != m_windowNumber) return;
    percentage = m_percentage;
    text = m_text;
  }
  m_window->SetControlValue(kProgressBarId, percentage);
  m_window->SetControlText(kProgressTextId, text.c_str());
}

void CAsyncProgressUI::Break(uint64_t window) {
  ZWTStMutexLock guard(m_lock, false);
  // A break asked for while no window showed, or for a window that is gone, has nothing to end.
  if (window != 0 && window == m_windowNumber) m_endLoop = true;
}

void CAsyncProgressUI::OnWindowCommand(uint32_t command) {
  // Cancel only tells the handler; the window stays and the loop runs on until EndModal or a
  // break.
  if (command == kProgressCancelCommand && m_handler) m_handler->OnAsyncCanceled();
}
