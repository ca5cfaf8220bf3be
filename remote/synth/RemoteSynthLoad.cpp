// The common loader of streams: the stream is read into a copy of the image, sent to the synthesizer when the link
// is live, and only then applied to the image and the sections, so a failed send leaves the image as it was. A
// stream of one sound is read into the kept copy given only that sound's parts (SoundLoadCopy.h).

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "files/CDirtyFlagSet.h"
#include "files/NativeStreamReader.h"
#include "files/RecordFlagsBlock.h"
#include "files/StreamTypeDetection.h"
#include "model/tables/InitImages.h"
#include "remote/link/ProgressScope.h"
#include "remote/synth/RemoteSynthImpl.h"

namespace Z6200 {
namespace {

constexpr const char* kTransmitting = "Transmitting...";
constexpr const char* kRecallUnsentText =
    "The restored project could not be sent to the synthesizer, which may hold part of it or none: the link was lost "
    "and the editor works offline. The project is kept: save it and reopen it, and Transmit All then sends it.";
// The host closed the instance while its restore was being sent (one it gave while a question or a dialog stood runs
// once that ends, and may still be sending): the link was not lost. Whether the host's session holds this project is
// the host's business (it may never have saved it since it loaded it as a preset): what it holds is what it saved.
constexpr const char* kClosedUnsentText =
    "The restored project was not sent to the synthesizer, which may hold part of it or none: the plug-in was closed "
    "while sending it. The host's session holds the project as the host last saved it.";
constexpr std::uint32_t kMinimumStreamSize = 5;
constexpr unsigned kTesselPartSize = 3672;

int OscModeOf(const CHUNK_PROG& program) { return program.raw[kProgOscArea] & 7; }

std::uint64_t StreamSize(std::istream& stream) {
  const std::streampos start = stream.tellg();
  stream.seekg(0, std::ios::end);
  const std::streampos end = stream.tellg();
  stream.seekg(start);
  // A stream that failed reports -1; as an unsigned size it is never too short, so its load fails in the reader.
  // The whole size: a file padded past 4 GiB is not "too short".
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(end) - static_cast<std::int64_t>(start));
}

}  // namespace

