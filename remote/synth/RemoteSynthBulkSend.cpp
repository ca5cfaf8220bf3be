// Sending a whole data image, or the parts the setup's filter or an import's dirty set selects, into the
// synthesizer. The stages run in a fixed order with the pauses the hardware needs after mode changes and dumps;
// whatever happens, the send ends by putting the synthesizer into the image's mode.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "files/CDirtyFlagSet.h"
#include "model/ImageBanks.h"
#include "model/tables/InitImages.h"
#include "remote/synth/RemoteSynthBulk.h"
#include "remote/link/RemoteMIDITypes.h"
#include "remote/link/RemoteStatus.h"
#include "remote/synth/RemoteSynthBulkTables.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "remote/synth/SetupIds.h"

namespace Z6200 {
namespace {

using namespace bulktables;

// The global byte that carries the state byte of the synthesizer's mode-and-state reply into a sent image.
constexpr std::size_t kGlobalStateByte = 27400;
constexpr std::size_t kTesselProgramSize = 3672;
constexpr std::size_t kSongSetSize = sizeof(CHUNK_SONG) * kSongCount;
constexpr std::size_t kSongControlSize = 5840;

int OscModeOf(const CHUNK_PROG& program) { return program.raw[kProgOscArea] & 0x07; }

// The records of a bank that goes in part, in order.
std::vector<int> RecordsOf(const std::vector<bool>& part) {
  std::vector<int> records;
  for (std::size_t i = 0; i < part.size(); ++i)
    if (part[i]) records.push_back(static_cast<int>(i));
  return records;
}

// "PROGRAM I-B 005 ", "DRUMKIT 004 ": a record's entry on the progress window.
std::string RecordEntry(const std::string& bankEntry, int number) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d ", number);
  return bankEntry + digits;
}

}  // namespace

CRemoteSynthBulk::CRemoteSynthBulk(CRemoteSynthImpl& synth) : m_synth(synth), m_midi(*synth.GetRemoteMidi()) {}

std::unique_ptr<IRemoteSynthBulk> RemoteSynthBulkCreate(CRemoteSynthImpl& synth) {
  return std::make_unique<CRemoteSynthBulk>(synth);
}

// --- Entry points

std::int32_t CRemoteSynthBulk::HandleSendAll(const CHUNK_REMOTESYNTH& image, const char* title, bool store,
                                             bool withoutSongs) {
  SSendPlan plan;
  plan.programBanks.fill(true);
  plan.combinationBanks.fill(true);
  plan.songs = !withoutSongs;
  return RunSend(image, title, store, plan);
}

std::int32_t CRemoteSynthBulk::HandleSendAll_withSelected(const CHUNK_REMOTESYNTH& image, const char* title,
                                                          bool store) {
  if (SetupSwitch(setupid::kAllSw) != 0) return HandleSendAll(image, title, store, false);
  const SSendPlan plan = SelectedPlan();
  // The switches (and what the synthesizer is known to hold) leave everything out: nothing is asked of the
  // synthesizer either, nor waited for. Only a mode other than the one it was last put in goes out.
  if (SendsNoData(Limited(plan))) {
    std::uint8_t mode = 0;
    {
      CCriticalSectionGuard guard(&m_synth.GetModelLock());
      mode = image.mode;
    }
    if (m_midi.GetMode() != mode) m_midi.SendModeChange(mode);
    return 0;
  }
  return RunSend(image, title, store, plan);
}

std::int32_t CRemoteSynthBulk::HandleSendAll_withDirtyFlag(const CHUNK_REMOTESYNTH& image, const char* title,
                                                           bool store, CDirtyFlagSet& dirty) {
  SSendPlan plan;
  plan.selective = true;
  plan.global = dirty.m_global;
  plan.programs = true;  // the mode change to program mode comes even when no bank is marked
  for (int i = 0; i < kProgramBanks; ++i)
    plan.programBanks[i] = i < static_cast<int>(dirty.m_programBanks.size()) && dirty.m_programBanks[i];
  plan.combinations = true;
  for (int i = 0; i < kCombiBankCount; ++i)
    plan.combinationBanks[i] = i < static_cast<int>(dirty.m_combinationBanks.size()) && dirty.m_combinationBanks[i];
  plan.songs = !dirty.m_songBanks.empty() && dirty.m_songBanks[0];
  plan.current = plan.currentCombination = dirty.m_current;
  plan.keepCurrentProgramStatus = false;
  plan.drumKits = dirty.m_drumKits;
  plan.formantMotions = dirty.m_formantMotions;
  return RunSend(image, title, store, plan);
}

