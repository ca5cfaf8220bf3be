// The handlers of received messages that the object's own operations rely on (mode changes, program changes,
// master volume, short messages). The dump and name-list handlers store nothing yet: each answers 0 so that the
// session waiting for the message ends.

#include <algorithm>
#include <cstring>

#include "remote/RemoteMIDITypes.h"
#include "remote/RemoteSynthImpl.h"

namespace Z6200 {

// Passes one received message to three takers in turn: controller tracking, the real-time sink and
// the event queue. Apart from a null midi, answered with the not-connected status before the bytes
// are read, the result is 0.
int CRemoteSynthImpl::OnRcvShortMsg(IRemoteMIDI* midi, std::int64_t time, const void* bytes, unsigned length,
                                    eChgSource source)
{
    if (midi == nullptr)
        return static_cast<int>(IRemoteMIDI::kNotConnected);
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    // The mask drops the channel nibble, so control changes B0 to BF match on all 16 channels. The
    // length test comes first because b[1] and b[2] are read here.
    if (length >= 3 && (b[0] & 0xF0) == 0xB0)
        m_rtc.OnRcvMIDICC(b[0], b[1], b[2], source);
    // The pointer is loaded once, so the test and the call use the same sink even if the member
    // changes in between.
    if (IRTMIDISink* sink = m_rtMidiSink.load())
        sink->OnRTMIDIIn(time, bytes, length);
    // The event parameter carries the byte count from bit 24 up and the bytes below it, first byte
    // lowest: 90 3C 64 becomes 0x03643C90. Only the first three bytes fit; the sink above received
    // the full length.
    const unsigned n = std::min(length, 3u);
    unsigned long param = static_cast<unsigned long>(n) << 24;
    for (unsigned i = 0; i < n; ++i)
        param |= static_cast<unsigned long>(b[i]) << (8 * i);
    Post(kEventMIDIIn, static_cast<long>(param));
    return 0;
}

// Applies a program, combination or song selection made on the synthesizer; during an audition it ends the
// audition through event 1 instead.
int CRemoteSynthImpl::OnRcvProgramChange(IRemoteMIDI*, eBankID bank, unsigned number)
{
    if (GetAuditionState()) {
        // Bank and number are masked to one byte each and bit 16 is set on top, so bank 2, number
        // 5 gives 0x10205 and even bank 0, number 0 is not zero. The current selection stays as it
        // was.
        Post(kEventEndAuditionAndSelect, 0x10000 + ((bank & 0xFF) << 8) + (number & 0xFF));
        return 0;
    }
    if (m_modeVisit)
        return 0;
    // The mode is copied once, so the check, the stored selection and the branch below agree on
    // it. In modes other than these three the message is accepted but changes nothing.
    const int soundMode = m_soundMode;
    if (soundMode != eModeCombiPlay && soundMode != eModeProgPlay && soundMode != eModeMulti)
        return 0;
    // The load calls below take no bank or number, so the selection has to be stored before they
    // run.
    SetSelection(soundMode, {static_cast<std::uint8_t>(bank), static_cast<std::uint8_t>(number)});
    if (soundMode == eModeProgPlay) {
        LoadCurrentProgramFromSelection();
        m_progPlay.InitSolo();
        m_progPlay.InitToneAdjust();
        // A null info sets this apart from a mode change, where the same call receives the
        // previous and new mode.
        m_progPlay.OnReinitialized(nullptr);
        m_progEdit.OnReinitialized(nullptr);
    } else if (soundMode == eModeCombiPlay) {
        LoadCurrentCombinationFromSelection();
        m_combiPlay.InitSolo();
        m_combiPlay.OnReinitialized(nullptr);
        m_combiEdit.OnReinitialized(nullptr);
    } else {
        LoadCurrentSongFromSelection();
        m_multi.OnReinitialized(nullptr);
    }
    // Read back after the load rather than taken from the arguments. Bank 1, number 5 posts 0x105,
    // without the bit 16 that the audition event carries.
    const SOUNDINDEX sound = GetCurSound();
    Post(kEventCurSound, (sound.bank << 8) | sound.number);
    m_rtc.ResetStat(1);
    return 0;
}

// Records the new mode in the image and the members, then tells each section, and posts the event
// last, when the sections have already been reinitialized.
int CRemoteSynthImpl::OnRcvModeChange(IRemoteMIDI*, eMode mode)
{
    SModeChangeInfo info{};
    {
        // Reading the old mode and writing the new one under one lock keeps other holders of that
        // lock from changing it in between. The lock is released before the sections are called;
        // they work from the copy in info.
        CCriticalSectionGuard guard(&m_modelLock);
        info.previousMode = m_image->mode;
        info.newMode = static_cast<std::uint8_t>(mode);
        m_image->mode = static_cast<std::uint8_t>(mode);
    }
    m_virtualMode = mode;
    // Set before the sections run, so code they call finds the new mode here. OnRcvProgramChange
    // later picks its branch by this value.
    m_soundMode = SoundModeOf(mode);
    m_rtc.OnReinitialized(&info);
    m_global.OnReinitialized(&info);
    m_progPlay.OnReinitialized(&info);
    m_progEdit.OnReinitialized(&info);
    m_combiPlay.OnReinitialized(&info);
    m_combiEdit.OnReinitialized(&info);
    m_multi.OnReinitialized(&info);
    // The cast yields null when there is no section or it is of another type; the reset is then
    // skipped.
    if (auto* osc = dynamic_cast<CProgEditOSCSectionImpl*>(m_progEdit.GetOSC()))
        osc->ResetTesselTraceParams();
    Post(kEventMode, mode);
    return 0;
}

int CRemoteSynthImpl::OnRcvMasterVolumeChange(IRemoteMIDI*, unsigned volume)
{
    // A volume above the maximum is stored and posted as the maximum, a lower one unchanged.
    const unsigned stored = std::min(volume, kMaxMasterVolume);
    m_masterVolume = stored;
    Post(kEventMasterVolume, static_cast<long>(stored));
    m_rtc.OnRcvMasterVolume(volume);
    return 0;
}

// From here to the end, all but GetCurTimbreMIDICh use neither their arguments nor the object's
// state, so a null or empty dump gets the same 0.
int CRemoteSynthImpl::OnRcvModeAndState(IRemoteMIDI*, const MODEANDSTATE*) { return 0; }
int CRemoteSynthImpl::OnRcvCurProgDump(IRemoteMIDI*, const void*, unsigned) { return 0; }
int CRemoteSynthImpl::OnRcvProgDump(IRemoteMIDI*, eBankID, int, const void*, unsigned) { return 0; }
int CRemoteSynthImpl::OnRcvCurProgTesselDump(IRemoteMIDI*, const void*, unsigned) { return 0; }
int CRemoteSynthImpl::OnRcvProgTesselDump(IRemoteMIDI*, eBankID, int, const void*, unsigned) { return 0; }
int CRemoteSynthImpl::OnRcvCurCombiDump(IRemoteMIDI*, const void*, unsigned) { return 0; }
int CRemoteSynthImpl::OnRcvCombiDump(IRemoteMIDI*, eBankID, int, const void*, unsigned) { return 0; }
int CRemoteSynthImpl::OnRcvCurSongTimbreDump(IRemoteMIDI*, const void*, unsigned) { return 0; }
int CRemoteSynthImpl::OnRcvSongTimbreDump(IRemoteMIDI*, int, const void*, unsigned) { return 0; }
int CRemoteSynthImpl::OnRcvSongCtrlDump(IRemoteMIDI*, int, const void*, unsigned) { return 0; }
int CRemoteSynthImpl::OnRcvSongEventDump(IRemoteMIDI*, int, const void*, unsigned) { return 0; }
int CRemoteSynthImpl::OnRcvGlobalDump(IRemoteMIDI*, const void*, unsigned) { return 0; }
int CRemoteSynthImpl::OnRcvDrumkitDump(IRemoteMIDI*, eBankID, int, const void*, unsigned) { return 0; }
int CRemoteSynthImpl::OnRcvFormantMotionDump(IRemoteMIDI*, int, const void*, unsigned) { return 0; }
int CRemoteSynthImpl::OnRcvUserGEDump(IRemoteMIDI*, int, const std::vector<std::uint8_t>&) { return 0; }
int CRemoteSynthImpl::OnRcvUserGEBankDump(IRemoteMIDI*, int, const std::vector<std::uint8_t>&) { return 0; }
int CRemoteSynthImpl::OnRcvPCMBankInfoNumOfTitlesInfo(IRemoteMIDI*, int, SMSDSBankDumpInfo*) { return 0; }
int CRemoteSynthImpl::OnRcvPCMBankInfoBankListDump(IRemoteMIDI*, bool, SMSDSBankDumpInfo*, const void*, unsigned)
{
    return 0;
}
int CRemoteSynthImpl::OnRcvPCMBankInfoSampleNameListDump(IRemoteMIDI*, bool, int, SMSDSBankDumpInfo*, const void*,
                                                         unsigned)
{
    return 0;
}
int CRemoteSynthImpl::OnRcvNotifyExPCMBankChanged() { return 0; }
int CRemoteSynthImpl::OnRcvNotifyUserGEChanged(std::uint8_t) { return 0; }
int CRemoteSynthImpl::OnRcvDrumPatternDescDump(IRemoteMIDI*, int, const void*, unsigned) { return 0; }
int CRemoteSynthImpl::OnRcvUserPatternNameList(IRemoteMIDI*, const void*, unsigned) { return 0; }
int CRemoteSynthImpl::OnRcvParamChange(IRemoteMIDI*, std::uint8_t, int, int) { return 0; }
int CRemoteSynthImpl::OnRcvDrumkitParamChange(IRemoteMIDI*, unsigned, unsigned, int, int) { return 0; }
int CRemoteSynthImpl::OnRcvTimbreSound(IRemoteMIDI*, int, int, int, int) { return 0; }
// Calls the two-argument overload, chosen by the argument count, so this does not recurse; the
// port plays no part in the answer.
int CRemoteSynthImpl::GetCurTimbreMIDICh(IRemoteMIDI*, int mode, int track) { return GetCurTimbreMIDICh(mode, track); }
int CRemoteSynthImpl::OnRcvPlayStopContinue(IRemoteMIDI*, int, bool, bool) { return 0; }

}  // namespace Z6200
