// What reaches the simulated synthesizer's memory, record by record, from every path that sends the image or a host's
// project: a restore under ALL and under the switches, a recall at the connection, Transmit All once and again, and
// Transmit All after reopening a project that carries no bank. Only records with data go (the project's edits, what
// the synthesizer sent, a record set to the initial one on purpose); no record of the editor's initial fill lands
// over the synthesizer's own.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "files/CDirtyFlagSet.h"
#include "remote/link/CriticalSectionLock.h"
#include "remote/link/SysExWire.h"
#include "remote/synth/RemoteSynthBulkTables.h"
#include "tests/files/ChunkTrailer.h"
#include "tests/remote/link/SessionTestSupport.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"
#include "tools/simsynth/SimMessages.h"

namespace Z6200::test {
namespace {

// A record of the synthesizer's stored memory: "program 00 005" (slot, number), "combination 01 007", "drum kit 003",
// "formant motion 002".
std::string Name(const char* kind, int bank, int number) {
  char text[48];
  if (bank < 0)
    std::snprintf(text, sizeof text, "%s %03d", kind, number);
  else
    std::snprintf(text, sizeof text, "%s %02d %03d", kind, bank, number);
  return text;
}

// Calls visit(name, offset, size) for every program, combination, drum kit and formant motion of the image.
void EachRecord(const std::function<void(const std::string&, std::size_t, std::size_t)>& visit) {
  for (int slot = 0; slot < kImageProgBankCount; ++slot)
    for (int n = 0; n < kSoundsPerBank; ++n)
      visit(Name("program", slot, n), offsetof(CHUNK_REMOTESYNTH, programs) + (slot * kSoundsPerBank + n) * kProgSize,
            kProgSize);
  for (int bank = 0; bank < kCombiBankCount; ++bank)
    for (int n = 0; n < kSoundsPerBank; ++n)
      visit(Name("combination", bank, n),
            offsetof(CHUNK_REMOTESYNTH, combis) + (bank * kSoundsPerBank + n) * kCombiSize, kCombiSize);
  for (int n = 0; n < kDrumKitCount; ++n)
    visit(Name("drum kit", -1, n), offsetof(CHUNK_REMOTESYNTH, drumKits) + n * kDrumKitSize, kDrumKitSize);
  for (int n = 0; n < kFormantMotionCount; ++n)
    visit(Name("formant motion", -1, n), offsetof(CHUNK_REMOTESYNTH, formantMotions) + n * kFormantMotionSize,
          kFormantMotionSize);
}

std::size_t Lines(const std::string& said, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) ++count;
  return count;
}

const std::uint8_t* At(const CHUNK_REMOTESYNTH& image, std::size_t offset) {
  return reinterpret_cast<const std::uint8_t*>(&image) + offset;
}

// The records whose bytes differ between two images.
std::set<std::string> Changed(const CHUNK_REMOTESYNTH& before, const CHUNK_REMOTESYNTH& after) {
  std::set<std::string> changed;
  EachRecord([&](const std::string& name, std::size_t offset, std::size_t size) {
    if (std::memcmp(At(before, offset), At(after, offset), size) != 0) changed.insert(name);
  });
  return changed;
}

// The project's edits: one record in program bank I-A, combination bank I-B, the drum kits and the formant motions,
// each bank held in part; the byte written is the project's.
constexpr std::uint8_t kProjectByte = 0x31;
void EditProject(CHUNK_REMOTESYNTH& image) {
  image.programs[0][5].raw[100] = kProjectByte;
  image.combis[1][7][100] = kProjectByte;
  image.drumKits[3][100] = kProjectByte;
  image.formantMotions[2][100] = kProjectByte;
}
const std::set<std::string> kProjectRecords = {"program 00 005", "combination 01 007", "drum kit 003",
                                               "formant motion 002"};

enum class Switches { kDefault, kAll, kProjectBanks, kSongs };

class HeldRecordsSend : public ::testing::Test {
protected:
  HeldRecordsSend() {
    m_sim = &m_bench.m_sims.Add();
    m_bench.m_realBulk = true;
  }

