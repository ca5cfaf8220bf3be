// Auditions: a sound, drum kit, external-control set or formant motion is tried on the synthesizer and then kept
// or replaced by what was there before.

#include <algorithm>
#include <cstring>
#include <utility>

#include "remote/synth/RemoteSynthImpl.h"

namespace Z6200 {
namespace {

// Puts a sound, drum kit, external-control set or formant motion on trial and ends the trial by
// keeping it or putting the old data back. BeginAudition copies the affected piece of the image,
// its selection and the modes into m_audition, the single save area the other methods read.
// EndAudition then sends the copy back or leaves the trial in place, and clears m_audition last,
// so helpers that read it have to run before that. SwapAuditioned exchanges the live data with the
// copy while the audition stays open.
constexpr int kGlobalMode = 6;
constexpr std::size_t kExtControlSetSize = 120;
constexpr std::size_t kSongTrackByte = 7493;  // the song's current track, kept in the save area

}  // namespace

// Returns false when an audition is already running, since there is one save area, or when the
// current mode doesn't fit the context. The context is set only after the save has succeeded, so a
// refusal leaves no audition open, although m_banks has been forgotten by then.
bool CRemoteSynthImpl::BeginAudition(AUDCTX context) {
  if (m_audition.context != kAudNone) return false;
  // It sends other sounds into the synthesizer.
  m_banks.Forget();
  const int soundMode = m_soundMode;
  const int imageMode = GetMode();
  SAuditionState& a = m_audition;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    std::uint8_t* save = a.saved.data();
    switch (context) {
      case kAudCurSound:
      case kAudCurSoundQuiet:
        if (soundMode == eModeCombiPlay) {
          a.bank = m_image->combiSelection.bank;
          a.number = m_image->combiSelection.number;
          std::memcpy(save, m_image->currentCombi, kCombiSize);
        } else if (soundMode == eModeMulti) {
          a.bank = 0;
          a.number = m_image->songSelection.number;
          std::memcpy(save, m_image->currentSongTimbre, kCombiSize);
          // Written after the copy above, so that the copy can't overwrite it. The mask keeps the
          // song index within 0 to 127.
          save[kSongTrackByte] = m_image->songs[a.number & 0x7F].currentTrack & 0xF;
        } else if (soundMode == eModeProgPlay) {
          a.bank = m_image->progSelection.bank;
          a.number = m_image->progSelection.number;
          std::memcpy(save, m_image->currentProgram.raw, kProgSize);
        } else {
          return false;
        }
        break;
      case kAudDrumKit: {
        if (imageMode != kGlobalMode) return false;
        const std::uint64_t selection = m_drumKit.GetSelection();
        // The low 32 bits give the kit and the high 32 bits the number within it:
        // 0x0000000500000003 becomes bank 3, number 5.
        a.bank = static_cast<std::uint8_t>(selection & 0xFFFFFFFF);
        a.number = static_cast<std::uint8_t>(selection >> 32);
        std::memcpy(save, m_image->drumKits[a.bank % kDrumKitCount], kDrumKitSize);
        // Saved with the bytes because the trial's own edits may mark the kit as holding data, and
        // a cancel has to take that mark back as well.
        a.savedHeld = m_origins.Marked(kImageBankDrumKits, a.bank % kDrumKitCount);
        break;
      }
      case kAudExtControl:
        if (imageMode != kGlobalMode) return false;
        a.bank = static_cast<std::uint8_t>(m_global.GetExtControls()->GetCurSel());
        a.number = 0;
        // The sets lie one after another, 120 bytes each, so set 2 starts 240 bytes past
        // kExtControlOffset.
        std::memcpy(save, m_image->global + CGlobalSectionImpl::kExtControlOffset + kExtControlSetSize * a.bank,
                    kExtControlSetSize);
        break;
      case kAudFormantMotion:
        if (imageMode != kGlobalMode) return false;
        // The index is reduced here once, so later uses of a.bank need no modulo, unlike those for
        // drum kits.
        a.bank = static_cast<std::uint8_t>(m_formantMotion.GetCurSel() % kFormantMotionCount);
        a.number = 0;
        std::memcpy(save, m_image->formantMotions[a.bank], kFormantMotionSize);
        a.savedHeld = m_origins.Marked(kImageBankFormantMotions, a.bank);
        break;
      default: break;
    }
  }
  if (context == kAudCurSound || context == kAudCurSoundQuiet) m_rtc.SaveStat(&a.rtc);
  a.context = context;
  // Context 0 keeps nothing: no audition is running afterwards, and EndAudition has nothing to end.
  m_auditioning = context != kAudNone;
  a.imageMode = static_cast<std::uint8_t>(imageMode);
  a.virtualMode = static_cast<std::uint8_t>(m_virtualMode.load());
  a.soundMode = static_cast<std::uint8_t>(soundMode);
  // The quiet context skips this and leaves the synthesizer in whatever mode it is in.
  if (context == kAudCurSound && m_midi->GetMode() != soundMode)
    m_midi->SendModeChange(static_cast<unsigned char>(soundMode));
  Post(kEventAudition, context != kAudNone ? 1 : 0);
  return true;
}

