#pragma once
// Heap helpers of the GUI framework. Any thread.

#include <cstddef>

void* HfcMemAlloc(size_t n);
void* HfcMemRealloc(void* p, size_t n);
void HfcMemFree(void* p);
void* HfcMemSet(void* p, int fill, size_t n);  // fills with the low byte of fill; returns p
void* HfcMemAllocClear(size_t n);              // zeroed; null on failure
// Resizes to n bytes and zeroes all n; null on failure, with p left untouched.
void* HfcMemReallocClear(void* p, size_t n);

// alignment must be a power of two (up to 2^31). The 32-bit distance back to the start of
// the underlying block is stored just before the returned pointer. Null on failure.
void* HfcAlignedAlloc(size_t size, size_t alignment);
void HfcAlignedFree(void* p);  // null is ignored
