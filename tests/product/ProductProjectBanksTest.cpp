// A host's project opened by the shipped J7Editor.so in the in-tree host, against the simulated synthesizer: the
// plug-in keeps all of the project whatever its Total Recall switches select, and the synthesizer gets their
// selection of it; what they leave unsent is not replaced by the synthesizer's own dumps, which change nothing the host
// saves of a waiting project (its current sounds, names and knob state included) nor tell the host anything; the
// chunk's trailer is checked against its banks and reads back as the project gave it.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/files/ChunkTrailer.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/RestoreEnd.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/UnaskedDumps.h"
#include "tests/product/WholeImageChunk.h"

#include "files/BigEndian.h"
#include "files/NativeStreamWriter.h"
#include "files/PersistParams.h"
#include "model/ImageBanks.h"
#include "platform/services/HfcPreferences.h"
#include "remote/link/SysExWire.h"
#include "tools/simsynth/SimServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Z6200::test::WithWord;
using Z6200::test::WordOf;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(new ProductSimEnvironment("j7-product-banks"));

Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

using Switches = std::vector<std::pair<const char*, int>>;

// The editor's preferences for the instances opened next.
void SetSwitches(const Switches& switches) {
  CHfcPreferences preferences;
  ASSERT_TRUE(preferences.Open("J7 Editor"));
  for (const auto& [name, value] : switches) preferences.WriteInteger(name, value);
  preferences.Synchronize();
  preferences.Close();
}

// The switches a newcomer has: none on. The environment's (ALL on) come back when the scope ends.
class NoSwitchesScope {
public:
  NoSwitchesScope() { SetSwitches({{"Filter.AllSw", 0}}); }
  ~NoSwitchesScope() { SetSwitches({{"Filter.AllSw", 1}, {"Filter.CombiSw", 0}, {"Filter.CombiI-DSw", 0}}); }
  NoSwitchesScope(const NoSwitchesScope&) = delete;
  NoSwitchesScope& operator=(const NoSwitchesScope&) = delete;
};

// The preferences a newcomer has: no file at all, so that no switch is on. The environment's come back when the scope
// ends.
class NoPreferencesScope {
public:
  NoPreferencesScope() {
    std::filesystem::remove(std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "J7 Editor" / "preferences");
  }
  ~NoPreferencesScope() { SetSwitches({{"Filter.AllSw", 1}}); }
  NoPreferencesScope(const NoPreferencesScope&) = delete;
  NoPreferencesScope& operator=(const NoPreferencesScope&) = delete;
};

std::size_t Lines(const std::string& said, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) ++count;
  return count;
}

// A name of the synthesizer's sounds changed while no plug-in runs, and put back when the scope ends.
class SimEdit {
public:
  explicit SimEdit(std::uint8_t* record) : m_record(record) {
    std::memcpy(m_kept, record, sizeof m_kept);
    std::memcpy(record, kEdited, sizeof m_kept);
  }
  ~SimEdit() { std::memcpy(m_record, m_kept, sizeof m_kept); }
  SimEdit(const SimEdit&) = delete;
  SimEdit& operator=(const SimEdit&) = delete;
  bool Edited() const { return std::memcmp(m_record, kEdited, sizeof m_kept) == 0; }
  bool Kept() const { return std::memcmp(m_record, m_kept, sizeof m_kept) == 0; }

private:
  static constexpr char kEdited[16] = {'E', 'd', 'i', 't', 'e', 'd', ' ', 'e', 'l', 's', 'e', 'w', 'h', 'e', 'r', 'e'};
  std::uint8_t* m_record;
  char m_kept[16];
};

std::size_t DumpRequestsSince(std::size_t from) {
  const std::vector<Z6200::sim::Bytes> all = Sim().Requests();
  std::size_t count = 0;
  for (std::size_t i = from; i < all.size(); ++i)
    if (all[i].size() > 4 && all[i][4] == Z6200::kFnDumpReq) ++count;
  return count;
}

