// What a loaded stream changes in the image and the sections, the automatic load at start, the saved stream and
// the program-order patch.

#include <cstring>
#include <vector>

#include "files/CDirtyFlagSet.h"
#include "files/NativeStreamWriter.h"
#include "files/RemoteSynthSetter.h"
#include "files/SoundStorages.h"
#include "platform/RegularFile.h"
#include "remote/synth/RemoteSynthImpl.h"

namespace Z6200 {
namespace {

int OscModeOf(const std::uint8_t* program) { return program[kProgOscArea] & 7; }

}  // namespace

bool CRemoteSynthImpl::ApplyStream(const PERSISTPARAMS& params, CHUNK_REMOTESYNTH& copy, bool live) {
  // A stream loaded during a transfer: what it may rewrite is kept for the chunks made meanwhile.
  m_complete.Keep(m_image.get(), sizeof *m_image);
  // Each write below is counted where it changed bytes: a file holding what the image holds changes nothing. The
  // records a file of single banks or records brings hold data whatever their bytes (WriteData); those of a file of
  // the whole image or of a host's chunk are marked once the load is applied (OnLoadApplied).
  const unsigned index = params.index;
  const auto sendSection = [this](ISection* section) {
    m_dispatch->NotifyEvent(dynamic_cast<IAsyncDispatchHandler*>(section), kSectionEventReinitialized, 0, false);
  };
  const auto curSound = [this] {
    const SOUNDINDEX sound = GetCurSound();
    Post(kEventCurSound, (sound.bank << 8) | sound.number);
  };
  switch (params.type) {
    case kFTypeAllData:
    case kFTypeBankChunk:
    case kFTypeWrappedBankChunk:
    case kFTypePcg:
    case kFTypeH47Pcg:
    case kFTypeH47AllData: {
      {
        CCriticalSectionGuard guard(&m_modelLock);
        auto* image = reinterpret_cast<std::uint8_t*>(m_image.get());
        const auto* from = reinterpret_cast<const std::uint8_t*>(&copy);
        // The banks one by one, so that only those that changed are read again by the stamp.
        for (int bank = 0; bank < kImageBankCount; ++bank) {
          const SImageBankSpan span = ImageBankSpan(bank);
          WriteCounted(image + span.offset, from + span.offset, span.size);
        }
        const std::size_t current = offsetof(CHUNK_REMOTESYNTH, currentProgram);
        WriteCounted(image + current, from + current, sizeof copy - current);
        // What another thread wrote before is gone (a dump kept beside a host's restore comes back after it as a
        // write of its own): the host's restore that runs this is watched for others' writes from here on.
        RestartHostWriteWatch();
      }
      ApplyAll(params, live);
      return true;
    }
    case kFTypeAllPrograms: {
      CCriticalSectionGuard guard(&m_modelLock);
      for (int slot = 0; slot < kImageProgBankCount; ++slot)
        WriteData(m_image->programs[slot], copy.programs[slot], sizeof copy.programs[slot]);
    }
      LoadCurrentProgramFromSelection();
      Post(kEventBankList, 0x2FFFF);
      curSound();
      return true;
    case kFTypeAllCombinations: {
      CCriticalSectionGuard guard(&m_modelLock);
      for (int bank = 0; bank < kCombiBankCount; ++bank)
        WriteData(m_image->combis[bank], copy.combis[bank], sizeof copy.combis[bank]);
    }
      LoadCurrentCombinationFromSelection();
      Post(kEventBankList, 0xFFFF);
      curSound();
      return true;
    case kFTypeAllSongs: {
      CCriticalSectionGuard guard(&m_modelLock);
      WriteData(m_image->songs, copy.songs, sizeof copy.songs);
    }
      LoadCurrentSongFromSelection();
      m_multi.OnReinitialized(nullptr);
      Post(kEventBankList, 0x4FFFF);
      curSound();
      return true;
    case kFTypeProgramBank: {
      CCriticalSectionGuard guard(&m_modelLock);
      WriteData(CProgramStorage::GetProgramFromBuffer(m_image.get(), index, 0),
                CProgramStorage::GetProgramFromBuffer(&copy, index, 0), kSoundsPerBank * kProgSize);
    }
      if (m_image->progSelection.bank == index) LoadCurrentProgramFromSelection();
      Post(kEventBankList, 0x20000 + index * 256 + 0xFF);
      curSound();
      return true;
    case kFTypeCombinationBank: {
      CCriticalSectionGuard guard(&m_modelLock);
      WriteData(m_image->combis[index], copy.combis[index], sizeof copy.combis[index]);
    }
      if (m_image->combiSelection.bank == index) LoadCurrentCombinationFromSelection();
      Post(kEventBankList, static_cast<long>(index * 256 + 0xFF));
      curSound();
      return true;
    case kFTypeProgram:
    case kFTypeWrappedProgram: {
      CCriticalSectionGuard guard(&m_modelLock);
      // A selection in a General MIDI bank has no writable slot; only the current program changes then.
      SetProgramCounted(m_image->progSelection.bank, m_image->progSelection.number, copy.currentProgram);
      WriteData(&m_image->currentProgram, &copy.currentProgram, sizeof copy.currentProgram);
    }
      m_progPlay.InitSolo();
      m_progPlay.OnReinitialized(nullptr);
      m_progEdit.OnReinitialized(nullptr);
      m_progPlay.InitToneAdjust();
      Post(kEventBankList, 0x20000 + (copy.progSelection.bank << 8) + copy.progSelection.number);
      curSound();
      return true;
    case kFTypeCombination:
    case kFTypeWrappedCombination: {
      {
        CCriticalSectionGuard guard(&m_modelLock);
        const CURRENTSEL& s = m_image->combiSelection;
        if (s.bank < kCombiBankCount)
          WriteData(m_image->combis[s.bank][s.number & 0x7F], copy.currentCombi, kCombiSize);
        WriteData(m_image->currentCombi, copy.currentCombi, kCombiSize);
      }
      m_combiPlay.InitSolo();
      m_combiPlay.OnReinitialized(nullptr);
      m_combiEdit.OnReinitialized(nullptr);
      Post(kEventBankList, (copy.combiSelection.bank << 8) + copy.combiSelection.number);
      curSound();
      return true;
    }
    case kFTypeSong:
    case kFTypeWrappedSong:
      ApplySong(copy);
      m_multi.OnReinitialized(nullptr);
      curSound();
      return true;
    case kFTypeAllDrumKits:
    case kFTypeDrumKit: {
      CCriticalSectionGuard guard(&m_modelLock);
      if (params.type == kFTypeDrumKit)
        WriteData(m_image->drumKits[index], copy.drumKits[index], kDrumKitSize);
      else
        WriteData(m_image->drumKits, copy.drumKits, sizeof copy.drumKits);
    }
      sendSection(&m_drumKit);
      return true;
    case kFTypeAllFormantMotions:
    case kFTypeFormantMotion: {
      CCriticalSectionGuard guard(&m_modelLock);
      if (params.type == kFTypeFormantMotion)
        WriteData(m_image->formantMotions[index], copy.formantMotions[index], kFormantMotionSize);
      else
        WriteData(m_image->formantMotions, copy.formantMotions, sizeof copy.formantMotions);
    }
      sendSection(&m_formantMotion);
      return true;
    default: return true;
  }
}

// A single song becomes the selected song's timbre set and current track, and the current song, whether or not
// it was sent: loaded offline it must not vanish.
void CRemoteSynthImpl::ApplySong(const CHUNK_REMOTESYNTH& copy) {
  CCriticalSectionGuard guard(&m_modelLock);
  CHUNK_SONG& song = m_image->songs[m_image->songSelection.number & 0x7F];
  WriteData(song.timbreSet, copy.currentSongTimbre, kCombiSize);
  const auto track = static_cast<std::uint8_t>(copy.songSelection.currentTrack & 0xF);
  WriteData(&song.currentTrack, &track, 1);
  WriteData(m_image->currentSongTimbre, copy.currentSongTimbre, kCombiSize);
  m_multi.SetCurTrack(song.currentTrack);
}

void CRemoteSynthImpl::ApplyAll(const PERSISTPARAMS& params, bool live) {
  int mode = 0;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    if (m_image->mode == eModeProgEdit || m_image->mode == eModeCombiEdit) --m_image->mode;
    mode = m_image->mode;
  }
  m_virtualMode = mode;
  m_soundMode = SoundModeOf(mode);
  // The loaded mode is the one the knob state belongs to: a mode change measured from the mode before the load
  // would take a switch to its edit pages for a change of sound and reset the knob state.
  CRTCSectionImpl::RememberMode(mode);
  OnApplyAll();
  // In song mode the knobs are not put again, but the knob state is the loaded one all the same: the next save
  // carries it as it came.
  if (mode != eModeMulti)
    m_rtc.RestoreStat(params.rtcStat, 0xFF);
  else
    m_rtc.TakeStat(params.rtcStat);
  if (!live) m_savedRTCState = params.rtcStat;
}

