#pragma once
// Transmit All over a project that waits and holds data in part of its banks, against the simulated synthesizer
// through the real transport, beside Transmit All of the same image whole: what each sends (messages, bytes, the
// pauses it asks the link for) and what the synthesizer holds after it. The synthesizer holds records of its own, none
// of them the editor's initial ones; the project's records with data differ from both. Shared by the test and the
// benchmark.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "model/ImageBanks.h"
#include "model/RemoteImage.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "remote/synth/SetupIds.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"

namespace Z6200::test {

// Which records of each bank the project holds data in.
struct SPartlyHeldCase {
  const char* name;
  // Whether record number of the image bank (model/ImageBanks.h) holds the project's data.
  bool (*held)(int bank, int number);
};

inline constexpr int kOwnByte = 101;      // marks the synthesizer's own records
inline constexpr int kProjectByte = 100;  // marks the project's records with data

inline bool OneRecordPerBank(int bank, int number) { return bank != kImageBankGlobal && number == 3; }
inline bool AllButOnePerBank(int bank, int number) { return bank != kImageBankGlobal && number != 3; }
inline bool OneInitialInTwoBanks(int bank, int number) {
  return !((bank == kImageBankProgramSlot0 || bank == kImageBankCombi0) && number == 3);
}

inline const SPartlyHeldCase kPartlyHeldCases[] = {
    {"one record per bank", OneRecordPerBank},
    {"127 of 128 records per bank", AllButOnePerBank},
    {"one initial record in program bank I-A and combination bank I-A", OneInitialInTwoBanks},
};

// The records of the stored banks, each as its bank and number and where it lies in an image. A song is its timbre
// set; the global data is one record.
struct SImageRecord {
  int bank;
  int number;
  std::size_t offset;
  std::size_t size;
};

inline std::vector<SImageRecord> ImageRecords() {
  std::vector<SImageRecord> records;
  const auto owned = std::make_unique<CHUNK_REMOTESYNTH>();  // where each record lies; its bytes are not read
  const CHUNK_REMOTESYNTH* image = owned.get();
  const auto at = [&](const void* field) {
    return static_cast<std::size_t>(static_cast<const std::uint8_t*>(field) -
                                    reinterpret_cast<const std::uint8_t*>(image));
  };
  records.push_back({kImageBankGlobal, 0, at(image->global), kGlobalSize});
  for (int kit = 0; kit < kDrumKitCount; ++kit)
    records.push_back({kImageBankDrumKits, kit, at(image->drumKits[kit]), kDrumKitSize});
  for (int motion = 0; motion < kFormantMotionCount; ++motion)
    records.push_back({kImageBankFormantMotions, motion, at(image->formantMotions[motion]), kFormantMotionSize});
  for (int slot = 0; slot < kImageProgBankCount; ++slot)
    for (int number = 0; number < kSoundsPerBank; ++number)
      records.push_back({kImageBankProgramSlot0 + slot, number, at(image->programs[slot][number].raw), kProgSize});
  for (int bank = 0; bank < kCombiBankCount; ++bank)
    for (int number = 0; number < kSoundsPerBank; ++number)
      records.push_back({kImageBankCombi0 + bank, number, at(image->combis[bank][number]), kCombiSize});
  for (int song = 0; song < kSongCount; ++song)
    records.push_back({kImageBankSongs, song, at(image->songs[song].timbreSet), kCombiSize});
  return records;
}

// What one Transmit All sent the synthesizer.
struct STransferCost {
  std::int32_t status = 0;
  std::size_t messages = 0;
  std::size_t bytes = 0;
  unsigned pausedMs = 0;  // the pauses it asked the link for, whatever they were shortened to
};

class PartlyHeldRig {
public:
  PartlyHeldRig() {
    m_bench.m_realBulk = true;
    m_sim = &m_bench.m_sims.Add();
    m_synth = &m_bench.Make();
    for (int id : {setupid::kAutoSyncPCMBank, setupid::kAutoSyncUserGE, setupid::kAutoSyncUserDrumPat})
      m_bench.SetSetup(id, 0);
    m_connected = m_synth->Connect(false, false);
  }

  bool Connected() const { return m_connected; }
  sim::CSimSynth& Sim() { return *m_sim; }

  // The synthesizer holds its own records: the editor's initial image, every record marked as its own (no byte of it
  // the initial record's), songs that all hold data.
  void GiveTheSynthesizerItsOwnRecords() {
    m_sim->ChangeSilently([](CHUNK_REMOTESYNTH& image) {
      InitAllChunk(&image, CRemoteSynthImpl::InitialRecords());
      for (const SImageRecord& record : ImageRecords())
        if (record.bank != kImageBankGlobal) reinterpret_cast<std::uint8_t*>(&image)[record.offset + kOwnByte] ^= 0x10;
      for (CHUNK_SONG& song : image.songs) song.empty = 0;
    });
  }
  // The editor's image: its initial records, with the project's data in the records the case holds.
  void LoadProject(const SPartlyHeldCase& which) {
    CCriticalSectionGuard guard(&m_synth->GetModelLock());
    CHUNK_REMOTESYNTH& image = *m_synth->GetRawChunk();
    InitAllChunk(&image, CRemoteSynthImpl::InitialRecords());
    for (const SImageRecord& record : ImageRecords()) {
      if (!which.held(record.bank, record.number)) continue;
      reinterpret_cast<std::uint8_t*>(&image)[record.offset + kProjectByte] ^= 0x01;
      if (record.bank == kImageBankSongs) image.songs[record.number].empty = 0;
    }
  }
  // Transmit All, over the image as a project that waits or, not waiting, the whole image.
  STransferCost TransmitAll(bool projectWaits) {
    m_synth->SetRecallPending(projectWaits);
    const std::size_t before = m_sim->Requests().size();
    const std::size_t pausesBefore = m_bench.m_sims.m_pauses.Requested().size();
    STransferCost cost;
    unsigned long status = 0;
    cost.status = m_synth->ExecCommand(1, 0, 0, 0, 0, &status) ? 0 : static_cast<std::int32_t>(status | 0x80000000u);
    // Every message went before its answer came: all have arrived.
    const std::vector<Bytes> requests = m_sim->Requests();
    for (std::size_t i = before; i < requests.size(); ++i) {
      ++cost.messages;
      cost.bytes += requests[i].size();
    }
    const std::vector<unsigned> pauses = m_bench.m_sims.m_pauses.Requested();
    cost.pausedMs = std::accumulate(pauses.begin() + static_cast<std::ptrdiff_t>(pausesBefore), pauses.end(), 0u);
    return cost;
  }
  // A copy of what the synthesizer holds now.
  std::unique_ptr<CHUNK_REMOTESYNTH> SynthesizersMemory() {
    auto copy = std::make_unique<CHUNK_REMOTESYNTH>();
    m_sim->ChangeSilently([&](CHUNK_REMOTESYNTH& image) { *copy = image; });
    return copy;
  }
  std::unique_ptr<CHUNK_REMOTESYNTH> EditorsImage() {
    auto copy = std::make_unique<CHUNK_REMOTESYNTH>();
    CCriticalSectionGuard guard(&m_synth->GetModelLock());
    *copy = *m_synth->GetRawChunk();
    return copy;
  }

private:
  RemoteSynthBench m_bench;
  sim::CSimSynth* m_sim = nullptr;
  CRemoteSynthImpl* m_synth = nullptr;
  bool m_connected = false;
};

}  // namespace Z6200::test