// A bank chunk closes with the state byte (the saved mode), three zero bytes, the 128-byte knob state (16 rows of 8
// knobs) and the trailer word, before the origins block.
constexpr std::size_t kKnobStateSize = 128;
constexpr std::size_t kKnobStateFromEnd = kKnobStateSize + 4;
constexpr std::size_t kModeFromEnd = kKnobStateFromEnd + 4;

std::vector<uint8_t> KnobStateOf(const std::vector<uint8_t>& chunk) {
  if (chunk.size() < kModeFromEnd) return {};
  const auto knobs = chunk.begin() + std::ptrdiff_t(Z6200::test::OriginsBlockAt(chunk) - kKnobStateFromEnd);
  return std::vector<uint8_t>(knobs, knobs + std::ptrdiff_t(kKnobStateSize));
}

// The chunk saved in mode, with knob values no reset gives (no knob marked as moved).
std::vector<uint8_t> WithModeAndKnobs(std::vector<uint8_t> chunk, std::uint8_t mode) {
  const std::size_t end = Z6200::test::OriginsBlockAt(chunk);
  chunk[end - kModeFromEnd] = mode;
  uint8_t* knobs = chunk.data() + end - kKnobStateFromEnd;
  for (std::size_t i = 0; i < kKnobStateSize; ++i) knobs[i] = uint8_t((i * 37 + 5) & 0x7F);
  return chunk;
}

bool SameSounds(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  auto x = ImageOfChunk(a);
  auto y = ImageOfChunk(b);
  return x && y && std::memcmp(x->programs, y->programs, sizeof x->programs) == 0 &&
         std::memcmp(x->combis, y->combis, sizeof x->combis) == 0 &&
         std::memcmp(x->drumKits, y->drumKits, sizeof x->drumKits) == 0;
}

class ProjectBanks : public ::testing::Test {
protected:
  // The current sound's name once the connection has ended: the synthesizer's when it was reached.
  std::string Open() {
    host = std::make_unique<CVstTestHost>();
    std::string error;
    if (!host->Load(J7_EDITOR_SO, &error)) ADD_FAILURE() << error;
    if (host->Open() == nullptr) ADD_FAILURE() << "refused";
    // The host's calls during the connection's receive-all are answered from the image as it began, or kept: this
    // waits for its end (with no switch on it brings no name that would tell it).
    AwaitPluginThread(*host);
    return host->Text(effGetProgramName);
  }
  // The project as the host saved it with every bank selected, the whole of the synthesizer's data.
  std::vector<uint8_t> Project() {
    Open();
    std::vector<uint8_t> project = host->GetChunk(false);
    host.reset();
    return project;
  }

  std::unique_ptr<CVstTestHost> host;
};