CRemoteSynthBulk::SSendPlan CRemoteSynthBulk::SelectedPlan() {
  SSendPlan plan;
  plan.selective = true;
  plan.programs = plan.current = SetupSwitch(kFilterProgSw) != 0;
  for (int i = 0; i < kProgramBanks; ++i)
    plan.programBanks[i] = SetupSwitch(kFilterProgBankSw + i * kFilterBankStep) != 0;
  plan.combinations = plan.currentCombination = SetupSwitch(kFilterCombiSw) != 0;
  for (int i = 0; i < kCombiBankCount; ++i)
    plan.combinationBanks[i] = SetupSwitch(kFilterCombiBankSw + i * kFilterBankStep) != 0;
  plan.songs = SetupSwitch(kFilterMultiSw) != 0;
  plan.drumKits = SetupSwitch(kFilterDrumkitSw) != 0;
  plan.formantMotions = SetupSwitch(kFilterFormantMotionSw) != 0;
  return plan;
}

// --- The stages

// The plan within the owner's limit of a restore, a recall or Transmit All: the banks left out, the current sounds
// when they are, and the banks that go only in part. A limited send is a selective one, which puts the synthesizer
// into each kind's mode itself.
CRemoteSynthBulk::SSendPlan CRemoteSynthBulk::Limited(const SSendPlan& plan) {
  const CRemoteSynthImpl::SSendLimit& limit = m_synth.GetSendLimit();
  if (limit.LimitsNothing()) return plan;
  SSendPlan limited = plan;
  limited.selective = true;
  limited.global = plan.global && (limit.banks & ImageBankBit(kImageBankGlobal)) != 0;
  for (int i = 0; i < kProgramBanks; ++i)
    limited.programBanks[i] = plan.programBanks[i] && (limit.banks & ProgramSlotBit(i));
  for (int i = 0; i < kCombiBankCount; ++i)
    limited.combinationBanks[i] = plan.combinationBanks[i] && (limit.banks & CombiBankBit(i));
  limited.programs = plan.programs && (limit.banks & kAllProgramSlots) != 0;
  limited.combinations = plan.combinations && (limit.banks & kAllCombiBanks) != 0;
  limited.songs = plan.songs && (limit.banks & ImageBankBit(kImageBankSongs)) != 0;
  limited.drumKits = plan.drumKits && (limit.banks & ImageBankBit(kImageBankDrumKits)) != 0;
  limited.formantMotions = plan.formantMotions && (limit.banks & ImageBankBit(kImageBankFormantMotions)) != 0;
  limited.current = plan.current && limit.current && !limit.initialProgram;
  limited.currentCombination = plan.currentCombination && limit.current && !limit.initialCombination;
  limited.currentSong = plan.currentSong && !limit.initialSong;
  limited.parts = limit.parts;
  return limited;
}

bool CRemoteSynthBulk::SendsNoData(const SSendPlan& plan) {
  const auto any = [](const auto& banks) { return std::find(banks.begin(), banks.end(), true) != banks.end(); };
  return !plan.global && !(plan.programs && any(plan.programBanks)) &&
         !(plan.combinations && any(plan.combinationBanks)) && !plan.songs && !plan.current &&
         !plan.currentCombination && !plan.drumKits && !(plan.formantMotions && HasTessel());
}