bool CRemoteSynthImpl::LoadStream(std::istream& stream, unsigned index, bool autoLoad, bool fromHost,
                                  CDirtyFlagSet& dirty, ePCMSET* pcmSet, bool* restored) {
  // A send that failed or was cancelled part-way, or one the image did not take after it, leaves the synthesizer
  // holding what the plug-in cannot tell: nothing of it is known any more. A load kept unsent, or sent and applied,
  // leaves what is known: the image's bytes tell which records it changed.
  struct SUncertain {
    CImageBankState& banks;
    bool sent = false;
    ~SUncertain() {
      if (sent) banks.Forget();
    }
  } uncertain{m_banks};
  m_loadLeftSynthPartly = false;
  m_loadCancelled = false;
  // Too short to hold a header: nothing was loaded, and a caller must not act as if it had.
  if (StreamSize(stream) < kMinimumStreamSize) return false;
  const std::streampos start = stream.tellg();
  FTYPE type = kFTypeNone;
  PersistFindStreamType(stream, &type, nullptr);
  stream.clear();
  stream.seekg(start);
  const bool oneSound = CarriesOneSound(type);
  CSoundLoadCopy::TCopy soundCopy = oneSound ? m_soundCopy.Take() : nullptr;
  TLargeBlockPtr<CHUNK_REMOTESYNTH> imageCopy = oneSound ? nullptr : MakeLargeBlock<CHUNK_REMOTESYNTH>();
  CHUNK_REMOTESYNTH* const copy = oneSound ? soundCopy.get() : imageCopy.get();
  // A host's project is applied from its copy over what the synthesizer dumps while it is read and sent: what it
  // dumps into records the send leaves out is kept aside meanwhile (DumpsBesideRestore.h).
  struct SBesideRestore {
    CRemoteSynthImpl& synth;
    const bool on;
    ~SBesideRestore() {
      if (!on) return;
      CCriticalSectionGuard guard(&synth.m_modelLock);
      synth.m_besideRestore.End();
    }
  } besideRestore{*this, fromHost && !oneSound};
  {
    CCriticalSectionGuard guard(&m_modelLock);
    if (oneSound)
      CSoundLoadCopy::Fill(type, index, *m_image, *copy);
    else
      *copy = *m_image;
    if (besideRestore.on) m_besideRestore.Begin();
  }
  // A copy whose memory is the initial one is what the chunk is read over to tell whether it holds only initial
  // data: the chunk writes every current record, selection and the mode, the rest of what that test looks at.
  const bool overInitialMemory = fromHost && !oneSound && HoldsInitialMemory(*copy, InitialRecords());
  // Where a project's records came from, when its chunk says.
  SImageRecordFlags origins;
  PERSISTPARAMS params{};
  params.index = index;
  params.pChunk = copy;
  params.namesLock = &m_modelLock;
  params.origins = &origins;
  m_rtc.SaveStat(&params.rtcStat);
  if (!PersistLoadStream(stream, m_modelVariant, &params, dirty, ePCMSET(CPCMVersionHolder::m_version.load()), pcmSet))
    return false;
  // The sound's copy holds only the parts of the type it was given for.
  if (oneSound && params.type != type) return false;
  // A host's project restores only the banks that hold data in it; the set rides in the params to the send.
  const bool project = fromHost && (params.type == kFTypeBankChunk || params.type == kFTypeWrappedBankChunk);
  if (project) BeginRestoreSend();
  // A host's bank chunk saved by an instance that never held the synthesizer's data has nothing to restore: sent
  // or recalled, it would overwrite every sound of the synthesizer with initial data. It is sent nothing. Over an
  // earlier project it is applied all the same: the banks it carries that the earlier one filled take its initial
  // records, which are this project's, and the next save is this project's.
  // Records the chunk says were set to the initial ones on purpose are the project's data.
  if (project && FlaggedBanks(params) == 0 &&
      (overInitialMemory ? HoldsInitialImage(*copy) : ChunkHoldsOnlyInitialData(stream, start, params, *copy))) {
    if (restored != nullptr) *restored = false;
    return !FilledByEarlierProject() || KeepEmptyProject(params, *copy, dirty);
  }
  if (project) params.heldBanks = kImageBankSetRecorded | KeepBanksWithoutData(params, *copy);
  const ImageBankSet projectBanks = project ? params.heldBanks & kAllImageBanks : 0;
  const bool live = m_connected && !autoLoad;
  // Sent into another transfer it would find the link busy; after the user's cancel it waits for the user's word.
  if (project)
    if (const char* why = RestoreKeptUnsent(live)) {
      if (!KeepRestoreUnsent(params, *copy, why)) return false;
      OnLoadApplied(params, dirty, project, projectBanks);
      return true;
    }
  // Banks the switches leave unsent keep the project waiting for them: the synthesizer holds other data there. A bank
  // the project holds only records set to the initial ones in is its data too.
  const ImageBankSet leftBySwitches =
      project && live ? BanksTheSwitchesLeave(*copy, projectBanks | FlaggedBanks(params)) : 0;
  const std::uint32_t cancels = m_midi->UIUserCancels();
  // The editor's load sends its copy and applies it after: a host's save meanwhile is made of the image as it is,
  // without waiting for the send (a host's own restore answers with its project instead).
  std::optional<CCompleteImageScope> complete;
  if (live && !fromHost) complete.emplace(m_complete, [this] { BeginCompleteImage(); });
  uncertain.sent = live;
  const bool sent = SendStreamLive(params, *copy, fromHost, dirty, live);
  complete.reset();
  if (project && live) TellSongsTheRestoreLacked(*copy);
  // The songs the user's load passed over, judged as the file holds them: the Load's end names them.
  if (!project && live && !fromHost)
    for (const int song : TakeLackedSongsWithData(*copy)) NoteSongNotTaken(song);
  if (!sent) {
    // The host's project chunk is its only copy of the state: refused, it would be lost at the next save. The
    // link is given up, and the chunk is kept as a restore without a synthesizer is, to be sent at the next
    // connection. A send the user cancelled keeps the link.
    // A live send cut part-way (the synthesizer switched off) may have stored the banks sent before the cut.
    m_loadLeftSynthPartly = live;
    m_loadCancelled = m_midi->UIUserCancels() != cancels || m_midi->UIIsAborted();
    if (!live || !project) return false;
    if (m_midi->UIUserCancels() != cancels) {
      if (!KeepCancelledRestore(params, *copy)) return false;
      OnLoadApplied(params, dirty, project, projectBanks);
      return true;
    }
    Disconnect();
    m_attempted = true;
    GoOffline();
    if (!ApplyStream(params, *copy, false)) return false;
    // What the synthesizer dumped beside the send before the cut holds there: it is told with the rest.
    KeepDumpsBesideRestore();
    OnLoadApplied(params, dirty, project, projectBanks);
    SetRecallPending(true);
    TellRestoreUnsent(m_midi->IsClosing() ? kClosedUnsentText : kRecallUnsentText);
    return true;
  }
  if (!ApplyStream(params, *copy, live)) return false;
  if (project && live) KeepDumpsBesideRestore();
  uncertain.sent = false;
  OnLoadApplied(params, dirty, project, projectBanks);
  if (leftBySwitches != 0) KeepRestoreLeftBySwitches(leftBySwitches);
  return true;
}

