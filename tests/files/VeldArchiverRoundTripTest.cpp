#include "files/ArchiveTestData.h"
#include "files/CMakeTree.h"
#include "files/CVeldArchiver.h"
#include "files/CVeldArchiverDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <thread>

using namespace ArchiveTestData;

namespace {
struct Archive {
  Bytes bytes;
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;
  uint16_t crc = 0;
};

Archive compress(const Bytes& data) {
  std::size_t length = 0;
  std::unique_ptr<unsigned char[]> raw(CVeldArchiver::compressData(data.data(), data.size(), length));
  Archive a;
  a.bytes.assign(raw.get(), raw.get() + length);
  EXPECT_TRUE(CVeldArchiver::getHeaderInfo(a.bytes.data(), a.compressedSize, a.uncompressedSize, a.crc));
  EXPECT_EQ(length, CVeldArchiver::kHeaderSize + a.compressedSize);
  return a;
}

struct RoundTripCase {
  const char* name;
  std::function<Bytes()> make;
  bool shrinks;  // coded and smaller than the input, rather than stored
};

const RoundTripCase kRoundTrips[] = {
    {"one byte", [] { return Bytes{0x42}; }, false},
    {"two distinct bytes",
     [] {
       return Bytes{0x00, 0xFF};
     },
     false},
    {"run of 1000", [] { return Bytes(1000, 0x5A); }, true},
    {"text of one text window (8,448)", [] { return textLike(8448, 1); }, true},
    {"text needing the first refill (8,449)", [] { return textLike(8449, 2); }, true},
    {"runs of 8,449", [] { return runs(8449, 3); }, true},
    {"text over 64 KiB", [] { return textLike(70000, 4); }, true},
    {"runs of every match length", [] { return runs(200000, 5); }, true},
    {"sparse 100 KB", [] { return sparse(100000, 6); }, true},
    // Zero runs of every length make the match tree one chain up to 255 nodes deep, which the coder marks
    // rather than rewrites; over many window slides a stale mark would send matches to text long gone.
    {"zero runs of every length between values, 1 MB",
     [] {
       std::mt19937 rng(14);
       Bytes out;
       while (out.size() < 1000000) {
         out.insert(out.end(), 1 + rng() % 700, 0);
         out.insert(out.end(), 1 + rng() % 4, static_cast<unsigned char>(1 + rng() % 7));
       }
       return out;
     },
     true},
    {"random 8,449", [] { return randomBytes(8449, 7); }, false},
    {"text 1 MB", [] { return textLike(1000000, 8); }, true},
    {"random with repeats 300 KB",
     [] {
       Bytes block = randomBytes(3000, 9);
       Bytes out;
       for (int i = 0; i < 100; ++i) out.insert(out.end(), block.begin() + i, block.end());
       return out;
     },
     true},
    {"all byte values, period 256",
     [] {
       Bytes out(50000);
       for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<unsigned char>(i);
       return out;
     },
     true},
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, ExtractsWhatWasCompressed) {
  const Bytes data = GetParam().make();
  const Archive a = compress(data);
  EXPECT_EQ(a.uncompressedSize, data.size());
  EXPECT_EQ(a.crc, VeldCrc16(0, data.data(), data.size()));
  if (GetParam().shrinks) {
    EXPECT_LT(a.compressedSize, a.uncompressedSize);
  } else {
    EXPECT_EQ(a.compressedSize, a.uncompressedSize);
  }

  Bytes out(data.size());
  ASSERT_EQ(CVeldArchiver::extractData(a.bytes.data(), a.bytes.size(), out.data(), out.size()), data.size());
  EXPECT_TRUE(out == data);
}

INSTANTIATE_TEST_SUITE_P(Data, RoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return testName(info.param.name); });

