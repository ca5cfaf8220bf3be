#pragma once
// The single system-exclusive session of a transport: what the sender transmits, which reply ends the wait, and the
// session lock that the main thread holds from Begin to End so that a second session fails busy instead of blocking.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/CHfcCriticalSection.h"
#include "remote/link/ProgressWithUI.h"
#include "remote/link/SXSig.h"

namespace Z6200 {

// Session flags.
inline constexpr std::uint32_t kSXSend = 1;
inline constexpr std::uint32_t kSXTransmitProgress = 2;
inline constexpr std::uint32_t kSXAwaitReply = 4;
inline constexpr std::uint32_t kSXReceiveProgress = 8;

class SXSessionCtx {
public:
  struct Transmission {
    std::uint32_t flags = 0;
    const std::uint8_t* header = nullptr;
    std::uint32_t headerLength = 0;
    const std::uint8_t* payload = nullptr;
    std::uint32_t payloadLength = 0;
  };

  // parentWindow points at the transport's parent window, read when a window is shown. Main thread.
  SXSessionCtx(ProgressWithUI* progress, void* const* parentWindow);
  ~SXSessionCtx();
  SXSessionCtx(const SXSessionCtx&) = delete;
  SXSessionCtx& operator=(const SXSessionCtx&) = delete;

  // Main thread. Opens the session and keeps its lock: 0, 0x80000003 when one is open (here or on another thread),
  // 0x80000002 after a cancel. Shows the window for progress flags unless one shows already.
  std::int32_t Begin(std::uint32_t flags, std::uint32_t transmitSize, const void* header, std::uint32_t headerLength,
                     const void* payload, std::uint32_t payloadLength, std::uint32_t expectedSize, const SXSig& reply,
                     const SXSig& error);
  // Main thread. Closes the window it showed and releases the lock.
  void End();

  // Sender thread: bytes sent so far.
  void NotifyPosTX(std::uint32_t sent);
  // MIDI read thread: a reply or error message is arriving.
  void NotifyPosRX(const void* header, std::uint32_t headerLength, std::uint32_t received);
  // MIDI read thread: a message ended; status is what its handler returned.
  void NotifyEndRX(const void* header, std::uint32_t headerLength, std::int32_t status);
  // Any thread: the synthesizer's port has gone, so no reply will come; a wait for one ends failed.
  void NotifyLinkLost();

  bool IsOpen() const { return m_open.load(); }  // any thread
  // MIDI read thread: whether the open session waits for a reply that header (a message arriving) is.
  bool Awaits(const void* header, std::uint32_t headerLength);
  // Sender thread, after the wake-up Begin caused.
  Transmission GetTransmission();

private:
  ProgressWithUI* m_progress;
  void* const* m_parentWindow;
  CHfcCriticalSection m_sessionLock;  // recursive; held from Begin to End

  std::mutex m_stateLock;  // guards the members below against the sender and read threads
  std::uint32_t m_flags = 0;
  std::uint32_t m_transmitSize = 0;
  Transmission m_transmission;
  std::uint32_t m_expectedSize = 0;
  SXSig m_reply;
  SXSig m_error;
  bool m_windowShown = false;
  std::atomic<bool> m_open{false};
};

}  // namespace Z6200