  // A new instance (the one before goes), offline until Connect.
  CRemoteSynthImpl& Make(Switches switches) {
    CRemoteSynthImpl& synth = m_bench.Make();
    for (int id : {setupid::kAutoSyncPCMBank, setupid::kAutoSyncUserGE, setupid::kAutoSyncUserDrumPat})
      m_bench.SetSetup(id, 0);
    m_bench.SetSetup(setupid::kAllSw, switches == Switches::kAll ? 1 : 0);
    if (switches == Switches::kProjectBanks) {
      using namespace bulktables;
      for (int id : {kFilterProgSw, kFilterProgBankSw, kFilterCombiSw, kFilterCombiBankSw + kFilterBankStep,
                     kFilterDrumkitSw, kFilterFormantMotionSw})
        m_bench.SetSetup(id, 1);
    }
    if (switches == Switches::kSongs) m_bench.SetSetup(bulktables::kFilterMultiSw, 1);
    return synth;
  }
  // The synthesizer's own data: the editor's initial image with every record marked as its own.
  void FillSynthesizer() {
    CRemoteSynthImpl& fresh = m_bench.Make();
    m_sim->ChangeSilently([&](CHUNK_REMOTESYNTH& image) {
      image = *fresh.GetRawChunk();
      EachRecord([&](const std::string&, std::size_t offset, std::size_t) {
        reinterpret_cast<std::uint8_t*>(&image)[offset + 100] = 0x5A;
      });
    });
  }
  // A project as an offline instance under the switches saves it, edited as EditProject does.
  std::string OfflineProject(Switches switches) {
    CRemoteSynthImpl& source = Make(switches);
    EditProject(*source.GetRawChunk());
    return Saved(source);
  }
  static std::string Saved(CRemoteSynthImpl& synth) {
    std::ostringstream out;
    EXPECT_TRUE(synth.SaveStream(out, kFTypeBankChunk, 0));
    return out.str();
  }
  static bool Restore(CRemoteSynthImpl& synth, const std::string& chunk) {
    std::istringstream in(chunk);
    return synth.LoadStreamFromHost(in, false, false);
  }
  static bool TransmitAll(CRemoteSynthImpl& synth) {
    unsigned long status = 0;
    return synth.ExecCommand(1, 0, 0, 0, 0, &status);
  }
  std::unique_ptr<CHUNK_REMOTESYNTH> SynthesizerMemory() { return std::make_unique<CHUNK_REMOTESYNTH>(m_sim->Image()); }
  // Every record in expected now holds the project's byte; every other one is as it was.
  void ExpectOnlyChanged(const CHUNK_REMOTESYNTH& before, const std::set<std::string>& expected) {
    EXPECT_EQ(Changed(before, m_sim->Image()), expected);
    EachRecord([&](const std::string& name, std::size_t offset, std::size_t) {
      if (expected.count(name) != 0) {
        EXPECT_EQ(At(m_sim->Image(), offset)[100], kProjectByte) << name;
      }
    });
  }

