#pragma once
// Blocks of megabytes that are written whole and then kept (the data image, its copies and the sound ROM): taken
// straight from the system, zeroed, and in huge pages where the system offers them, so that writing one costs a
// page fault per two megabytes instead of one per page. Any thread.

#include <cstddef>
#include <memory>
#include <type_traits>

// size bytes, zeroed; throws std::bad_alloc when the system has none.
void* LargeBlockAllocate(std::size_t size);
// A block LargeBlockAllocate made of size bytes; null is ignored.
void LargeBlockFree(void* block, std::size_t size);
// The blocks LargeBlockAllocate has made in this process so far: how a test tells that an operation made none.
std::size_t LargeBlocksMade();

// A block of size bytes, zeroed, taken straight from the system in small pages only, for a block written in parts of
// which only those written are to take memory (a copy kept part by part); released, it goes back to the system whole,
// never to the heap. Throws std::bad_alloc when the system has none. Any thread.
void* SparseBlockAllocate(std::size_t size);
// A block SparseBlockAllocate made of size bytes; null is ignored.
void SparseBlockFree(void* block, std::size_t size);

// Deletes a block that Free takes back.
template <typename T, void (*Free)(void*, std::size_t)>
struct TBlockDelete {
  void operator()(T* block) const { Free(block, sizeof(T)); }
};

// A zeroed T that Allocate makes (a plain record: no constructor or destructor runs).
template <typename T, void* (*Allocate)(std::size_t), void (*Free)(void*, std::size_t)>
std::unique_ptr<T, TBlockDelete<T, Free>> MakeBlock() {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>, "a plain record");
  return std::unique_ptr<T, TBlockDelete<T, Free>>(static_cast<T*>(Allocate(sizeof(T))));
}

template <typename T>
using TLargeBlockDelete = TBlockDelete<T, LargeBlockFree>;
template <typename T>
using TLargeBlockPtr = std::unique_ptr<T, TLargeBlockDelete<T>>;
template <typename T>
TLargeBlockPtr<T> MakeLargeBlock() {
  return MakeBlock<T, LargeBlockAllocate, LargeBlockFree>();
}

template <typename T>
using TSparseBlockPtr = std::unique_ptr<T, TBlockDelete<T, SparseBlockFree>>;
template <typename T>
TSparseBlockPtr<T> MakeSparseBlock() {
  return MakeBlock<T, SparseBlockAllocate, SparseBlockFree>();
}
