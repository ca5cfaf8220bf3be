// Large blocks: zeroed, writable to their last byte, and gone from the address space once released, whatever share
// of a huge page their last part fills. Sparse blocks: the same, and only the pages written take memory.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/LargeBlock.h"

namespace {

constexpr std::size_t kMB = std::size_t(1) << 20;

// Whether any page of [begin, end) is mapped: asked page by page of the kernel, with nothing allocated meanwhile.
bool Mapped(std::uintptr_t begin, std::uintptr_t end) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  unsigned char resident = 0;
  for (std::uintptr_t at = begin & ~(page - 1); at < end; at += page) {
    if (mincore(reinterpret_cast<void*>(at), page, &resident) == 0 || errno != ENOMEM) return true;
  }
  return false;
}

TEST(LargeBlock, IsZeroedWritableWholeAndReleasedWhole) {
  struct Case {
    const char* name;
    std::size_t size;
    std::size_t kept;  // what may stay mapped with it: a long tail is given the rest of its huge page
  };
  const Case cases[] = {
      {"one byte", 1, 1},
      {"a short tail after whole huge pages", 4 * kMB + 300 * 1024, 4 * kMB + 300 * 1024},
      {"a long tail after whole huge pages", 4 * kMB + 3 * kMB / 2 + 8, 6 * kMB},
      {"exactly huge pages", 6 * kMB, 6 * kMB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* block = static_cast<std::uint8_t*>(LargeBlockAllocate(c.size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[c.size - 1], 0);
    std::memset(block, 0x5A, c.size);
    EXPECT_EQ(block[c.size - 1], 0x5A);
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    LargeBlockFree(block, c.size);
    EXPECT_FALSE(Mapped(begin, begin + c.kept)) << "mapped after release";
  }
}

// A part written in the middle of a sparse block: only its pages are resident, the rest stays untouched.
TEST(SparseBlock, IsZeroedTakesMemoryOnlyWhereWrittenAndIsReleasedWhole) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t size = 8 * kMB + 12;
  auto* block = static_cast<std::uint8_t*>(SparseBlockAllocate(size));
  ASSERT_NE(block, nullptr);
  const std::size_t from = 3 * kMB, length = 64 * 1024;
  std::memset(block + from, 0x5A, length);
  EXPECT_EQ(block[size - 1], 0);
  block[size - 1] = 0x5A;
  std::vector<unsigned char> resident((size + page - 1) / page);
  ASSERT_EQ(mincore(block, size, resident.data()), 0);
  std::size_t residentPages = 0, writtenResident = 0;
  for (std::size_t at = 0; at < resident.size(); ++at) {
    residentPages += resident[at] & 1;
    if (at * page >= from && at * page < from + length) writtenResident += resident[at] & 1;
  }
  EXPECT_EQ(writtenResident, length / page);
  // The part and the last page.
  EXPECT_EQ(residentPages, length / page + 1);
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  SparseBlockFree(block, size);
  EXPECT_FALSE(Mapped(begin, begin + size)) << "mapped after release";
}

}  // namespace
