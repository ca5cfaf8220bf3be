/*
 * Replaces plain operator new and delete for the whole program and counts allocations made while
 * the calling thread is marked. The count is shared by all threads and never reset, so compare two
 * readings.
 */
#include "AudioThreadAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

thread_local bool tAudioThread = false;
std::atomic<int> gAudioAllocations{0};

}  // namespace

void SetAudioThread(bool audio) { tAudioThread = audio; }
int AudioThreadAllocations() { return gAudioAllocations.load(); }

void* operator new(size_t size) {
  if (tAudioThread) ++gAudioAllocations;
  // malloc may answer null for zero bytes, which would pass for a failure.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