void CRemoteSynthImpl::OnApplyAll() {
  m_progPlay.InitSolo();
  m_progPlay.InitToneAdjust();
  m_combiPlay.InitSolo();
  m_global.OnReinitialized(nullptr);
  m_dispatch->NotifyEvent(&m_drumKit, kSectionEventReinitialized, 0, false);
  m_dispatch->NotifyEvent(&m_formantMotion, kSectionEventReinitialized, 0, false);
  m_progPlay.OnReinitialized(nullptr);
  m_progEdit.OnReinitialized(nullptr);
  m_combiPlay.OnReinitialized(nullptr);
  m_combiEdit.OnReinitialized(nullptr);
  m_multi.OnReinitialized(nullptr);
  Post(kEventBankList, 0x2FFFF);
  Post(kEventBankList, 0xFFFF);
  Post(kEventBankList, 0x4FFFF);
  Post(kEventMode, GetMode());
  const SOUNDINDEX sound = GetCurSound();
  Post(kEventCurSound, (sound.bank << 8) | sound.number);
  m_midi->OnModeChanged();
}

bool CRemoteSynthImpl::SaveCompleteImage(std::ostream& stream, FTYPE type, bool* saved) {
  return m_complete.Save(stream, type, 0, m_modelVariant, ePCMSET(CPCMVersionHolder::m_version.load()), saved);
}