  RemoteSynthBench m_bench;
  sim::CSimSynth* m_sim = nullptr;
};

// A project held in one record of a program, a combination, the drum-kit and the formant-motion bank: restored live
// under ALL and under the switches that select those banks (an instance offline leaves the formant motions out, not
// knowing of the board), and restored offline then recalled at the connection. Each sends those records alone; the
// synthesizer keeps every other record of their banks.
TEST_F(HeldRecordsSend, ARestoreSendsABankHeldInPartRecordByRecord) {
  const struct {
    const char* what;
    Switches switches;
    bool recall;
  } paths[] = {{"restore under ALL", Switches::kAll, false},
               {"restore under the switches", Switches::kProjectBanks, false},
               {"recall under ALL", Switches::kAll, true},
               {"recall under the switches", Switches::kProjectBanks, true}};
  for (const auto& path : paths) {
    SCOPED_TRACE(path.what);
    FillSynthesizer();
    const std::string project = OfflineProject(path.switches);
    CRemoteSynthImpl& synth = Make(path.switches);
    const auto before = SynthesizerMemory();
    if (path.recall) {
      ASSERT_TRUE(Restore(synth, project));
      ASSERT_TRUE(synth.GetRecallPending());
      ASSERT_TRUE(synth.Connect(false, true));
      EXPECT_FALSE(synth.GetRecallPending());
    } else {
      ASSERT_TRUE(synth.Connect(false, true));
      ASSERT_TRUE(Restore(synth, project));
    }
    std::set<std::string> expected = kProjectRecords;
    if (path.switches != Switches::kAll) expected.erase("formant motion 002");
    ExpectOnlyChanged(*before, expected);
  }
}

// The project's edits (EditProject: one record of a program, a combination, the drum-kit and the formant-motion bank)
// restored under ALL right after the connection's receive-all, as the instance saved it offline and as a version that
// carried no origins wrote it: every other record of those banks shows what the synthesizer sent, and none of it goes
// back; a second restore of the project keeps them so.
TEST_F(HeldRecordsSend, ARestoreKeepsTheSynthesizersRecordsOfTheBanksItHoldsInPart) {
  FillSynthesizer();
  const std::string project = OfflineProject(Switches::kAll);
  for (const bool carried : {true, false}) {
    SCOPED_TRACE(carried ? "the chunk carries the origins" : "an older chunk");
    FillSynthesizer();
    const std::string chunk = carried ? project : WithoutOrigins(project);
    CRemoteSynthImpl& synth = Make(Switches::kAll);
    ASSERT_TRUE(synth.Connect(false, true));
    for (int again = 0; again < 2; ++again) {
      SCOPED_TRACE(again);
      const auto before = SynthesizerMemory();
      const std::size_t requests = m_sim->Requests().size();
      ASSERT_TRUE(Restore(synth, chunk));
      if (again == 0) ExpectOnlyChanged(*before, kProjectRecords);
      std::size_t sent = 0;
      const std::vector<sim::Bytes> all = m_sim->Requests();
      for (std::size_t i = requests; i < all.size(); ++i)
        if (all[i].size() > 4 && all[i][4] == kFnDump) sent += all[i].size();
      EXPECT_LT(sent, 4 * kDrumKitSize) << "more than the project's records";
      CCriticalSectionLock guard(synth.GetModelLock());
      EXPECT_EQ(Changed(m_sim->Image(), *synth.GetRawChunk()), std::set<std::string>{})
          << "shown other than the synthesizer holds";
    }
  }
}

// A project holding songs 003 and 005, of which the synthesizer has no song 003: restored live under ALL or under the
// SEQ switch, or restored offline and recalled at the connection, it sends song 005 and passes over song 003, nothing
// of which is sent, as Transmit All does. That is said as a restore's other outcomes are: a line on standard output,
// and once to the editor, which keeps the project's song. The next restore, whose songs the synthesizer takes, says
// nothing of it.
TEST_F(HeldRecordsSend, ASongTheSynthesizerHasNotIsNamedByTheRestoreAndTheRecall) {
  const struct {
    const char* what;
    Switches switches;
    bool recall;
  } paths[] = {{"restore under ALL", Switches::kAll, false},
               {"restore under the SEQ switch", Switches::kSongs, false},
               {"recall under ALL", Switches::kAll, true},
               {"recall under the SEQ switch", Switches::kSongs, true}};
  const std::string told =
      "Sending the restored project:\nNot taken by the synthesizer, which has no such song: song 003 (the editor keeps "
      "the project's).";
  for (const auto& path : paths) {
    SCOPED_TRACE(path.what);
    FillSynthesizer();
    m_sim->SetLackedSongs({3});
    std::string project;
    {
      CRemoteSynthImpl& source = Make(path.switches);
      for (const int song : {3, 5}) {
        source.GetRawChunk()->songs[song].empty = 0;
        source.GetRawChunk()->songs[song].timbreSet[100] = kProjectByte;
      }
      project = Saved(source);
    }
    CRemoteSynthImpl& synth = Make(path.switches);
    const auto before = SynthesizerMemory();
    testing::internal::CaptureStdout();
    if (path.recall) {
      ASSERT_TRUE(Restore(synth, project));
      ASSERT_TRUE(synth.GetRecallPending());
      ASSERT_TRUE(synth.Connect(false, true));
    } else {
      ASSERT_TRUE(synth.Connect(false, true));
      ASSERT_TRUE(Restore(synth, project));
    }
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(synth.GetRecallPending());
    EXPECT_EQ(m_sim->Image().songs[5].timbreSet[100], kProjectByte) << "song 005 was not sent";
    EXPECT_EQ(std::memcmp(&m_sim->Image().songs[3], &before->songs[3], sizeof(CHUNK_SONG)), 0) << "song 003 changed";
    EXPECT_EQ(synth.GetRawChunk()->songs[3].timbreSet[100], kProjectByte) << "the editor gave up the project's song";
    EXPECT_EQ(Lines(said, "no such song: song 003"), 1u) << said;
    EXPECT_EQ(synth.TakeRestoreNotice(), told);
    EXPECT_EQ(synth.TakeRestoreNotice(), "") << "told twice";
    // Taken whole, the project restored again leaves nothing to tell.
    m_sim->SetLackedSongs({});
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Restore(synth, project));
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("no such song"), std::string::npos);
    EXPECT_EQ(synth.TakeRestoreNotice(), "");
  }
}

