#pragma once
// A fixed-size ring of short MIDI messages between the threads that receive MIDI (the host's
// audio thread, the editor, the MIDI read thread) and the plug-in's MIDI worker, which alone
// empties it. Push and Pop never wait: a full ring drops the message, so the audio thread never
// blocks on a worker that a scheduler has put to sleep. Bounded, lock-free, multi-producer and
// single-consumer (each slot carries a sequence number that tells whose turn it is).

#include <atomic>
#include <cstdint>
#include <memory>

struct tagMidiData {
  uint8_t status;
  uint8_t data1;
  uint8_t data2;
  uint32_t time;  // delta frames in the host block for host MIDI, 0 otherwise
};

class CMidiFifo {
public:
  // Host's or main thread. size must be a power of two (indexes wrap with size - 1); any other
  // size is rounded up to one, and to 2 at least.
  explicit CMidiFifo(int32_t size);
  virtual ~CMidiFifo();
  CMidiFifo(const CMidiFifo&) = delete;
  CMidiFifo& operator=(const CMidiFifo&) = delete;

  // Any thread. False when the ring is full (the message is lost).
  bool Push(uint8_t status, uint8_t data1, uint8_t data2, uint32_t time);
  // The consumer thread only. False when the ring is empty; out may be null to drop the entry.
  bool Pop(tagMidiData* out);
  // Any thread. Entries pushed and not yet popped; a push in progress may not count yet.
  int32_t GetCount() const;
  int32_t GetSize() const { return m_size; }

private:
  struct Slot {
    std::atomic<uint32_t> sequence;
    tagMidiData data;
  };
  std::unique_ptr<Slot[]> m_slots;
  int32_t m_size;
  uint32_t m_mask;
  alignas(64) std::atomic<uint32_t> m_writeIndex{0};
  alignas(64) std::atomic<uint32_t> m_readIndex{0};
};
