#pragma once
// The chunks the plug-in's saves handed out, kept per host thread: a host reads a save's bytes until its next save
// of the same kind, and one that saves on two threads at once must not find one save's bytes replaced or freed by
// the other's. A thread's bytes go at its next save of their kind; those of a thread that has ended go at the next
// save of any thread, and all of them with the object.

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
  struct SEntry {
    std::weak_ptr<const void> thread;  // expires when the thread ends
    Bytes bytes[2];                    // bank, preset
  };
  std::mutex m_lock;
  std::vector<SEntry> m_entries;
};
