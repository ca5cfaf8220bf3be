// Receiving all data, or the kinds the setup's filter selects, one request after the other; the dumps that answer
// are stored by the receive handlers. A failed step leaves its position so that a retry resumes there:
//   0-12 program banks, 13 current program, 14-27 combination banks, 28 current combination, 29 songs,
//   30 current song, 31-38 drum-kit banks, 39-54 formant motions.
// The global data is asked for by every attempt.

#include <cstdio>
#include <string>

#include "remote/link/LinkTime.h"
#include "model/ImageBanks.h"
#include "remote/link/RemoteMIDIImpl.h"
#include "remote/synth/RemoteSynthBulk.h"
#include "remote/synth/RemoteSynthBulkTables.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "remote/synth/SetupIds.h"

namespace Z6200 {
namespace {

using namespace bulktables;

constexpr int kPosCurrentProgram = 13;
constexpr int kPosCombinations = 14;
constexpr int kPosCurrentCombination = 28;
constexpr int kPosSongs = 29;
constexpr int kPosCurrentSong = 30;
constexpr int kPosDrumKits = 31;
constexpr int kPosFormantMotions = 39;
constexpr int kPosLast = kPosFormantMotions + kFormantMotionCount - 1;
constexpr int kFirstUserBank = 6;               // table index of U-A
constexpr std::size_t kSongControlWire = 6675;  // a song's control dump as the synthesizer sends it

}  // namespace

std::int32_t CRemoteSynthBulk::HandleReceiveAll(const char* title, int* position) {
  SReceivePlan plan;
  plan.programBanks.fill(true);
  plan.combinationBanks.fill(true);
  return RunReceive(title, position, plan);
}

std::int32_t CRemoteSynthBulk::HandleReceiveAll_withSelected(const char* title, int* position) {
  if (SetupSwitch(setupid::kAllSw) != 0) return HandleReceiveAll(title, position);
  SReceivePlan plan;
  plan.programs = SetupSwitch(kFilterProgSw) != 0;
  for (int i = 0; i < kProgramBanks; ++i)
    plan.programBanks[i] = SetupSwitch(kFilterProgBankSw + i * kFilterBankStep) != 0;
  plan.combinations = SetupSwitch(kFilterCombiSw) != 0;
  for (int i = 0; i < kCombiBankCount; ++i)
    plan.combinationBanks[i] = SetupSwitch(kFilterCombiBankSw + i * kFilterBankStep) != 0;
  plan.songs = SetupSwitch(kFilterMultiSw) != 0;
  plan.drumKits = SetupSwitch(kFilterDrumkitSw) != 0;
  plan.formantMotions = SetupSwitch(kFilterFormantMotionSw) != 0;
  return RunReceive(title, position, plan);
}

// Each step runs when the resume position lies at or before it; a step passed over (switched off, or without the
// board) still counts as done, so that what follows it is asked for. The steps are walked twice: once to weigh what
// will be asked for, then to ask, each request on its share of the bar.
std::int32_t CRemoteSynthBulk::RunReceive(const char* title, int* position, const SReceivePlan& plan) {
  const std::string text = title != nullptr ? title : "";
  const int start = position != nullptr && *position > 0 && *position <= kPosLast ? *position : 0;
  int resume = start;
  int failedAt = -1;
  std::int32_t status = 0;
  // The banks this run brought complete, and how many of the current sounds it received; nothing while the steps
  // are only weighed.
  ImageBankSet brought = 0;
  int currents = 0;
  const bool fromStart = start == 0;
  CBarPlan bar;
  bool counting = true;
  const auto got = [&](ImageBankSet banks) {
    if (counting) return;
    brought |= banks;
    m_synth.OnBanksReceived(banks);
  };
  const auto gotCurrent = [&] {
    if (!counting) ++currents;
    return true;
  };
  m_synth.OnReceiveBegins();
  const bool opened = m_midi.UIActivate();
  Pause(200);

  // One request of the step at position at, of the given weight; false when it failed.
  auto request = [&](int at, const std::string& label, std::size_t weight, const char* shown, auto send) {
    if (counting) {
      bar.Add(weight);
      return true;
    }
    Progress(label, bar, weight, shown);
    status = send();
    if (status < 0) {
      failedAt = at;
      return false;
    }
    SettlePause();
    return true;
  };
  // A step of one request, or of count items from position first on; false when a request failed.
  auto step = [&](int first, int count, bool on, auto item) {
    if (resume != 0 && (resume < first || resume >= first + count)) return true;
    const int from = resume == 0 ? 0 : resume - first;
    resume = 0;
    for (int i = from; on && i < count; ++i)
      if (!item(first + i, i)) return false;
    return true;
  };
  auto bank = [&](const char* entry) { return std::string(entry) + text; };
  auto chain = [&] {
    return request(0, text, kGlobalSize, "GLOBAL", [&] { return m_midi.SendGlobalDumpReq(); }) &&
           (got(ImageBankBit(kImageBankGlobal)), true) &&
           step(0, kProgramBanks, plan.programs,
                [&](int at, int i) {
                  if (!plan.programBanks[i] || (kProgramBankIds[i] == eBankIF && !HasTessel())) return true;
                  if (counting) {
                    bar.Add(sizeof(CHUNK_REMOTESYNTH::programs[0]));
                    return true;
                  }
                  Progress(bank(kProgramBankEntries[i]), bar, sizeof(CHUNK_REMOTESYNTH::programs[0]),
                           kProgramBankEntries[i]);
                  status = m_midi.SendProgDumpReq(eBankID(kProgramBankIds[i]), -1);
                  // Without the board the synthesizer refuses user banks of Tessel programs; the others still come.
                  if (status == kErrorTesselBank && i >= kFirstUserBank && !HasTessel()) {
                    status = 0;
                    return true;
                  }
                  if (status < 0) {
                    failedAt = at;
                    return false;
                  }
                  got(ProgramSlotBit(i));
                  SettlePause();
                  return true;
                }) &&
           step(kPosCurrentProgram, 1, plan.programs,
                [&](int at, int) {
                  return request(at, text, kProgSize, "CURRENT PROGRAM", [&] { return m_midi.SendCurProgDumpReq(); }) &&
                         gotCurrent();
                }) &&
           step(kPosCombinations, kCombiBankCount, plan.combinations,
                [&](int at, int i) {
                  if (!plan.combinationBanks[i]) return true;
                  if (!request(at, bank(kCombiBankEntries[i]), sizeof(CHUNK_REMOTESYNTH::combis[0]),
                               kCombiBankEntries[i], [&] { return m_midi.SendCombiDumpReq(eBankID(i), -1); }))
                    return false;
                  got(CombiBankBit(i));
                  return true;
                }) &&
           step(kPosCurrentCombination, 1, plan.combinations,
                [&](int at, int) {
                  return request(at, text, kCombiSize, "CURRENT COMBINATION",
                                 [&] { return m_midi.SendCurCombiDumpReq(); }) &&
                         gotCurrent();
                }) &&
           step(kPosSongs, 1, plan.songs,
                [&](int at, int) {
                  if (!request(at, "SEQ " + text, kSongCount * (kCombiSize + kSongControlWire), "SEQ", [&] {
                        // Every song counts as empty until its dump arrives.
                        m_synth.ClearMultiEmptyStat(-1);
                        return m_midi.SendSongTimbreCtrlDumpReq(-1);
                      }))
                    return false;
                  got(ImageBankBit(kImageBankSongs));
                  return true;
                }) &&
           step(kPosCurrentSong, 1, plan.songs,
                [&](int at, int) {
                  return request(at, text, kCombiSize, "CURRENT SONG",
                                 [&] { return m_midi.SendCurSongTimbreDumpReq(); }) &&
                         gotCurrent();
                }) &&
           step(kPosDrumKits, kDrumKitBanks, plan.drumKits,
                [&](int at, int i) {
                  if (!request(at, bank(kDrumKitEntries[i]),
                               static_cast<std::size_t>(kDrumKitBankSizes[i]) * kDrumKitSize, kDrumKitEntries[i],
                               [&] { return m_midi.SendDrumkitDumpReq(eBankID(i), -1); }))
                    return false;
                  // The kits are one bank of the image: whole once the last of the synthesizer's kit banks is in.
                  if (i == kDrumKitBanks - 1) got(ImageBankBit(kImageBankDrumKits));
                  return true;
                }) &&
           step(kPosFormantMotions, kFormantMotionCount, plan.formantMotions && HasTessel(), [&](int at, int i) {
             char label[32];
             std::snprintf(label, sizeof label, "FORMANT MOTION %02d ", i);
             if (!request(at, label + text, kFormantMotionSize, "FORMANT MOTION",
                          [&] { return m_midi.SendFormantMotionDumpReq(i); }))
               return false;
             if (i == kFormantMotionCount - 1) got(ImageBankBit(kImageBankFormantMotions));
             return true;
           });
  };
  chain();
  counting = false;
  resume = start;
  const bool received = chain();

  // Complete from its start, the run's banks are what the synthesizer holds; its current sounds too when all three
  // came.
  if (received && fromStart) m_synth.OnReceiveComplete(brought, currents == 3);
  if (position != nullptr) *position = received ? 0 : failedAt;
  if (opened) m_midi.UIDeactivate();
  return status;
}

void CRemoteSynthBulk::SettlePause() { Pause(m_midi.GetDevType() == 2 ? 500 : 100); }

// --- The name synchronisations, forwarded

std::int32_t CRemoteSynthBulk::HandleReceivePCMSampleNames() { return m_synth.HandleReceivePCMSampleNames(); }

std::int32_t CRemoteSynthBulk::HandleReceiveRAMSampleNames() { return m_synth.HandleReceiveRAMSampleNames(); }

std::int32_t CRemoteSynthBulk::HandleReceiveUserPatternList() { return m_synth.HandleReceiveUserPatternList(); }

std::int32_t CRemoteSynthBulk::HandleReceiveNewPLEXAGE(unsigned char bank) {
  return m_synth.HandleReceiveNewPLEXAGE(bank);
}

void CRemoteSynthBulk::CreateDummyRamBank() { m_synth.CreateDummyRamBank(); }

// --- Shared helpers of the transfers

void CRemoteSynthBulk::Sleep(unsigned ms) {
  // The transport's own pause lets queued short messages leave first.
  if (auto* transport = dynamic_cast<CRemoteMIDIImpl*>(&m_midi))
    transport->Pause(ms);
  else
    LinkPause(ms, nullptr);
}

void CRemoteSynthBulk::Pause(unsigned ms) { m_midi.UIWait(ms); }

void CRemoteSynthBulk::Progress(const std::string& label, CBarPlan& bar, std::size_t weight, const char* text,
                                bool pauses) {
  // The request starts at the share of the bar the requests before it filled; its dump's own progress fills its
  // share. Weights in kilobytes keep the range within what the window's arithmetic holds.
  m_midi.UIConfigure(label.c_str(), bar.Kilobytes(bar.total), bar.Kilobytes(weight), bar.Kilobytes(bar.done));
  m_midi.UIProgress(1, 0, text);
  bar.done += weight + (pauses ? CBarPlan::kPauseBytes : 0);
}

bool CRemoteSynthBulk::Cancelled(std::int32_t status) {
  return status == kCancelled || (status < 0 && m_midi.UIIsAborted());
}

bool CRemoteSynthBulk::HasTessel() { return m_midi.HasOPBTessel() != 0; }

int CRemoteSynthBulk::SetupSwitch(int id) { return m_synth.GetSetup()->GetParamI(id); }

}  // namespace Z6200
