#pragma once
// A snapshot of the MIDI system's sources and destinations, taken once at construction.

#include <cstddef>
#include <vector>

#include "platform/midi/MidiSystem.h"

class MIDIEndpointList {
public:
  explicit MIDIEndpointList(IMidiSystem& system);

  int GetSourceCount() const { return int(m_sources.size()); }
  int GetDestCount() const { return int(m_dests.size()); }
  // Throw ZWTIfNotException for an index out of range.
  MidiEndpointRef GetSource(int index) const;
  MidiEndpointRef GetDest(int index) const;
  // The lowest index holding the endpoint; throw ZWTIfNotException "index >= 0" when absent.
  int GetIndexOfSource(MidiEndpointRef endpoint) const;
  int GetIndexOfDest(MidiEndpointRef endpoint) const;
  // -1 when absent.
  int FindSource(MidiEndpointRef endpoint) const;

private:
  std::vector<MidiEndpointRef> m_sources;
  std::vector<MidiEndpointRef> m_dests;
};