// The project's banks differ from the synthesizer's in one program and one combination bank. Opened with switches
// that select no bank, online or offline, or one combination bank, it is what the host saves next, byte for byte,
// and the synthesizer gets the switches' selection of it: nothing, or that combination bank.
TEST_F(ProjectBanks, AProjectOpenedUnderSwitchesThatSelectLessIsKeptWholeAndTheSynthesizerGetsTheirSelection) {
  const std::vector<uint8_t> project = Project();
  ASSERT_FALSE(project.empty());
  NoSwitchesScope scope;
  const struct {
    const char* what;
    Switches switches;
    bool offline;
    bool combinationSent;
  } cases[] = {
      {"no switch on", {}, false, false},
      {"no switch on, offline", {}, true, false},
      {"combination bank I-D only", {{"Filter.CombiSw", 1}, {"Filter.CombiI-DSw", 1}}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetSwitches(c.switches);
    SimEdit combination(Sim().Image().combis[3][5]);
    SimEdit program(Sim().Image().programs[2][7].raw);
    Sim().SetSilent(c.offline);
    const std::size_t before = Sim().Requests().size();
    Open();
    EXPECT_EQ(DumpRequestsSince(before) > 0, !c.offline) << "connected: the global data was asked for";
    EXPECT_EQ(RestoreToItsEnd(*host, project), 1);
    const std::vector<uint8_t> saved = host->GetChunk(false);
    host.reset();
    Sim().SetSilent(false);
    EXPECT_EQ(saved.size(), project.size());
    EXPECT_TRUE(saved == project) << "the next save is the project as it was opened";
    EXPECT_EQ(combination.Kept(), c.combinationSent);
    EXPECT_EQ(combination.Edited(), !c.combinationSent);
    EXPECT_TRUE(program.Edited()) << "no program bank is selected: the synthesizer keeps its own";
  }
}

// With a newcomer's preferences (no switch on), a project whose sounds differ from the synthesizer's is opened: the
// switches select none of its banks, so none is sent, and a line says that the synthesizer may hold other data there
// (nothing received tells what it holds). Another program on the port then receives all from the synthesizer, and the
// plug-in hears every answer: none replaces the project's banks, so the next save still holds the project, and one
// line names all the transfer refused (told once it has ended, at the latest when the instance closes).
TEST_F(ProjectBanks, AProjectTheSwitchesLeftUnsentKeepsItsBanksAgainstTheSynthesizersDumps) {
  const std::vector<uint8_t> project = Project();
  ASSERT_FALSE(project.empty());
  SimEdit combination(Sim().Image().combis[3][5]);
  SimEdit program(Sim().Image().programs[2][7].raw);
  NoPreferencesScope scope;
  Open();
  testing::internal::CaptureStdout();
  const intptr_t restored = RestoreToItsEnd(*host, project);
  const bool dealtWith = unasked::AllReceivedByAnotherProgram(*host, Sim());
  const std::vector<uint8_t> saved = host->GetChunk(false);
  host.reset();
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(restored, 1);
  ASSERT_TRUE(dealtWith) << "the plug-in never dealt with the dumps";
  EXPECT_TRUE(combination.Edited() && program.Edited()) << "the switches select no bank: nothing was to be sent";
  EXPECT_NE(said.find("Total Recall switches"), std::string::npos) << said;
  EXPECT_NE(said.find("the synthesizer may hold other data there"), std::string::npos) << said;
  EXPECT_TRUE(SameSounds(saved, project)) << "the synthesizer's dumps replaced the project's banks";
  EXPECT_EQ(Lines(said, "was not taken over the restored project"), 1u) << said;
  EXPECT_NE(said.find("all programs, all combinations"), std::string::npos) << "not all was named: " << said;
  EXPECT_NE(said.find("drum kits"), std::string::npos) << "not all was named: " << said;
}

// A project made from the synthesizer as it is, opened again: with the newcomer's preferences nothing received tells
// what the synthesizer holds, and the line says only that it may hold other data; with ALL on, the connection's
// receive-all shows that it holds the project's banks, and nothing is said at all.
TEST_F(ProjectBanks, WhatTheSynthesizerHoldsIsToldOnlyAsFarAsItIsKnown) {
  const std::vector<uint8_t> project = Project();
  ASSERT_FALSE(project.empty());
  for (const bool newcomer : {true, false}) {
    SCOPED_TRACE(newcomer ? "no preferences" : "ALL on");
    std::unique_ptr<NoPreferencesScope> scope(newcomer ? new NoPreferencesScope : nullptr);
    Open();
    testing::internal::CaptureStdout();
    const intptr_t restored = RestoreToItsEnd(*host, project);
    const std::string said = testing::internal::GetCapturedStdout();
    host.reset();
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(said.find("holds its own"), std::string::npos) << said;
    if (newcomer) {
      EXPECT_NE(said.find("the synthesizer may hold other data there"), std::string::npos) << said;
      EXPECT_NE(said.find("Transmit All sends it"), std::string::npos) << said;
    } else {
      EXPECT_EQ(said, "") << "said of a synthesizer known to hold the project";
    }
  }
}

// The project with its current program and combination edited offline (values the synthesizer's do not hold) and
// program I-A 000 written under a name of its own, which the current program carries too.
std::vector<uint8_t> EditedOffline(const std::vector<uint8_t>& project) {
  return EditedChunk(project, [](Z6200::CHUNK_REMOTESYNTH& image) {
    constexpr char kWritten[Z6200::kNameSize + 1] = "Written offline 0-000   ";
    std::memcpy(image.programs[0][0].raw, kWritten, Z6200::kNameSize);
    std::memcpy(image.currentProgram.raw, kWritten, Z6200::kNameSize);
    image.currentProgram.raw[100] ^= 0x11;
    image.currentCombi[100] ^= 0x22;
  });
}

// With a newcomer's preferences (no switch on), a project edited offline is opened and waits: the switches leave its
// banks unsent. Another program on the port receives all, and the plug-in hears every answer: the global data, every
// bank, the current program, combination and song, a song and the drum kits. None changes what the host saves: the
// next save is the project byte for byte, its current program and written name included.
TEST_F(ProjectBanks, AWaitingProjectIsSavedByteForByteAfterAnotherProgramsReceiveAll) {
  const std::vector<uint8_t> project = EditedOffline(Project());
  ASSERT_FALSE(project.empty());
  NoPreferencesScope scope;
  Open();
  testing::internal::CaptureStdout();
  const intptr_t restored = RestoreToItsEnd(*host, project);
  const std::vector<uint8_t> opened = host->GetChunk(false);
  const bool dealtWith = unasked::WholeReceiveByAnotherProgram(*host, Sim());
  const std::string said = testing::internal::GetCapturedStdout();
  const std::vector<uint8_t> saved = host->GetChunk(false);
  host.reset();
  EXPECT_EQ(restored, 1);
  ASSERT_TRUE(dealtWith) << "the plug-in never dealt with the dumps";
  EXPECT_NE(said.find("Total Recall switches"), std::string::npos) << said;
  EXPECT_TRUE(opened == project) << "the project as it was opened";
  ASSERT_EQ(saved.size(), project.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < saved.size(); ++i) differ += saved[i] != project[i] ? 1 : 0;
  EXPECT_EQ(differ, 0u) << "bytes the synthesizer's dumps changed";
  auto image = ImageOfChunk(saved);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->currentProgram.raw), Z6200::kNameSize),
            "Written offline 0-000   ");
}

