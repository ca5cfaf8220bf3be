// What a host's restore leaves unsent: only banks the synthesizer is known to hold, and it is known to hold them only
// right after the connection's receive-all, for a few seconds, until anything happens that the plug-in does not know
// the result of. The receive-all's end is told directly; the bulk half records what each restore was limited to; the
// link's clock is the test's.

#include <gtest/gtest.h>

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
    image.programs[3][7].raw[100] = 0x42;
    image.combis[2][5][100] = 0x42;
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

// A copy of size bytes of the image at bytes: a dump of what the synthesizer holds there already.
std::vector<std::uint8_t> Same(const void* bytes, std::size_t size) {
  const auto* b = static_cast<const std::uint8_t*>(bytes);
  return std::vector<std::uint8_t>(b, b + size);
}

TEST(RestoreKnowledge, OnlyTheFirstRestoreAfterTheReceiveAllLeavesKnownBanksUnsent) {
  const CRemoteSynthImpl::SSendLimit whole = Whole();
  EXPECT_NE(whole.banks & CombiBankBit(2), 0u);
  EXPECT_NE(whole.banks & ProgramSlotBit(3), 0u);
  KnowledgeRig rig;
  rig.ReceiveAllEnds();
  EXPECT_TRUE(rig.Restore().empty()) << "the synthesizer holds the project: nothing to send";
  // The same project again and again: the synthesizer may have changed meanwhile without a word, every restore
  // sends all of it (a restore that sent nothing or everything leaves nothing known either way).
  for (int again = 1; again <= 3; ++again) {
    SCOPED_TRACE(again);
    ExpectWhole(rig.Restore(), whole);
  }
  // A new receive-all learns the synthesizer's banks again.
  rig.ReceiveAllEnds();
  EXPECT_TRUE(rig.Restore().empty());
}