// Transmit All with no project waiting sends the records the instance holds data in, and its question names them: a
// second Transmit All sends no blank either. A project made online under the default switches carries no bank;
// reopened, Transmit All replaces no record of the synthesizer.
TEST_F(HeldRecordsSend, TransmitAllSendsNoRecordOfTheInitialFill) {
  FillSynthesizer();
  {
    CRemoteSynthImpl& synth = Make(Switches::kDefault);
    ASSERT_TRUE(synth.Connect(false, true));
    // The panel dumps a program: the synthesizer's own, which Transmit All gives back as it is.
    const auto memory = SynthesizerMemory();
    m_sim->Send(sim::Dump(0, kTypeProg, WireProgBank(1), 0, 9, 0, memory->programs[1][9].raw, kProgSize));
    const auto arrived = [&] {
      m_bench.m_sims.m_loop.RunUntilIdle();
      CCriticalSectionGuard guard(&synth.GetModelLock());
      return synth.GetRawChunk()->programs[1][9].raw[100] == 0x5A;
    };
    // Bounded only against a hang.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!arrived() && std::chrono::steady_clock::now() < guard)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(arrived()) << "the panel's dump arrived";
    EXPECT_EQ(synth.DescribeTransmitAll(255), "program I-B 009 and global data");
    for (int again = 0; again < 2; ++again) {
      SCOPED_TRACE(again);
      const auto before = SynthesizerMemory();
      EXPECT_TRUE(TransmitAll(synth));
      ExpectOnlyChanged(*before, {});
    }
  }
  CRemoteSynthImpl& online = Make(Switches::kDefault);
  ASSERT_TRUE(online.Connect(false, true));
  const std::string project = Saved(online);
  CRemoteSynthImpl& reopened = Make(Switches::kDefault);
  ASSERT_TRUE(reopened.Connect(false, true));
  ASSERT_TRUE(Restore(reopened, project));
  const auto before = SynthesizerMemory();
  EXPECT_TRUE(TransmitAll(reopened));
  ExpectOnlyChanged(*before, {});
}

// A drum kit and a formant motion loaded from files that hold the initial records: set so on purpose, they hold data;
// Transmit All sends them over what the synthesizer holds there by then, and its question names them.
TEST_F(HeldRecordsSend, ARecordSetToTheInitialOneOnPurposeIsSentAndNamed) {
  FillSynthesizer();
  std::string kit, motion;
  {
    CRemoteSynthImpl& source = Make(Switches::kDefault);
    std::ostringstream kitOut, motionOut;
    ASSERT_TRUE(source.SaveStream(kitOut, kFTypeDrumKit, 5));
    ASSERT_TRUE(source.SaveStream(motionOut, kFTypeFormantMotion, 4));
    kit = kitOut.str();
    motion = motionOut.str();
  }
  CRemoteSynthImpl& synth = Make(Switches::kDefault);
  ASSERT_TRUE(synth.Connect(false, true));
  const auto initial = std::make_unique<CHUNK_REMOTESYNTH>(*synth.GetRawChunk());
  for (const auto& [file, index] : {std::pair{&kit, 5u}, std::pair{&motion, 4u}}) {
    std::istringstream in(*file);
    CDirtyFlagSet dirty;
    auto set = ePCMSET(-1);
    ASSERT_TRUE(synth.LoadStream(in, index, false, false, dirty, &set, nullptr));
  }
  // The synthesizer's own there again since (its panel).
  m_sim->ChangeSilently([](CHUNK_REMOTESYNTH& image) {
    image.drumKits[5][100] = 0x5A;
    image.formantMotions[4][100] = 0x5A;
  });
  EXPECT_EQ(synth.DescribeTransmitAll(255), "drum kit 005, formant motion 04 and global data");
  const auto before = SynthesizerMemory();
  EXPECT_TRUE(TransmitAll(synth));
  EXPECT_EQ(Changed(*before, m_sim->Image()), (std::set<std::string>{"drum kit 005", "formant motion 004"}));
  EXPECT_EQ(std::memcmp(m_sim->Image().drumKits[5], initial->drumKits[5], kDrumKitSize), 0);
  EXPECT_EQ(std::memcmp(m_sim->Image().formantMotions[4], initial->formantMotions[4], kFormantMotionSize), 0);
}

