// What a host's restore leaves unsent: the records the synthesizer is known to hold as the project does. Known from the
// connection's receive-all on, for as long as the connection lasts, record by record: an edit of a current sound and a
// selection make only the current sounds unknown; a dump tells the records it brings; a record written in the image
// since is unknown by its bytes; what may mean the instrument loaded data of its own (its mode changes, its notices)
// and the transfers the plug-in cannot follow record by record forget everything. The receive-all's end is told
// directly; the bulk half records what each restore was limited to; the link's clock is the test's.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "files/CDirtyFlagSet.h"
#include "remote/link/LinkTime.h"
#include "tests/remote/synth/RecordingTransport.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"

namespace Z6200::test {
namespace {

using namespace std::chrono_literals;

// The link's clock, standing still until the test moves it on; installed for as long as it lives.
class TestClock : public ILinkClock {
public:
  TestClock() : m_previous(SetLinkClock(this)) {}
  ~TestClock() override { SetLinkClock(m_previous); }
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;
  std::uint64_t Microseconds() override { return m_now.load(); }
  void Advance(std::chrono::milliseconds by) { m_now += static_cast<std::uint64_t>(by.count()) * 1000; }

private:
  ILinkClock* m_previous;
  std::atomic<std::uint64_t> m_now{1'000'000'000};
};

// A remote synthesizer live on a recording transport, holding data in every bank as a receive-all leaves it, and
// its project as the host saved it then.
class KnowledgeRig {
public:
  KnowledgeRig() {
    m_synth = &m_bench.Make(std::make_unique<RecordingTransport>(m_link));
    m_bench.SetSetup(setupid::kAllSw, 1);
    m_bench.SetSetup(setupid::kAutoSyncPCMBank, 1);
    EXPECT_TRUE(m_synth->Connect(false, false));
    CHUNK_REMOTESYNTH& image = *m_synth->GetRawChunk();
    // Records of data in the project (the others hold the initial records, which a restore never sends).
    image.programs[3][7].raw[100] = 0x42;
    image.programs[0][5].raw[100] = 0x42;
    image.programs[5][5].raw[100] = 0x42;
    image.combis[2][5][100] = 0x42;
    image.combis[2][9][100] = 0x42;
    image.drumKits[4][100] = 0x42;
    m_synth->OnBanksReceived(kAllImageBanks);
    std::ostringstream out;
    EXPECT_TRUE(m_synth->SaveStream(out, kFTypeBankChunk, 0));
    m_project = out.str();
    m_bench.m_bulk->onSendAllSelected = [this] { m_limits.push_back(m_synth->GetSendLimit()); };
  }
  void ReceiveAllEnds() { m_synth->OnReceiveComplete(kAllImageBanks, true); }
  // The limit of each send the restore made (none: it sent nothing).
  std::vector<CRemoteSynthImpl::SSendLimit> Restore() {
    m_limits.clear();
    std::istringstream in(m_project);
    EXPECT_TRUE(m_synth->LoadStreamFromHost(in, false, false));
    return m_limits;
  }

