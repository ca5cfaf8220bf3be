#pragma once

#include <cstddef>
#include <cstdint>

// Shape of the -lh5- body that both the archive encoder and decoder share: an 8 KiB sliding window,
// matches of 3 to 256 bytes and three canonical Huffman codes per block.
namespace VeldLh5 {
constexpr int kDicBit = 13;
constexpr unsigned kDicSize = 1u << kDicBit;  // 8,192 bytes of window
constexpr unsigned kMaxMatch = 256;
constexpr unsigned kThreshold = 3;  // shortest match
constexpr int kNC =
    255 + static_cast<int>(kMaxMatch) + 2 - static_cast<int>(kThreshold);  // 510 character/length symbols
constexpr int kCBit = 9;                                                   // width of the character/length count
constexpr int kNP = kDicBit + 1;                                           // 14 position symbols
constexpr int kPBit = 4;
constexpr int kNT = 16 + 3;  // 19 code-length symbols
constexpr int kTBit = 5;
constexpr int kNPT = kNT;  // the larger of kNT and kNP
constexpr int kMaxCodeLength = 16;
constexpr int kTSpecial = 3;  // index after which the pt table's zero-run field sits
}  // namespace VeldLh5

// CRC-16/ARC (reflected polynomial 0xA001, initial value 0, no final inversion), continued from crc.
uint16_t VeldCrc16(uint16_t crc, const unsigned char* data, std::size_t count);
