// Reading a section's rows, as the pages do (the description, then the value as number and text), never writes the
// data image: what a save carries changes only by an edit, a load or a transfer. Every section the remote
// synthesizer offers is read, every item of the array sections, over an image of varied data: pseudo-random bytes,
// layers playing samples that have no second start while a second start is stored, out-of-range values, expansion
// banks whose samples have none.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/ExBank.h"
#include "model/StringConverterEnumLive.h"
#include "model/Section.h"
#include "model/Sound.h"
#include "remote/synth/ExBankManager.h"
#include "tests/remote/synth/RecordingTransport.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"

namespace Z6200::test {
namespace {

constexpr unsigned kKeyRecordOffset = 24;  // of key 0 in a kit
constexpr unsigned kKeyRecordSize = 100;
constexpr unsigned kLayerSize = 20;
constexpr unsigned kExpansionId = 100;
constexpr int kOscDrums = 2;
constexpr int kOscTessel = 3;

// The image's bytes up to the selections, which keep the initial sounds so that they address sounds that exist.
std::string Held(const CHUNK_REMOTESYNTH& image) {
  const auto* bytes = reinterpret_cast<const char*>(&image);
  return std::string(bytes, bytes + offsetof(CHUNK_REMOTESYNTH, progSelection));
}

// The first byte at which two images differ, with the area it lies in.
std::string FirstDifference(const std::string& before, const std::string& after) {
  std::size_t at = 0;
  while (at < before.size() && before[at] == after[at]) ++at;
  if (at == before.size()) return "none";
  struct Area {
    const char* name;
    std::size_t offset;
  } const areas[] = {
      {"global", offsetof(CHUNK_REMOTESYNTH, global)},
      {"drum kits", offsetof(CHUNK_REMOTESYNTH, drumKits)},
      {"formant motions", offsetof(CHUNK_REMOTESYNTH, formantMotions)},
      {"programs", offsetof(CHUNK_REMOTESYNTH, programs)},
      {"combinations", offsetof(CHUNK_REMOTESYNTH, combis)},
      {"songs", offsetof(CHUNK_REMOTESYNTH, songs)},
      {"current program", offsetof(CHUNK_REMOTESYNTH, currentProgram)},
      {"current combination", offsetof(CHUNK_REMOTESYNTH, currentCombi)},
      {"current song timbres", offsetof(CHUNK_REMOTESYNTH, currentSongTimbre)},
  };
  const Area* area = &areas[0];
  for (const Area& a : areas)
    if (a.offset <= at) area = &a;
  return std::string(area->name) + " + " + std::to_string(at - area->offset) + ": " +
         std::to_string(std::uint8_t(before[at])) + " -> " + std::to_string(std::uint8_t(after[at]));
}

// Every row of a section as a page reads it.
void ReadRows(const ISection& section) {
  for (unsigned index = 0; index < section.GetParamCount(); ++index) {
    PARAMDESC desc{};
    if (!section.GetParamDescByIndex(index, &desc)) continue;
    const int id = section.GetParamIDByIndex(index);
    PARAMDESC byId{};
    section.GetParamDesc(id, &byId);
    section.GetParamI(id);
    section.GetParamS(id);
    section.GetParamI_AvoidToCallISectionsPrepareParamDesc(id);
  }
}

// A sound section and every section it hands out: its effects, oscillator and tracks, and each section its ids lead
// to (tone adjust, timbres), as the pages find them, and theirs in turn.
void ReadSound(ISoundSection& sound, std::set<const ISection*>& read) {
  if (!read.insert(&sound).second) return;
  ReadRows(sound);
  std::vector<ISection*> children = {sound.GetIFX1(), sound.GetIFX2(), sound.GetIFX3(),
                                     sound.GetIFX4(), sound.GetIFX5(), sound.GetMFX1(),
                                     sound.GetMFX2(), sound.GetTFX(),  sound.GetOSC()};
  if (ISectionList* tracks = sound.GetTrack())
    for (unsigned t = 0; t < tracks->GetCount(); ++t) children.push_back(tracks->GetAt(t));
  for (int block = 0; block < 0x40000; block += 0x100) {
    ISection* found = nullptr;
    if (sound.FindSectionByPID(block, &found)) children.push_back(found);
  }
  for (ISection* child : children) {
    if (child == nullptr) continue;
    if (auto* nested = dynamic_cast<ISoundSection*>(child)) {
      ReadSound(*nested, read);
    } else if (read.insert(child).second) {
      ReadRows(*child);
    }
  }
}

// Each item of an array section selected in turn, as its page's item selector does, and read.
void ReadItems(IGlobalArraySection& section) {
  const unsigned count = section.GetNames()->GetCount();
  for (unsigned item = 0; item < count; ++item) {
    section.Select(item, 0);
    ReadRows(section);
  }
}

class ReadRig {
public:
  ReadRig() {
    m_synth = &m_bench.Make(std::make_unique<RecordingTransport>(m_link));
    // An expansion sample bank: a sample with two second starts and one with none.
    CExBankList& samples = *m_synth->GetExBankManager()->GetSampleList();
    EXPECT_TRUE(samples.AddExBank(kExpansionId, "Exp1", "Expansion 1", 2));
    CExBank* bank = samples.GetExBankFromExId(kExpansionId);
    bank->AddSampleEntry(500, 2, false, "Kick");
    bank->AddSampleEntry(501, 0, false, "Snare");
    CExBankList& multisamples = *m_synth->GetExBankManager()->GetMultisampleList();
    EXPECT_TRUE(multisamples.AddExBank(kExpansionId, "Exp1", "Expansion 1", 2));
    CExBank* msBank = multisamples.GetExBankFromExId(kExpansionId);
    msBank->AddSampleEntry(600, 3, false, "Strings");
    msBank->AddSampleEntry(601, 0, false, "Hit");
    CStringConverterEnumMSDSROMMono rom;
    rom.Init(false);
    while (m_romWithoutStarts < rom.Range().second && rom.Use2ndStart(unsigned(m_romWithoutStarts)) != 0)
      ++m_romWithoutStarts;
  }

