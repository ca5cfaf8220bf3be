// Large blocks: zeroed, writable to their last byte, and gone from the address space once released, whatever share
// of a huge page their last part fills.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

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

}  // namespace