std::int32_t CRemoteSynthBulk::RunSend(const CHUNK_REMOTESYNTH& image, const char* title, bool store,
                                       const SSendPlan& wholePlan) {
  const SSendPlan plan = Limited(wholePlan);
  // Taken before anything goes: a sign of a person from now on leaves what the send puts unknown.
  SSendRun run{image, title != nullptr ? title : "", false, {}, {}, 0, -1, 0, 0, {}, m_synth.KnowledgeGeneration()};
  run.store = store;
  m_synth.SetSendingAll(true);
  const bool opened = m_midi.UIActivate();
  m_midi.SendModeAndStateReq();
  {
    CCriticalSectionGuard guard(&m_synth.GetModelLock());
    run.program = image.progSelection;
    run.combination = image.combiSelection;
    run.ownOscMode = OscModeOf(m_synth.GetRawChunk()->currentProgram);
  }
  Pause(10);
  WeighSend(run, plan);

  // A failed bank stage ends the send. A failed song stage still lets the current sounds go out but not the drum
  // kits and formant motions, and is what the send reports; a cancel stops everything.
  if (SendGlobal(run, plan) && SendProgramBanks(run, plan) && SendCombinationBanks(run, plan)) {
    SendSongs(run, plan);
    const bool cancelled = Cancelled(run.songStatus);
    if (!cancelled && plan.current && run.status >= 0) SendCurrentProgram(run, plan);
    if (!cancelled && plan.currentCombination && run.status >= 0) SendCurrentCombination(run, plan);
    if (run.status >= 0 && run.songStatus < 0) run.status = run.songStatus;
    if (run.status >= 0 && (!plan.drumKits || SendDrumKits(run, plan)) && plan.formantMotions && HasTessel())
      SendFormantMotions(run, plan);
  }

  // A cancel holds for every request while the window shows: the window it was given in closes first, so that
  // the synthesizer is still put into the image's mode.
  bool shown = opened;
  if (shown && m_midi.UIIsAborted()) {
    m_midi.UIDeactivate();
    shown = false;
  }
  Sleep(200);
  m_midi.SendModeChange(image.mode);
  Sleep(300);
  m_synth.SetSendingAll(false);
  if (shown) m_midi.UIDeactivate();
  return run.status;
}

// Each dump waits for the synthesizer's answer: its load completed (0) or an error. Only what it acknowledged is known
// held, as the bytes went (not as the image may hold them by now); a wait that ended without its answer is not.
std::int32_t CRemoteSynthBulk::Put(const SSendRun& run, const void* at, const void* sent, std::size_t size,
                                   std::int32_t status) {
  if (status < 0) return status;
  const auto offset = static_cast<std::size_t>(static_cast<const std::uint8_t*>(at) -
                                               reinterpret_cast<const std::uint8_t*>(&run.image));
  m_synth.OnSendPut(offset, size);
  if (status == kStatusOK && sent != nullptr) m_synth.OnSendAcknowledged(run.generation, offset, sent, size);
  return status;
}