  RecordingTransport::Shared m_link;  // outlives the remote synthesizer, whose destructor still sends
  RemoteSynthBench m_bench;
  CRemoteSynthImpl* m_synth = nullptr;
  std::string m_project;
  std::vector<CRemoteSynthImpl::SSendLimit> m_limits;
};

// What a restore sends when nothing is known of the synthesizer: every bank of the project, the current sounds too.
CRemoteSynthImpl::SSendLimit Whole() {
  KnowledgeRig rig;
  const auto limits = rig.Restore();
  EXPECT_EQ(limits.size(), 1u);
  return limits.empty() ? CRemoteSynthImpl::SSendLimit{0, false} : limits.front();
}

void ExpectWhole(const std::vector<CRemoteSynthImpl::SSendLimit>& limits, const CRemoteSynthImpl::SSendLimit& whole) {
  ASSERT_EQ(limits.size(), 1u) << "the restore sent nothing";
  EXPECT_EQ(limits.front().banks, whole.banks);
  EXPECT_TRUE(limits.front().current);
}

// No bank sent: nothing at all, or the current sounds alone.
void ExpectNoBank(const std::vector<CRemoteSynthImpl::SSendLimit>& limits) {
  for (const CRemoteSynthImpl::SSendLimit& limit : limits) EXPECT_EQ(limit.banks, 0u);
}

// A copy of size bytes of the image at bytes: a dump of what the synthesizer holds there already, or with changed
// its first byte changed.
std::vector<std::uint8_t> Same(const void* bytes, std::size_t size, bool changed = false) {
  const auto* b = static_cast<const std::uint8_t*>(bytes);
  std::vector<std::uint8_t> copy(b, b + size);
  if (changed) copy[0] ^= 0x01;
  return copy;
}

TEST(RestoreKnowledge, EveryRestoreAfterTheReceiveAllLeavesKnownBanksUnsent) {
  const CRemoteSynthImpl::SSendLimit whole = Whole();
  EXPECT_NE(whole.banks & CombiBankBit(2), 0u);
  EXPECT_NE(whole.banks & ProgramSlotBit(3), 0u);
  KnowledgeRig rig;
  rig.ReceiveAllEnds();
  EXPECT_TRUE(rig.Restore().empty()) << "the synthesizer holds the project: nothing to send";
  // The same project again and again: no restore changed a bank of the synthesizer.
  for (int again = 1; again <= 3; ++again) {
    SCOPED_TRACE(again);
    ExpectNoBank(rig.Restore());
  }
  // A lost connection forgets it; a new receive-all learns the synthesizer's banks again.
  rig.m_synth->Disconnect();
  EXPECT_TRUE(rig.m_synth->Connect(false, false));
  ExpectWhole(rig.Restore(), whole);
  rig.ReceiveAllEnds();
  EXPECT_TRUE(rig.Restore().empty());
}

// What a restore sends after something happened since the receive-all: no bank (the current sounds may go: the
// plug-in's own writes of them, a restore's too, are not followed byte by byte), the current sounds alone and surely,
// the records of one bank, or the whole project.
enum class Sends { noBank, current, records, whole };

struct SKnowledgeCase {
  const char* what;
  std::function<void(CRemoteSynthImpl&)> happens;
  Sends sends;
  int bank = -1;                  // Sends::records: the bank,
  std::vector<int> records = {};  // and its records that go
};

void ExpectSends(const SKnowledgeCase& c, const std::vector<CRemoteSynthImpl::SSendLimit>& limits,
                 const CRemoteSynthImpl::SSendLimit& whole) {
  switch (c.sends) {
    case Sends::noBank: ExpectNoBank(limits); return;
    case Sends::current:
      ASSERT_EQ(limits.size(), 1u) << "the restore sent nothing";
      EXPECT_EQ(limits.front().banks, 0u);
      EXPECT_TRUE(limits.front().current);
      return;
    case Sends::whole: ExpectWhole(limits, whole); return;
    case Sends::records: {
      ASSERT_EQ(limits.size(), 1u) << "the restore sent nothing";
      EXPECT_EQ(limits.front().banks, ImageBankBit(c.bank));
      std::vector<int> sent;
      const std::vector<bool>& part = limits.front().parts[static_cast<std::size_t>(c.bank)];
      for (std::size_t i = 0; i < part.size(); ++i)
        if (part[i]) sent.push_back(static_cast<int>(i));
      EXPECT_EQ(sent, c.records) << "the bank went whole: " << part.empty();
      return;
    }
  }
}

TEST(RestoreKnowledge, WhatHappensAfterTheReceiveAllDecidesWhatTheRestoreSends) {
  const CRemoteSynthImpl::SSendLimit whole = Whole();
  const auto shortMessage = [](std::vector<std::uint8_t> bytes) {
    return [bytes](CRemoteSynthImpl& s) {
      s.OnRcvShortMsg(s.GetRemoteMidi(), 0, bytes.data(), static_cast<unsigned>(bytes.size()), eChgSource(5));
    };
  };
  // A dump the synthesizer sends on its own.
  const auto dump = [](std::function<int(CRemoteSynthImpl&, const CHUNK_REMOTESYNTH&)> send) {
    return [send](CRemoteSynthImpl& s) { EXPECT_EQ(send(s, *s.GetRawChunk()), 0); };
  };
  const int tesselSlot = ImageSlotOfBank(eBankIF);
  const SKnowledgeCase cases[] = {
      // Dumps of what the synthesizer holds already tell nothing new.
      {"a program dumped by the instrument", dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.programs[0][5].raw, kProgSize);
         return s.OnRcvProgDump(s.GetRemoteMidi(), eBankIA, 5, d.data(), kProgSize);
       }),
       Sends::noBank},
      {"a program bank dumped by the instrument", dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.programs[0][0].raw, sizeof i.programs[0]);
         return s.OnRcvProgDump(s.GetRemoteMidi(), eBankIA, -1, d.data(), sizeof i.programs[0]);
       }),
       Sends::noBank},
      {"a combination dumped by the instrument", dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.combis[2][5], kCombiSize);
         return s.OnRcvCombiDump(s.GetRemoteMidi(), eBankID(2), 5, d.data(), kCombiSize);
       }),
       Sends::noBank},
      {"the global data dumped by the instrument", dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.global, kGlobalSize);
         return s.OnRcvGlobalDump(s.GetRemoteMidi(), d.data(), kGlobalSize);
       }),
       Sends::noBank},
      {"a drum kit dumped by the instrument", dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.drumKits[4], kDrumKitSize);
         return s.OnRcvDrumkitDump(s.GetRemoteMidi(), eBankIA, 4, d.data(), kDrumKitSize);
       }),
       Sends::noBank},
      {"a formant motion dumped by the instrument", dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.formantMotions[2], kFormantMotionSize);
         return s.OnRcvFormantMotionDump(s.GetRemoteMidi(), 2, d.data(), kFormantMotionSize);
       }),
       Sends::noBank},
      // A dump of a changed record: the synthesizer holds it, the project the record as it was, which goes alone.
      {"a changed program dumped by the instrument",
       dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.programs[0][5].raw, kProgSize, true);
         return s.OnRcvProgDump(s.GetRemoteMidi(), eBankIA, 5, d.data(), kProgSize);
       }),
       Sends::records,
       kImageBankProgramSlot0,
       {5}},
      {"a changed combination dumped by the instrument",
       dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.combis[2][9], kCombiSize, true);
         return s.OnRcvCombiDump(s.GetRemoteMidi(), eBankID(2), 9, d.data(), kCombiSize);
       }),
       Sends::records,
       kImageBankCombi0 + 2,
       {9}},
      // Part of a record: the plug-in does not keep it as the synthesizer holds it.
      {"a Tessel program dumped by the instrument",
       dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.programs[5][5].raw, kProgSize);
         return s.OnRcvProgTesselDump(s.GetRemoteMidi(), eBankIF, 5, d.data(), kProgSize);
       }),
       Sends::records,
       kImageBankProgramSlot0 + tesselSlot,
       {5}},
      {"a song's control data dumped by the instrument",
       dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const std::uint8_t d[8] = {0, static_cast<std::uint8_t>(i.songs[3].currentTrack & 0x0F), 0, 0, 0x2E, 0xE0};
         return s.OnRcvSongCtrlDump(s.GetRemoteMidi(), 3, d, sizeof d);
       }),
       Sends::records,
       kImageBankSongs,
       {3}},
      // What the plug-in does itself and knows the result of.
      {"the host's selection of a sound",
       [](CRemoteSynthImpl& s) {
         SOUNDINDEX sound = s.GetCurSound();
         sound.number = static_cast<std::uint8_t>((sound.number + 1) % 128);
         s.PutCurSound(sound);
         EXPECT_EQ(s.GetCurSound().number, sound.number);
       },
       Sends::noBank},
      // Loading the selected program resets its tone adjust, as the synthesizer does on the same selection.
      {"the host's selection of a program, in program mode",
       [](CRemoteSynthImpl& s) {
         s.OnRcvModeChange(s.GetRemoteMidi(), eModeProgPlay);
         s.OnReceiveComplete(kAllImageBanks, true);
         SOUNDINDEX sound = s.GetCurSound();
         sound.number = static_cast<std::uint8_t>((sound.number + 1) % 128);
         s.PutCurSound(sound);
         EXPECT_EQ(s.GetCurSound().number, sound.number);
       },
       Sends::noBank},
      {"a save",
       [](CRemoteSynthImpl& s) {
         std::ostringstream out;
         EXPECT_TRUE(s.SaveStream(out, kFTypeBankChunk, 0));
       },
       Sends::noBank},
      {"a file of what the synthesizer holds, loaded",
       [](CRemoteSynthImpl& s) {
         std::ostringstream out;
         EXPECT_TRUE(s.SaveStream(out, kFTypeAllData, 0));
         std::istringstream in(out.str());
         CDirtyFlagSet dirty;
         auto set = ePCMSET(-1);
         EXPECT_TRUE(s.LoadStream(in, 0, false, false, dirty, &set, nullptr));
       },
       Sends::noBank},
      // The instrument's edit buffer: its current sounds alone.
      {"a note played on the instrument", shortMessage({0x90, 60, 100}), Sends::current},
      {"a sound chosen on the instrument",
       [](CRemoteSynthImpl& s) { s.OnRcvProgramChange(s.GetRemoteMidi(), eBankID(0), 9); }, Sends::current},
      {"a song selected on the instrument", shortMessage({0xF3, 4}), Sends::current},
      {"a value changed on the instrument",
       [](CRemoteSynthImpl& s) { s.OnRcvParamChange(s.GetRemoteMidi(), eModeProgPlay, 0x1100, 5); }, Sends::current},
      {"an edit", [](CRemoteSynthImpl& s) { s.OnSectionDataChanged(); }, Sends::current},
      {"a value of the current program edited",
       [](CRemoteSynthImpl& s) {
         s.OnRcvModeChange(s.GetRemoteMidi(), eModeProgPlay);
         s.OnReceiveComplete(kAllImageBanks, true);
         const int value = s.ProgPlay().GetParamI(0x1100);
         s.ProgPlay().PutParamI(0x1100, value == 0 ? 1 : 0);
       },
       Sends::current},
      // A stored kit edited on the instrument, and a record written by the plug-in: those records.
      {"a drum kit value changed on the instrument",
       [](CRemoteSynthImpl& s) { s.OnRcvDrumkitParamChange(s.GetRemoteMidi(), 4, 36, 0, 5); },
       Sends::records,
       kImageBankDrumKits,
       {4}},
      {"the edited current combination written to a slot",
       [](CRemoteSynthImpl& s) {
         s.GetRawChunk()->currentCombi[100] ^= 0x01;
         EXPECT_TRUE(s.ExecCommand(5, eModeCombiPlay, 2, 5, 0, nullptr));
       },
       Sends::records,
       kImageBankCombi0 + 2,
       {5}},
      // What may mean the instrument loaded data of its own, and transfers not followed record by record.
      {"a mode chosen on the instrument",
       [](CRemoteSynthImpl& s) { s.OnRcvModeChange(s.GetRemoteMidi(), eModeProgPlay); }, Sends::whole},
      {"samples loaded on the instrument", [](CRemoteSynthImpl& s) { s.OnRcvNotifyExPCMBankChanged(); }, Sends::whole},
      {"a user effect changed on the instrument", [](CRemoteSynthImpl& s) { s.OnRcvNotifyUserGEChanged(0); },
       Sends::whole},
      {"the editor's mode change", [](CRemoteSynthImpl& s) { s.PutMode(eModeProgPlay); }, Sends::whole},
      {"the editor's Transmit All", [](CRemoteSynthImpl& s) { EXPECT_TRUE(s.ExecCommand(1, 0, 0, 0, 0, nullptr)); },
       Sends::whole},
      {"an audition",
       [](CRemoteSynthImpl& s) {
         EXPECT_TRUE(s.BeginAudition(kAudCurSound));
         s.EndAudition(false);
       },
       Sends::whole},
      // The instrument's clock and active sensing run all the time and say nothing of its use.
      {"the instrument's clock", shortMessage({0xF8}), Sends::noBank},
      {"the instrument's active sensing", shortMessage({0xFE}), Sends::noBank},
  };
  for (const SKnowledgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    KnowledgeRig rig;
    rig.ReceiveAllEnds();
    c.happens(*rig.m_synth);
    ExpectSends(c, rig.Restore(), whole);
  }
}

