#include "remote/link/ProgressWithUI.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/MessageThread.h"
#include "remote/link/CriticalSectionLock.h"
#include "remote/link/LinkTime.h"
#include "remote/link/RemoteStatus.h"

namespace Z6200 {

ProgressWithUI::ProgressWithUI() : m_window(AsyncProgressUICreate()), m_disp(AsyncDispatchCreate()) {
  m_done.Create();
  if (m_disp) m_hasTimer = m_disp->CreateTimer(this, &m_timer);
}

ProgressWithUI::~ProgressWithUI() {
  HoldHostCalls(false);
  if (m_hasTimer) m_disp->DestroyTimer(m_timer);
  if (m_window && m_window->IsActive()) m_window->EndModal();
  m_window.reset();
  m_disp.reset();
  m_done.Destroy();
}

void ProgressWithUI::Initialize(bool standalone) {
  {
    CCriticalSectionLock lock(m_lock);
    m_standalone = standalone;
  }
  if (m_shown) m_window->SetTitle(Title().c_str());
}

std::string ProgressWithUI::Title() {
  // The caption of the link's alerts and of the editor's in that kind of host (GetModalCaption).
  CCriticalSectionLock lock(m_lock);
  return m_standalone ? "J7 Editor" : "J7Editor";
}

bool ProgressWithUI::UIActivate(void* parentWindow) {
  if (!m_window || !m_window->BeginModal(parentWindow, Title().c_str(), true, this)) return false;
  m_aborted = false;
  m_shown = true;
  HoldHostCalls(true);
  return true;
}

void ProgressWithUI::UIDeactivate() {
  if (m_window) m_window->EndModal();
  m_shown = false;
  m_aborted = false;
  HoldHostCalls(false);
}

void ProgressWithUI::HoldHostCalls(bool hold) {
  if (hold == m_holdsHostCalls) return;
  m_holdsHostCalls = hold;
  if (hold)
    CMessageThread::AddTransferHold();
  else
    CMessageThread::RemoveTransferHold();
}

bool ProgressWithUI::UIConfigure(const char* text, std::uint32_t range, std::uint32_t scale, std::uint32_t offset) {
  if (!m_shown) return false;
  {
    CCriticalSectionLock lock(m_lock);
    m_text = text ? text : "Transferring...";
    m_item.clear();
    m_range = std::max<std::uint32_t>(range, 1);
    m_scale = std::max<std::uint32_t>(scale, 1);
    m_offset = offset;
  }
  NotifyPos(1, 0, "");
  return true;
}

std::uint32_t ProgressWithUI::Level(std::uint32_t total, std::uint32_t position, std::uint32_t range,
                                    std::uint32_t scale, std::uint32_t offset) {
  // 64-bit: a dump of several megabytes times the scale would wrap a 32-bit product.
  const std::uint64_t scaled = std::uint64_t{position} * scale / std::max<std::uint32_t>(total, 1) + offset;
  const std::uint64_t level = scaled * kSteps / std::max<std::uint32_t>(range, 1);
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(level, kSteps));
}

std::string ProgressWithUI::Line(const std::string& stage, const std::string& item, std::uint32_t level) {
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  std::string line = stage;
  // Stages are often titled after their item already ("COMBI I-A Synchronizing...", item "COMBI I-A").
  if (!item.empty() && lower(stage).find(lower(item)) == std::string::npos) line += " " + item;
  char percent[32];
  // The share of the bar: a range of items other than kSteps must not read as 100 % at the first item.
  std::snprintf(percent, sizeof percent, "%u %%", std::min<std::uint32_t>(level * 100 / kSteps, 100));
  return line + "\n" + percent;
}

void ProgressWithUI::NotifyPos(std::uint32_t total, std::uint32_t position, const char* text) {
  if (!m_shown || !m_window) return;
  CCriticalSectionLock lock(m_lock);
  if (text && *text) m_item = text;
  const std::uint32_t level = Level(total, position, m_range, m_scale, m_offset);
  m_window->NotifyProgress(Line(m_text, m_item, level).c_str(), kSteps, static_cast<int>(level));
}

