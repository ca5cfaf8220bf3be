// Streams: what each stream type sends when the link is live and what it changes in the image, host chunks and the
// recall, the saved stream's mode byte and the automatic load at start.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <utility>

#include "tests/files/ChunkTrailer.h"
#include "tests/remote/synth/RecordingTransport.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"
#include "files/CDirtyFlagSet.h"
#include "files/PersistParams.h"
#include "platform/LargeBlock.h"
#include "remote/synth/RemoteSynthBulkTables.h"

namespace Z6200::test {
namespace {

using Calls = std::vector<std::string>;

// A remote synthesizer on a recording transport, and streams saved by another one.
class StreamRig {
public:
  StreamRig() {
    m_synth = &m_bench.Make(std::make_unique<RecordingTransport>(m_link));
    m_link.calls.clear();
  }
  // A stream of the type as this editor saves it, from an image marked with the byte.
  std::string Saved(FTYPE type, unsigned index, std::uint8_t mark) {
    RecordingTransport::Shared link;
    RemoteSynthBench source;
    CRemoteSynthImpl& synth = source.Make(std::make_unique<RecordingTransport>(link));
    Mark(*synth.GetRawChunk(), mark);
    // The bank types save the selected bank.
    if (type == kFTypeProgramBank) synth.GetRawChunk()->progSelection.bank = static_cast<std::uint8_t>(index);
    if (type == kFTypeCombinationBank) synth.GetRawChunk()->combiSelection.bank = static_cast<std::uint8_t>(index);
    std::ostringstream out;
    EXPECT_TRUE(synth.SaveStream(out, type, index));
    return out.str();
  }
  static void Mark(CHUNK_REMOTESYNTH& image, std::uint8_t mark) {
    image.programs[0][0].raw[100] = mark;
    image.programs[7][3].raw[100] = mark;
    image.currentProgram.raw[100] = mark;
    image.combis[2][5][100] = mark;
    image.currentCombi[100] = mark;
    image.songs[0].timbreSet[100] = mark;
    image.currentSongTimbre[100] = mark;
    image.drumKits[9][100] = mark;
    image.formantMotions[4][100] = mark;
  }
  bool Load(const std::string& bytes, unsigned index = 0) {
    std::istringstream in(bytes);
    CDirtyFlagSet dirty;
    auto set = ePCMSET(-1);
    return m_synth->LoadStream(in, index, false, false, dirty, &set, nullptr);
  }
  Calls LinkCalls() const { return LinkCallsOf(m_link.calls); }
  void GoLive() {
    ASSERT_TRUE(m_synth->Connect(false, false));
    m_link.calls.clear();
    m_bench.m_bulk->calls.clear();
  }

