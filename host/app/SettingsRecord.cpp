/*
 * Converts the settings record to and from bytes at fixed offsets. Integers pass through Put32 and
 * Get32, which shift single bytes, so neither the machine's byte order nor the alignment of a
 * field matters. The encoder fills a zeroed buffer of the full current size. The decoder checks
 * length and magic first, then settles the version, and reads the later fields only when both
 * version and length allow it. Both directions share the offsets and the order of fields, so a
 * change to one needs the same change in the other.
 */
#include "host/app/SettingsRecord.h"

#include <algorithm>
#include <cstring>

namespace {

// Offsets of the record.
constexpr std::size_t kMagicAt = 0;
constexpr std::size_t kDeviceNameAt = 4;
constexpr std::size_t kFormatAt = 1028;
// The format before this takes 40 bytes: 8 for the rate and 8 fields of 4, so 1028 + 40 = 1068.
constexpr std::size_t kMidiNamesAt = 1068;  // endpoint, device name pairs of the four sources
// Eight names of 1,024 bytes lie before this: 1068 + 8192 = 9260. Four entries of 44 bytes then
// lead to 9436.
constexpr std::size_t kMidiEntriesAt = 9260;
constexpr std::size_t kFramesAt = 9436;
constexpr std::size_t kOutputChannelAt = 9440;
constexpr std::size_t kInputChannelAt = 9444;
// The shortest accepted file ends just before this field, so everything from here on may be
// absent.
constexpr std::size_t kVersionAt = 9448;
constexpr std::size_t kAutoStopAt = 9452;
constexpr std::size_t kThresholdAt = 9456;
constexpr std::size_t kKnobModeAt = 9460;
constexpr std::size_t kClockSourceAt = 9464;

void Put32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(value >> (8 * i));
}

std::uint32_t Get32(const std::uint8_t* at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= std::uint32_t(at[i]) << (8 * i);
  return value;
}

// Needs a zeroed field: no terminator is written, and the last byte stays 0 because at most 1,023
// bytes are copied.
void PutName(std::uint8_t* at, const std::string& name) {
  std::memcpy(at, name.data(), std::min(name.size(), kSettingsNameField - 1));
}

// Up to the first zero, at most 1,023 bytes, so that an unterminated field stays in its field.
std::string GetName(const std::uint8_t* at) {
  const auto* text = reinterpret_cast<const char*>(at);
  return std::string(text, strnlen(text, kSettingsNameField - 1));
}

void PutFormat(std::uint8_t* at, const AudioStreamBasicDescription& f) {
  std::uint64_t rate;
  static_assert(sizeof rate == sizeof f.mSampleRate);
  // Copies the bits of the double, not its value. 44100.0 is 0x40E5888000000000, so the low word 0
  // goes first and 0x40E58880 second.
  std::memcpy(&rate, &f.mSampleRate, sizeof rate);
  Put32(at, std::uint32_t(rate));
  Put32(at + 4, std::uint32_t(rate >> 32));
  const std::uint32_t fields[] = {f.mFormatID,      f.mFormatFlags,      f.mBytesPerPacket, f.mFramesPerPacket,
                                  f.mBytesPerFrame, f.mChannelsPerFrame, f.mBitsPerChannel, f.mReserved};
  for (std::size_t i = 0; i < std::size(fields); ++i) Put32(at + 8 + 4 * i, fields[i]);
}

AudioStreamBasicDescription GetFormat(const std::uint8_t* at) {
  AudioStreamBasicDescription f{};
  // The high word is widened before the shift, since a 32-bit value cannot be shifted by 32.
  const std::uint64_t rate = Get32(at) | std::uint64_t(Get32(at + 4)) << 32;
  std::memcpy(&f.mSampleRate, &rate, sizeof rate);
  // The same order as in PutFormat; the position in this list alone decides which field gets which
  // word.
  std::uint32_t* fields[] = {&f.mFormatID,      &f.mFormatFlags,      &f.mBytesPerPacket, &f.mFramesPerPacket,
                             &f.mBytesPerFrame, &f.mChannelsPerFrame, &f.mBitsPerChannel, &f.mReserved};
  for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = Get32(at + 8 + 4 * i);
  return f;
}

}  // namespace

void EncodeMidiEntry(const MidiEntry& e, std::uint8_t* out) {
  std::memset(out, 0, kMidiEntryRecordSize);  // the three pointer slots stay 0
  // One byte only: bytes 13 to 15 stay 0 and the next field starts at 16.
  out[12] = e.exclusive;
  Put32(out + 16, std::uint32_t(e.type));
  Put32(out + 20, std::uint32_t(e.number));
  Put32(out + 24, std::uint32_t(e.kind));
  Put32(out + 28, std::uint32_t(e.uniqueID));
  Put32(out + 32, std::uint32_t(e.endpoint));
  Put32(out + 36, std::uint32_t(e.spare1));
  Put32(out + 40, std::uint32_t(e.spare2));
}