// What the receive-all learned stays for the connection: the instrument's silent changes are not guessed at by time.
TEST(RestoreKnowledge, WhatTheReceiveAllLearnedServesARestoreHoweverLate) {
  const std::chrono::milliseconds afters[] = {0ms, 1500ms, 3s, 30s, 300s};
  for (const std::chrono::milliseconds after : afters) {
    SCOPED_TRACE(after.count());
    TestClock clock;
    KnowledgeRig rig;
    rig.ReceiveAllEnds();
    clock.Advance(after);
    std::ostringstream saved;
    EXPECT_TRUE(rig.m_synth->SaveStream(saved, kFTypeBankChunk, 0));
    EXPECT_TRUE(rig.Restore().empty()) << "the synthesizer holds the project: nothing to send";
  }
}

// A project that differs from what the synthesizer holds in one record sends that record alone, and the current sounds
// where they differ; restored again, the same.
TEST(RestoreKnowledge, AProjectThatDiffersInOneRecordSendsThatRecord) {
  KnowledgeRig rig;
  rig.ReceiveAllEnds();
  const std::string held = rig.m_project;
  CHUNK_REMOTESYNTH& image = *rig.m_synth->GetRawChunk();
  image.combis[2][5][30] ^= 0x01;
  image.currentProgram.raw[30] ^= 0x01;
  std::ostringstream out;
  ASSERT_TRUE(rig.m_synth->SaveStream(out, kFTypeBankChunk, 0));
  image.combis[2][5][30] ^= 0x01;
  image.currentProgram.raw[30] ^= 0x01;
  rig.m_project = out.str();
  for (int again = 0; again < 2; ++again) {
    SCOPED_TRACE(again);
    const auto limits = rig.Restore();
    ASSERT_EQ(limits.size(), 1u);
    EXPECT_EQ(limits.front().banks, CombiBankBit(2));
    const std::vector<bool>& part = limits.front().parts[static_cast<std::size_t>(kImageBankCombi0 + 2)];
    ASSERT_EQ(part.size(), static_cast<std::size_t>(kSoundsPerBank));
    EXPECT_EQ(std::count(part.begin(), part.end(), true), 1);
    EXPECT_TRUE(part[5]);
    EXPECT_TRUE(limits.front().current);
  }
  // Back to what the synthesizer held: the record goes again (the synthesizer may hold either).
  rig.m_project = held;
  const auto limits = rig.Restore();
  ASSERT_EQ(limits.size(), 1u);
  EXPECT_EQ(limits.front().banks, CombiBankBit(2));
}

