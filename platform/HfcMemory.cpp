/*
 * Wraps the C heap functions and adds aligned blocks. Pointers from HfcAlignedAlloc must go to
 * HfcAlignedFree, which reads the distance in front of them, and other blocks to HfcMemFree.
 */
#include "platform/HfcMemory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

void* HfcMemAlloc(size_t n) { return std::malloc(n); }

void* HfcMemRealloc(void* p, size_t n) { return std::realloc(p, n); }

void HfcMemFree(void* p) { std::free(p); }

void* HfcMemSet(void* p, int fill, size_t n) { return std::memset(p, fill & 0xFF, n); }

// Zero bytes are requested as one, so null means failure only.
void* HfcMemAllocClear(size_t n) { return std::calloc(1, n ? n : 1); }

void* HfcMemReallocClear(void* p, size_t n) {
  void* block = std::realloc(p, n ? n : 1);
  if (block) std::memset(block, 0, n);
  return block;
}

void* HfcAlignedAlloc(size_t size, size_t alignment) {
  if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment > (size_t{1} << 31)) return nullptr;
  if (size > SIZE_MAX - alignment - 4) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(size + alignment + 4));
  if (!block) return nullptr;
  uintptr_t base = reinterpret_cast<uintptr_t>(block);
  // With alignment 16 and a base ending in 0x10, pad is 16 - 4 = 12 and the result is base + 16.
  size_t pad = alignment - ((base + 4) & (alignment - 1));  // 1 .. alignment
  uint32_t distance = static_cast<uint32_t>(pad + 4);
  std::memcpy(block + pad, &distance, sizeof distance);
  return block + pad + 4;
}

void HfcAlignedFree(void* p) {
  if (!p) return;
  auto* bytes = static_cast<unsigned char*>(p);
  uint32_t distance;
  std::memcpy(&distance, bytes - 4, sizeof distance);
  std::free(bytes - distance);
}
