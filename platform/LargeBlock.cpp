#include "platform/LargeBlock.h"

#include <atomic>
#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::atomic<std::size_t> g_made{0};

// The length kept mapped for a block of size bytes: a tail of half a huge page or more is given a whole one, since
// faulting it in small pages costs far more than the rest of the huge page's memory; a shorter tail stays in small
// pages. Allocation and release agree on it.
std::size_t MappedLength(std::size_t size) {
  if (size == 0) size = 1;
  const std::size_t tail = size % kHugePage;
  return tail >= kHugePage / 2 ? size - tail + kHugePage : size;
}

}  // namespace

void* LargeBlockAllocate(std::size_t size) {
  size = MappedLength(size);
  // Mapped a huge page longer, then trimmed to start on a huge-page boundary: a huge page is used only where a
  // whole aligned one fits.
  const std::size_t mapped = size + kHugePage;
  void* area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(area);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) munmap(area, aligned - start);
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t end = (aligned + size + page - 1) & ~(page - 1);
  const std::uintptr_t areaEnd = start + mapped;
  if (areaEnd > end) munmap(reinterpret_cast<void*>(end), areaEnd - end);
  // A hint: where huge pages are off or used up, the block works in small pages all the same.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  g_made.fetch_add(1, std::memory_order_relaxed);
  return reinterpret_cast<void*>(aligned);
}

std::size_t LargeBlocksMade() { return g_made.load(std::memory_order_relaxed); }

void LargeBlockFree(void* block, std::size_t size) {
  if (block == nullptr) return;
  munmap(block, MappedLength(size));
}

void* SparseBlockAllocate(std::size_t size) {
  if (size == 0) size = 1;
  void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  // Where the system gives huge pages unasked, a write of one part would take two megabytes.
  madvise(block, size, MADV_NOHUGEPAGE);
  return block;
}

void SparseBlockFree(void* block, std::size_t size) {
  if (block == nullptr) return;
  munmap(block, size == 0 ? 1 : size);
}
