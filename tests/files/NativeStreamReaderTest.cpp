// Native streams read back into the data image: round trips of every type written by the writer, the header's
// limits, the marks of what changed, streams cut short, and the upgrade of version-1 records.

#include "FilesTestSupport.h"

#include "files/BigEndian.h"
#include "files/CDirtyFlagSet.h"
#include "files/NativeStreamReader.h"
#include "files/NativeStreamWriter.h"
#include "files/RecordFlagsBlock.h"
#include "files/SoundStorages.h"
#include "files/VstChunk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace FilesTest;
using namespace Z6200;

namespace {
const ePCMSET kSet0 = static_cast<ePCMSET>(0);
const ePCMSET kSet1 = static_cast<ePCMSET>(1);

struct Slice {
  std::size_t at;
  std::size_t size;
};

bool matchesPattern(const Slice& s) {
  const unsigned char* image = ImageBytes();
  for (std::size_t i = s.at; i < s.at + s.size; ++i)
    if (image[i] != PatternByte(i)) return false;
  return true;
}

std::string marksOf(const CDirtyFlagSet& d) {
  std::string s = "P";
  for (bool b : d.m_programBanks) s += b ? '1' : '0';
  s += " C";
  for (bool b : d.m_combinationBanks) s += b ? '1' : '0';
  s += d.m_songBanks[0] ? " S" : " -";
  s += d.m_drumKits ? "D" : "-";
  s += d.m_formantMotions ? "F" : "-";
  s += d.m_global ? "G" : "-";
  s += d.m_current ? "c" : "-";
  return s;
}

RTCSTAT Knobs() {
  RTCSTAT knobs{};
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 8; ++k) knobs.bytes[r * 8 + k] = static_cast<std::uint8_t>(0x40 + r * 8 + k);
  return knobs;
}

class NativeReader : public ::testing::Test {
protected:
  void SetUp() override {
    FillImagePattern();
    params = {};
    params.pChunk = &SharedImage();
    params.rtcStat = Knobs();
  }

  std::string save(FTYPE type, ePCMSET set = kSet1) {
    params.type = type;
    std::ostringstream out;
    EXPECT_TRUE(PersistSaveStream(out, 0, &params, set)) << type;
    return out.str();
  }

  bool load(const std::string& stream, ePCMSET current = kSet0, ePCMSET* stored = nullptr) {
    std::istringstream in(stream);
    dirty = CDirtyFlagSet();
    return PersistLoadStream(in, 0, &params, dirty, current, stored);
  }

  PERSISTPARAMS params{};
  CDirtyFlagSet dirty;
};

void setVersion(std::string& stream, std::size_t headerAt, std::uint32_t version) {
  WriteBE32(reinterpret_cast<unsigned char*>(&stream[headerAt + 8]), version);
}

std::size_t programAt(int slot, int n) { return kProgramsAt + slot * 538624 + n * 4208; }

std::size_t combiAt(int bank, int n) { return kCombisAt + bank * 958976 + n * 7492; }
}  // namespace

