// The settings file's bytes: the version-3 layout field by field, the three versions read back,
// and files the reader must not trust; the file behind a link.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "host/app/SettingsFile.h"
#include "host/app/SettingsRecord.h"

namespace {

// Checks the settings record as bytes and as a file. Most tests encode one sample record, then
// compare, cut or patch the bytes and decode them again, while the last goes through CSettingsFile
// on disk. The sample's late fields differ from the defaults the decoder falls back to (threshold
// 80 against 100, knob mode 1 against 2), so a field that was skipped shows up as such. Offsets
// are written out as numbers rather than taken from a struct, which pins the layout independently
// of the encoder.
SSettingsRecord SampleRecord() {
  SSettingsRecord r;
  r.deviceName = "Desk Card";
  r.format = {44100.0, kAudioFormatLinearPCM, 9, 8, 1, 8, 2, 32, 0};
  r.midi[0].endpointName = "Keys Out";
  r.midi[0].deviceName = "Keys";
  r.midi[0].entry.type = 4;
  r.midi[0].entry.number = 5;
  r.midi[0].entry.kind = 1;
  r.midi[0].entry.uniqueID = 0x01020304;
  r.midi[0].entry.endpoint = 0x77;
  r.midi[3].endpointName = "Clock";
  r.bufferFrameSize = 256;
  r.firstOutputChannel = 2;
  r.firstInputChannel = -1;
  r.autoStop = true;
  r.threshold = 80;
  r.knobMode = 1;
  r.clockSourceID = 0x11223344;
  return r;
}

// The narrowing casts keep the low eight bits after each shift, so the lowest byte comes first
// whatever the host's byte order: 0x01020304 gives 4, 3, 2, 1.
std::vector<std::uint8_t> Le32(std::uint32_t v) {
  return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

// The terminating zero is not included. In the layout test it falls to the sweep over bytes that
// must be zero.
std::vector<std::uint8_t> Text(const char* s) { return std::vector<std::uint8_t>(s, s + std::strlen(s)); }

}  // namespace

TEST(SettingsRecord, VersionThreeBytesLieWhereTheLayoutSays) {
  const std::vector<std::uint8_t> bytes = EncodeSettingsRecord(SampleRecord());
  // An assert, because the loops below index without a bounds check. The numbers fit together:
  // each MIDI input has two 1,024-byte names, so input 3 starts at 1068 + 3 * 2048 = 7212 and the
  // entries at 1068 + 4 * 2048 = 9260. The last field ends at 9464 + 4 = 9468.
  ASSERT_EQ(bytes.size(), 9468u);
  // 44100.0 as a little-endian double is 00 00 00 00 80 88 E5 40.
  std::map<std::size_t, std::vector<std::uint8_t>> expected = {
      {0, {'C', 'n', 'i', 'V'}},
      {4, Text("Desk Card")},
      {1028, {0, 0, 0, 0, 0x80, 0x88, 0xE5, 0x40}},
      {1036, Le32(kAudioFormatLinearPCM)},
      {1040, Le32(9)},
      {1044, Le32(8)},
      {1048, Le32(1)},
      {1052, Le32(8)},
      {1056, Le32(2)},
      {1060, Le32(32)},
      {1068, Text("Keys Out")},
      {2092, Text("Keys")},
      {7212, Text("Clock")},
      {9260 + 16, Le32(4)},
      {9260 + 20, Le32(5)},
      {9260 + 24, Le32(1)},
      {9260 + 28, {4, 3, 2, 1}},
      {9260 + 32, Le32(0x77)},
      {9436, Le32(256)},
      {9440, Le32(2)},
      {9444, {0xFF, 0xFF, 0xFF, 0xFF}},
      {9448, Le32(3)},
      {9452, {1}},
      {9456, Le32(80)},
      {9460, Le32(1)},
      {9464, {0x44, 0x33, 0x22, 0x11}},
  };
  // Remembers which bytes the table accounts for, so that the second loop can demand zero
  // everywhere else, such as 9453 to 9455 behind the one-byte flag at 9452.
  std::vector<bool> covered(bytes.size(), false);
  for (const auto& [offset, want] : expected) {
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(bytes[offset + i], want[i]) << "offset " << offset + i;
      covered[offset + i] = true;
    }
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!covered[i]) {
      EXPECT_EQ(bytes[i], 0) << "offset " << i << " should be zero (pointer slots and padding too)";
    }
  }
}