  RecordingTransport::Shared m_link;  // outlives the remote synthesizer, whose destructor still sends
  RemoteSynthBench m_bench;
  CRemoteSynthImpl* m_synth = nullptr;
};

class Streams : public ::testing::Test, public StreamRig {};

struct TypeCase {
  FTYPE type;
  unsigned index;
  Calls live;                                        // the link's calls when live
  std::uint8_t (*marked)(const CHUNK_REMOTESYNTH&);  // an image byte the load marks
};

TEST_F(Streams, EachTypeSendsWhenLiveAndChangesItsPartOfTheImage) {
  using I = const CHUNK_REMOTESYNTH&;
  const TypeCase cases[] = {
      {kFTypeAllPrograms, 0, {"ProgDump -1 -1 7002112 1"}, [](I i) { return i.programs[7][3].raw[100]; }},
      {kFTypeAllCombinations, 0, {"CombiDump -1 -1 13425664 1"}, [](I i) { return i.combis[2][5][100]; }},
      {kFTypeAllSongs,
       0,
       {"SongSetDump -1 959488 5840 24 0", "ProgramChange 0 0", "CurSongTimbreStoreReq"},
       [](I i) { return i.songs[0].timbreSet[100]; }},
      {kFTypeProgramBank, 18, {"ProgDump 18 -1 538624 1"}, [](I i) { return i.programs[7][3].raw[100]; }},
      {kFTypeCombinationBank, 2, {"CombiDump 2 -1 958976 1"}, [](I i) { return i.combis[2][5][100]; }},
      {kFTypeProgram, 0, {"ProgDump 0 0 4208 1", "CurProgDump 4208"}, [](I i) { return i.currentProgram.raw[100]; }},
      {kFTypeCombination, 0, {"CombiDump 0 0 7492 1", "CurCombiDump 7492"}, [](I i) { return i.currentCombi[100]; }},
      {kFTypeSong,
       0,
       {"SongSetDump 0 7496 5840 24 0", "CurSongTimbreDump 7492", "CurSongTimbreStoreReq"},
       [](I i) { return i.currentSongTimbre[100]; }},
      {kFTypeAllDrumKits, 0, {"DrumkitDump -1 -1 1846656 1"}, [](I i) { return i.drumKits[9][100]; }},
      {kFTypeDrumKit, 9, {"DrumkitDump -1 9 12824 1"}, [](I i) { return i.drumKits[9][100]; }},
      {kFTypeAllFormantMotions,
       0,
       {"FormantMotionDump -1 196608 0", "FormantMotionStoreBankReq"},
       [](I i) { return i.formantMotions[4][100]; }},
      {kFTypeFormantMotion, 4, {"FormantMotionDump 4 12288 1"}, [](I i) { return i.formantMotions[4][100]; }},
  };
  for (bool live : {false, true}) {
    for (const TypeCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << "type " << c.type << (live ? " live" : " offline"));
      StreamRig fresh;
      if (live) fresh.GoLive();
      const std::string stream = fresh.Saved(c.type, c.index, 0x77);
      ASSERT_TRUE(fresh.Load(stream, c.index));
      EXPECT_EQ(fresh.LinkCalls(), live ? c.live : Calls{});
      EXPECT_EQ(c.marked(*fresh.m_synth->GetRawChunk()), 0x77);
    }
  }
}

TEST_F(Streams, AFailedSendLeavesTheImageUnchanged) {
  struct Case {
    FTYPE type;
    unsigned index;
    const char* failing;
    std::uint8_t (*marked)(const CHUNK_REMOTESYNTH&);
  };
  using I = const CHUNK_REMOTESYNTH&;
  const Case cases[] = {
      {kFTypeCombinationBank, 2, "CombiDump", [](I i) { return i.combis[2][5][100]; }},
      {kFTypeSong, 0, "SongSetDump", [](I i) { return i.songs[0].timbreSet[100]; }},
      {kFTypeProgram, 0, "CurProgDump", [](I i) { return i.currentProgram.raw[100]; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    StreamRig fresh;
    fresh.GoLive();
    const std::string stream = fresh.Saved(c.type, c.index, 0x77);
    fresh.m_link.statuses[c.failing] = {-1};
    EXPECT_FALSE(fresh.Load(stream, c.index));
    EXPECT_NE(c.marked(*fresh.m_synth->GetRawChunk()), 0x77);
  }
}

// A stream of one sound makes no copy of the whole image: from the second such load on no large block is made. And
// each load is read over the image as it is then, not over what an earlier load (one whose send failed) left in its
// copy: the sound the image holds, loaded again, changes nothing.
TEST_F(Streams, LoadsOfOneSoundMakeNoImageCopyAndReadOverTheImageAsItIs) {
  const struct {
    FTYPE type;
    unsigned index;
    const char* failing;
  } cases[] = {
      {kFTypeProgram, 0, "CurProgDump"}, {kFTypeCombination, 0, "CurCombiDump"},        {kFTypeSong, 0, "SongSetDump"},
      {kFTypeDrumKit, 9, "DrumkitDump"}, {kFTypeFormantMotion, 4, "FormantMotionDump"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failing);
    StreamRig rig;
    const std::string held = rig.Saved(c.type, c.index, 0x77);
    const std::string other = rig.Saved(c.type, c.index, 0x78);
    rig.GoLive();
    ASSERT_TRUE(rig.Load(held, c.index));
    const std::size_t made = LargeBlocksMade();
    rig.m_link.statuses[c.failing] = {-1};
    EXPECT_FALSE(rig.Load(other, c.index));
    std::istringstream in(held);
    CDirtyFlagSet dirty;
    auto set = ePCMSET(-1);
    EXPECT_TRUE(rig.m_synth->LoadStream(in, c.index, false, false, dirty, &set, nullptr));
    EXPECT_FALSE(dirty.isDirty());
    EXPECT_EQ(LargeBlocksMade(), made);
  }
}

TEST_F(Streams, WholeImageTypesApplyAllAndSendThroughTheBulkHalf) {
  const std::string all = Saved(kFTypeAllData, 0, 0x66);
  GoLive();
  m_bench.m_sink.m_events.clear();
  ASSERT_TRUE(Load(all));
  EXPECT_EQ(m_bench.m_bulk->calls, (Calls{"SendAllDirty Transmitting..."}));
  EXPECT_EQ(m_synth->GetRawChunk()->programs[7][3].raw[100], 0x66);
  EXPECT_EQ(m_bench.m_sink.m_events, (Calls{"9 2 255 255", "9 0 255 255", "9 4 255 255", "7 0", "8 0 0"}));
}

TEST_F(Streams, TheEditModesBecomePlayModesWhenAllDataIsLoaded) {
  RecordingTransport::Shared link;
  RemoteSynthBench source;
  CRemoteSynthImpl& synth = source.Make(std::make_unique<RecordingTransport>(link));
  synth.OnRcvModeChange(nullptr, eModeCombiEdit);
  std::ostringstream out;
  ASSERT_TRUE(synth.SaveStream(out, kFTypeAllData, 0));
  ASSERT_TRUE(Load(out.str()));
  EXPECT_EQ(m_synth->GetMode(), eModeCombiPlay);
  EXPECT_EQ(m_synth->GetSoundMode(), eModeCombiPlay);
  EXPECT_EQ(m_synth->GetVirtualMode(), eModeCombiPlay);
}

TEST_F(Streams, TheSavedStreamRecordsTheVirtualModeAndKeepsTheImageMode) {
  RecordingTransport::Shared link;
  RemoteSynthBench source;
  CRemoteSynthImpl& synth = source.Make(std::make_unique<RecordingTransport>(link));
  synth.OnRcvModeChange(nullptr, eModeMulti);
  synth.GetRawChunk()->mode = eModeProgPlay;
  std::ostringstream out;
  ASSERT_TRUE(synth.SaveStream(out, kFTypeAllData, 0));
  EXPECT_EQ(synth.GetRawChunk()->mode, eModeProgPlay);
  ASSERT_TRUE(Load(out.str()));
  EXPECT_EQ(m_synth->GetMode(), eModeMulti);
}

TEST_F(Streams, HostChunksShortOrBrokenAndTheRecall) {
  const std::uint8_t before = m_synth->GetRawChunk()->global[0];
  std::istringstream four("abcd");
  CDirtyFlagSet dirty;
  auto set = ePCMSET(-1);
  EXPECT_FALSE(m_synth->LoadStream(four, 0, false, true, dirty, &set, nullptr))
      << "a chunk under 5 bytes loads nothing";
  std::istringstream five("abcde");
  EXPECT_FALSE(m_synth->LoadStream(five, 0, false, true, dirty, &set, nullptr));
  EXPECT_EQ(m_synth->GetRawChunk()->global[0], before);

  struct Case {
    bool preset;
    bool onlyIfChanged;
    std::uint8_t mark;
    bool recall;
  };
  const Case cases[] = {
      {false, false, 0x00, true},  // a bank chunk before the connection: sent when connecting
      {true, false, 0x55, false},  // presets are never recalled
      {false, true, 0x00, false},  // unchanged: nothing to recall
      {false, true, 0x55, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.preset << c.onlyIfChanged << int(c.mark));
    StreamRig fresh;
    std::istringstream chunk(fresh.Saved(kFTypeAllData, 0, c.mark));
    EXPECT_TRUE(fresh.m_synth->LoadStreamFromHost(chunk, c.preset, c.onlyIfChanged));
    EXPECT_EQ(fresh.m_synth->GetRecallPending(), c.recall);
  }
}

TEST_F(Streams, AHostChunkThatDoesNotLoadLeavesImageAndRecallAsTheyWere) {
  const std::string whole = Saved(kFTypeBankChunk, 0, 0x66);
  const std::string cases[] = {"", "abcd", "abcdefgh-not-a-chunk", whole.substr(0, whole.size() / 2)};
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    for (bool pending : {false, true}) {
      StreamRig fresh;
      fresh.m_synth->SetRecallPending(pending);
      const std::uint8_t before = fresh.m_synth->GetRawChunk()->programs[0][0].raw[100];
      std::istringstream chunk(bytes);
      EXPECT_FALSE(fresh.m_synth->LoadStreamFromHost(chunk, false, false));
      EXPECT_EQ(fresh.m_synth->GetRecallPending(), pending);
      EXPECT_EQ(fresh.m_synth->GetRawChunk()->programs[0][0].raw[100], before);
    }
  }
}

// A live restore that is not sent now is kept as a restore without a synthesizer is (applied, pending, said on
// standard output and kept once for the editor), and the link stays up: while another transfer holds the link, when
// the user cancels its send part-way, and after that cancel until Transmit All or Receive All brings the image and
// the synthesizer together. Meanwhile a dump the synthesizer sends unasked (another program's receive) leaves the
// project's banks alone; one that answers the user's command is taken.
TEST_F(Streams, ARestoreNotSentNowStaysPendingOverALinkThatStaysUp) {
  // The project of an instance that keeps all data: it carries every bank.
  std::string chunk;
  {
    RecordingTransport::Shared link;
    RemoteSynthBench source;
    CRemoteSynthImpl& synth = source.Make(std::make_unique<RecordingTransport>(link));
    synth.GetSetup()->PutParamI(setupid::kAllSw, 1);
    Mark(*synth.GetRawChunk(), 0x55);
    std::ostringstream out;
    ASSERT_TRUE(synth.SaveStream(out, kFTypeBankChunk, 0));
    chunk = out.str();
  }
  // The restore's result and the line it left.
  const auto restore = [&](StreamRig& rig, std::string* said) {
    std::istringstream in(chunk);
    testing::internal::CaptureStdout();
    const bool loaded = rig.m_synth->LoadStreamFromHost(in, false, false);
    *said = testing::internal::GetCapturedStdout();
    return loaded;
  };
  const auto expectKept = [](StreamRig& rig, const std::string& said, const char* line) {
    EXPECT_TRUE(rig.m_synth->GetRecallPending());
    EXPECT_TRUE(rig.m_synth->GetConnected());
    EXPECT_EQ(rig.m_synth->GetRawChunk()->combis[2][5][100], 0x55);
    EXPECT_NE(said.find(line), std::string::npos) << said;
    // The editor is told the same once, with what the synthesizer holds and what sends the project.
    const std::string notice = rig.m_synth->TakeRestoreNotice();
    EXPECT_NE(notice.find(line), std::string::npos) << notice;
    EXPECT_NE(notice.find("Transmit All sends"), std::string::npos) << notice;
    EXPECT_EQ(rig.m_synth->TakeRestoreNotice(), "");
  };
  // Combination bank C (its combination 5 marked by the project) as the synthesizer sends it, unasked.
  const auto dumpCombiBankC = [](StreamRig& rig, std::uint8_t value) {
    std::vector<std::uint8_t> bank(sizeof rig.m_synth->GetRawChunk()->combis[2], value);
    EXPECT_EQ(rig.m_synth->OnRcvCombiDump(nullptr, eBankID(2), -1, bank.data(), static_cast<unsigned>(bank.size())), 0);
    return rig.m_synth->GetRawChunk()->combis[2][5][100];
  };
  std::string said;
  {
    SCOPED_TRACE("busy");
    StreamRig rig;
    rig.GoLive();
    rig.m_link.busy = true;
    EXPECT_TRUE(restore(rig, &said));
    EXPECT_TRUE(rig.m_bench.m_bulk->calls.empty()) << "sent into another transfer";
    expectKept(rig, said, "another transfer was under way");
  }
  for (const int command : {1, 2}) {
    SCOPED_TRACE(command == 1 ? "cancelled, then Transmit All" : "cancelled, then Receive All");
    StreamRig rig;
    rig.GoLive();
    rig.m_bench.m_bulk->onSendAllSelected = [&] { ++rig.m_link.userCancels; };
    rig.m_bench.m_bulk->statuses["SendAllSelected Transmitting..."] = {static_cast<std::int32_t>(0x80000002u)};
    EXPECT_TRUE(restore(rig, &said));
    expectKept(rig, said, "holds only part of the project");
    EXPECT_EQ(dumpCombiBankC(rig, 0x21), 0x55) << "an unasked dump replaced the project's bank";
    // The next restore waits for the user's word too.
    rig.m_bench.m_bulk->calls.clear();
    EXPECT_TRUE(restore(rig, &said));
    EXPECT_TRUE(rig.m_bench.m_bulk->calls.empty());
    expectKept(rig, said, "was not sent");
    // The user's Receive All is the user's word: what answers it is taken over the project.
    rig.m_bench.m_bulk->onReceiveAll = [&] { EXPECT_EQ(dumpCombiBankC(rig, 0x23), 0x23) << "Receive All"; };
    EXPECT_TRUE(rig.m_synth->ExecCommand(command, 0, 0, 0, 0, nullptr));
    EXPECT_FALSE(rig.m_synth->GetRecallPending());
    EXPECT_EQ(rig.m_synth->TakeRestoreNotice(), "") << "a notice of a project no longer pending";
    EXPECT_EQ(dumpCombiBankC(rig, 0x22), 0x22) << "the synthesizer's dump is taken once nothing waits";
    rig.m_bench.m_bulk->calls.clear();
    EXPECT_TRUE(restore(rig, &said));
    EXPECT_EQ(rig.m_bench.m_bulk->calls, (Calls{"SendAllSelected Transmitting..."}));
  }
}

// A project saved under switches that select combination bank I-C alone waits (another transfer holds the link).
// Unasked dumps then leave alone only what it holds: one dump of every combination brings all banks but I-C, the
// global data (which no chunk carries) is taken, and the current combination (which every chunk carries) is not.
TEST_F(Streams, AWaitingProjectKeepsOnlyWhatItHoldsAgainstUnaskedDumps) {
  std::string chunk;
  {
    RecordingTransport::Shared link;
    RemoteSynthBench source;
    CRemoteSynthImpl& synth = source.Make(std::make_unique<RecordingTransport>(link));
    synth.GetSetup()->PutParamI(setupid::kAllSw, 0);
    synth.GetSetup()->PutParamI(bulktables::kFilterCombiSw, 1);
    synth.GetSetup()->PutParamI(bulktables::kFilterCombiBankSw + 2 * bulktables::kFilterBankStep, 1);
    StreamRig::Mark(*synth.GetRawChunk(), 0x55);
    std::ostringstream out;
    ASSERT_TRUE(synth.SaveStream(out, kFTypeBankChunk, 0));
    chunk = out.str();
  }
  // The refused transfer is told once it has ended, at the latest as the instance goes: the rig goes within the test.
  auto owned = std::make_unique<StreamRig>();
  StreamRig& rig = *owned;
  rig.GoLive();
  rig.m_link.busy = true;
  std::istringstream in(chunk);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(rig.m_synth->LoadStreamFromHost(in, false, false));
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(rig.m_synth->GetRecallPending());
  CHUNK_REMOTESYNTH& image = *rig.m_synth->GetRawChunk();
  const std::uint8_t currentCombi = image.currentCombi[100];
  std::vector<std::uint8_t> combis(sizeof image.combis, 0x21);
  std::vector<std::uint8_t> global(kGlobalSize, 0x02);
  std::vector<std::uint8_t> current(kCombiSize, 0x23);
  testing::internal::CaptureStdout();
  EXPECT_EQ(rig.m_synth->OnRcvCombiDump(nullptr, eBankID(-1), -1, combis.data(), static_cast<unsigned>(combis.size())),
            0);
  EXPECT_EQ(rig.m_synth->OnRcvGlobalDump(nullptr, global.data(), kGlobalSize), 0);
  EXPECT_EQ(rig.m_synth->OnRcvCurCombiDump(nullptr, current.data(), kCombiSize), 0);
  EXPECT_EQ(image.combis[2][5][100], 0x55) << "the project's bank was replaced";
  for (int bank : {0, 1, 3, 13}) EXPECT_EQ(image.combis[bank][5][100], 0x21) << "bank " << bank << " not taken";
  EXPECT_EQ(image.global[100], 0x02) << "the global data was not taken";
  EXPECT_EQ(image.currentCombi[100], currentCombi) << "the current combination was replaced";
  owned.reset();
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("combination bank I-C"), std::string::npos) << said;
}

// A project waits (another transfer held the link at its restore). The editor's own commands then run, and while each
// runs the synthesizer sends a dump of every kind, banks and single records: those the command asked for are taken
// over the project, the others are not (a record asked alone takes neither its bank nor another record of it), and
// once the command has ended nothing is taken any more. The command's end words say what it took and what it did not.
TEST_F(Streams, TheEditorsOwnTransferOverAWaitingProjectTakesOnlyWhatItAskedFor) {
  std::string chunk;
  {
    RecordingTransport::Shared link;
    RemoteSynthBench source;
    CRemoteSynthImpl& synth = source.Make(std::make_unique<RecordingTransport>(link));
    synth.GetSetup()->PutParamI(setupid::kAllSw, 1);
    StreamRig::Mark(*synth.GetRawChunk(), 0x55);
    synth.GetRawChunk()->programs[0][5].raw[100] = 0x55;
    synth.GetRawChunk()->combis[2][0][100] = 0x55;
    std::ostringstream out;
    ASSERT_TRUE(synth.SaveStream(out, kFTypeBankChunk, 0));
    chunk = out.str();
  }
  // Programs I-A 005 and 000, combinations I-C 005 and 000: the bank's dump writes both, a record's dump its own.
  enum : unsigned {
    kProgramIA = 1,
    kCombiIC = 2,
    kCurProgram = 4,
    kCurCombi = 8,
    kKits = 16,
    kProgramIA000 = 32,
    kCombiIC000 = 64,
    kAll = 127
  };
  const struct {
    const char* what;
    int command, p, b, c, flags;
    unsigned taken;
    const char* words = nullptr;  // in the end words
  } cases[] = {
      {"Receive All Combi", 4, eModeCombiPlay, -1, -1, 255, kCombiIC | kCombiIC000 | kCurCombi},
      {"Receive Current Combi Bank I-C", 4, eModeCombiPlay, 2, -1, 255, kCombiIC | kCombiIC000 | kCurCombi,
       "Taken: combination bank I-C and the current combination.\nNot taken, sent meanwhile: program bank I-A, drum "
       "kits and the current program (the restored project waits to be sent)."},
      {"Receive Current Combi Bank I-A", 4, eModeCombiPlay, 0, -1, 255, kCurCombi},
      {"Receive All Prog", 4, eModeProgEdit, -1, -1, 255, kProgramIA | kProgramIA000 | kCurProgram},
      {"Receive Current Prog, the current one only", 4, eModeProgPlay, 0, 0, 1, kCurProgram},
      {"Receive Drum Kit", 19, -1, 0, 0, 0, kKits},
      {"Transmit All Combi", 3, eModeCombiPlay, -1, -1, 2, 0},
      {"Write Combination I-C 005", 5, eModeCombiPlay, 2, 5, 0, kCombiIC | kCurCombi},
      {"Receive Current Combi I-C 000", 4, eModeCombiPlay, 2, 0, 255, kCombiIC000 | kCurCombi,
       "Taken: combination I-C 000 and the current combination.\nNot taken, sent meanwhile: program bank I-A, "
       "combination bank I-C, drum kits and the current program (the restored project waits to be sent)."},
      {"Transmit Current Combi I-C 005", 3, eModeCombiPlay, 2, 5, 5, kCombiIC | kCurCombi},
      {"Receive Current Prog I-A 000", 4, eModeProgPlay, 0, 0, 255, kProgramIA000 | kCurProgram},
      {"Transmit Current Prog I-A 000", 3, eModeProgPlay, 0, 0, 5, kProgramIA000 | kCurProgram},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StreamRig rig;
    rig.GoLive();
    rig.m_link.busy = true;
    std::istringstream in(chunk);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(rig.m_synth->LoadStreamFromHost(in, false, false));
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(rig.m_synth->GetRecallPending());
    rig.m_synth->TakeRestoreNotice();
    rig.m_link.busy = false;
    CRemoteSynthImpl& synth = *rig.m_synth;
    const auto send = [&synth](std::uint8_t value) {
      const std::vector<std::uint8_t> programs(kSoundsPerBank * kProgSize, value);
      const std::vector<std::uint8_t> combis(kSoundsPerBank * kCombiSize, value);
      const std::vector<std::uint8_t> kits(kDrumKitCount * kDrumKitSize, value);
      const unsigned programBank = static_cast<unsigned>(programs.size());
      synth.OnRcvProgDump(nullptr, eBankID(0), -1, programs.data(), programBank);
      synth.OnRcvCombiDump(nullptr, eBankID(2), -1, combis.data(), static_cast<unsigned>(combis.size()));
      synth.OnRcvProgDump(nullptr, eBankID(0), 0, programs.data(), kProgSize);
      for (int number : {0, 5}) synth.OnRcvCombiDump(nullptr, eBankID(2), number, combis.data(), kCombiSize);
      synth.OnRcvCurProgDump(nullptr, programs.data(), kProgSize);
      synth.OnRcvCurCombiDump(nullptr, combis.data(), kCombiSize);
      synth.OnRcvDrumkitDump(nullptr, eBankID(-1), -1, kits.data(), static_cast<unsigned>(kits.size()));
    };
    // The byte each kind of dump writes, in the order of the bits.
    const auto bytes = [&synth] {
      const CHUNK_REMOTESYNTH& image = *synth.GetRawChunk();
      return std::vector<std::uint8_t>{image.programs[0][5].raw[100], image.combis[2][5][100],
                                       image.currentProgram.raw[100], image.currentCombi[100],
                                       image.drumKits[9][100],        image.programs[0][0].raw[100],
                                       image.combis[2][0][100]};
    };
    const auto differing = [&bytes](const std::vector<std::uint8_t>& from) {
      const std::vector<std::uint8_t> now = bytes();
      unsigned bits = 0;
      for (std::size_t i = 0; i < now.size(); ++i) bits |= now[i] != from[i] ? 1u << i : 0u;
      return bits;
    };
    const auto taken = [&](std::uint8_t value) { return kAll & ~differing(std::vector<std::uint8_t>(7, value)); };
    const std::vector<std::uint8_t> project = bytes();
    ASSERT_EQ(taken(0x55) & (kProgramIA | kCombiIC | kKits | kProgramIA000 | kCombiIC000),
              unsigned{kProgramIA | kCombiIC | kKits | kProgramIA000 | kCombiIC000})
        << "the project's banks as restored";
    bool sent = false;
    rig.m_link.onCall = [&](const std::string&) {
      if (!std::exchange(sent, true)) send(0x21);
    };
    testing::internal::CaptureStdout();
    synth.ExecCommand(c.command, c.p, c.b, c.c, c.flags, nullptr);
    const std::string words = synth.TakeCommandEndWords(255);
    const std::string said = testing::internal::GetCapturedStdout();
    rig.m_link.onCall = nullptr;
    ASSERT_TRUE(sent) << "the command reached no transport";
    EXPECT_EQ(taken(0x21), c.taken);
    EXPECT_EQ(differing(project), c.taken) << "the project's data the command did not ask for";
    // What was refused is told once, in the command's end words, also on standard output.
    EXPECT_LE(words.size(), 255u);
    EXPECT_NE(words.find("Not taken, sent meanwhile: "), std::string::npos) << words;
    if (c.words != nullptr) {
      EXPECT_EQ(words.rfind(c.words, 0), 0u) << words;
    }
    EXPECT_NE(said.find("was not taken"), std::string::npos) << said;
    EXPECT_EQ(synth.TakeRestoreNotice(), "") << "told twice";
    send(0x22);
    EXPECT_EQ(taken(0x22), 0u) << "taken once the command had ended";
  }
}

// Over a waiting project the synthesizer sends what the project holds already, a record, a whole bank or a current
// sound: no conflict, told nowhere, as over a project that does not wait. What differs is still refused and told.
TEST_F(Streams, ADumpOfWhatTheWaitingProjectHoldsIsToldNowhere) {
  std::string chunk;
  {
    RecordingTransport::Shared link;
    RemoteSynthBench source;
    CRemoteSynthImpl& synth = source.Make(std::make_unique<RecordingTransport>(link));
    synth.GetSetup()->PutParamI(setupid::kAllSw, 1);
    StreamRig::Mark(*synth.GetRawChunk(), 0x55);
    std::ostringstream out;
    ASSERT_TRUE(synth.SaveStream(out, kFTypeBankChunk, 0));
    chunk = out.str();
  }
  enum EWhat { kRecord, kBank, kCurrent };
  const struct {
    const char* what;
    std::uint8_t change;  // added to byte 100 of the record (of the bank's record 003); 0: the project's as it is
    EWhat dump;
  } cases[] = {
      {"program U-B 003, the same", 0, kRecord},
      {"program bank U-B, the same", 0, kBank},
      {"the current combination, the same", 0, kCurrent},
      {"program U-B 003, another", 1, kRecord},
      {"program bank U-B, another", 1, kBank},
      {"the current combination, another", 1, kCurrent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto rig = std::make_unique<StreamRig>();
    rig->GoLive();
    rig->m_link.busy = true;
    std::istringstream in(chunk);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(rig->m_synth->LoadStreamFromHost(in, false, false));
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(rig->m_synth->GetRecallPending());
    rig->m_synth->TakeRestoreNotice();
    CHUNK_REMOTESYNTH& image = *rig->m_synth->GetRawChunk();
    std::uint8_t* const held = c.dump == kCurrent ? image.currentCombi : image.programs[7][3].raw;
    const std::uint8_t* const first = c.dump == kCurrent ? image.currentCombi
                                      : c.dump == kBank  ? image.programs[7][0].raw
                                                         : image.programs[7][3].raw;
    const std::size_t size = c.dump == kCurrent ? kCombiSize : c.dump == kBank ? sizeof image.programs[7] : kProgSize;
    std::vector<std::uint8_t> dump(first, first + size);
    const std::uint8_t before = held[100];
    dump[static_cast<std::size_t>(held + 100 - first)] = static_cast<std::uint8_t>(before + c.change);
    testing::internal::CaptureStdout();
    const auto length = static_cast<unsigned>(size);
    if (c.dump == kCurrent)
      rig->m_synth->OnRcvCurCombiDump(nullptr, dump.data(), length);
    else
      rig->m_synth->OnRcvProgDump(nullptr, eBankID(eBankUA + 1), c.dump == kBank ? -1 : 3, dump.data(), length);
    const std::uint8_t after = held[100];
    const std::string notice = rig->m_synth->TakeCommandEndWords(255);
    rig.reset();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(after, before) << "the project's record";
    EXPECT_EQ(said.find("was not taken") != std::string::npos, c.change != 0) << said;
    EXPECT_EQ(notice.empty(), c.change == 0) << notice;
  }
}

// The image an instance starts with, never received, loaded nor edited, holds nothing of the synthesizer's: a bank
// chunk of it (as instances saved before) restores nothing, neither sent live nor recalled at the next connection.
TEST_F(Streams, ABankChunkOfTheInitialImageRestoresNothingAndIsNeverSent) {
  RecordingTransport::Shared link;
  RemoteSynthBench source;
  CRemoteSynthImpl& initial = source.Make(std::make_unique<RecordingTransport>(link));
  EXPECT_TRUE(initial.HoldsOnlyInitialData());
  std::ostringstream out;
  ASSERT_TRUE(initial.SaveStream(out, kFTypeBankChunk, 0));
  for (bool live : {false, true}) {
    SCOPED_TRACE(live ? "live" : "offline");
    StreamRig fresh;
    if (live) fresh.GoLive();
    Mark(*fresh.m_synth->GetRawChunk(), 0x77);  // what the synthesizer sent
    std::istringstream chunk(out.str());
    EXPECT_TRUE(fresh.m_synth->LoadStreamFromHost(chunk, false, false));
    EXPECT_FALSE(fresh.m_synth->GetRecallPending());
    EXPECT_TRUE(fresh.LinkCalls().empty());
    EXPECT_TRUE(fresh.m_bench.m_bulk->calls.empty());
    EXPECT_EQ(fresh.m_synth->GetRawChunk()->programs[7][3].raw[100], 0x77);
  }

  // Any edit of the memory or of a current sound is the user's data; a selection alone is none.
  struct Edit {
    const char* what;
    void (*apply)(CHUNK_REMOTESYNTH&);
    bool initial;
  } const edits[] = {
      {"global", [](CHUNK_REMOTESYNTH& i) { i.global[10] ^= 1; }, false},
      {"kit", [](CHUNK_REMOTESYNTH& i) { i.drumKits[143][200] ^= 1; }, false},
      {"user program", [](CHUNK_REMOTESYNTH& i) { i.programs[12][127].raw[200] ^= 1; }, false},
      {"combination", [](CHUNK_REMOTESYNTH& i) { i.combis[13][127][200] ^= 1; }, false},
      {"song made", [](CHUNK_REMOTESYNTH& i) { i.songs[5].empty = 0; }, false},
      {"current program", [](CHUNK_REMOTESYNTH& i) { i.currentProgram.raw[200] ^= 1; }, false},
      {"current combination", [](CHUNK_REMOTESYNTH& i) { i.currentCombi[200] ^= 1; }, false},
      {"combination selected",
       [](CHUNK_REMOTESYNTH& i) {
         i.combiSelection = {3, 9, 0, 0, {}};
         std::memcpy(i.currentCombi, i.combis[3][9], kCombiSize);
       },
       true},
      {"mode", [](CHUNK_REMOTESYNTH& i) { i.mode = 2; }, true},
  };
  for (const Edit& edit : edits) {
    StreamRig fresh;
    edit.apply(*fresh.m_synth->GetRawChunk());
    EXPECT_EQ(fresh.m_synth->HoldsOnlyInitialData(), edit.initial) << edit.what;
  }
}

// A save through a symbolic link writes the file it names, a hard-linked file keeps all its names, the file keeps
// its permissions, and what saves killed before left beside it goes; the temporaries of living saves stay.
TEST_F(Streams, ASaveThroughLinksWritesTheirFileKeepsItsModeAndRemovesStaleTemporaries) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(m_bench.m_home.Path()) / "saves";
  fs::create_directories(folder / "real");
  const fs::path real = folder / "real" / "bank.J7all";
  {
    std::ofstream file(real, std::ios::binary);
    file << "the old content";
  }
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real/bank.J7all", folder / "link.J7all");
  fs::create_hard_link(real, folder / "real" / "hard.J7all");
  // A process that has ended, and one that lives (this one).
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const fs::path stale = folder / "real" / ("other.J7all.saving-" + std::to_string(child) + "-3");
  const fs::path living = folder / "real" / ("other.J7all.saving-" + std::to_string(getpid()) + "-0");
  const fs::path unlike = folder / "real" / "notes.saving-x-1";
  for (const fs::path& p : {stale, living, unlike}) std::ofstream(p) << "partial";

  ASSERT_TRUE(m_synth->SaveFile((folder / "link.J7all").c_str(), kFTypeAllData, 0));
  std::ostringstream expected;
  ASSERT_TRUE(m_synth->SaveStream(expected, kFTypeAllData, 0));
  const auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_TRUE(fs::is_symlink(folder / "link.J7all"));
  EXPECT_EQ(read(real), expected.str());
  EXPECT_EQ(read(folder / "real" / "hard.J7all"), expected.str()) << "the hard link sees the new content";
  EXPECT_EQ(fs::hard_link_count(real), 2u);
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(living));
  EXPECT_TRUE(fs::exists(unlike));
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(folder / "real")) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 4u) << "the file, its hard link, the living save's and the unlike temporary";
}

