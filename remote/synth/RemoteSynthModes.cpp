// Modes, the current sound with its program-change rules, the song records, MIDI output and the master volume.

#include <algorithm>
#include <cstring>

#include "remote/link/LinkTime.h"
#include "remote/synth/RemoteSynthImpl.h"

namespace Z6200 {
namespace {

// Keeps the editor's image and the synthesizer on the same mode, sound and song. A mode or sound
// change goes out over MIDI first, except for entering the sequencer, and what the transport then
// reports is applied to the image. The selections, the song records and the current sound buffers
// are read and written under m_modelLock, while the MIDI sends here are made without holding it.
// Song changes also tell the bookkeeping whether they are edits that an offline project has to
// carry. The loaders at the end copy the selected record from the stored banks into the current
// sound.
int OscModeOf(const CHUNK_PROG& program) { return program.raw[kProgOscArea] & 7; }

}  // namespace

eMode CRemoteSynthImpl::PutMode(eMode mode) {
  // The sequencer is announced before the synthesizer is asked, so pages leave the sound modes first.
  if (mode == eModeMulti) {
    ApplyModeChange(mode);
    m_midi->SendModeChange(static_cast<unsigned char>(mode));
  } else {
    m_midi->SendModeChange(static_cast<unsigned char>(mode));
    // The mode applied is the one the transport reports after the send, not the one asked for. A
    // caller sees from the return value which mode really holds.
    ApplyModeChange(eMode(m_midi->GetMode()));
  }
  return GetMode();
}

// Answers from the sound mode's stored selection. Songs have no banks, so theirs is given as 0;
// {255, 255} stands for a sound mode that has no selection.
SOUNDINDEX CRemoteSynthImpl::GetCurSound() const {
  CCriticalSectionGuard guard(&m_modelLock);
  switch (m_soundMode.load()) {
    case eModeCombiPlay: return {m_image->combiSelection.bank, m_image->combiSelection.number};
    case eModeMulti: return {0, m_image->songSelection.number};
    case eModeProgPlay: return {m_image->progSelection.bank, m_image->progSelection.number};
    default: return {255, 255};
  }
}

// Moves the stored selection without loading the sound it points to. A song's bank is not stored,
// which matches the fixed 0 that GetCurSound returns.
void CRemoteSynthImpl::SetSelection(int soundMode, const SOUNDINDEX& sound) {
  CCriticalSectionGuard guard(&m_modelLock);
  if (soundMode == eModeCombiPlay) {
    m_image->combiSelection.bank = sound.bank;
    m_image->combiSelection.number = sound.number;
  } else if (soundMode == eModeMulti) {
    m_image->songSelection.number = sound.number;
  } else if (soundMode == eModeProgPlay) {
    m_image->progSelection.bank = sound.bank;
    m_image->progSelection.number = sound.number;
  }
  NoteSavedWrite();
}

SOUNDINDEX CRemoteSynthImpl::PutCurSound(const SOUNDINDEX& sound) {
  const int m = m_soundMode;
  // A refused sound changes nothing and sends nothing; the caller learns of it by getting the old
  // selection back.
  if (!IsEnableProgramChangeProgBank(m, eBankID(sound.bank), sound.number)) return GetCurSound();
  // In this audition context the change is sent and the selection moved, but ApplyOwnProgramChange
  // is not run and m_banks is left as it was.
  if (m_audition.context == kAudCurSound) {
    m_midi->SendProgramChange(eBankID(sound.bank), sound.number);
    SetSelection(m, sound);
    return GetCurSound();
  }
  // The program change has to reach the synthesizer in the sound mode. When the editor is in
  // another mode, the synthesizer is switched over, given 100 ms, and put back to the editor's
  // mode at the end.
  const bool switched = GetMode() != m;
  if (switched) {
    m_midi->SendModeChange(static_cast<unsigned char>(m));
    Sleep(100);
  }
  m_midi->SendProgramChange(eBankID(sound.bank), sound.number);
  if (m == eModeProgPlay && IsTesselOSCBank(eModeProgPlay, eBankID(sound.bank))) Sleep(1);
  // The pair holds the bank in the high byte and the number in the low one: 0x0305 is bank 3,
  // number 5. The transport's pair is applied rather than the argument.
  const std::uint16_t pair = m_midi->GetBnkPgmPair();
  // A result of 0 counts as applied, and what is known of the banks is kept. With another result
  // the image may no longer match, so that knowledge is dropped.
  if (ApplyOwnProgramChange(eBankID(pair >> 8), pair & 0xFF) == 0)
    KnowOwnSelection();
  else
    m_banks.Forget();
  if (switched) m_midi->SendModeChange(static_cast<unsigned char>(GetMode()));
  return GetCurSound();
}

// The sections' resets that loading the selected sound makes (a program's tone adjust) are the selection's own, as the
// synthesizer makes them on the same selection: they are no edit, and leave what the receive-all learned.
int CRemoteSynthImpl::ApplyOwnProgramChange(eBankID bank, unsigned number) {
  // Marks the calling thread as the one applying its own selection. The destructor resets the id
  // to that of no thread, so the mark cannot outlast the call however it is left.
  struct SApplier {
    std::atomic<std::thread::id>& applier;
    explicit SApplier(std::atomic<std::thread::id>& a) : applier(a) { applier.store(std::this_thread::get_id()); }
    ~SApplier() { applier.store(std::thread::id()); }
  } applying(m_ownSelectionApplier);
  return ApplyProgramChange(bank, number);
}

// The plug-in's own selection changes no bank of the synthesizer, and its current sound becomes the selected record:
// what the receive-all learned still holds (a host selects the saved program before it restores the project).
void CRemoteSynthImpl::KnowOwnSelection() {
  CCriticalSectionGuard guard(&m_modelLock);
  // Stays -1 when the selection's bank has no place in the image, and is handed on to Selected as
  // that.
  int bank = -1;
  int record = 0;
  switch (m_soundMode.load()) {
    case eModeCombiPlay:
      if (m_image->combiSelection.bank < kCombiBankCount) bank = kImageBankCombi0 + m_image->combiSelection.bank;
      record = m_image->combiSelection.number & 0x7F;
      break;
    case eModeMulti:
      bank = kImageBankSongs;
      record = m_image->songSelection.number & 0x7F;
      break;
    case eModeProgPlay: {
      const int slot = ImageSlotOfBank(m_image->progSelection.bank);
      if (slot >= 0) bank = kImageBankProgramSlot0 + slot;
      record = m_image->progSelection.number & 0x7F;
      break;
    }
    default: break;
  }
  m_banks.Selected(*m_image, bank, record);
}

int CRemoteSynthImpl::GetProgramMode(int bank, int number) {
  CCriticalSectionGuard guard(&m_modelLock);
  // The selected program is answered from the current sound, which may differ from its stored
  // record. Other programs are read from storage, and one that is not found gives 0.
  if (bank == m_image->progSelection.bank && number == m_image->progSelection.number)
    return OscModeOf(m_image->currentProgram);
  const CHUNK_PROG* program = m_storage->GetProgramFromStorage(bank, number);
  return program != nullptr ? OscModeOf(*program) : 0;
}

bool CRemoteSynthImpl::IsPCMProgram(const CHUNK_PROG& program) const { return OscModeOf(program) != kOscModeTessel; }

// Holds for the two program modes alone. Bank IF counts even without the board; from bank UA on,
// the bank's program 0 decides for the whole bank, and only when the board is present.
bool CRemoteSynthImpl::IsTesselOSCBank(int mode, eBankID bank) {
  if ((mode != eModeProgPlay && mode != eModeProgEdit) || bank < 0 || bank > eBankUG) return false;
  if (bank == eBankIF) return true;
  if (HasTessel() && bank >= eBankUA) {
    CCriticalSectionGuard guard(&m_modelLock);
    return !IsPCMProgram(*m_storage->GetProgramFromStorage(bank, 0));
  }
  return false;
}

// Modes other than the program modes pass unchecked. With the board, each bank in range is
// allowed; without it, bank IF is refused, and so is a user bank whose program 0 is not PCM.
bool CRemoteSynthImpl::IsEnableProgramChangeBank(int mode, eBankID bank) {
  if (mode != eModeProgPlay && mode != eModeProgEdit) return true;
  if (bank < 0 || bank > eBankUG) return false;
  if (HasTessel()) return true;
  if (bank == eBankIF) return false;
  if (bank >= eBankUA) {
    CCriticalSectionGuard guard(&m_modelLock);
    return IsPCMProgram(*m_storage->GetProgramFromStorage(bank, 0));
  }
  return true;
}

// Restricts songs alone: the number must be in range and the song in use, which an empty flag of 0
// means.
bool CRemoteSynthImpl::IsEnableProgramChangeProgram(int mode, int number) {
  if (mode != eModeMulti) return true;
  if (number < 0 || number >= kSongCount) return false;
  CCriticalSectionGuard guard(&m_modelLock);
  return m_image->songs[number].empty == 0;
}

bool CRemoteSynthImpl::IsEnableProgramChangeProgBank(int mode, eBankID bank, int number) {
  return IsEnableProgramChangeBank(mode, bank) && IsEnableProgramChangeProgram(mode, number);
}

// Marks songs as empty, by setting the flag to 1. A negative song takes the whole table and blanks
// the names too; a single song keeps its name, and a number past the end changes nothing.
void CRemoteSynthImpl::ClearMultiEmptyStat(int song) {
  if (song < 0)
    m_complete.Keep(m_image->songs, sizeof m_image->songs);
  else if (song < kSongCount)
    m_complete.Keep(&m_image->songs[song], sizeof m_image->songs[song]);
  CCriticalSectionGuard guard(&m_modelLock);
  const auto clear = [this](CHUNK_SONG& record, bool name) {
    // The write is counted only when the flag really changes, so clearing an empty song again
    // leaves no trace in the counts.
    if (record.empty != 1) {
      record.empty = 1;
      CountWrite(&record.empty, 1);
    }
    if (!name) return;
    std::uint8_t blank[kNameSize];
    std::memset(blank, ' ', kNameSize);
    // A song's name is the first kNameSize bytes of its timbre set, so blanking it leaves the rest
    // of the set alone.
    WriteCounted(record.timbreSet, blank, kNameSize);
  };
  if (song < 0) {
    for (CHUNK_SONG& record : m_image->songs) clear(record, true);
  } else if (song < kSongCount) {
    clear(m_image->songs[song], false);
  }
}

void CRemoteSynthImpl::SetMultiEmptyStat(int song) { SetSongUsed(song, true); }

void CRemoteSynthImpl::SetSongUsed(int song, bool edit) {
  // The unsigned comparison checks both ends at once: -1 becomes a huge number and fails like one
  // past the end.
  if (static_cast<unsigned>(song) < static_cast<unsigned>(kSongCount))
    m_complete.Keep(&m_image->songs[song], sizeof m_image->songs[song]);
  CCriticalSectionGuard guard(&m_modelLock);
  if (static_cast<unsigned>(song) < static_cast<unsigned>(kSongCount) && m_image->songs[song].empty != 0) {
    m_image->songs[song].empty = 0;
    CountWrite(&m_image->songs[song].empty, 1);
    if (!edit) {
      // The synthesizer's song, which a host's restore running now may have to leave it (DumpsBesideRestore.h).
      const auto at =
          reinterpret_cast<std::uint8_t*>(&m_image->songs[song].empty) - reinterpret_cast<std::uint8_t*>(m_image.get());
      m_besideRestore.Note(*m_image, static_cast<std::size_t>(at), 1);
      return;
    }
    // A song made in the editor is an edit: offline, the project carries its bank.
    MarkData(&m_image->songs[song].empty, 1);
    KeepOfflineEdit(&m_image->songs[song].empty, 1);
  }
}

void CRemoteSynthImpl::RenameMultiName(int song, char* name) {
  if (name == nullptr || song < 0 || song >= kSongCount) return;
  CCriticalSectionGuard guard(&m_modelLock);
  std::uint8_t field[kNameSize];
  // A longer name is cut to the field, a shorter one filled up with blanks. The field has no
  // terminating zero, so it must be read by its size.
  const std::size_t length = std::min(std::strlen(name), kNameSize);
  std::memset(field, ' ', kNameSize);
  std::memcpy(field, name, length);
  // A song renamed to its own name changes nothing; a new name is an edit, which offline the project carries.
  if (!WriteCounted(m_image->songs[song].timbreSet, field, kNameSize)) return;
  MarkData(m_image->songs[song].timbreSet, kNameSize);
  KeepOfflineEdit(m_image->songs[song].timbreSet, kNameSize);
}

void CRemoteSynthImpl::SetSeqCurTrack(int track) {
  CCriticalSectionGuard guard(&m_modelLock);
  // The track is kept in the selected song's own record, in four bits: 17 is stored as 1. The
  // comparison uses the masked value too, so an unchanged track is not counted as a write.
  std::uint8_t& stored = m_image->songs[m_image->songSelection.number & 0x7F].currentTrack;
  if (stored == (track & 0xF)) return;
  stored = static_cast<std::uint8_t>(track & 0xF);
  CountWrite(&stored, 1);
}

// Copies the multi section's track into the song selection, which is a different place from the
// song record that SetSeqCurTrack writes.
void CRemoteSynthImpl::CopySeqCurTrack2CURRENTSTAT() {
  const int track = m_multi.GetCurTrack();
  CCriticalSectionGuard guard(&m_modelLock);
  if (m_image->songSelection.currentTrack == track) return;
  m_image->songSelection.currentTrack = static_cast<std::uint8_t>(track);
  NoteSavedWrite();
}

bool CRemoteSynthImpl::LoadUIState(std::uint8_t mode, UISTATEDATA* state) {
  CCriticalSectionGuard guard(&m_modelLock);
  // Modes 0 and 1 share the combination's state, 2 and 3 the program's, and 4 has the song's; from
  // 5 on there is none and the call fails. SaveUIState must use the same mapping, or a page would
  // get back another's state.
  const CURRENTSEL* selection = mode <= 1   ? &m_image->combiSelection
                                : mode <= 3 ? &m_image->progSelection
                                : mode == 4 ? &m_image->songSelection
                                            : nullptr;
  if (selection == nullptr || state == nullptr) return false;
  std::memcpy(state->bytes, selection->uiState, sizeof state->bytes);
  return true;
}

bool CRemoteSynthImpl::SaveUIState(std::uint8_t mode, const UISTATEDATA& state) {
  CCriticalSectionGuard guard(&m_modelLock);
  CURRENTSEL* selection = mode <= 1   ? &m_image->combiSelection
                          : mode <= 3 ? &m_image->progSelection
                          : mode == 4 ? &m_image->songSelection
                                      : nullptr;
  if (selection == nullptr) return false;
  std::memcpy(selection->uiState, state.bytes, sizeof state.bytes);
  return true;
}

unsigned CRemoteSynthImpl::PutMasterVolume(unsigned volume) {
  m_midi->SendMasterVolumeChange(std::min(volume, kMaxMasterVolume));
  // The model takes the volume through the handler for received volume changes, so a change made
  // here follows the same path as one from the synthesizer.
  OnRcvMasterVolumeChange(m_midi.get(), volume);
  return GetMasterVolume();
}

bool CRemoteSynthImpl::MIDIOut(const void* bytes, unsigned length) {
  return RTMIDIOut(LinkNowStamp(), bytes, length, eChgSourceEditor);
}

bool CRemoteSynthImpl::RTMIDIOut(std::int64_t time, const void* bytes, unsigned length, eChgSource source) {
  // Nothing is sent while the transport's progress window is active, so live messages do not mix
  // with a transfer.
  if (m_midi->UIIsActive() || bytes == nullptr || length == 0) return false;
  const auto* b = static_cast<const std::uint8_t*>(bytes);
  // Status bytes 0xB0 to 0xBF are control changes: B3 07 64 is controller 7 with value 100 on the
  // fourth channel. Only the start of the buffer is looked at, so a controller later in it does
  // not reach m_rtc.
  if (length >= 3 && (b[0] & 0xF0) == 0xB0) m_rtc.OnRcvMIDICC(b[0], b[1], b[2], source);
  // The transport's status is read as signed: a negative one is a failure.
  return static_cast<std::int32_t>(m_midi->SendShortMsg(time, bytes, length)) >= 0;
}

// Requests the current sound for the play and edit modes and the sequencer. In other modes nothing
// is requested and the result is still true.
bool CRemoteSynthImpl::ReceiveCurrentPlexa() {
  std::int32_t status = 0;
  switch (GetMode()) {
    case eModeCombiPlay:
    case eModeCombiEdit: status = m_midi->SendCurCombiDumpReq(); break;
    case eModeMulti: status = m_midi->SendCurSongTimbreDumpReq(); break;
    case eModeProgPlay:
    case eModeProgEdit: status = m_midi->SendCurProgDumpReq(); break;
    default: break;
  }
  return status >= 0;
}

// Tracks have channels of their own only in the sequencer; elsewhere the track is ignored and the
// global channel answers.
int CRemoteSynthImpl::GetCurTimbreMIDICh(int mode, int track) {
  if (mode == eModeMulti) return m_multi.GetTrackMIDICh(track);
  return m_midi->GetGlobalChannel();
}

void CRemoteSynthImpl::PutCurTimbreSound(int mode, int track, int sound) {
  if (mode == eModeMulti) m_multi.PutTrackSound(track, sound);
}

void CRemoteSynthImpl::PutCurTimbreSound(int mode, int track, SOUNDINDEX& sound) {
  if (mode == eModeMulti) m_multi.PutTrackSound(track, sound);
}

void CRemoteSynthImpl::LoadCurrentProgramFromSelection() {
  CCriticalSectionGuard guard(&m_modelLock);
  const CHUNK_PROG* selected =
      m_storage->GetProgramFromStorage(m_image->progSelection.bank, m_image->progSelection.number);
  // When the selection points to no stored program, the current one stays as it is.
  if (selected != nullptr) m_storage->LoadProgramFromStorage(&m_image->currentProgram, selected, HasTessel());
}

void CRemoteSynthImpl::LoadCurrentCombinationFromSelection() {
  CCriticalSectionGuard guard(&m_modelLock);
  const CURRENTSEL& s = m_image->combiSelection;
  // A bank out of range leaves the current combination unchanged; the mask keeps the number within
  // 0 to 127.
  if (s.bank < kCombiBankCount)
    std::memcpy(m_image->currentCombi, m_image->combis[s.bank][s.number & 0x7F], kCombiSize);
}

void CRemoteSynthImpl::LoadCurrentSongFromSelection() {
  CCriticalSectionGuard guard(&m_modelLock);
  const CHUNK_SONG& song = m_image->songs[m_image->songSelection.number & 0x7F];
  // Only the timbre set and the current track are taken over. The track goes to the multi section,
  // from where CopySeqCurTrack2CURRENTSTAT reads it.
  std::memcpy(m_image->currentSongTimbre, song.timbreSet, kCombiSize);
  m_multi.SetCurTrack(song.currentTrack & 0xF);
}

}  // namespace Z6200