// A project that waits (a combination of its own, which the switches leave unsent) and saved in combination mode with
// the knob state of an instance that never moved a knob, 0x40 in every byte. Another program's receive-all is refused:
// the knob state stays (a current program taken would have reset it for a change to program mode), the next save is
// the project byte for byte, and the host hears of nothing, the global change that follows the receive-all included
// (no chunk carries the global data).
TEST_F(ProjectBanks, ARefusedReceiveAllChangesNothingTheHostSavesAndIsNotTold) {
  std::vector<uint8_t> project = EditedChunk(Project(), [](Z6200::CHUNK_REMOTESYNTH& image) {
    image.combis[3][5][100] ^= 0x33;
    image.mode = 0;
  });
  ASSERT_FALSE(project.empty());
  const auto trailer = project.begin() + std::ptrdiff_t(Z6200::test::OriginsBlockAt(project) - 4);
  std::fill(trailer - std::ptrdiff_t(kKnobStateSize), trailer, std::uint8_t(0x40));
  NoPreferencesScope scope;
  Open();
  EXPECT_EQ(RestoreToItsEnd(*host, project), 1);
  ASSERT_TRUE(host->GetChunk(false) == project) << "the project as it was opened";
  const int before = host->CountCalls(audioMasterUpdateDisplay);
  // The refused transfer is told once it has ended, at the latest at the instance's close.
  testing::internal::CaptureStdout();
  const bool dealtWith = unasked::WholeReceiveByAnotherProgram(*host, Sim(), 71);
  const std::vector<uint8_t> saved = host->GetChunk(false);
  const int told = host->CountCalls(audioMasterUpdateDisplay) - before;
  host.reset();
  const std::string said = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(dealtWith) << "the plug-in never dealt with the dumps";
  EXPECT_EQ(Lines(said, "was not taken over the restored project"), 1u) << said;
  EXPECT_EQ(KnobStateOf(saved), KnobStateOf(project));
  EXPECT_TRUE(saved == project) << "the refused receive-all changed what the host saves";
  EXPECT_EQ(told, 0) << "nothing the host saves changed";
}

