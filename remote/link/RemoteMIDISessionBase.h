#pragma once
// The session half of the MIDI transport: the sender thread that transmits one system-exclusive message at a time in
// blocks of 1,024 bytes, the session run that waits for its reply, the framing of received system exclusive, the
// progress window operations with which long transfers are framed, and the transport's two main-thread events.
// The transport derives from it and supplies the parser, the connection state and the global channel.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AsyncDispatch.h"
#include "platform/XEvent.h"
#include "platform/XThread.h"
#include "platform/midi/MIDIPorts.h"
#include "remote/link/ProgressWithUI.h"
#include "remote/link/SXRcvCtx.h"
#include "remote/link/SXSessionCtx.h"

namespace Z6200 {

class CMIDIOut;
class IRemoteMIDICallback;

class CRemoteMIDISessionBase : public IAsyncDispatchHandler, public IXThreadProc, public IMIDIInCallback {
public:
  static constexpr std::uint32_t kBlockSize = 1024;
  static constexpr std::uint32_t kUnsolicitedMinimum = 0x4000;  // estimates from here open a receive session
  static constexpr long kEventUnsolicitedDump = 1;
  static constexpr long kEventNotification = 2;
  static constexpr long kEventLinkLost = 3;

  // Makes the progress object and a dispatcher on the calling thread's run loop. Main thread.
  CRemoteMIDISessionBase();
  ~CRemoteMIDISessionBase() override;
  CRemoteMIDISessionBase(const CRemoteMIDISessionBase&) = delete;
  CRemoteMIDISessionBase& operator=(const CRemoteMIDISessionBase&) = delete;

  // Main thread, while no session runs: the output the sender transmits on and the input whose data is framed
  // (null: none); the sender thread runs from StartSender to StopSender (the transport's connect and disconnect).
  // The derived transport stops the sender in its own destructor at the latest.
  void SetPorts(CMIDIOut* output, IMIDIIn* input);
  bool StartSender();
  void StopSender();
  void SetCallback(IRemoteMIDICallback* callback) { m_callback = callback; }
  void SetParentNativeWindow(void* window) { m_parentWindow = window; }
  void InitializeProgress(bool standalone) { m_progress->Initialize(standalone); }

  // Main thread. One exchange: sends the header and the packed payload (flag 1), shows progress (2, 8) and waits
  // for a reply matching a signature (4) up to timeoutMs (0: the default for the device type). The status of the
  // reply, of the transmission for a session without reply, or of the failure.
  std::int32_t DoSXSession_No_Connect_lookup(std::uint32_t flags, std::uint32_t transmitSize, const void* header,
                                             std::uint32_t headerLength, const void* payload,
                                             std::uint32_t payloadLength, std::uint32_t expectedSize,
                                             const SXSig& reply, const SXSig& error, std::uint32_t timeoutMs);
  // The wait of a session with a reply when none is given.
  static std::uint32_t DefaultTimeout(int devType, std::uint32_t flags);

  // Progress window operations of the transport (main thread): a long transfer of many messages runs inside one
  // window.
  bool UIActivate();
  void UIDeactivate();
  bool UIIsActive() const { return m_progress->IsShown(); }
  bool UIIsAborted() const { return m_progress->IsAborted() || m_closing; }
  bool UIConfigure(const char* text, std::uint32_t range, std::uint32_t scale, std::uint32_t offset);
  void UIProgress(std::uint32_t total, std::uint32_t position, const char* text);  // any thread
  // A pause inside the window (which stays responsive) or a plain one; fails busy while a session runs.
  std::int32_t UIWait(std::uint32_t ms);
  // Any thread, for good: the running session ends cancelled and every later one fails at once, so that a close
  // never waits behind a transfer the synthesizer does not answer.
  void AbortForClose();
  bool IsClosing() const { return m_closing; }           // any thread
  ProgressWithUI& ProgressBar() { return *m_progress; }  // for a loop's parts of the bar (CProgressPart)

  // MIDI read thread: frames received system exclusive into the receive context and parses each part.
  void OnMIDILong(IMIDIIn* port, std::int64_t time, const std::uint8_t* bytes, unsigned length) override;

  // Main thread.
  void OnAsyncEvent(long eventId, long param) override;
  void OnAsyncTimer(long) override {}
  // Sender thread.
  void* ThreadProc() override;

  SXSessionCtx& Session() { return *m_session; }
  SXRcvCtx& Receive() { return m_rcv; }
  ProgressWithUI& Progress() { return *m_progress; }

protected:
  // MIDI read thread. Parses the message collected so far; -1, or a result posted to the main thread as event 2.
  virtual int OnRcvSysEx(bool last) = 0;
  // Main thread.
  virtual bool IsLinkConnected() = 0;
  virtual int GetLinkGlobalChannel() = 0;
  // Any thread: the synthesizer's port has gone. The exchange waiting for its reply ends failed now rather than at
  // its time-out, and OnLinkLost follows on the main thread (event 3).
  void NotifyLinkLost();
  virtual void OnLinkLost() {}

  // Sender thread.
  std::int32_t HandleSendSysex(const std::uint8_t* header, std::uint32_t headerLength, const std::uint8_t* payload,
                               std::uint32_t payloadLength);

private:
  bool WaitForSender();  // main thread
  // Main thread. The part of a session after its Begin: starts the sender, waits and ends the session.
  std::int32_t RunSession(std::uint32_t flags, std::uint32_t timeoutMs);

  std::unique_ptr<ProgressWithUI> m_progress;
  std::unique_ptr<IAsyncDispatch> m_disp;
  void* m_parentWindow = nullptr;
  std::unique_ptr<SXSessionCtx> m_session;
  SXRcvCtx m_rcv;
  IRemoteMIDICallback* m_callback = nullptr;

  CMIDIOut* m_output = nullptr;
  std::atomic<IMIDIIn*> m_input{nullptr};

  XThread m_sender;
  XEvent m_senderWake;
  XEvent m_senderDone;
  std::atomic<bool> m_senderRunning{false};
  std::atomic<bool> m_abortSend{false};        // the main thread gave up waiting: stop at the next block
  std::atomic<bool> m_closing{false};          // AbortForClose was called
  std::atomic<std::uint32_t> m_blocksSent{0};  // progress the main thread's bounded wait watches
};

}  // namespace Z6200
