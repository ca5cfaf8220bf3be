// What a host's restore leaves unsent: only banks the synthesizer is known to hold, and it is known to hold them only
// right after the connection's receive-all, until anything happens. The receive-all's end is told directly; the bulk
// half records what each restore was limited to.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "files/CDirtyFlagSet.h"
#include "tests/remote/synth/RecordingTransport.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"

namespace Z6200::test {
namespace {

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
  struct Case {
    const char* what;
    std::function<void(CRemoteSynthImpl&)> happens;
    bool spends;
  } const cases[] = {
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
      EXPECT_TRUE(limits.empty());
  }
}

}  // namespace
}  // namespace Z6200::test