// Whether the chunk holds nothing but initial data: read again over the initial image, it leaves that image as it was.
// A chunk that carried a record other than the initial one needs no second reading, nor an image to read it over.
bool CRemoteSynthImpl::ChunkHoldsOnlyInitialData(std::istream& stream, std::streampos start, const PERSISTPARAMS& read,
                                                 const CHUNK_REMOTESYNTH& copy) {
  if (CarriesOtherThanInitialRecords(read, copy)) return false;
  stream.clear();
  stream.seekg(start);
  auto probe = MakeLargeBlock<CHUNK_REMOTESYNTH>();
  InitAllChunk(probe.get(), InitialRecords());
  PERSISTPARAMS params{};
  params.pChunk = probe.get();
  params.namesLock = &m_modelLock;
  m_rtc.SaveStat(&params.rtcStat);
  CDirtyFlagSet dirty;
  auto set = ePCMSET(-1);
  return PersistLoadStream(stream, m_modelVariant, &params, dirty, ePCMSET(CPCMVersionHolder::m_version.load()),
                           &set) &&
         HoldsInitialImage(*probe);
}

// The preparation of the copy and, when live, the sends of one stream type. False: the load fails unapplied.
bool CRemoteSynthImpl::SendStreamLive(const PERSISTPARAMS& params, CHUNK_REMOTESYNTH& copy, bool fromHost,
                                      CDirtyFlagSet& dirty, bool live) {
  const unsigned index = params.index;
  switch (params.type) {
    case kFTypeAllData:
      if (!live) return true;
      if (copy.mode >= 5) copy.mode = 0;
      if (!IsEnableProgramChangeBank(eModeProgPlay, eBankID(copy.progSelection.bank))) copy.progSelection.bank = 0;
      return m_bulk->HandleSendAll_withDirtyFlag(copy, kTransmitting, true, dirty) >= 0;
    case kFTypeBankChunk:
    case kFTypeWrappedBankChunk:
      if (copy.mode >= 5) copy.mode = 0;
      if (m_connected ? !IsEnableProgramChangeBank(eModeProgPlay, eBankID(copy.progSelection.bank))
                      : copy.progSelection.bank > eBankUG)
        copy.progSelection.bank = 0;
      if (!live) return true;
      // A host's project sends only its banks with data that the synthesizer may not hold already. The host's chunk
      // asked for meanwhile is made of the project, which is applied after the send.
      if (fromHost) {
        CRestoringImageScope restoring(m_restoring, copy);
        return SendRestoredBanks(copy, (params.heldBanks & kAllImageBanks) | FlaggedBanks(params),
                                 params.originsRead ? params.origins : nullptr) >= 0;
      }
      return m_bulk->HandleSendAll_withSelected(copy, kTransmitting, false) >= 0;
    case kFTypePcg:
    case kFTypeH47Pcg:
    case kFTypeH47AllData:
      FixImportSelections(copy);
      return !live || m_bulk->HandleSendAll_withDirtyFlag(copy, kTransmitting, true, dirty) >= 0;
    case kFTypeAllPrograms:
      return !live || m_midi->SendProgDump(eBankID(-1), -1, copy.programs, sizeof copy.programs, true) >= 0;
    case kFTypeAllCombinations:
      return !live || m_midi->SendCombiDump(eBankID(-1), -1, copy.combis, sizeof copy.combis, true) >= 0;
    case kFTypeAllSongs: return !live || SendAllSongs(copy) >= 0;
    case kFTypeProgramBank:
      // Only an image bank has a place to go; the read-only General MIDI banks have none.
      if (ImageSlotOfBank(static_cast<int>(index)) < 0) return false;
      return !live || m_midi->SendProgDump(eBankID(index), -1, CProgramStorage::GetProgramFromBuffer(&copy, index, 0),
                                           kSoundsPerBank * kProgSize, true) >= 0;
    case kFTypeCombinationBank:
      if (index >= kCombiBankCount) return false;
      return !live ||
             m_midi->SendCombiDump(eBankID(index), -1, copy.combis[index], sizeof copy.combis[index], true) >= 0;
    // A host's preset goes even when the instance's current sound is the preset already: the instrument may hold
    // another in its edit buffer and record (a Write or an initialise on its panel, which tell the plug-in nothing).
    case kFTypeProgram:
    case kFTypeWrappedProgram: {
      // The program must suit the kind of its bank: a Tessel program only in a Tessel bank and the reverse.
      const bool tessel = IsTesselOSCBank(eModeProgPlay, eBankID(copy.progSelection.bank));
      if (tessel != (OscModeOf(copy.currentProgram) == kOscModeTessel)) return false;
      if (!live) return true;
      if (m_midi->SendProgDump(eBankID(m_image->progSelection.bank), m_image->progSelection.number,
                               copy.currentProgram.raw, kProgSize, !fromHost) < 0)
        return false;
      return (tessel ? m_midi->SendCurTesselProgDump(copy.currentProgram.raw, kTesselPartSize)
                     : m_midi->SendCurProgDump(copy.currentProgram.raw, kProgSize)) >= 0;
    }
    case kFTypeCombination:
    case kFTypeWrappedCombination:
      if (!live) return true;
      if (m_midi->SendCombiDump(eBankID(m_image->combiSelection.bank), m_image->combiSelection.number,
                                copy.currentCombi, kCombiSize, !fromHost) < 0)
        return false;
      return m_midi->SendCurCombiDump(copy.currentCombi, kCombiSize) >= 0;
    case kFTypeSong:
    case kFTypeWrappedSong: {
      if (!live) return true;
      // The song record is built in the copy from the image's, so that a failed send leaves the image as it was.
      const int song = m_image->songSelection.number & 0x7F;
      {
        CCriticalSectionGuard guard(&m_modelLock);
        copy.songs[song] = m_image->songs[song];
      }
      std::memcpy(copy.songs[song].timbreSet, copy.currentSongTimbre, kCombiSize);
      copy.songs[song].currentTrack = copy.songSelection.currentTrack & 0xF;
      if (m_midi->SendSongSetDump(song, &copy.songs[song], kSongSize, m_songControl.data(),
                                  static_cast<unsigned>(m_songControl.size()), MINIMUM_SEQEVENT,
                                  sizeof MINIMUM_SEQEVENT, false) < 0)
        return false;
      // The current set too, as a program's and a combination's go: the store that follows writes the edit buffer
      // into the current song, which would otherwise put the synthesizer's own set over the preset just sent.
      if (m_midi->SendCurSongTimbreDump(copy.currentSongTimbre, kCombiSize) < 0) return false;
      Sleep(100);
      return m_midi->SendCurSongTimbreStoreReq() >= 0;
    }
    case kFTypeAllDrumKits:
      return !live || m_midi->SendDrumkitDump(eBankID(-1), -1, copy.drumKits, sizeof copy.drumKits, true) >= 0;
    case kFTypeDrumKit:
      if (index >= static_cast<unsigned>(kDrumKitCount)) return false;
      return !live || m_midi->SendDrumkitDump(eBankID(-1), index, copy.drumKits[index], kDrumKitSize, true) >= 0;
    case kFTypeAllFormantMotions: {
      if (!live) return true;
      CProgressScope window(*m_midi);
      Configure(std::string("All Formant Motion ") + kTransmitting, "Formant Motion");
      if (m_midi->SendFormantMotionDump(-1, copy.formantMotions, sizeof copy.formantMotions, false) < 0) return false;
      Configure("All Formant Motion writing...", "Formant Motion");
      return m_midi->SendFormantMotionStoreBankReq() >= 0;
    }
    case kFTypeFormantMotion: {
      if (index >= static_cast<unsigned>(kFormantMotionCount)) return false;
      if (!live) return true;
      CProgressScope window(*m_midi);
      char title[64];
      std::snprintf(title, sizeof title, "Formant Motion %02u %s", index, kTransmitting);
      Configure(title, "Formant Motion");
      return m_midi->SendFormantMotionDump(static_cast<int>(index), copy.formantMotions[index], kFormantMotionSize,
                                           true) >= 0;
    }
    case kFTypeTesselLibrary:
    case kFTypeY4Library: return true;
    default: return false;
  }
}

