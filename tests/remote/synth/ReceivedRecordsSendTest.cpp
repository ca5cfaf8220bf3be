// Transmit All over a waiting project that does not carry a record the synthesizer sent since, against the simulated
// synthesizer with its memory compared record by record: a record the editor only received (a dump from the panel of
// one program, combination, drum kit, formant motion or song, or of a whole bank) goes back neither over what the
// synthesizer holds there since nor in the question or the end words; once edited in the editor, it goes, alone of
// its bank.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "remote/link/SysExWire.h"
#include "tests/remote/synth/PartlyHeldProjects.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"
#include "tools/simsynth/SimMessages.h"

namespace Z6200::test {
namespace {

constexpr std::size_t kByte = 100;            // the byte each party writes its own value into
constexpr std::uint8_t kSynthesizers = 0x5A;  // the synthesizer's records, as the panel dumps them
constexpr std::uint8_t kProjects = 0x31;      // the project's record
constexpr std::uint8_t kRewritten = 0x77;     // written on the panel since, without a dump
constexpr std::uint8_t kEditorsEdit = 0x42;   // written in the editor since the dump

using RecordId = std::pair<int, int>;  // image bank (model/ImageBanks.h), number

std::uint8_t* At(CHUNK_REMOTESYNTH& image, const SImageRecord& record) {
  return reinterpret_cast<std::uint8_t*>(&image) + record.offset;
}

const SImageRecord& RecordOf(int bank, int number) {
  static const std::vector<SImageRecord> records = ImageRecords();
  for (const SImageRecord& record : records)
    if (record.bank == bank && record.number == number) return record;
  ADD_FAILURE() << "no record " << bank << " " << number;
  return records.front();
}

// The records whose bytes differ between two images: the stored sounds, the songs' timbre sets and the global data.
std::set<RecordId> Changed(const CHUNK_REMOTESYNTH& before, const CHUNK_REMOTESYNTH& after) {
  std::set<RecordId> changed;
  for (const SImageRecord& record : ImageRecords())
    if (std::memcmp(reinterpret_cast<const std::uint8_t*>(&before) + record.offset,
                    reinterpret_cast<const std::uint8_t*>(&after) + record.offset, record.size) != 0)
      changed.insert({record.bank, record.number});
  return changed;
}

// What the panel dumps: one record (its image bank and number) or a whole bank, and how the question names it.
struct SPanelDump {
  const char* what;
  int bank;
  int number;  // the record rewritten on the panel, and edited in the editor
  int other;   // of a whole bank, another record rewritten on the panel and never edited; else -1
  const char* named;
  sim::Bytes (*dump)(const CHUNK_REMOTESYNTH& image);
};

const SPanelDump kDumps[] = {
    {"a program", kImageBankProgramSlot0 + 1, 9, -1, "program I-B 009",
     [](const CHUNK_REMOTESYNTH& image) {
       return sim::Dump(0, kTypeProg, WireProgBank(1), 0, 9, 0, image.programs[1][9].raw, kProgSize);
     }},
    {"a combination", kImageBankCombi0 + 2, 7, -1, "combination I-C 007",
     [](const CHUNK_REMOTESYNTH& image) {
       return sim::Dump(0, kTypeCombi, WireCombiBank(2), 0, 7, 0, image.combis[2][7], kCombiSize);
     }},
    {"a drum kit", kImageBankDrumKits, 3, -1, "drum kit 003",
     [](const CHUNK_REMOTESYNTH& image) {
       return sim::Dump(0, kTypeDrumkit, WireKitBank(0), 0, 3, 0, image.drumKits[3], kDrumKitSize);
     }},
    {"a formant motion", kImageBankFormantMotions, 2, -1, "formant motion 02",
     [](const CHUNK_REMOTESYNTH& image) {
       return sim::Dump(0, kTypeFormantMotion, 0, 0, 2, 0, image.formantMotions[2], kFormantMotionSize);
     }},
    {"a song", kImageBankSongs, 4, -1, "song 004",
     [](const CHUNK_REMOTESYNTH& image) {
       return sim::Dump(0, kTypeSongTimbre, 0, SongHighByte(4), SongLowByte(4), 0x10, image.songs[4].timbreSet,
                        kCombiSize);
     }},
    {"program bank I-C whole", kImageBankProgramSlot0 + 2, 10, 11, "program I-C 010",
     [](const CHUNK_REMOTESYNTH& image) {
       return sim::Dump(0, kTypeProgBank, WireProgBank(2), 0, 0, 0, image.programs[2][0].raw, sizeof image.programs[2]);
     }},
};

class ReceivedRecordsSend : public ::testing::Test {
protected:
  ReceivedRecordsSend() {
    m_sim = &m_bench.m_sims.Add();
    m_bench.m_realBulk = true;
  }