TEST(ArchiveHeader, EmptyInputGivesTheBareLittleEndianHeader) {
  const Archive a = compress({});
  const Bytes expected = {'V', 'E', 'L', 'D', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(a.bytes, expected);
  unsigned char out[1] = {0xAA};
  EXPECT_EQ(CVeldArchiver::extractData(a.bytes.data(), a.bytes.size(), out, sizeof out), 0u);
}

TEST(ArchiveHeader, FieldsAreLittleEndian) {
  unsigned char header[16];
  EXPECT_EQ(CVeldArchiver::setHeaderInfo(header, 0x01020304, 0x0A0B0C0D, 0xBEEF), header);
  const Bytes expected = {'V', 'E', 'L', 'D', 4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A, 0xEF, 0xBE, 0, 0};
  EXPECT_EQ(Bytes(header, header + 16), expected);
  EXPECT_EQ(CVeldArchiver::setHeaderInfo(nullptr, 1, 2, 3), nullptr);
  EXPECT_EQ(CVeldArchiver::getHeaderSize(), 16u);
}

TEST(ArchiveHeader, WrongMagicLeavesTheOutputsAlone) {
  for (const Bytes& magic : {Bytes{'V', 'E', 'L', 'd'}, Bytes{'V', 'E', 'L', 0}, Bytes{0, 'E', 'L', 'D'}}) {
    Bytes header(16, 0x11);
    std::copy(magic.begin(), magic.end(), header.begin());
    uint32_t compressed = 7, uncompressed = 8;
    uint16_t crc = 9;
    EXPECT_FALSE(CVeldArchiver::getHeaderInfo(header.data(), compressed, uncompressed, crc));
    EXPECT_EQ(compressed, 7u);
    EXPECT_EQ(uncompressed, 8u);
    EXPECT_EQ(crc, 9u);
  }
}

TEST(ArchiveCrc, IsCrc16Arc) {
  const char* check = "123456789";
  EXPECT_EQ(VeldCrc16(0, reinterpret_cast<const unsigned char*>(check), 9), 0xBB3D);
}

TEST(StoredArchive, IncompressibleDataIsStoredAndReadBack) {
  const Bytes data = randomBytes(4096, 42);
  const Archive a = compress(data);
  EXPECT_EQ(a.compressedSize, 4096u);
  EXPECT_EQ(a.uncompressedSize, 4096u);
  EXPECT_EQ(a.crc, VeldCrc16(0, data.data(), data.size()));
  EXPECT_TRUE(std::equal(data.begin(), data.end(), a.bytes.begin() + 16));

  Bytes out(data.size());
  EXPECT_EQ(CVeldArchiver::extractData(a.bytes.data(), a.bytes.size(), out.data(), out.size()), 4096u);
  EXPECT_EQ(out, data);
}

// Equal sizes are the only mark of a stored body, so data whose coded body would be exactly as long as itself is
// stored: a reader that goes by the sizes alone reads it right. The reference coder, which writes the coded body as
// archives of old did, shows that each input is such a case.
TEST(StoredArchive, InputsThatCodeToTheirOwnLengthAreStored) {
  for (const EqualLengthInput& input : equalLengthInputs()) {
    SCOPED_TRACE(input.name);
    const Bytes& data = input.data;
    const Bytes coded = compressWithSuffixTree(data);
    ASSERT_EQ(coded.size(), CVeldArchiver::kHeaderSize + data.size());
    ASSERT_FALSE(std::equal(data.begin(), data.end(), coded.begin() + 16)) << "no longer codes to its own length";

    const Archive a = compress(data);
    EXPECT_EQ(a.compressedSize, data.size());
    EXPECT_EQ(a.uncompressedSize, data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), a.bytes.begin() + 16)) << "coded, not stored";
    Bytes out(data.size());
    EXPECT_EQ(CVeldArchiver::extractData(a.bytes.data(), a.bytes.size(), out.data(), out.size()), data.size());
    EXPECT_EQ(out, data);
  }
}

// An archive written before equal-length coded bodies were stored: its body is coded and fills the input's size
// exactly. It fails the stored CRC check and is decoded.
TEST(StoredArchive, EarlierArchiveWithACodedBodyOfTheInputsLengthStillLoads) {
  const Bytes archive = {0x56, 0x45, 0x4C, 0x44, 0x1F, 0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00, 0xC5, 0xED, 0x00, 0x00,
                         0x00, 0x10, 0x3B, 0x4F, 0x30, 0xEE, 0x11, 0x70, 0x69, 0x1B, 0x87, 0x50, 0x20, 0x6C, 0x81, 0xC3,
                         0x69, 0xCE, 0x0A, 0x65, 0xCA, 0x80, 0x81, 0x8E, 0x5C, 0xD4, 0xA7, 0x30, 0x96, 0x3B, 0xF4};
  const Bytes& data = equalLengthInputs().front().data;
  ASSERT_EQ(data.size(), 31u);
  ASSERT_FALSE(std::equal(data.begin(), data.end(), archive.begin() + 16));

  Bytes out(data.size());
  EXPECT_EQ(CVeldArchiver::extractData(archive.data(), archive.size(), out.data(), out.size()), data.size());
  EXPECT_EQ(out, data);
}