void CRemoteSynthBulk::WeighSend(SSendRun& run, const SSendPlan& plan) {
  CBarPlan& bar = run.bar;
  // A bank that goes in part weighs its records, with the one pause after them (SendRecords).
  const auto records = [&bar](const std::vector<bool>& part, std::size_t size) {
    const auto count = static_cast<std::size_t>(std::count(part.begin(), part.end(), true));
    if (count > 0) bar.Add(count * size);
  };
  // A song sent alone pauses as each of the song set does.
  const auto songs = [&bar](const std::vector<bool>& part, std::size_t size) {
    for (std::size_t i = 0; i < part.size(); ++i)
      if (part[i]) bar.Add(size);
  };
  if (plan.global) bar.Add(kGlobalSize);
  for (int i = 0; plan.programs && i < kProgramBanks; ++i) {
    if (!plan.programBanks[i]) continue;
    const std::vector<bool>& part = plan.Part(kImageBankProgramSlot0 + i);
    if (!part.empty())
      records(part, kProgSize);
    else if (!SkipsProgramBank(run.image, i))
      bar.Add(sizeof run.image.programs[0]);
  }
  for (int i = 0; plan.combinations && i < kCombiBankCount; ++i) {
    if (!plan.combinationBanks[i]) continue;
    const std::vector<bool>& part = plan.Part(kImageBankCombi0 + i);
    if (!part.empty())
      records(part, kCombiSize);
    else
      bar.Add(sizeof run.image.combis[0]);
  }
  if (plan.songs && plan.Part(kImageBankSongs).empty()) bar.Add(kSongSetSize + kSongControlSize);
  if (plan.songs) songs(plan.Part(kImageBankSongs), sizeof(CHUNK_SONG) + kSongControlSize);
  if (plan.current) bar.Add(kProgSize);
  if (plan.currentCombination) bar.Add(kCombiSize);
  if (plan.drumKits && !plan.Part(kImageBankDrumKits).empty()) records(plan.Part(kImageBankDrumKits), kDrumKitSize);
  for (int i = 0; plan.drumKits && plan.Part(kImageBankDrumKits).empty() && i < kDrumKitBanks; ++i)
    bar.Add(static_cast<std::size_t>(kDrumKitBankSizes[i]) * kDrumKitSize);
  const std::vector<bool>& motions = plan.Part(kImageBankFormantMotions);
  for (int i = 0; plan.formantMotions && HasTessel() && i < kFormantMotionCount; ++i)
    if (motions.empty() || motions[static_cast<std::size_t>(i)]) bar.Add(kFormantMotionSize);
}

bool CRemoteSynthBulk::SendGlobal(SSendRun& run, const SSendPlan& plan) {
  if (!plan.global) return true;
  // The synthesizer's state byte goes out with the global data, which is sent from a copy: the image is the
  // caller's.
  std::vector<std::uint8_t> global(kGlobalSize);
  {
    CCriticalSectionGuard guard(&m_synth.GetModelLock());
    std::memcpy(global.data(), run.image.global, kGlobalSize);
  }
  if (const MODEANDSTATE* state = m_midi.GetModeAndState()) global[kGlobalStateByte] = state->state[1];
  Progress(run.title, run.bar, kGlobalSize, "GLOBAL");
  run.status = m_midi.SendGlobalDump(global.data(), kGlobalSize);
  if (run.status < 0) return false;
  Put(run, run.image.global, global.data(), kGlobalSize, run.status);
  if (plan.selective) {
    Pause(1000);
  } else {
    Pause(100);
    m_midi.SendModeChange(eModeProgPlay);
    Pause(100);
  }
  return true;
}

// Without the Tessel board its bank, and user banks of Tessel programs, cannot take a dump.
bool CRemoteSynthBulk::SkipsProgramBank(const CHUNK_REMOTESYNTH& image, int index) {
  if (HasTessel()) return false;
  if (kProgramBankIds[index] == eBankIF) return true;
  CCriticalSectionGuard guard(&m_synth.GetModelLock());
  return index > eBankIF && OscModeOf(image.programs[index][0]) == kOscModeTessel;
}

bool CRemoteSynthBulk::SendProgramBanks(SSendRun& run, const SSendPlan& plan) {
  if (!plan.programs) return true;
  if (plan.selective) m_midi.SendModeChange(eModeProgPlay);
  std::vector<std::uint8_t> bank(sizeof run.image.programs[0]);
  for (int i = 0; i < kProgramBanks; ++i) {
    if (!plan.programBanks[i]) continue;
    if (const std::vector<bool>& part = plan.Part(kImageBankProgramSlot0 + i); !part.empty()) {
      if (!SendProgramRecords(run, i, part)) return false;
      continue;
    }
    if (SkipsProgramBank(run.image, i)) continue;
    {
      CCriticalSectionGuard guard(&m_synth.GetModelLock());
      std::memcpy(bank.data(), run.image.programs[i], bank.size());
    }
    Progress(kProgramBankEntries[i] + run.title, run.bar, bank.size(), kProgramBankEntries[i]);
    run.status = m_midi.SendProgDump(eBankID(kProgramBankIds[i]), -1, bank.data(), static_cast<unsigned>(bank.size()),
                                     run.store);
    if (run.status < 0) return false;
    Put(run, run.image.programs[i], bank.data(), bank.size(), run.status);
    Pause(100);
  }
  return true;
}