  CHUNK_REMOTESYNTH& Image() { return *m_synth->GetRawChunk(); }

  // Pseudo-random bytes everywhere but in the selections; the current program in the oscillator mode given.
  void Fill(unsigned seed, int oscMode) {
    std::mt19937 random(seed);
    auto* bytes = reinterpret_cast<std::uint8_t*>(&Image());
    const std::size_t end = offsetof(CHUNK_REMOTESYNTH, progSelection);
    for (std::size_t at = 0; at + 4 <= end; at += 4) {
      const std::uint32_t word = random();
      std::memcpy(bytes + at, &word, 4);
    }
    Image().currentProgram.raw[3256] = std::uint8_t((Image().currentProgram.raw[3256] & ~7) | oscMode);
    // Kit 0: every layer on, playing samples without second starts (ROM mono sample 0, the expansion's second
    // sample) or with them, each with a second start stored.
    for (unsigned key = 0; key < 128; ++key) {
      for (unsigned layer = 0; layer < 4; ++layer) {
        std::uint8_t* at = Image().drumKits[0] + kKeyRecordOffset + kKeyRecordSize * key + kLayerSize * layer;
        const unsigned kind = (key + layer) % 4;
        const unsigned sample = kind == 0 ? 0 : kind == 1 ? 501 : kind == 2 ? 1 : 500;
        at[0] |= 1;
        at[1] = std::uint8_t(kind % 2 == 0 ? 0 : kExpansionId);
        at[2] = std::uint8_t(sample >> 8);
        at[3] = std::uint8_t(sample);
        at[5] = std::uint8_t((at[5] & 0xF0) | (1 + key % 15));
      }
    }
    // The sections bound to the current sounds take their new data as after a dump.
    for (int mode : {eModeCombiPlay, eModeProgPlay, eModeMulti}) {
      ISoundSection* sound = m_synth->GetEditBuffer(mode);
      std::vector<std::uint8_t> data(sound->RawSize());
      sound->RawGet(data.data(), 0, unsigned(data.size()));
      sound->RawPut(data.data(), 0, unsigned(data.size()));
    }
    if (oscMode != kOscDrums && oscMode != kOscTessel) StoreStartsWithoutSecondStarts();
  }

