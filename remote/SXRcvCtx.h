#pragma once
// The receive context of one transport: the bytes of the system-exclusive message being received. The header is kept
// as received; once the parser has sized the message, the payload is split off and unpacked as it streams in.

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/CHfcCriticalSection.h"
#include "remote/ChunkCodec.h"

namespace Z6200 {

class SXRcvCtx {
public:
    SXRcvCtx() : m_decoder(&m_body) {}

    // MIDI read thread. Ignored outside a message and while discarding; before the split the bytes go to the header,
    // after it to the decoder.
    void Write(const void* data, std::uint32_t length, bool last);
    // MIDI read thread. Once per message, when the header holds more than headerLength bytes: keeps size as the
    // estimate, moves the bytes beyond the header into the decoder and cuts the header.
    void Estimated(std::uint32_t size, std::uint32_t headerLength, bool last);
    // Any thread. Inside a split message that is not being discarded: copies the estimate and the header out.
    bool GetEstimation(std::uint32_t* estimate, std::vector<std::uint8_t>* header);
    // MIDI read thread. Forgets the message.
    bool End();

    // MIDI read thread.
    void Begin() { m_inside = true; }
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
    std::atomic<bool> m_inside{false};
    std::atomic<bool> m_discard{false};
};

}  // namespace Z6200
