// A host's project restored and saved again: the banks it carried stay in the next chunk whatever the setup's bank
// switches select, a file's banks are kept the same way, and the trailer's set is checked against the chunk's
// records and read back as it was.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "files/BankFilter.h"
#include "files/BigEndian.h"
#include "files/CDirtyFlagSet.h"
#include "files/NativeStreamReader.h"
#include "files/PersistParams.h"
#include "remote/synth/RemoteSynthBulkTables.h"
#include "tests/files/ChunkTrailer.h"
#include "tests/remote/synth/RecordingTransport.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"

namespace Z6200::test {
namespace {

// Data in a few banks of every kind that the switches select, and in the current sounds.
void Mark(CHUNK_REMOTESYNTH& image, std::uint8_t mark) {
  image.programs[0][0].raw[100] = mark;
  image.programs[7][3].raw[100] = mark;
  image.currentProgram.raw[100] = mark;
  image.combis[0][0][100] = mark;
  image.combis[2][5][100] = mark;
  image.combis[9][1][100] = mark;
  image.currentCombi[100] = mark;
  image.songs[0].timbreSet[100] = mark;
  image.currentSongTimbre[100] = mark;
  image.drumKits[9][100] = mark;
}

// The switches that select no bank at all (a newcomer's), or every bank.
void SelectAll(CRemoteSynthImpl& synth, bool all) {
  ISection* setup = synth.GetSetup();
  setup->PutParamI(setupid::kAllSw, all ? 1 : 0);
  for (int id : {bulktables::kFilterProgSw, bulktables::kFilterCombiSw, bulktables::kFilterMultiSw,
                 bulktables::kFilterDrumkitSw, bulktables::kFilterFormantMotionSw})
    setup->PutParamI(id, 0);
  for (int i = 0; i < kImageProgBankCount; ++i)
    setup->PutParamI(bulktables::kFilterProgBankSw + i * bulktables::kFilterBankStep, 0);
  for (int i = 0; i < kCombiBankCount; ++i)
    setup->PutParamI(bulktables::kFilterCombiBankSw + i * bulktables::kFilterBankStep, 0);
}

std::string Saved(CRemoteSynthImpl& synth, FTYPE type = kFTypeBankChunk) {
  std::ostringstream out;
  EXPECT_TRUE(synth.SaveStream(out, type, 0));
  return out.str();
}

// Byte for byte; told by size, trailer and first difference.
void ExpectSame(const std::string& got, const std::string& want, const char* what) {
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  EXPECT_TRUE(got == want) << what << ": " << got.size() << " bytes for " << want.size() << ", trailer " << std::hex
                           << WordOf(got) << " for " << WordOf(want) << ", first difference at " << std::dec << at;
}

// A remote synthesizer on a recording transport whose image holds what the synthesizer sent.
class Rig {
public:
  explicit Rig(bool all) {
    m_synth = &m_bench.Make(std::make_unique<RecordingTransport>(m_link));
    SelectAll(*m_synth, all);
    Mark(*m_synth->GetRawChunk(), 0x77);
  }
  bool Restore(const std::string& chunk) {
    std::istringstream in(chunk);
    return m_synth->LoadStreamFromHost(in, false, false);
  }

