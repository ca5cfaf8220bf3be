#pragma once
// The receive context of one transport: the bytes of the system-exclusive message being received. The header is kept
// as received; once the parser has sized the message, the payload is split off and unpacked as it streams in.

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/CHfcCriticalSection.h"
#include "remote/link/ChunkCodec.h"

namespace Z6200 {

class SXRcvCtx {
public:
  // Far above the largest legal message (a combination bank, about 1.1 MB on the wire): a message growing past it
  // without its F7 is dropped, so a peer cannot make the read thread allocate without end.
  static constexpr std::uint32_t kMaxMessage = 16 * 1024 * 1024;

  SXRcvCtx() : m_decoder(&m_body) {}

  // MIDI read thread. Ignored outside a message and while discarding; before the split the bytes go to the header,
  // after it to the decoder. A message that would grow past kMaxMessage is discarded instead.
  void Write(const void* data, std::uint32_t length, bool last);
  // MIDI read thread. Once per message, when the header holds more than headerLength bytes: keeps size as the
  // estimate, moves the bytes beyond the header into the decoder and cuts the header.
  void Estimated(std::uint32_t size, std::uint32_t headerLength, bool last);
  // Any thread. Inside a split message that is not being discarded: copies the estimate and the header out, and the
  // message's serial number when serial is given.
  bool GetEstimation(std::uint32_t* estimate, std::vector<std::uint8_t>* header, std::uint32_t* serial = nullptr);
  // Any thread. Whether the message numbered serial is still arriving: begun, not discarded, its F7 not yet written.
  // Taken under the lock Write takes, so a session opened before a true answer is open when the read thread parses
  // the end of that message.
  bool StillArriving(std::uint32_t serial);
  // Main thread, while no message arrives: reserves the buffers so that the read thread seldom allocates.
  void Reserve(std::uint32_t header, std::uint32_t body);
  // MIDI read thread. Forgets the message.
  bool End();

  // MIDI read thread. Every message gets the next serial number, so that a thread acting on it later can tell it
  // from one that began since.
  void Begin();
  bool Inside() const { return m_inside; }
  // Main thread: the user cancelled; the rest of the current message is dropped.
  void SetDiscard() { m_discard = true; }
  bool Discarding() const { return m_discard; }

  // MIDI read thread (the parser), between Write and End.
  const std::vector<std::uint8_t>& Header() const { return m_header; }
  const std::vector<std::uint8_t>& Body() const { return m_body; }
  std::uint32_t Received() const { return m_received; }
  bool IsSplit() const { return m_split; }

private:
  CHfcCriticalSection m_lock;  // guards the vectors and the estimate against GetEstimation
  std::vector<std::uint8_t> m_header;
  std::vector<std::uint8_t> m_body;
  ChunkDecode m_decoder;
  bool m_split = false;
  std::uint32_t m_received = 0;
  std::uint32_t m_estimate = 0;
  std::uint32_t m_serial = 0;  // of the current or last message
  bool m_lastWritten = false;  // the F7 of the current message is in
  std::atomic<bool> m_inside{false};
  std::atomic<bool> m_discard{false};
};

}  // namespace Z6200
