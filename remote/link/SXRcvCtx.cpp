/*
 * Collects one incoming system-exclusive message, first as raw header bytes and, after the split,
 * as payload fed through the chunk decoder into the body. Begin opens the message, Write appends,
 * Estimated performs the split and End clears the state for the next one. The lock lets other
 * threads query the message while the read thread writes.
 */
#include "remote/link/SXRcvCtx.h"

#include "remote/link/CriticalSectionLock.h"

namespace Z6200 {

void SXRcvCtx::Write(const void* data, std::uint32_t length, bool last) {
  if (!m_inside || m_discard) return;
  CCriticalSectionLock lock(m_lock);
  // Compared as a subtraction because m_received + length could wrap; m_received stays at or below
  // kMaxMessage, so the difference cannot underflow.
  if (length > kMaxMessage - m_received) {
    m_discard = true;
    return;
  }
  if (m_split) {
    m_decoder.Write(data, length, last);
  } else {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_header.insert(m_header.end(), bytes, bytes + length);
  }
  m_received += length;
  if (last) m_lastWritten = true;
}

void SXRcvCtx::Estimated(std::uint32_t size, std::uint32_t headerLength, bool last) {
  CCriticalSectionLock lock(m_lock);
  if (m_split || m_discard || m_header.size() <= headerLength) return;
  m_estimate = size;
  m_body.clear();
  m_decoder.Reset();
  m_split = true;
  // The tail must be decoded before the resize below cuts it off, since it lies in the same
  // vector.
  m_decoder.Write(m_header.data() + headerLength, static_cast<std::uint32_t>(m_header.size() - headerLength), last);
  m_header.resize(headerLength);
}

bool SXRcvCtx::GetEstimation(std::uint32_t* estimate, std::vector<std::uint8_t>* header, std::uint32_t* serial) {
  CCriticalSectionLock lock(m_lock);
  if (!m_inside || !m_split || m_discard) return false;
  *estimate = m_estimate;
  *header = m_header;
  if (serial) *serial = m_serial;
  return true;
}

bool SXRcvCtx::StillArriving(std::uint32_t serial) {
  CCriticalSectionLock lock(m_lock);
  return m_inside && !m_discard && !m_lastWritten && m_serial == serial;
}

// Leaves the buffers, the split and the discard flag alone, relying on End to have cleared them
// after the previous message.
void SXRcvCtx::Begin() {
  CCriticalSectionLock lock(m_lock);
  ++m_serial;
  m_lastWritten = false;
  m_inside = true;
}

void SXRcvCtx::Reserve(std::uint32_t header, std::uint32_t body) {
  CCriticalSectionLock lock(m_lock);
  m_header.reserve(header);
  m_body.reserve(body);
}

bool SXRcvCtx::End() {
  CCriticalSectionLock lock(m_lock);
  m_header.clear();
  m_body.clear();
  m_decoder.Reset();
  m_split = false;
  m_estimate = 0;
  m_received = 0;
  m_lastWritten = false;
  m_inside = false;
  m_discard = false;
  return true;
}

}  // namespace Z6200
