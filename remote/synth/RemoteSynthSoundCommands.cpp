// The sound commands: transmitting and receiving a mode's sounds, writing the current sound into a slot, and a new
// song. Each closes the progress window it opened on every path and reports its final status through out.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/tables/InitImages.h"
#include "remote/synth/BankLabels.h"
#include "remote/link/ProgressScope.h"
#include "remote/link/RemoteStatus.h"
#include "remote/synth/RemoteSynthImpl.h"

namespace Z6200 {
namespace {

constexpr const char* kReceiving = "Receiving...";
constexpr const char* kTransmitting = "Transmitting...";
constexpr std::uint32_t kWrongMode = 0xC0000004u;
constexpr unsigned kTesselPartSize = 3672;
// The flags are bits and combine. The transmit methods take them in a fixed order: stored sounds,
// then the current sound, then the store, and a negative status stops the steps after it.
constexpr unsigned kFlagCurrent = 1;
constexpr unsigned kFlagStored = 2;
constexpr unsigned kFlagStore = 4;

// A program slot the commands may address: an image bank (not the read-only General MIDI banks) and a number.
bool IsWritableProgramSlot(int b, int c) { return b <= eBankUG && (b < eBankGM || b > eBankGMDrums) && c <= 127; }

// Negative values pass on purpose, since callers use b < 0 for all banks and c < 0 for a whole
// bank. A caller that needs one slot has to refuse negatives itself, as WriteCurrentSound does.
bool IsCombiSlot(int b, int c) { return b < kCombiBankCount && c <= 127; }

// Going through a 32-bit unsigned type keeps a negative status from being sign-extended where
// unsigned long is 64 bits wide: -1 arrives as 0xFFFFFFFF.
void SetOut(unsigned long* out, std::int32_t status) {
  if (out != nullptr) *out = static_cast<std::uint32_t>(status);
}

}  // namespace

// Picks the helper by mode. A helper returns false only for a refused argument and otherwise true
// with the outcome in status, so the two kinds of failure stay apart here.
bool CRemoteSynthImpl::TransmitSounds(int p, int b, int c, int flags, unsigned long* out) {
  CProgressScope window(*m_midi);
  std::int32_t status = 0;
  bool ok = false;
  if (p == eModeProgPlay || p == eModeProgEdit)
    ok = TransmitPrograms(p, b, c, flags, &status);
  else if (p == eModeCombiPlay || p == eModeCombiEdit)
    ok = TransmitCombinations(b, c, flags, &status);
  else if (p == eModeMulti)
    ok = TransmitSongs(c, flags, &status);
  else
    status = static_cast<std::int32_t>(kWrongMode);
  // The wrong-mode status is negative as a signed value, so it gets past this test and is
  // reported. A refused argument leaves out unwritten.
  if (!ok && status == 0) return false;  // an argument was refused
  SetOut(out, status);
  return status >= 0;
}

// False with the status untouched when an argument is refused. The store flag without the stored-sounds flag still
// needs a writable slot: the General MIDI banks are read-only storage.
bool CRemoteSynthImpl::TransmitPrograms(int p, int b, int c, int flags, std::int32_t* status) {
  // Only a store with a definite bank and number writes a slot. With b or c negative, the store
  // flag is merely handed on to the bulk dump.
  const bool storeSlot = (flags & kFlagStore) != 0 && b >= 0 && c >= 0;
  if (((flags & kFlagStored) != 0 || storeSlot) && !IsWritableProgramSlot(b, c)) return false;
  const bool store = (flags & kFlagStore) != 0;
  // The kind comes from the mode and the bank of the selected program, not from the target bank b,
  // because it describes the current program about to be sent.
  const bool tessel = IsTesselOSCBank(p, eBankID(m_image->progSelection.bank));
  if (flags & kFlagStored) {
    // A negative bank sends the whole program area, whatever c is.
    if (b < 0) {
      Configure(std::string("All Program ") + kTransmitting, "Program Bank");
      *status = m_midi->SendProgDump(eBankID(-1), -1, m_image->programs, sizeof m_image->programs, store);
    } else if (c < 0) {
      Configure(std::string("PROGRAM ") + ProgramBankLabel(b) + " " + kTransmitting, "PROGRAM BANK");
      *status = SendStored(m_storage->GetProgramFromStorage(b, 0), kSoundsPerBank * kProgSize, [&](auto bytes) {
        return m_midi->SendProgDump(eBankID(b), -1, bytes, kSoundsPerBank * kProgSize, store);
      });
    } else {
      // A Tessel program goes in part: the synthesizer is not known to hold the record.
      const CHUNK_PROG* program = m_storage->GetProgramFromStorage(b, c);
      *status = SendStored(
          program, kProgSize, [&](auto bytes) { return m_midi->SendProgDump(eBankID(b), c, bytes, kProgSize, false); },
          program != nullptr && IsPCMProgram(*program));
    }
  }
  // True when bank and program agree: a Tessel bank with a non-PCM program, or another bank with a
  // PCM one. When they disagree, the current program is neither sent nor stored, and the status
  // stays as the stored send left it.
  const bool matches = tessel == !IsPCMProgram(m_image->currentProgram);
  RTCSTAT saved{};
  bool rtcSaved = false;
  // The controller state is saved before the send and put back at the end of the method, whatever
  // the later status.
  if ((flags & kFlagCurrent) && *status >= 0) {
    rtcSaved = m_rtc.SaveStat(&saved);
    if (matches)
      *status = tessel ? m_midi->SendCurTesselProgDump(m_image->currentProgram.raw, kTesselPartSize)
                       : m_midi->SendCurProgDump(m_image->currentProgram.raw, kProgSize);
  }
  // The slot is kept while it still holds its old bytes, then overwritten in the image. The model
  // lock covers only the image write and is released before the write request goes out.
  if (storeSlot && *status >= 0 && matches) {
    KeepProgramSlot(b, c);
    {
      CCriticalSectionGuard guard(&m_modelLock);
      SetProgramCounted(b, c, m_image->currentProgram);
    }
    *status = tessel ? m_midi->SendTesselProgWriteReq(eBankID(b), c) : m_midi->SendProgWriteReq(eBankID(b), c);
  }
  if (rtcSaved) m_rtc.RestoreStat(saved, 0xFF);
  return true;
}

// Follows the same steps as TransmitPrograms, but a combination has no second kind, so no type
// test can hold back the send or the store. Returns false, with the status untouched, only for a
// refused slot.
bool CRemoteSynthImpl::TransmitCombinations(int b, int c, int flags, std::int32_t* status) {
  const bool storeSlot = (flags & kFlagStore) != 0 && b >= 0 && c >= 0;
  if (((flags & kFlagStored) != 0 || storeSlot) && !IsCombiSlot(b, c)) return false;
  const bool store = (flags & kFlagStore) != 0;
  if (flags & kFlagStored) {
    // A negative bank sends every combination bank in one dump, straight from the image. The
    // narrower cases below go through SendStored and so send a copy.
    if (b < 0) {
      Configure(std::string("All Combi Bank ") + kTransmitting, "Combi Bank");
      *status = m_midi->SendCombiDump(eBankID(-1), -1, m_image->combis, sizeof m_image->combis, store);
    } else if (c < 0) {
      Configure(std::string("COMBI ") + CombiBankLabel(b) + " " + kTransmitting, "COMBI BANK");
      *status = SendStored(m_image->combis[b], sizeof m_image->combis[b], [&](auto bytes) {
        return m_midi->SendCombiDump(eBankID(b), -1, bytes, sizeof m_image->combis[b], store);
      });
    } else {
      *status = SendStored(m_image->combis[b][c], kCombiSize,
                           [&](auto bytes) { return m_midi->SendCombiDump(eBankID(b), c, bytes, kCombiSize, false); });
    }
  }
  RTCSTAT saved{};
  bool rtcSaved = false;
  if ((flags & kFlagCurrent) && *status >= 0) {
    rtcSaved = m_rtc.SaveStat(&saved);
    *status = m_midi->SendCurCombiDump(m_image->currentCombi, kCombiSize);
  }
  // This does not depend on the current-sound flag: with the store flag alone, the current
  // combination still goes into the slot and the write request is sent.
  if (storeSlot && *status >= 0) {
    m_complete.Keep(m_image->combis[b][c], kCombiSize);
    {
      CCriticalSectionGuard guard(&m_modelLock);
      WriteData(m_image->combis[b][c], m_image->currentCombi, kCombiSize);
    }
    *status = m_midi->SendCombiWriteReq(eBankID(b), c);
  }
  if (rtcSaved) m_rtc.RestoreStat(saved, 0xFF);
  return true;
}

// Sends a copy taken under the model lock, so the lock is not held during the transfer and the
// bytes recorded as acknowledged are exactly those sent, even if the image changes meanwhile. Pass
// whole as false when the synthesizer takes only part of the record.
std::int32_t CRemoteSynthImpl::SendStored(const void* at, std::size_t size,
                                          const std::function<std::int32_t(const std::uint8_t* bytes)>& send,
                                          bool whole) {
  // With no record there is nothing to copy or to record as written; the sender gets null and its
  // status is returned as it is.
  if (at == nullptr) return send(nullptr);
  // Read before the copy, so the generation handed to KnowWritten is not newer than the bytes it
  // goes with.
  const std::uint64_t generation = m_banks.Generation();
  std::vector<std::uint8_t> bytes(size);
  {
    CCriticalSectionGuard guard(&m_modelLock);
    std::memcpy(bytes.data(), at, size);
  }
  const std::int32_t status = send(bytes.data());
  // A status that is merely not negative is not enough here: only kStatusOK counts as an
  // acknowledgement.
  if (status == kStatusOK && whole) KnowWritten(generation, at, bytes.data(), size);
  return status;
}

// Turns the address into an offset in the image and passes the acknowledged bytes on. A range that
// starts before the image or runs past its end is dropped, since it has no offset there. Null is
// dropped the same way, so callers need not test for it.
void CRemoteSynthImpl::KnowWritten(std::uint64_t generation, const void* at, const void* bytes, std::size_t size) {
  const auto from = reinterpret_cast<std::uintptr_t>(at);
  const auto image = reinterpret_cast<std::uintptr_t>(m_image.get());
  if (from < image || from + size > image + sizeof(CHUNK_REMOTESYNTH)) return;
  OnSendAcknowledged(generation, from - image, bytes, size);
}

// Must run before the slot is written, or the bytes kept would be the new ones. A bank and number
// without a slot in the image is skipped.
void CRemoteSynthImpl::KeepProgramSlot(int bank, int number) {
  if (const CHUNK_PROG* slot = CProgramStorage::GetProgramFromBuffer(m_image.get(), bank, number))
    m_complete.Keep(slot, sizeof *slot);
}

// The storage does the write itself, so the change is found by comparing the slot before and
// after. The callers hold the model lock, which keeps another writer from slipping in between the
// two looks.
void CRemoteSynthImpl::SetProgramCounted(int bank, int number, const CHUNK_PROG& program) {
  CHUNK_PROG* slot = CProgramStorage::GetProgramFromBuffer(m_image.get(), bank, number);
  CHUNK_PROG before{};
  if (slot != nullptr) before = *slot;
  m_storage->SetProgramToStorage(bank, number, &program);
  // The origin is marked even when the bytes come out equal, whereas the write is counted only
  // when they differ.
  if (slot != nullptr) MarkData(slot, sizeof *slot);
  if (slot != nullptr && std::memcmp(slot, &before, sizeof before) != 0) CountWrite(slot, sizeof *slot);
}

// The current song timbre set and sequencer track go into the selected song's record.
void CRemoteSynthImpl::StoreCurrentSongRecord() {
  const int track = m_multi.GetCurTrack();
  int number = 0;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    // The mask keeps the index within the 128 songs: a stored number of 0x85 selects song 5.
    number = m_image->songSelection.number & 0x7F;
  }
  // The selection changes on this thread alone.
  m_complete.Keep(&m_image->songs[number], sizeof m_image->songs[number]);
  CCriticalSectionGuard guard(&m_modelLock);
  CHUNK_SONG& song = m_image->songs[number];
  WriteData(song.timbreSet, m_image->currentSongTimbre, kCombiSize);
  // Only the low four bits are stored, so the track is always 0 to 15.
  const auto current = static_cast<std::uint8_t>(track & 0xF);
  WriteData(&song.currentTrack, &current, 1);
}