// A bank that holds data only in part: its records with data, each dumped to its place, then the bank stored once
// when the send stores, and the pause a bank dump has after it. The synthesizer answers every dump, and that answer
// paces the records: a write request each would add the link's wait before it to every record (the cost of the bank
// many times over), where the bank's one store request writes them all, and the synthesizer's other records as it
// holds them. dump sends one record, or gives no status for a record that has nowhere to go.
bool CRemoteSynthBulk::SendRecords(SSendRun& run, const std::vector<bool>& part, const SRecordDump& dump,
                                   const std::function<std::int32_t()>& store) {
  bool sent = false;
  for (const int number : RecordsOf(part)) {
    const std::optional<std::int32_t> status = dump(number);
    if (!status) continue;
    run.status = *status;
    if (run.status < 0) return false;
    sent = true;
  }
  if (!sent) return true;
  if (run.store) {
    Sleep(100);  // the wait the link gives a store request after a bank dump
    run.status = store();
    if (run.status < 0) return false;
  }
  Pause(100);
  run.bar.done += CBarPlan::kPauseBytes;
  return true;
}

// Without the board its bank, and any Tessel program, has nowhere to go.
bool CRemoteSynthBulk::SendProgramRecords(SSendRun& run, int index, const std::vector<bool>& part) {
  if (!HasTessel() && kProgramBankIds[index] == eBankIF) return true;
  const auto bank = eBankID(kProgramBankIds[index]);
  const auto dump = [&](int number) -> std::optional<std::int32_t> {
    CHUNK_PROG program{};
    {
      CCriticalSectionGuard guard(&m_synth.GetModelLock());
      program = run.image.programs[index][number];
    }
    if (!HasTessel() && OscModeOf(program) == kOscModeTessel) return std::nullopt;
    Progress(RecordEntry(kProgramBankEntries[index], number) + run.title, run.bar, kProgSize,
             kProgramBankEntries[index], false);
    // A Tessel program goes in part: the synthesizer is not known to hold the record.
    return Put(run, run.image.programs[index][number].raw, OscModeOf(program) == kOscModeTessel ? nullptr : program.raw,
               kProgSize, m_midi.SendProgDump(bank, number, program.raw, static_cast<unsigned>(kProgSize), false));
  };
  return SendRecords(run, part, dump, [&] { return m_midi.SendProgBankStoreReq(bank); });
}

bool CRemoteSynthBulk::SendCombinationBanks(SSendRun& run, const SSendPlan& plan) {
  if (!plan.combinations) return true;
  m_midi.SendModeChange(eModeCombiPlay);
  Pause(100);
  std::vector<std::uint8_t> bank(sizeof run.image.combis[0]);
  for (int i = 0; i < kCombiBankCount; ++i) {
    if (!plan.combinationBanks[i]) continue;
    if (const std::vector<bool>& part = plan.Part(kImageBankCombi0 + i); !part.empty()) {
      if (!SendCombinationRecords(run, i, part)) return false;
      continue;
    }
    {
      CCriticalSectionGuard guard(&m_synth.GetModelLock());
      std::memcpy(bank.data(), run.image.combis[i], bank.size());
    }
    Progress(kCombiBankEntries[i] + run.title, run.bar, bank.size(), kCombiBankEntries[i]);
    run.status = m_midi.SendCombiDump(eBankID(i), -1, bank.data(), static_cast<unsigned>(bank.size()), run.store);
    if (run.status < 0) return false;
    Put(run, run.image.combis[i], bank.data(), bank.size(), run.status);
    Pause(100);
  }
  return true;
}

