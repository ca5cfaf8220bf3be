#include "platform/HfcBytes.h"
#include "platform/HfcGeometry.h"
#include "platform/HfcMemory.h"
#include "platform/HfcSystem.h"
#include "platform/Utf8Cut.h"
#include "tests/platform/Utf8Valid.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

TEST(HfcSystemTime, CountsMillisecondsAcrossThe32BitMicrosecondBoundary) {
  // A microsecond count that truncates before dividing would fall back to 0 here.
  const uint64_t before = (uint64_t{1} << 32) - 500;
  const uint64_t after = (uint64_t{1} << 32) + 4500;
  EXPECT_EQ(HfcSystemTimeMsFromMicroseconds(after) - HfcSystemTimeMsFromMicroseconds(before), 5u);
  // The ms count itself wraps at 2^32 ms; unsigned differences stay right there too.
  const uint64_t wrapMs = (uint64_t{1} << 32) * 1000;
  EXPECT_EQ(HfcSystemTimeMsFromMicroseconds(wrapMs + 3000) - HfcSystemTimeMsFromMicroseconds(wrapMs - 2000), 5u);
}

TEST(HfcSystemTime, ElapsedIsAnUnsignedDifferenceOfReadings) {
  // Bracketed by the monotonic clock's own readings instead of a fixed upper bound, which a
  // loaded machine may overrun: the milliseconds are neither seconds nor microseconds.
  const auto before = std::chrono::steady_clock::now();
  uint32_t start = HfcGetSystemTimeMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  uint32_t elapsed = HfcGetSystemTimeMs() - start;
  const auto around = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before);
  EXPECT_GE(elapsed, 20u);
  // Each reading is cut to whole milliseconds: the difference may exceed the bracket by one.
  EXPECT_LE(elapsed, static_cast<uint32_t>(around.count()) + 1);
}

class TempNames : public ::testing::Test {
protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    m_old = old ? old : "";
    m_hadOld = old != nullptr;
  }
  void TearDown() override {
    if (m_hadOld)
      setenv("TMPDIR", m_old.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  std::string m_old;
  bool m_hadOld = false;
};

TEST_F(TempNames, DirectoryNeedsRoomForItsTerminator) {
  struct Case {
    const char* tmpdir;  // null: unset
    const char* expected;
  };
  const Case cases[] = {{nullptr, "/tmp/"}, {"relative", "/tmp/"}, {"/var/t", "/var/t/"}, {"/var/t/", "/var/t/"}};
  for (const Case& c : cases) {
    if (c.tmpdir)
      setenv("TMPDIR", c.tmpdir, 1);
    else
      unsetenv("TMPDIR");
    const long need = static_cast<long>(std::strlen(c.expected)) + 1;
    char buffer[64];
    EXPECT_FALSE(HfcGetTempDirectory(buffer, need - 1)) << c.expected;
    ASSERT_TRUE(HfcGetTempDirectory(buffer, need)) << c.expected;
    EXPECT_STREQ(buffer, c.expected);
  }
}

TEST_F(TempNames, NameIsDirPrefixAndEightHexDigitsOfTheClock) {
  setenv("TMPDIR", "/tmp", 1);
  char name[64];
  ASSERT_TRUE(HfcCreateTempFileName("abc", name, sizeof name, nullptr));
  EXPECT_TRUE(std::regex_match(name, std::regex("/tmp/abc_[0-9a-f]{8}"))) << name;
  ASSERT_TRUE(HfcCreateTempFileName("abc", name, sizeof name, ".mid"));
  EXPECT_TRUE(std::regex_match(name, std::regex("/tmp/abc_[0-9a-f]{8}\\.mid"))) << name;

  // "/tmp/abc_01234567" is 17 characters: it fits in 18 bytes, not in 17.
  EXPECT_TRUE(HfcCreateTempFileName("abc", name, 18, nullptr));
  EXPECT_FALSE(HfcCreateTempFileName("abc", name, 17, nullptr));
  EXPECT_EQ(std::strlen(name), 16u);  // cut, still terminated
  EXPECT_FALSE(HfcCreateTempFileName(nullptr, name, sizeof name, nullptr));
  EXPECT_FALSE(HfcCreateTempFileName("abc", nullptr, 10, nullptr));
  EXPECT_FALSE(HfcCreateTempFileName("abc", name, 0, nullptr));
}

TEST(HfcSystemCpu, FixedAnswers) {
  EXPECT_EQ(HfcGetCpuSupport(), 0x4D);
  EXPECT_EQ(HfcGetCpuType(), 1);
  EXPECT_EQ(HfcMacIsAltiVecAvailable(), 0);
}

TEST(HfcDebug, LongFormattedTextIsTruncatedNotOverrun) {
  std::string huge(5000, 'x');
  HfcDebugPrintf("%s %d", huge.c_str(), 1);  // ASan reports any overrun
  testing::internal::CaptureStdout();
  HfcDebugStr("line");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "line\n");
}

