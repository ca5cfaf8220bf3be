// A file of one sound or one drum kit loaded offline makes the project carry the record's bank, the rest of it the
// editor's initial records; the shipped parts in process against the simulated synthesizer reopen such a project. With
// ALL ticked, the records of the bank the project holds no data in stay as the synthesizer sent them: the editor shows
// them, a save right after holds them, and a second restore or a reopen keeps them so. Under the default switches a
// project whose only data is a record set to the initial one on purpose is told as left unsent, as one of a program
// file is.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/product/EditedChunk.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/RestoreEnd.h"
#include "tests/product/SimScopes.h"

#include "files/NativeStreamWriter.h"
#include "files/PersistParams.h"
#include "model/ImageBanks.h"
#include "plugin/Z62Vst.h"
#include "remote/link/CriticalSectionLock.h"
#include "remote/link/SysExWire.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "tools/simsynth/SimServer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Z6200::CHUNK_REMOTESYNTH;

::testing::Environment* const kSim =
    ::testing::AddGlobalTestEnvironment(new ProductSimEnvironment("j7-carried-records"));

Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

AEffect* InstrumentEntry(audioMasterCallback audioMaster) {
  return Z62VstPluginMain(audioMaster, kJ7EditorIdentity, Z62VstBuildParts());
}

Z62Vst& ObjectOf(CVstTestHost& host) { return *static_cast<Z62Vst*>(static_cast<AudioEffect*>(host.Effect()->object)); }

// The synthesizer's drum kits and songs made its own: the editor's initial ones would not tell a record kept from one
// the project filled. Its programs and combinations are named by it already.
void NameKitsAndSongs(CHUNK_REMOTESYNTH& image) {
  for (int n = 0; n < Z6200::kDrumKitCount; ++n)
    std::snprintf(reinterpret_cast<char*>(image.drumKits[n]), 16, "Sim kit %03d", n);
  for (int n = 0; n < Z6200::kSongCount; ++n)
    std::snprintf(reinterpret_cast<char*>(image.songs[n].timbreSet), 16, "Sim song %03d", n);
}

// A record of the stored memory: a program, a combination, a drum kit, or a song's timbre set (what its dump brings).
struct SRecord {
  int bank;  // model/ImageBanks.h
  int number;
};

const std::uint8_t* RecordBytes(const CHUNK_REMOTESYNTH& image, SRecord record, std::size_t* size) {
  if (record.bank == Z6200::kImageBankSongs) {
    *size = Z6200::kCombiSize;
    return image.songs[record.number].timbreSet;
  }
  const Z6200::SImageBankSpan span = Z6200::ImageBankSpan(record.bank);
  *size = span.size / static_cast<std::size_t>(Z6200::ImageBankRecordCount(record.bank));
  return reinterpret_cast<const std::uint8_t*>(&image) + span.offset + *size * static_cast<std::size_t>(record.number);
}

bool SameRecord(const CHUNK_REMOTESYNTH& a, const CHUNK_REMOTESYNTH& b, SRecord record) {
  std::size_t size = 0;
  const std::uint8_t* x = RecordBytes(a, record, &size);
  return std::memcmp(x, RecordBytes(b, record, &size), size) == 0;
}

// The records of the bank (but the file's) in which image differs from want, counted; the first named.
std::string OtherRecordsDiffering(const CHUNK_REMOTESYNTH& image, const CHUNK_REMOTESYNTH& want, SRecord file) {
  int differ = 0;
  int first = -1;
  for (int n = 0; n < Z6200::ImageBankRecordCount(file.bank); ++n)
    if (n != file.number && !SameRecord(image, want, {file.bank, n})) {
      if (differ++ == 0) first = n;
    }
  if (differ == 0) return "";
  return std::to_string(differ) + " records, the first " + std::to_string(first);
}

// The bytes the synthesizer received in dumps from request number from on.
std::size_t DumpBytesSince(std::size_t from) {
  const std::vector<Z6200::sim::Bytes> all = Sim().Requests();
  std::size_t bytes = 0;
  for (std::size_t i = from; i < all.size(); ++i)
    if (all[i].size() > 4 && (all[i][4] == Z6200::kFnDump || all[i][4] == Z6200::kFnCurDump)) bytes += all[i].size();
  return bytes;
}

// A file of one sound or one drum kit, of the editor's initial image, its record named (or left initial).
struct SFile {
  const char* what;
  Z6200::FTYPE type;
  unsigned index;  // the load's: a drum kit's number
  SRecord record;  // where a new instance's load writes it
};

constexpr char kFromFile[] = "From a file";

std::string WriteFile(const SFile& file, bool named, const std::string& folder) {
  using namespace Z6200;
  auto image = std::make_unique<CHUNK_REMOTESYNTH>();
  InitAllChunk(image.get(), CRemoteSynthImpl::InitialRecords());
  if (named) {
    std::uint8_t* at = file.type == kFTypeProgram       ? image->currentProgram.raw
                       : file.type == kFTypeCombination ? image->currentCombi
                       : file.type == kFTypeSong        ? image->currentSongTimbre
                                                        : image->drumKits[file.index];
    std::memcpy(at, kFromFile, sizeof kFromFile - 1);
  }
  const std::string path = folder + "/file.dat";
  PERSISTPARAMS params{};
  params.type = file.type;
  params.index = file.index;
  params.pChunk = image.get();
  EXPECT_TRUE(PersistSaveStream(path.c_str(), 0, &params, ePCMSET(1)));
  return path;
}

