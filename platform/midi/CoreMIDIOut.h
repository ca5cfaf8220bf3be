#pragma once
// The output port: short messages and system-exclusive blocks to one destination.

#include <list>
#include <memory>
#include <mutex>

#include "platform/XEvent.h"
#include "platform/midi/MIDIPorts.h"
#include "platform/midi/MidiSystem.h"

class CoreMIDIOut : public IMIDIOut {
public:
  explicit CoreMIDIOut(std::shared_ptr<IMidiSystem> system);
  ~CoreMIDIOut() override;
  CoreMIDIOut(const CoreMIDIOut&) = delete;
  CoreMIDIOut& operator=(const CoreMIDIOut&) = delete;

  void AppendEnumDevices(std::vector<MIDIDevKey>* keys) override;
  bool Open(const MIDIDevKey* key, int, int) override;
  void Close() override;
  bool IsOpen() override;
  bool SendShort(const void* bytes, unsigned length) override;
  bool SendLong(const void* bytes, unsigned length, unsigned timeoutMs) override;

  // MIDI system's sender thread: the end of a system-exclusive request of this port.
  static void Completion(MidiSysexSendRequest* request);

private:
  // A request and its copy of the data belong to the port until the system has finished
  // with them, which can be long after SendLong gave up waiting. The token tells the answer
  // to the request being waited for from a late one.
  struct Request : MidiSysexSendRequest {
    std::vector<std::uint8_t> bytes;
    std::uint64_t token = 0;
  };

  void OnCompletion(Request* request);  // MIDI system's sender thread

  std::shared_ptr<IMidiSystem> m_system;
  MidiClientRef m_client = 0;
  MidiPortRef m_port = 0;
  MidiEndpointRef m_destination = 0;
  XEvent m_completion;

  std::mutex m_requestLock;  // guards the requests in flight and the awaited token
  std::list<std::unique_ptr<Request>> m_inFlight;
  std::uint64_t m_lastToken = 0;
  std::uint64_t m_awaitedToken = 0;  // 0: nobody waits
  bool m_awaitedComplete = false;    // how the awaited request ended
};