// The slot number matters only with the stored flag; without it c is neither checked nor used. A
// negative c sends all songs.
bool CRemoteSynthImpl::TransmitSongs(int c, int flags, std::int32_t* status) {
  if ((flags & kFlagStored) && c > 127) return false;
  RTCSTAT saved{};
  bool rtcSaved = false;
  if (flags & kFlagStored) {
    if (c >= 0) rtcSaved = m_rtc.SaveStat(&saved);
    // The current timbre set and track go into the selected song's record first, so that the dump
    // below includes them.
    StoreCurrentSongRecord();
    if (c < 0) {
      Configure(std::string("All SEQ ") + kTransmitting, "SEQ");
      *status = m_midi->SendSongSetDump(-1, m_image->songs, sizeof m_image->songs, m_songControl.data(),
                                        static_cast<unsigned>(m_songControl.size()), MINIMUM_SEQEVENT,
                                        sizeof MINIMUM_SEQEVENT, false);
    } else {
      Configure(kTransmitting, "SEQ");
      *status = m_midi->SendSongSetDump(c, &m_image->songs[c], kCombiSize, m_songControl.data(),
                                        static_cast<unsigned>(m_songControl.size()), MINIMUM_SEQEVENT,
                                        sizeof MINIMUM_SEQEVENT, false);
    }
  }
  if ((flags & kFlagCurrent) && *status >= 0)
    *status = m_midi->SendCurSongTimbreDump(m_image->currentSongTimbre, kCombiSize);
  // Asked for whenever the store flag is set, with or without the current flag. The pause puts 100
  // ms between whatever was sent above and the store request.
  if ((flags & kFlagStore) && *status >= 0) {
    Sleep(100);
    *status = m_midi->SendCurSongTimbreStoreReq();
  }
  if (rtcSaved) m_rtc.RestoreStat(saved, 0xFF);
  return true;
}

