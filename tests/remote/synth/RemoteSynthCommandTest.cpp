// The editor's commands on a recording transport: argument checks, the messages in order, the progress window, the
// pauses, what reaches out and what changes in the image.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "tests/remote/synth/RecordingTransport.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"

namespace Z6200::test {
namespace {

constexpr unsigned long kUntouched = 0xABCDEFu;
using Calls = std::vector<std::string>;

class Commands : public ::testing::Test {
protected:
  Commands() {
    m_synth = &m_bench.Make(std::make_unique<RecordingTransport>(m_link));
    m_link.calls.clear();
  }
  Calls LinkCalls() const { return LinkCallsOf(m_link.calls); }
  void MakeCurrentProgramTessel(bool tessel) {
    std::uint8_t& osc = m_synth->GetRawChunk()->currentProgram.raw[kProgOscArea];
    osc = static_cast<std::uint8_t>((osc & ~7) | (tessel ? kOscModeTessel : 0));
  }

  RecordingTransport::Shared m_link;  // outlives the remote synthesizer, whose destructor still sends
  RemoteSynthBench m_bench;
  CRemoteSynthImpl* m_synth = nullptr;
};

struct CommandCase {
  const char* name;
  int command, p, b, c, flags;
  bool result;
  unsigned long out;
  Calls calls;
};

TEST_F(Commands, ArgumentChecksWireSequencesAndOut) {
  const CommandCase cases[] = {
      // Refused arguments leave out untouched and send nothing.
      {"program in a GM bank", 3, 2, 8, 0, 2, false, kUntouched, {}},
      {"program bank past U-G", 3, 2, 24, -1, 2, false, kUntouched, {}},
      {"program number past 127", 3, 3, 0, 128, 2, false, kUntouched, {}},
      {"store into a GM slot without bit 1", 3, 2, 6, 0, 4, false, kUntouched, {}},
      {"combination bank past U-G", 3, 0, 14, 0, 2, false, kUntouched, {}},
      {"store into combination 128 without bit 1", 3, 0, 0, 128, 4, false, kUntouched, {}},
      {"song number past 127", 3, 4, 0, 128, 2, false, kUntouched, {}},
      {"wrong mode", 3, 5, 0, 0, 2, false, 0xC0000004u, {}},
      {"receive in a wrong mode", 4, 6, 0, 0, 2, false, 0xC0000004u, {}},
      {"write a song with bank 1", 5, 4, 1, 0, 0, false, kUntouched, {}},
      {"write a program into a GM bank", 5, 2, 10, 0, 0, false, kUntouched, {}},
      {"new song past 127", 13, 0, 0, 128, 2, false, kUntouched, {}},
      {"new song without a slot", 13, 0, 0, -1, 2, false, kUntouched, {}},
      // Transmissions.
      {"all program banks with store", 3, 2, -1, -1, 6, true, 0, {"ProgDump -1 -1 7002112 1"}},
      {"one program bank", 3, 2, 17, -1, 2, true, 0, {"ProgDump 17 -1 538624 0"}},
      {"one program and the current one", 3, 2, 0, 5, 3, true, 0, {"ProgDump 0 5 4208 0", "CurProgDump 4208"}},
      {"store the current program", 3, 2, 1, 7, 4, true, 0, {"ProgWriteReq 1 7"}},
      {"all combination banks", 3, 1, -1, -1, 2, true, 0, {"CombiDump -1 -1 13425664 0"}},
      {"one combination, current and write",
       3,
       0,
       2,
       3,
       7,
       true,
       0,
       {"CombiDump 2 3 7492 0", "CurCombiDump 7492", "CombiWriteReq 2 3"}},
      {"all songs", 3, 4, 0, -1, 2, true, 0, {"SongSetDump -1 959488 5840 24 0"}},
      {"one song, current, stored",
       3,
       4,
       0,
       9,
       7,
       true,
       0,
       {"SongSetDump 9 7492 5840 24 0", "CurSongTimbreDump 7492", "CurSongTimbreStoreReq"}},
      // Receptions: the pause (recorded) lies between the bank request and the current-sound request.
      {"program bank and current", 4, 2, 17, -1, 3, true, 0, {"ProgDumpReq 17 -1", "CurProgDumpReq"}},
      {"all combinations", 4, 0, -1, -1, 2, true, 0, {"CombiDumpReq -1 -1"}},
      {"one song and current", 4, 4, 0, 3, 3, true, 0, {"SongTimbreCtrlDumpReq 3", "CurSongTimbreDumpReq"}},
      // Writing the current sound.
      {"write a combination", 5, 0, 1, 2, 0, true, 0, {"CurCombiDump 7492", "CombiWriteReq 1 2", "CurCombiDumpReq"}},
      {"write a program",
       5,
       2,
       17,
       4,
       0,
       true,
       0,
       {"ProgWriteReq 17 4", "CurProgDumpReq", "CurProgDump 4208", "ProgWriteReq 17 4", "CurProgDumpReq"}},
      {"write a song", 5, 4, 0, 6, 0, true, 0, {"CurSongTimbreDump 7492", "CurSongTimbreStoreReq"}},
      {"write in a global mode", 5, 6, 0, 0, 0, true, 0, {}},
      // A new song, sent whole with the initialise flag.
      {"new song",
       13,
       0,
       0,
       12,
       7,
       true,
       0,
       {"SongSetDump 12 7492 5840 24 1", "CurSongTimbreDump 7492", "CurSongTimbreStoreReq"}},
      // Global data, drum kits and formant motions.
      {"global", 14, 0, 0, 0, 0, true, kUntouched, {"GlobalDump 27452"}},
      {"global again", 26, 0, 0, 0, 0, true, kUntouched, {"GlobalDump 27452"}},
      {"receive global", 15, 0, 0, 0, 0, true, kUntouched, {"GlobalDumpReq"}},
      {"store all kits", 17, -1, 0, 0, 0, true, kUntouched, {"DrumkitDump -1 -1 1846656 0", "DrumKitStoreBankReq"}},
      {"kit past 143", 17, 144, 0, 0, 0, false, kUntouched, {}},
      {"send one kit with store", 18, 5, 4, 0, 0, true, kUntouched, {"DrumkitDump -1 5 12824 1"}},
      {"receive one kit", 19, 7, 0, 0, 0, true, kUntouched, {"DrumkitDumpReq -1 7"}},
      {"all motions", 22, -1, 0, 0, 0, true, kUntouched, {"FormantMotionDump -1 196608 1"}},
      {"motion past 15", 23, 16, 0, 0, 0, false, kUntouched, {}},
      {"receive motion 3", 24, 3, 0, 0, 0, true, kUntouched, {"FormantMotionDumpReq 3"}},
      // Nothing to do.
      {"no-op command", 30, 0, 0, 0, 0, true, kUntouched, {}},
      {"unused command", 6, 0, 0, 0, 0, false, kUntouched, {}},
      {"unused command 28", 28, 0, 0, 0, 0, false, kUntouched, {}},
      {"out of range", 35, 0, 0, 0, 0, false, kUntouched, {}},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_link.calls.clear();
    unsigned long out = kUntouched;
    EXPECT_EQ(m_synth->ExecCommand(c.command, c.p, c.b, c.c, c.flags, &out), c.result);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(LinkCalls(), c.calls);
    EXPECT_FALSE(m_link.windowUp) << "the command closes the window it opened";
  }
}

TEST_F(Commands, TheCurrentProgramGoesOnlyWhereItsKindMatchesTheBank) {
  // A Tessel program while the selection is a PCM bank: the stored program is sent, the current one and the write
  // request are not.
  MakeCurrentProgramTessel(true);
  unsigned long out = kUntouched;
  EXPECT_TRUE(m_synth->ExecCommand(3, 2, 0, 1, 7, &out));
  EXPECT_EQ(LinkCalls(), (Calls{"ProgDump 0 1 4208 0"}));

  // In the Tessel bank the Tessel part travels and the Tessel write request follows.
  m_link.calls.clear();
  m_synth->GetRawChunk()->progSelection.bank = eBankIF;
  EXPECT_TRUE(m_synth->ExecCommand(3, 2, 5, 1, 5, &out));
  EXPECT_EQ(LinkCalls(), (Calls{"CurTesselProgDump 3672", "TesselProgWriteReq 5 1"}));
}

TEST_F(Commands, FailuresEndTheCommandWithTheirStatus) {
  const std::int32_t protectedSlot = static_cast<std::int32_t>(0xC0000002u);
  m_link.statuses["CombiWriteReq"] = {protectedSlot};
  unsigned long out = kUntouched;
  EXPECT_FALSE(m_synth->ExecCommand(5, 0, 1, 2, 0, &out));
  EXPECT_EQ(out, 0xC0000002u);
  EXPECT_EQ(LinkCalls(), (Calls{"CurCombiDump 7492", "CombiWriteReq 1 2"}));

  // A failed bank request ends command 4 without writing out.
  m_link.calls.clear();
  m_link.statuses["ProgDumpReq"] = {protectedSlot};
  out = kUntouched;
  EXPECT_FALSE(m_synth->ExecCommand(4, 2, 0, -1, 3, &out));
  EXPECT_EQ(out, kUntouched);
  EXPECT_EQ(LinkCalls(), (Calls{"ProgDumpReq 0 -1"}));

  // Receiving all formant motions stops at the first failure; the titles count 00, 01, ...
  m_link.calls.clear();
  m_link.statuses["FormantMotionDumpReq"] = {0, protectedSlot};
  EXPECT_FALSE(m_synth->ExecCommand(24, -1, 0, 0, 0, nullptr));
  EXPECT_EQ(m_link.calls, (Calls{"UIActivate", "Title Formant Motion 00 Receiving...", "Label Formant Motion",
                                 "FormantMotionDumpReq 0", "Wait 100", "Title Formant Motion 01 Receiving...",
                                 "Label Formant Motion", "FormantMotionDumpReq 1", "UIDeactivate"}));

  // The user GE banks stop at the first failure.
  m_bench.m_bulk->statuses["UserGE 3"] = {-1};
  EXPECT_FALSE(m_synth->ExecCommand(33, 0, 0, 0, 0, nullptr));
  EXPECT_EQ(m_bench.m_bulk->calls, (Calls{"UserGE 0", "UserGE 1", "UserGE 2", "UserGE 3"}));
}

TEST_F(Commands, AWindowThatWasAlreadyOpenStaysOpen) {
  m_link.windowOpens = false;
  m_link.windowUp = true;
  EXPECT_TRUE(m_synth->ExecCommand(3, 2, 17, -1, 2, nullptr));
  EXPECT_TRUE(m_link.windowUp);
  EXPECT_EQ(m_link.calls, (Calls{"UIActivate", "Title PROGRAM U-A Transmitting...", "Label PROGRAM BANK",
                                 "ProgDump 17 -1 538624 0"}));
}

TEST_F(Commands, ReceivingPausesByDeviceTypeBeforeTheCurrentSound) {
  for (int devType : {1, 2}) {
    m_link.devType = devType;
    PauseRecorder pauses;
    EXPECT_TRUE(m_synth->ExecCommand(4, 0, 3, -1, 3, nullptr));
    EXPECT_EQ(pauses.Requested(), (std::vector<unsigned>{devType == 2 ? 500u : 100u}));
  }
}

TEST_F(Commands, WritesAndNewSongsChangeTheImage) {
  CHUNK_REMOTESYNTH& image = *m_synth->GetRawChunk();
  std::memset(image.currentCombi, 0x5A, kCombiSize);
  EXPECT_TRUE(m_synth->ExecCommand(5, 0, 13, 127, 0, nullptr));
  EXPECT_EQ(0, std::memcmp(image.combis[13][127], image.currentCombi, kCombiSize));
  EXPECT_EQ(m_bench.m_sink.m_events.back(), "9 0 13 127");

  // The program write keeps the current program's name through the dump the write provokes.
  const std::string name = m_synth->ProgPlay().GetParamS(static_cast<int>(0xFFFF0000u));
  EXPECT_TRUE(m_synth->ExecCommand(5, 3, 23, 0, 0, nullptr));
  EXPECT_EQ(0, std::memcmp(m_synth->GetProgramStorage().GetProgramFromStorage(23, 0)->raw, image.currentProgram.raw,
                           kProgSize));
  EXPECT_EQ(m_synth->ProgPlay().GetParamS(static_cast<int>(0xFFFF0000u)), name);
  EXPECT_EQ(m_bench.m_sink.m_events.back(), "9 2 23 0");

  EXPECT_TRUE(m_synth->ExecCommand(13, 0, 0, 40, 2, nullptr));
  EXPECT_EQ(0, std::memcmp(image.songs[40].timbreSet, "NEW SONG", 8));
}

// A write of the current sound into a record and a new song hold the plug-in's thread until the synthesizer has
// answered, and a host's save meanwhile is answered on its own thread: from the image as the command began, also once
// the command has written the record (the save is made where the command tells of it, or at its send). The save after
// the command holds the record.
TEST_F(Commands, ASaveDuringAWriteOrANewSongIsOfTheImageAsItBegan) {
  struct Case {
    const char* name;
    int command, p, b, c, flags;
    const char* savedAt;  // a call on the link, or null: the bank-list notice
  };
  const Case cases[] = {
      {"combination write", 5, 0, 13, 127, 0, nullptr},
      {"program write", 5, 3, 23, 0, 0, nullptr},
      {"song write", 5, 4, 0, 40, 0, nullptr},
      {"new song", 13, 0, 0, 41, 2, "SongSetDump"},
  };
  CHUNK_REMOTESYNTH& image = *m_synth->GetRawChunk();
  const auto saveAll = [&] {
    std::ostringstream stream(std::ios::binary);
    EXPECT_TRUE(m_synth->SaveStream(stream, kFTypeAllData, 0));
    return stream.str();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(image.currentCombi + 16, 0x5A, kCombiSize - 16);
    std::memset(image.currentProgram.raw + 16, 0x5B, 384);
    std::memset(image.currentSongTimbre + 16, 0x5C, kCombiSize - 16);
    const std::string before = saveAll();
    std::vector<std::string> during;
    const auto save = [&] {
      std::ostringstream stream(std::ios::binary);
      bool saved = false;
      if (m_synth->SaveCompleteImage(stream, kFTypeAllData, &saved) && saved)
        during.push_back(stream.str());
      else
        during.push_back("no save of the image as it began");
    };
    if (c.savedAt)
      m_link.onCall = [&](const std::string& name) {
        if (name == c.savedAt) save();
      };
    else
      m_bench.m_sink.m_onBankList = save;
    EXPECT_TRUE(m_synth->ExecCommand(c.command, c.p, c.b, c.c, c.flags, nullptr));
    m_link.onCall = nullptr;
    m_bench.m_sink.m_onBankList = nullptr;
    ASSERT_EQ(during.size(), 1u);
    EXPECT_TRUE(during[0] == before) << "the save during the command is not the image as it began";
    std::ostringstream stream(std::ios::binary);
    bool saved = false;
    EXPECT_FALSE(m_synth->SaveCompleteImage(stream, kFTypeAllData, &saved)) << "a copy kept after the command";
    EXPECT_FALSE(saveAll() == before) << "the save after the command is without the record written";
  }
}

// The write answers with the stored program's dump and the current program is asked for again: both replace the
// image's current program before the edited one goes back. A write that fails at any later step (the synthesizer
// switched off) leaves the image's current program as the user had it.
TEST_F(Commands, AFailedProgramWriteLeavesTheCurrentProgramAsItWas) {
  const std::int32_t failed = static_cast<std::int32_t>(0x80000004u);
  for (const char* failing : {"CurProgDump", "ProgWriteReq"}) {
    SCOPED_TRACE(failing);
    CHUNK_REMOTESYNTH& image = *m_synth->GetRawChunk();
    std::memset(image.currentProgram.raw + 16, 0x21, 384);
    const CHUNK_PROG before = image.currentProgram;
    m_link.onCall = [&](const std::string& name) {
      // The synthesizer's answers, as the receive handlers apply them.
      if (name == "ProgWriteReq" || name == "CurProgDumpReq") std::memset(image.currentProgram.raw + 16, 0x5C, 384);
    };
    // The second write fails where the current program's send did not.
    m_link.statuses[failing] = std::string(failing) == "ProgWriteReq" ? std::vector<std::int32_t>{0, failed}
                                                                      : std::vector<std::int32_t>{failed};
    unsigned long out = kUntouched;
    EXPECT_FALSE(m_synth->ExecCommand(5, 3, 23, 0, 0, &out));
    EXPECT_EQ(out, static_cast<unsigned long>(static_cast<std::uint32_t>(failed)));
    EXPECT_EQ(std::memcmp(image.currentProgram.raw, before.raw, kProgSize), 0);
    m_link.onCall = nullptr;
    m_link.statuses.clear();
  }
}

TEST_F(Commands, CommandSixteenCopiesAUserScaleAndChecksBothIndices) {
  std::uint8_t* scales = m_synth->GetRawChunk()->global + 15410;
  std::memset(scales + 12 * 2, 0x21, 12);
  EXPECT_TRUE(m_synth->ExecCommand(16, 2, 15, 0, 0, nullptr));
  EXPECT_EQ(0, std::memcmp(scales + 12 * 15, scales + 12 * 2, 12));
  EXPECT_FALSE(m_synth->ExecCommand(16, 2, 16, 0, 0, nullptr));
  EXPECT_FALSE(m_synth->ExecCommand(16, -1, 0, 0, 0, nullptr));
}

}  // namespace
}  // namespace Z6200::test