// Every type is saved from a patterned image and read back twice: over identical data nothing is marked; over
// cleared slices the pattern returns and exactly the matching parts are marked.
TEST_F(NativeReader, EveryTypeRoundTripsAndMarksWhatChanged) {
  FXBFILTERINFO filter{};
  filter.combiBanksLow = 0x05;  // banks 0 and 2
  filter.combiCount = 3;
  filter.songCount = 2;
  filter.progSlotsLow = 0x20;   // slot 5
  filter.progSlotsHigh = 0x01;  // slot 6
  filter.progCount = 2;
  filter.drumKitCount = 2;
  filter.formantMotionCount = 1;
  filter.global = 1;
  const std::vector<Slice> current = {
      {kCurrentProgramAt, 4208}, {kCurrentCombiAt, 7492}, {kCurrentSongAt, 7492}, {kProgSelectionAt, 24}, {kModeAt, 1}};
  std::vector<Slice> bankChunk = {{combiAt(0, 0), 3 * 7492},   {combiAt(2, 0), 3 * 7492},   {kSongsAt, 2 * 7496},
                                  {programAt(5, 0), 2 * 4208}, {programAt(6, 0), 2 * 4208}, {kDrumKitsAt, 2 * 12824},
                                  {kFormantMotionsAt, 12288},  {kGlobalAt, 27452}};
  bankChunk.insert(bankChunk.end(), current.begin(), current.end());

  struct Case {
    FTYPE saved;
    FTYPE reported;
    std::uint32_t index;
    std::vector<Slice> slices;
    const char* marks;
  } cases[] = {
      {kFTypeAllData, kFTypeAllData, 0, {{0, kImageSize}}, "P1111111111111 C11111111111111 SDFGc"},
      {kFTypeBankChunk, kFTypeBankChunk, 0, bankChunk, "P0000011000000 C10100000000000 SDFGc"},
      {kFTypeWrappedBankChunk, kFTypeBankChunk, 0, bankChunk, "P0000011000000 C10100000000000 SDFGc"},
      {kFTypeAllPrograms, kFTypeAllPrograms, 0, {{kProgramsAt, 7002112}}, "P1111111111111 C00000000000000 -----"},
      {kFTypeAllCombinations,
       kFTypeAllCombinations,
       0,
       {{kCombisAt, 13425664}},
       "P0000000000000 C11111111111111 -----"},
      {kFTypeAllSongs, kFTypeAllSongs, 0, {{kSongsAt, 959488}}, "P0000000000000 C00000000000000 S----"},
      {kFTypeProgramBank, kFTypeProgramBank, 18, {{programAt(7, 0), 538624}}, "P0000000100000 C00000000000000 -----"},
      {kFTypeCombinationBank,
       kFTypeCombinationBank,
       13,
       {{combiAt(13, 0), 958976}},
       "P0000000000000 C00000000000001 -----"},
      {kFTypeProgram,
       kFTypeProgram,
       0,
       {{kCurrentProgramAt, 4208}, {kProgSelectionAt, 8}},
       "P0000000000000 C00000000000000 ----c"},
      {kFTypeWrappedProgram,
       kFTypeProgram,
       0,
       {{kCurrentProgramAt, 4208}, {kProgSelectionAt, 8}},
       "P0000000000000 C00000000000000 ----c"},
      {kFTypeCombination,
       kFTypeCombination,
       0,
       {{kCurrentCombiAt, 7492}, {kCombiSelectionAt, 8}},
       "P0000000000000 C00000000000000 ----c"},
      {kFTypeWrappedCombination,
       kFTypeCombination,
       0,
       {{kCurrentCombiAt, 7492}, {kCombiSelectionAt, 8}},
       "P0000000000000 C00000000000000 ----c"},
      {kFTypeSong,
       kFTypeSong,
       0,
       {{kCurrentSongAt, 7492}, {kSongSelectionAt, 8}},
       "P0000000000000 C00000000000000 ----c"},
      {kFTypeWrappedSong,
       kFTypeSong,
       0,
       {{kCurrentSongAt, 7492}, {kSongSelectionAt, 8}},
       "P0000000000000 C00000000000000 ----c"},
      {kFTypeAllDrumKits, kFTypeAllDrumKits, 0, {{kDrumKitsAt, 1846656}}, "P0000000000000 C00000000000000 -D---"},
      {kFTypeAllFormantMotions,
       kFTypeAllFormantMotions,
       0,
       {{kFormantMotionsAt, 196608}},
       "P0000000000000 C00000000000000 --F--"},
      {kFTypeDrumKit, kFTypeDrumKit, 143, {{kDrumKitsAt + 143 * 12824, 12824}}, "P0000000000000 C00000000000000 -D---"},
      {kFTypeFormantMotion,
       kFTypeFormantMotion,
       15,
       {{kFormantMotionsAt + 15 * 12288, 12288}},
       "P0000000000000 C00000000000000 --F--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    ImageBytes()[kProgSelectionAt] = 18;  // the writers of types 6 and 7 take the current banks
    ImageBytes()[kCombiSelectionAt] = 13;
    params.filter = filter;
    params.index = c.index;
    std::string stream = save(c.saved);
    params.type = kFTypeNone;
    ASSERT_TRUE(load(stream));
    EXPECT_EQ(params.type, c.reported);
    EXPECT_FALSE(dirty.isDirty()) << marksOf(dirty);

    for (const Slice& s : c.slices) std::memset(ImageBytes() + s.at, 0, s.size);
    params.rtcStat = {};
    params.filter = {};
    ASSERT_TRUE(load(stream));
    EXPECT_EQ(marksOf(dirty), c.marks);
    ImageBytes()[kProgSelectionAt] = PatternByte(kProgSelectionAt);
    ImageBytes()[kCombiSelectionAt] = PatternByte(kCombiSelectionAt);
    for (const Slice& s : c.slices) EXPECT_TRUE(matchesPattern(s)) << "slice at " << s.at;
    if (c.reported == kFTypeAllData || c.reported == kFTypeBankChunk) {
      const RTCSTAT knobs = Knobs();
      EXPECT_EQ(std::memcmp(&params.rtcStat, &knobs, sizeof knobs), 0);
      if (c.reported == kFTypeBankChunk) {
        EXPECT_EQ(std::memcmp(&params.filter, &filter, sizeof filter), 0);
      }
    }
    params.rtcStat = Knobs();
    FillImagePattern();
  }
}

TEST_F(NativeReader, HeaderLimits) {
  struct Case {
    const char* tag;
    std::int32_t length;
    std::int32_t version;
    const char* identifier;
    bool native;
    FTYPE type;
    std::int32_t set;
  } cases[] = {
      {"tra ", 23477356, 2, "VJ7E", true, kFTypeAllData, 1},  // the smallest accepted all-data length
      {"tra ", 23477355, 2, "VJ7E", false, kFTypeNone, 0},
      {"trx ", -5, 2, "VJ7E", true, kFTypeBankChunk, 1},  // the bank chunk has no minimum
      {"trp ", 4244, 1, "VJ7E", true, kFTypeProgram, 0},  // version 1 stores no PCM set
      {"trp ", 4243, 2, "VJ7E", false, kFTypeNone, 0},
      {"trf ", 12316, 2, "VJ7E", true, kFTypeFormantMotion, 1},
      {"trf ", 12316, 3, "VJ7E", false, kFTypeNone, 0},   // no writer made versions above 2
      {"trf ", 12316, -1, "VJ7E", false, kFTypeNone, 0},  // nor negative ones
      {"trd ", 12852, 2, "VH47", false, kFTypeNone, 0},
      {"trz ", 99999999, 2, "VJ7E", false, kFTypeNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.length));
    std::istringstream in(NativeHeader(c.tag, static_cast<std::uint32_t>(c.length),
                                       static_cast<std::uint32_t>(c.version), 1, c.identifier));
    FTYPE type = kFTypeAllData;
    unsigned char kind = 0;
    int version = -1;
    ePCMSET set = static_cast<ePCMSET>(9);
    EXPECT_EQ(ParseStreamNativeHeader(in, &type, &kind, &version, &set), c.native);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(set, c.set);
  }
  std::istringstream shortHeader(std::string(31, 'x'));
  EXPECT_FALSE(ParseStreamNativeHeader(shortHeader, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(NativeReader, StoredPcmSetComesFromHeadersOfVersionTwoOnly) {
  std::string stream = save(kFTypeProgram, kSet1);
  ePCMSET stored = kSet0;
  EXPECT_TRUE(load(stream, kSet0, &stored));
  EXPECT_EQ(stored, kSet1);
  setVersion(stream, 0, 1);
  EXPECT_TRUE(load(stream, kSet0, &stored));
  EXPECT_EQ(stored, kSet0);
  stored = kSet1;
  EXPECT_FALSE(load("not a stream at all, not a stream at all", kSet0, &stored));
  EXPECT_EQ(stored, kSet0);
}

TEST_F(NativeReader, RefusedStreams) {
  std::string program = save(kFTypeProgram);
  std::string bank = save(kFTypeBankChunk);  // all counts 0
  std::string badFilter = bank;
  badFilter[32 + 2] = static_cast<char>(129);
  std::string wrapped = save(kFTypeWrappedProgram);
  std::string wrappedNothing = wrapped;
  std::memcpy(&wrappedNothing[60 + 16], "XXXX", 4);
  struct Case {
    const char* what;
    std::string stream;
  } cases[] = {
      {"empty", ""},
      {"header only", program.substr(0, 32)},
      {"cut in the record", program.substr(0, 32 + 4000)},
      {"cut in the selection", program.substr(0, 32 + 4210)},
      {"130 combinations per bank", badFilter},
      {"wrapper around no native header", wrappedNothing},
      {"wrapper cut short", wrapped.substr(0, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(load(c.stream));
  }
  ImageBytes()[kProgSelectionAt] = 0;
  std::string slot0 = save(kFTypeProgramBank);
  std::memset(ImageBytes() + programAt(0, 0), 0, 4208);
  params.index = 8;  // a General MIDI bank: nothing to read
  EXPECT_TRUE(load(slot0));
  EXPECT_FALSE(dirty.isDirty());
  EXPECT_EQ(ImageBytes()[programAt(0, 0)], 0);
  for (std::uint32_t index : {14u, 0xFFFFFFFFu}) {
    params.index = 0;
    ImageBytes()[kCombiSelectionAt] = 0;
    std::string combiBank = save(kFTypeCombinationBank);
    params.index = index;
    EXPECT_FALSE(load(combiBank)) << index;
  }
}

// The header's length and the trailer: a stream or host chunk cut anywhere, also inside its last 4 bytes, a
// length beyond the data and a version no writer made are refused; every version a writer made still loads.
TEST_F(NativeReader, CutStreamsLengthsBeyondTheDataAndUnwrittenVersionsAreRefused) {
  params.filter.progSlotsLow = 0x01;
  params.filter.progCount = 1;
  params.filter.global = 1;
  struct Kind {
    const char* what;
    std::string stream;
    std::size_t headerAt;  // of the native header inside a wrapper
  } kinds[] = {
      {"program", save(kFTypeProgram), 0},
      {"bank chunk", save(kFTypeBankChunk), 0},
      {"wrapped program", save(kFTypeWrappedProgram), kVstPresetHeaderSize},
      {"wrapped bank chunk", save(kFTypeWrappedBankChunk), kVstBankHeaderSize},
  };
  const auto setLength = [](std::string& stream, std::size_t headerAt, std::uint32_t length) {
    WriteBE32(reinterpret_cast<unsigned char*>(&stream[headerAt + 4]), length);
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    const std::uint32_t length = ReadBE32(reinterpret_cast<const unsigned char*>(&k.stream[k.headerAt + 4]));
    ASSERT_EQ(length, k.stream.size() - k.headerAt - 8);
    EXPECT_TRUE(load(k.stream));
    for (std::size_t cut = 1; cut <= 4; ++cut) {
      std::string stream = k.stream.substr(0, k.stream.size() - cut);
      EXPECT_FALSE(load(stream)) << "cut by " << cut;
      setLength(stream, k.headerAt, length - static_cast<std::uint32_t>(cut));  // the length agrees
      EXPECT_FALSE(load(stream)) << "cut by " << cut << ", length to match";
    }
    for (std::uint32_t bad : {length + 1, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
      std::string stream = k.stream;
      setLength(stream, k.headerAt, bad);
      EXPECT_FALSE(load(stream)) << "length " << bad;
    }
    for (std::uint32_t version : {0u, 1u, 2u, 3u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u}) {
      std::string stream = k.stream;
      setVersion(stream, k.headerAt, version);
      EXPECT_EQ(load(stream, kSet1), version <= 2) << "version " << static_cast<std::int32_t>(version);
    }
    std::string longer = k.stream + std::string(16, '\0');  // more data than the length: the rest is ignored
    EXPECT_TRUE(load(longer));
  }
}

// The blocks before the cut stay in the image and marked; the block being read is not copied.
TEST_F(NativeReader, AllDataCutInsideTheSongsKeepsTheCombinations) {
  std::string stream = save(kFTypeAllData);
  stream.resize(32 + 14 * 958976 + 5000);
  ClearImage();
  EXPECT_FALSE(load(stream));
  EXPECT_EQ(marksOf(dirty), "P0000000000000 C11111111111111 -----");
  EXPECT_TRUE(matchesPattern({kCombisAt, 14 * 958976}));
  EXPECT_EQ(ImageBytes()[kSongsAt], 0);
}

namespace {
template <typename Storage>
Bytes upgraded(const unsigned char* record, std::size_t size) {
  Storage storage(record, size, kParamVersion1, kPcmSet1);
  storage.convertToZ6200Version2(kPcmSet2);
  Bytes out;
  storage.getData(out);
  return out;
}

Bytes at(std::size_t offset, std::size_t size) { return Bytes(ImageBytes() + offset, ImageBytes() + offset + size); }

// Multisample references that the PCM program's upgrade moves and the Tessel program's leaves.
void plantMultisamples(std::size_t program) {
  for (std::size_t field : {3425u + 8u, 3425u + 16u, 3425u + 392u + 24u}) {
    ImageBytes()[program + field] = 0;
    WriteBE16(ImageBytes() + program + field + 1, 6);
  }
}

void setOscMode(std::size_t program, int mode) {
  unsigned char& b = ImageBytes()[program + kProgOscArea];
  b = static_cast<unsigned char>((b & 0xF8) | mode);
}
}  // namespace

// A version-1 stream loaded for the second PCM set has its records upgraded with the storage of their kind; for
// the first set, or from version 2 on, they are copied as they are.
TEST_F(NativeReader, VersionOneRecordsAreUpgradedForTheSecondPcmSet) {
  setOscMode(kCurrentProgramAt, 3);
  plantMultisamples(kCurrentProgramAt);
  const Bytes record = at(kCurrentProgramAt, 4208);
  const Bytes asTessel = upgraded<Z6200TesselProgramStorage>(record.data(), 4208);
  ASSERT_NE(asTessel, record);
  ASSERT_NE(asTessel, upgraded<Z6200PcmProgramStorage>(record.data(), 4208));
  std::string v1 = save(kFTypeProgram);
  setVersion(v1, 0, 1);
  std::string v2 = save(kFTypeProgram);

  EXPECT_TRUE(load(v1, kSet0));
  EXPECT_EQ(at(kCurrentProgramAt, 4208), record);
  EXPECT_TRUE(load(v2, kSet1));
  EXPECT_EQ(at(kCurrentProgramAt, 4208), record);
  ImageBytes()[kProgSelectionAt + 3] ^= 1;  // something must change for the upgrade to run
  EXPECT_TRUE(load(v1, kSet1));
  EXPECT_EQ(at(kCurrentProgramAt, 4208), asTessel);
  EXPECT_TRUE(dirty.m_current);

  // A program bank: the slot's first program decides for every program of it.
  FillImagePattern();
  setOscMode(programAt(1, 0), 3);
  setOscMode(programAt(1, 1), 0);
  plantMultisamples(programAt(1, 1));
  const Bytes second = at(programAt(1, 1), 4208);
  ImageBytes()[kProgSelectionAt] = 1;
  std::string bank = save(kFTypeProgramBank);
  setVersion(bank, 0, 0);
  std::memset(ImageBytes() + programAt(1, 0), 0, 4208);
  params.index = 1;
  EXPECT_TRUE(load(bank, kSet1));
  const Bytes asTesselSecond = upgraded<Z6200TesselProgramStorage>(second.data(), 4208);
  ASSERT_NE(asTesselSecond, upgraded<Z6200PcmProgramStorage>(second.data(), 4208));
  EXPECT_EQ(at(programAt(1, 1), 4208), asTesselSecond);
}

// Only the records a bank chunk carried are upgraded; the rest of the bank is current already.
TEST_F(NativeReader, BankChunkUpgradesOnlyTheRecordsItCarried) {
  setOscMode(programAt(0, 0), 0);
  plantMultisamples(programAt(0, 0));
  const Bytes first = at(programAt(0, 0), 4208);
  const Bytes third = at(programAt(0, 2), 4208);
  const Bytes combi = at(combiAt(4, 1), 7492);
  params.filter.progSlotsLow = 0x01;
  params.filter.progCount = 2;
  params.filter.combiBanksLow = 0x10;
  params.filter.combiCount = 2;
  std::string stream = save(kFTypeBankChunk);
  setVersion(stream, 0, 1);
  std::memset(ImageBytes() + programAt(0, 0), 0, 4208);
  std::memset(ImageBytes() + combiAt(4, 0), 0, 7492);
  EXPECT_TRUE(load(stream, kSet1));
  const Bytes asPcm = upgraded<Z6200PcmProgramStorage>(first.data(), 4208);
  ASSERT_NE(asPcm, upgraded<Z6200TesselProgramStorage>(first.data(), 4208));
  EXPECT_EQ(at(programAt(0, 0), 4208), asPcm);
  EXPECT_EQ(at(programAt(0, 2), 4208), third);
  EXPECT_EQ(at(combiAt(4, 1), 7492), upgraded<Z6200CombinationStorage>(combi.data(), 7492));
  EXPECT_TRUE(matchesPattern({combiAt(4, 2), 7492}));
}

// Version 0 of the all-data stream has no knob state and is not upgraded; version 1 has both.
TEST_F(NativeReader, AllDataOfVersionZeroAndOne) {
  setOscMode(programAt(8, 0), 3);
  const Bytes slot8 = at(programAt(8, 5), 4208);
  const Bytes combi = at(combiAt(3, 7), 7492);
  std::string stream = save(kFTypeAllData);
  setVersion(stream, 0, 0);
  params.rtcStat = {};
  EXPECT_TRUE(load(stream, kSet1));
  EXPECT_EQ(params.rtcStat.bytes[0], 0);
  EXPECT_EQ(at(programAt(8, 5), 4208), slot8);

  setVersion(stream, 0, 1);
  std::memset(ImageBytes() + kGlobalAt, 0, 10);
  EXPECT_TRUE(load(stream, kSet1));
  EXPECT_EQ(params.rtcStat.bytes[0], Knobs().bytes[0]);
  EXPECT_FALSE(dirty.m_programBanks[8]);  // only what the stream changed is upgraded
  EXPECT_EQ(at(programAt(8, 5), 4208), slot8);

  std::memset(ImageBytes() + programAt(8, 0) + 4208, 0, 4208);
  std::memset(ImageBytes() + combiAt(3, 0), 0, 7492);
  EXPECT_TRUE(load(stream, kSet1));
  EXPECT_EQ(at(programAt(8, 5), 4208), upgraded<Z6200TesselProgramStorage>(slot8.data(), 4208));
  EXPECT_EQ(at(combiAt(3, 7), 7492), upgraded<Z6200CombinationStorage>(combi.data(), 7492));
}

TEST_F(NativeReader, LoadsFromAFilePath) {
  std::string stream = save(kFTypeDrumKit);
  std::string path = ::testing::TempDir() + "native-reader-kit.j7";
  {
    std::ofstream out(path, std::ios::binary);
    out << stream;
  }
  std::memset(ImageBytes() + kDrumKitsAt, 0, 12824);
  dirty = CDirtyFlagSet();
  params.index = 0;
  EXPECT_TRUE(PersistLoadStream(path.c_str(), 0, &params, dirty, kSet0, nullptr));
  EXPECT_TRUE(dirty.m_drumKits);
  EXPECT_TRUE(matchesPattern({kDrumKitsAt, 12824}));
  std::remove(path.c_str());
  EXPECT_FALSE(PersistLoadStream(path.c_str(), 0, &params, dirty, kSet0, nullptr));
}

// A bank chunk carries its owner's set of banks with data in its trailer, plain and wrapped, and reads it back; a
// chunk with a trailer of zeros (as written before the set was kept) reads as none recorded, and every other
// type's trailer stays zeros.
TEST_F(NativeReader, TheBankChunksTrailerCarriesItsSetOfBanksWithData) {
  params.filter.progSlotsLow = 0x01;
  params.filter.progCount = 1;
  constexpr std::uint32_t kSet = 0x80000000u | 0x00012345u;
  struct Case {
    FTYPE type;
    std::uint32_t written;
    std::uint32_t read;
  } const cases[] = {
      {kFTypeBankChunk, kSet, kSet},
      {kFTypeWrappedBankChunk, kSet, kSet},
      {kFTypeBankChunk, 0, 0},
      {kFTypeProgram, kSet, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    params.heldBanks = c.written;
    const std::string stream = save(c.type);
    const std::uint32_t trailer = ReadBE32(reinterpret_cast<const unsigned char*>(stream.data() + stream.size() - 4));
    EXPECT_EQ(trailer, c.read);
    params.heldBanks = 0x5A5A5A5Au;
    ASSERT_TRUE(load(stream));
    EXPECT_EQ(params.heldBanks, c.read);
  }
}

// A bank chunk carries the origins of the records it carries in a block after its trailer, inside the header's
// length: those of the banks and records its filter carries alone, each bank as none, all or one bit a record; a
// chunk that carries no bank has no block. Read without asking for them (as a reader that knows no blocks stops at
// the trailer) the chunk gives the image, marks and set it gives without the block; a block the reader does not know
// is skipped, one that does not parse is taken for none, and a chunk cut inside its block is refused as cut short.
TEST_F(NativeReader, TheBankChunksOriginsFollowItsTrailer) {
  SImageRecordFlags written;
  for (int record : {0, 5, 127}) written.Put(kImageBankProgramSlot0, record, true);
  for (int record = 0; record < kDrumKitCount; ++record) written.Put(kImageBankDrumKits, record, true);
  written.Put(kImageBankCombi0 + 3, 9, true);  // a bank the filters leave out
  FXBFILTERINFO carrying{};
  carrying.progSlotsLow = 0x01;
  carrying.progCount = kSoundsPerBank;
  carrying.drumKitCount = kDrumKitCount;
  carrying.global = 1;
  FXBFILTERINFO partly = carrying;  // another editor's: the first records of a bank only
  partly.progCount = 3;
  partly.drumKitCount = 0;
  partly.global = 0;
  struct Case {
    const char* what;
    FTYPE type;
    FXBFILTERINFO filter;
    std::size_t blockSize;  // 0: none
  } const cases[] = {
      {"plain", kFTypeBankChunk, carrying, 8 + (1 + 16) + 1 + 1},
      {"wrapped", kFTypeWrappedBankChunk, carrying, 8 + (1 + 16) + 1 + 1},
      {"the first records of a bank", kFTypeBankChunk, partly, 8 + 1 + 1},
      {"no bank carried", kFTypeBankChunk, FXBFILTERINFO{}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    params.filter = c.filter;
    params.heldBanks = 0x80000001u;
    params.origins = nullptr;
    const std::string without = save(c.type);
    params.origins = &written;
    const std::string chunk = save(c.type);
    ASSERT_EQ(chunk.size(), without.size() + c.blockSize);
    // The header's length (and the wrapper's) holds the block, which follows the trailer.
    const std::size_t native = c.type == kFTypeWrappedBankChunk ? kVstBankHeaderSize : 0;
    const auto lengthAt = [](const std::string& stream, std::size_t at) {
      return ReadBE32(reinterpret_cast<const unsigned char*>(stream.data() + at + 4));
    };
    EXPECT_EQ(lengthAt(chunk, native), lengthAt(without, native) + c.blockSize);
    if (native != 0) {
      EXPECT_EQ(lengthAt(chunk, 0), lengthAt(without, 0) + c.blockSize);
      EXPECT_EQ(chunk.compare(8, native - 4, without, 8, native - 4), 0);
    }
    EXPECT_EQ(chunk.compare(native + 8, without.size() - native - 8, without, native + 8), 0);

    // Read as a reader that knows no blocks: what the chunk without it gives, over the same image.
    params.origins = nullptr;
    std::string marks;
    for (const std::string* stream : {&without, &chunk}) {
      std::memset(ImageBytes() + programAt(0, 0), 0, 3 * 4208);
      params.heldBanks = 0;
      ASSERT_TRUE(load(*stream));
      if (stream == &without) marks = marksOf(dirty);
      EXPECT_EQ(marksOf(dirty), marks);
      EXPECT_EQ(matchesPattern({programAt(0, 0), 3 * 4208}), c.filter.progCount != 0);
      EXPECT_EQ(params.heldBanks, 0x80000001u);
      EXPECT_FALSE(params.originsRead);
    }
    FillImagePattern();

    SImageRecordFlags read;
    read.Put(kImageBankSongs, 1, true);  // cleared by a block, kept without one
    params.origins = &read;
    ASSERT_TRUE(load(chunk));
    EXPECT_EQ(params.originsRead, c.blockSize != 0);
    if (c.blockSize != 0) {
      EXPECT_TRUE(read == CarriedRecordFlags(written, c.filter));
    }
    EXPECT_EQ(read.Get(kImageBankProgramSlot0, 0), c.blockSize != 0);
    EXPECT_FALSE(read.Get(kImageBankCombi0 + 3, 9));
  }

  params.filter = carrying;
  params.origins = &written;
  const std::string chunk = save(kFTypeBankChunk);
  const std::size_t blockAt = chunk.size() - (8 + 17 + 1 + 1);
  ASSERT_EQ(chunk.compare(blockAt, 4, "orgn"), 0);
  const auto withLength = [](std::string stream, std::int64_t change) {
    auto* length = reinterpret_cast<unsigned char*>(stream.data() + 4);
    WriteBE32(length, static_cast<std::uint32_t>(ReadBE32(length) + change));
    return stream;
  };
  // A block of a later version before it, skipped.
  const std::string later = "xtra" + std::string("\0\0\0\3", 4) + "abc";
  std::string skipped = withLength(chunk, static_cast<std::int64_t>(later.size()));
  skipped.insert(blockAt, later);
  // Flags that do not fill the block as the filter says.
  std::string unparsed = chunk;
  unparsed[blockAt + 8] = 7;
  std::string beyond = chunk;
  WriteBE32(reinterpret_cast<unsigned char*>(beyond.data() + blockAt + 4), 1000);
  const struct {
    const char* what;
    std::string stream;
    bool loads;
    bool originsRead;
  } streams[] = {{"a later block before it", skipped, true, true},
                 {"flags that do not parse", unparsed, true, false},
                 {"a block longer than the chunk", beyond, true, false},
                 {"cut inside the block", chunk.substr(0, chunk.size() - 3), false, false}};
  for (const auto& s : streams) {
    SCOPED_TRACE(s.what);
    SImageRecordFlags read;
    params.origins = &read;
    EXPECT_EQ(load(s.stream), s.loads);
    EXPECT_EQ(params.originsRead, s.originsRead);
    if (s.originsRead) {
      EXPECT_TRUE(read == CarriedRecordFlags(written, carrying));
    }
  }
}

// The sound a restore of a bank chunk leaves current, read from its header and its end, bare or wrapped, with banks
// or none before the end: the selection of the sound mode it saved. Nothing for another stream or one cut short.
TEST_F(NativeReader, ABankChunksSelectedSoundIsReadWithoutItsBanks) {
  ImageBytes()[kCombiSelectionAt + 1] = 11;
  ImageBytes()[kSongSelectionAt + 1] = 22;
  ImageBytes()[kProgSelectionAt + 1] = 33;
  const struct {
    const char* what;
    std::uint8_t mode;
    int number;
  } modes[] = {{"combination", 0, 11}, {"combination edit", 1, 11}, {"program", 2, 33}, {"program edit", 3, 33},
               {"song", 4, 22},        {"beyond the modes", 9, 11}};
  FXBFILTERINFO carrying{};
  carrying.combiBanksLow = 0x05;
  carrying.combiCount = 3;
  carrying.songCount = 2;
  carrying.progSlotsHigh = 0x01;
  carrying.progCount = 2;
  carrying.drumKitCount = 2;
  carrying.formantMotionCount = 1;
  carrying.global = 1;
  for (const FXBFILTERINFO& filter : {FXBFILTERINFO{}, carrying})
    for (FTYPE type : {kFTypeBankChunk, kFTypeWrappedBankChunk})
      for (const auto& m : modes) {
        SCOPED_TRACE(std::string(m.what) + (type == kFTypeWrappedBankChunk ? ", wrapped" : "") +
                     (filter.global != 0 ? ", with banks" : ""));
        ImageBytes()[kModeAt] = m.mode;
        params.filter = filter;
        const std::string chunk = save(type);
        EXPECT_EQ(BankChunkSelectedNumber(chunk.data(), chunk.size()), m.number);
      }
  ImageBytes()[kModeAt] = 2;
  params.filter = carrying;
  const std::string chunk = save(kFTypeBankChunk);
  std::string badFilter = chunk;
  badFilter[32 + 2] = static_cast<char>(129);
  const std::string program = save(kFTypeProgram);
  const struct {
    const char* what;
    std::string stream;
  } refused[] = {{"empty", ""},
                 {"a program", program},
                 {"130 combinations per bank", badFilter},
                 {"cut in a bank", chunk.substr(0, chunk.size() / 2)},
                 {"cut before its mode", chunk.substr(0, chunk.size() - 150)},
                 {"not a stream", "not a stream at all, not a stream at all"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(BankChunkSelectedNumber(r.stream.data(), r.stream.size()), std::nullopt);
  }
}