// An import's selections made valid: the current program and combination become the selected ones.
void CRemoteSynthImpl::FixImportSelections(CHUNK_REMOTESYNTH& copy) {
  if (copy.mode >= 5) copy.mode = 0;
  CURRENTSEL& prog = copy.progSelection;
  if (!IsEnableProgramChangeBank(eModeProgPlay, eBankID(prog.bank))) {
    prog.bank = 0;
    copy.currentProgram = copy.programs[0][prog.number & 0x7F];
  } else if (prog.bank <= eBankIF) {
    copy.currentProgram = copy.programs[prog.bank][prog.number & 0x7F];
  } else if (prog.bank <= eBankGMDrums) {
    copy.currentProgram = *m_storage->GetProgramFromStorage(prog.bank, prog.number);
  }
  const CURRENTSEL& combi = copy.combiSelection;
  if (combi.bank < kCombiBankCount)
    std::memcpy(copy.currentCombi, copy.combis[combi.bank][combi.number & 0x7F], kCombiSize);
}

std::int32_t CRemoteSynthImpl::SendAllSongs(CHUNK_REMOTESYNTH& copy) {
  int number = m_image->songSelection.number & 0x7F;
  if (copy.songs[number].empty != 0) {
    number = 0;
    for (int n = 0; n < kSongCount; ++n)
      if (copy.songs[n].empty == 0) {
        number = n;
        break;
      }
  }
  copy.songSelection.number = static_cast<std::uint8_t>(number);
  CProgressScope window(*m_midi);
  Configure(std::string("All SEQ ") + kTransmitting, "SEQ");
  std::int32_t status = m_midi->SendSongSetDump(-1, copy.songs, sizeof copy.songs, m_songControl.data(),
                                                static_cast<unsigned>(m_songControl.size()), MINIMUM_SEQEVENT,
                                                sizeof MINIMUM_SEQEVENT, false);
  if (status >= 0) {
    Sleep(100);
    status = m_midi->SendProgramChange(eBankID(0), static_cast<unsigned>(number));
  }
  if (status >= 0) {
    Sleep(100);
    status = m_midi->SendCurSongTimbreStoreReq();
  }
  return status;
}

}  // namespace Z6200