// With the switches off the restore sends no bank, and waits for those the switches leave only where the synthesizer
// is not known to hold them: the host's selection of a program in program mode leaves it known to hold the project.
TEST(RestoreKnowledge, UnderSwitchesThatSendNoBankTheHostsProgramSelectionLeavesNothingWaiting) {
  KnowledgeRig rig;
  rig.m_bench.SetSetup(setupid::kAllSw, 0);
  CRemoteSynthImpl& s = *rig.m_synth;
  s.OnRcvModeChange(s.GetRemoteMidi(), eModeProgPlay);
  rig.ReceiveAllEnds();
  SOUNDINDEX sound = s.GetCurSound();
  sound.number = static_cast<std::uint8_t>((sound.number + 1) % 128);
  s.PutCurSound(sound);
  ExpectNoBank(rig.Restore());
  EXPECT_FALSE(s.GetRecallPending()) << "the project waits for banks the synthesizer holds";
}

// A restore the host made while the connection ran waits for it, then finds what its receive-all learned, however
// long the connection went on after it: its own requests' answers (the global data again here) do not end it.
TEST(RestoreKnowledge, ARestoreThatWaitedForTheConnectionLeavesKnownBanksUnsent) {
  TestClock clock;
  RecordingTransport::Shared link;
  RemoteSynthBench bench;
  CRemoteSynthImpl& synth = bench.Make(std::make_unique<RecordingTransport>(link));
  bench.SetSetup(setupid::kAllSw, 1);
  bench.m_bulk->onReceiveAll = [&] {
    CHUNK_REMOTESYNTH& image = *synth.GetRawChunk();
    image.programs[3][7].raw[100] = 0x42;
    image.combis[2][5][100] = 0x42;
    synth.OnBanksReceived(kAllImageBanks);
    synth.OnReceiveComplete(kAllImageBanks, true);
    clock.Advance(10s);
    const auto global = Same(image.global, kGlobalSize);
    EXPECT_EQ(synth.OnRcvGlobalDump(synth.GetRemoteMidi(), global.data(), kGlobalSize), 0);
  };
  ASSERT_TRUE(synth.Connect(false, true));
  std::ostringstream out;
  ASSERT_TRUE(synth.SaveStream(out, kFTypeBankChunk, 0));
  std::vector<CRemoteSynthImpl::SSendLimit> limits;
  bench.m_bulk->onSendAllSelected = [&] { limits.push_back(synth.GetSendLimit()); };
  std::istringstream in(out.str());
  ASSERT_TRUE(synth.LoadStreamFromHost(in, false, false));
  EXPECT_TRUE(limits.empty()) << "the synthesizer holds the project: nothing to send";
}

}  // namespace
}  // namespace Z6200::test