const SFile kFiles[] = {
    {"a program file", Z6200::kFTypeProgram, 0, {Z6200::kImageBankProgramSlot0, 0}},
    {"a combination file", Z6200::kFTypeCombination, 0, {Z6200::kImageBankCombi0, 0}},
    {"a song file", Z6200::kFTypeSong, 0, {Z6200::kImageBankSongs, 0}},
    {"a drum kit file", Z6200::kFTypeDrumKit, 5, {Z6200::kImageBankDrumKits, 5}},
};

class CarriedRecords : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "j7-carried-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
  }
  void TearDown() override {
    host.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  // An instance put to use: its connection (or the attempt) has ended when this returns.
  void Open() {
    host = std::make_unique<CVstTestHost>();
    host->Use(&InstrumentEntry, "J7Editor in process");
    ASSERT_NE(host->Open(), nullptr);
    ASSERT_TRUE(ObjectOf(*host).RunOnMessageThread([] {})) << "the connection never ended";
  }
  Z6200::CRemoteSynthImpl& Synth() { return dynamic_cast<Z6200::CRemoteSynthImpl&>(*ObjectOf(*host).GetRemoteSynth()); }
  // The project an offline instance saves once the file is loaded, under the switches of the scope around.
  std::vector<uint8_t> OfflineProject(const SFile& file, bool named) {
    const std::string path = WriteFile(file, named, m_folder);
    SilentScope offline(true);
    Open();
    EXPECT_FALSE(Synth().GetConnected());
    bool loaded = false;
    ObjectOf(*host).RunOnMessageThread([&] { loaded = Synth().LoadFile(path.c_str(), file.index); });
    EXPECT_TRUE(loaded) << file.what;
    std::vector<uint8_t> project = host->GetChunk(false);
    host.reset();
    return project;
  }
  // The instance's image, read under its model lock.
  std::unique_ptr<CHUNK_REMOTESYNTH> Image() {
    auto copy = std::make_unique<CHUNK_REMOTESYNTH>();
    ObjectOf(*host).RunOnMessageThread([&] {
      Z6200::CCriticalSectionLock guard(Synth().GetModelLock());
      *copy = *Synth().GetRawChunk();
    });
    return copy;
  }

  std::unique_ptr<CVstTestHost> host;
  std::string m_folder;
};

// A file loaded offline with ALL ticked, its project restored with ALL ticked into an instance connected to a
// synthesizer of its own data: the file's record is sent and shown; every other record of its bank is shown as the
// synthesizer holds it, none sent. A save right after holds the synthesizer's records; the project restored again into
// the same instance, and that save reopened, show them still and send none of them.
TEST_F(CarriedRecords, WithAllTickedTheBanksOtherRecordsAreTheSynthesizers) {
  for (const SFile& file : kFiles) {
    SCOPED_TRACE(file.what);
    SimMemoryScope simBack;
    Sim().ChangeSilently(NameKitsAndSongs);
    AllSwitchScope all(true);
    const std::vector<uint8_t> project = OfflineProject(file, true);
    ASSERT_FALSE(project.empty());
    const auto fromFile = ImageOfChunk(project);
    ASSERT_NE(fromFile, nullptr);
    const Z6200::SImageBankSpan bank = Z6200::ImageBankSpan(file.record.bank);

    Open();
    ASSERT_TRUE(Synth().GetConnected());
    const auto synthesizer = SimMemory();
    std::size_t before = Sim().Requests().size();
    EXPECT_EQ(RestoreToItsEnd(*host, project), 1);
    EXPECT_LT(DumpBytesSince(before), bank.size / 2) << "the bank was sent whole";
    const auto sent = SimMemory();
    EXPECT_TRUE(SameRecord(*sent, *fromFile, file.record)) << "the file's record was not sent";
    EXPECT_EQ(OtherRecordsDiffering(*sent, *synthesizer, file.record), "") << "the synthesizer's records changed";
    auto shown = Image();
    EXPECT_TRUE(SameRecord(*shown, *fromFile, file.record)) << "the file's record is not shown";
    EXPECT_EQ(OtherRecordsDiffering(*shown, *sent, file.record), "") << "shown other than the synthesizer holds";

    const std::vector<uint8_t> saved = host->GetChunk(false);
    const auto savedImage = ImageOfChunk(saved);
    ASSERT_NE(savedImage, nullptr);
    EXPECT_TRUE(SameRecord(*savedImage, *fromFile, file.record)) << "the save lost the file's record";
    EXPECT_EQ(OtherRecordsDiffering(*savedImage, *sent, file.record), "") << "the save right after";

    before = Sim().Requests().size();
    EXPECT_EQ(RestoreToItsEnd(*host, project), 1);
    EXPECT_LT(DumpBytesSince(before), bank.size / 2) << "the second restore sent the bank whole";
    shown = Image();
    EXPECT_TRUE(SameRecord(*shown, *fromFile, file.record));
    EXPECT_EQ(OtherRecordsDiffering(*shown, *sent, file.record), "") << "the second restore";
    host.reset();

    Open();
    EXPECT_EQ(RestoreToItsEnd(*host, saved), 1);
    shown = Image();
    EXPECT_TRUE(SameRecord(*shown, *fromFile, file.record));
    EXPECT_EQ(OtherRecordsDiffering(*shown, *sent, file.record), "") << "the save reopened";
    EXPECT_TRUE(host->GetChunk(false) == saved) << "the save reopened saves as it was";
    host.reset();
    EXPECT_EQ(OtherRecordsDiffering(*SimMemory(), *synthesizer, file.record), "") << "the synthesizer's records";
  }
}