  RecordingTransport::Shared m_link;  // outlives the remote synthesizer, whose destructor still sends
  RemoteSynthBench m_bench;
  CRemoteSynthImpl* m_synth = nullptr;
};

// The project as an instance with every bank selected saves it, its banks with data marked 0x31.
std::string Project() {
  Rig source(true);
  Mark(*source.m_synth->GetRawChunk(), 0x31);
  return Saved(*source.m_synth);
}

TEST(ProjectBanks, AProjectRestoredUnderSwitchesThatSelectNoBankIsWholeInTheNextChunk) {
  const std::string project = Project();
  for (bool live : {false, true}) {
    SCOPED_TRACE(live ? "live" : "offline");
    Rig rig(false);
    if (live) {
      ASSERT_TRUE(rig.m_synth->Connect(false, false));
    }
    ASSERT_TRUE(rig.Restore(project));
    EXPECT_EQ(rig.m_synth->GetRawChunk()->combis[9][1][100], 0x31);
    ExpectSame(Saved(*rig.m_synth), project, "the next chunk is the project as it was restored");
    // Switches turned on that select part of what the project carried change nothing of it.
    rig.m_synth->GetSetup()->PutParamI(bulktables::kFilterCombiSw, 1);
    rig.m_synth->GetSetup()->PutParamI(bulktables::kFilterCombiBankSw, 1);
    ExpectSame(Saved(*rig.m_synth), project, "");
  }
}

// A file's banks are the user's data as a project's are: kept in the next chunk with no switch on, until a project
// restored next replaces them.
TEST(ProjectBanks, AFilesBanksStayInTheNextChunkWithNoSwitchOn) {
  Rig source(true);
  Mark(*source.m_synth->GetRawChunk(), 0x42);
  source.m_synth->GetRawChunk()->combiSelection.bank = 9;
  const std::string bank = Saved(*source.m_synth, kFTypeCombinationBank);

  Rig rig(false);
  const std::string before = Saved(*rig.m_synth);
  std::istringstream in(bank);
  CDirtyFlagSet dirty;
  auto set = ePCMSET(-1);
  ASSERT_TRUE(rig.m_synth->LoadStream(in, 9, false, false, dirty, &set, nullptr));
  const std::string after = Saved(*rig.m_synth);
  EXPECT_GT(after.size(), before.size());
  auto image = std::make_unique<CHUNK_REMOTESYNTH>();
  PERSISTPARAMS read{};
  read.pChunk = image.get();
  CDirtyFlagSet marks;
  std::istringstream chunk(after);
  ASSERT_TRUE(PersistLoadStream(chunk, 0, &read, marks, ePCMSET(1), &set));
  EXPECT_EQ(CarriedBanks(read.filter), CombiBankBit(9));
  EXPECT_EQ(image->combis[9][1][100], 0x42);
  EXPECT_NE(read.heldBanks & CombiBankBit(9), 0u) << "recorded as data";

  // A project restored next is what the image carries from then on.
  const std::string project = Project();
  ASSERT_TRUE(rig.Restore(project));
  ExpectSame(Saved(*rig.m_synth), project, "");
}

// The next chunk read back: its image and what it carries.
std::unique_ptr<CHUNK_REMOTESYNTH> ImageOf(const std::string& chunk, ImageBankSet* carried) {
  auto image = std::make_unique<CHUNK_REMOTESYNTH>();
  PERSISTPARAMS read{};
  read.pChunk = image.get();
  CDirtyFlagSet marks;
  auto set = ePCMSET(-1);
  std::istringstream in(chunk);
  if (!PersistLoadStream(in, 0, &read, marks, ePCMSET(1), &set)) return nullptr;
  *carried = CarriedBanks(read.filter);
  return image;
}

// An edit made while no synthesizer is connected is nowhere but in the editor: with no switch on, its bank stays in
// the next chunk as a file's does, and reads back as it was at every reopen. Online the synthesizer holds the edit,
// and a kit tried in an audition and given up is no edit: neither widens the chunk.
TEST(ProjectBanks, AnEditMadeOfflineStaysInTheNextChunkWithNoSwitchOn) {
  enum class EEdit { kEdit, kTriedAndKept, kTriedAndGivenUp };
  const struct {
    const char* what;
    bool live;
    EEdit edit;
    bool carried;
  } cases[] = {
      {"an edit offline", false, EEdit::kEdit, true},
      {"an edit online", true, EEdit::kEdit, false},
      {"a trial offline, kept", false, EEdit::kTriedAndKept, true},
      {"a trial offline, given up", false, EEdit::kTriedAndGivenUp, false},
  };
  constexpr char kEdited[] = "Kit edited";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(false);
    CRemoteSynthImpl& synth = *rig.m_synth;
    if (c.live) {
      ASSERT_TRUE(synth.Connect(false, false));
    }
    const std::string before = Saved(synth);
    const bool trial = c.edit != EEdit::kEdit;
    if (trial) {
      synth.OnRcvModeChange(nullptr, eMode(6));  // global mode, where kits are tried
      ASSERT_TRUE(synth.BeginAudition(kAudDrumKit));
    }
    synth.GetDrumKits()->Select(0, 0);
    synth.GetDrumKits()->RawPut(kEdited, 0, sizeof kEdited - 1);
    if (trial) {
      ASSERT_TRUE(synth.EndAudition(c.edit == EEdit::kTriedAndKept));
    }
    const std::string after = Saved(synth);
    ImageBankSet carried = 0;
    const auto image = ImageOf(after, &carried);
    ASSERT_NE(image, nullptr);
    if (!c.carried) {
      EXPECT_EQ(carried, 0u) << "the chunk carries a bank";
      if (c.edit == EEdit::kTriedAndGivenUp) ExpectSame(after, before, "the chunk after the trial");
      continue;
    }
    EXPECT_EQ(carried, ImageBankBit(kImageBankDrumKits));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->drumKits[0]), sizeof kEdited - 1), kEdited);
    EXPECT_NE(WordOf(after) & ImageBankBit(kImageBankDrumKits), 0u) << "recorded as data";
    for (const bool live : {false, true}) {
      SCOPED_TRACE(live ? "reopened online" : "reopened offline");
      Rig reopened(false);
      if (live) {
        ASSERT_TRUE(reopened.m_synth->Connect(false, false));
      }
      testing::internal::CaptureStdout();  // online, the switches leave the kits waiting, which is said
      ASSERT_TRUE(reopened.Restore(after));
      testing::internal::GetCapturedStdout();
      ExpectSame(Saved(*reopened.m_synth), after, "the next chunk");
    }
  }
}

