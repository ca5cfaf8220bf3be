// The coder's match search against the suffix tree it replaced: both take the longest match and the nearest of the
// longest, so every archive must be the same byte for byte. The inputs are the ones where a search that knows runs
// and hash chains could part from the tree: runs ending around the longest match (255, 256, 257), runs of one
// value next to runs of another and to their own value's short runs, matches that reach past the end of the data
// into what the text held before, and the window's edges.
#include "files/ArchiveTestData.h"
#include "files/CVeldArchiver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>

using namespace ArchiveTestData;

namespace {
// Runs whose lengths are drawn from lengths, of values drawn from values, up to size bytes.
Bytes runsOf(std::size_t size, uint32_t seed, const std::vector<unsigned>& lengths, unsigned values) {
  std::mt19937 rng(seed);
  Bytes out;
  while (out.size() < size) {
    const unsigned length = lengths[rng() % lengths.size()];
    out.insert(out.end(), length, static_cast<unsigned char>(rng() % values));
  }
  out.resize(size);
  return out;
}

// A data image's way: zeros, a short name or a few values now and then.
Bytes namedRecords(std::size_t size, std::size_t record, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(size, 0);
  for (std::size_t at = 0; at < size; at += record) {
    const std::string name = "Sound " + std::to_string(rng() % 1000);
    std::memcpy(out.data() + at, name.data(), std::min(name.size(), size - at));
    for (int i = 0; i < 3; ++i) out[std::min(size - 1, at + 24 + rng() % record)] = static_cast<unsigned char>(rng());
  }
  return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

struct MatchCase {
  const char* name;
  std::function<Bytes(uint32_t seed)> make;
};

const MatchCase kCases[] = {
    {"runs of 254 to 258",
     [](uint32_t s) {
       return runsOf(120000, s, {254, 255, 256, 257, 258}, 3);
     }},
    {"runs of 1 to 4 and 255 to 257",
     [](uint32_t s) {
       return runsOf(120000, s, {1, 2, 3, 4, 255, 256, 257}, 2);
     }},
    {"runs of 3 to 6 of two values",
     [](uint32_t s) {
       return runsOf(60000, s, {3, 4, 5, 6}, 2);
     }},
    {"runs of 200 to 600",
     [](uint32_t s) {
       return runsOf(200000, s, {200, 300, 511, 512, 513, 600}, 4);
     }},
    {"runs of 1 to 2 of three values",
     [](uint32_t s) {
       return runsOf(60000, s, {1, 2}, 3);
     }},
    {"runs longer than the window",
     [](uint32_t s) {
       return runsOf(300000, s, {8190, 8191, 8192, 8193, 20000}, 2);
     }},
    {"named records of 4,208", [](uint32_t s) { return namedRecords(540000, 4208, s); }},
    {"named records of 7,492", [](uint32_t s) { return namedRecords(400000, 7492, s); }},
    {"text between runs",
     [](uint32_t s) {
       return concat({textLike(9000, s), Bytes(257, 0), textLike(300, s + 1), Bytes(255, 0), textLike(9000, s),
                      Bytes(256, 0), textLike(5000, s + 1)});
     }},
    {"runs ending at the end of the data",
     [](uint32_t s) {
       return concat({runsOf(16640 + s % 300, s, {3, 100, 255, 256}, 2), Bytes(300, 0)});
     }},
    {"a run after a slide of the text",
     [](uint32_t s) {
       return concat({textLike(3 * 8192 + s % 512, s), Bytes(400 + s % 200, 7)});
     }},
    {"sparse values", [](uint32_t s) { return sparse(150000, s); }},
    {"period 2 and 3 broken now and then",
     [](uint32_t s) {
       Bytes out = runsOf(100000, s, {1}, 1);
       std::mt19937 rng(s);
       for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<unsigned char>(i % (2 + s % 2));
       for (int i = 0; i < 300; ++i) out[rng() % out.size()] = 9;
       return out;
     }},
};

void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }

class ArchiveMatches : public ::testing::TestWithParam<MatchCase> {};

TEST_P(ArchiveMatches, AreTheSuffixTreesMatches) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    const Bytes data = GetParam().make(seed);
    std::size_t length = 0;
    const std::unique_ptr<unsigned char[]> archive(CVeldArchiver::compressData(data.data(), data.size(), length));
    const Bytes expected = compressWithSuffixTree(data);
    ASSERT_EQ(length, expected.size()) << "seed " << seed;
    const auto [ours, theirs] = std::mismatch(archive.get(), archive.get() + length, expected.begin());
    EXPECT_TRUE(ours == archive.get() + length)
        << "seed " << seed << ": the archives of " << data.size() << " bytes part at byte " << (ours - archive.get());
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ArchiveMatches, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return testName(info.param.name); });
}  // namespace
