// What a host's restore leaves unsent: the records the synthesizer is known to hold as the project does. Known from the
// connection's receive-all on, record by record, for as long as nothing shows a person at the instrument (which writes
// its memory without a word): an edit of the plug-in's and its own selections make only the current sounds unknown; a
// record written in the image since is unknown by its bytes; anything from the instrument that shows its user (a value,
// a selection, its mode, a dump it started, its notices) and the transfers the plug-in cannot follow record by record
// forget everything, but for what a dump brings. Before a restore leaves anything unsent it asks the synthesizer for
// its mode, current sounds and global data: a change there that nothing told forgets everything too. The receive-all's
// end is told directly; the bulk half records what each restore was limited to; the link's clock is the test's.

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
#include "remote/link/RemoteStatus.h"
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

// The synthesizer's answer to a request for its state (name, as the recording transport names it): its current sounds
// as current holds them, its global data as held does.
void AnswerState(CRemoteSynthImpl& s, const std::string& name, const CHUNK_REMOTESYNTH& current,
                 const CHUNK_REMOTESYNTH& held) {
  if (name == "CurProgDumpReq") s.OnRcvCurProgDump(s.GetRemoteMidi(), current.currentProgram.raw, kProgSize);
  if (name == "CurCombiDumpReq") s.OnRcvCurCombiDump(s.GetRemoteMidi(), current.currentCombi, kCombiSize);
  if (name == "CurSongTimbreDumpReq")
    s.OnRcvCurSongTimbreDump(s.GetRemoteMidi(), current.currentSongTimbre, kCombiSize);
  if (name == "GlobalDumpReq") s.OnRcvGlobalDump(s.GetRemoteMidi(), held.global, kGlobalSize);
}

// A remote synthesizer live on a recording transport, holding data in every bank as a receive-all leaves it, and
// its project as the host saved it then. The synthesizer's memory as the receive-all found it answers the requests
// for its state; a test changes it silently.
class KnowledgeRig {
public:
  // realBulk: the shipped bulk half sends on the recording transport, which acknowledges every dump unless told not to.
  explicit KnowledgeRig(bool realBulk = false) {
    m_link.onCall = [this](const std::string& name) {
      Answer(name);
      if (meanwhile) meanwhile(name);
    };
    m_bench.m_realBulk = realBulk;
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
    SaveProject();
    m_bench.m_bulk->onSendAllSelected = [this] { m_limits.push_back(m_synth->GetSendLimit()); };
  }
  void ReceiveAllEnds() {
    m_synth->OnReceiveComplete(kAllImageBanks, true);
    *m_held = *m_synth->GetRawChunk();
    m_link.mode = m_held->mode;
  }
  // The synthesizer's answers to the requests for its state, from what it holds.
  void Answer(const std::string& name) {
    CRemoteSynthImpl& s = *m_synth;
    // The plug-in's mode changes are the synthesizer's mode; a request for its state answers it.
    if (name == "ModeChange") m_held->mode = static_cast<std::uint8_t>(m_link.mode);
    if (name == "ModeAndStateReq") m_link.mode = m_held->mode;
    // A selection loads the stored record as the plug-in loads it.
    if (name == "ProgramChange") m_selected = true;
    AnswerState(s, name, m_selected ? *s.GetRawChunk() : *m_held, *m_held);
  }
  // The limit of each send the restore made (none: it sent nothing).
  std::vector<CRemoteSynthImpl::SSendLimit> Restore() {
    m_limits.clear();
    std::istringstream in(m_project);
    EXPECT_TRUE(m_synth->LoadStreamFromHost(in, false, false));
    return m_limits;
  }
  // With the shipped bulk half: the stored records and banks the restore dumped ("CombiDump 2 5 7492 0"), in order.
  std::vector<std::string> RestoreDumps() {
    m_link.calls.clear();
    Restore();
    return StoredDumps();
  }
  std::vector<std::string> StoredDumps() const {
    std::vector<std::string> dumps;
    for (const std::string& call : m_link.calls)
      for (const char* kind :
           {"GlobalDump", "ProgDump", "CombiDump", "SongSetDump", "DrumkitDump", "FormantMotionDump"})
        if (call.rfind(std::string(kind) + " ", 0) == 0) dumps.push_back(call);
    return dumps;
  }
  void SaveProject() {
    std::ostringstream out;
    EXPECT_TRUE(m_synth->SaveStream(out, kFTypeBankChunk, 0));
    m_project = out.str();
  }

