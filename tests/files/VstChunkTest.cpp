// The VST-style wrapper header, compressed parameter blocks and the length scope of a stream.

#include "files/BigEndian.h"
#include "files/CVeldArchiver.h"
#include "files/VstChunk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Z6200;

namespace {
using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Each replace swaps four bytes for a whole C string, so the result keeps its size only when
// magic, tag and id are exactly four characters long. The size must reach at least 16, or the
// replace at offset 16 throws.
std::string header(const char* magic, const char* tag, const char* id, std::size_t size) {
  std::string h(size, '\0');
  h.replace(0, 4, magic);
  // The accepted cases carry this value too, so recognition cannot depend on the size field.
  h.replace(4, 4, "\x12\x34\x56\x78");  // a byte size that fits nothing
  h.replace(8, 4, tag);
  h.replace(16, 4, id);
  return h;
}

// Mixes runs with changing values so that the data compresses: in every 251 bytes the first 100
// are zero and the rest are the low byte of i * 3. Index 99 gives 0, index 100 gives 300, stored
// as 44, and index 251 starts the next run of zeros.
Bytes sampleData(std::size_t size) {
  Bytes data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(i % 251 < 100 ? 0 : i * 3);
  return data;
}

std::string block(const Bytes& data) {
  std::ostringstream out;
  SaveVSTParameterBlock(out, data.data(), data.size());
  return out.str();
}
}  // namespace

TEST(VstWrapper, HeaderLayoutByStreamType) {
  struct Case {
    FTYPE type;
    bool written;
    std::size_t size;
    const char* tag;
  } cases[] = {{kFTypeWrappedBankChunk, true, 160, "FBCh"},
               {kFTypeWrappedProgram, true, 60, "FPCh"},
               {kFTypeWrappedCombination, true, 60, "FPCh"},
               {kFTypeWrappedSong, true, 60, "FPCh"},
               {kFTypeBankChunk, false, 0, ""},
               {kFTypeProgram, false, 0, ""},
               {kFTypeNone, false, 0, ""},
               {kFTypePcg, false, 0, ""}};
  for (const Case& c : cases) {
    PERSISTPARAMS params{};
    params.type = c.type;
    std::ostringstream out;
    EXPECT_EQ(SaveStreamVSTHeader(out, 0, &params), c.written) << c.type;
    std::string h = out.str();
    // Checked before the skip below, so a type without a wrapper must also leave the stream empty.
    ASSERT_EQ(h.size(), c.size) << c.type;
    if (!c.written) continue;
    // Bytes not filled in below must be zero, including the length at offset 4.
    std::string expected(c.size, '\0');
    expected.replace(0, 4, "Ccnk");
    expected.replace(8, 4, c.tag);
    expected.replace(16, 4, "VJ7E");
    EXPECT_EQ(h, expected) << c.type;
  }
}

TEST(VstWrapper, RecognisedOnlyWithItsMagicTagAndIdentifier) {
  struct Case {
    const char* name;
    std::string data;
    bool wrapper;
    std::streamoff position;
  } cases[] = {
      {"preset header", header("Ccnk", "FPCh", "VJ7E", 60) + "trp ", true, 60},
      {"bank header", header("Ccnk", "FBCh", "VJ7E", 160) + "trx ", true, 160},
      {"upper-case K is another format", header("CcnK", "FPCh", "VJ7E", 60), false, -1},
      {"program tag without chunk", header("Ccnk", "FxCk", "VJ7E", 60), false, -1},
      {"bank tag without chunk", header("Ccnk", "FxBk", "VJ7E", 160), false, -1},
      {"other identifier", header("Ccnk", "FPCh", "VJ7F", 60), false, -1},
      {"short header", header("Ccnk", "FPCh", "VJ7E", 60).substr(0, 27), false, -1},
      {"empty stream", "", false, -1},
  };
  // The short header is cut at 27 bytes, after the identifier's end at 20, so all three marks are
  // present and its length alone must refuse it. The position -1 is a filler that is not compared.
  for (const Case& c : cases) {
    // The prefix starts the header at offset 6, so offsets counted from the start of the stream
    // would fail. After the 60-byte header the reader must stand at 66, right before the data's
    // own tag.
    std::istringstream in("PREFIX" + c.data);
    in.seekg(6);
    bool found = ParseStreamVSTHeader(in);
    EXPECT_EQ(found, c.wrapper) << c.name;
    if (c.wrapper) {
      EXPECT_EQ(in.tellg(), std::streampos(6 + c.position)) << c.name;
    }
  }
}