// A whole project, saved under ALL offline, edited in combination I-B 007 and drum kit 003, whose program I-A 005 and
// combination I-A 005 the user set to the initial records on purpose; the synthesizer holds its own there. Reopened
// offline (then recalled at the connection) and online (restored live): the restore sends those two records, and so
// does Transmit All once the panel has put the synthesizer's own back, its question naming them (online, where the
// rest of their banks holds what the synthesizer sent, as the banks they are in). The same chunk as a
// version before the origins were carried wrote it compares bytes as before: those records keep the synthesizer's.
// Saved again after the offline reopening, the chunk is the same bytes (an older one, those with the block).
TEST_F(HeldRecordsSend, ARecordSetToTheInitialOneOnPurposeKeepsItsOriginThroughTheChunk) {
  FillSynthesizer();
  std::string project;
  {
    CRemoteSynthImpl& source = Make(Switches::kAll);
    {
      CHUNK_REMOTESYNTH& image = *source.GetRawChunk();
      CCriticalSectionLock guard(source.GetModelLock());
      image.combis[1][7][100] = kProjectByte;
      image.drumKits[3][100] = kProjectByte;
      // The edits reach the records through the sections' write hooks; the records at I-A 005 keep their bytes.
      for (const auto& [record, size] : {std::pair<const void*, std::size_t>{image.combis[1][7], kCombiSize},
                                         {image.drumKits[3], kDrumKitSize},
                                         {&image.programs[0][5], kProgSize},
                                         {image.combis[0][5], kCombiSize}})
        source.OnSectionRangeWritten(record, size);
    }
    project = Saved(source);
  }
  ASSERT_NE(OriginsBlockAt(project), project.size()) << "the chunk carries the origins";
  // The synthesizer's PCM set, which a connection sets for the process, as the project was saved with it.
  const int pcmSet = CPCMVersionHolder::m_version.load();
  const std::set<std::string> onPurpose = {"program 00 005", "combination 00 005"};
  const std::set<std::string> edits = {"combination 01 007", "drum kit 003"};
  const struct {
    const char* what;
    bool carried;  // the chunk carries the origins
    bool online;
  } cases[] = {{"reopened offline", true, false},
               {"reopened online", true, true},
               {"an older chunk reopened offline", false, false},
               {"an older chunk reopened online", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FillSynthesizer();
    CPCMVersionHolder::m_version = pcmSet;
    const std::string chunk = c.carried ? project : WithoutOrigins(project);
    CRemoteSynthImpl& synth = Make(Switches::kAll);
    const auto initial = std::make_unique<CHUNK_REMOTESYNTH>(*synth.GetRawChunk());
    const auto before = SynthesizerMemory();
    if (c.online) {
      ASSERT_TRUE(synth.Connect(false, true));
      ASSERT_TRUE(Restore(synth, chunk));
    } else {
      ASSERT_TRUE(Restore(synth, chunk));
      // Saved again as it came; an older chunk with the origins its reading gave.
      const std::string again = Saved(synth);
      EXPECT_TRUE((c.carried ? again : WithoutOrigins(again)) == chunk) << "saved again as it came";
      ASSERT_TRUE(synth.Connect(false, true));
    }
    std::set<std::string> sent = edits;
    if (c.carried) sent.insert(onPurpose.begin(), onPurpose.end());
    EXPECT_EQ(Changed(*before, m_sim->Image()), sent) << "the restore";
    // The panel puts the synthesizer's own back there.
    m_sim->ChangeSilently([](CHUNK_REMOTESYNTH& image) {
      image.programs[0][5].raw[100] = 0x5A;
      image.combis[0][5][100] = 0x5A;
    });
    // Online the rest of their banks holds what the synthesizer sent, so that the question names those banks whole.
    const std::string question = synth.DescribeTransmitAll(255);
    EXPECT_EQ(question.find("program I-A 005") != std::string::npos, c.carried && !c.online) << question;
    EXPECT_EQ(question.find("combination I-A 005") != std::string::npos, c.carried && !c.online) << question;
    if (c.online) {
      EXPECT_EQ(question.rfind("all programs, all combinations", 0), 0u) << question;
    }
    const auto panel = SynthesizerMemory();
    EXPECT_TRUE(TransmitAll(synth));
    EXPECT_EQ(Changed(*panel, m_sim->Image()), c.carried ? onPurpose : std::set<std::string>{}) << "Transmit All";
    if (c.carried) {
      EXPECT_EQ(std::memcmp(m_sim->Image().programs[0][5].raw, initial->programs[0][5].raw, kProgSize), 0);
      EXPECT_EQ(std::memcmp(m_sim->Image().combis[0][5], initial->combis[0][5], kCombiSize), 0);
    }
  }
}

// What the host gets of its save: nothing while the instance holds only initial data (as the plug-in answers).
std::string HostSave(CRemoteSynthImpl& synth) {
  std::ostringstream out;
  if (synth.HoldsOnlyInitialData()) return {};
  EXPECT_TRUE(synth.SaveStream(out, kFTypeBankChunk, 0));
  return out.str();
}

// A file of one drum kit or formant motion as an instance of the initial fill saves it.
std::string InitialRecordFile(FTYPE type, unsigned index, RemoteSynthBench& bench) {
  CRemoteSynthImpl& source = bench.Make();
  std::ostringstream out;
  EXPECT_TRUE(source.SaveStream(out, type, index));
  return out.str();
}

bool LoadFile(CRemoteSynthImpl& synth, const std::string& file, unsigned index) {
  std::istringstream in(file);
  CDirtyFlagSet dirty;
  auto set = ePCMSET(-1);
  return synth.LoadStream(in, index, false, false, dirty, &set, nullptr);
}

// Records set to the initial ones on purpose, their banks holding nothing else of the user's: (a) a file of the initial
// drum kit loaded into kit 005 offline, nothing else; (b) a project whose only data is program and combination I-A 005
// set so, reopened offline and online under ALL; (c) a project holding program I-A 005, into which files of the
// initial drum kit and formant motion are loaded, kit 005 and motion 004. Each is saved (not empty), reopened and saved
// again byte for byte (but online under ALL, where the banks the project holds no data in keep what the connection
// received); a reopened project the switches select online sends those records; and once the panel has put the
// synthesizer's own there, Transmit All sends them, and nothing else of their banks.
TEST_F(HeldRecordsSend, RecordsSetToTheInitialOnesOnPurposeAreSavedReopenedAndSent) {
  enum class EWay { kKitFileOffline, kOnlyFlaggedRecords, kFilesIntoAProject };
  const struct {
    const char* what;
    EWay way;
    Switches switches;  // of the reopening instance
    bool reopenedOnline;
    std::set<std::string> records;  // the records of the project: each on purpose but program 00 005 of (c)
  } cases[] = {
      {"(a) a kit file offline", EWay::kKitFileOffline, Switches::kDefault, false, {"drum kit 005"}},
      {"(b) only such records, reopened offline",
       EWay::kOnlyFlaggedRecords,
       Switches::kAll,
       false,
       {"program 00 005", "combination 00 005"}},
      {"(b) only such records, reopened online",
       EWay::kOnlyFlaggedRecords,
       Switches::kAll,
       true,
       {"program 00 005", "combination 00 005"}},
      {"(c) files into a project",
       EWay::kFilesIntoAProject,
       Switches::kDefault,
       true,
       {"program 00 005", "drum kit 005", "formant motion 004"}},
  };
  const std::string kit = InitialRecordFile(kFTypeDrumKit, 5, m_bench);
  const std::string motion = InitialRecordFile(kFTypeFormantMotion, 4, m_bench);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FillSynthesizer();
    std::string project;
    switch (c.way) {
      case EWay::kKitFileOffline: {
        CRemoteSynthImpl& synth = Make(Switches::kDefault);
        ASSERT_TRUE(LoadFile(synth, kit, 5));
        project = HostSave(synth);
        break;
      }
      case EWay::kOnlyFlaggedRecords: {
        CRemoteSynthImpl& source = Make(Switches::kAll);
        {
          CHUNK_REMOTESYNTH& image = *source.GetRawChunk();
          CCriticalSectionLock guard(source.GetModelLock());
          source.OnSectionRangeWritten(&image.programs[0][5], kProgSize);
          source.OnSectionRangeWritten(image.combis[0][5], kCombiSize);
        }
        project = Saved(source);
        break;
      }
      case EWay::kFilesIntoAProject: {
        CRemoteSynthImpl& source = Make(Switches::kDefault);
        {
          CHUNK_REMOTESYNTH& image = *source.GetRawChunk();
          CCriticalSectionLock guard(source.GetModelLock());
          image.programs[0][5].raw[100] = kProjectByte;
          source.OnSectionRangeWritten(&image.programs[0][5], kProgSize);
        }
        const std::string holdingIA = HostSave(source);
        ASSERT_FALSE(holdingIA.empty());
        CRemoteSynthImpl& synth = Make(Switches::kDefault);
        ASSERT_TRUE(synth.Connect(false, true));
        ASSERT_TRUE(Restore(synth, holdingIA));
        ASSERT_TRUE(LoadFile(synth, kit, 5));
        ASSERT_TRUE(LoadFile(synth, motion, 4));
        project = HostSave(synth);
        break;
      }
    }
    ASSERT_FALSE(project.empty()) << "the save gave no chunk";
    FillSynthesizer();
    CRemoteSynthImpl& reopened = Make(c.switches);
    const auto initial = std::make_unique<CHUNK_REMOTESYNTH>(*reopened.GetRawChunk());
    const auto before = SynthesizerMemory();
    if (c.reopenedOnline) {
      ASSERT_TRUE(reopened.Connect(false, true));
    }
    ASSERT_TRUE(Restore(reopened, project));
    if (!c.reopenedOnline || c.switches != Switches::kAll) {
      const std::string again = HostSave(reopened);
      EXPECT_EQ(again.size(), project.size());
      EXPECT_TRUE(again == project) << "saved again as it came";
    }
    if (c.reopenedOnline) {
      // The default switches leave the project waiting for Transmit All.
      const bool sent = c.switches == Switches::kAll;
      EXPECT_EQ(Changed(*before, m_sim->Image()), sent ? c.records : std::set<std::string>{}) << "the restore";
    } else {
      ASSERT_TRUE(reopened.Connect(false, true));
    }
    // The panel puts the synthesizer's own there.
    m_sim->ChangeSilently([&](CHUNK_REMOTESYNTH& image) {
      EachRecord([&](const std::string& name, std::size_t offset, std::size_t) {
        if (c.records.count(name) != 0) reinterpret_cast<std::uint8_t*>(&image)[offset + 100] = 0x5A;
      });
    });
    const auto panel = SynthesizerMemory();
    EXPECT_TRUE(TransmitAll(reopened));
    EXPECT_EQ(Changed(*panel, m_sim->Image()), c.records) << "Transmit All";
    EachRecord([&](const std::string& name, std::size_t offset, std::size_t size) {
      if (c.records.count(name) != 0 && name != "program 00 005") {
        EXPECT_EQ(std::memcmp(At(m_sim->Image(), offset), At(*initial, offset), size), 0) << name;
      }
    });
  }
}