TEST(HfcMemory, AlignedBlocksAreAlignedAndFreeable) {
  for (size_t alignment : {1u, 2u, 4u, 16u, 64u, 4096u}) {
    for (size_t size : {0u, 1u, 100u, 10000u}) {
      void* p = HfcAlignedAlloc(size, alignment);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u) << alignment;
      uint32_t distance;
      std::memcpy(&distance, static_cast<char*>(p) - 4, 4);
      EXPECT_GE(distance, 5u);  // pad (1 .. alignment) + 4
      EXPECT_LE(distance, alignment + 4);
      std::memset(p, 0xAB, size);  // whole block writable
      HfcAlignedFree(p);
    }
  }
  EXPECT_EQ(HfcAlignedAlloc(100, 24), nullptr);  // not a power of two
  EXPECT_EQ(HfcAlignedAlloc(SIZE_MAX - 2, 16), nullptr);
  HfcAlignedFree(nullptr);
}

TEST(HfcMemory, ClearedAllocationsAreZero) {
  auto* p = static_cast<unsigned char*>(HfcMemAllocClear(64));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(HfcMemSet(p, 0x1FF, 64), p);
  EXPECT_EQ(p[63], 0xFF);
  p = static_cast<unsigned char*>(HfcMemReallocClear(p, 256));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(p[i], 0) << i;
  // Resizing to 0 keeps a valid block rather than freeing it behind the caller's back.
  p = static_cast<unsigned char*>(HfcMemReallocClear(p, 0));
  ASSERT_NE(p, nullptr);
  p = static_cast<unsigned char*>(HfcMemRealloc(p, 8));
  HfcMemFree(p);
  HfcMemFree(HfcMemAlloc(3));
}

TEST(HfcGeometry, RectangleAndPointArithmetic) {
  tagHfcRect a, b, u;
  HfcUnionRect(&u, HfcSetRect(&a, 0, 0, 10, 10), HfcSetRect(&b, 5, 5, 20, 8));
  EXPECT_EQ(u.left, 0);
  EXPECT_EQ(u.top, 0);
  EXPECT_EQ(u.right, 20);
  EXPECT_EQ(u.bottom, 10);
  HfcSetRect(&a, 2, 3, 12, 4);
  EXPECT_EQ(HfcGetRectWidth(&a), 10);
  EXPECT_EQ(HfcGetRectHeight(&a), 1);

  tagHfcPoint p, q;
  HfcSetPoint(&p, 3, 4);
  HfcSetPoint(&q, 10, 20);
  HfcAddPoint(&p, &q);  // the second argument is the target
  EXPECT_TRUE(q.x == 13 && q.y == 24);
  EXPECT_TRUE(p.x == 3 && p.y == 4);
  HfcSubPoint(&p, &q);
  HfcSubPoint(&p, &q);
  EXPECT_TRUE(q.x == 7 && q.y == 16);
  EXPECT_FALSE(HfcEqualPoint(&p, &q));
  EXPECT_TRUE(HfcEqualPoint(&p, &p));
}