bool CRemoteSynthImpl::SaveRestoringSound(std::ostream& stream, FTYPE (*typeOf)(int soundMode), bool* saved) {
  return m_restoring.SaveSound(stream, typeOf, m_modelVariant, ePCMSET(CPCMVersionHolder::m_version.load()), saved);
}

void CRemoteSynthImpl::BeginCompleteImage() {
  const FXBFILTERINFO filter = BankChunkFilter();
  RTCSTAT rtcStat{};
  m_rtc.SaveStat(&rtcStat);
  const bool initialOnly = HoldsOnlyInitialData();
  std::uint32_t heldBanks = 0;
  SImageRecordFlags origins;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    heldBanks = RecordedHeldBanks(*m_image, filter);
    origins = SavedOrigins();
  }
  m_complete.Begin(*m_image, m_modelLock, filter, rtcStat, static_cast<std::uint8_t>(SavedModeOf(m_virtualMode.load())),
                   initialOnly, heldBanks, &origins);
}

SImageRecordFlags CRemoteSynthImpl::SavedOrigins() const {
  SImageRecordFlags origins = m_origins.Flags();
  if (m_audition.context == kAudDrumKit)
    origins.Put(kImageBankDrumKits, m_audition.bank % kDrumKitCount, m_audition.savedHeld);
  else if (m_audition.context == kAudFormantMotion)
    origins.Put(kImageBankFormantMotions, m_audition.bank % kFormantMotionCount, m_audition.savedHeld);
  return origins;
}