// A project that carries no song (saved under switches that select program and combination banks, kits and motions),
// holding program I-A 005 and a current song timbre set of its own, waits after its restore under the default
// switches. Transmit All sends its program and leaves the synthesizer's songs alone: its question names no song, and
// the synthesizer's stored song 000 is as its panel left it.
TEST_F(HeldRecordsSend, TransmitAllOverAWaitingProjectWithoutSongsLeavesTheSongs) {
  FillSynthesizer();
  m_sim->ChangeSilently([](CHUNK_REMOTESYNTH& image) { image.songs[0].timbreSet[100] = 0x5A; });
  std::string project;
  {
    CRemoteSynthImpl& source = Make(Switches::kProjectBanks);
    CHUNK_REMOTESYNTH& image = *source.GetRawChunk();
    image.programs[0][5].raw[100] = kProjectByte;
    image.currentSongTimbre[100] = kProjectByte;
    project = Saved(source);
  }
  CRemoteSynthImpl& synth = Make(Switches::kDefault);
  ASSERT_TRUE(synth.Connect(false, true));
  ASSERT_TRUE(Restore(synth, project));
  ASSERT_TRUE(synth.GetRecallPending()) << "the project waits";
  const std::string question = synth.DescribeTransmitAll(255);
  EXPECT_EQ(question.find("song"), std::string::npos) << question;
  const auto before = SynthesizerMemory();
  EXPECT_TRUE(TransmitAll(synth));
  ExpectOnlyChanged(*before, {"program 00 005"});
  EXPECT_EQ(std::memcmp(&m_sim->Image().songs[0], &before->songs[0], sizeof(CHUNK_SONG)), 0) << "song 000 was written";
}