TEST_F(Streams, ASingleSongLoadedOfflineReplacesTheSelectedSong) {
  m_synth->GetRawChunk()->songSelection.number = 3;
  ASSERT_TRUE(Load(Saved(kFTypeSong, 0, 0x44)));
  EXPECT_EQ(m_synth->GetRawChunk()->songs[3].timbreSet[100], 0x44);
  EXPECT_EQ(m_synth->GetRawChunk()->currentSongTimbre[100], 0x44);
}

// Sent live, the single song is the selected song's record as the image holds it, with the stream's timbre set.
TEST_F(Streams, ASingleSongLoadedLiveSendsTheSelectedSongsRecordWithItsTimbreSet) {
  const std::string stream = Saved(kFTypeSong, 0, 0x44);
  GoLive();
  CHUNK_REMOTESYNTH& image = *m_synth->GetRawChunk();
  image.songSelection.number = 3;
  image.songs[3].reserved[1] = 0x5C;
  ASSERT_TRUE(Load(stream));
  ASSERT_EQ(m_link.song.size(), sizeof(CHUNK_SONG));
  CHUNK_SONG sent{};
  std::memcpy(&sent, m_link.song.data(), sizeof sent);
  EXPECT_EQ(sent.timbreSet[100], 0x44);
  EXPECT_EQ(sent.empty, image.songs[3].empty);
  EXPECT_EQ(sent.reserved[1], 0x5C);
}