TEST(ArchiveEncoder, OutputDoesNotDependOnEarlierCompressions) {
  const Bytes text = textLike(30000, 11);
  const Archive first = compress(text);
  compress(runs(100000, 12));
  compress(randomBytes(20000, 13));
  EXPECT_EQ(compress(text).bytes, first.bytes);
}

TEST(ArchiveEncoder, ConcurrentCompressionsDoNotMix) {
  const Bytes a = textLike(300000, 21);
  const Bytes b = runs(300000, 22);
  bool okA = false, okB = false;
  auto roundTrip = [](const Bytes& data, bool& ok) {
    for (int i = 0; i < 3; ++i) {
      std::size_t length = 0;
      std::unique_ptr<unsigned char[]> archive(CVeldArchiver::compressData(data.data(), data.size(), length));
      Bytes out(data.size());
      ok = CVeldArchiver::extractData(archive.get(), length, out.data(), out.size()) == data.size() && out == data;
      if (!ok) return;
    }
  };
  std::thread ta(roundTrip, std::cref(a), std::ref(okA));
  std::thread tb(roundTrip, std::cref(b), std::ref(okB));
  ta.join();
  tb.join();
  EXPECT_TRUE(okA);
  EXPECT_TRUE(okB);
}

// A block whose three codes each have a single symbol: no code bits at all, every code is that symbol.
TEST(ArchiveDecoder, ReadsSingleSymbolBlocks) {
  BitWriter w;
  w.put(16, 5);                // five codes
  w.put(5, 0), w.put(5, 0);    // pt: only symbol 0
  w.put(9, 0), w.put(9, 'x');  // character/length: only 'x'
  w.put(4, 0), w.put(4, 0);    // position: only symbol 0
  const Bytes expected(5, 'x');
  const Bytes archive = makeArchive(w.finish(), 5, VeldCrc16(0, expected.data(), expected.size()));
  Bytes out(5);
  EXPECT_EQ(CVeldArchiver::extractData(archive.data(), archive.size(), out.data(), out.size()), 5u);
  EXPECT_EQ(out, expected);
}

// One literal and matches of 256 bytes, all at distance 1 (a single-symbol position code).
TEST(ArchiveEncoder, RunOf1000CompressesToAFewBytes) {
  const Archive a = compress(Bytes(1000, 0x5A));
  EXPECT_LT(a.compressedSize, 20u);
}

// Canonical code lengths must form a complete prefix code of at most 16 bits.
void expectCompleteCode(const unsigned char* lengths, int count) {
  uint32_t sum = 0;
  for (int i = 0; i < count; ++i) {
    ASSERT_LE(lengths[i], 16);
    if (lengths[i]) sum += 1u << (16 - lengths[i]);
  }
  EXPECT_EQ(sum, 1u << 16);
}

TEST(HuffmanLengths, AreLimitedTo16BitsWithRarestSymbolsLongest) {
  // Fibonacci weights make an unbalanced tree 21 levels deep (their sum still fits 16 bits).
  constexpr int kCount = 22;
  uint16_t freq[2 * kCount - 1] = {};
  freq[0] = freq[1] = 1;
  for (int i = 2; i < kCount; ++i) freq[i] = static_cast<uint16_t>(freq[i - 1] + freq[i - 2]);
  unsigned char len[kCount];
  uint16_t code[kCount];
  const int root = CVeldArchiver::makeTree(kCount, freq, len, code);
  EXPECT_GE(root, kCount);
  expectCompleteCode(len, kCount);
  EXPECT_EQ(len[0], 16);
  EXPECT_EQ(len[1], 16);
  EXPECT_LE(len[kCount - 1], 2);
  for (int i = 1; i < kCount; ++i) EXPECT_LE(len[i], len[i - 1]) << i;

  // Canonical: codes of one length are consecutive in symbol order, and no code prefixes another.
  for (int a = 0; a < kCount; ++a) {
    for (int b = 0; b < kCount; ++b) {
      if (a != b && len[a] <= len[b]) {
        EXPECT_NE(code[b] >> (len[b] - len[a]), code[a]) << a << " prefixes " << b;
      }
    }
  }
}

TEST(HuffmanLengths, SingleOrNoSymbolGivesALengthZeroCode) {
  uint16_t freq[2 * 14 - 1] = {};
  unsigned char len[14];
  uint16_t code[14];
  EXPECT_EQ(CVeldArchiver::makeTree(14, freq, len, code), 0);
  freq[9] = 40;
  EXPECT_EQ(CVeldArchiver::makeTree(14, freq, len, code), 9);
  EXPECT_EQ(code[9], 0);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(len[i], 0);
}
}  // namespace