TEST(HfcGeometry, OlderRecordsSwapFieldsAndCutTo16Bits) {
  MacPoint mp{5, 7};  // v, h
  tagHfcPoint p;
  MacPoint2HfcPoint(&p, &mp);
  EXPECT_TRUE(p.x == 7 && p.y == 5);
  p = {0x12345, -1};
  HfcPoint2MacPoint(&mp, &p);
  EXPECT_EQ(mp.h, 0x2345);
  EXPECT_EQ(mp.v, -1);

  MacRect mr{1, 2, 3, 4};  // top, left, bottom, right
  tagHfcRect r;
  MacRect2HfcRect(&r, &mr);
  EXPECT_TRUE(r.left == 2 && r.top == 1 && r.right == 4 && r.bottom == 3);
  r = {0x10001, 0x20002, 0x30003, 0x40004};
  HfcRect2MacRect(&mr, &r);
  EXPECT_TRUE(mr.left == 1 && mr.top == 2 && mr.right == 3 && mr.bottom == 4);
}

TEST(HfcBytes, Swap32ReversesEachWordInPlace) {
  unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(HfcSwap32(bytes), bytes);
  const unsigned char once[8] = {4, 3, 2, 1, 5, 6, 7, 8};
  EXPECT_EQ(std::memcmp(bytes, once, 8), 0);
  HfcSwap32Array(bytes, 2);
  const unsigned char twice[8] = {1, 2, 3, 4, 8, 7, 6, 5};
  EXPECT_EQ(std::memcmp(bytes, twice, 8), 0);
}

TEST(HfcBytes, CountedStringsUseUnsignedCounts) {
  unsigned char counted[256];
  char text[257];
  struct Case {
    size_t length;
    size_t kept;
  };
  for (Case c : {Case{0, 0}, Case{5, 5}, Case{127, 127}, Case{200, 200}, Case{255, 255}, Case{300, 255}}) {
    std::string in(c.length, 'a');
    HfcMacC2PStringCopy(counted, in.c_str());
    EXPECT_EQ(counted[0], c.kept);
    HfcMacP2CStringCopy(text, counted);
    EXPECT_EQ(std::strlen(text), c.kept);
  }
  HfcMacC2PStringCopy(counted, nullptr);
  EXPECT_EQ(counted[0], 0);
}

// A cut to a byte limit never splits a character: one of two, three or four bytes across the limit is left out
// whole, one that ends at the limit is kept, and bytes that are no UTF-8 are cut where the limit is.
TEST(HfcUtf8Cut, CutsAtACharactersStartAndKeepsTheTextValid) {
  const std::string two = "\xC3\xA9", three = "\xE2\x82\xAC", four = "\xF0\x9F\x8E\xB9";
  struct Case {
    std::string text;
    std::size_t max;
    std::size_t kept;
  };
  const Case cases[] = {
      {"abc", 5, 3},
      {"abc", 3, 3},
      {"abc", 2, 2},
      {"a" + two, 2, 1},         // the two-byte character across the limit
      {"a" + two, 3, 3},         // ending at the limit
      {"ab" + three, 3, 2},      // one byte of three in
      {"ab" + three, 4, 2},      // two bytes of three in
      {"a" + four, 2, 1},        // one byte of four in
      {"a" + four, 4, 1},        // three bytes of four in
      {"a" + four + "b", 5, 5},  // ending at the limit
      {two, 1, 0},               // nothing fits
      {std::string(254, 'x') + two, 255, 254},
      {std::string(253, 'x') + two + "y", 255, 255},
      {"a\x80\x80\x80\x80\x80", 3, 3},  // no UTF-8: a plain byte cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text.size() << " bytes to " << c.max);
    EXPECT_EQ(HfcUtf8CutLength(c.text, c.max), c.kept);
    const std::string cut = HfcUtf8Cut(c.text, c.max);
    EXPECT_EQ(cut, c.text.substr(0, c.kept));
    if (j7test::IsValidUtf8(c.text)) {
      EXPECT_TRUE(j7test::IsValidUtf8(cut));
    }
    std::vector<char> buffer(c.max + 1, '?');
    HfcUtf8CopyCut(buffer.data(), buffer.size(), c.text.c_str());
    EXPECT_EQ(std::string(buffer.data()), cut);
  }
  char buffer[4] = "abc";
  HfcUtf8CopyCut(buffer, sizeof buffer, nullptr);
  EXPECT_STREQ(buffer, "");
}