// A song made or renamed in the editor offline writes no section, but is an edit all the same: the project carries
// the songs, and a reopen reads the name back.
TEST(ProjectBanks, ASongMadeOrRenamedOfflineStaysInTheNextChunkWithNoSwitchOn) {
  constexpr char kName[] = "Made offline";
  const struct {
    const char* what;
    bool live;
    bool made;  // else renamed
    bool carried;
  } cases[] = {
      {"a song made offline", false, true, true},
      {"a song renamed offline", false, false, true},
      {"a song renamed online", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(false);
    CRemoteSynthImpl& synth = *rig.m_synth;
    if (c.live) {
      ASSERT_TRUE(synth.Connect(false, false));
    }
    if (c.made) synth.SetMultiEmptyStat(7);
    synth.RenameMultiName(7, const_cast<char*>(kName));
    const std::string after = Saved(synth);
    ImageBankSet carried = 0;
    const auto image = ImageOf(after, &carried);
    ASSERT_NE(image, nullptr);
    if (!c.carried) {
      EXPECT_EQ(carried, 0u) << "the chunk carries a bank";
      continue;
    }
    EXPECT_EQ(carried, ImageBankBit(kImageBankSongs));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->songs[7].timbreSet), sizeof kName - 1), kName);
    Rig reopened(false);
    ASSERT_TRUE(reopened.Restore(after));
    ExpectSame(Saved(*reopened.m_synth), after, "the next chunk");
  }
}

// The trailer's set is checked against the chunk: a bank it says holds no data is left to the image only while the
// chunk holds the initial records there. Its word for banks the chunk does not carry (the global data) reads back as
// the project gave it.
TEST(ProjectBanks, TheTrailersSetIsBelievedOnlyWhereTheChunkAgreesAndReadsBackAsItWas) {
  const std::string project = Project();
  ASSERT_EQ(WordOf(project) & CombiBankBit(2), CombiBankBit(2));
  ASSERT_EQ(WordOf(project) & CombiBankBit(4), 0u) << "bank 4 holds the initial records";
  const struct {
    const char* what;
    std::uint32_t word;
  } contradictions[] = {
      {"recorded, none held", kImageBankSetRecorded},
      {"bank 2 marked without data", WordOf(project) & ~CombiBankBit(2)},
  };
  for (const auto& c : contradictions) {
    SCOPED_TRACE(c.what);
    Rig rig(true);
    rig.m_synth->GetRawChunk()->combis[4][0][100] = 0x77;
    ASSERT_TRUE(rig.Restore(WithWord(project, c.word)));
    const CHUNK_REMOTESYNTH& image = *rig.m_synth->GetRawChunk();
    EXPECT_EQ(image.combis[2][5][100], 0x31) << "the project's bank";
    EXPECT_EQ(image.programs[7][3].raw[100], 0x31);
    EXPECT_EQ(image.combis[4][0][100], 0x77) << "no data there: the image's bank stays";
  }
  // A bank the chunk does not carry: the restoring image's own state of it never shows.
  for (const bool globalHeld : {false, true}) {
    SCOPED_TRACE(globalHeld ? "the image holds global data" : "the image's global data is initial");
    const std::uint32_t word = globalHeld ? WordOf(project) & ~ImageBankBit(kImageBankGlobal)
                                          : WordOf(project) | ImageBankBit(kImageBankGlobal);
    const std::string chunk = WithWord(project, word);
    Rig rig(true);
    if (globalHeld) rig.m_synth->GetRawChunk()->global[10] ^= 1;
    ASSERT_TRUE(rig.Restore(chunk));
    EXPECT_EQ(WordOf(Saved(*rig.m_synth)), word);
    ExpectSame(Saved(*rig.m_synth), chunk, "");
  }
}

}  // namespace
}  // namespace Z6200::test