// A trailer whose set contradicts the chunk's banks drops none of them: the plug-in holds the project and the
// synthesizer gets the bank it lacks. The word of a bank the chunk does not carry (the global data) reads back as the
// project gave it, whatever the plug-in holds there itself.
TEST_F(ProjectBanks, AChunksTrailerIsCheckedAgainstItsBanksAndReadsBackAsTheProjectGaveIt) {
  const std::vector<uint8_t> project = Project();
  ASSERT_FALSE(project.empty());
  ASSERT_EQ(WordOf(project), 0xFFFFFFFFu) << "every bank came from the synthesizer";
  const struct {
    const char* what;
    std::uint32_t word;
    bool readsBack;
  } cases[] = {
      {"recorded, none held", Z6200::kImageBankSetRecorded, false},
      {"combination bank I-D without data", ~Z6200::CombiBankBit(3), false},
      {"global data without data", ~Z6200::ImageBankBit(Z6200::kImageBankGlobal), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> chunk = WithWord(project, c.word);
    SimEdit combination(Sim().Image().combis[3][5]);
    Open();
    EXPECT_EQ(RestoreToItsEnd(*host, chunk), 1);
    const std::vector<uint8_t> saved = host->GetChunk(false);
    host.reset();
    EXPECT_TRUE(SameSounds(saved, project)) << "the plug-in holds the project";
    EXPECT_TRUE(combination.Kept()) << "the synthesizer got the project's combination bank";
    if (c.readsBack) {
      EXPECT_TRUE(saved == chunk) << "read back as restored";
    }
  }
}

// A project saved in any sound mode reads back byte for byte from an instance that never reached the synthesizer, the
// knob state that closes it included: in song mode too, where the knobs are not put again.
TEST_F(ProjectBanks, AProjectSavedInEverySoundModeReadsBackByteForByteWithItsKnobState) {
  const std::vector<uint8_t> project = Project();
  ASSERT_FALSE(project.empty());
  for (const auto& [what, mode] : {std::pair{"combination", 0}, std::pair{"program", 2}, std::pair{"song", 4}}) {
    SCOPED_TRACE(what);
    const std::vector<uint8_t> chunk = WithModeAndKnobs(project, std::uint8_t(mode));
    Z6200::PERSISTPARAMS read{};
    const auto image = ImageOfChunk(chunk, &read);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->mode, mode);
    ASSERT_EQ(std::memcmp(read.rtcStat.bytes, KnobStateOf(chunk).data(), kKnobStateSize), 0);
    Sim().SetSilent(true);
    Open();
    EXPECT_EQ(RestoreToItsEnd(*host, chunk), 1);
    const std::vector<uint8_t> saved = host->GetChunk(false);
    host.reset();
    Sim().SetSilent(false);
    EXPECT_EQ(KnobStateOf(saved), KnobStateOf(chunk));
    EXPECT_TRUE(saved == chunk) << "read back as restored";
  }
}