TEST_F(Streams, AProgramOfTheWrongKindForItsBankIsRefused) {
  RecordingTransport::Shared link;
  RemoteSynthBench source;
  CRemoteSynthImpl& synth = source.Make(std::make_unique<RecordingTransport>(link));
  synth.GetRawChunk()->progSelection.bank = eBankIF;  // the Tessel bank, with a PCM program
  std::ostringstream out;
  ASSERT_TRUE(synth.SaveStream(out, kFTypeProgram, 0));
  GoLive();
  EXPECT_FALSE(Load(out.str()));
  EXPECT_TRUE(LinkCalls().empty());
}

TEST_F(Streams, TheAutomaticLoadAtStartReplacesTheImageAndResetsTheSelections) {
  const std::string path = m_bench.m_home.Path() + "/start.j7";
  {
    std::ofstream file(path, std::ios::binary);
    file << Saved(kFTypeAllData, 0, 0x31);
  }
  m_synth->GetSetup()->PutParamI(setupid::kAllSw, 0);
  m_synth->GetSetup()->PutParamI(setupid::kAutoLoadData, 1);
  m_synth->SelectFileName(path.c_str(), 0);
  static_cast<CSetupSectionImpl*>(m_synth->GetSetup())->PersistSave();

  CRemoteSynthImpl& next = m_bench.Make(std::make_unique<RecordingTransport>(m_link));
  EXPECT_EQ(next.GetRawChunk()->programs[7][3].raw[100], 0x31);
  EXPECT_EQ(next.GetRawChunk()->currentProgram.raw[100], next.GetRawChunk()->programs[0][0].raw[100]);
  EXPECT_EQ(next.GetMode(), 0);
  // Auto-loaded data is not replaced by the initial image when connecting.
  ASSERT_TRUE(next.Connect(false, false));
  EXPECT_EQ(next.GetRawChunk()->programs[7][3].raw[100], 0x31);

  // With the bank filter's all switch on, nothing is loaded at start.
  next.GetSetup()->PutParamI(setupid::kAllSw, 1);
  static_cast<CSetupSectionImpl*>(next.GetSetup())->PersistSave();
  CRemoteSynthImpl& filtered = m_bench.Make(std::make_unique<RecordingTransport>(m_link));
  EXPECT_NE(filtered.GetRawChunk()->programs[7][3].raw[100], 0x31);
}