  TLargeBlockPtr<CHUNK_REMOTESYNTH> m_held = MakeLargeBlock<CHUNK_REMOTESYNTH>();  // the synthesizer's memory
  bool m_selected = false;                            // the plug-in selected a sound since the receive-all
  std::function<void(const std::string&)> meanwhile;  // what comes from the instrument as the link makes a call
  RecordingTransport::Shared m_link;                  // outlives the remote synthesizer, whose destructor still sends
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
// the records of one bank, the whole project but for the records of one bank that a dump brought, or the whole project.
enum class Sends { noBank, current, records, allBut, whole };

struct SKnowledgeCase {
  const char* what;
  std::function<void(CRemoteSynthImpl&, CHUNK_REMOTESYNTH& synthesizer)> happens;
  Sends sends;
  int bank = -1;                  // Sends::records, Sends::allBut: the bank,
  std::vector<int> records = {};  // and its records that go, or that stay (none: the bank stays whole)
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
    case Sends::allBut: {
      ASSERT_EQ(limits.size(), 1u) << "the restore sent nothing";
      const ImageBankSet bit = ImageBankBit(c.bank);
      EXPECT_EQ(limits.front().banks & ~bit, whole.banks & ~bit);
      EXPECT_TRUE(limits.front().current);
      const std::vector<bool>& part = limits.front().parts[static_cast<std::size_t>(c.bank)];
      const bool sent = (limits.front().banks & bit) != 0;
      if (c.records.empty()) {
        EXPECT_FALSE(sent) << "the bank the dump brought went";
      }
      if (!sent) return;
      ASSERT_FALSE(part.empty()) << "the bank the dump brought went whole";
      for (const int record : c.records) {
        EXPECT_FALSE(part[static_cast<std::size_t>(record)]) << record;
      }
      return;
    }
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
  using Synth = CHUNK_REMOTESYNTH;
  const auto shortMessage = [](std::vector<std::uint8_t> bytes) {
    return [bytes](CRemoteSynthImpl& s, Synth&) {
      s.OnRcvShortMsg(s.GetRemoteMidi(), 0, bytes.data(), static_cast<unsigned>(bytes.size()), eChgSource(5));
    };
  };
  // A dump the synthesizer sends on its own, of what it holds.
  const auto dump = [](std::function<int(CRemoteSynthImpl&, const Synth&)> send) {
    return [send](CRemoteSynthImpl& s, Synth& synthesizer) { EXPECT_EQ(send(s, synthesizer), 0); };
  };
  const auto message = [](std::function<void(CRemoteSynthImpl&)> receive) {
    return [receive](CRemoteSynthImpl& s, Synth&) { receive(s); };
  };
  const int tesselSlot = ImageSlotOfBank(eBankIF);
  const SKnowledgeCase cases[] = {
      // A dump the instrument starts is a person at it: everything is unknown but what the dump brings.
      {"a program dumped by the instrument",
       dump([](CRemoteSynthImpl& s, const Synth& i) {
         return s.OnRcvProgDump(s.GetRemoteMidi(), eBankIA, 5, i.programs[0][5].raw, kProgSize);
       }),
       Sends::allBut,
       kImageBankProgramSlot0,
       {5}},
      {"a program bank dumped by the instrument", dump([](CRemoteSynthImpl& s, const Synth& i) {
         return s.OnRcvProgDump(s.GetRemoteMidi(), eBankIA, -1, i.programs[0][0].raw, sizeof i.programs[0]);
       }),
       Sends::allBut, kImageBankProgramSlot0},
      {"a combination dumped by the instrument",
       dump([](CRemoteSynthImpl& s, const Synth& i) {
         return s.OnRcvCombiDump(s.GetRemoteMidi(), eBankID(2), 5, i.combis[2][5], kCombiSize);
       }),
       Sends::allBut,
       kImageBankCombi0 + 2,
       {5}},
      {"the global data dumped by the instrument", dump([](CRemoteSynthImpl& s, const Synth& i) {
         return s.OnRcvGlobalDump(s.GetRemoteMidi(), i.global, kGlobalSize);
       }),
       Sends::allBut, kImageBankGlobal},
      {"a drum kit dumped by the instrument",
       dump([](CRemoteSynthImpl& s, const Synth& i) {
         return s.OnRcvDrumkitDump(s.GetRemoteMidi(), eBankIA, 4, i.drumKits[4], kDrumKitSize);
       }),
       Sends::allBut,
       kImageBankDrumKits,
       {4}},
      {"a changed program dumped by the instrument", dump([](CRemoteSynthImpl& s, const Synth& i) {
         const auto d = Same(i.programs[0][5].raw, kProgSize, true);
         return s.OnRcvProgDump(s.GetRemoteMidi(), eBankIA, 5, d.data(), kProgSize);
       }),
       Sends::whole},
      {"a Tessel program dumped by the instrument", dump([tesselSlot](CRemoteSynthImpl& s, const Synth& i) {
         return s.OnRcvProgTesselDump(s.GetRemoteMidi(), eBankIF, 5, i.programs[tesselSlot][5].raw, kProgSize);
       }),
       Sends::whole},
      {"a song's control data dumped by the instrument", dump([](CRemoteSynthImpl& s, const Synth& i) {
         const std::uint8_t d[8] = {0, static_cast<std::uint8_t>(i.songs[3].currentTrack & 0x0F), 0, 0, 0x2E, 0xE0};
         return s.OnRcvSongCtrlDump(s.GetRemoteMidi(), 3, d, sizeof d);
       }),
       Sends::whole},
      {"a dump begun by the instrument and cut on the way",
       message([](CRemoteSynthImpl& s) { s.OnRcvUnaskedDumpBegins(s.GetRemoteMidi()); }), Sends::whole},
      // What the plug-in does itself and knows the result of.
      {"the host's selection of a sound", message([](CRemoteSynthImpl& s) {
         SOUNDINDEX sound = s.GetCurSound();
         sound.number = static_cast<std::uint8_t>((sound.number + 1) % 128);
         s.PutCurSound(sound);
         EXPECT_EQ(s.GetCurSound().number, sound.number);
       }),
       Sends::noBank},
      {"a save", message([](CRemoteSynthImpl& s) {
         std::ostringstream out;
         EXPECT_TRUE(s.SaveStream(out, kFTypeBankChunk, 0));
       }),
       Sends::noBank},
      {"a file of what the synthesizer holds, loaded", message([](CRemoteSynthImpl& s) {
         std::ostringstream out;
         EXPECT_TRUE(s.SaveStream(out, kFTypeAllData, 0));
         std::istringstream in(out.str());
         CDirtyFlagSet dirty;
         auto set = ePCMSET(-1);
         EXPECT_TRUE(s.LoadStream(in, 0, false, false, dirty, &set, nullptr));
       }),
       Sends::noBank},
      {"an edit", message([](CRemoteSynthImpl& s) { s.OnSectionDataChanged(); }), Sends::current},
      {"the editor's mode change", message([](CRemoteSynthImpl& s) { s.PutMode(eModeProgPlay); }), Sends::current},
      {"the editor's edit mode and back", message([](CRemoteSynthImpl& s) {
         const eMode mode = s.GetMode();
         s.PutMode(eModeCombiEdit);
         s.PutMode(mode);
       }),
       Sends::noBank},
      // Notes played outside the sequencer's mode change the edit buffer at most.
      {"a note played on the instrument", shortMessage({0x90, 60, 100}), Sends::current},
      // A record written by the plug-in: that record.
      {"the edited current combination written to a slot",
       message([](CRemoteSynthImpl& s) {
         s.GetRawChunk()->currentCombi[100] ^= 0x01;
         EXPECT_TRUE(s.ExecCommand(5, eModeCombiPlay, 2, 5, 0, nullptr));
       }),
       Sends::records,
       kImageBankCombi0 + 2,
       {5}},
      // A person at the instrument, who may have written any record on its panel.
      {"a sound chosen on the instrument",
       message([](CRemoteSynthImpl& s) { s.OnRcvProgramChange(s.GetRemoteMidi(), eBankID(0), 9); }), Sends::whole},
      {"a song selected on the instrument", shortMessage({0xF3, 4}), Sends::whole},
      {"a value changed on the instrument",
       message([](CRemoteSynthImpl& s) { s.OnRcvParamChange(s.GetRemoteMidi(), eModeProgPlay, 0x1100, 5); }),
       Sends::whole},
      {"a drum kit value changed on the instrument",
       message([](CRemoteSynthImpl& s) { s.OnRcvDrumkitParamChange(s.GetRemoteMidi(), 4, 36, 0, 5); }), Sends::whole},
      {"the volume turned on the instrument",
       message([](CRemoteSynthImpl& s) { s.OnRcvMasterVolumeChange(s.GetRemoteMidi(), 90); }), Sends::whole},
      {"a mode chosen on the instrument",
       message([](CRemoteSynthImpl& s) { s.OnRcvModeChange(s.GetRemoteMidi(), eModeProgPlay); }), Sends::whole},
      {"a note played in the sequencer's mode", message([](CRemoteSynthImpl& s) {
         s.PutMode(eModeMulti);
         const std::uint8_t note[3] = {0x90, 60, 100};
         s.OnRcvShortMsg(s.GetRemoteMidi(), 0, note, 3, eChgSource(5));
         s.PutMode(eModeCombiPlay);
       }),
       Sends::whole},
      {"samples loaded on the instrument", message([](CRemoteSynthImpl& s) { s.OnRcvNotifyExPCMBankChanged(); }),
       Sends::whole},
      {"a user effect changed on the instrument", message([](CRemoteSynthImpl& s) { s.OnRcvNotifyUserGEChanged(0); }),
       Sends::whole},
      // What the instrument does without a word shows in its state, which the restore asks for.
      {"the instrument's edit buffer initialized",
       [](CRemoteSynthImpl&, Synth& i) { std::memset(i.currentCombi, 0, kCombiSize); }, Sends::whole},
      {"a file loaded from the instrument's storage, with its global data",
       [](CRemoteSynthImpl&, Synth& i) { i.global[200] ^= 0x01; }, Sends::whole},
      {"a mode change of the instrument's that never came",
       [](CRemoteSynthImpl&, Synth& i) { i.mode = i.mode == eModeProgPlay ? eModeCombiPlay : eModeProgPlay; },
       Sends::whole},
      // Transfers the plug-in does not follow record by record.
      {"the editor's Transmit All",
       message([](CRemoteSynthImpl& s) { EXPECT_TRUE(s.ExecCommand(1, 0, 0, 0, 0, nullptr)); }), Sends::whole},
      {"an audition", message([](CRemoteSynthImpl& s) {
         EXPECT_TRUE(s.BeginAudition(kAudCurSound));
         s.EndAudition(false);
       }),
       Sends::whole},
      // The instrument's clock and active sensing run all the time and say nothing of its use.
      {"the instrument's clock", shortMessage({0xF8}), Sends::noBank},
      {"the instrument's active sensing", shortMessage({0xFE}), Sends::noBank},
  };
  for (const SKnowledgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    KnowledgeRig rig;
    rig.ReceiveAllEnds();
    c.happens(*rig.m_synth, *rig.m_held);
    ExpectSends(c, rig.Restore(), whole);
  }
}

// In program mode from before the receive-all, the host selects the next program.
void HostSelectsTheNextProgram(KnowledgeRig& rig) {
  CRemoteSynthImpl& s = *rig.m_synth;
  s.OnRcvModeChange(s.GetRemoteMidi(), eModeProgPlay);
  rig.ReceiveAllEnds();
  SOUNDINDEX sound = s.GetCurSound();
  sound.number = static_cast<std::uint8_t>((sound.number + 1) % 128);
  s.PutCurSound(sound);
  EXPECT_EQ(s.GetCurSound().number, sound.number);
}

// The program the host selects in program mode is loaded as the synthesizer loads it (its tone adjust reset): the
// current sounds stay known, and what the synthesizer answers of them agrees.
TEST(RestoreKnowledge, TheHostsProgramSelectionKeepsTheCurrentSoundsKnown) {
  KnowledgeRig rig;
  HostSelectsTheNextProgram(rig);
  ExpectNoBank(rig.Restore());
}

// No answer to the requests for its state: nothing known is relied on.
TEST(RestoreKnowledge, ASynthesizerThatDoesNotAnswerForItsStateIsSentTheWholeProject) {
  const CRemoteSynthImpl::SSendLimit whole = Whole();
  for (const char* request : {"ModeAndStateReq", "GlobalDumpReq", "CurProgDumpReq", "CurSongTimbreDumpReq"}) {
    SCOPED_TRACE(request);
    KnowledgeRig rig;
    rig.ReceiveAllEnds();
    rig.m_link.statuses[request] = {-1};
    ExpectWhole(rig.Restore(), whole);
  }
}

// A Cancel, the instance's close or the link's loss while a request of the check is out ends the restore as during its
// send: the request's answer is not taken for a missing one, nothing more goes (no request, no bank), and the restore
// ends as a send so ended does: kept to be sent, the link kept after a Cancel and given up otherwise, and told.
TEST(RestoreKnowledge, ACancelACloseOrALostLinkDuringTheStateCheckEndsTheRestoreThere) {
  using Link = RecordingTransport::Shared;
  const struct {
    const char* what;
    const char* request;                       // the check's request it lands on
    std::function<std::int32_t(Link&)> lands;  // what it does to the link, and the request's status
    const char* told;                          // words of the notice
    bool connected;                            // after the restore
  } cases[] = {
      {"a Cancel on the request for the global data", "GlobalDumpReq",
       [](Link& link) {
         ++link.userCancels;
         return kStatusCanceled;
       },
       "was cancelled", true},
      {"a Cancel on the request for the current song", "CurSongTimbreDumpReq",
       [](Link& link) {
         ++link.userCancels;
         return kStatusCanceled;
       },
       "was cancelled", true},
      {"the instance's close", "CurProgDumpReq",
       [](Link& link) {
         link.closing = true;
         return kStatusCanceled;
       },
       "the plug-in was closed", false},
      {"the link's loss", "GlobalDumpReq",
       [](Link& link) {
         link.linkUp = false;
         return kStatusFailed;
       },
       "the link was lost", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KnowledgeRig rig;
    rig.ReceiveAllEnds();
    // The project differs from the synthesizer in one record: the check runs before that record would go alone.
    rig.m_synth->GetRawChunk()->combis[2][5][30] ^= 0x01;
    std::ostringstream out;
    ASSERT_TRUE(rig.m_synth->SaveStream(out, kFTypeBankChunk, 0));
    rig.m_synth->GetRawChunk()->combis[2][5][30] ^= 0x01;
    rig.m_project = out.str();
    std::size_t landed = 0;
    rig.m_link.onCall = [&](const std::string& name) {
      if (name != c.request) return rig.Answer(name);
      landed = rig.m_link.calls.size();
      rig.m_link.statuses[name] = {c.lands(rig.m_link)};
    };
    EXPECT_TRUE(rig.Restore().empty()) << "the restore sent banks after it";
    ASSERT_NE(landed, 0u) << "the check never made the request";
    for (std::size_t i = landed; i < rig.m_link.calls.size(); ++i) {
      const std::string& call = rig.m_link.calls[i];
      EXPECT_TRUE(call.find("Req") == std::string::npos && call.find("Dump") == std::string::npos) << call;
    }
    EXPECT_TRUE(rig.m_synth->GetRecallPending()) << "the project is not kept to be sent";
    EXPECT_EQ(rig.m_synth->GetConnected(), c.connected);
    const std::string notice = rig.m_synth->TakeRestoreNotice();
    EXPECT_NE(notice.find(c.told), std::string::npos) << notice;
    EXPECT_NE(std::memcmp(rig.m_synth->GetRawChunk()->combis[2][5], rig.m_held->combis[2][5], kCombiSize), 0)
        << "the instance does not hold the project";
  }
}

// While the check runs, the instrument dumps global data its user has just changed (its answers to the check come late
// on a real instrument). Only the answer to each request is the check's: the instrument's dump is a person at it, and
// its data. The restore sends the whole project, which leaves the synthesizer's global data where it is, and the
// instance ends holding the global data the instrument dumped, as the synthesizer does.
TEST(RestoreKnowledge, TheInstrumentsOwnGlobalDumpDuringTheStateCheckIsItsDataNotAnAnswer) {
  const CRemoteSynthImpl::SSendLimit whole = Whole();
  const struct {
    const char* what;
    const char* request;  // the check's request out when it comes, after that request's answer
  } cases[] = {
      {"during the request for the mode", "ModeAndStateReq"},
      {"after the answer to the request for the global data", "GlobalDumpReq"},
      {"during the request for the current program", "CurProgDumpReq"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KnowledgeRig rig;
    rig.ReceiveAllEnds();
    rig.m_link.onCall = [&](const std::string& name) {
      rig.Answer(name);
      if (name != c.request) return;
      rig.m_held->global[200] ^= 0x01;
      rig.m_link.ownDump = true;
      EXPECT_EQ(rig.m_synth->OnRcvGlobalDump(rig.m_synth->GetRemoteMidi(), rig.m_held->global, kGlobalSize), 0);
      rig.m_link.ownDump = false;
    };
    const auto limits = rig.Restore();
    ExpectWhole(limits, whole);
    ASSERT_EQ(limits.size(), 1u);
    EXPECT_EQ(limits.front().banks & ImageBankBit(kImageBankGlobal), 0u) << "the restore sends the global data";
    // The host holds the restored state: what the instrument dumped beside the restore comes in.
    rig.m_synth->ApplyDumpsBesideRestore();
    EXPECT_EQ(std::memcmp(rig.m_synth->GetRawChunk()->global, rig.m_held->global, kGlobalSize), 0)
        << "the instance's global data is not the synthesizer's";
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
  HostSelectsTheNextProgram(rig);
  ExpectNoBank(rig.Restore());
  EXPECT_FALSE(rig.m_synth->GetRecallPending()) << "the project waits for banks the synthesizer holds";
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
  // The synthesizer holds what the receive-all brought: its state answers so.
  auto held = MakeLargeBlock<CHUNK_REMOTESYNTH>();
  *held = *synth.GetRawChunk();
  link.mode = held->mode;
  link.onCall = [&](const std::string& name) { AnswerState(synth, name, *held, *held); };
  std::ostringstream out;
  ASSERT_TRUE(synth.SaveStream(out, kFTypeBankChunk, 0));
  std::vector<CRemoteSynthImpl::SSendLimit> limits;
  bench.m_bulk->onSendAllSelected = [&] { limits.push_back(synth.GetSendLimit()); };
  std::istringstream in(out.str());
  ASSERT_TRUE(synth.LoadStreamFromHost(in, false, false));
  EXPECT_TRUE(limits.empty()) << "the synthesizer holds the project: nothing to send";
}

// A knob turned on the instrument: a person at it, who may have written any record on its panel.
void TurnAKnob(CRemoteSynthImpl& s) { s.OnRcvParamChange(s.GetRemoteMidi(), eModeProgPlay, 0x1100, 5); }

bool Dumps(const std::vector<std::string>& dumps, const std::string& record) {
  return std::any_of(dumps.begin(), dumps.end(), [&](const std::string& d) { return d.rfind(record, 0) == 0; });
}

// After a knob the restore sends every record of the project; what the synthesizer acknowledged of that send is known
// held as it went, so the restores after it send no stored record but the Tessel program (a record of the board's bank
// goes in part, and is not known from it). A knob turned again: the next sends all again.
TEST(RestoreKnowledge, WhatTheSynthesizerAcknowledgedOfARestoreAfterAKnobServesTheRestoresAfterIt) {
  const int tesselSlot = ImageSlotOfBank(eBankIF);
  const std::vector<std::string> tesselProgram = {"ProgDump " + std::to_string(eBankIF) + " 5 4208 0"};
  KnowledgeRig rig(true);
  ASSERT_NE(rig.m_synth->GetRawChunk()->programs[tesselSlot][5].raw[100], 0);
  rig.ReceiveAllEnds();
  EXPECT_TRUE(rig.RestoreDumps().empty()) << "the synthesizer holds the project: nothing to send";
  TurnAKnob(*rig.m_synth);
  const std::vector<std::string> whole = rig.RestoreDumps();
  EXPECT_TRUE(Dumps(whole, "CombiDump 2 5 ")) << "the restore after a knob sent no more than before it";
  EXPECT_TRUE(Dumps(whole, "ProgDump 3 7 "));
  EXPECT_TRUE(Dumps(whole, tesselProgram.front()));
  for (int again = 1; again <= 3; ++again) {
    SCOPED_TRACE(again);
    EXPECT_EQ(rig.RestoreDumps(), tesselProgram);
  }
  TurnAKnob(*rig.m_synth);
  EXPECT_EQ(rig.RestoreDumps(), whole);
}

// What a send of the plug-in's leaves unknown: all of it when a sign of a person came while it ran; a record the
// synthesizer refused (an error answer, which ends the send) and what the send never reached; a song it has not. The
// restore after sends those records again, and what the synthesizer acknowledged of the send before it not.
TEST(RestoreKnowledge, WhatTheSynthesizerDidNotAcknowledgeOfASendStaysUnknown) {
  struct Case {
    const char* what;
    std::function<void(KnowledgeRig&)> sends;  // after the knob
    std::vector<std::string> again;            // records the next restore sends (empty: as many as the first)
    std::vector<std::string> notAgain;         // records it does not
  };
  const auto restore = [](KnowledgeRig& rig) { rig.RestoreDumps(); };
  constexpr auto kRefused = static_cast<std::int32_t>(0xC0000002u);  // the synthesizer's error answer to a dump
  const Case cases[] = {
      {"a knob turned while the restore's send runs",
       [&](KnowledgeRig& rig) {
         rig.meanwhile = [&rig](const std::string& call) {
           if (call == "CombiDump") TurnAKnob(*rig.m_synth);
         };
         restore(rig);
         rig.meanwhile = nullptr;
       },
       {},
       {}},
      {"a combination refused by Transmit All",
       [](KnowledgeRig& rig) {
         rig.m_link.statuses["CombiDump"] = {kRefused};
         EXPECT_FALSE(rig.m_synth->ExecCommand(1, 0, 0, 0, 0, nullptr));
       },
       {"CombiDump 2 5 ", "CombiDump 2 9 ", "DrumkitDump "},
       {"ProgDump 0 5 ", "ProgDump 3 7 "}},
      {"a song the synthesizer has not",
       [&](KnowledgeRig& rig) {
         rig.m_link.statuses["SongSetDump"] = {kStatusNoControl};
         restore(rig);
       },
       {"SongSetDump 3 "},
       {"ProgDump 0 5 ", "ProgDump 3 7 ", "CombiDump ", "DrumkitDump ", "GlobalDump "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KnowledgeRig rig(true);
    rig.m_synth->GetRawChunk()->songs[3].timbreSet[100] = 0x42;
    rig.SaveProject();
    rig.ReceiveAllEnds();
    TurnAKnob(*rig.m_synth);
    c.sends(rig);
    const std::vector<std::string> dumps = rig.RestoreDumps();
    if (c.again.empty()) {
      TurnAKnob(*rig.m_synth);
      EXPECT_EQ(dumps, rig.RestoreDumps()) << "the restore after it sent less than one after a knob";
    }
    for (const std::string& record : c.again) EXPECT_TRUE(Dumps(dumps, record)) << record;
    for (const std::string& record : c.notAgain) EXPECT_FALSE(Dumps(dumps, record)) << record;
  }
}

// The editor's Writes and transfers of sounds after a knob: what the synthesizer acknowledged of them it holds as
// written, and the restore of the project saved after them leaves that record out; what it refused goes. The other
// records of data go either way.
TEST(RestoreKnowledge, WhatTheSynthesizerAcknowledgedOfTheEditorsWritesAndTransfersIsKnown) {
  struct Case {
    const char* what;
    const char* refused;  // the call the synthesizer answers with an error
    std::function<void(CRemoteSynthImpl&, CHUNK_REMOTESYNTH&)> does;
    int bank;
    int record;
  };
  constexpr int kStored = 2;  // the sound commands' flag: the stored sounds
  const Case cases[] = {
      {"the current combination written to a slot", "CombiWriteReq",
       [](CRemoteSynthImpl& s, CHUNK_REMOTESYNTH& image) {
         image.currentCombi[100] ^= 0x01;
         s.ExecCommand(5, eModeCombiPlay, 2, 5, 0, nullptr);
       },
       kImageBankCombi0 + 2, 5},
      {"the current program written to a slot", "ProgWriteReq",
       [](CRemoteSynthImpl& s, CHUNK_REMOTESYNTH& image) {
         image.currentProgram.raw[100] ^= 0x01;
         s.ExecCommand(5, eModeProgPlay, eBankIA, 5, 0, nullptr);
       },
       kImageBankProgramSlot0, 5},
      {"a combination transmitted", "CombiDump",
       [&](CRemoteSynthImpl& s, CHUNK_REMOTESYNTH& image) {
         image.combis[2][5][30] ^= 0x01;
         s.ExecCommand(3, eModeCombiPlay, 2, 5, kStored, nullptr);
       },
       kImageBankCombi0 + 2, 5},
      {"a program transmitted", "ProgDump",
       [&](CRemoteSynthImpl& s, CHUNK_REMOTESYNTH& image) {
         image.programs[0][5].raw[30] ^= 0x01;
         s.ExecCommand(3, eModeProgPlay, eBankIA, 5, kStored, nullptr);
       },
       kImageBankProgramSlot0, 5},
      {"a combination bank transmitted", "CombiDump",
       [&](CRemoteSynthImpl& s, CHUNK_REMOTESYNTH& image) {
         image.combis[2][9][30] ^= 0x01;
         s.ExecCommand(3, eModeCombiPlay, 2, -1, kStored, nullptr);
       },
       kImageBankCombi0 + 2, 9},
  };
  for (const Case& c : cases) {
    for (const bool refused : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (refused ? ", refused" : ""));
      KnowledgeRig rig;
      rig.ReceiveAllEnds();
      // The synthesizer answers for its current sounds with what the plug-in sent it.
      rig.m_selected = true;
      TurnAKnob(*rig.m_synth);
      if (refused) rig.m_link.statuses[c.refused] = {static_cast<std::int32_t>(0xC0000002u)};
      c.does(*rig.m_synth, *rig.m_synth->GetRawChunk());
      rig.SaveProject();
      const auto limits = rig.Restore();
      ASSERT_EQ(limits.size(), 1u) << "the restore sent nothing";
      const CRemoteSynthImpl::SSendLimit& limit = limits.front();
      const std::vector<bool>& part = limit.parts[static_cast<std::size_t>(c.bank)];
      const bool sent =
          (limit.banks & ImageBankBit(c.bank)) != 0 && (part.empty() || part[static_cast<std::size_t>(c.record)]);
      EXPECT_EQ(sent, refused);
      EXPECT_NE(limit.banks & ProgramSlotBit(3), 0u) << "a record no send reached was taken for known";
    }
  }
}

}  // namespace
}  // namespace Z6200::test
