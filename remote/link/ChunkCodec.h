#pragma once
// The seven-bit packing of bulk payloads: each group of seven data bytes travels as a top-bits byte (bit j = bit 7
// of data byte j) followed by the seven bytes with bit 7 cleared; a short last group of k bytes takes k + 1 bytes.
// Both directions work on one 8-byte block, so a large dump is never held twice in packed form.

#include <cstdint>
#include <vector>

namespace Z6200 {

// Packed size of n data bytes: 8 per full group, plus the short group and its top-bits byte.
constexpr std::uint32_t PackedSize(std::uint32_t n) { return 8 * (n / 7) + (n % 7 ? n % 7 + 1 : 0); }

class ChunkEncode {
public:
  ChunkEncode() = default;
  ChunkEncode(const void* source, std::uint32_t length) { Reset(source, length); }
  // Starts packing another source (not owned; it must outlive the reads).
  void Reset(const void* source, std::uint32_t length);

  // Copies up to size packed bytes; fewer only at the end of the source, 0 once it is exhausted. Successive calls
  // continue where the last stopped, so the stream may be pulled in pieces of any size. Sender thread (any one
  // thread at a time).
  std::uint32_t Read(void* buffer, std::uint32_t size);

private:
  void fillblock();

  const std::uint8_t* m_source = nullptr;
  std::uint32_t m_length = 0;
  std::uint32_t m_position = 0;
  std::uint8_t m_block[8] = {};
  std::uint32_t m_blockRead = 0;
  std::uint32_t m_blockLength = 0;
};

class ChunkDecode {
public:
  // Unpacked bytes are appended to output, which the owner keeps.
  explicit ChunkDecode(std::vector<std::uint8_t>* output) : m_output(output) {}
  // Drops a partly collected group.
  void Reset() { m_blockLength = 0; }

  // Feeds wire bytes; full groups are unpacked as they fill. With last, a short final group is unpacked too, and a
  // lone top-bits byte with no data is dropped. The sender is trusted: bit 7 of incoming bytes is not checked.
  // MIDI read thread (any one thread at a time).
  void Write(const void* data, std::uint32_t size, bool last);

private:
  void flushblock();

  std::vector<std::uint8_t>* m_output;
  std::uint8_t m_block[8] = {};
  std::uint32_t m_blockLength = 0;
};

}  // namespace Z6200
