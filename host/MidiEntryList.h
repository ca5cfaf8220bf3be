#pragma once
// The two lists the settings window chooses MIDI sources from: the MIDI-input list (sorted by the
// number the manager gives each source, never empty: no source at all gives one empty entry) and
// the clock-source list (snapshot order), with the look-ups that match saved choices against
// them. Entries whose display name begins with the model code "J7" are the synthesizer's own
// ports: the MIDI-input pop-ups leave them out, so item numbers count only shown entries
// (1 is "no source", 2 + k the k-th shown entry). Main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/midi/MidiSystem.h"

struct MidiEntry {
  std::string displayName;
  std::optional<std::string> endpointName;  // absent in the empty entry
  std::optional<std::string> deviceName;
  std::uint8_t exclusive = 0;
  std::int32_t type = 0;
  std::int32_t number = 0;
  std::int32_t kind = 0;
  std::int32_t uniqueID = 0;
  MidiEndpointRef endpoint = 0;
  std::int32_t spare1 = 0;
  std::int32_t spare2 = 0;
};

class CMidiEntryLists {
public:
  static constexpr std::size_t kNameBytes = 1024;

  // Takes a snapshot, lets the manager search it (VintroHostMIDIManager_RebuildDataList) and
  // builds both lists from it.
  void getMidiEntry(IMidiSystem& system);
  void releaseMidiEntry();

  const std::vector<MidiEntry>& MidiEntries() const { return m_midi; }
  const std::vector<MidiEntry>& ClockEntries() const { return m_clock; }

  int getMidiIndexByEndpointRef(const MidiEntry* entry) const;
  int getMidiIndexByUniqueID(const MidiEntry* entry) const;
  int getMidiIndexByName(const char* name) const;
  int getClockMidiIndexByUniqueID(const MidiEntry* entry) const;
  int getClockMidiIndexByName(const char* name) const;
  bool getMidiNamesByUniqueID(const MidiEntry* entry, std::optional<std::string>* endpointName,
                              std::optional<std::string>* deviceName) const;
  bool getClockMidiNamesByUniqueID(const MidiEntry* entry, std::optional<std::string>* endpointName,
                                   std::optional<std::string>* deviceName) const;
  int GetClockSourceIndexByMIDIInIndex(int position) const;

  static bool IsModelName(const std::string& name) { return name.compare(0, 2, "J7") == 0; }

private:
  template <typename Match>
  int ShownItem(Match match) const;
  template <typename Match>
  int ClockItem(Match match) const;

  std::vector<MidiEntry> m_midi;
  std::vector<MidiEntry> m_clock;
  bool m_built = false;
};