bool CRemoteSynthBulk::SendCombinationRecords(SSendRun& run, int index, const std::vector<bool>& part) {
  std::vector<std::uint8_t> combination(kCombiSize);
  const auto dump = [&](int number) -> std::optional<std::int32_t> {
    {
      CCriticalSectionGuard guard(&m_synth.GetModelLock());
      std::memcpy(combination.data(), run.image.combis[index][number], kCombiSize);
    }
    Progress(RecordEntry(kCombiBankEntries[index], number) + run.title, run.bar, kCombiSize, kCombiBankEntries[index],
             false);
    return Put(
        run, run.image.combis[index][number], combination.data(), kCombiSize,
        m_midi.SendCombiDump(eBankID(index), number, combination.data(), static_cast<unsigned>(kCombiSize), false));
  };
  return SendRecords(run, part, dump, [&] { return m_midi.SendCombiBankStoreReq(eBankID(index)); });
}

void CRemoteSynthBulk::SendSongs(SSendRun& run, const SSendPlan& plan) {
  if (!plan.songs) {
    // The selective sends count the sound mode as combination mode when they leave the songs out.
    run.soundMode = plan.selective ? eModeCombiPlay : -1;
    return;
  }
  // The song set goes out with the current song's timbre set in its slot, from a copy of the caller's image.
  std::vector<CHUNK_SONG> songs(kSongCount);
  int track = 0;
  {
    CCriticalSectionGuard guard(&m_synth.GetModelLock());
    std::memcpy(songs.data(), run.image.songs, kSongSetSize);
    CHUNK_SONG& current = songs[run.image.songSelection.number & 0x7F];
    if (plan.currentSong) std::memcpy(current.timbreSet, run.image.currentSongTimbre, kCombiSize);
    track = current.currentTrack;
  }
  m_synth.SetSeqCurTrack(track);
  run.soundMode = m_synth.GetSoundMode();
  m_midi.SendModeChange(eModeMulti);
  Sleep(200);
  if (const std::vector<bool>& part = plan.Part(kImageBankSongs); !part.empty()) {
    SendSongRecords(run, songs, part);
  } else {
    Progress("SEQ " + run.title, run.bar, kSongSetSize + kSongControlSize, "SEQ");
    run.songStatus = m_midi.SendSongSetDump(-1, songs.data(), static_cast<unsigned>(kSongSetSize),
                                            m_synth.GetSongControlData(), static_cast<unsigned>(kSongControlSize),
                                            MINIMUM_SEQEVENT, sizeof MINIMUM_SEQEVENT, false);
    if (run.songStatus >= 0) PutSongs(run, songs);
  }
  if (plan.selective || run.songStatus >= 0) Sleep(100);
  // The song select makes the stored song current, and the store writes the current set back: a send that leaves the
  // current song timbre set out leaves the synthesizer's selection and its unwritten edit alone.
  if (run.songStatus >= 0 && plan.currentSong) {
    m_midi.SendProgramChange(eBankID(0), run.image.songSelection.number);
    Sleep(100);
    m_midi.SendCurSongTimbreStoreReq();
    Sleep(100);
  }
  if (Cancelled(run.songStatus)) return;
  m_midi.SendModeChange(static_cast<unsigned char>(run.soundMode));
  Sleep(run.soundMode == eModeMulti ? 1000 : 200);
}

// The song set went: each song put through, and known where the synthesizer took it (it has every song it did not pass
// over).
void CRemoteSynthBulk::PutSongs(const SSendRun& run, const std::vector<CHUNK_SONG>& songs) {
  const std::vector<int> lacked = m_midi.SongsPassedOver();
  for (int song = 0; song < kSongCount; ++song) {
    const bool took = std::find(lacked.begin(), lacked.end(), song) == lacked.end();
    Put(run, &run.image.songs[song], took ? &songs[static_cast<std::size_t>(song)] : nullptr, sizeof(CHUNK_SONG),
        run.songStatus);
  }
}

