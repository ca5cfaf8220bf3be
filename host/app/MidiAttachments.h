#pragma once
// The MIDI sources the engine is running with: the three inputs and the clock source, each handed
// to the MIDI manager when attached and kept as the entry the settings file saves. Main thread.

#include <array>

#include "host/MidiEntryList.h"

class CMidiAttachments {
public:
  // A null entry detaches.
  void AttachMIDISource(int index, const MidiEntry* entry);
  void AttachMIDIClockSource(const MidiEntry* entry);
  MidiEntry GetCurrentMIDISource(int index) const { return m_inputs.at(std::size_t(index)); }
  MidiEntry GetCurrentMIDIClockSource() const { return m_clock; }

private:
  std::array<MidiEntry, 3> m_inputs;
  MidiEntry m_clock;
};
