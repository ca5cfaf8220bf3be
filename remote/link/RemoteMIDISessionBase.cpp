#include "remote/link/RemoteMIDISessionBase.h"

#include <algorithm>
#include <cstring>

#include "remote/link/CMIDIOut.h"
#include "remote/link/ChunkCodec.h"
#include "remote/link/LinkTime.h"
#include "remote/link/RemoteStatus.h"
#include "remote/link/IRemoteMIDICallback.h"

namespace Z6200 {

namespace {

constexpr std::uint8_t kF0 = 0xF0;
constexpr std::uint8_t kF7 = 0xF7;
constexpr unsigned kReceivePauseMs = 5;  // the synthesizer needs a moment before a request it answers with a dump
// Bounds the wait for short messages due before a system-exclusive message (a port that stopped taking them).
constexpr unsigned kDueDrainMs = 2000;
// Beyond the port's own bound for one block: how long the sender may go without finishing a block.
constexpr unsigned kSenderSliceMarginMs = 1000;

}  // namespace

CRemoteMIDISessionBase::CRemoteMIDISessionBase()
    : m_progress(std::make_unique<ProgressWithUI>()), m_disp(AsyncDispatchCreate()) {
  m_session = std::make_unique<SXSessionCtx>(m_progress.get(), &m_parentWindow);
  m_senderWake.Create();
  m_senderDone.Create();
}

CRemoteMIDISessionBase::~CRemoteMIDISessionBase() {
  m_session->End();
  StopSender();
  m_disp.reset();
}

void CRemoteMIDISessionBase::SetPorts(CMIDIOut* output, IMIDIIn* input) {
  m_output = output;
  m_input = input;
}

bool CRemoteMIDISessionBase::StartSender() {
  StopSender();
  m_senderWake.Reset();
  m_senderRunning = true;
  if (!m_sender.Run(this)) {
    m_senderRunning = false;
    return false;
  }
  return true;
}

void CRemoteMIDISessionBase::StopSender() {
  if (!m_sender.HasThread()) return;
  m_senderRunning = false;
  m_senderWake.Set();
  m_sender.Join();
}

std::uint32_t CRemoteMIDISessionBase::DefaultTimeout(int devType, std::uint32_t flags) {
  const bool progress = flags & (kSXTransmitProgress | kSXReceiveProgress);
  switch (devType) {
    case 2: return progress ? 300000 : 150000;
    case 3: return progress ? 100000 : 50000;
    default: return progress ? 10000 : 1000;
  }
}

std::int32_t CRemoteMIDISessionBase::DoSXSession_No_Connect_lookup(std::uint32_t flags, std::uint32_t transmitSize,
                                                                   const void* header, std::uint32_t headerLength,
                                                                   const void* payload, std::uint32_t payloadLength,
                                                                   std::uint32_t expectedSize, const SXSig& reply,
                                                                   const SXSig& error, std::uint32_t timeoutMs) {
  std::int32_t status =
      m_session->Begin(flags, transmitSize, header, headerLength, payload, payloadLength, expectedSize, reply, error);
  if (status < 0) return status;
  return RunSession(flags, timeoutMs);
}

void CRemoteMIDISessionBase::AbortForClose() {
  m_closing = true;
  m_abortSend = true;
  m_progress->Abort();
}

std::int32_t CRemoteMIDISessionBase::RunSession(std::uint32_t flags, std::uint32_t timeoutMs) {
  // Checked after Begin marked the wait running: an abort from here on ends the wait below.
  if (m_closing) {
    m_session->End();
    return kStatusCanceled;
  }
  std::int32_t status = kStatusOK;
  if ((flags & kSXAwaitReply) && timeoutMs == 0)
    timeoutMs = DefaultTimeout(m_output ? m_output->GetDevType() : 0, flags);

  const bool senderRuns = m_sender.HasThread() && m_senderRunning;
  if (senderRuns) {
    m_abortSend = false;
    m_senderDone.Reset();
    m_senderWake.Set();
  } else if (flags & kSXSend) {
    m_progress->NotifyEnd(kStatusFailed);  // nothing can go out without a connection
  }
  if (flags & kSXAwaitReply) status = m_progress->Wait(timeoutMs, flags & (kSXTransmitProgress | kSXReceiveProgress));
  if (m_progress->IsAborted()) m_rcv.SetDiscard();
  if (senderRuns) WaitForSender();
  if (!(flags & kSXAwaitReply)) {
    // A session without reply reports how its transmission went.
    status = m_progress->Result();
    if (status == kStatusWaiting) status = kStatusOK;
  }
  m_session->End();
  return status;
}

bool CRemoteMIDISessionBase::WaitForSender() {
  // Each block the port takes is bounded, so the sender always ends; a sender that stops making progress is told
  // to give up at its next block rather than be waited for without end.
  const unsigned slice = CMIDIOut::kLongTimeoutMs + kSenderSliceMarginMs;
  std::uint32_t seen = m_blocksSent.load();
  while (!m_senderDone.Wait(slice)) {
    const std::uint32_t now = m_blocksSent.load();
    if (now == seen) m_abortSend = true;
    seen = now;
  }
  return true;
}

void* CRemoteMIDISessionBase::ThreadProc() {
  while (m_senderRunning) {
    m_senderWake.Wait(XEvent::kInfinite);
    if (!m_senderRunning) break;
    const SXSessionCtx::Transmission tx = m_session->GetTransmission();
    if (tx.flags & kSXReceiveProgress) LinkPause(kReceivePauseMs, m_output);
    if (tx.flags & kSXSend) {
      std::int32_t status = kStatusFailed;
      if (m_output) {
        // Short messages leave from the output's own thread: one due already (a program change just before a dump
        // of the sound it selects) goes first, or the synthesizer would load the stored sound over the dump.
        m_output->DrainDue(LinkMicroseconds(), kDueDrainMs);
        m_output->LockSend();  // no short message enters the message
        status = HandleSendSysex(tx.header, tx.headerLength, tx.payload, tx.payloadLength);
        if (status != kStatusOK) m_output->SendLong(&kF7, 1);  // closes the broken message
        m_output->UnlockSend();
      }
      if (m_session->IsOpen() && !(tx.flags & kSXAwaitReply)) m_progress->NotifyEnd(status);
    }
    m_senderDone.Set();
  }
  return nullptr;
}

std::int32_t CRemoteMIDISessionBase::HandleSendSysex(const std::uint8_t* header, std::uint32_t headerLength,
                                                     const std::uint8_t* payload, std::uint32_t payloadLength) {
  std::uint8_t block[kBlockSize];
  std::uint32_t used = 0;
  std::uint32_t sent = 0;
  const auto cancelled = [this] { return m_progress->IsAborted() || m_abortSend; };
  const auto sendBlock = [&]() -> std::int32_t {
    const std::int32_t status = m_output->SendLong(block, used);
    if (status < 0) return status;
    sent += used;
    used = 0;
    ++m_blocksSent;
    m_session->NotifyPosTX(sent);
    return kStatusOK;
  };

  for (std::uint32_t taken = 0; header && taken < headerLength;) {
    if (cancelled()) return kStatusCanceled;
    const std::uint32_t count = std::min(kBlockSize - used, headerLength - taken);
    std::memcpy(block + used, header + taken, count);
    used += count;
    taken += count;
    if (used == kBlockSize) {
      if (const std::int32_t status = sendBlock()) return status;
    }
  }
  if (payload && payloadLength > 0) {
    ChunkEncode encoder(payload, payloadLength);
    for (;;) {
      if (cancelled()) return kStatusCanceled;
      const std::uint32_t count = encoder.Read(block + used, kBlockSize - used);
      if (count == 0) break;
      used += count;
      if (used == kBlockSize) {
        if (const std::int32_t status = sendBlock()) return status;
      }
    }
    block[used++] = kF7;
  }
  if (cancelled()) return kStatusCanceled;
  if (used == 0) return kStatusOK;
  return sendBlock();
}

bool CRemoteMIDISessionBase::UIActivate() {
  if (!m_progress->UIActivate(m_parentWindow)) return false;
  if (m_output && m_output->ClearPendings()) {
    // Whatever was still to play is dropped; stop the sounds it left hanging.
    const std::uint8_t allSoundOff[3] = {static_cast<std::uint8_t>(0xB0 | (GetLinkGlobalChannel() & 0x0F)), 0x78, 0x00};
    m_output->SendShort(LinkNowStamp(), allSoundOff, 3);
  }
  return true;
}

void CRemoteMIDISessionBase::UIDeactivate() { m_progress->UIDeactivate(); }

bool CRemoteMIDISessionBase::UIConfigure(const char* text, std::uint32_t range, std::uint32_t scale,
                                         std::uint32_t offset) {
  return m_progress->UIConfigure(text, range, scale, offset);
}

void CRemoteMIDISessionBase::UIProgress(std::uint32_t total, std::uint32_t position, const char* text) {
  m_progress->RestartClock();
  m_progress->NotifyPos(total, position, text);
}

std::int32_t CRemoteMIDISessionBase::UIWait(std::uint32_t ms) {
  const std::uint32_t flags = m_progress->IsShown() ? kSXReceiveProgress : 0;
  const std::int32_t status = m_session->Begin(flags, 1, nullptr, 0, nullptr, 0, 1, SXSig(), SXSig());
  if (status < 0) return status;
  if (m_closing) {
    m_session->End();
    return kStatusCanceled;
  }
  const unsigned duration = LinkPauseDuration(ms);
  if (flags)
    m_progress->Wait(duration, true);  // the window stays responsive until the timer finds the end
  else
    m_progress->Wait(duration, false);
  m_session->End();
  return kStatusOK;
}

void CRemoteMIDISessionBase::OnMIDILong(IMIDIIn* port, std::int64_t, const std::uint8_t* bytes, unsigned length) {
  if (port == nullptr || port != m_input.load() || !bytes) return;
  try {
    unsigned at = 0;
    while (at < length) {
      // A message still open when another begins was cut on the way: it ends unparsed.
      if (m_rcv.Inside() && bytes[at] == kF0) m_rcv.End();
      if (!m_rcv.Inside()) {
        const std::uint8_t* start = std::find(bytes + at, bytes + length, kF0);
        if (start == bytes + length) return;
        m_rcv.End();
        m_rcv.Begin();
        at = static_cast<unsigned>(start - bytes);
      }
      const std::uint8_t* end = std::find(bytes + at, bytes + length, kF7);
      const bool seen = end != bytes + length;
      const auto count = static_cast<std::uint32_t>(end - (bytes + at));
      m_rcv.Write(bytes + at, count, seen);
      // After a cancel the rest of the message is dropped unparsed, so no handler sees a cut body.
      const int result = m_rcv.Discarding() ? -1 : OnRcvSysEx(seen);
      if (result != -1 && m_disp) m_disp->NotifyEvent(this, kEventNotification, result, true);
      if (seen) {
        m_rcv.End();
      } else if (!m_session->IsOpen() && !m_progress->IsShown()) {
        std::uint32_t estimate = 0;
        std::vector<std::uint8_t> header;
        std::uint32_t serial = 0;
        if (m_rcv.GetEstimation(&estimate, &header, &serial) && header.size() >= 5 && estimate >= kUnsolicitedMinimum &&
            m_disp)
          m_disp->NotifyEvent(this, kEventUnsolicitedDump, static_cast<long>(serial), true);
      }
      at += count + (seen ? 1 : 0);
    }
  } catch (...) {
    // A failure while handling one delivery must not reach the MIDI read thread.
  }
}

void CRemoteMIDISessionBase::NotifyLinkLost() {
  m_session->NotifyLinkLost();
  if (m_disp) m_disp->NotifyEvent(this, kEventLinkLost, 0, true);
}

void CRemoteMIDISessionBase::OnAsyncEvent(long eventId, long param) {
  if (eventId == kEventLinkLost) {
    OnLinkLost();
    return;
  }
  if (eventId == kEventNotification) {
    if (!m_callback) return;
    if ((param & 0xFF) == 1)
      m_callback->OnRcvNotifyUserGEChanged(static_cast<std::uint8_t>((param >> 8) & 0xFF));
    else if ((param & 0xFF) == 0)
      m_callback->OnRcvNotifyExPCMBankChanged();
    return;
  }
  if (eventId != kEventUnsolicitedDump || m_session->IsOpen() || m_progress->IsShown()) return;
  // The event may run after the message it was posted for has ended, or while a later one arrives: a session
  // opened then would wait its whole time-out for an end that was already parsed.
  const auto serial = static_cast<std::uint32_t>(param);
  std::uint32_t estimate = 0;
  std::uint32_t current = 0;
  std::vector<std::uint8_t> header;
  if (!m_rcv.GetEstimation(&estimate, &header, &current) || current != serial || !m_rcv.StillArriving(serial) ||
      header.size() < 5 || estimate < kUnsolicitedMinimum || !IsLinkConnected())
    return;
  const SXSig signature(header.data(), static_cast<std::uint32_t>(header.size()));
  const std::uint32_t flags = kSXAwaitReply | kSXReceiveProgress;
  if (m_session->Begin(flags, 0, nullptr, 0, nullptr, 0, estimate, signature, signature) < 0) return;
  // The F7 may have come in between the check and the session's opening, parsed while no session was open. Asked
  // again now that the session is open, under the lock the read thread writes under: either the end is still to
  // come and will find the session, or it is already in and the session ends here.
  if (!m_rcv.StillArriving(serial)) {
    m_session->End();
    return;
  }
  RunSession(flags, 0);
}

}  // namespace Z6200