  // The first two layers of each oscillator play a multisample without alternative starts (one of the ROM, one of
  // the expansion bank), each with a start offset stored.
  void StoreStartsWithoutSecondStarts() {
    ISection& osc = *m_synth->GetEditBuffer(int(eModeProgEdit))->GetOSC();
    for (int base : {0x300, 0x1300}) {
      for (int layer = 0; layer < 2; ++layer) {
        const int s = base + 6 * layer;
        osc.PutParamIEx(s, 1, kPutForce, eChgSourceEditor);
        osc.PutParamIEx(s + 1, layer == 0 ? 0 : NUM_OF_DEFAULTBANKS, kPutForce, eChgSourceEditor);
        osc.PutParamIEx(s + 2, layer == 0 ? m_romWithoutStarts : 1, kPutForce, eChgSourceEditor);
        PARAMDESC offset{};
        ASSERT_TRUE(osc.GetParamDesc(s + 4, &offset));
        static_cast<const IAccessorI*>(offset.accessor)->PutRaw(offset.data, unsigned(offset.offset), 1);
      }
    }
  }

  // Each section read in turn; what it wrote, if anything, as "<section>: <first change>".
  std::vector<std::string> ReadAll() {
    std::vector<std::string> writers;
    std::string before = Held(Image());
    const auto read = [&](const char* name, const std::function<void()>& reads) {
      reads();
      std::string after = Held(Image());
      if (after != before) writers.push_back(std::string(name) + ": " + FirstDifference(before, after));
      before = std::move(after);
    };
    read("global", [&] { ReadRows(*m_synth->GetGlobal()); });
    read("setup", [&] { ReadRows(*m_synth->GetSetup()); });
    read("realtime control", [&] { ReadRows(*m_synth->GetRealtimeControl()); });
    read("automation", [&] { ReadRows(*m_synth->GetAutomation()); });
    read("drum kits", [&] { ReadItems(*m_synth->GetDrumKits()); });
    read("formant motions", [&] { ReadItems(*m_synth->GetFormantMotion()); });
    read("external controls", [&] { ReadItems(*m_synth->GetExtControls()); });
    const char* const modes[] = {"combination play", "combination edit", "program play", "program edit", "multi"};
    for (int mode : {eModeCombiPlay, eModeCombiEdit, eModeProgPlay, eModeProgEdit, eModeMulti}) {
      std::set<const ISection*> sections;
      read(modes[mode], [&] { ReadSound(*m_synth->GetEditBuffer(mode), sections); });
    }
    return writers;
  }

  RecordingTransport::Shared m_link;  // outlives the remote synthesizer, whose destructor still sends
  RemoteSynthBench m_bench;
  CRemoteSynthImpl* m_synth = nullptr;
  int m_romWithoutStarts = 0;  // the first ROM multisample without alternative starts
};

TEST(ReadsLeaveImage, ReadingEveryRowOfEverySectionWritesNoByteOfTheImage) {
  ReadRig rig;
  struct Round {
    unsigned seed;
    int oscMode;  // of the current program: single, double, drums, Tessel
  } const rounds[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}};
  for (const Round& round : rounds) {
    rig.Fill(round.seed, round.oscMode);
    const std::string before = Held(rig.Image());
    const std::vector<std::string> writers = rig.ReadAll();
    std::string told;
    for (const std::string& w : writers) told += "\n  " + w;
    EXPECT_TRUE(writers.empty()) << "seed " << round.seed << ", oscillator mode " << round.oscMode << ":" << told;
    EXPECT_TRUE(Held(rig.Image()) == before);
  }
}

}  // namespace
}  // namespace Z6200::test
