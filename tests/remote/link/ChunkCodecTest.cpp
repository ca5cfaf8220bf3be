// The seven-bit packing: the worked example, sizes, pulling and feeding in pieces of any size, and the signatures
// that recognise replies.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "remote/link/ChunkCodec.h"
#include "remote/link/SXSig.h"

namespace Z6200 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each group of up to seven bytes becomes one byte of their top bits, the first in bit 0, followed
// by the bytes without them. Here bytes 1, 3 and 4, counted from 0, have the top bit set: 2 + 8 +
// 16 = 0x1A. The eighth byte, 0x99, forms a group of its own: 0x01, 0x19.
const Bytes kPlain = {0x01, 0x82, 0x7F, 0x80, 0xFF, 0x00, 0x10, 0x99};
const Bytes kPacked = {0x1A, 0x01, 0x02, 0x7F, 0x00, 0x7F, 0x00, 0x10, 0x01, 0x19};

Bytes Encode(const Bytes& plain, std::uint32_t piece) {
  ChunkEncode encoder(plain.data(), static_cast<std::uint32_t>(plain.size()));
  Bytes out;
  Bytes buffer(piece);
  // A count of 0 marks the end of the stream and ends the loop.
  while (const std::uint32_t count = encoder.Read(buffer.data(), piece))
    out.insert(out.end(), buffer.begin(), buffer.begin() + count);
  return out;
}

// The last flag goes with the piece that reaches the end; empty input leads to no Write at all. A
// piece of 0 would never advance the loop.
Bytes Decode(const Bytes& packed, std::uint32_t piece, bool lastOnFinal = true) {
  Bytes out;
  ChunkDecode decoder(&out);
  for (std::size_t at = 0; at < packed.size(); at += piece) {
    const std::size_t count = std::min<std::size_t>(piece, packed.size() - at);
    decoder.Write(packed.data() + at, static_cast<std::uint32_t>(count), lastOnFinal && at + count == packed.size());
  }
  return out;
}

// The standard fixes what mt19937 yields for a seed, so a failure repeats with the same bytes.
Bytes RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return bytes;
}

TEST(ChunkCodec, PacksTheWorkedExample) {
  EXPECT_EQ(Encode(kPlain, 64), kPacked);
  EXPECT_EQ(Decode(kPacked, 64), kPlain);
}

// Packing adds one byte for each started group of seven: 4208 bytes make 601 full groups and one
// short one, so 4208 + 602 = 4810.
TEST(ChunkCodec, PackedSizesFollowTheGroupRule) {
  struct Case {
    std::uint32_t plain, packed;
  } cases[] = {{0, 0}, {1, 2}, {6, 7}, {7, 8}, {8, 10}, {14, 16}, {4208, 4810}, {7492, 8563}};
  for (const Case& c : cases) {
    EXPECT_EQ(PackedSize(c.plain), c.packed) << c.plain;
    EXPECT_EQ(Encode(RandomBytes(c.plain, c.plain), 100).size(), c.packed) << c.plain;
  }
}

// Pieces of 7, 8 and 9 lie around the eight bytes of a packed group, so group borders fall at
// changing places within the pieces.
TEST(ChunkCodec, AnyPieceSizeGivesTheSameStreamBothWays) {
  for (std::size_t size : {1u, 7u, 13u, 1000u, 4208u}) {
    const Bytes plain = RandomBytes(size, static_cast<unsigned>(size) + 3);
    const Bytes whole = Encode(plain, 1 << 16);
    // Pieces longer than a few hundred groups are unpacked in several runs of whole groups.
    for (std::uint32_t piece : {1u, 2u, 3u, 7u, 8u, 9u, 1023u, 2051u, 1u << 16}) {
      EXPECT_EQ(Encode(plain, piece), whole) << size << " pulled by " << piece;
      EXPECT_EQ(Decode(whole, piece), plain) << size << " fed by " << piece;
    }
  }
}

// The three pieces make ten bytes: the first eight are a full group and yield seven. The remaining
// 0x01, 0x19 could still be the start of a longer group, so they wait until the last flag, here
// with an empty piece, releases 0x99.
TEST(ChunkCodec, KeepsAShortGroupUntilTheLastPiece) {
  Bytes out;
  ChunkDecode decoder(&out);
  decoder.Write(kPacked.data(), 3, false);
  decoder.Write(kPacked.data() + 3, 3, false);
  decoder.Write(kPacked.data() + 6, 4, false);
  EXPECT_EQ(out, Bytes(kPlain.begin(), kPlain.begin() + 7));
  decoder.Write(nullptr, 0, true);
  EXPECT_EQ(out, kPlain);

  // A final lone top-bits byte has no data and gives nothing.
  Bytes lone;
  ChunkDecode second(&lone);
  const Bytes packed = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x7F};
  second.Write(packed.data(), static_cast<std::uint32_t>(packed.size()), true);
  EXPECT_EQ(lone, (Bytes{1, 2, 3, 4, 5, 6, 7}));
}

// 0xFF in a signature accepts any byte, as at index 2, where the data has 0x00. The other bytes
// must be equal, and data may go on after the signature ends.
TEST(SXSig, MatchesPrefixesWithWildcards) {
  const Bytes data = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42};
  struct Case {
    SXSig signature;
    std::uint32_t length;
    bool match;
  } cases[] = {
      {SXSig{0xF0, 0x7E, 0xFF, 0x06, 0x02, 0x42}, 6, true},
      {SXSig{0xF0, 0x7E}, 6, true},
      {SXSig{0xF0, 0x7F}, 6, false},
      {SXSig{0xFF, 0xFF, 0xFF}, 6, true},
      {SXSig{0xF0, 0x7E, 0xFF, 0x06, 0x02, 0x42}, 5, false},  // longer than the data
      {SXSig{}, 6, false},                                    // empty never matches
      {SXSig(data.data(), 6), 6, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.signature.Match(data.data(), c.length), c.match) << c.signature.Bytes().size();
}

}  // namespace
}  // namespace Z6200