TEST(ParameterBlock, LengthThenArchiveAndReadsBackExactly) {
  Bytes data = sampleData(3 * 7492);
  std::string written = block(data);
  ASSERT_GT(written.size(), 4u + CVeldArchiver::kHeaderSize);
  // The big-endian length leaves out its own four bytes.
  EXPECT_EQ(ReadBE32(reinterpret_cast<const unsigned char*>(written.data())), written.size() - 4);
  EXPECT_EQ(written.substr(4, 4), "VELD");

  struct Case {
    const char* name;
    Bytes destination;
    bool changedBefore, changedAfter;
  } cases[] = {{"identical bytes leave the flag", data, false, false},
               {"different bytes set it", Bytes(data.size(), 0xEE), false, true},
               {"the flag is never cleared", data, true, true}};
  // Taken by non-const reference because the load writes into the case's own destination.
  for (Case& c : cases) {
    std::istringstream in(written);
    bool changed = c.changedBefore;
    EXPECT_TRUE(LoadVSTParameterBlock(in, c.destination.data(), c.destination.size(), changed)) << c.name;
    EXPECT_EQ(changed, c.changedAfter) << c.name;
    EXPECT_EQ(c.destination, data) << c.name;
    // The load must consume the block exactly; a read past the end would make tellg return -1.
    EXPECT_EQ(in.tellg(), std::streampos(written.size())) << c.name;
  }
}

TEST(ParameterBlock, BadBlocksLeaveTheDestination) {
  Bytes data = sampleData(5000);
  std::string good = block(data);
  std::string corrupt = good;
  // Flips one bit far from the length prefix, so the length still matches the stream and the
  // archive itself has to be refused.
  corrupt[good.size() / 2] ^= 0x40;
  std::string huge = good;
  huge.replace(0, 4, "\x7F\xFF\xFF\xFF");
  std::string oneMore = good;
  // The largest accepted archive is a header of 16 bytes plus 5000 stored bytes, 5016 in all, so
  // 5017 is the first length too many.
  WriteBE32(reinterpret_cast<unsigned char*>(oneMore.data()), static_cast<std::uint32_t>(5000 + 17));

  struct Case {
    const char* name;
    std::string stream;
    std::size_t size;
  } cases[] = {{"another size than the archive holds", good, 4999},
               {"a larger size than the archive holds", good, 5001},
               {"corrupt archive", corrupt, 5000},
               {"length beyond any archive of that size", huge, 5000},
               {"length one beyond the largest archive", oneMore, 5000},
               {"archive cut short", good.substr(0, good.size() - 1), 5000},
               {"length cut short", good.substr(0, 3), 5000}};
  for (const Case& c : cases) {
    // The sample data begins with zeros, so even one byte written before the refusal would show
    // against 0x11.
    Bytes destination(c.size, 0x11);
    std::istringstream in(c.stream);
    bool changed = false;
    EXPECT_FALSE(LoadVSTParameterBlock(in, destination.data(), destination.size(), changed)) << c.name;
    EXPECT_FALSE(changed) << c.name;
    EXPECT_EQ(destination, Bytes(c.size, 0x11)) << c.name;
  }
}

// The outer scope starts at 2 and the inner at 14, in a stream of 26 bytes. Each length sits four
// bytes after its scope's start and counts what follows the first eight bytes: 24 - 8 = 16 for the
// outer, 12 - 8 = 4 for the inner.
TEST(ChunkWrite, NestedScopesFillInnerThenOuterLength) {
  std::ostringstream out;
  out << "xy";
  {
    ChunkWrite outer(out, out.tellp());
    out << std::string(12, '\0');
    ChunkWrite inner(out, out.tellp());
    // The eight zeros make room for the inner header, whose length is filled in afterwards.
    out << std::string(8, '\0') << "body";
    inner.finish();
    outer.finish();
  }
  Bytes s = bytesOf(out.str());
  ASSERT_EQ(s.size(), 2u + 12 + 12);
  EXPECT_EQ(ReadBE32(&s[2 + 4]), 24u - 8);
  EXPECT_EQ(ReadBE32(&s[14 + 4]), 12u - 8);
  // Filling in a length means seeking back, and without the return later output would overwrite
  // the chunk.
  EXPECT_EQ(out.tellp(), std::streampos(s.size())) << "back at the end";
}

TEST(ChunkWrite, UnfinishedScopeFinishesUnlessAnErrorUnwinds) {
  std::ostringstream out;
  {
    ChunkWrite scope(out, 0);
    out << std::string(20, '\0');
  }
  // The destructor filled in 20 - 8 = 12. The temporary string lives until the end of the full
  // expression, so the pointer is valid during the read.
  EXPECT_EQ(ReadBE32(reinterpret_cast<const unsigned char*>(out.str().data()) + 4), 12u);

  std::ostringstream abandoned;
  try {
    ChunkWrite scope(abandoned, 0);
    abandoned << std::string(20, '\0');
    // Thrown inside the scope, so the destructor runs during unwinding and must leave the length
    // at zero.
    throw std::runtime_error("write failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(abandoned.str(), std::string(20, '\0'));
}