// Sends dump requests only and writes no sound data itself. With both flags the stored request
// goes first, and the status of the current request then replaces its own, which was already not
// negative. With neither flag nothing is sent and the result is true with status 0.
bool CRemoteSynthImpl::ReceiveSounds(int p, int b, int c, int flags, unsigned long* out) {
  CProgressScope window(*m_midi);
  const int kind = SoundModeOf(p);
  if (kind != eModeProgPlay && kind != eModeCombiPlay && kind != eModeMulti) {
    SetOut(out, static_cast<std::int32_t>(kWrongMode));
    return false;
  }
  std::int32_t status = 0;
  if (flags & kFlagStored) {
    if (kind == eModeProgPlay) {
      if (!IsWritableProgramSlot(b, c)) return false;
      if (b < 0) {
        Configure(std::string("All Program ") + kReceiving, "Program Bank");
        status = m_midi->SendProgDumpReq(eBankID(-1), -1);
      } else if (c < 0) {
        Configure(std::string("PROGRAM ") + ProgramBankLabel(b) + " " + kReceiving, "PROGRAM BANK");
        status = m_midi->SendProgDumpReq(eBankID(b), -1);
      } else {
        status = m_midi->SendProgDumpReq(eBankID(b), c);
      }
    } else if (kind == eModeCombiPlay) {
      if (!IsCombiSlot(b, c)) return false;
      if (b < 0) {
        Configure(std::string("All Combi Bank ") + kReceiving, "Combi Bank");
        status = m_midi->SendCombiDumpReq(eBankID(-1), -1);
      } else if (c < 0) {
        Configure(std::string("COMBI ") + CombiBankLabel(b) + " " + kReceiving, "COMBI BANK");
        status = m_midi->SendCombiDumpReq(eBankID(b), -1);
      } else {
        status = m_midi->SendCombiDumpReq(eBankID(b), c);
      }
    } else {
      if (c > 127) return false;
      ClearMultiEmptyStat(c);
      // A negative c asks for all songs and shows "SEQ Receiving..."; a single song shows "1 SEQ
      // Receiving...".
      Configure(std::string(c < 0 ? "SEQ " : "1 SEQ ") + kReceiving, "SEQ");
      status = m_midi->SendSongTimbreCtrlDumpReq(c);
    }
    if (status < 0) return false;
    // The pause follows every accepted stored request, so a current-sound request comes after it:
    // 500 ms for device type 2, 100 ms for the others.
    Sleep(m_midi->GetDevType() == 2 ? 500 : 100);
  }
  if (flags & kFlagCurrent) {
    status = kind == eModeProgPlay    ? m_midi->SendCurProgDumpReq()
             : kind == eModeCombiPlay ? m_midi->SendCurCombiDumpReq()
                                      : m_midi->SendCurSongTimbreDumpReq();
  }
  SetOut(out, status);
  return status >= 0;
}

