// Receiving all data, or the kinds the setup's filter selects, one request after the other; the dumps that answer
// are stored by the receive handlers. A failed step leaves its position so that a retry resumes there:
//   0-12 program banks, 13 current program, 14-27 combination banks, 28 current combination, 29 songs,
//   30 current song, 31-38 drum-kit banks, 39-54 formant motions.
// The global data is asked for by every attempt.

#include <cstdio>
#include <string>

#include "remote/link/LinkTime.h"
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
constexpr int kFirstUserBank = 6;  // table index of U-A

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
// board) still counts as done, so that what follows it is asked for.
std::int32_t CRemoteSynthBulk::RunReceive(const char* title, int* position, const SReceivePlan& plan) {
  const std::string text = title != nullptr ? title : "";
  int resume = position != nullptr ? *position : 0;
  if (resume < 0 || resume > kPosLast) resume = 0;
  int failedAt = -1;
  std::int32_t status = 0;
  const bool opened = m_midi.UIActivate();
  Pause(200);

  // One request of the step at position at; false when it failed.
  auto request = [&](int at, const std::string& label, unsigned share, const char* shown, auto send) {
    Progress(label, 1000, 1000, 0, share, share, shown);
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

  const bool received =
      request(0, text, 50, "GLOBAL", [&] { return m_midi.SendGlobalDumpReq(); }) &&
      step(0, kProgramBanks, plan.programs,
           [&](int at, int i) {
             if (!plan.programBanks[i] || (kProgramBankIds[i] == eBankIF && !HasTessel())) return true;
             Progress(bank(kProgramBankEntries[i]), 1000, 1000, 0, 200, 200, kProgramBankEntries[i]);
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
             SettlePause();
             return true;
           }) &&
      step(kPosCurrentProgram, 1, plan.programs,
           [&](int at, int) {
             return request(at, text, 100, "CURRENT PROGRAM", [&] { return m_midi.SendCurProgDumpReq(); });
           }) &&
      step(kPosCombinations, kCombiBankCount, plan.combinations,
           [&](int at, int i) {
             return !plan.combinationBanks[i] || request(at, bank(kCombiBankEntries[i]), 200, kCombiBankEntries[i],
                                                         [&] { return m_midi.SendCombiDumpReq(eBankID(i), -1); });
           }) &&
      step(kPosCurrentCombination, 1, plan.combinations,
           [&](int at, int) {
             return request(at, text, 100, "CURRENT COMBINATION", [&] { return m_midi.SendCurCombiDumpReq(); });
           }) &&
      step(kPosSongs, 1, plan.songs,
           [&](int at, int) {
             return request(at, "SEQ " + text, 100, "SEQ", [&] {
               // Every song counts as empty until its dump arrives.
               m_synth.ClearMultiEmptyStat(-1);
               return m_midi.SendSongTimbreCtrlDumpReq(-1);
             });
           }) &&
      step(kPosCurrentSong, 1, plan.songs,
           [&](int at, int) {
             return request(at, text, 10, "CURRENT SONG", [&] { return m_midi.SendCurSongTimbreDumpReq(); });
           }) &&
      step(kPosDrumKits, kDrumKitBanks, plan.drumKits,
           [&](int at, int i) {
             return request(at, bank(kDrumKitEntries[i]), 200, kDrumKitEntries[i],
                            [&] { return m_midi.SendDrumkitDumpReq(eBankID(i), -1); });
           }) &&
      step(kPosFormantMotions, kFormantMotionCount, plan.formantMotions && HasTessel(), [&](int at, int i) {
        char label[32];
        std::snprintf(label, sizeof label, "FORMANT MOTION %02d ", i);
        return request(at, label + text, 200, "FORMANT MOTION", [&] { return m_midi.SendFormantMotionDumpReq(i); });
      });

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

void CRemoteSynthBulk::Progress(const std::string& label, unsigned total, unsigned span, unsigned offset,
                                unsigned count, unsigned position, const char* text) {
  m_midi.UIConfigure(label.c_str(), total, span, offset);
  m_midi.UIProgress(count, position, text);
}

bool CRemoteSynthBulk::Cancelled(std::int32_t status) {
  return status == kCancelled || (status < 0 && m_midi.UIIsAborted());
}

bool CRemoteSynthBulk::HasTessel() { return m_midi.HasOPBTessel() != 0; }

int CRemoteSynthBulk::SetupSwitch(int id) { return m_synth.GetSetup()->GetParamI(id); }

}  // namespace Z6200
