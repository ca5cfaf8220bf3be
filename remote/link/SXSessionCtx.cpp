/*
 * Runs one exchange at a time: Begin records what to send and which signatures end the wait, the
 * Notify methods turn traffic seen on other threads into progress and an end status, and End
 * closes it. m_sessionLock keeps a second session out, while m_stateLock guards the session's data
 * for short spans. Header and payload are kept as pointers, so the caller's buffers must stay
 * valid while the sender uses them.
 */
#include "remote/link/SXSessionCtx.h"

#include "remote/link/RemoteStatus.h"

namespace Z6200 {

SXSessionCtx::SXSessionCtx(ProgressWithUI* progress, void* const* parentWindow)
    : m_progress(progress), m_parentWindow(parentWindow) {}

SXSessionCtx::~SXSessionCtx() { End(); }

std::int32_t SXSessionCtx::Begin(std::uint32_t flags, std::uint32_t transmitSize, const void* header,
                                 std::uint32_t headerLength, const void* payload, std::uint32_t payloadLength,
                                 std::uint32_t expectedSize, const SXSig& reply, const SXSig& error) {
  if (!m_sessionLock.TryLock()) return kStatusBusy;
  // The session lock is recursive, so TryLock succeeds again on the holding thread; m_open catches
  // that case, and the Unlock undoes just the extra acquisition.
  if (m_open) {  // re-entered on the thread that holds it
    m_sessionLock.Unlock();
    return kStatusBusy;
  }
  if (m_progress->IsAborted()) {
    m_sessionLock.Unlock();
    return kStatusCanceled;
  }
  m_progress->MarkRunning();
  {
    std::lock_guard lock(m_stateLock);
    m_flags = flags;
    m_transmitSize = transmitSize;
    m_transmission = {flags, static_cast<const std::uint8_t*>(header), headerLength,
                      static_cast<const std::uint8_t*>(payload), payloadLength};
    m_expectedSize = expectedSize;
    m_reply = reply;
    m_error = error;
    m_windowShown = false;
  }
  // Set after the state is filled in, so a notifier that sees the session open finds this
  // session's flags and signatures.
  m_open = true;
  if (flags & (kSXTransmitProgress | kSXReceiveProgress)) {
    const bool shown = m_progress->UIActivate(m_parentWindow ? *m_parentWindow : nullptr);
    if (shown) {
      const bool both = (flags & kSXTransmitProgress) && (flags & kSXReceiveProgress);
      m_progress->UIConfigure(both                            ? "Transferring..."
                              : (flags & kSXTransmitProgress) ? "Transmitting..."
                                                              : "Receiving...",
                              ProgressWithUI::kSteps, ProgressWithUI::kSteps, 0);
    }
    std::lock_guard lock(m_stateLock);
    m_windowShown = shown;
  }
  return kStatusOK;
}

// Must run on the thread that called Begin, which owns the lock. A second call returns at once, so
// the destructor may follow an explicit End.
void SXSessionCtx::End() {
  if (!m_open) return;
  bool shown = false;
  {
    std::lock_guard lock(m_stateLock);
    shown = m_windowShown;
    m_windowShown = false;
    m_flags = 0;
    m_transmission = {};
  }
  if (shown) m_progress->UIDeactivate();
  // Cleared before the unlock; otherwise a Begin on another thread could take the lock and still
  // find the session open.
  m_open = false;
  m_sessionLock.Unlock();
}

SXSessionCtx::Transmission SXSessionCtx::GetTransmission() {
  std::lock_guard lock(m_stateLock);
  return m_transmission;
}

void SXSessionCtx::NotifyPosTX(std::uint32_t sent) {
  std::uint32_t flags = 0;
  std::uint32_t total = 0;
  {
    std::lock_guard lock(m_stateLock);
    if (!m_open) return;
    flags = m_flags;
    total = m_transmitSize;
  }
  // Progress on the wire restarts the clock even when no transmit progress was asked for.
  m_progress->RestartClock();
  if (flags & kSXTransmitProgress) m_progress->NotifyPos(total, sent, nullptr);
}

void SXSessionCtx::NotifyPosRX(const void* header, std::uint32_t headerLength, std::uint32_t received) {
  std::uint32_t flags = 0;
  std::uint32_t total = 0;
  {
    std::lock_guard lock(m_stateLock);
    if (!m_open || !(m_flags & kSXAwaitReply)) return;
    if (!m_reply.Match(header, headerLength) && !m_error.Match(header, headerLength)) return;
    flags = m_flags;
    total = m_expectedSize;
  }
  m_progress->RestartClock();
  if (flags & kSXReceiveProgress) m_progress->NotifyPos(total, received, nullptr);
}

// The reply signature is tried first, so a message matching both passes its status on unchanged.
// On an error match a status carrying kStatusSynthBit survives, such as 0xC0000003, while 0 or
// 0x80000001 becomes kStatusFailed, so an error match does not end as success.
void SXSessionCtx::NotifyEndRX(const void* header, std::uint32_t headerLength, std::int32_t status) {
  std::lock_guard lock(m_stateLock);
  if (!m_open || !(m_flags & kSXAwaitReply)) return;
  // A dump of the same kind that names another record or bank is no answer: the synthesizer sends such on its own
  // (its dump key, another program's request), and the one asked for still comes; it ends the wait as its time-out
  // does when it never comes.
  if (m_reply.Match(header, headerLength))
    m_progress->NotifyEnd(status);
  else if (m_error.Match(header, headerLength))
    m_progress->NotifyEnd((static_cast<std::uint32_t>(status) & kStatusSynthBit) ? status : kStatusFailed);
}

bool SXSessionCtx::Awaits(const void* header, std::uint32_t headerLength) {
  std::lock_guard lock(m_stateLock);
  return m_open && (m_flags & kSXAwaitReply) && m_reply.Match(header, headerLength);
}

void SXSessionCtx::NotifyLinkLost() {
  std::lock_guard lock(m_stateLock);
  if (m_open && (m_flags & kSXAwaitReply)) m_progress->NotifyEnd(kStatusFailed);
}

}  // namespace Z6200