  // A new instance (the one before goes) under a newcomer's switches, or with ALL ticked; offline until Connect.
  CRemoteSynthImpl& Make(bool all) {
    CRemoteSynthImpl& synth = m_bench.Make();
    for (int id : {setupid::kAutoSyncPCMBank, setupid::kAutoSyncUserGE, setupid::kAutoSyncUserDrumPat})
      m_bench.SetSetup(id, 0);
    m_bench.SetSetup(setupid::kAllSw, all ? 1 : 0);
    return synth;
  }
  // The synthesizer's own data: the editor's initial image with every record its own, songs holding data.
  void FillSynthesizer() {
    m_sim->ChangeSilently([](CHUNK_REMOTESYNTH& image) {
      InitAllChunk(&image, CRemoteSynthImpl::InitialRecords());
      for (const SImageRecord& record : ImageRecords())
        if (record.bank != kImageBankGlobal) At(image, record)[kByte] = kSynthesizers;
      for (CHUNK_SONG& song : image.songs) song.empty = 0;
    });
  }
  // A project made offline with ALL ticked: it carries every bank, and holds data in program I-A 005 alone.
  std::string Project() {
    CRemoteSynthImpl& source = Make(true);
    source.GetRawChunk()->programs[0][5].raw[kByte] = kProjects;
    std::ostringstream out;
    EXPECT_TRUE(source.SaveStream(out, kFTypeBankChunk, 0));
    return out.str();
  }
  // Waits until the instance's record holds value (bounded only against a hang).
  bool Holds(CRemoteSynthImpl& synth, const SImageRecord& record, std::uint8_t value) {
    const auto holds = [&] {
      m_bench.m_sims.m_loop.RunUntilIdle();
      CCriticalSectionGuard guard(&synth.GetModelLock());
      return At(*synth.GetRawChunk(), record)[kByte] == value;
    };
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!holds() && std::chrono::steady_clock::now() < guard)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return holds();
  }
  // An edit of the record in the editor, as a section writes one.
  static void EditInEditor(CRemoteSynthImpl& synth, const SImageRecord& record) {
    CCriticalSectionGuard guard(&synth.GetModelLock());
    std::uint8_t* byte = At(*synth.GetRawChunk(), record) + kByte;
    *byte = kEditorsEdit;
    synth.OnSectionRangeWritten(byte, 1);
  }
  static bool TransmitAll(CRemoteSynthImpl& synth) {
    unsigned long status = 0;
    return synth.ExecCommand(1, 0, 0, 0, 0, &status);
  }
  std::unique_ptr<CHUNK_REMOTESYNTH> SynthesizerMemory() { return std::make_unique<CHUNK_REMOTESYNTH>(m_sim->Image()); }

  RemoteSynthBench m_bench;
  sim::CSimSynth* m_sim = nullptr;
};

// A project that holds data in program I-A 005 waits (a newcomer's switches leave it unsent). The panel dumps a record
// of a bank the project holds no data in, or a whole such bank; the record is then rewritten on the panel without a
// dump. Transmit All sends the project's record and leaves the panel's rewrite; neither its question nor its end
// words claim the record. Edited in the editor after the dump, the record goes over the rewrite, and alone: the rest
// of a bank received whole stays as the synthesizer holds it.
TEST_F(ReceivedRecordsSend, ARecordOnlyReceivedIsNotSentBackOverAWaitingProject) {
  const RecordId project{kImageBankProgramSlot0, 5};
  for (const SPanelDump& dump : kDumps)
    for (const bool edited : {false, true}) {
      SCOPED_TRACE(std::string(dump.what) + (edited ? ", edited in the editor since" : ""));
      FillSynthesizer();
      const std::string chunk = Project();
      CRemoteSynthImpl& synth = Make(false);
      ASSERT_TRUE(synth.Connect(false, true));
      {
        std::istringstream in(chunk);
        ASSERT_TRUE(synth.LoadStreamFromHost(in, false, false));
      }
      ASSERT_TRUE(synth.GetRecallPending());
      const SImageRecord& record = RecordOf(dump.bank, dump.number);
      m_sim->Send(dump.dump(m_sim->Image()));
      ASSERT_TRUE(Holds(synth, record, kSynthesizers)) << "the panel's dump arrived";
      if (edited) EditInEditor(synth, record);
      m_sim->ChangeSilently([&](CHUNK_REMOTESYNTH& image) {
        At(image, record)[kByte] = kRewritten;
        if (dump.other >= 0) At(image, RecordOf(dump.bank, dump.other))[kByte] = kRewritten;
      });

      const std::string question = synth.DescribeTransmitAll(255);
      EXPECT_EQ(question.find(dump.named) != std::string::npos, edited) << question;
      EXPECT_NE(question.find("program I-A 005"), std::string::npos) << question;
      const auto before = SynthesizerMemory();
      EXPECT_TRUE(TransmitAll(synth));
      std::set<RecordId> sent{project};
      if (edited) sent.insert({dump.bank, dump.number});
      EXPECT_EQ(Changed(*before, m_sim->Image()), sent);
      EXPECT_EQ(At(m_sim->Image(), record)[kByte], edited ? kEditorsEdit : kRewritten);
      if (dump.other >= 0) {
        EXPECT_EQ(At(m_sim->Image(), RecordOf(dump.bank, dump.other))[kByte], kRewritten);
      }
      EXPECT_EQ(m_sim->Image().programs[0][5].raw[kByte], kProjects);
      const std::string end = synth.TakeCommandEndWords(255);
      EXPECT_EQ(end.find(dump.named), std::string::npos) << end;
    }
}

}  // namespace
}  // namespace Z6200::test