// With no switch on, a restore of a project without global data has nothing to send: it asks the synthesizer
// nothing, and a synthesizer that stopped answering keeps the host waiting for nothing.
TEST_F(ProjectBanks, ARestoreWithNothingToSendAsksTheSynthesizerNothing) {
  std::vector<uint8_t> project = Project();
  ASSERT_FALSE(project.empty());
  project = WithWord(project, WordOf(project) & ~Z6200::ImageBankBit(Z6200::kImageBankGlobal));
  NoSwitchesScope scope;
  SetSwitches({});
  Open();
  Sim().SetSilent(true);
  const std::size_t before = Sim().Requests().size();
  EXPECT_EQ(RestoreToItsEnd(*host, project), 1);
  const std::vector<Z6200::sim::Bytes> all = Sim().Requests();
  Sim().SetSilent(false);
  host.reset();
  const std::size_t asked = all.size() - std::min(before, all.size());
  EXPECT_EQ(asked, 0u) << "the first, function " << (asked != 0 && all[before].size() > 4 ? int(all[before][4]) : -1);
}

// Offline, a project whose banks mostly hold no data (a receive-all cut after the first program banks) reads back as
// itself, also when restored over another project that held data everywhere: those banks stay without data.
TEST_F(ProjectBanks, AProjectRestoredOverAnotherOfflineReadsBackAsItself) {
  const std::vector<uint8_t> whole = WholeImageChunk(0x5A);
  std::vector<uint8_t> part = EditedChunk(WholeImageChunk(0), [](Z6200::CHUNK_REMOTESYNTH& image) {
    for (int slot = 0; slot < 4; ++slot)
      for (Z6200::CHUNK_PROG& program : image.programs[slot]) program.raw[100] = 0x31;
  });
  ASSERT_FALSE(whole.empty());
  ASSERT_FALSE(part.empty());
  constexpr std::uint32_t kFirstProgramBanks = 0xC000000Fu;  // recorded: the global data and program banks 0-3
  part = WithWord(part, kFirstProgramBanks);
  const struct {
    const char* what;
    std::vector<std::vector<uint8_t>> restores;
  } cases[] = {
      {"alone", {part}},
      {"after a whole image", {whole, part}},
  };
  Sim().SetSilent(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    for (const std::vector<uint8_t>& chunk : c.restores) EXPECT_EQ(RestoreToItsEnd(*host, chunk), 1);
    const std::vector<uint8_t> saved = host->GetChunk(false);
    host.reset();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(WordOf(saved), kFirstProgramBanks);
    auto image = ImageOfChunk(saved);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->programs[3][9].raw[100], 0x31);
    EXPECT_NE(image->programs[4][9].raw[100], 0x5A) << "the earlier project's bank";
    EXPECT_NE(image->combis[2][9][100], 0x5A);
    EXPECT_TRUE(saved == part) << "read back as restored";
  }
  Sim().SetSilent(false);
}

// A project that holds nothing to restore (every bank it carries holds its initial records, none of them from data, as
// an instance that never held any bank's data saves it) restored over one that held the synthesizer's data in every
// bank, offline or over a connection: the earlier project's banks give way to its initial records, so that it reads
// back as itself, byte for byte (offline the instance then holds nothing but initial data, and gives no chunk, as with
// that project alone), and the synthesizer is sent nothing for it.
TEST_F(ProjectBanks, AnEmptyProjectRestoredOverAnotherReadsBackAsItselfAndSendsNothing) {
  const auto initial = [](Z6200::CHUNK_REMOTESYNTH& image) {
    using namespace Z6200;
    InitAllChunk(&image, {INITCHUNK_GLOBAL, INITCHUNK_DRUMKIT, INITCHUNK_FMOTION, INITCHUNK_PROG, INITCHUNK_TESSELOSC,
                          INITCHUNK_COMBI, INITCHUNK_SEQTIMBRE});
  };
  const std::vector<uint8_t> whole = Project();
  // Checked first: an empty chunk has no trailer to write the word into.
  ASSERT_FALSE(whole.empty());
  const Z6200::SImageRecordFlags none;
  const std::vector<uint8_t> empty = WithWord(EditedChunk(whole, initial, &none), Z6200::kImageBankSetRecorded);
  ASSERT_FALSE(empty.empty());
  for (const bool offline : {true, false}) {
    SCOPED_TRACE(offline ? "offline" : "connected");
    Sim().SetSilent(offline);
    Open();
    EXPECT_EQ(RestoreToItsEnd(*host, whole), 1);
    const std::size_t before = Sim().Traffic().size();
    EXPECT_EQ(RestoreToItsEnd(*host, empty), 1);
    const std::vector<uint8_t> saved = host->GetChunk(false);
    const std::size_t sent = Sim().Traffic().size() - before;
    host.reset();
    Sim().SetSilent(false);
    EXPECT_EQ(sent, 0u) << "the empty project was sent";
    const std::vector<uint8_t> readBack = offline ? std::vector<uint8_t>() : empty;
    EXPECT_EQ(saved.size(), readBack.size());
    EXPECT_TRUE(saved == readBack) << "read back as the earlier project";
  }
}

