#pragma once
// The host's settings as they lie in its settings file: one record of 9,468 little-endian bytes,
// written field by field (the format at offset 1028 is not 8-aligned, so no struct is copied).
// The three older sizes are read too. The reader trusts nothing: names end at 1,023 bytes,
// fields past the end of a short file are absent, and a file it cannot take is named in the
// result so that the caller can say so and keep it aside.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/MidiEntryList.h"
#include "platform/audio/AudioSystem.h"

inline constexpr std::uint32_t kSettingsMagic = 'VinC';
inline constexpr std::uint32_t kSettingsOldMagic = 'Vinc';
inline constexpr std::size_t kSettingsRecordSize = 9468;
inline constexpr std::size_t kSettingsVersion1Size = 9448;
inline constexpr std::size_t kSettingsVersion2Size = 9464;
inline constexpr std::size_t kSettingsNameField = 1024;
inline constexpr std::size_t kMidiEntryRecordSize = 44;

// One saved MIDI choice: the source's names and its entry.
struct SSavedMidiSource {
  std::string endpointName;  // empty: no source
  std::string deviceName;
  MidiEntry entry;  // only the compared fields come back from a file
};

struct SSettingsRecord {
  static constexpr int kInputs = 3;
  static constexpr int kClock = 3;  // index of the clock source in midi

  std::string deviceName;  // empty: no device
  AudioStreamBasicDescription format{};
  std::array<SSavedMidiSource, 4> midi;  // three inputs, then the clock source
  std::uint32_t bufferFrameSize = 0;
  std::int32_t firstOutputChannel = 0;
  std::int32_t firstInputChannel = -1;
  std::uint32_t version = 3;
  bool autoStop = false;
  std::int32_t threshold = 100;
  std::int32_t knobMode = 2;
  std::uint32_t clockSourceID = 0;
};

// The bytes of a record as written: magic 'VinC', version 3; names cut to 1,023 bytes; the
// entries' pointer slots 0.
std::vector<std::uint8_t> EncodeSettingsRecord(const SSettingsRecord& record);

struct SSettingsReadResult {
  SSettingsRecord record;  // the defaults where the file says nothing
  std::uint32_t version = 0;
  // Empty when the file could be taken; otherwise what is wrong with it, and record holds the
  // defaults.
  std::string problem;
};

// Reads the bytes of a settings file. Version: 1 for the old magic with fewer than 9,464 bytes,
// else the version field.
SSettingsReadResult DecodeSettingsRecord(const std::vector<std::uint8_t>& bytes);

// A 44-byte entry record and back; the display name and the two names are not in it.
void EncodeMidiEntry(const MidiEntry& entry, std::uint8_t* out);
MidiEntry DecodeMidiEntry(const std::uint8_t* in);