TEST(SettingsRecord, WhatIsWrittenReadsBackAndNamesAreCutToTheirField) {
  SSettingsRecord r = SampleRecord();
  // Longer than the 1,024-byte field: 1,023 characters and a zero must remain, and nothing may
  // spill into the device name that follows.
  r.midi[1].endpointName = std::string(2000, 'x');
  const SSettingsReadResult back = DecodeSettingsRecord(EncodeSettingsRecord(r));
  ASSERT_TRUE(back.problem.empty());
  EXPECT_EQ(back.version, 3u);
  EXPECT_EQ(back.record.deviceName, "Desk Card");
  EXPECT_EQ(back.record.format.mSampleRate, 44100.0);
  EXPECT_EQ(back.record.format.mChannelsPerFrame, 2u);
  EXPECT_EQ(back.record.midi[0].endpointName, "Keys Out");
  EXPECT_EQ(back.record.midi[0].entry.uniqueID, 0x01020304);
  EXPECT_EQ(back.record.midi[1].endpointName, std::string(1023, 'x'));
  EXPECT_TRUE(back.record.midi[1].deviceName.empty()) << "the cut name stays in its own field";
  EXPECT_EQ(back.record.firstInputChannel, -1);
  EXPECT_TRUE(back.record.autoStop);
  EXPECT_EQ(back.record.threshold, 80);
  EXPECT_EQ(back.record.knobMode, 1);
  EXPECT_EQ(back.record.clockSourceID, 0x11223344u);
}

