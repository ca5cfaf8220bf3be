/*
 * Packs and unpacks payloads in groups of seven data bytes, each through an 8-byte block. The
 * encoder is pulled: Read copies from the block and calls fillblock when it is used up. The
 * decoder is pushed: Write appends to its output and keeps an incomplete group for the next call,
 * so both cope with pieces cut anywhere.
 */
#include "remote/link/ChunkCodec.h"

#include <algorithm>
#include <cstring>

namespace Z6200 {

void ChunkEncode::Reset(const void* source, std::uint32_t length) {
  m_source = static_cast<const std::uint8_t*>(source);
  // A null source counts as empty, so Read returns 0.
  m_length = source ? length : 0;
  m_position = 0;
  m_blockRead = 0;
  m_blockLength = 0;
}

std::uint32_t ChunkEncode::Read(void* buffer, std::uint32_t size) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::uint32_t copied = 0;
  while (copied < size) {
    if (m_blockRead >= m_blockLength) {
      if (m_position >= m_length) break;
      fillblock();
    }
    const std::uint32_t count = std::min(size - copied, m_blockLength - m_blockRead);
    std::memcpy(out + copied, m_block + m_blockRead, count);
    m_blockRead += count;
    copied += count;
  }
  return copied;
}

void ChunkEncode::fillblock() {
  // Ten source bytes give groups of 7 and 3, thus blocks of 8 and 4.
  const std::uint32_t k = std::min<std::uint32_t>(7, m_length - m_position);
  m_blockLength = k + 1;
  m_blockRead = 0;
  m_block[0] = 0;
  std::memcpy(m_block + 1, m_source + m_position, k);
  m_position += k;
  for (std::uint32_t j = 0; j < k; ++j) {
    // Data 81 02 FF gives the top byte 05 and the bytes 01 02 7F. The top bit is collected before
    // the next line clears it.
    m_block[0] |= static_cast<std::uint8_t>((m_block[j + 1] >> 7) << j);
    m_block[j + 1] &= 0x7F;
  }
}

void ChunkDecode::Write(const void* data, std::uint32_t size, bool last) {
  const auto* in = static_cast<const std::uint8_t*>(data);
  const std::uint8_t* const end = in + size;
  // A group begun by an earlier piece is completed first.
  while (m_blockLength != 0 && in < end) {
    m_block[m_blockLength++] = *in++;
    if (m_blockLength == 8) flushblock();
  }
  // Whole groups are unpacked straight from the piece, a run at a time: a bank dump is megabytes, and growing the
  // output seven bytes at a time costs more than the unpacking.
  constexpr std::size_t kGroupsPerRun = 256;
  std::uint8_t run[7 * kGroupsPerRun];
  // If input remains here, no partial group is pending, so bypassing the block keeps the byte
  // order. Of 20 bytes, 16 are unpacked here and 4 wait in the block.
  while (end - in >= 8) {
    const std::size_t groups = std::min<std::size_t>(kGroupsPerRun, static_cast<std::size_t>(end - in) / 8);
    std::uint8_t* to = run;
    for (std::size_t g = 0; g < groups; ++g, in += 8, to += 7) {
      const std::uint8_t top = in[0];
      for (int j = 0; j < 7; ++j) to[j] = static_cast<std::uint8_t>(in[j + 1] | ((top >> j) & 1) << 7);
    }
    m_output->insert(m_output->end(), run, to);
  }
  while (in < end) m_block[m_blockLength++] = *in++;
  if (last) {
    if (m_blockLength >= 2) flushblock();
    m_blockLength = 0;
  }
}

// Reverses fillblock: 05 01 02 7F becomes 81 02 FF again.
void ChunkDecode::flushblock() {
  for (std::uint32_t i = 1; i < m_blockLength; ++i)
    m_block[i] |= static_cast<std::uint8_t>(((m_block[0] >> (i - 1)) & 1) << 7);
  if (m_blockLength >= 2) m_output->insert(m_output->end(), m_block + 1, m_block + m_blockLength);
  m_blockLength = 0;
}

}  // namespace Z6200
