#pragma once
// A single-producer single-consumer ring. The producer writes only the write index, the
// consumer only the read index; a sample is stored before the write index moves and read before
// the read index moves. The samples themselves are relaxed atomics, so that the documented
// resets (which move both indices from either thread) stay defined behaviour.

#include <atomic>
#include <cstdint>
#include <memory>

template <typename T>
class XLockFreeFifo {
public:
  explicit XLockFreeFifo(uint32_t size = 0) { Resize(size); }
  XLockFreeFifo(const XLockFreeFifo&) = delete;
  XLockFreeFifo& operator=(const XLockFreeFifo&) = delete;

  // Owner's thread, neither side running. A shrink empties the fifo first; new samples are 0.
  void Resize(uint32_t size) {
    if (m_size > size) Clear();
    auto storage = std::make_unique<std::atomic<T>[]>(size);
    for (uint32_t i = 0; i < size; ++i)
      storage[i].store(i < m_size ? m_storage[i].load(std::memory_order_relaxed) : T(0), std::memory_order_relaxed);
    m_storage = std::move(storage);
    m_size = size;
  }

  uint32_t Size() const { return m_size; }

  // Either thread. Both indices 0: the documented reset, not part of the one-producer rule.
  void Clear() {
    m_read.store(0, std::memory_order_release);
    m_write.store(0, std::memory_order_release);
  }

  // Either thread.
  uint32_t GetBufferOccupation() const {
    uint32_t read = m_read.load(std::memory_order_acquire);
    uint32_t write = m_write.load(std::memory_order_acquire);
    if (write == read) return 0;
    return write > read ? write - read : write + m_size - read;
  }

  // Producer thread. A full fifo drops the sample; it holds at most Size() - 1.
  void Put(T value) {
    uint32_t write = m_write.load(std::memory_order_relaxed);
    uint32_t next = write + 1 >= m_size ? 0 : write + 1;
    if (next == m_read.load(std::memory_order_acquire) || write >= m_size) return;
    m_storage[write].store(value, std::memory_order_relaxed);
    m_write.store(next, std::memory_order_release);
  }

  // Consumer thread. 0 when empty.
  T Get() {
    uint32_t read = m_read.load(std::memory_order_relaxed);
    if (read == m_write.load(std::memory_order_acquire) || read >= m_size) return T(0);
    T value = m_storage[read].load(std::memory_order_relaxed);
    m_read.store(read + 1 >= m_size ? 0 : read + 1, std::memory_order_release);
    return value;
  }

private:
  std::atomic<uint32_t> m_read{0};
  std::atomic<uint32_t> m_write{0};
  std::unique_ptr<std::atomic<T>[]> m_storage;
  uint32_t m_size = 0;
};