// Writes the current sound into one slot of the synthesizer and then into the same slot of the
// image. Refused arguments return false before anything is sent. The image's slot is changed only
// after the synthesizer's requests went through, so a failed write leaves it alone.
bool CRemoteSynthImpl::WriteCurrentSound(int p, int b, int c, unsigned long* out) {
  const int kind = SoundModeOf(p);
  std::int32_t status = 0;
  if (kind == eModeCombiPlay) {
    if (b < 0 || c < 0 || !IsCombiSlot(b, c)) return false;
    const std::uint64_t generation = m_banks.Generation();
    std::vector<std::uint8_t> combination(kCombiSize);
    {
      CCriticalSectionGuard guard(&m_modelLock);
      std::memcpy(combination.data(), m_image->currentCombi, kCombiSize);
    }
    // The synthesizer writes its current combination: the one sent, where it acknowledged that.
    const std::int32_t taken = m_midi->SendCurCombiDump(combination.data(), kCombiSize);
    // The request goes out even if the send above failed; that result only decides whether the
    // slot may be recorded as known.
    status = m_midi->SendCombiWriteReq(eBankID(b), c);
    SetOut(out, status);
    if (status < 0) return false;
    if (taken == kStatusOK && status == kStatusOK)
      KnowWritten(generation, m_image->combis[b][c], combination.data(), kCombiSize);
    m_midi->SendCurCombiDumpReq();
    m_complete.Keep(m_image->combis[b][c], kCombiSize);
    {
      CCriticalSectionGuard guard(&m_modelLock);
      WriteData(m_image->combis[b][c], m_image->currentCombi, kCombiSize);
    }
    m_rtc.ResetStat(1);
    // Bank and number are packed into one value: bank 2, number 5 gives 0x205. Programs add
    // 0x20000, giving 0x20205, and songs use 0x40000 with the number alone.
    Post(kEventBankList, (b << 8) | c);
    return true;
  }
  if (kind == eModeProgPlay) {
    if (b < 0 || c < 0 || !IsWritableProgramSlot(b, c)) return false;
    // Here the target bank decides the kind, unlike TransmitPrograms, which goes by the selected
    // program's bank.
    const bool tessel = IsTesselOSCBank(p, eBankID(b));
    const auto write = [&] {
      return tessel ? m_midi->SendTesselProgWriteReq(eBankID(b), c) : m_midi->SendProgWriteReq(eBankID(b), c);
    };
    // The write answers with the stored sound's dump, which would replace the edited name, category
    // and sub-category (the two share one byte).
    const std::string name = m_progPlay.GetParamS(static_cast<int>(0xFFFF0000u));
    const int category = m_progPlay.GetParamI(0);
    const int subCategory = m_progPlay.GetParamI(1);
    RTCSTAT saved{};
    m_rtc.SaveStat(&saved);
    const std::uint64_t generation = m_banks.Generation();
    // The program the second write stores, where the synthesizer acknowledged it whole (a Tessel program goes in part).
    CHUNK_PROG sent{};
    // Starts as failed so that a skipped send, or a Tessel send in part, can never pass for a
    // whole acknowledgement further down.
    std::int32_t taken = kStatusFailed;
    // The dumps the write provokes replace the current program before the edited one is sent back; a write that
    // fails after them (the synthesizer switched off) must leave the program as the user had it.
    CHUNK_PROG before{};
    {
      CCriticalSectionGuard guard(&m_modelLock);
      before = m_image->currentProgram;
    }
    // The slot is written twice. After the first write the current program is requested, the
    // edited name and categories are put back over it, and the result is sent; the second write
    // then stores that.
    status = write();
    if (status >= 0) {
      m_midi->SendCurProgDumpReq();
      m_progPlay.PutParamSEx(static_cast<int>(0xFFFF0000u), name.c_str(), 0, eChgSourceEditor);
      m_progPlay.PutParamIEx(0, category, 0, eChgSourceEditor);
      m_progPlay.PutParamIEx(1, subCategory, 0, eChgSourceEditor);
      // If the program's kind does not fit the bank, the send is skipped and the status of the
      // first write stands, so the second write still follows.
      if (tessel == !IsPCMProgram(m_image->currentProgram)) {
        {
          CCriticalSectionGuard guard(&m_modelLock);
          sent = m_image->currentProgram;
        }
        status = tessel ? m_midi->SendCurTesselProgDump(sent.raw, kTesselPartSize)
                        : m_midi->SendCurProgDump(sent.raw, kProgSize);
        if (!tessel) taken = status;
      }
    }
    if (status >= 0) {
      m_rtc.RestoreStat(saved, 2);
      status = write();
    }
    SetOut(out, status);
    // Covers a failure of the first write, the send or the second write alike. The restore does
    // nothing if the program never changed.
    if (status < 0) {
      RestoreCurrentProgram(before);
      return false;
    }
    // Requested again before the image's slot is filled, because the slot is copied from the
    // current program as it stands after this call.
    m_midi->SendCurProgDumpReq();
    KeepProgramSlot(b, c);
    {
      CCriticalSectionGuard guard(&m_modelLock);
      SetProgramCounted(b, c, m_image->currentProgram);
    }
    // Both the send and the second write must have been acknowledged: the first shows which bytes
    // arrived, the second that they were stored.
    if (taken == kStatusOK && status == kStatusOK)
      KnowWritten(generation, CProgramStorage::GetProgramFromBuffer(m_image.get(), b, c), sent.raw, kProgSize);
    m_rtc.ResetStat(1);
    m_progPlay.InitToneAdjust();
    Post(kEventBankList, 0x20000 | (b << 8) | c);
    return true;
  }
  if (kind == eModeMulti) {
    // Songs have a single bank, so only 0 is accepted. The store request carries no number; c
    // picks the record in the image and goes into the event.
    if (b != 0 || c < 0 || c > 127) return false;
    status = m_midi->SendCurSongTimbreDump(m_image->currentSongTimbre, kCombiSize);
    if (status >= 0) status = m_midi->SendCurSongTimbreStoreReq();
    SetOut(out, status);
    if (status < 0) return false;
    m_complete.Keep(m_image->songs[c].timbreSet, kCombiSize);
    {
      CCriticalSectionGuard guard(&m_modelLock);
      WriteData(m_image->songs[c].timbreSet, m_image->currentSongTimbre, kCombiSize);
    }
    m_rtc.ResetStat(1);
    Post(kEventBankList, 0x40000 | c);
    m_dispatch->NotifyEvent(&m_multi, kSectionEventReinitialized, 0, false);
    return true;
  }
  // Any other mode has no sound to write, which counts as success.
  SetOut(out, 0);
  return true;
}

