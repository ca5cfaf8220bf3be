// Receiving all data, or the kinds the setup's filter selects, one request after the other; the dumps that answer
// are stored by the receive handlers. A failed step leaves its position so that a retry resumes there:
//   0-12 program banks, 13 current program, 14-27 combination banks, 28 current combination, 29 songs,
//   30 current song, 31-38 drum-kit banks, 39-54 formant motions.
// The global data is asked for by every attempt.

#include <cstdio>
#include <string>

#include "remote/LinkTime.h"
#include "remote/RemoteMIDIImpl.h"
#include "remote/RemoteSynthBulk.h"
#include "remote/RemoteSynthBulkTables.h"
#include "remote/RemoteSynthImpl.h"
#include "remote/SetupIds.h"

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

std::int32_t CRemoteSynthBulk::HandleReceiveAll(const char* title, int* position)
{
    SReceivePlan plan;
    plan.programBanks.fill(true);
    plan.combinationBanks.fill(true);
    return RunReceive(title, position, plan);
}

std::int32_t CRemoteSynthBulk::HandleReceiveAll_withSelected(const char* title, int* position)
{
    if (SetupSwitch(setupid::kAllSw) != 0)
        return HandleReceiveAll(title, position);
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
std::int32_t CRemoteSynthBulk::RunReceive(const char* title, int* position, const SReceivePlan& plan)
{
    const std::string text = title != nullptr ? title : "";
    int resume = position != nullptr ? *position : 0;
    if (resume < 0 || resume > kPosLast)
        resume = 0;
    int failedAt = -1;
    const bool opened = m_midi.UIActivate();
    Pause(200);

    // A request whose status fails the receive at position at.
    auto failed = [&](std::int32_t status, int at) {
        if (status >= 0)
            return false;
        failedAt = at;
        return true;
    };
    auto reaches = [&](int first, int last) { return resume == 0 || (resume >= first && resume <= last); };
    auto startIn = [&](int first) { return resume == 0 ? 0 : resume - first; };

    Progress(text, 1000, 1000, 0, 50, 50, "GLOBAL");
    std::int32_t status = m_midi.SendGlobalDumpReq();
    if (failed(status, 0))
        goto done;
    SettlePause();

    if (reaches(0, kPosCurrentProgram - 1)) {
        const int first = startIn(0);
        resume = 0;
        for (int i = first; plan.programs && i < kProgramBanks; ++i) {
            if (!plan.programBanks[i] || (kProgramBankIds[i] == eBankIF && !HasTessel()))
                continue;
            Progress(kProgramBankEntries[i] + text, 1000, 1000, 0, 200, 200, kProgramBankEntries[i]);
            status = m_midi.SendProgDumpReq(eBankID(kProgramBankIds[i]), -1);
            // Without the board the synthesizer refuses user banks of Tessel programs; the others still come.
            if (status == kErrorTesselBank && i >= kFirstUserBank && !HasTessel()) {
                status = 0;
                continue;
            }
            if (failed(status, i))
                goto done;
            SettlePause();
        }
    }
    if (reaches(kPosCurrentProgram, kPosCurrentProgram)) {
        resume = 0;
        if (plan.programs) {
            Progress(text, 1000, 1000, 0, 100, 100, "CURRENT PROGRAM");
            status = m_midi.SendCurProgDumpReq();
            if (failed(status, kPosCurrentProgram))
                goto done;
            SettlePause();
        }
    }
    if (reaches(kPosCombinations, kPosCurrentCombination - 1)) {
        const int first = startIn(kPosCombinations);
        resume = 0;
        for (int i = first; plan.combinations && i < kCombiBankCount; ++i) {
            if (!plan.combinationBanks[i])
                continue;
            Progress(kCombiBankEntries[i] + text, 1000, 1000, 0, 200, 200, kCombiBankEntries[i]);
            status = m_midi.SendCombiDumpReq(eBankID(i), -1);
            if (failed(status, kPosCombinations + i))
                goto done;
            SettlePause();
        }
    }
    if (reaches(kPosCurrentCombination, kPosCurrentCombination)) {
        resume = 0;
        if (plan.combinations) {
            Progress(text, 1000, 1000, 0, 100, 100, "CURRENT COMBINATION");
            status = m_midi.SendCurCombiDumpReq();
            if (failed(status, kPosCurrentCombination))
                goto done;
            SettlePause();
        }
    }
    if (reaches(kPosSongs, kPosSongs)) {
        resume = 0;
        if (plan.songs) {
            Progress("SEQ " + text, 1000, 1000, 0, 100, 100, "SEQ");
            // Every song counts as empty until its dump arrives.
            m_synth.ClearMultiEmptyStat(-1);
            status = m_midi.SendSongTimbreCtrlDumpReq(-1);
            if (failed(status, kPosSongs))
                goto done;
            SettlePause();
        }
    }
    if (reaches(kPosCurrentSong, kPosCurrentSong)) {
        resume = 0;
        if (plan.songs) {
            Progress(text, 1000, 1000, 0, 10, 10, "CURRENT SONG");
            status = m_midi.SendCurSongTimbreDumpReq();
            if (failed(status, kPosCurrentSong))
                goto done;
            SettlePause();
        }
    }
    if (reaches(kPosDrumKits, kPosFormantMotions - 1)) {
        const int first = startIn(kPosDrumKits);
        resume = 0;
        for (int i = first; plan.drumKits && i < kDrumKitBanks; ++i) {
            Progress(kDrumKitEntries[i] + text, 1000, 1000, 0, 200, 200, kDrumKitEntries[i]);
            status = m_midi.SendDrumkitDumpReq(eBankID(i), -1);
            if (failed(status, kPosDrumKits + i))
                goto done;
            SettlePause();
        }
    }
    if (reaches(kPosFormantMotions, kPosLast)) {
        const int first = startIn(kPosFormantMotions);
        resume = 0;
        for (int i = first; plan.formantMotions && HasTessel() && i < kFormantMotionCount; ++i) {
            char label[32];
            std::snprintf(label, sizeof label, "FORMANT MOTION %02d ", i);
            Progress(label + text, 1000, 1000, 0, 200, 200, "FORMANT MOTION");
            status = m_midi.SendFormantMotionDumpReq(i);
            if (failed(status, kPosFormantMotions + i))
                goto done;
            SettlePause();
        }
    }

done:
    if (position != nullptr)
        *position = failedAt < 0 ? 0 : failedAt;
    if (opened)
        m_midi.UIDeactivate();
    return status;
}

void CRemoteSynthBulk::SettlePause()
{
    Pause(m_midi.GetDevType() == 2 ? 500 : 100);
}

// --- Shared helpers of the transfers

void CRemoteSynthBulk::Sleep(unsigned ms)
{
    // The transport's own pause lets queued short messages leave first.
    if (auto* transport = dynamic_cast<CRemoteMIDIImpl*>(&m_midi))
        transport->Pause(ms);
    else
        LinkPause(ms, nullptr);
}

void CRemoteSynthBulk::Pause(unsigned ms)
{
    m_midi.UIWait(ms);
}

void CRemoteSynthBulk::Progress(const std::string& label, unsigned total, unsigned span, unsigned offset,
                                unsigned count, unsigned position, const char* text)
{
    m_midi.UIConfigure(label.c_str(), total, span, offset);
    m_midi.UIProgress(count, position, text);
}

bool CRemoteSynthBulk::Cancelled(std::int32_t status)
{
    return status == kCancelled || (status < 0 && m_midi.UIIsAborted());
}

bool CRemoteSynthBulk::HasTessel()
{
    return m_midi.HasOPBTessel() != 0;
}

int CRemoteSynthBulk::SetupSwitch(int id)
{
    return m_synth.GetSetup()->GetParamI(id);
}

}  // namespace Z6200
