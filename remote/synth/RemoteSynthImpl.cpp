// Construction, sinks, events and timers, and the small getters and forwarders of the remote synthesizer.

#include "remote/synth/RemoteSynthImpl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "files/PlexaConverter.h"
#include "files/RecordFlagsBlock.h"
#include "platform/HfcSystem.h"
#include "platform/services/HfcAlert.h"
#include "sections/PlexaGE.h"
#include "model/tables/InitImages.h"
#include "remote/synth/BankLabels.h"
#include "remote/link/LinkTime.h"
#include "remote/link/RemoteMIDIImpl.h"
#include "remote/synth/RemoteSynthBulkConvert.h"
#include "remote/synth/RemoteSynthRules.h"
#include "remote/synth/SetupIds.h"

namespace Z6200 {
namespace {

SGMTables TableGMPrograms() {
  SGMTables tables{};
  tables.capital = reinterpret_cast<const CHUNK_PROG*>(VINITCHUNK_PROG_GM_CAPITAL);
  tables.variations = reinterpret_cast<const CHUNK_PROG*>(VINITCHUNK_PROG_GM_VARIATION);
  tables.variationCount = static_cast<int>(sizeof VINITCHUNK_PROG_GM_VARIATION / kProgSize);
  tables.variationIndices = reinterpret_cast<const std::int8_t(*)[kSoundsPerBank]>(VINITINDICES_PROG_GM_VARIATION);
  tables.drums = reinterpret_cast<const CHUNK_PROG*>(VINITCHUNK_PROG_GMD);
  tables.drumIndices = VINITINDICES_PROG_GMD;
  tables.presetDrumKits = VINITCHUNK_DRUMKIT_Z6200;
  return tables;
}

template <typename T>
bool AddUnique(std::vector<T*>& list, T* item) {
  if (item == nullptr || std::find(list.begin(), list.end(), item) != list.end()) return false;
  list.push_back(item);
  return true;
}

// A copy of a sink list, and whether a sink is still in it; each under the list's lock alone.
template <typename T>
std::vector<T*> CopyUnder(CHfcCriticalSection& lock, const std::vector<T*>& list) {
  CCriticalSectionGuard guard(&lock);
  return list;
}

template <typename T>
bool ContainsUnder(CHfcCriticalSection& lock, const std::vector<T*>& list, T* item) {
  CCriticalSectionGuard guard(&lock);
  return std::find(list.begin(), list.end(), item) != list.end();
}

template <typename T>
bool RemoveFirst(std::vector<T*>& list, T* item) {
  const auto at = std::find(list.begin(), list.end(), item);
  if (item == nullptr || at == list.end()) return false;
  list.erase(at);
  return true;
}

}  // namespace

IRemoteSynth* RemoteSynthCreate(SRemoteSynthParts parts) { return new CRemoteSynthImpl(std::move(parts)); }

CRemoteSynthImpl::CRemoteSynthImpl(SRemoteSynthParts parts)
    : m_image(MakeLargeBlock<CHUNK_REMOTESYNTH>()),
      m_songControl(INITCHUNK_SEQCTRL, INITCHUNK_SEQCTRL + sizeof INITCHUNK_SEQCTRL) {
  std::memcpy(m_setupData.bytes, INITCHUNK_SETUP, sizeof m_setupData.bytes);
  ResetImage();
  m_complete.SetInitialRecords(InitialRecords());
  m_complete.SetArchives(&m_chunkArchives);
  m_storage = std::make_unique<CProgramStorage>(m_image.get(), TableGMPrograms());

  m_dispatch.reset(AsyncDispatchCreate());
  if (!m_dispatch) throw std::runtime_error("the remote synthesizer needs the main thread's run loop");
  m_dispatch->CreateTimer(this, &m_settleTimer);
  m_dispatch->CreateTimer(this, &m_programDumpTimer);
  m_dispatch->CreateTimer(this, &m_linkLostTimer);
  m_dispatch->CreateTimer(this, &m_refusedTimer);
  m_dispatch->CreateTimer(this, &m_savedNoticeTimer);
  m_savedNoticeAsked = false;  // the initial image is no change

  m_midi = parts.transport ? std::move(parts.transport) : std::unique_ptr<IRemoteMIDI>(RemoteMIDICreate());
  m_transport = dynamic_cast<CRemoteMIDIImpl*>(m_midi.get());
  if (m_transport != nullptr) m_transport->SetModelLock(&m_modelLock);
  m_audio = std::move(parts.audio);

  m_virtualMode = m_image->mode;
  m_soundMode = m_image->mode;

  m_plexaRTCName.Init();
  // The kits of the image and the nine preset kits after them, so that kits 144 to 152 keep
  // their numbers when a drum program names one.
  m_drumKitName.Init(m_image->drumKits, kDrumKitCount, 0, GetPresetDrumKit(0));
  // Sample-set conversions patch the wave-sequence ranges by the generated effects' parameter names.
  PlexaConverter::setParameterNameSource(&PlexaGE::ParameterName);
  BuildBankLists();
  InitSections(parts.plugIn);
  m_bulk = parts.bulk ? parts.bulk(*this) : RemoteSynthBulkCreate(*this);
  m_setup.PersistLoad();
  AutoLoadAtStart();
}

CRemoteSynthImpl::~CRemoteSynthImpl() {
  try {
    Disconnect();
  } catch (...) {
    // A port that vanished must not keep the object from being released.
  }
  // Timers in reverse order of creation, then the transport before the dispatcher it posts through, and the
  // audio link last; the members follow in reverse order of construction.
  // A transfer of refused dumps still under way is told on standard output now: nothing looks for its end later.
  const std::string refused = m_refusedDumps.Ended(CRefusedDumps::Clock::now() + CRefusedDumps::kBurstGap);
  if (!refused.empty()) HfcDebugStr(refused.c_str());
  m_dispatch->DestroyTimer(m_savedNoticeTimer);
  m_dispatch->DestroyTimer(m_refusedTimer);
  m_dispatch->DestroyTimer(m_linkLostTimer);
  m_dispatch->DestroyTimer(m_programDumpTimer);
  m_dispatch->DestroyTimer(m_settleTimer);
  m_bulk.reset();
  m_midi.reset();
  m_transport = nullptr;
  m_dispatch.reset();
  m_audio.reset();
}

SImageInitRecords CRemoteSynthImpl::InitialRecords() {
  return {INITCHUNK_GLOBAL,    INITCHUNK_DRUMKIT, INITCHUNK_FMOTION,  INITCHUNK_PROG,
          INITCHUNK_TESSELOSC, INITCHUNK_COMBI,   INITCHUNK_SEQTIMBRE};
}

void CRemoteSynthImpl::ResetImage() {
  InitAllChunk(m_image.get(), InitialRecords());
  // Counted as a write of the whole image, without reading the initial records again.
  m_blocks.MarkInitial();
  m_storedWrites.fetch_add(1);
  NoteSavedWrite();
  m_banks.Reset();
  m_banks.TakeInitial(m_blocks);
  m_origins.Reset();
  m_carried.Reset();
}

bool CRemoteSynthImpl::HoldsOnlyInitialData() {
  // While a transfer rewrites the image, a chunk is made of the image as it was when the transfer began.
  bool initialOnly = false;
  if (m_complete.HoldsOnlyInitialData(&initialOnly)) return initialOnly;
  const FXBFILTERINFO filter = BankChunkFilter();
  CCriticalSectionGuard guard(&m_modelLock);
  // A record the chunk carries that was set to the initial one on purpose (an edit, a file) is data all the same.
  return CarriedRecordFlags(SavedOrigins(), filter).Banks() == 0 && HoldsInitialImage(*m_image);
}

bool CRemoteSynthImpl::HoldsInitialImage(const CHUNK_REMOTESYNTH& image) {
  if (!HoldsInitialMemory(image, InitialRecords())) return false;
  const SInitialCurrentSounds current = CurrentSoundsWithoutData(image);
  return current.program && current.combination && current.song;
}

SInitialCurrentSounds CRemoteSynthImpl::CurrentSoundsWithoutData(const CHUNK_REMOTESYNTH& image) {
  // A selection loads the stored sound into the current one; an edit of the current sound makes it neither.
  CHUNK_PROG selected{};
  const CURRENTSEL& prog = image.progSelection;
  const int slot = ImageSlotOfBank(prog.bank);
  const CHUNK_PROG* stored =
      slot >= 0 ? &image.programs[slot][prog.number & 0x7F] : m_storage->GetProgramFromStorage(prog.bank, prog.number);
  if (stored != nullptr) m_storage->LoadProgramFromStorage(&selected, stored, HasTessel());
  SInitialCurrentSounds without;
  without.program = std::memcmp(image.currentProgram.raw, InitialRecords().program, kProgSize) == 0 ||
                    (stored != nullptr && std::memcmp(image.currentProgram.raw, selected.raw, kProgSize) == 0);
  const CURRENTSEL& combi = image.combiSelection;
  without.combination =
      std::memcmp(image.currentCombi, InitialRecords().combi, kCombiSize) == 0 ||
      (combi.bank < kCombiBankCount &&
       std::memcmp(image.currentCombi, image.combis[combi.bank][combi.number & 0x7F], kCombiSize) == 0);
  without.song =
      std::memcmp(image.currentSongTimbre, image.songs[0].timbreSet, kCombiSize) == 0 ||
      std::memcmp(image.currentSongTimbre, image.songs[image.songSelection.number & 0x7F].timbreSet, kCombiSize) == 0;
  return without;
}

void CRemoteSynthImpl::BuildBankLists() {
  constexpr unsigned kPerBank = kSoundsPerBank * kProgSize;
  // The views over the storage are handed out by GetAllSounds alone, which has its banks built first.
  auto* rom = const_cast<CHUNK_REMOTESYNTH_ROM*>(m_storage->StorageAddress());
  const std::string internal = ProgramBankLabels(0, 6);
  const std::string gm = ProgramBankLabels(6, 11);
  const std::string user = ProgramBankLabels(17, 7);
  m_programs.AddBanks(6, kSoundsPerBank, internal.c_str(), m_image->programs[0], 6 * kPerBank);
  m_programs.AddBanks(11, kSoundsPerBank, gm.c_str(), rom->programs[0], 11 * kPerBank);
  m_programs.AddBanks(7, kSoundsPerBank, user.c_str(), m_image->programs[6], 7 * kPerBank);
  const std::string combis = CombiBankLabels();
  m_combinations.AddBanks(kCombiBankCount, kSoundsPerBank, combis.c_str(), m_image->combis, sizeof m_image->combis);
  m_songs.AddBanks(1, kSongCount, "S\0", m_image->songs, sizeof m_image->songs);
}

// The order matters: each section may reach the ones bound before it.
void CRemoteSynthImpl::InitSections(IPlugInHostInfo* plugIn) {
  CHUNK_REMOTESYNTH* image = m_image.get();
  m_setup.Init(this, &m_setupData, plugIn);
  m_rtc.Init(this, &m_progPlay, &m_progEdit, &m_combiPlay, &m_combiEdit, &m_multi, &m_global);
  m_automation.Init(this, &m_rtc, &m_progPlay, &m_combiPlay, &m_multi);
  m_global.Init(this, &m_rtc, &m_formantMotion, &m_progPlay, &m_progEdit, &m_combiPlay, &m_combiEdit, &m_multi, image);
  m_drumKit.Init(this, image->drumKits, &m_global, m_exBanks.GetSampleList());
  m_formantMotion.Init(this, image->formantMotions, &m_global);
  m_progPlay.Init(this, &m_rtc, &m_progEdit, image);
  m_progEdit.Init(this, &m_rtc, &m_progPlay, image, m_exBanks.GetMultisampleList());
  m_combiPlay.Init(this, &m_rtc, &m_combiEdit, image, &m_progPlay, &m_progEdit);
  m_combiEdit.Init(this, &m_rtc, image);
  m_multi.Init(this, &m_rtc, image, &m_global, &m_progPlay, &m_progEdit);
}

void CRemoteSynthImpl::AutoLoadAtStart() {
  m_autoLoaded = false;
  m_pcmSetUnsetAtAutoLoad = false;
  m_autoLoadPCMSet = -1;
  if (m_setup.GetParamI(setupid::kAllSw) != 0 || m_setup.GetParamI(setupid::kAutoLoadData) == 0) return;
  const std::string name = m_setup.GetParamS(setupid::kAutoLoadFileName);
  auto set = ePCMSET(-1);
  if (name.empty() || !AutoLoadData(name.c_str(), &set)) return;
  m_autoLoadVersion = StoredParameterVersion(name.c_str());
  m_autoLoadPCMSet = set;
  m_autoLoaded = true;
  m_pcmSetUnsetAtAutoLoad = CPCMVersionHolder::m_version.load() == -1;
}

// --- Sinks

bool CRemoteSynthImpl::AdviseSink(IRemoteSynthSink* sink) {
  CCriticalSectionGuard guard(&m_sinkLock);
  return AddUnique(m_sinks, sink);
}

bool CRemoteSynthImpl::UnadviseSink(IRemoteSynthSink* sink) {
  CCriticalSectionGuard guard(&m_sinkLock);
  return RemoveFirst(m_sinks, sink);
}

bool CRemoteSynthImpl::AdviseMIDISink(IRemoteSynthMIDISink* sink) {
  CCriticalSectionGuard guard(&m_sinkLock);
  return AddUnique(m_midiSinks, sink);
}

bool CRemoteSynthImpl::UnadviseMIDISink(IRemoteSynthMIDISink* sink) {
  CCriticalSectionGuard guard(&m_sinkLock);
  return RemoveFirst(m_midiSinks, sink);
}

bool CRemoteSynthImpl::SetRTMIDISink(IRTMIDISink* sink) {
  m_rtMidiSink = sink;
  return true;
}

// --- Events and timers

void CRemoteSynthImpl::Post(long eventId, long param) {
  // A selection made, a current sound loaded from it, a mode: writes that say nothing of their own are counted as
  // their event is posted, on the thread that made them.
  if (eventId == kEventCurSound || eventId == kEventBankList || eventId == kEventProgOSCMode || eventId == kEventMode)
    NoteSavedWrite();
  // The image is reset before the dispatcher is made.
  if (m_dispatch) m_dispatch->NotifyEvent(this, eventId, param, false);
}

void CRemoteSynthImpl::OnAsyncEvent(long eventId, long param) {
  const auto byte0 = static_cast<std::uint8_t>(param & 0xFF);
  const auto byte1 = static_cast<std::uint8_t>((param >> 8) & 0xFF);
  const int byte2 = static_cast<int>((param >> 16) & 0xFF);
  switch (eventId) {
    case kEventEndAuditionAndSelect:
      if (!GetAuditionState()) return;
      EndAudition(false);
      if (byte2 == 1)
        PutCurSound({byte1, byte0});
      else if (byte2 == 0)
        PutMode(eMode(byte0));
      return;
    case kEventProgramDumpTimer: m_dispatch->SetTimerPeriod(m_programDumpTimer, 100); return;
    case kEventRefusedTransfer: m_dispatch->SetTimerPeriod(m_refusedTimer, kRefusedTimerMs); return;
    case kEventSavedStateWritten: m_dispatch->SetTimerPeriod(m_savedNoticeTimer, kSavedStateNoticeMs); return;
    case kEventPutCurSound: PutCurSound({byte1, byte0}); return;
    case kEventConvertAll:
      m_bulk->DoConvertAllData(m_image.get(), ePCMSET(param));
      {
        CCriticalSectionGuard guard(&m_modelLock);
        CountStoredWrite();
      }
      m_bulk->DoConvertAllGMData(ePCMSET(param));
      return;
    case kEventReceiveCurrentPlexa: ReceiveCurrentPlexa(); return;
    case kEventEndAlerts: HfcEndAlerts(); return;
    default:
      // A selection, a bank's sounds or the current program's kind was written: the writes that say nothing of their
      // own (a selection made, a current sound loaded from it) are asked for here.
      if (eventId == kEventCurSound || eventId == kEventBankList || eventId == kEventProgOSCMode) AskSavedNotice();
      if ((eventId >= kEventConnectionState && eventId <= kEventUserGE) || eventId == kEventImageChanged ||
          eventId == kEventRestoreNotice)
        NotifySinks(eventId, param);
      return;
  }
}

// Walks a copy of each list so that a sink may advise or unadvise from inside its notification; one removed
// meanwhile is not called any more. The sink lock guards only the lists, never a call: a sink reads the model,
// and the model lock may already be held here (a change posted from under it runs inline), so holding the sink
// lock across the call would order the two locks both ways. A removal cannot overlap a call either: sinks are
// advised, unadvised and notified on the main thread alone.
void CRemoteSynthImpl::NotifySinks(long eventId, long param) {
  const auto byte0 = static_cast<std::uint8_t>(param & 0xFF);
  const auto byte1 = static_cast<std::uint8_t>((param >> 8) & 0xFF);
  const auto byte2 = static_cast<std::uint8_t>((param >> 16) & 0xFF);
  if (eventId == kEventMIDIIn) {
    std::uint8_t bytes[3] = {byte0, byte1, byte2};
    const unsigned length = std::min(3u, static_cast<unsigned>((static_cast<unsigned long>(param) >> 24) & 0xFF));
    for (IRemoteSynthMIDISink* sink : CopyUnder(m_sinkLock, m_midiSinks))
      if (ContainsUnder(m_sinkLock, m_midiSinks, sink)) sink->OnRemoteSynthMIDIIn(this, bytes, length);
    return;
  }
  for (IRemoteSynthSink* sink : CopyUnder(m_sinkLock, m_sinks)) {
    if (!ContainsUnder(m_sinkLock, m_sinks, sink)) continue;
    switch (eventId) {
      case kEventConnectionState: sink->OnRemoteSynthConnectionStateChanged(this, byte0 != 0, param > 255); break;
      case kEventExtCtlState: {
        const EXTCTLSTATE state{static_cast<std::uint8_t>(byte0 != 0), byte1, byte2};
        sink->OnRemoteSynthExtCtlStateChanged(this, state);
        break;
      }
      case kEventMasterVolume: sink->OnRemoteSynthMasterVolumeChanged(this, static_cast<unsigned>(param)); break;
      case kEventMode: sink->OnRemoteSynthModeChanged(this, static_cast<int>(param)); break;
      case kEventCurSound: sink->OnRemoteSynthCurSoundChanged(this, SOUNDINDEX{byte1, byte0}); break;
      case kEventBankList: sink->OnRemoteSynthBankListChanged(this, eMode(byte2), SOUNDINDEX{byte1, byte0}); break;
      case kEventAudition: sink->OnRemoteSynthAuditionStateChanged(this, param != 0); break;
      case kEventProgOSCMode: sink->OnRemoteSynthProgOSCModeChanged(this, static_cast<int>(param)); break;
      case kEventBeginUtility: sink->OnRemoteSynthBeginUIUtility(this); break;
      case kEventEndUtility: sink->OnRemoteSynthEndUIUtility(this, param != 0); break;
      case kEventSeqState: sink->OnRemoteSynthSeqStateChanged(this, param != 0); break;
      case kEventAudioConnection: sink->OnRemoteSynthAudioConnectionStateChanged(this, param != 0); break;
      case kEventUserGE: sink->OnRemoteSynthPLEXAUserGEChanged(this, static_cast<int>(param)); break;
      case kEventImageChanged: sink->OnRemoteSynthImageChanged(this); break;
      case kEventRestoreNotice: sink->OnRemoteSynthRestoreNotice(this); break;
      case kEventSavedStateWritten: sink->OnRemoteSynthSavedStateMayHaveChanged(this); break;
      default: break;
    }
  }
}

void CRemoteSynthImpl::OnAsyncTimer(long timerId) {
  if (timerId == m_settleTimer) {
    if (m_attempted) return;
    m_attempted = true;
    Post(kEventConnectionState, (m_connected ? 1 : 0) + 256);
  } else if (timerId == m_programDumpTimer) {
    m_midi->SendCurProgDumpReq();
    m_dispatch->SetTimerPeriod(m_programDumpTimer, 0);
  } else if (timerId == m_refusedTimer) {
    TellRefusedTransferEnded();
  } else if (timerId == m_savedNoticeTimer) {
    // While a transfer rewrites the image the stamp knows nothing: its writes are told together once it has ended.
    if (m_complete.Running()) return;
    m_dispatch->SetTimerPeriod(m_savedNoticeTimer, 0);
    m_savedNoticeAsked = false;
    NotifySinks(kEventSavedStateWritten, 0);
  } else if (timerId == m_linkLostTimer) {
    OnLinkLost(m_midi.get());
  }
}

void CRemoteSynthImpl::BeginUtility() {
  m_userCommands.fetch_add(1);
  Post(kEventBeginUtility, 0);
}

void CRemoteSynthImpl::EndUtility(bool succeeded) { Post(kEventEndUtility, succeeded ? 1 : 0); }

// --- Getters and forwarders

int CRemoteSynthImpl::SoundModeOf(int mode) { return SavedModeOf(mode); }

bool CRemoteSynthImpl::GetMIDIConnectionState(MIDIDevKey* out, MIDIDevKey* in, DEVICEINQUIRYDATA* inquiry,
                                              MODEANDSTATE* state, bool* attempted) const {
  if (attempted != nullptr) *attempted = m_attempted;
  return m_midi->GetConnectionState(out, in, inquiry, state);
}

bool CRemoteSynthImpl::GetAudioConnectionState(AudioDevKey* out, AudioDevKey* in, bool* attempted) const {
  if (attempted != nullptr) *attempted = m_attempted;
  return m_audio && m_audio->GetConnectionState(out, in);
}

int CRemoteSynthImpl::GetGlobalChannel() const { return m_midi->GetGlobalChannel(); }

eMode CRemoteSynthImpl::GetMode() const {
  CCriticalSectionGuard guard(&m_modelLock);
  return eMode(m_image->mode);
}

IBankList* CRemoteSynthImpl::GetAllSounds(int mode) {
  switch (mode) {
    case eModeCombiPlay:
    case eModeCombiEdit: return &m_combinations;
    case eModeProgPlay:
    case eModeProgEdit: m_storage->GetRawChunkROM(); return &m_programs;
    case eModeMulti: return &m_songs;
    default: return nullptr;
  }
}

ISoundSection* CRemoteSynthImpl::GetEditBuffer(int mode) {
  switch (mode) {
    case eModeCombiPlay: return &m_combiPlay;
    case eModeCombiEdit: return &m_combiEdit;
    case eModeProgPlay: return &m_progPlay;
    case eModeProgEdit: return &m_progEdit;
    case eModeMulti: return &m_multi;
    default: return nullptr;
  }
}

ISoundSection* CRemoteSynthImpl::GetFakeEditBuffer(int mode) {
  return mode >= 0 && mode <= eModeMulti ? GetEditBuffer(SoundModeOf(mode)) : nullptr;
}

ISection* CRemoteSynthImpl::GetEditBuffer(eMode mode) {
  return mode == eModeCombiPlay || mode == eModeProgPlay || mode == eModeMulti ? GetEditBuffer(int(mode)) : nullptr;
}

void CRemoteSynthImpl::PostReceiveCurrentPlexa() { Post(kEventReceiveCurrentPlexa, 0); }

bool CRemoteSynthImpl::IsEnableSyncSampleNames() { return Z6200::IsEnableSyncSampleNames(GetSystemVersion()); }

bool CRemoteSynthImpl::IsNewPresetPattern() { return Z6200::IsNewPresetPattern(GetSystemVersion()); }

bool CRemoteSynthImpl::IsUsePLEXAUserGE() { return Z6200::IsUsePLEXAUserGE(GetSystemVersion()); }

bool CRemoteSynthImpl::IsEnableSyncDrumPatternNames() {
  return Z6200::IsEnableSyncDrumPatternNames(GetSystemVersion());
}

int CRemoteSynthImpl::GetRemoteTempo() {
  const int id = RemoteTempoParamID(m_soundMode);
  ISection* section = m_soundMode == eModeProgPlay ? static_cast<ISection*>(&m_progPlay)
                                                   : static_cast<ISection*>(GetEditBuffer(int(m_soundMode)));
  return id < 0 || section == nullptr ? kDefaultRemoteTempo : section->GetParamI(id);
}

void CRemoteSynthImpl::SetExtCtlState(MIDIClock clock) { m_extCtlState = {0, 0, static_cast<std::uint8_t>(clock)}; }

void CRemoteSynthImpl::SetGlobalChannel(int channel) { CStringConverterEnumCombiMIDICh::SetGlobalChannel(channel); }

const void* CRemoteSynthImpl::GetProgramFromStorage(int bank, int number) {
  return m_storage->GetProgramFromStorage(bank, number);
}

const void* CRemoteSynthImpl::GetPresetDrumKit(int index) {
  return index >= 0 && index < kPresetDrumKitCount ? m_storage->GetDrumKit(kDrumKitCount + index) : nullptr;
}

const std::vector<AudioDevKey>* CRemoteSynthImpl::GetAudioInKeyDevArray() {
  return m_audio ? m_audio->GetAudioInKeyDevArray() : nullptr;
}

const std::vector<AudioDevKey>* CRemoteSynthImpl::GetAudioOutKeyDevArray() {
  return m_audio ? m_audio->GetAudioOutKeyDevArray() : nullptr;
}

bool CRemoteSynthImpl::SetAudioOutPortName(const char* name) {
  m_setup.PutParamS(setupid::kAudioOutName, name);
  return true;
}

void CRemoteSynthImpl::SetMIDIOUTtoDAW(bool on) {
  if (IRTMIDISink* sink = m_rtMidiSink.load()) sink->SetMIDIOUTtoDAW(on);
}

void CRemoteSynthImpl::SetAudioOutCh(int channel) {
  if (IRTMIDISink* sink = m_rtMidiSink.load()) sink->SetAudioOutCh(channel);
}

void CRemoteSynthImpl::DispLatency(long samples, long milliseconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%d ms  (%d samples)", static_cast<int>(milliseconds), static_cast<int>(samples));
  DispLatency(text);
}

void CRemoteSynthImpl::DispLatency(const char* text) { m_setup.PutParamS(setupid::kAudioLatency, text); }

bool CRemoteSynthImpl::SetFWLatency(long frames) { return m_audio && m_audio->SetFWLatency(frames); }

bool CRemoteSynthImpl::SetLatency() {
  return SetFWLatency(CSetupSectionImpl::Value2Latency(m_setup.GetParamI(setupid::kLatency)));
}

void CRemoteSynthImpl::SetCpuLoad(int load) {
  if (m_audio) m_audio->SetCpuLoad(load);
}

void CRemoteSynthImpl::SetCpuLoad() { SetCpuLoad(m_setup.GetParamI(setupid::kCPULoad)); }

void CRemoteSynthImpl::SaveLatency() { m_setup.PersistSave(setupid::kAudioLatency); }

void CRemoteSynthImpl::SetParentWindow(CHfcWindow* window) {
  m_parentWindow = window;
  if (m_transport != nullptr) m_transport->m_parent = window;
}

void CRemoteSynthImpl::Sleep(unsigned ms) {
  if (m_transport != nullptr)
    m_transport->Pause(ms);
  else
    LinkPause(ms, nullptr);
}

}  // namespace Z6200