// The automatic load (at the plug-in's open) and a load from the dialog read only a regular file: a FIFO or a folder
// named there is refused at once, without waiting for a writer.
TEST_F(Streams, LoadsByPathReadOnlyRegularFilesAndNeverWait) {
  namespace fs = std::filesystem;
  const fs::path fifo = fs::path(m_bench.m_home.Path()) / "pipe.J7all";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path folder = fs::path(m_bench.m_home.Path()) / "folder.J7all";
  fs::create_directory(folder);
  m_synth->GetRawChunk()->programs[7][3].raw[100] = 0x17;
  for (const fs::path& path : {fifo, folder}) {
    SCOPED_TRACE(path.filename().string());
    auto loads = std::async(std::launch::async, [&] {
      auto set = ePCMSET(-1);
      return std::make_pair(m_synth->AutoLoadData(path.c_str(), &set), m_synth->LoadFile(path.c_str(), 0));
    });
    // Only a guard against a hang: a load that waits is released by writers and fails the test.
    if (loads.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "a load waits for a writer";
      while (loads.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) close(writer);
      }
    }
    EXPECT_EQ(loads.get(), std::make_pair(false, false));
    EXPECT_EQ(m_synth->GetRawChunk()->programs[7][3].raw[100], 0x17);
  }
}