// The songs with data one by one, as the song set sends each; a song the synthesizer has not is passed over as there.
void CRemoteSynthBulk::SendSongRecords(SSendRun& run, const std::vector<CHUNK_SONG>& songs,
                                       const std::vector<bool>& part) {
  for (const int song : RecordsOf(part)) {
    Progress(RecordEntry("SEQ SONG ", song) + run.title, run.bar, sizeof(CHUNK_SONG) + kSongControlSize, "SEQ");
    run.songStatus = m_midi.SendSongSetDump(song, &songs[static_cast<std::size_t>(song)], sizeof(CHUNK_SONG),
                                            m_synth.GetSongControlData(), static_cast<unsigned>(kSongControlSize),
                                            MINIMUM_SEQEVENT, sizeof MINIMUM_SEQEVENT, false);
    // The synthesizer has no such song: it took nothing.
    const bool lacked = run.songStatus == kStatusNoControl;
    if (lacked) run.songStatus = kStatusOK;
    if (run.songStatus < 0) return;
    Put(run, &run.image.songs[song], lacked ? nullptr : &songs[static_cast<std::size_t>(song)], sizeof(CHUNK_SONG),
        run.songStatus);
    Sleep(100);  // as the song set waits after each song
  }
}

void CRemoteSynthBulk::SendCurrentProgram(SSendRun& run, const SSendPlan& plan) {
  m_midi.SendModeChange(eModeProgPlay);
  Sleep(run.soundMode == eModeMulti ? 1500 : 1000);
  CHUNK_PROG program{};
  {
    CCriticalSectionGuard guard(&m_synth.GetModelLock());
    program = run.image.currentProgram;
  }
  const auto bank = eBankID(run.program.bank);
  const int number = run.program.number;
  const int oscMode = OscModeOf(program);
  std::int32_t status = 0;
  if (m_synth.IsTesselOSCBank(eModeProgPlay, bank)) {
    if (HasTessel() && oscMode == kOscModeTessel) {
      if (plan.selective) {
        m_midi.SendProgramChange(bank, number);
        Progress(run.title, run.bar, kProgSize, "CURRENT TESSEL PROGRAM");
      } else {
        Progress(run.title, run.bar, kProgSize, "CURRENT TESSEL PROGRAM");
        m_midi.SendProgramChange(bank, number);
      }
      Pause(200);
      status = m_midi.SendCurTesselProgDump(program.raw, static_cast<unsigned>(kTesselProgramSize));
      Sleep(100);
      if (run.ownOscMode != kOscModeTessel) m_synth.Post(CRemoteSynthImpl::kEventProgOSCMode, oscMode);
    } else if (plan.selective) {
      // The synthesizer cannot play the selected program: the program of that number in the first bank
      // stands in for it, and the caller puts the selection there.
      {
        CCriticalSectionGuard guard(&m_synth.GetModelLock());
        const auto* source = static_cast<const CHUNK_PROG*>(m_synth.GetProgramFromStorage(0, number));
        m_synth.GetProgramStorage().LoadProgramFromStorage(&m_synth.GetRawChunk()->currentProgram, source, HasTessel());
      }
      m_synth.SetSubstitutedProgramBank(0);
      m_midi.SendProgramChange(eBankID(0), number);
      Sleep(100);
    }
  } else if (oscMode != kOscModeTessel) {
    m_midi.SendProgramChange(bank, number);
    Progress(run.title, run.bar, kProgSize, "CURRENT PROGRAM");
    Pause(200);
    status = m_midi.SendCurProgDump(program.raw, static_cast<unsigned>(kProgSize));
    Sleep(100);
    if (run.ownOscMode == kOscModeTessel) m_synth.Post(CRemoteSynthImpl::kEventProgOSCMode, oscMode);
  }
  if (plan.keepCurrentProgramStatus || Cancelled(status)) run.status = status;
}

