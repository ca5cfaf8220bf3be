// Received messages: short messages, program changes, the mode-and-state reply, mode changes, parameter and drum-kit
// parameter changes, track sounds, the master volume and the sequencer's transport. A change made on the hardware
// lands in the image and the sections at once, on the MIDI read thread and under the model lock; what follows reaches
// the sinks through the dispatcher. Whatever shows a person at the instrument (a value, a kit's value, a sound, bank
// or song chosen on it, its mode, its volume, and in the sequencer's mode its notes and transport) ends everything
// known of its memory since the receive-all (remote/synth/ImageBankState.h): a Write on its panel sends nothing.

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "remote/link/RemoteMIDITypes.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "sections/CurrentPlexaEditBuf.h"

namespace Z6200 {
namespace {

constexpr int kRejected = static_cast<int>(IRemoteMIDI::kNotConnected);
constexpr int kGlobalMode = 6;

}  // namespace

int CRemoteSynthImpl::OnRcvShortMsg(IRemoteMIDI*, std::int64_t time, const void* bytes, unsigned length,
                                    eChgSource source) {
  const auto* b = static_cast<const std::uint8_t*>(bytes);
  // Played notes and controllers may change the instrument's current sounds, not its stored records, except in the
  // sequencer's mode, where they may be recorded into a song; a song selected is a person at it. The clock and active
  // sensing say nothing of the user.
  if (b != nullptr && length != 0) {
    if (b[0] == 0xF3 || (m_soundMode.load() == eModeMulti && (b[0] < 0xF0 || b[0] == 0xF2)))
      m_banks.Forget();
    else if (b[0] < 0xF0)
      m_banks.ForgetCurrent();
  }
  if (!m_connected) return kRejected;
  if (m_sendingAll || bytes == nullptr || length == 0) return 0;
  if (length >= 3 && (b[0] & 0xF0) == 0xB0) m_rtc.OnRcvMIDICC(b[0], b[1], b[2], source);
  if (IRTMIDISink* sink = m_rtMidiSink.load()) sink->OnRTMIDIIn(time, bytes, length);
  const unsigned n = std::min(length, 3u);
  unsigned long param = static_cast<unsigned long>(n) << 24;
  for (unsigned i = 0; i < n; ++i) param |= static_cast<unsigned long>(b[i]) << (8 * i);
  Post(kEventMIDIIn, static_cast<long>(param));
  return 0;
}

// A program, combination or song selection made on the synthesizer.
int CRemoteSynthImpl::OnRcvProgramChange(IRemoteMIDI*, eBankID bank, unsigned number) {
  m_banks.Forget();
  return ApplyProgramChange(bank, number);
}

// Applies a selection the synthesizer took, its own or the editor's and the host's; during an audition it ends the
// audition through event 1 instead.
int CRemoteSynthImpl::ApplyProgramChange(eBankID bank, unsigned number) {
  if (GetAuditionState()) {
    Post(kEventEndAuditionAndSelect, 0x10000 + ((bank & 0xFF) << 8) + (number & 0xFF));
    return 0;
  }
  if (m_sendingAll || m_modeVisit) return 0;
  switch (m_soundMode.load()) {
    case eModeCombiPlay: {
      if (bank < 0 || bank >= kCombiBankCount || number >= kSoundsPerBank) return kRejected;
      // Selection, record and sections change in one step for the readers on other threads.
      CCriticalSectionGuard guard(&m_modelLock);
      SetSelection(eModeCombiPlay, {static_cast<std::uint8_t>(bank), static_cast<std::uint8_t>(number)});
      LoadCurrentCombinationFromSelection();
      m_combiPlay.InitSolo();
      m_combiPlay.OnReinitialized(nullptr);
      m_combiEdit.OnReinitialized(nullptr);
      break;
    }
    case eModeMulti:
      if (number >= kSoundsPerBank || !IsEnableProgramChangeProgram(eModeMulti, static_cast<int>(number)))
        return kRejected;
      SelectSong(static_cast<int>(number));
      break;
    case eModeProgPlay: {
      if (bank < 0 || number >= kSoundsPerBank || !IsEnableProgramChangeBank(eModeProgPlay, bank)) return kRejected;
      CCriticalSectionGuard guard(&m_modelLock);
      SetSelection(eModeProgPlay, {static_cast<std::uint8_t>(bank), static_cast<std::uint8_t>(number)});
      LoadCurrentProgramFromSelection();
      m_progPlay.InitSolo();
      m_progPlay.OnReinitialized(nullptr);
      m_progEdit.OnReinitialized(nullptr);
      m_progPlay.InitToneAdjust();
      Post(kEventProgOSCMode, CurrentOSCMode());
      break;
    }
    default: break;
  }
  m_rtc.ResetStat(1);
  Post(kEventCurSound, ((bank & 0xFF) << 8) | (number & 0xFF));
  return 0;
}

// A song selected on the synthesizer: the old song keeps its current track in its slot, the new one brings its own.
void CRemoteSynthImpl::SelectSong(int song) {
  {
    CCriticalSectionGuard guard(&m_modelLock);
    CURRENTSEL& selection = m_image->songSelection;
    selection.bank = 0;
    if (selection.number != song) {
      std::uint8_t& track = m_image->songs[selection.number & 0x7F].currentTrack;
      const bool differs = track != m_multi.GetCurTrack();
      track = static_cast<std::uint8_t>(m_multi.GetCurTrack());
      if (differs) CountWrite(&track, 1);
      selection.number = static_cast<std::uint8_t>(song);
      std::memcpy(m_image->currentSongTimbre, m_image->songs[song].timbreSet, kCombiSize);
    } else {
      // Selected again, the synthesizer makes the stored song current over its edit, as it does a program: the
      // instance holds what the synthesizer then holds.
      WriteCounted(m_image->currentSongTimbre, m_image->songs[song].timbreSet, kCombiSize);
    }
    m_multi.SetCurTrack(m_image->songs[song].currentTrack & 0x0F);
  }
  m_multi.OnReinitialized(nullptr);
  m_midi->OnReinitialized();
}

int CRemoteSynthImpl::CurrentOSCMode() const {
  CCriticalSectionGuard guard(&m_modelLock);
  return m_image->currentProgram.raw[kProgOscArea] & 0x07;
}

int CRemoteSynthImpl::SelectedProgramBank() const {
  CCriticalSectionGuard guard(&m_modelLock);
  return m_image->progSelection.bank;
}

// A new PCM version renames the ROM samples and asks for the conversion of the loaded data on the main thread.
int CRemoteSynthImpl::OnRcvModeAndState(IRemoteMIDI*, const MODEANDSTATE*) {
  static int lastmode = 0;
  const int version = CPCMVersionHolder::m_version.load();
  if (version == lastmode) return 0;
  lastmode = version;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    if (auto* osc = dynamic_cast<CProgEditOSCSectionImpl*>(m_progEdit.GetOSC())) osc->InitROMSampleNames();
    m_drumKit.InitROMSampleNames();
  }
  Post(kEventConvertAll, version);
  return 0;
}