// The caller makes sure that 44 bytes can be read here; no length is checked.
MidiEntry DecodeMidiEntry(const std::uint8_t* in) {
  MidiEntry e;
  e.exclusive = in[12];
  e.type = std::int32_t(Get32(in + 16));
  e.number = std::int32_t(Get32(in + 20));
  e.kind = std::int32_t(Get32(in + 24));
  e.uniqueID = std::int32_t(Get32(in + 28));
  e.endpoint = MidiEndpointRef(Get32(in + 32));
  e.spare1 = std::int32_t(Get32(in + 36));
  e.spare2 = std::int32_t(Get32(in + 40));
  return e;
}

std::vector<std::uint8_t> EncodeSettingsRecord(const SSettingsRecord& r) {
  std::vector<std::uint8_t> bytes(kSettingsRecordSize, 0);
  std::uint8_t* b = bytes.data();
  Put32(b + kMagicAt, kSettingsMagic);
  PutName(b + kDeviceNameAt, r.deviceName);
  PutFormat(b + kFormatAt, r.format);
  for (std::size_t i = 0; i < r.midi.size(); ++i) {
    // The two names of a source are neighbours: for i = 1 the endpoint name is at 1068 + 2048 =
    // 3116 and the device name at 4140.
    PutName(b + kMidiNamesAt + 2 * i * kSettingsNameField, r.midi[i].endpointName);
    PutName(b + kMidiNamesAt + (2 * i + 1) * kSettingsNameField, r.midi[i].deviceName);
    EncodeMidiEntry(r.midi[i].entry, b + kMidiEntriesAt + i * kMidiEntryRecordSize);
  }
  Put32(b + kFramesAt, r.bufferFrameSize);
  Put32(b + kOutputChannelAt, std::uint32_t(r.firstOutputChannel));
  Put32(b + kInputChannelAt, std::uint32_t(r.firstInputChannel));
  // Written as 3 whatever r.version holds, because the version 3 fields are all written; saving a
  // record read from an older file thus upgrades it.
  Put32(b + kVersionAt, 3);
  b[kAutoStopAt] = r.autoStop ? 1 : 0;
  Put32(b + kThresholdAt, std::uint32_t(r.threshold));
  Put32(b + kKnobModeAt, std::uint32_t(r.knobMode));
  Put32(b + kClockSourceAt, r.clockSourceID);
  return bytes;
}

SSettingsReadResult DecodeSettingsRecord(const std::vector<std::uint8_t>& bytes) {
  SSettingsReadResult result;
  // This check covers every field before kVersionAt, which is why those are read below without
  // asking has.
  if (bytes.size() < kSettingsVersion1Size) {
    result.problem = "the file is too short (" + std::to_string(bytes.size()) + " bytes)";
    return result;
  }
  const std::uint8_t* b = bytes.data();
  const std::uint32_t magic = Get32(b + kMagicAt);
  if (magic != kSettingsMagic && magic != kSettingsOldMagic) {
    result.problem = "the file is not a settings file of this program";
    return result;
  }
  // Bytes beyond the end of the current record are ignored.
  const std::size_t n = std::min(bytes.size(), kSettingsRecordSize);
  // A field lying wholly or partly past the bytes read is absent.
  auto has = [n](std::size_t offset, std::size_t size) { return offset + size <= n; };

  SSettingsRecord& r = result.record;
  // With the old magic a file of 9,452 bytes is version 1 even though it has room for the version
  // field; with the new magic that field counts as soon as its four bytes are there.
  if (magic == kSettingsOldMagic && n < kSettingsVersion2Size)
    result.version = 1;
  else
    result.version = has(kVersionAt, 4) ? Get32(b + kVersionAt) : 1;
  r.version = result.version;
  r.deviceName = GetName(b + kDeviceNameAt);
  r.format = GetFormat(b + kFormatAt);
  for (std::size_t i = 0; i < r.midi.size(); ++i) {
    r.midi[i].endpointName = GetName(b + kMidiNamesAt + 2 * i * kSettingsNameField);
    r.midi[i].deviceName = GetName(b + kMidiNamesAt + (2 * i + 1) * kSettingsNameField);
    r.midi[i].entry = DecodeMidiEntry(b + kMidiEntriesAt + i * kMidiEntryRecordSize);
  }
  r.bufferFrameSize = Get32(b + kFramesAt);
  r.firstOutputChannel = std::int32_t(Get32(b + kOutputChannelAt));
  r.firstInputChannel = std::int32_t(Get32(b + kInputChannelAt));
  // The knob mode is the last of these three fields, so its presence proves the other two. A file
  // of 9,462 bytes cuts it short, and all three keep their defaults.
  if (result.version >= 2 && has(kKnobModeAt, 4)) {
    r.autoStop = b[kAutoStopAt] != 0;
    r.threshold = std::int32_t(Get32(b + kThresholdAt));
    r.knobMode = std::int32_t(Get32(b + kKnobModeAt));
  }
  if (result.version >= 3 && has(kClockSourceAt, 4)) r.clockSourceID = Get32(b + kClockSourceAt);
  return result;
}