// A file padded with zeros past 4 GiB (sparse: no disk is used) still holds its stream: it is not "too short" for
// the low 32 bits of its size.
TEST_F(Streams, AFilePaddedPastFourGiBLoadsTheStreamItHolds) {
  const std::string path = m_bench.m_home.Path() + "/padded.J7all";
  {
    std::ofstream file(path, std::ios::binary);
    file << Saved(kFTypeAllData, 0, 0x52);
  }
  ASSERT_EQ(truncate(path.c_str(), (off_t{1} << 32) + 2), 0);
  EXPECT_TRUE(m_synth->LoadFile(path.c_str(), 0));
  EXPECT_EQ(m_synth->GetRawChunk()->programs[7][3].raw[100], 0x52);
  m_synth->GetRawChunk()->programs[7][3].raw[100] = 0;
  auto set = ePCMSET(-1);
  EXPECT_TRUE(m_synth->AutoLoadData(path.c_str(), &set));
  EXPECT_EQ(m_synth->GetRawChunk()->programs[7][3].raw[100], 0x52);
}

// The bank chunk of a few banks, as one that compresses every block gives it: after each writer of the image has
// changed one of them, the chunk that reuses the archives of unchanged blocks is the same.
TEST_F(Streams, TheBankChunkFollowsEveryWriterOfTheImage) {
  const auto selectBanks = [](CRemoteSynthImpl& synth) {
    ISection* setup = synth.GetSetup();
    setup->PutParamI(setupid::kAllSw, 0);
    for (std::uint32_t id : {0x80008200u, 0x80008300u, 0x80009100u, 0x80009400u, 0x8000A100u, 0x8000A300u})
      setup->PutParamI(static_cast<int>(id), 1);  // programs of I-A, combinations of bank 2, songs, drum kits
  };
  const auto fullCompression = [&](const CHUNK_REMOTESYNTH& image) {
    RecordingTransport::Shared link;
    RemoteSynthBench other;
    CRemoteSynthImpl& synth = other.Make(std::make_unique<RecordingTransport>(link));
    selectBanks(synth);
    *synth.GetRawChunk() = image;
    std::ostringstream out;
    EXPECT_TRUE(synth.SaveStream(out, kFTypeBankChunk, 0));
    return out.str();
  };
  selectBanks(*m_synth);
  const auto save = [&] {
    std::ostringstream out;
    EXPECT_TRUE(m_synth->SaveStream(out, kFTypeBankChunk, 0));
    return out.str();
  };
  std::string last = save();
  ASSERT_EQ(WithoutOrigins(last), WithoutOrigins(fullCompression(*m_synth->GetRawChunk())));

  const std::vector<std::uint8_t> combination(kCombiSize, 0x21);
  const std::vector<std::uint8_t> program(kProgSize, 0x43);
  struct Step {
    const char* writer;
    std::function<void()> write;
  };
  const Step steps[] = {
      {"nothing", [] {}},
      {"a received combination",
       [&] { m_synth->OnRcvCombiDump(nullptr, eBankID(2), 7, combination.data(), kCombiSize); }},
      {"a received program", [&] { m_synth->OnRcvProgDump(nullptr, eBankID(0), 127, program.data(), kProgSize); }},
      {"a loaded song bank", [&] { ASSERT_TRUE(Load(Saved(kFTypeAllSongs, 0, 0x65))); }},
      {"a drum kit's parameter", [&] { m_synth->OnRcvDrumkitParamChange(nullptr, 3, 0, 3, 1); }},
      {"a byte written into the image", [&] { m_synth->GetRawChunk()->combis[2][127][kCombiSize - 1] ^= 0xFF; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.writer);
    step.write();
    const std::string chunk = save();
    EXPECT_EQ(chunk == last, std::string(step.writer) == "nothing") << "the chunk shows the change";
    // The records' origins follow the blocks, which the other instance does not share.
    EXPECT_TRUE(WithoutOrigins(chunk) == WithoutOrigins(fullCompression(*m_synth->GetRawChunk())));
    last = chunk;
  }
}

}  // namespace
}  // namespace Z6200::test