// A mode chosen on the instrument: a person at it, perhaps on a visit to its storage, where it loads data without a
// word.
int CRemoteSynthImpl::OnRcvModeChange(IRemoteMIDI*, eMode mode) {
  m_banks.Forget();
  return ApplyModeChange(mode);
}

// The plug-in's own mode changes pass here too: it sees their bytes, and what is known of the memory stays.
int CRemoteSynthImpl::ApplyModeChange(eMode mode) {
  if (GetAuditionState()) {
    Post(kEventEndAuditionAndSelect, mode & 0xFF);
    return 0;
  }
  if (mode < eModeCombiPlay || mode == 5 || mode > kGlobalMode) return 0;
  SModeChangeInfo info{};
  {
    CCriticalSectionGuard guard(&m_modelLock);
    info.previousMode = m_image->mode;
    info.newMode = static_cast<std::uint8_t>(mode);
    m_image->mode = static_cast<std::uint8_t>(mode);
  }
  if (mode != kGlobalMode) {
    m_virtualMode = mode;
    m_soundMode = SoundModeOf(mode);
  }
  auto resetTesselTrace = [this] {
    if (auto* osc = dynamic_cast<CProgEditOSCSectionImpl*>(m_progEdit.GetOSC())) osc->ResetTesselTraceParams();
  };
  switch (mode) {
    case eModeCombiPlay:
      m_combiPlay.OnReinitialized(&info);
      resetTesselTrace();
      break;
    case eModeCombiEdit:
      m_combiEdit.OnReinitialized(&info);
      resetTesselTrace();
      break;
    case eModeProgPlay: m_progPlay.OnReinitialized(&info); break;
    case eModeProgEdit: m_progEdit.OnReinitialized(&info); break;
    case eModeMulti:
      m_multi.OnReinitialized(&info);
      resetTesselTrace();
      break;
    default:
      m_global.OnReinitialized(&info);
      m_drumKit.OnReinitialized(nullptr);
      m_formantMotion.OnReinitialized(nullptr);
      break;
  }
  Post(kEventMode, GetMode());
  m_midi->OnModeChanged();
  return 0;
}

