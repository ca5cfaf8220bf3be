/*
 * Detaching takes the same path as attaching: a null entry becomes endpoint 0 for the MIDI manager
 * and an empty entry for the getters.
 */
#include "host/app/MidiAttachments.h"

#include "host/VintroHostMIDIManagerEntry.h"

void CMidiAttachments::AttachMIDISource(int index, const MidiEntry* entry) {
  VintroHostMIDIManager_SetSource(index, entry ? entry->endpoint : 0, entry && entry->exclusive != 0);
  // index must be 0 to 2; at() throws otherwise.
  m_inputs.at(std::size_t(index)) = entry ? *entry : MidiEntry{};
}

void CMidiAttachments::AttachMIDIClockSource(const MidiEntry* entry) {
  VintroHostMIDIManager_SetClockSyncSource(entry ? entry->endpoint : 0);
  m_clock = entry ? *entry : MidiEntry{};
}
