#pragma once
// The chunks the plug-in's saves handed out, kept per host thread: a host reads a save's bytes until its next save
// of the same kind, and one that saves on two threads at once must not find one save's bytes replaced or freed by
// the other's. A thread's bytes go at its next save of their kind; those of a thread that has ended go at the next
// save of any thread, and all of them with the object.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CHandedChunks {
public:
  using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

  // Any thread. Keeps bytes as the calling thread's last save of the kind, in place of the one before, and answers
  // their address for the host: null when there are none.
  void* Keep(bool isPreset, Bytes bytes);

private:
  // One per thread that saved, marked ended by that thread as it ends, after its last reads of what it was handed:
  // the mark is released there and acquired by the save that frees those bytes, which is so ordered after the reads.
  // (A weak pointer's expiry orders nothing.)
  struct SThreadToken {
    std::atomic<bool> ended{false};
  };
  // The calling thread's token; an entry holds the token itself, never a thread id, which a new thread may be given.
  static const std::shared_ptr<SThreadToken>& ThreadToken();

  struct SEntry {
    std::shared_ptr<SThreadToken> thread;
    Bytes bytes[2];  // bank, preset
  };
  std::mutex m_lock;
  std::vector<SEntry> m_entries;
};