void CRemoteSynthBulk::SendCurrentCombination(SSendRun& run, const SSendPlan& plan) {
  std::vector<std::uint8_t> combination(kCombiSize);
  {
    CCriticalSectionGuard guard(&m_synth.GetModelLock());
    std::memcpy(combination.data(), run.image.currentCombi, kCombiSize);
  }
  if (plan.selective) {
    const int soundMode = m_synth.GetSoundMode();
    m_midi.SendModeChange(eModeCombiPlay);
    Sleep(soundMode == eModeMulti ? 1500 : 200);
    m_midi.SendProgramChange(eBankID(run.combination.bank), run.combination.number);
    Progress(run.title, run.bar, kCombiSize, "CURRENT COMBINATION");
  } else {
    m_midi.SendModeChange(eModeCombiPlay);
    Sleep(200);
    m_midi.SendProgramChange(eBankID(run.combination.bank), run.combination.number);
    Progress(run.title, run.bar, kCombiSize, "CURRENT COMBINATION");
  }
  Pause(300);
  run.status = m_midi.SendCurCombiDump(combination.data(), static_cast<unsigned>(kCombiSize));
  if (run.status >= 0) Sleep(100);
}

// A failed bank ends the send: what follows would hide the failure behind a later success.
bool CRemoteSynthBulk::SendDrumKits(SSendRun& run, const SSendPlan& plan) {
  if (const std::vector<bool>& part = plan.Part(kImageBankDrumKits); !part.empty())
    return SendDrumKitRecords(run, part);
  std::vector<std::uint8_t> kits;
  for (int i = 0; i < kDrumKitBanks; ++i) {
    kits.resize(static_cast<std::size_t>(kDrumKitBankSizes[i]) * kDrumKitSize);
    {
      CCriticalSectionGuard guard(&m_synth.GetModelLock());
      std::memcpy(kits.data(), run.image.drumKits[kDrumKitBankTops[i]], kits.size());
    }
    Progress(kDrumKitEntries[i] + run.title, run.bar, kits.size(), kDrumKitEntries[i]);
    run.status = m_midi.SendDrumkitDump(eBankID(i), -1, kits.data(), static_cast<unsigned>(kits.size()), run.store);
    if (run.status < 0) return false;
    Put(run, run.image.drumKits[kDrumKitBankTops[i]], kits.data(), kits.size(), run.status);
    Pause(100);
  }
  return true;
}

// Kits with data one by one, each to its place; the kits are then stored as a bank dump's are.
bool CRemoteSynthBulk::SendDrumKitRecords(SSendRun& run, const std::vector<bool>& part) {
  std::vector<std::uint8_t> kit(kDrumKitSize);
  const auto dump = [&](int number) -> std::optional<std::int32_t> {
    {
      CCriticalSectionGuard guard(&m_synth.GetModelLock());
      std::memcpy(kit.data(), run.image.drumKits[number], kDrumKitSize);
    }
    Progress(RecordEntry("DRUMKIT ", number) + run.title, run.bar, kDrumKitSize, "DRUMKIT", false);
    return Put(run, run.image.drumKits[number], kit.data(), kDrumKitSize,
               m_midi.SendDrumkitDump(eBankID(-1), number, kit.data(), static_cast<unsigned>(kDrumKitSize), false));
  };
  return SendRecords(run, part, dump, [&] { return m_midi.SendDrumKitStoreBankReq(); });
}

void CRemoteSynthBulk::SendFormantMotions(SSendRun& run, const SSendPlan& plan) {
  const std::vector<bool>& part = plan.Part(kImageBankFormantMotions);
  std::vector<std::uint8_t> motion(kFormantMotionSize);
  for (int i = 0; i < kFormantMotionCount; ++i) {
    if (!part.empty() && !part[static_cast<std::size_t>(i)]) continue;
    char label[32];
    std::snprintf(label, sizeof label, "FORMANT MOTION %02d ", i);
    {
      CCriticalSectionGuard guard(&m_synth.GetModelLock());
      std::memcpy(motion.data(), run.image.formantMotions[i], kFormantMotionSize);
    }
    Progress(label + run.title, run.bar, kFormantMotionSize, "FORMANT MOTION");
    run.status = m_midi.SendFormantMotionDump(i, motion.data(), static_cast<unsigned>(kFormantMotionSize), false);
    if (run.status < 0) return;
    Put(run, run.image.formantMotions[i], motion.data(), kFormantMotionSize, run.status);
    Pause(100);
  }
  run.status = m_midi.SendFormantMotionStoreBankReq();
  Pause(100);
}

}  // namespace Z6200
