#pragma once
// A transport whose parser is fed directly, without ports: the bytes a test, the fuzz target or a benchmark hands
// it arrive as from the connected input on the MIDI read thread.

#include <cstdint>
#include <vector>

#include "platform/midi/MIDIPorts.h"
#include "remote/link/RemoteMIDIImpl.h"

namespace Z6200::sim {

class CDetachedTransport : public CRemoteMIDIImpl {
public:
  // Main thread.
  explicit CDetachedTransport(IRemoteMIDICallback* callback) { AttachInput(&m_input, callback); }
  ~CDetachedTransport() override { AttachInput(nullptr, nullptr); }

  // The thread that stands for the MIDI read thread: one delivery of system exclusive, or one short message.
  void Feed(const std::uint8_t* bytes, std::size_t length) {
    OnMIDILong(&m_input, 0, bytes, static_cast<unsigned>(length));
  }
  void FeedShort(const std::vector<std::uint8_t>& message) {
    OnMIDIShort(&m_input, 0, message.data(), static_cast<unsigned>(message.size()));
  }

private:
  // An input that is never opened.
  class NoInput : public IMIDIIn {
  public:
    void AppendEnumDevices(std::vector<MIDIDevKey>*) override {}
    bool Open(const MIDIDevKey*, IMIDIInCallback*, int, int) override { return false; }
    void Close() override {}
    bool IsOpen() override { return false; }
  };
  NoInput m_input;
};

}  // namespace Z6200::sim