TEST(RestoreKnowledge, AnythingBetweenTheReceiveAllAndTheRestoreMakesItSendTheWholeProject) {
  const CRemoteSynthImpl::SSendLimit whole = Whole();
  const auto shortMessage = [](std::vector<std::uint8_t> bytes) {
    return [bytes](CRemoteSynthImpl& s) {
      s.OnRcvShortMsg(s.GetRemoteMidi(), 0, bytes.data(), static_cast<unsigned>(bytes.size()), eChgSource(5));
    };
  };
  // A dump the synthesizer sends on its own, of what it holds there already: it is in use all the same.
  const auto dump = [](std::function<int(CRemoteSynthImpl&, const CHUNK_REMOTESYNTH&)> send) {
    return [send](CRemoteSynthImpl& s) { EXPECT_EQ(send(s, *s.GetRawChunk()), 0); };
  };
  struct Case {
    const char* what;
    std::function<void(CRemoteSynthImpl&)> happens;
    bool spends;
  } const cases[] = {
      {"a program dumped by the instrument", dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.programs[0][5].raw, kProgSize);
         return s.OnRcvProgDump(s.GetRemoteMidi(), eBankIA, 5, d.data(), kProgSize);
       }),
       true},
      {"a program bank dumped by the instrument", dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.programs[0][0].raw, sizeof i.programs[0]);
         return s.OnRcvProgDump(s.GetRemoteMidi(), eBankIA, -1, d.data(), sizeof i.programs[0]);
       }),
       true},
      {"a Tessel program dumped by the instrument", dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.programs[5][5].raw, kProgSize);
         return s.OnRcvProgTesselDump(s.GetRemoteMidi(), eBankIF, 5, d.data(), kProgSize);
       }),
       true},
      {"a combination dumped by the instrument", dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.combis[2][5], kCombiSize);
         return s.OnRcvCombiDump(s.GetRemoteMidi(), eBankID(2), 5, d.data(), kCombiSize);
       }),
       true},
      {"a song's timbre set dumped by the instrument", dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.songs[3].timbreSet, kCombiSize);
         return s.OnRcvSongTimbreDump(s.GetRemoteMidi(), 3, d.data(), kCombiSize);
       }),
       true},
      {"a song's control data dumped by the instrument", dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const std::uint8_t d[8] = {0, static_cast<std::uint8_t>(i.songs[3].currentTrack & 0x0F), 0, 0, 0x2E, 0xE0};
         return s.OnRcvSongCtrlDump(s.GetRemoteMidi(), 3, d, sizeof d);
       }),
       true},
      {"the global data dumped by the instrument", dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.global, kGlobalSize);
         return s.OnRcvGlobalDump(s.GetRemoteMidi(), d.data(), kGlobalSize);
       }),
       true},
      {"a drum kit dumped by the instrument", dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.drumKits[4], kDrumKitSize);
         return s.OnRcvDrumkitDump(s.GetRemoteMidi(), eBankIA, 4, d.data(), kDrumKitSize);
       }),
       true},
      {"a formant motion dumped by the instrument", dump([](CRemoteSynthImpl& s, const CHUNK_REMOTESYNTH& i) {
         const auto d = Same(i.formantMotions[2], kFormantMotionSize);
         return s.OnRcvFormantMotionDump(s.GetRemoteMidi(), 2, d.data(), kFormantMotionSize);
       }),
       true},
      // What the plug-in does itself and knows the result of: no bank goes.
      {"the host's selection of a sound",
       [](CRemoteSynthImpl& s) {
         SOUNDINDEX sound = s.GetCurSound();
         sound.number = static_cast<std::uint8_t>((sound.number + 1) % 128);
         s.PutCurSound(sound);
         EXPECT_EQ(s.GetCurSound().number, sound.number);
       },
       false},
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
       false},
      {"a save",
       [](CRemoteSynthImpl& s) {
         std::ostringstream out;
         EXPECT_TRUE(s.SaveStream(out, kFTypeBankChunk, 0));
       },
       false},
      {"a note played on the instrument", shortMessage({0x90, 60, 100}), true},
      {"a sound chosen on the instrument",
       [](CRemoteSynthImpl& s) { s.OnRcvProgramChange(s.GetRemoteMidi(), eBankID(0), 9); }, true},
      {"a song selected on the instrument", shortMessage({0xF3, 4}), true},
      {"a mode chosen on the instrument",
       [](CRemoteSynthImpl& s) { s.OnRcvModeChange(s.GetRemoteMidi(), eModeProgPlay); }, true},
      {"a value changed on the instrument",
       [](CRemoteSynthImpl& s) { s.OnRcvParamChange(s.GetRemoteMidi(), eModeProgPlay, 0x1100, 5); }, true},
      {"a drum kit value changed on the instrument",
       [](CRemoteSynthImpl& s) { s.OnRcvDrumkitParamChange(s.GetRemoteMidi(), 0, 36, 0, 5); }, true},
      {"samples loaded on the instrument", [](CRemoteSynthImpl& s) { s.OnRcvNotifyExPCMBankChanged(); }, true},
      {"a user effect changed on the instrument", [](CRemoteSynthImpl& s) { s.OnRcvNotifyUserGEChanged(0); }, true},
      {"the editor's mode change", [](CRemoteSynthImpl& s) { s.PutMode(eModeProgPlay); }, true},
      {"the editor's Transmit All", [](CRemoteSynthImpl& s) { EXPECT_TRUE(s.ExecCommand(1, 0, 0, 0, 0, nullptr)); },
       true},
      {"an audition",
       [](CRemoteSynthImpl& s) {
         EXPECT_TRUE(s.BeginAudition(kAudCurSound));
         s.EndAudition(false);
       },
       true},
      {"an edit", [](CRemoteSynthImpl& s) { s.OnSectionDataChanged(); }, true},
      {"a file loaded",
       [](CRemoteSynthImpl& s) {
         std::ostringstream out;
         EXPECT_TRUE(s.SaveStream(out, kFTypeAllData, 0));
         std::istringstream in(out.str());
         CDirtyFlagSet dirty;
         auto set = ePCMSET(-1);
         EXPECT_TRUE(s.LoadStream(in, 0, false, false, dirty, &set, nullptr));
       },
       true},
      // The instrument's clock and active sensing run all the time and say nothing of its use.
      {"the instrument's clock", shortMessage({0xF8}), false},
      {"the instrument's active sensing", shortMessage({0xFE}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KnowledgeRig rig;
    rig.ReceiveAllEnds();
    c.happens(*rig.m_synth);
    const auto limits = rig.Restore();
    if (c.spends)
      ExpectWhole(limits, whole);
    else
      ExpectNoBank(limits);
  }
}

// With nothing in between, what the receive-all learned serves a restore that comes within a few seconds of its end,
// saves or not; a later one sends the whole project, since the synthesizer may have changed without a word.
TEST(RestoreKnowledge, OnlyARestoreWithinAFewSecondsOfTheReceiveAllLeavesKnownBanksUnsent) {
  const CRemoteSynthImpl::SSendLimit whole = Whole();
  const struct {
    std::chrono::milliseconds after;
    bool sends;
  } cases[] = {{0ms, false}, {1500ms, false}, {3s, true}, {30s, true}, {300s, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after.count());
    TestClock clock;
    KnowledgeRig rig;
    rig.ReceiveAllEnds();
    clock.Advance(c.after);
    std::ostringstream saved;
    EXPECT_TRUE(rig.m_synth->SaveStream(saved, kFTypeBankChunk, 0));
    const auto limits = rig.Restore();
    if (c.sends)
      ExpectWhole(limits, whole);
    else
      EXPECT_TRUE(limits.empty());
  }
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