// Returns false when nothing is running. A kept external-control set needs no step of its own, as
// the trial is already in the image; a kept quiet sound only gets its modes back.
bool CRemoteSynthImpl::EndAudition(bool keep) {
  const AUDCTX c = m_audition.context;
  if (c == kAudNone) return false;
  if ((c == kAudCurSound || c == kAudCurSoundQuiet) && keep) {
    if (c == kAudCurSound) KeepAuditionSound();
    RestoreModes();
  } else if (c == kAudCurSound || c == kAudCurSoundQuiet) {
    RestoreAuditionSound();
    RestoreModes();
  } else if (!keep) {
    const SAuditionState& a = m_audition;
    if (c == kAudDrumKit) {
      m_midi->SendDrumkitDump(eBankID(-1), a.bank, a.saved.data(), kDrumKitSize, false);
      {
        CCriticalSectionGuard guard(&m_modelLock);
        // The dump above goes out before the lock is taken; the lock covers just the image bytes
        // and their origin mark, which have to change together.
        WriteCounted(m_image->drumKits[a.bank % kDrumKitCount], a.saved.data(), kDrumKitSize);
        // The trial edits are undone: the kit holds data only as it did before.
        m_origins.Set(kImageBankDrumKits, a.bank % kDrumKitCount, a.savedHeld);
      }
      // The parameter index is built from the saved number: number 5 gives 1 + 256 * 5 = 1281, and
      // the value is the kit.
      m_drumKit.PutParamI(1 + 256 * a.number, a.bank);
    } else if (c == kAudExtControl) {
      {
        CCriticalSectionGuard guard(&m_modelLock);
        std::memcpy(m_image->global + CGlobalSectionImpl::kExtControlOffset + kExtControlSetSize * a.bank,
                    a.saved.data(), kExtControlSetSize);
      }
      m_global.GetExtControls()->PutParamI(0, a.bank);
    } else if (c == kAudFormantMotion) {
      // The motion comes back like a drum kit does: the trial edits must not stay behind unseen.
      m_midi->SendFormantMotionDump(a.bank, a.saved.data(), kFormantMotionSize, false);
      {
        CCriticalSectionGuard guard(&m_modelLock);
        WriteCounted(m_image->formantMotions[a.bank], a.saved.data(), kFormantMotionSize);
        m_origins.Set(kImageBankFormantMotions, a.bank, a.savedHeld);
      }
      m_formantMotion.Select(a.bank, 0);
    }
  }
  if (keep && (c == kAudDrumKit || c == kAudFormantMotion)) {
    const SAuditionState& a = m_audition;
    CCriticalSectionGuard guard(&m_modelLock);
    // This has to point into the image itself, because KeepOfflineEdit works out the bank from the
    // address and ignores memory outside the image. It also does nothing while connected.
    const std::uint8_t* record =
        c == kAudDrumKit ? m_image->drumKits[a.bank % kDrumKitCount] : m_image->formantMotions[a.bank];
    const std::size_t size = c == kAudDrumKit ? kDrumKitSize : kFormantMotionSize;
    // The trial kept is an edit, which its own writes did not say.
    if (std::memcmp(record, a.saved.data(), size) != 0) KeepOfflineEdit(record, size);
  }
  // Clearing the context lets the next BeginAudition through. The saved bytes go with it, so the
  // comparison above can't move below this line.
  m_audition = SAuditionState{};
  m_auditioning = false;
  // The sound put back is written without a count: what the audition leaves is judged now, against what the host
  // holds, so that a cancelled one tells nothing and a kept one is told.
  NoteSavedWrite();
  Post(kEventAudition, 0);
  return true;
}

// Calling it twice brings both sides back. After an odd number of calls the save area holds the
// trial, and a cancel would then restore that. It takes no lock itself, so the caller has to guard
// the image.
void CRemoteSynthImpl::SwapAuditioned() {
  SAuditionState& a = m_audition;
  std::uint8_t* save = a.saved.data();
  const auto swap = [save](std::uint8_t* at, std::size_t size) { std::swap_ranges(at, at + size, save); };
  const auto swapSelection = [&a](CURRENTSEL& selection) {
    std::swap(selection.bank, a.bank);
    std::swap(selection.number, a.number);
  };
  switch (a.context) {
    case kAudCurSound:
    case kAudCurSoundQuiet:
      if (a.soundMode == eModeCombiPlay) {
        swap(m_image->currentCombi, kCombiSize);
        swapSelection(m_image->combiSelection);
      } else if (a.soundMode == eModeMulti) {
        swap(m_image->currentSongTimbre, kCombiSize);
        std::swap(m_image->songSelection.number, a.number);
      } else if (a.soundMode == eModeProgPlay) {
        swap(m_image->currentProgram.raw, kProgSize);
        swapSelection(m_image->progSelection);
      }
      break;
    // Here a.bank is the index of the record, not a selection, so only the bytes change places.
    case kAudDrumKit: swap(m_image->drumKits[a.bank % kDrumKitCount], kDrumKitSize); break;
    case kAudExtControl:
      swap(m_image->global + CGlobalSectionImpl::kExtControlOffset + kExtControlSetSize * a.bank, kExtControlSetSize);
      break;
    case kAudFormantMotion: swap(m_image->formantMotions[a.bank], kFormantMotionSize); break;
    default: break;
  }
}

