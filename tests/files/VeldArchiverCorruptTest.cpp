// Archives come from host projects and users' files: whatever their bytes, extraction must refuse bad ones
// without reading or writing out of bounds. Buffers here are sized exactly, so that AddressSanitizer sees
// any access past them.
#include "files/ArchiveTestData.h"
#include "files/CVeldArchiver.h"
#include "files/CVeldArchiverDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>

using namespace ArchiveTestData;

namespace {
Bytes compress(const Bytes& data) {
  std::size_t length = 0;
  std::unique_ptr<unsigned char[]> raw(CVeldArchiver::compressData(data.data(), data.size(), length));
  return Bytes(raw.get(), raw.get() + length);
}

// An archive shorter than the header gives 0, so extract() still has a size to work from when a
// test cuts into the header.
uint32_t uncompressedSizeOf(const Bytes& archive) {
  uint32_t compressed = 0, uncompressed = 0;
  uint16_t crc = 0;
  if (archive.size() >= CVeldArchiver::kHeaderSize)
    CVeldArchiver::getHeaderInfo(archive.data(), compressed, uncompressed, crc);
  return uncompressed;
}

// Extracts into a heap buffer of exactly the uncompressed size (at least one byte).
std::size_t extract(const Bytes& archive) {
  // The buffer size comes from the archive's own header, so a caller that damages the size fields
  // must bound them before calling extract(), as the random damage test does.
  const std::size_t capacity = std::max<std::size_t>(1, uncompressedSizeOf(archive));
  std::unique_ptr<unsigned char[]> out(new unsigned char[capacity]);
  // A vector may own more memory than it uses, which would hide a read past the end. This copy
  // ends exactly at the last archive byte.
  std::unique_ptr<unsigned char[]> exact(new unsigned char[archive.size()]);
  std::copy(archive.begin(), archive.end(), exact.get());
  return CVeldArchiver::extractData(exact.get(), archive.size(), out.get(), capacity);
}

// Block header pieces written by hand.
void onlySymbol(BitWriter& w, int countBits, unsigned symbol) {
  // A count of zero means the table has a single symbol, which follows in a field of the same
  // width and then costs no bits to decode. onlySymbol(w, 5, 19) writes 00000 10011.
  w.put(countBits, 0);
  w.put(countBits, symbol);
}

void pickingLengths(BitWriter& w, std::initializer_list<unsigned> lengths, bool zeroRunField) {
  w.put(5, static_cast<unsigned>(lengths.size()));
  int i = 0;
  for (unsigned len : lengths) {
    w.put(3, len);
    // The two-bit zero run field exists only after the third length, so a shorter list such as {1,
    // 2} gets none even with zeroRunField set.
    if (++i == 3 && zeroRunField) w.put(2, 0);
  }
}

// The reason is compared as text with what the decoder reports, so rewording a message there means
// changing the constants below as well.
struct BadBody {
  const char* name;
  std::function<void(BitWriter&)> write;
  const char* reason;
};

const char* const kCount = "table count above the symbol count";
const char* const kLength = "code length above 16";
const char* const kRun = "zero run past the end of the table";
const char* const kSpace = "Huffman table does not fill its code space";

// Each body starts with a 16-bit block size of 1 and stays well formed up to its one fault, so
// that no earlier check can answer for the one meant. A length field of 7 is extended by one-bits:
// 7 with ten more gives 17, over the limit of 16. A run field has 20 added to it, so 511 means 531
// zeros. Character 300 stands for a match of 300 - 256 + 3 = 47 bytes.
const BadBody kBadBodies[] = {
    {"pt count 20 of 19 symbols", [](BitWriter& w) { w.put(16, 1), w.put(5, 20); }, kCount},
    {"pt only symbol 19", [](BitWriter& w) { w.put(16, 1), onlySymbol(w, 5, 19); }, kCount},
    {"character count 511 of 510", [](BitWriter& w) { w.put(16, 1), onlySymbol(w, 5, 3), w.put(9, 511); }, kCount},
    {"character only symbol 510", [](BitWriter& w) { w.put(16, 1), onlySymbol(w, 5, 0), onlySymbol(w, 9, 510); },
     kCount},
    {"position count 15 of 14",
     [](BitWriter& w) { w.put(16, 1), onlySymbol(w, 5, 0), onlySymbol(w, 9, 'a'), w.put(4, 15); }, kCount},
    {"position only symbol 14",
     [](BitWriter& w) { w.put(16, 1), onlySymbol(w, 5, 0), onlySymbol(w, 9, 'a'), onlySymbol(w, 4, 14); }, kCount},
    {"pt length 17", [](BitWriter& w) { w.put(16, 1), w.put(5, 1), w.put(3, 7), w.put(10, 0x3FF), w.put(1, 0); },
     kLength},
    {"pt length 20 (all one-bits)", [](BitWriter& w) { w.put(16, 1), w.put(5, 1), w.put(3, 7), w.put(13, 0x1FFF); },
     kLength},
    {"character zero run of 531", [](BitWriter& w) { w.put(16, 1), onlySymbol(w, 5, 2), w.put(9, 510), w.put(9, 511); },
     kRun},
    {"character zero run ending one past the table",
     [](BitWriter& w) {
       w.put(16, 1), onlySymbol(w, 5, 2), w.put(9, 510);
       w.put(9, 480);  // 500 zeros
       w.put(9, 0);    // 20 more: 520 > 510
     },
     kRun},
    {"pt lengths 1,1,1 over-fill",
     [](BitWriter& w) {
       // A code of length n takes 1/2^n of the code space, so three codes of length 1 take 3/2 of
       // it.
       w.put(16, 1), pickingLengths(w, {1, 1, 1}, true);
     },
     kSpace},
    {"pt lengths 1,1,1,1 fill twice (wraps a 16-bit sum)",
     [](BitWriter& w) {
       // In 16-bit arithmetic each length 1 code adds 0x8000. Four add up to 0x20000, which wraps
       // to 0 just as the correct total 0x10000 does, so a check on a wrapped sum alone would
       // accept this table.
       w.put(16, 1), pickingLengths(w, {1, 1, 1, 1}, true);
     },
     kSpace},
    {"pt lengths 1,2 leave a gap",
     [](BitWriter& w) {
       // 1/2 + 1/4 fills only 3/4 of the space, which leaves bit patterns that belong to no
       // symbol.
       w.put(16, 1), pickingLengths(w, {1, 2}, true);
     },
     kSpace},
    {"character lengths all zero", [](BitWriter& w) { w.put(16, 1), onlySymbol(w, 5, 0), w.put(9, 4); }, kSpace},
    {"match of 47 bytes into 10 bytes of data",
     [](BitWriter& w) { w.put(16, 1), onlySymbol(w, 5, 0), onlySymbol(w, 9, 300), onlySymbol(w, 4, 0); },
     "a match runs past the end of the data"},
};

class CorruptBody : public ::testing::TestWithParam<BadBody> {};

TEST_P(CorruptBody, IsRefusedForItsReason) {
  BitWriter w;
  GetParam().write(w);
  const Bytes body = w.finish();
  std::unique_ptr<unsigned char[]> exact(new unsigned char[body.size()]);
  std::memcpy(exact.get(), body.data(), body.size());
  unsigned char out[10];
  // The decoder is driven directly because extractData() returns only a size, and a zero does not
  // tell which check refused the body.
  CVeldArchiverDecoder decoder(exact.get(), static_cast<uint32_t>(body.size()), sizeof out, 0, out);
  EXPECT_FALSE(decoder.extract());
  ASSERT_NE(decoder.error(), nullptr);
  EXPECT_STREQ(decoder.error(), GetParam().reason);

  // The same body behind a real header must be refused through the public entry point too.
  EXPECT_EQ(extract(makeArchive(body, sizeof out, 0)), 0u);
}

INSTANTIATE_TEST_SUITE_P(Tables, CorruptBody, ::testing::ValuesIn(kBadBodies),
                         [](const auto& info) { return testName(info.param.name); });

TEST(CorruptArchive, TamperedCrcIsRefusedAlthoughTheBodyDecodes) {
  const Bytes data = textLike(20000, 1);
  for (Bytes archive : {compress(data), compress(randomBytes(4096, 2))}) {
    // Byte 12 belongs to the header's CRC field. Body and sizes stay intact, so only the
    // comparison of checksums after extraction can refuse this.
    archive[12] ^= 0x01;
    EXPECT_EQ(extract(archive), 0u);
  }
}

TEST(CorruptArchive, CapacityOneShortIsRefusedWithoutWriting) {
  const Bytes data = textLike(5000, 3);
  const Bytes archive = compress(data);
  // The filler value shows up partial output: the capacity has to be checked before the first byte
  // is written, not when the buffer runs full.
  Bytes out(data.size() - 1, 0xA5);
  EXPECT_EQ(CVeldArchiver::extractData(archive.data(), archive.size(), out.data(), out.size()), 0u);
  EXPECT_EQ(out, Bytes(data.size() - 1, 0xA5));
}

TEST(CorruptArchive, WrongMagicIsRefused) {
  Bytes archive = compress(textLike(5000, 4));
  archive[3] = 'd';
  EXPECT_EQ(extract(archive), 0u);
}

TEST(CorruptArchive, ArchiveShorterThanItsHeaderSaysIsRefused) {
  const Bytes archive = compress(textLike(40000, 5));
  // The cuts cover no bytes, part of a header, a header without a body, a single body byte, half
  // the archive and all but its last byte.
  for (std::size_t length : {std::size_t{0}, std::size_t{3}, std::size_t{15}, std::size_t{16}, std::size_t{17},
                             archive.size() / 2, archive.size() - 1}) {
    const Bytes cut(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(extract(cut), 0u) << length;
  }
}

// A body cut short with the header made to agree: the reader runs on zero bits and must still stop.
TEST(CorruptArchive, TruncatedBodyWithMatchingHeaderIsRefused) {
  const Bytes data = textLike(60000, 6);
  const Bytes archive = compress(data);
  for (std::size_t body = 0; body + 16 < archive.size(); body += 997) {
    Bytes cut(archive.begin(), archive.begin() + 16 + static_cast<std::ptrdiff_t>(body));
    // The header carries the true size and CRC of the whole data, so the length check passes and
    // refusal is left to the decoder or the final checks. The first round has no body at all.
    CVeldArchiver::setHeaderInfo(cut.data(), static_cast<uint32_t>(body), static_cast<uint32_t>(data.size()),
                                 VeldCrc16(0, data.data(), data.size()));
    EXPECT_EQ(extract(cut), 0u) << body;
  }
}

TEST(CorruptArchive, AlteredStoredArchiveIsRefused) {
  Bytes archive = compress(randomBytes(4096, 7));
  // Offset 100 lies in the body, which begins at 16. Stored bytes have no structure to violate,
  // and a CRC-16 detects any single flipped bit, so refusal is certain here.
  archive[100] ^= 0x40;
  EXPECT_EQ(extract(archive), 0u);
}

// Random damage to real archives: each result is a refusal or, when the CRC happens to agree, the full size.
TEST(CorruptArchive, RandomDamageNeverEscapesTheBuffers) {
  // The fixed seed gives the same damage on every run, so a reported trial number can be
  // reproduced.
  std::mt19937 rng(2024);
  const Bytes sources[] = {textLike(30000, 8), runs(20000, 9), sparse(25000, 10), randomBytes(3000, 11)};
  for (const Bytes& data : sources) {
    const Bytes archive = compress(data);
    for (int trial = 0; trial < 300; ++trial) {
      Bytes damaged = archive;
      const int edits = 1 + static_cast<int>(rng() % 4);
      for (int e = 0; e < edits; ++e) {
        // Mostly the body; now and then the size fields of the header.
        const std::size_t at = (rng() % 8 == 0) ? 4 + rng() % 8 : 16 + rng() % (damaged.size() - 16);
        // The new byte may equal the old one, so an archive can come through unchanged and rightly
        // extract in full.
        damaged[at] = static_cast<unsigned char>(rng());
      }
      // A damaged size field can ask for almost 4 GiB, which extract() would allocate; anything
      // above 4 MiB is passed over.
      if (uncompressedSizeOf(damaged) > (1u << 22)) continue;
      const std::size_t n = extract(damaged);
      EXPECT_TRUE(n == 0 || n == uncompressedSizeOf(damaged)) << trial;
    }
  }
}
}  // namespace