TEST(SettingsRecord, OlderVersionsAndShortFilesReadTheirFieldsOnly) {
  const std::vector<std::uint8_t> full = EncodeSettingsRecord(SampleRecord());
  // Copies the first size bytes of the full record and overwrites its magic. The size must not
  // exceed the full 9,468 bytes, or the copy would read past the end.
  auto withMagic = [&](std::size_t size, const char* magic, std::uint32_t version) {
    std::vector<std::uint8_t> b(full.begin(), full.begin() + std::ptrdiff_t(size));
    std::memcpy(b.data(), magic, 4);
    // The version occupies 9448 to 9451, so it is patched only when all four bytes are there. Rows
    // of 9,448 bytes pass a version that goes nowhere.
    if (size >= 9452) std::memcpy(b.data() + 9448, Le32(version).data(), 4);
    return b;
  };
  struct Row {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::uint32_t version;
    bool autoStop;
    int threshold, knobMode;
    std::uint32_t clock;
  };
  // The sizes sit on field boundaries: 9448 ends before the version, 9464 after the knob mode, and
  // 9468 after the clock. At 9458 the auto-stop byte is present, yet its default is expected,
  // because the threshold behind it is cut. With version 2 in a full file the clock bytes are
  // present but must be ignored.
  const Row rows[] = {
      {"version 1, old magic", withMagic(9448, "cniV", 0), 1, false, 100, 2, 0},
      {"version 2, old magic", withMagic(9464, "cniV", 2), 2, true, 80, 1, 0},
      {"version 3", withMagic(9468, "CniV", 3), 3, true, 80, 1, 0x11223344},
      {"version 2 field in a full file", withMagic(9468, "CniV", 2), 2, true, 80, 1, 0},
      {"new magic cut after the knob mode", withMagic(9464, "CniV", 3), 3, true, 80, 1, 0},
      {"new magic cut inside the threshold", withMagic(9458, "CniV", 3), 3, false, 100, 2, 0},
      {"new magic without a version field", withMagic(9448, "CniV", 0), 1, false, 100, 2, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const SSettingsReadResult r = DecodeSettingsRecord(row.bytes);
    ASSERT_TRUE(r.problem.empty()) << r.problem;
    EXPECT_EQ(r.version, row.version);
    EXPECT_EQ(r.record.deviceName, "Desk Card");
    EXPECT_EQ(r.record.bufferFrameSize, 256u);
    EXPECT_EQ(r.record.autoStop, row.autoStop);
    EXPECT_EQ(r.record.threshold, row.threshold);
    EXPECT_EQ(r.record.knobMode, row.knobMode);
    EXPECT_EQ(r.record.clockSourceID, row.clock);
  }
}

TEST(SettingsRecord, FilesItCannotTakeGiveTheDefaultsAndSayWhy) {
  const std::vector<std::uint8_t> full = EncodeSettingsRecord(SampleRecord());
  std::vector<std::uint8_t> badMagic = full;
  badMagic[0] = 'X';
  // 9,468 less 21 is 9,447, one byte short of the smallest size that the version test reads
  // successfully.
  const std::pair<const char*, std::vector<std::uint8_t>> rows[] = {
      {"empty", {}},
      {"three bytes", {'C', 'n', 'i'}},
      {"9,447 bytes", std::vector<std::uint8_t>(full.begin(), full.end() - 21)},
      {"unknown magic", badMagic},
  };
  for (const auto& [name, bytes] : rows) {
    SCOPED_TRACE(name);
    const SSettingsReadResult r = DecodeSettingsRecord(bytes);
    EXPECT_FALSE(r.problem.empty());
    EXPECT_TRUE(r.record.deviceName.empty());
    EXPECT_EQ(r.record.threshold, 100);
    EXPECT_EQ(r.record.knobMode, 2);
  }
}

TEST(SettingsRecord, UnterminatedNamesEndAtTheirField) {
  std::vector<std::uint8_t> bytes = EncodeSettingsRecord(SampleRecord());
  // Bytes 4 to 1027 leave no zero before the sample rate at 1028, so the decoder has to stop by
  // itself, after 1,023 characters.
  std::memset(bytes.data() + 4, 'd', 1024);     // the device name fills its field
  std::memset(bytes.data() + 1068, 'e', 2048);  // input 1's endpoint and device names, no zero
  const SSettingsReadResult r = DecodeSettingsRecord(bytes);
  ASSERT_TRUE(r.problem.empty());
  EXPECT_EQ(r.record.deviceName, std::string(1023, 'd'));
  EXPECT_EQ(r.record.midi[0].endpointName, std::string(1023, 'e'));
  EXPECT_EQ(r.record.midi[0].deviceName, std::string(1023, 'e'));
}

// A dotfiles folder links the settings file: every save writes the file the link leads to, and one the reader could
// not take is moved aside beside that file, so the link stays a link.
TEST(SettingsFile, ALinkInPlaceOfTheFileStaysALink) {
  namespace fs = std::filesystem;
  // mkdtemp replaces the X characters in place, so it needs a writable buffer.
  std::string pattern = (fs::temp_directory_path() / "j7-settings-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path link = folder / "J7FxHost" / kSettingsFileName;
  const fs::path real = folder / "dotfiles" / "settings";
  fs::create_directories(link.parent_path());
  fs::create_directories(real.parent_path());
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // file is read.
  std::ofstream(real, std::ios::binary) << "not a record";
  // A relative target is resolved from the link's own folder, so it leads up out of J7FxHost and
  // into dotfiles.
  fs::create_symlink("../dotfiles/settings", link);

  CSettingsFile file(link.string());
  const std::optional<SSettingsReadResult> read = file.Read();
  ASSERT_TRUE(read.has_value());
  EXPECT_FALSE(read->problem.empty());
  // The second save finds a good record. The check of the .bad file after the loop shows that it
  // still holds the first content.
  for (int save = 0; save < 2; ++save) {  // the first moves the bad file aside
    SCOPED_TRACE(save);
    ASSERT_TRUE(file.Write(SampleRecord()));
    EXPECT_TRUE(fs::is_symlink(link));
    std::ifstream in(real, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes, EncodeSettingsRecord(SampleRecord()));
  }
  std::ifstream bad(real.string() + ".bad", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bad), {}), "not a record");
  fs::remove_all(folder);
}