// The auditioned sound stays: the synthesizer goes back to the modes before, and the current sound becomes the
// stored sound the audition selected.
void CRemoteSynthImpl::KeepAuditionSound() {
  const SAuditionState& a = m_audition;
  // The mode is asked for again before the second change, so the synthesizer passes through the
  // virtual mode and ends in the image's mode, and a change it doesn't need is not sent.
  if (m_midi->GetMode() != a.virtualMode) m_midi->SendModeChange(a.virtualMode);
  if (m_midi->GetMode() != a.imageMode) m_midi->SendModeChange(a.imageMode);
  if (a.soundMode == eModeCombiPlay) {
    LoadCurrentCombinationFromSelection();
    m_combiPlay.UpdateFXType();
  } else if (a.soundMode == eModeMulti) {
    LoadCurrentSongFromSelection();
    m_multi.UpdateFXType();
  } else if (a.soundMode == eModeProgPlay) {
    LoadCurrentProgramFromSelection();
    m_progPlay.UpdateFXType();
  }
  // The controller state saved at the start belongs to the replaced sound, so it is reset here
  // rather than restored.
  m_rtc.ResetStat(1);
}

// The sound before the audition comes back on both sides.
void CRemoteSynthImpl::RestoreAuditionSound() {
  const SAuditionState& a = m_audition;
  if (m_midi->GetMode() != a.soundMode) {
    Sleep(200);
    m_midi->SendModeChange(a.soundMode);
    Sleep(100);
  }
  // Bank and number are compared as one value: bank 2, number 5 is (2 << 8) | 5 = 517. The program
  // change has to come before the dump below, since it loads the stored sound and would wipe out
  // unsaved edits the dump brings back.
  if (m_midi->GetBnkPgmPair() != ((a.bank << 8) | a.number)) {
    m_midi->SendProgramChange(eBankID(a.bank), a.number);
    Sleep(100);
  }
  if (m_midi->GetMode() != a.imageMode) m_midi->SendModeChange(a.imageMode);
  const std::uint8_t* save = a.saved.data();
  if (a.soundMode == eModeCombiPlay) {
    m_midi->SendCurCombiDump(save, kCombiSize);
    {
      CCriticalSectionGuard guard(&m_modelLock);
      std::memcpy(m_image->currentCombi, save, kCombiSize);
      m_image->combiSelection.bank = a.bank;
      m_image->combiSelection.number = a.number;
    }
    m_combiPlay.UpdateFXType();
  } else if (a.soundMode == eModeMulti) {
    m_midi->SendCurSongTimbreDump(save, kCombiSize);
    // The track is sent apart from the timbre dump because BeginAudition read it from the song,
    // not from the timbre set.
    m_multi.PutParamIEx(CMultiSectionImpl::kCurrentTrack, save[kSongTrackByte], kPutSend, eChgSourceEditor);
    {
      CCriticalSectionGuard guard(&m_modelLock);
      std::memcpy(m_image->currentSongTimbre, save, kCombiSize);
      m_image->songSelection.number = a.number;
    }
    m_multi.UpdateFXType();
  } else if (a.soundMode == eModeProgPlay) {
    // The saved bank decides the kind of dump; the image's selection may still be the trial's
    // until the block below.
    if (IsTesselOSCBank(eModeProgPlay, eBankID(a.bank)))
      m_midi->SendCurTesselProgDump(save, 3672);
    else
      m_midi->SendCurProgDump(save, kProgSize);
    {
      CCriticalSectionGuard guard(&m_modelLock);
      std::memcpy(m_image->currentProgram.raw, save, kProgSize);
      m_image->progSelection.bank = a.bank;
      m_image->progSelection.number = a.number;
    }
    m_progPlay.UpdateFXType();
    m_progPlay.SendToneAdjustValues();
  }
  Sleep(100);
  // The controllers come last, after a pause, so that they act on the restored sound.
  m_rtc.RestoreStat(a.rtc, 0xFF);
}

// Sets only the editor's side; mode changes on the synthesizer are sent by KeepAuditionSound and
// RestoreAuditionSound. It reads m_audition, so it must run before EndAudition clears it.
void CRemoteSynthImpl::RestoreModes() {
  {
    CCriticalSectionGuard guard(&m_modelLock);
    m_image->mode = m_audition.imageMode;
  }
  m_virtualMode = m_audition.virtualMode;
  m_soundMode = m_audition.soundMode;
}

}  // namespace Z6200