// A chunk of another writer or an older version that carries the global data (this plug-in never writes one), opened
// with a newcomer's preferences: its banks wait. The user then changes a global setting on the synthesizer's panel, and
// another program's receive-all brings the global data with the rest: it is refused as the project's banks are, and
// the next save holds the chunk's global data as restored.
TEST_F(ProjectBanks, AWaitingChunkThatCarriesTheGlobalDataKeepsItAgainstTheSynthesizersDump) {
  constexpr std::size_t kGlobalByte = 27000;
  Z6200::PERSISTPARAMS read{};
  const std::vector<uint8_t> whole = Project();
  auto image = ImageOfChunk(whole, &read);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(read.filter.global, 0) << "the plug-in wrote the global data";
  // The project's own sounds and global data, written with the global byte of the filter set.
  image->programs[2][7].raw[100] ^= 0x21;
  image->global[kGlobalByte] = static_cast<std::uint8_t>(Sim().Image().global[kGlobalByte] ^ 0x3C);
  read.type = Z6200::kFTypeBankChunk;
  read.pChunk = image.get();
  read.filter.global = 1;
  std::ostringstream out(std::ios::binary);
  ASSERT_TRUE(Z6200::PersistSaveStream(out, 0, &read, Z6200::ePCMSET(1)));
  const std::string bytes = out.str();
  const std::vector<uint8_t> project(bytes.begin(), bytes.end());

  NoPreferencesScope scope;
  const std::uint8_t kept = Sim().Image().global[kGlobalByte];
  Open();
  testing::internal::CaptureStdout();
  const intptr_t restored = RestoreToItsEnd(*host, project);
  const std::string said = testing::internal::GetCapturedStdout();
  const std::uint8_t panel = static_cast<std::uint8_t>(image->global[kGlobalByte] ^ 0x0F);
  Sim().ChangeSilently([&](Z6200::CHUNK_REMOTESYNTH& synth) { synth.global[kGlobalByte] = panel; });
  const bool dealtWith = unasked::AllReceivedByAnotherProgram(*host, Sim());
  const std::vector<uint8_t> saved = host->GetChunk(false);
  host.reset();
  Sim().ChangeSilently([&](Z6200::CHUNK_REMOTESYNTH& synth) { synth.global[kGlobalByte] = kept; });
  EXPECT_EQ(restored, 1);
  EXPECT_NE(said.find("Total Recall switches"), std::string::npos) << said;
  ASSERT_TRUE(dealtWith) << "the plug-in never dealt with the dumps";
  Z6200::PERSISTPARAMS savedRead{};
  auto savedImage = ImageOfChunk(saved, &savedRead);
  ASSERT_NE(savedImage, nullptr);
  EXPECT_NE(savedRead.filter.global, 0) << "the save left the chunk's global data out";
  EXPECT_EQ(savedImage->global[kGlobalByte], image->global[kGlobalByte]) << "the synthesizer's global dump was taken";
  EXPECT_EQ(std::memcmp(savedImage->global, image->global, Z6200::kGlobalSize), 0);
  EXPECT_TRUE(SameSounds(saved, project)) << "the synthesizer's dumps replaced the project's banks";
}

}  // namespace