bool CRemoteSynthImpl::SaveStream(std::ostream& stream, FTYPE type, unsigned index) {
  bool saved = false;
  if (m_complete.Save(stream, type, index, m_modelVariant, ePCMSET(CPCMVersionHolder::m_version.load()), &saved))
    return saved;
  PERSISTPARAMS params{};
  params.type = type;
  params.index = index;
  params.pChunk = m_image.get();
  params.archives = &m_chunkArchives;
  params.filter = BankChunkFilter();
  // While an audition runs, the state is as it began, which its cancel puts back and the saved-state stamp stands
  // for: a host's save meanwhile must not keep a sound only tried.
  const bool auditioned = type == kFTypeBankChunk && m_audition.context != kAudNone;
  const bool soundTried = auditioned && (m_audition.context == kAudCurSound || m_audition.context == kAudCurSoundQuiet);
  if (soundTried)
    params.rtcStat = m_audition.rtc;
  else
    m_rtc.SaveStat(&params.rtcStat);
  const int virtualMode = soundTried ? m_audition.virtualMode : m_virtualMode.load();
  CCriticalSectionGuard guard(&m_modelLock);
  const std::uint8_t kept = m_image->mode;
  // As a restore takes it back (ApplyAll): the play mode of the last sound mode.
  m_image->mode = static_cast<std::uint8_t>(SavedModeOf(virtualMode));
  if (auditioned) SwapAuditioned();
  const auto putBack = [&] {
    if (auditioned) SwapAuditioned();
    m_image->mode = kept;
  };
  bool result = false;
  try {
    params.heldBanks = RecordedHeldBanks(*m_image, params.filter);
    SImageRecordFlags origins = SavedOrigins();
    params.origins = &origins;
    result = PersistSaveStream(stream, m_modelVariant, &params, ePCMSET(CPCMVersionHolder::m_version.load()));
  } catch (...) {
    putBack();
    throw;
  }
  putBack();
  return result;
}

bool CRemoteSynthImpl::AutoLoadData(const char* path, ePCMSET* pcmSet) {
  // Read at the plug-in's open: a FIFO or a device named there must not keep it waiting.
  CHfcRegularFileStream file(path);
  CDirtyFlagSet dirty;
  if (!LoadStream(file, 0, true, false, dirty, pcmSet, nullptr)) return false;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    // The start-up state is the user's own, loaded into every instance: no project carries it for that.
    m_carried.Reset();
    m_image->progSelection = CURRENTSEL{};
    m_image->combiSelection = CURRENTSEL{};
    m_image->songSelection = CURRENTSEL{};
    m_image->mode = 0;
    m_storage->LoadProgramFromStorage(&m_image->currentProgram, &m_image->programs[0][0], HasTessel());
    std::memcpy(m_image->currentCombi, m_image->combis[0][0], kCombiSize);
    std::memcpy(m_image->currentSongTimbre, m_image->songs[0].timbreSet, kCombiSize);
    m_multi.SetCurTrack(m_image->songs[0].currentTrack & 0xF);
  }
  m_virtualMode = 0;
  m_soundMode = 0;
  CRTCSectionImpl::RememberMode(0);
  OnApplyAll();
  return true;
}