// A song file (one song of its own) loaded offline, the project saved (under the default switches and under ALL) and
// restored under ALL right after the connection to a synthesizer that holds a song 000 of its own and no other song:
// the receive-all brings song 000 alone. The restore sends the project's song 000, and so does Transmit All after it,
// whose question names that song: none of the editor's initial songs goes where the synthesizer has none.
TEST_F(HeldRecordsSend, TransmitAllAfterARestoreOfOneSongSendsThatSongAlone) {
  std::string file;
  {
    CRemoteSynthImpl& source = Make(Switches::kDefault);
    source.GetRawChunk()->currentSongTimbre[100] = kProjectByte;
    std::ostringstream out;
    ASSERT_TRUE(source.SaveStream(out, kFTypeSong, 0));
    file = out.str();
  }
  for (const Switches saved : {Switches::kDefault, Switches::kAll}) {
    SCOPED_TRACE(saved == Switches::kAll ? "saved under ALL" : "saved under the default switches");
    FillSynthesizer();
    // Its memory where it has no song is its own too: a song dumped there would change it.
    m_sim->ChangeSilently([](CHUNK_REMOTESYNTH& image) {
      for (CHUNK_SONG& song : image.songs) {
        song.empty = 1;
        song.timbreSet[100] = 0x5A;
      }
      image.songs[0].empty = 0;
    });
    std::string project;
    {
      CRemoteSynthImpl& offline = Make(saved);
      ASSERT_TRUE(LoadFile(offline, file, 0));
      project = HostSave(offline);
    }
    ASSERT_FALSE(project.empty());
    CRemoteSynthImpl& synth = Make(Switches::kAll);
    ASSERT_TRUE(synth.Connect(false, true));
    const auto before = SynthesizerMemory();
    ASSERT_TRUE(Restore(synth, project));
    const auto otherSongsChanged = [&] {
      std::string changed;
      for (int song = 1; song < kSongCount; ++song)
        if (std::memcmp(&m_sim->Image().songs[song], &before->songs[song], sizeof(CHUNK_SONG)) != 0)
          changed += " " + std::to_string(song);
      return changed;
    };
    EXPECT_EQ(m_sim->Image().songs[0].timbreSet[100], kProjectByte) << "song 000 was not sent";
    EXPECT_EQ(otherSongsChanged(), "") << "the restore";
    const std::string question = synth.DescribeTransmitAll(255);
    EXPECT_NE(question.find("song 000"), std::string::npos) << question;
    EXPECT_EQ(question.find("songs"), std::string::npos) << question;
    EXPECT_TRUE(TransmitAll(synth));
    EXPECT_EQ(otherSongsChanged(), "") << "Transmit All";
  }
}

}  // namespace
}  // namespace Z6200::test