// Does nothing when the bytes already match, so no needless change is reported. The current
// program lies outside the stored memory, so noting the write is enough and no block needs
// counting. The sections are told after the lock is released.
void CRemoteSynthImpl::RestoreCurrentProgram(const CHUNK_PROG& program) {
  {
    CCriticalSectionGuard guard(&m_modelLock);
    if (std::memcmp(&m_image->currentProgram, &program, sizeof program) == 0) return;
    m_image->currentProgram = program;
    NoteSavedWrite();
  }
  m_progPlay.OnReinitialized(nullptr);
  m_progEdit.OnReinitialized(nullptr);
}

// A slot outside 0-127 is refused, with the stored-sounds flag or without: it has no song record.
// A new song that fails leaves the songs as they were: the record it was to fill and the selected song's, which the
// send stores the current song into first, get their bytes and their marks of origin back.
bool CRemoteSynthImpl::NewSong(int c, int flags, unsigned long* out) {
  CProgressScope window(*m_midi);
  std::int32_t status = 0;
  struct SRecordBefore {
    int number;
    CHUNK_SONG record;
    bool marked;
  };
  std::vector<SRecordBefore> before;
  if (flags & kFlagStored) {
    if (c < 0 || c > 127) return false;
    {
      CCriticalSectionGuard guard(&m_modelLock);
      // Holds one or two records: with song 3 selected and c = 7 both are copied, with c = 3 only
      // one. The copies must be taken before StoreCurrentSongRecord, which already changes the
      // selected song.
      for (const int number : {m_image->songSelection.number & 0x7F, c})
        if (before.empty() || before.front().number != number)
          before.push_back({number, m_image->songs[number], m_origins.Marked(kImageBankSongs, number)});
    }
    StoreCurrentSongRecord();
    Configure(kTransmitting, "SEQ");
    m_complete.Keep(m_image->songs[c].timbreSet, kCombiSize);
    {
      CCriticalSectionGuard guard(&m_modelLock);
      std::uint8_t record[kCombiSize];
      std::memcpy(record, INITCHUNK_SEQTIMBRE, kCombiSize);
      // Overwrites the first eight bytes of the initial timbre set with the name, without a
      // terminating zero.
      std::memcpy(record, "NEW SONG", 8);
      WriteData(m_image->songs[c].timbreSet, record, kCombiSize);
    }
    status = m_midi->SendSongSetDump(c, &m_image->songs[c], kCombiSize, m_songControl.data(),
                                     static_cast<unsigned>(m_songControl.size()), MINIMUM_SEQEVENT,
                                     sizeof MINIMUM_SEQEVENT, true);
  }
  if ((flags & kFlagCurrent) && status >= 0)
    status = m_midi->SendCurSongTimbreDump(m_image->currentSongTimbre, kCombiSize);
  if ((flags & kFlagStore) && status >= 0) status = m_midi->SendCurSongTimbreStoreReq();
  SetOut(out, status);
  // A failure in any of the sends above leads to the restore. Without the stored flag no record
  // was copied, and the loop has nothing to put back.
  if (status >= 0) return true;
  CCriticalSectionGuard guard(&m_modelLock);
  for (const SRecordBefore& record : before) {
    // Bytes that are already equal are skipped; a real change is counted, so the saved state is
    // judged again. The origin mark is then set to its earlier value, marked or not.
    WriteCounted(&m_image->songs[record.number], &record.record, sizeof record.record);
    NoteOrigins(m_origins.Set(kImageBankSongs, record.number, record.marked));
  }
  return false;
}

}  // namespace Z6200
