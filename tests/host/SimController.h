#pragma once
// One of the maker's hardware controllers on virtual endpoints, for the host's tests: it answers
// the identity request, the controller query, exclusive mode and the four initial data on its
// own source, and sends its events from there. Like the device, it takes messages only on the
// channel it is set to (the initial data 1 moves it to the channel it carries). Each answer can
// be good, bad (a reply the host must refuse) or missing. Everything it received is recorded.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi/VirtualMidiSystem.h"

class CSimController {
public:
  using Bytes = std::vector<std::uint8_t>;
  enum class EReply { Good, Bad, Missing };
  // What it answers to each request; initial[k] is the answer to initial data k + 1.
  struct Answers {
    EReply identity = EReply::Good;
    EReply query = EReply::Good;
    EReply modeOn = EReply::Good;
    EReply modeOff = EReply::Good;
    EReply initial[4] = {EReply::Good, EReply::Good, EReply::Good, EReply::Good};
  };

  // variant 0, 1 or 2; channel: the MIDI channel it starts on. Adds its source, then its
  // destination, to the system.
  CSimController(CVirtualMidiSystem& system, const std::string& name, int variant, int channel);

  MidiEndpointRef Source() const { return m_source; }
  MidiEndpointRef Destination() const { return m_destination; }
  void SetAnswers(const Answers& answers);
  int Channel();
  bool ExclusiveMode();
  // Messages received so far, taken.
  std::vector<Bytes> TakeReceived();
  // A controller event: function, two data bytes, on its present channel.
  void SendEvent(int function, int b6, int b7);
  // Raw bytes from its source, as one packet.
  void SendRaw(const Bytes& bytes);

private:
  void Receive(const Bytes& m);  // delivery thread
  void Answer(EReply reply, Bytes good, Bytes bad);

  CVirtualMidiSystem& m_system;
  const int m_variant;
  MidiEndpointRef m_source = 0;
  MidiEndpointRef m_destination = 0;
  std::mutex m_lock;
  int m_channel;
  bool m_exclusive = false;
  Answers m_answers;
  std::vector<Bytes> m_received;
};