// A knob on the instrument edits its current sound (or its global data): a person at it, who may write it anywhere.
int CRemoteSynthImpl::OnRcvParamChange(IRemoteMIDI*, std::uint8_t section, int id, int value) {
  m_banks.Forget();
  switch (section) {
    case eModeCombiPlay: m_combiPlay.OnRcvMIDIParam(id, value, eChgSourceRemote); break;
    case eModeCombiEdit: m_combiEdit.OnRcvMIDIParam(id, value, eChgSourceRemote); break;
    case eModeProgPlay: m_progPlay.OnRcvMIDIParam(id, value, eChgSourceRemote); break;
    case eModeProgEdit: m_progEdit.OnRcvMIDIParam(id, value, eChgSourceRemote); break;
    case eModeMulti: m_multi.OnRcvMIDIParam(id, value, eChgSourceRemote); break;
    case kGlobalMode: m_global.OnRcvMIDIParam(id, value, eChgSourceRemote); break;
    default: break;
  }
  // The Plexa values that depend on the changed one follow in the mode the section byte names.
  CCurrentPlexaEditBuf plexa(this, eMode(section));
  plexa.PostProcess_ChangeValue(eMode(section), id, value);
  return 0;
}

int CRemoteSynthImpl::OnRcvDrumkitParamChange(IRemoteMIDI*, unsigned kit, unsigned index, int parameter, int value) {
  // The instrument edits the stored kit itself, a person at it.
  m_banks.Forget();
  if (kit >= kDrumKitCount) return kRejected;
  m_drumKit.OnRcvMIDIGlobalArrayParam(static_cast<int>(index * 256 + static_cast<unsigned>(parameter)),
                                      static_cast<int>(kit), value, eChgSourceRemote);
  return 0;
}

int CRemoteSynthImpl::OnRcvTimbreSound(IRemoteMIDI*, int mode, int track, int bank, int number) {
  m_banks.Forget();
  if (mode != eModeMulti || track < 0 || track >= CMultiSectionImpl::kTimbreCount) return 0;
  if (bank < 0) {
    m_multi.PutTrackSound(track, number);
  } else {
    SOUNDINDEX sound{static_cast<std::uint8_t>(bank), static_cast<std::uint8_t>(number)};
    m_multi.PutTrackSound(track, sound);
  }
  return 0;
}

int CRemoteSynthImpl::GetCurTimbreMIDICh(IRemoteMIDI*, int mode, int track) { return GetCurTimbreMIDICh(mode, track); }

// The store and the sinks see the volume limited; the real-time-control section gets what was received.
int CRemoteSynthImpl::OnRcvMasterVolumeChange(IRemoteMIDI*, unsigned volume) {
  m_banks.Forget();
  const unsigned stored = std::min(volume, kMaxMasterVolume);
  m_masterVolume = stored;
  Post(kEventMasterVolume, static_cast<long>(stored));
  m_rtc.OnRcvMasterVolume(volume);
  return 0;
}

int CRemoteSynthImpl::OnRcvPlayStopContinue(IRemoteMIDI*, int, bool running, bool wasRunning) {
  // The sequencer's transport: a song may be recorded.
  m_banks.Forget();
  if (running != wasRunning) Post(kEventSeqState, running ? 1 : 0);
  return 0;
}

}  // namespace Z6200