// A song file loaded offline with ALL ticked, its project restored with ALL ticked into an instance connected to a
// synthesizer that holds a song 000 of its own and no other song: the restore sends song 000; Transmit All after it
// names that song alone, and sends no song where the synthesizer has none.
TEST_F(CarriedRecords, WithAllTickedTransmitAllAfterASongFilesRestoreSendsThatSongAlone) {
  const SFile& file = kFiles[2];
  SimMemoryScope simBack;
  Sim().ChangeSilently([](CHUNK_REMOTESYNTH& image) {
    NameKitsAndSongs(image);
    for (Z6200::CHUNK_SONG& song : image.songs) song.empty = 1;
    image.songs[0].empty = 0;
  });
  AllSwitchScope all(true);
  const std::vector<uint8_t> project = OfflineProject(file, true);
  ASSERT_FALSE(project.empty());
  const auto fromFile = ImageOfChunk(project);
  ASSERT_NE(fromFile, nullptr);
  Open();
  ASSERT_TRUE(Synth().GetConnected());
  const auto synthesizer = SimMemory();
  EXPECT_EQ(RestoreToItsEnd(*host, project), 1);
  EXPECT_TRUE(SameRecord(*SimMemory(), *fromFile, file.record)) << "the file's record was not sent";
  std::string question;
  ObjectOf(*host).RunOnMessageThread([&] { question = Synth().DescribeTransmitAll(255); });
  EXPECT_NE(question.find("song 000"), std::string::npos) << question;
  EXPECT_EQ(question.find("songs"), std::string::npos) << question;
  bool done = false;
  ObjectOf(*host).RunOnMessageThread([&] {
    unsigned long status = 0;
    done = Synth().ExecCommand(1, 0, 0, 0, 0, &status);
  });
  EXPECT_TRUE(done);
  host.reset();
  const auto after = SimMemory();
  EXPECT_TRUE(SameRecord(*after, *fromFile, file.record));
  std::string changed;
  for (int n = 1; n < Z6200::kSongCount; ++n)
    if (std::memcmp(&after->songs[n], &synthesizer->songs[n], sizeof after->songs[n]) != 0)
      changed += " " + std::to_string(n);
  EXPECT_EQ(changed, "") << "songs the synthesizer had not were sent";
}

// Under the default switches (none on) a project made offline is left unsent, and told so: one of a program file
// holding data in it, and one whose only data is a drum kit or a song set to the initial record on purpose (a file of
// it loaded). Restored after the connection, or before it and recalled at the connection, each names its bank.
TEST_F(CarriedRecords, UnderTheDefaultSwitchesABankOfRecordsSetToTheInitialOnesIsToldAsLeftUnsent) {
  const struct {
    const SFile& file;
    bool named;  // the file's record holds data, else the initial one
    const char* told;
  } projects[] = {
      {kFiles[0], true, "banks left unsent: program bank I-A."},
      {kFiles[3], false, "banks left unsent: drum kits."},
      {kFiles[2], false, "banks left unsent: songs."},
  };
  AllSwitchScope defaults(false);
  for (const auto& p : projects) {
    SCOPED_TRACE(p.file.what);
    const std::vector<uint8_t> project = OfflineProject(p.file, p.named);
    ASSERT_FALSE(project.empty());
    for (const bool recall : {false, true}) {
      SCOPED_TRACE(recall ? "restored offline, recalled at the connection" : "restored after the connection");
      testing::internal::CaptureStdout();
      {
        SilentScope link(recall);
        Open();
        EXPECT_EQ(RestoreToItsEnd(*host, project), 1);
      }
      if (recall) {
        bool connected = false;
        ObjectOf(*host).RunOnMessageThread([&] { connected = Synth().Connect(false, true); });
        ASSERT_TRUE(connected);
      }
      const bool waits = Synth().GetRecallPending();
      host.reset();
      const std::string said = testing::internal::GetCapturedStdout();
      EXPECT_NE(said.find(p.told), std::string::npos) << said;
      EXPECT_TRUE(waits) << "the project does not wait for Transmit All";
    }
  }
}

}  // namespace
