/*
 * Builds two lists from one endpoint snapshot and turns saved choices into pop-up item numbers.
 * getMidiEntry gathers the sources in snapshot order, sorts a copy for MIDI input and keeps the
 * unsorted list for the clock. The look-ups then walk one of the lists with a match by endpoint,
 * unique id or name. Before the lists are built, and after their release, the item look-ups answer
 * 1. A rebuild replaces the entries, so pointers into the lists must not be kept across it.
 */
#include "host/MidiEntryList.h"

#include <algorithm>

#include "host/MIDIEndpointList.h"
#include "host/VintroHostMIDIManagerEntry.h"

namespace {

bool SameEndpoint(const MidiEntry& a, const MidiEntry& b) {
  return a.kind == b.kind && a.exclusive == b.exclusive && a.endpoint == b.endpoint && a.spare2 == b.spare2;
}

// Endpoint and kind are left out, so a saved choice still matches when its source has come back
// under another endpoint reference.
bool SameUniqueId(const MidiEntry& a, const MidiEntry& b) {
  return a.exclusive == b.exclusive && a.uniqueID == b.uniqueID && a.spare1 == b.spare1;
}

// The entry's name is cut to 1023 bytes for the comparison, so a longer name matches a saved one
// cut to that length. An entry without a name never matches.
bool SameName(const MidiEntry& entry, const char* name) {
  return entry.endpointName && entry.endpointName->substr(0, CMidiEntryLists::kNameBytes - 1) == name;
}

std::string Cut(std::string text) {
  if (text.size() > CMidiEntryLists::kNameBytes - 1) text.resize(CMidiEntryLists::kNameBytes - 1);
  return text;
}

}  // namespace

void CMidiEntryLists::getMidiEntry(IMidiSystem& system) {
  const MIDIEndpointList list(system);
  // Must come before the loop, which asks the manager for each source's number.
  VintroHostMIDIManager_RebuildDataList(list);
  std::vector<MidiEntry> raw;
  for (int i = 0; i < list.GetSourceCount(); ++i) {
    const MidiEndpointRef source = list.GetSource(i);
    MidiEntry entry;
    std::string name;
    if (system.GetStringProperty(source, EMidiProperty::Name, &name) != kMidiNoError)
      continue;  // a source without a name is left out of both lists
    entry.endpointName = name;
    // Only a missing name drops a source; an unreadable id or number becomes 0.
    if (system.GetUniqueId(source, &entry.uniqueID) != kMidiNoError) entry.uniqueID = 0;
    MidiDeviceRef device = 0;
    std::string deviceName;
    if (system.GetEndpointDevice(source, &device) == kMidiNoError &&
        system.GetStringProperty(device, EMidiProperty::Name, &deviceName) == kMidiNoError)
      entry.deviceName = deviceName;
    int type = 0;
    if (VintroHostMIDIManager_GetSourceType(source, &type, &entry.number) != 0) entry.number = 0;
    entry.type = 4;
    entry.kind = 1;
    entry.endpoint = source;
    // Device "A" with port "B" is shown as "A B". As the device name comes first, it is what
    // IsModelName tests when there is one.
    entry.displayName = Cut(entry.deviceName ? Cut(*entry.deviceName) + " " + Cut(name) : Cut(name));
    raw.push_back(std::move(entry));
  }
  m_midi = raw;
  // Only the MIDI-input list gets the empty entry; the clock list may stay empty.
  if (m_midi.empty()) m_midi.emplace_back();
  // Equal numbers keep their snapshot order: 2, 0, 1, 0 becomes 0, 0, 1, 2 with the two zeros as
  // they were.
  std::stable_sort(m_midi.begin(), m_midi.end(),
                   [](const MidiEntry& a, const MidiEntry& b) { return a.number < b.number; });
  m_clock = std::move(raw);
  m_built = true;
}

void CMidiEntryLists::releaseMidiEntry() {
  m_midi.clear();
  m_clock.clear();
  m_built = false;
}

