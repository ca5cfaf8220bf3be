/*
 * Copies the endpoint references out of the MIDI system once and answers later look-ups from those
 * two vectors. An index therefore keeps its meaning for the object's life, even when devices come
 * or go, but it belongs to this snapshot only.
 */
#include "host/MIDIEndpointList.h"

#include <algorithm>

#include "platform/ZWTException.h"

MIDIEndpointList::MIDIEndpointList(IMidiSystem& system) {
  const std::size_t sources = system.GetNumberOfSources();
  for (std::size_t i = 0; i < sources; ++i) m_sources.push_back(system.GetSource(i));
  const std::size_t dests = system.GetNumberOfDestinations();
  for (std::size_t i = 0; i < dests; ++i) m_dests.push_back(system.GetDestination(i));
}

MidiEndpointRef MIDIEndpointList::GetSource(int index) const {
  // Tested while still signed, before the cast would turn -1 into a huge index. With three sources
  // 0 to 2 pass; an empty list refuses every index.
  if (!(0 <= index && index < GetSourceCount()))
    throw ZWTIfNotException("0 <= inIndex && inIndex < mSourceCount", nullptr);
  return m_sources[std::size_t(index)];
}

MidiEndpointRef MIDIEndpointList::GetDest(int index) const {
  if (!(0 <= index && index < GetDestCount())) throw ZWTIfNotException("0 <= inIndex && inIndex < mDestCount", nullptr);
  return m_dests[std::size_t(index)];
}

int MIDIEndpointList::FindSource(MidiEndpointRef endpoint) const {
  auto it = std::find(m_sources.begin(), m_sources.end(), endpoint);
  return it == m_sources.end() ? -1 : int(it - m_sources.begin());
}

// Turns the -1 of FindSource into an exception.
int MIDIEndpointList::GetIndexOfSource(MidiEndpointRef endpoint) const {
  const int index = FindSource(endpoint);
  if (index < 0) throw ZWTIfNotException("index >= 0", nullptr);
  return index;
}

int MIDIEndpointList::GetIndexOfDest(MidiEndpointRef endpoint) const {
  auto it = std::find(m_dests.begin(), m_dests.end(), endpoint);
  if (it == m_dests.end()) throw ZWTIfNotException("index >= 0", nullptr);
  return int(it - m_dests.begin());
}