ProgressWithUI::SSegment ProgressWithUI::NarrowToPart(std::uint32_t index, std::uint32_t count) {
  CCriticalSectionLock lock(m_lock);
  const SSegment previous{m_scale, m_offset};
  if (count == 0 || index >= count) return previous;
  const std::uint64_t from = std::uint64_t{m_scale} * index / count;
  const std::uint64_t to = std::uint64_t{m_scale} * (index + 1) / count;
  m_offset += static_cast<std::uint32_t>(from);
  m_scale = std::max<std::uint32_t>(static_cast<std::uint32_t>(to - from), 1);
  return previous;
}

void ProgressWithUI::RestorePart(const SSegment& segment) {
  CCriticalSectionLock lock(m_lock);
  m_scale = segment.scale;
  m_offset = segment.offset;
}

void ProgressWithUI::NotifyEnd(std::int32_t status) {
  CCriticalSectionLock lock(m_lock);
  if (m_result != kStatusWaiting && status != kStatusCanceled) return;
  m_result = status;
  if (m_shown && m_modal)
    m_window->NotifyBreak();
  else
    m_done.Set();
}

void ProgressWithUI::MarkRunning() {
  CCriticalSectionLock lock(m_lock);
  m_result = kStatusWaiting;
  m_modal = false;
  m_done.Reset();
}

std::int32_t ProgressWithUI::Wait(std::uint32_t ms, bool modal) {
  bool runModal = false;
  {
    CCriticalSectionLock lock(m_lock);
    m_modal = modal;
    if (m_result != kStatusWaiting) return m_result;  // the end came before the wait
    runModal = modal && m_shown && m_hasTimer;
    m_timeout = ms;
    m_start = LinkMilliseconds();
  }
  if (runModal) {
    m_disp->SetTimerPeriod(m_timer, kTimerPeriodMs);
    const bool ran = m_window->RunModal();
    m_disp->SetTimerPeriod(m_timer, 0);
    CCriticalSectionLock lock(m_lock);
    if (!ran) m_result = kStatusFailed;
    m_modal = false;
    return m_result;
  }
  // Without a window there is no timer: the wait looks at the link's clock in short slices instead, so that, as
  // with the window, progress reported restarts it (a long dump that keeps arriving does not time out) and the
  // time-out is measured on the clock the link's tests can set.
  bool ended = false;
  for (;;) {
    std::uint32_t left = 0;
    {
      CCriticalSectionLock lock(m_lock);
      const std::uint32_t elapsed = LinkMilliseconds() - m_start;
      if (elapsed >= m_timeout) break;
      left = m_timeout - elapsed;
    }
    ended = m_done.Wait(std::min<std::uint32_t>(left, kWaitSliceMs));
    if (ended) break;
  }
  CCriticalSectionLock lock(m_lock);
  if (!ended && m_result == kStatusWaiting) m_result = kStatusTimeout;
  m_modal = false;
  return m_result;
}

void ProgressWithUI::RestartClock() {
  CCriticalSectionLock lock(m_lock);
  m_start = LinkMilliseconds();
}

std::int32_t ProgressWithUI::Result() {
  CCriticalSectionLock lock(m_lock);
  return m_result;
}

void ProgressWithUI::OnAsyncTimer(long timerId) {
  if (!m_hasTimer || timerId != m_timer) return;
  const std::uint32_t now = LinkMilliseconds();
  bool expired = false;
  {
    CCriticalSectionLock lock(m_lock);
    if (now - m_start >= m_timeout) {
      if (now > m_start)
        expired = true;
      else
        m_start = now - 10;  // the millisecond count wrapped: start again rather than fail
    }
  }
  if (expired) NotifyEnd(kStatusTimeout);
}

void ProgressWithUI::Abort() {
  m_aborted = true;
  NotifyEnd(kStatusCanceled);
}

void ProgressWithUI::OnAsyncCanceled() {
  ++m_userCancels;
  Abort();
}

}  // namespace Z6200