// Entries with a model name neither match nor count: in J7, A, B a match on B gives item 3.
template <typename Match>
int CMidiEntryLists::ShownItem(Match match) const {
  int shown = 0;
  for (const MidiEntry& entry : m_midi) {
    if (IsModelName(entry.displayName)) continue;
    if (match(entry)) return 2 + shown;
    ++shown;
  }
  return 1;
}

// Counts each entry, model names included: in J7, A, B a match on B gives item 4. Item numbers of
// the two lists must not be mixed.
template <typename Match>
int CMidiEntryLists::ClockItem(Match match) const {
  for (std::size_t i = 0; i < m_clock.size(); ++i) {
    if (match(m_clock[i])) return int(i) + 2;
  }
  return 1;
}

int CMidiEntryLists::getMidiIndexByEndpointRef(const MidiEntry* e) const {
  return e ? ShownItem([e](const MidiEntry& x) { return SameEndpoint(x, *e); }) : 1;
}

int CMidiEntryLists::getMidiIndexByUniqueID(const MidiEntry* e) const {
  return e ? ShownItem([e](const MidiEntry& x) { return SameUniqueId(x, *e); }) : 1;
}

int CMidiEntryLists::getMidiIndexByName(const char* name) const {
  if (!name || IsModelName(name)) return 1;
  return ShownItem([name](const MidiEntry& x) { return SameName(x, name); });
}

int CMidiEntryLists::getClockMidiIndexByUniqueID(const MidiEntry* e) const {
  return e ? ClockItem([e](const MidiEntry& x) { return SameUniqueId(x, *e); }) : 1;
}

int CMidiEntryLists::getClockMidiIndexByName(const char* name) const {
  // ClockItem does not skip model entries, so this test keeps a saved model name from selecting
  // one.
  if (!name || IsModelName(name)) return 1;
  return ClockItem([name](const MidiEntry& x) { return SameName(x, name); });
}

namespace {

// Both outputs are cleared first, so a null or unmatched entry leaves no old names behind. Even on
// a match deviceName stays empty when the device's name could not be read.
bool NamesOf(const std::vector<MidiEntry>& list, const MidiEntry* e, std::optional<std::string>* endpointName,
             std::optional<std::string>* deviceName) {
  *endpointName = std::nullopt;
  *deviceName = std::nullopt;
  if (!e) return false;
  for (const MidiEntry& x : list) {
    if (SameEndpoint(x, *e)) {
      *endpointName = x.endpointName;
      *deviceName = x.deviceName;
      return true;
    }
  }
  return false;
}

}  // namespace

bool CMidiEntryLists::getMidiNamesByUniqueID(const MidiEntry* e, std::optional<std::string>* endpointName,
                                             std::optional<std::string>* deviceName) const {
  return NamesOf(m_midi, e, endpointName, deviceName);
}

bool CMidiEntryLists::getClockMidiNamesByUniqueID(const MidiEntry* e, std::optional<std::string>* endpointName,
                                                  std::optional<std::string>* deviceName) const {
  return NamesOf(m_clock, e, endpointName, deviceName);
}

// Takes a position counted from 0 among the shown entries and returns a plain index into the clock
// list, not an item number. With the snapshot J7, A, B sorted to J7, B, A, position 0 is B and the
// result is 2.
int CMidiEntryLists::GetClockSourceIndexByMIDIInIndex(int position) const {
  if (position < 0) return -1;
  const MidiEntry* chosen = nullptr;
  int shown = 0;
  for (const MidiEntry& entry : m_midi) {
    if (IsModelName(entry.displayName)) continue;
    if (shown++ == position) {
      chosen = &entry;
      break;
    }
  }
  if (!chosen) return -1;
  for (std::size_t i = 0; i < m_clock.size(); ++i) {
    if (!IsModelName(m_clock[i].displayName) && m_clock[i].endpoint == chosen->endpoint) return int(i);
  }
  return -1;
}