void CRemoteSynthImpl::PatchProgramOrderV1ToV2() {
  CDirtyFlagSet dirty;
  RemoteSynthSetter setter(m_image.get());
  const int version = CPCMVersionHolder::m_version.load();
  const EPcmSet set = version == 0 ? kPcmSet1 : version == 1 ? kPcmSet2 : kPcmSetNone;
  const int bank = GetCurSound().bank;
  const int mode = GetMode();
  std::vector<unsigned char> data;
  const auto patchProgram = [&](const std::uint8_t* record) {
    if (OscModeOf(record) == kOscModeTessel) {
      Z6200TesselProgramStorage storage(record, kProgSize, kParamVersion2, set);
      storage.patchProgramOrderV1ToV2();
      storage.getData(data);
    } else {
      Z6200PcmProgramStorage storage(record, kProgSize, kParamVersion2, set);
      storage.patchProgramOrderV1ToV2();
      storage.getData(data);
    }
  };
  const auto patchTimbres = [&](const std::uint8_t* record) {
    Z6200CombinationStorage storage(record, kCombiSize, kParamVersion2, set);
    storage.patchProgramOrderV1ToV2();
    storage.getData(data);
  };
  {
    CCriticalSectionGuard guard(&m_modelLock);
    CHUNK_REMOTESYNTH& image = *m_image;
    if (mode == eModeMulti && bank == 0) {
      for (int n = 0; n < kSongCount; ++n) {
        patchTimbres(image.songs[n].timbreSet);
        setter.setSequence(0, n, data, image.songs[n].empty != 0, image.songs[n].currentTrack, &dirty);
      }
      patchTimbres(image.currentSongTimbre);
      setter.setCurrentSequence(data, &dirty);
      CountWrite(image.songs, sizeof image.songs);
      m_multi.OnReinitialized(nullptr);
    } else if ((mode == eModeProgPlay || mode == eModeProgEdit) && ImageSlotOfBank(bank) >= 0) {
      const int slot = ImageSlotOfBank(bank);
      for (int n = 0; n < kSoundsPerBank; ++n) {
        patchProgram(image.programs[slot][n].raw);
        setter.setProgram(slot, n, data, &dirty);
      }
      patchProgram(image.currentProgram.raw);
      setter.setCurrentProgram(data, &dirty);
      CountWrite(image.programs[slot], sizeof image.programs[slot]);
    } else if ((mode == eModeCombiPlay || mode == eModeCombiEdit) && bank < kCombiBankCount) {
      for (int n = 0; n < kSoundsPerBank; ++n) {
        patchTimbres(image.combis[bank][n]);
        setter.setCombination(bank, n, data, &dirty);
      }
      patchTimbres(image.currentCombi);
      setter.setCurrentCombination(data, &dirty);
      CountWrite(image.combis[bank], sizeof image.combis[bank]);
    } else {
      return;
    }
  }
  unsigned long result = 0;
  if (mode == eModeMulti) {
    if (dirty.m_songBanks[0] &&
        m_midi->SendSongSetDump(-1, m_image->songs, sizeof m_image->songs, nullptr, 0, nullptr, 0, false) >= 0 &&
        m_midi->SendCurSongTimbreDump(m_image->currentSongTimbre, kCombiSize) >= 0) {
      Sleep(100);
      m_midi->SendCurSongTimbreStoreReq();
    }
  } else if (mode == eModeProgPlay || mode == eModeProgEdit) {
    m_progPlay.OnReinitialized(nullptr);
    m_progEdit.OnReinitialized(nullptr);
    const int selectedSlot = ImageSlotOfBank(m_image->progSelection.bank);
    if (selectedSlot >= 0 && dirty.m_programBanks[static_cast<std::size_t>(selectedSlot)]) {
      {
        CCriticalSectionGuard guard(&m_modelLock);
        m_image->currentProgram =
            *m_storage->GetProgramFromStorage(m_image->progSelection.bank, m_image->progSelection.number);
        NoteSavedWrite();
      }
      ExecCommand(3, mode, bank, -1, 0xFF, &result);
    }
  } else {
    m_combiPlay.OnReinitialized(nullptr);
    m_combiEdit.OnReinitialized(nullptr);
    const int selected = m_image->combiSelection.bank;
    if (selected < kCombiBankCount && dirty.m_combinationBanks[static_cast<std::size_t>(selected)]) {
      LoadCurrentCombinationFromSelection();
      ExecCommand(3, mode, bank, -1, 0xFF, &result);
    }
  }
}

}  // namespace Z6200
