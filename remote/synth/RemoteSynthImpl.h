#pragma once
// The remote synthesizer: the one object through which the plug-in, the editor, its pages and the sections reach
// the synthesizer. It owns the data image with the program storage, every parameter section bound to it, the bank
// lists, the MIDI transport, the audio link and the bulk half; it connects, switches modes and sounds, auditions,
// runs the editor's commands and loads and saves streams. Received messages reach it through IRemoteMIDICallback.
//
// The operations are split by area: RemoteSynthImpl.cpp (construction, sinks, events, getters),
// RemoteSynthConnect.cpp, RemoteSynthModes.cpp, RemoteSynthAudition.cpp, RemoteSynthStreams.cpp,
// RemoteSynthCommands*.cpp, RemoteSynthMessages.cpp, RemoteSynthDumps.cpp, RemoteSynthNames.cpp.
//
// Threads: the IRemoteSynth operations run on the main thread unless their interface line says otherwise; the
// receive handlers run on the MIDI read thread and reach the sinks only through the dispatcher. The model lock
// guards the image and the sections and is never held while a transfer waits or a pause sleeps.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "files/BlockArchiveCache.h"
#include "files/RecordTypes.h"
#include "model/HostProxy.h"
#include "remote/link/IRemoteMIDI.h"
#include "model/Mode.h"
#include "model/ModelLock.h"
#include "model/Sound.h"
#include "model/StringConverterEnumLive.h"
#include "platform/LargeBlock.h"
#include "stream/OPBFWLink.h"
#include "remote/synth/AreaFingerprint.h"
#include "remote/synth/AskedDumps.h"
#include "remote/synth/CompleteImage.h"
#include "remote/synth/DumpsBesideRestore.h"
#include "remote/synth/ExBankManager.h"
#include "remote/synth/HeldRecords.h"
#include "remote/synth/CarriedBanks.h"
#include "remote/synth/ImageBankState.h"
#include "remote/audio/IRemoteAudio.h"
#include "remote/synth/IRemoteSynth.h"
#include "remote/synth/IRemoteSynthBulk.h"
#include "remote/synth/ProgramStorage.h"
#include "remote/synth/RefusedDumps.h"
#include "remote/synth/RestoringImage.h"
#include "remote/synth/SoundLoadCopy.h"
#include "remote/synth/StoredBlocks.h"
#include "model/RemoteImage.h"
#include "sections/AutomationSection.h"
#include "sections/CombiEditSection.h"
#include "sections/CombiPlaySection.h"
#include "sections/DrumKitSection.h"
#include "sections/FormantMotionSection.h"
#include "sections/GlobalSection.h"
#include "sections/MultiSection.h"
#include "sections/PlexaRemote.h"
#include "sections/ProgEditSection.h"
#include "sections/ProgPlaySection.h"
#include "sections/RTCSection.h"
#include "sections/SectionServices.h"
#include "sections/SetupSection.h"

class CDirtyFlagSet;

namespace Z6200 {

class CRemoteMIDIImpl;
struct PERSISTPARAMS;

// What the plug-in object hands to a new remote synthesizer. Null parts get their defaults.
struct SRemoteSynthParts {
  IPlugInHostInfo* plugIn = nullptr;       // the setup section's plug-in rules; null: none apply
  std::unique_ptr<IRemoteMIDI> transport;  // null: RemoteMIDICreate()
  std::unique_ptr<IRemoteAudio> audio;     // null: no audio link
  RemoteSynthBulkFactory bulk;             // empty: RemoteSynthBulkCreate
};

// Main thread (a RunLoop must exist). Throws what a part throws; the caller owns the result.
IRemoteSynth* RemoteSynthCreate(SRemoteSynthParts parts);

class CRemoteSynthImpl : public IRemoteSynth,
                         public IHostProxy,
                         public IAsyncDispatchHandler,
                         public IRemoteMIDICallback,
                         public IRemoteSynthServices,
                         public IPlexaRemoteSynth,
                         public IOPBFWLink {
public:
  // Events of OnAsyncEvent.
  static constexpr long kEventEndAuditionAndSelect = 1;
  static constexpr long kEventProgramDumpTimer = 2;
  static constexpr long kEventPutCurSound = 3;
  static constexpr long kEventConnectionState = 4;
  static constexpr long kEventExtCtlState = 5;
  static constexpr long kEventMasterVolume = 6;
  static constexpr long kEventMode = 7;
  static constexpr long kEventCurSound = 8;
  static constexpr long kEventBankList = 9;
  static constexpr long kEventAudition = 10;
  static constexpr long kEventMIDIIn = 11;
  static constexpr long kEventProgOSCMode = 12;
  static constexpr long kEventBeginUtility = 13;
  static constexpr long kEventEndUtility = 14;
  static constexpr long kEventSeqState = 15;
  static constexpr long kEventAudioConnection = 16;
  static constexpr long kEventUserGE = 17;
  static constexpr long kEventConvertAll = 18;
  static constexpr long kEventReceiveCurrentPlexa = 19;
  static constexpr long kEventImageChanged = 20;
  static constexpr long kEventRestoreNotice = 21;
  static constexpr long kEventRefusedTransfer = 22;
  static constexpr long kEventSavedStateWritten = 23;
  static constexpr long kEventEndAlerts = 24;

  static constexpr unsigned kMaxMasterVolume = 0x3FFF;
  static constexpr long kSettlePeriodMs = 2000;
  // How often the end of a transfer of refused dumps is looked for: a fraction of its gap.
  static constexpr long kRefusedTimerMs = 500;
  // The writes of one notice period are told together (OnRemoteSynthSavedStateMayHaveChanged).
  static constexpr long kSavedStateNoticeMs = 150;

  // Main thread.
  explicit CRemoteSynthImpl(SRemoteSynthParts parts);
  ~CRemoteSynthImpl() override;
  CRemoteSynthImpl(const CRemoteSynthImpl&) = delete;
  CRemoteSynthImpl& operator=(const CRemoteSynthImpl&) = delete;

  // --- IRemoteSynth
  bool AdviseSink(IRemoteSynthSink* sink) override;
  bool UnadviseSink(IRemoteSynthSink* sink) override;
  bool AdviseMIDISink(IRemoteSynthMIDISink* sink) override;
  bool UnadviseMIDISink(IRemoteSynthMIDISink* sink) override;
  bool SetRTMIDISink(IRTMIDISink* sink) override;
  bool Connect(bool standalone, bool synchronise) override;
  void Disconnect() override;
  void AbortForClose() override;
  bool GetMIDIConnectionState(MIDIDevKey* out, MIDIDevKey* in, DEVICEINQUIRYDATA* inquiry, MODEANDSTATE* state,
                              bool* attempted) const override;
  bool GetAudioConnectionState(AudioDevKey* out, AudioDevKey* in, bool* attempted) const override;
  int GetGlobalChannel() const override;
  EXTCTLSTATE GetExtCtlState() const override { return m_extCtlState; }
  bool GetConnected() const override { return m_connected; }
  bool GetRecallPending() const override { return m_recallPending; }
  void SetRecallPending(bool pending) override { m_recallPending = pending; }
  std::string TakeRestoreNotice() override;
  std::string DescribeTransmitAll(std::size_t room) override;
  std::string TakeCommandEndWords(std::size_t room) override;
  bool LoadUIState(std::uint8_t mode, UISTATEDATA* state) override;
  bool SaveUIState(std::uint8_t mode, const UISTATEDATA& state) override;
  unsigned GetMasterVolume() const override { return m_masterVolume; }
  unsigned PutMasterVolume(unsigned volume) override;
  eMode GetMode() const override;
  eMode PutMode(eMode mode) override;
  eMode GetVirtualMode() const override { return eMode(m_virtualMode.load()); }
  eMode GetSoundMode() const override { return eMode(m_soundMode.load()); }
  int GetProgramMode(int bank, int number) override;
  SOUNDINDEX GetCurSound() const override;
  SOUNDINDEX PutCurSound(const SOUNDINDEX& sound) override;
  bool BeginAudition(AUDCTX context) override;
  bool EndAudition(bool keep) override;
  // Any thread (the MIDI read thread asks it for received program changes).
  bool GetAuditionState() const override { return m_auditioning.load(); }
  bool MIDIOut(const void* bytes, unsigned length) override;
  bool RTMIDIOut(std::int64_t time, const void* bytes, unsigned length, eChgSource source) override;
  bool ExecCommand(int command, int p, int b, int c, int flags, unsigned long* out) override;
  bool LoadStreamFromHost(std::istream& stream, bool preset, bool onlyIfChanged) override;
  void ApplyDumpsBesideRestore() override;
  bool SaveStream(std::ostream& stream, FTYPE type, unsigned index) override;
  bool HoldsOnlyInitialData() override;
  bool SaveCompleteImage(std::ostream& stream, FTYPE type, bool* saved) override;
  bool TransferRuns() const override { return m_complete.Running(); }
  bool SaveRestoringSound(std::ostream& stream, FTYPE (*typeOf)(int soundMode), bool* saved) override;
  bool RestoringSoundName(int number, std::string* name) override;
  std::uint64_t SavedStateStamp() override;
  void SetTransferObserver(std::function<void()> observer) override {
    m_restoring.SetObserver(observer);
    m_complete.SetObserver(std::move(observer));
  }
  void SetTransferEndObserver(std::function<void()> observer) override {
    m_complete.SetEndObserver(std::move(observer));
  }
  bool LoadFile(const char* path, unsigned index) override;
  bool LoadLeftSynthPartly() const override { return m_loadLeftSynthPartly; }
  bool LoadCancelled() const override { return m_loadCancelled; }
  bool SaveFile(const char* path, FTYPE type, unsigned index) override;
  std::string SaveFileProblem() const override { return m_saveProblem; }
  bool SelectFileName(const char* path, unsigned unused) override;
  bool AutoLoadData(const char* path, ePCMSET* pcmSet) override;
  void BeginUtility() override;
  void EndUtility(bool succeeded) override;
  IBankList* GetAllSounds(int mode) override;
  ISoundSection* GetEditBuffer(int mode) override;
  ISoundSection* GetFakeEditBuffer(int mode) override;
  ISection* GetRealtimeControl() override { return &m_rtc; }
  ISection* GetAutomation() override { return &m_automation; }
  ISection* GetGlobal() override { return &m_global; }
  IGlobalArraySection* GetDrumKits() override { return &m_drumKit; }
  IGlobalArraySection* GetExtControls() override { return m_global.GetExtControls(); }
  IGlobalArraySection* GetFormantMotion() override { return &m_formantMotion; }
  ISection* GetSetup() override { return &m_setup; }
  BankMapSetting GetBankMap() override { return m_midi->GetBankMap(); }
  int HasOPBTessel() override { return m_midi->HasOPBTessel(); }
  bool HasOPBM256() override { return m_midi->HasOPBM256(); }
  bool HasOPBFireWire() override { return m_midi->HasOPBFireWire(); }
  unsigned GetSystemVersion() override { return m_midi->GetSystemVersion(); }
  bool IsEnableSyncSampleNames() override;
  bool IsNewPresetPattern() override;
  bool IsUsePLEXAUserGE() override;
  bool IsEnableSyncDrumPatternNames() override;
  bool ReceiveCurrentPlexa() override;
  IStringConverter* GetPlexaRTCName() override { return &m_plexaRTCName; }
  IStringConverter* GetDrumKitName() override { return &m_drumKitName; }
  CExBankManager* GetExBankManager() override { return &m_exBanks; }
  bool IsTesselOSCBank(int mode, eBankID bank) override;
  bool IsEnableProgramChangeBank(int mode, eBankID bank) override;
  bool IsEnableProgramChangeProgram(int mode, int number) override;
  bool IsEnableProgramChangeProgBank(int mode, eBankID bank, int number) override;
  void ClearMultiEmptyStat(int song) override;
  void SetMultiEmptyStat(int song) override;
  void RenameMultiName(int song, char* name) override;
  int GetCurTimbreMIDICh(int mode, int track) override;
  void PutCurTimbreSound(int mode, int track, int sound) override;
  void PutCurTimbreSound(int mode, int track, SOUNDINDEX& sound) override;
  void CopySeqCurTrack2CURRENTSTAT() override;
  void SetSeqCurTrack(int track) override;
  const std::vector<MIDIDevKey>* GetMIDIInKeyDevArray() override { return m_midi->GetMIDIInKeyDevArray(); }
  const std::vector<MIDIDevKey>* GetMIDIOutKeyDevArray() override { return m_midi->GetMIDIOutKeyDevArray(); }
  const std::vector<AudioDevKey>* GetAudioInKeyDevArray() override;
  const std::vector<AudioDevKey>* GetAudioOutKeyDevArray() override;
  bool SetAudioOutPortName(const char* name) override;
  void SetMIDIOUTtoDAW(bool on) override;
  void SetPrgChgToGUI(bool on) override { m_midi->SetPrgChgToGUI(on); }
  IRemoteAudio* GetRemoteAudio() override { return m_audio.get(); }
  void SetAudioOutCh(int channel) override;
  void DispLatency(long samples, long milliseconds) override;
  void DispLatency(const char* text) override;
  bool SetFWLatency(long frames) override;
  bool SetLatency() override;
  void SetCpuLoad(int load) override;
  void SetCpuLoad() override;
  void SaveLatency() override;
  bool GetSongRunning() override { return m_midi->GetSongRunning(); }
  void SetParentWindow(CHfcWindow* window) override;
  void PatchProgramOrderV1ToV2() override;

  // --- IOPBFWLink (DispLatency and SaveLatency above serve it too)
  // Any thread.
  bool IsConnected() override { return m_audio && m_audio->IsConnected(); }

  // --- IAsyncDispatchHandler (main thread)
  void OnAsyncTimer(long timerId) override;
  void OnAsyncEvent(long eventId, long param) override;

  // --- IHostProxy (any thread)
  IAsyncDispatch* GetDisp() override { return m_dispatch.get(); }
  unsigned GetPMID() override { return m_modelVariant; }
  IRemoteMIDI* GetRemoteMidi() override { return m_midi.get(); }
  CHfcCriticalSection& GetModelLock() override { return m_modelLock; }
  int GetRemoteMode() override { return GetMode(); }
  int GetRemoteVirtualMode() override { return m_virtualMode; }
  int GetRemoteSoundMode() override { return m_soundMode; }
  int GetRemoteTempo() override;
  bool GetStandAlone() override { return m_standalone; }
  void SetExtCtlState(MIDIClock clock) override;
  void SetBankMap(BankMapSetting map) override { m_midi->SetBankMap(map); }
  void SetGlobalChannel(int channel) override;
  // A section's write is an edit: the record it reached holds data whatever its bytes.
  void OnSectionDataWritten(const void* data) override {
    MarkData(data, 1);
    if (!m_auditioning.load()) KeepOfflineEdit(data, 1);
    CountWriteAt(data);
  }
  void OnSectionRangeWritten(const void* data, std::size_t size) override {
    MarkData(data, size);
    if (!m_auditioning.load()) KeepOfflineEdit(data, size);
    CountWrite(data, size);
  }
  void OnSectionChangePosted() override { NoteSavedWrite(); }
  void OnSectionDataChanged() override {
    AskSavedNotice();
    // An edit changes the current sounds (the instrument's edit buffer), not its stored records, whose bytes tell
    // where an edit reached them. The host's automation kept beside a transfer changes the current sound only, as the
    // synthesizer took it: the fingerprint of the current sounds tells whether a restore must send them.
    if (!KeptHostWriteOnThisThread() && !OwnSelectionOnThisThread()) m_banks.OnEdit();
    Post(kEventImageChanged, 0);
  }

  // --- IRemoteSynthServices (the sections' cross cast)
  CExBankList* GetMultisampleBankList() override { return m_exBanks.GetMultisampleList(); }
  const void* GetProgramFromStorage(int bank, int number) override;
  const void* GetPresetDrumKit(int index) override;

  // --- IPlexaRemoteSynth
  ISection* GetEditBuffer(eMode mode) override;
  // Any thread.
  void PostReceiveCurrentPlexa() override;

  // --- IRemoteMIDICallback: MIDI read thread unless said (RemoteSynthMessages.cpp, RemoteSynthDumps.cpp,
  // RemoteSynthNames.cpp)
  int OnRcvShortMsg(IRemoteMIDI* midi, std::int64_t time, const void* bytes, unsigned length,
                    eChgSource source) override;
  int OnRcvProgramChange(IRemoteMIDI* midi, eBankID bank, unsigned number) override;
  int OnRcvModeAndState(IRemoteMIDI* midi, const MODEANDSTATE* state) override;
  int OnRcvCurProgDump(IRemoteMIDI* midi, const void* data, unsigned length) override;
  int OnRcvProgDump(IRemoteMIDI* midi, eBankID bank, int number, const void* data, unsigned length) override;
  int OnRcvCurProgTesselDump(IRemoteMIDI* midi, const void* data, unsigned length) override;
  int OnRcvProgTesselDump(IRemoteMIDI* midi, eBankID bank, int number, const void* data, unsigned length) override;
  int OnRcvCurCombiDump(IRemoteMIDI* midi, const void* data, unsigned length) override;
  int OnRcvCombiDump(IRemoteMIDI* midi, eBankID bank, int number, const void* data, unsigned length) override;
  int OnRcvCurSongTimbreDump(IRemoteMIDI* midi, const void* data, unsigned length) override;
  int OnRcvSongTimbreDump(IRemoteMIDI* midi, int song, const void* data, unsigned length) override;
  int OnRcvSongCtrlDump(IRemoteMIDI* midi, int song, const void* data, unsigned length) override;
  int OnRcvSongEventDump(IRemoteMIDI* midi, int song, const void* data, unsigned length) override;
  int OnRcvGlobalDump(IRemoteMIDI* midi, const void* data, unsigned length) override;
  int OnRcvDrumkitDump(IRemoteMIDI* midi, eBankID kitBank, int number, const void* data, unsigned length) override;
  int OnRcvFormantMotionDump(IRemoteMIDI* midi, int motion, const void* data, unsigned length) override;
  int OnRcvUserGEDump(IRemoteMIDI* midi, int index, const std::vector<std::uint8_t>& bytes) override;
  int OnRcvUserGEBankDump(IRemoteMIDI* midi, int bank, const std::vector<std::uint8_t>& bytes) override;
  int OnRcvPCMBankInfoNumOfTitlesInfo(IRemoteMIDI* midi, int count, SMSDSBankDumpInfo* info) override;
  int OnRcvPCMBankInfoBankListDump(IRemoteMIDI* midi, bool multisample, SMSDSBankDumpInfo* info, const void* data,
                                   unsigned length) override;
  int OnRcvPCMBankInfoSampleNameListDump(IRemoteMIDI* midi, bool multisample, int bank, SMSDSBankDumpInfo* info,
                                         const void* data, unsigned length) override;
  // Main thread.
  int OnRcvNotifyExPCMBankChanged() override;
  // Main thread.
  int OnRcvNotifyUserGEChanged(std::uint8_t bank) override;
  // Main thread. The synthesizer left mid-session: offline as when none was found (RemoteSynthConnect.cpp).
  void OnLinkLost(IRemoteMIDI* midi) override;
  int OnRcvDrumPatternDescDump(IRemoteMIDI* midi, int index, const void* data, unsigned length) override;
  int OnRcvUserPatternNameList(IRemoteMIDI* midi, const void* data, unsigned length) override;
  int OnRcvMasterVolumeChange(IRemoteMIDI* midi, unsigned volume) override;
  int OnRcvModeChange(IRemoteMIDI* midi, eMode mode) override;
  int OnRcvParamChange(IRemoteMIDI* midi, std::uint8_t section, int id, int value) override;
  int OnRcvDrumkitParamChange(IRemoteMIDI* midi, unsigned kit, unsigned index, int parameter, int value) override;
  int OnRcvTimbreSound(IRemoteMIDI* midi, int mode, int track, int bank, int number) override;
  int GetCurTimbreMIDICh(IRemoteMIDI* midi, int mode, int track) override;
  int OnRcvPlayStopContinue(IRemoteMIDI* midi, int message, bool running, bool fromStart) override;
  void OnRcvUnaskedDumpBegins(IRemoteMIDI* midi) override;

  // --- Expansion banks, sample names and user name lists (RemoteSynthNames.cpp); main thread. The Handle
  // operations answer the status of their last request, 0 when they sent none.
  std::int32_t HandleReceivePCMSampleNames();
  std::int32_t HandleReceiveRAMSampleNames();
  std::int32_t HandleReceiveNewPLEXAGE(unsigned char bank);
  std::int32_t HandleReceiveUserPatternList();
  void CreateDummyRamBank();
  // Tells the parameters that show expansion samples (and with banksToo their banks) that their texts changed.
  void SyncParamOnReceiveSampleNames(bool banksToo);
  void SyncParamOnReceiveSampleNamesSubForToneAdjust(int base, ISection* toneAdjust);

  // --- Own operations
  // Set while a bulk send runs: received program changes, short messages and current-sound dumps are ignored
  // then. Any thread.
  void SetSendingAll(bool on) { m_sendingAll = on; }
  bool GetSendingAll() const { return m_sendingAll; }
  // A bulk send has put size bytes at offset of the image it sends on the synthesizer: a dump of them that comes from
  // now on holds there, beside a host's restore too (DumpsBesideRestore.h). Takes the model lock.
  void OnSendPut(std::size_t offset, std::size_t size);
  // Where the knowledge of the synthesizer stands as a send begins; given back with what it acknowledged of the send:
  // size bytes at offset of the image, as they went (bytes), known held unless a sign of a person came since the send
  // began. Takes the model lock.
  std::uint64_t KnowledgeGeneration() const { return m_banks.Generation(); }
  void OnSendAcknowledged(std::uint64_t generation, std::size_t offset, const void* bytes, std::size_t size);
  // A host's restore has been applied, its send ended or cut: what the synthesizer dumped beside it waits to be written
  // back (ApplyDumpsBesideRestore). Takes the model lock.
  void KeepDumpsBesideRestore();
  // The common loader of streams and files (RemoteSynthLoad.cpp). *restored (may be null): false when a host's
  // bank chunk held only the initial data and the load, though successful, left the image and the synthesizer alone.
  virtual bool LoadStream(std::istream& stream, unsigned index, bool autoLoad, bool fromHost, CDirtyFlagSet& dirty,
                          ePCMSET* pcmSet, bool* restored);
  // Whether the image's memory holds only the initial data, and its current sounds are the initial ones or the
  // stored ones selected. Model lock held (or a copy nobody else sees).
  bool HoldsInitialImage(const CHUNK_REMOTESYNTH& image);
  // Which current sounds of image hold no data: each is the initial current sound or the stored one its selection
  // loads, so that a selection changes nothing a project keeps and an edit always does. Same locking.
  SInitialCurrentSounds CurrentSoundsWithoutData(const CHUNK_REMOTESYNTH& image);
  // Whether the bank chunk just read over copy (from stream's start, with read) holds nothing but initial data.
  bool ChunkHoldsOnlyInitialData(std::istream& stream, std::streampos start, const PERSISTPARAMS& read,
                                 const CHUNK_REMOTESYNTH& copy);
  // Whether the bank chunk just read over copy carried a record that differs from the initial one, so that it
  // holds data whatever it was read over. False also when it cannot tell.
  bool CarriesOtherThanInitialRecords(const PERSISTPARAMS& params, const CHUNK_REMOTESYNTH& copy);
  // Whether banks of the image hold an earlier project's data. Takes the model lock.
  bool FilledByEarlierProject();
  // A host's bank chunk with nothing to restore, read over copy, applied unsent over the banks an earlier project
  // filled. False: it could not be applied.
  bool KeepEmptyProject(PERSISTPARAMS& params, CHUNK_REMOTESYNTH& copy, const CDirtyFlagSet& dirty);
  // Puts the current program back as it was (a failed write) and tells the program sections. Main thread.
  void RestoreCurrentProgram(const CHUNK_PROG& program);
  // A host's restore kept unsent (RemoteSynthRestoreHold.cpp). Main thread. The line that says why a restore is not
  // sent now (another transfer holds the link; the user cancelled a transfer since the connection), or null.
  const char* RestoreKeptUnsent(bool live);
  // Applies the restore unsent and keeps it pending, saying why. False: it could not be applied.
  bool KeepRestoreUnsent(const PERSISTPARAMS& params, CHUNK_REMOTESYNTH& copy, const char* why);
  // The user cancelled the restore's send: what was sent is part of the project, the rest waits as above.
  bool KeepCancelledRestore(const PERSISTPARAMS& params, CHUNK_REMOTESYNTH& copy);
  // Of a live restore's banks with data, those its send leaves out because the Total Recall switches do not select
  // them and that the synthesizer is not known to hold as copy does. Taken before the send.
  ImageBankSet BanksTheSwitchesLeave(const CHUNK_REMOTESYNTH& copy, ImageBankSet banks);
  // Of the banks a project restored before the connection brought, those the recall leaves out because the switches
  // do not select them. Taken before the recall.
  ImageBankSet BanksTheRecallLeaves();
  // A restore sent without these banks waits for them as a cancelled one does, saying so.
  void KeepRestoreLeftBySwitches(ImageBankSet banks);
  // The image and the synthesizer hold the same data again (a whole send or receive): nothing waits any more.
  void OnWholeImageInStep();
  // Says on standard output, and keeps for the editor (told at once, or when it opens), that a host's restore did
  // not wholly reach the synthesizer: text says what the synthesizer holds and what sends the project; detail, when
  // given, goes to standard output only. Main thread.
  void TellRestoreUnsent(const char* text, const char* detail = nullptr);
  // A host's restore or the recall is about to send: what earlier sends passed over is not its to tell, nor what the
  // restore before it did not take. Main thread.
  void BeginRestoreSend();
  // It has sent what sent holds: the songs with data it passed over, which the synthesizer has not, are said on
  // standard output and kept for the editor as its other outcomes are. Main thread.
  void TellSongsTheRestoreLacked(const CHUNK_REMOTESYNTH& sent);
  // The songs the sends passed over since the last call (the synthesizer has not them) that hold data as sent: one
  // flagged empty holds none unless it differs from its initial record (a name given offline). Takes the model lock.
  std::vector<int> TakeLackedSongsWithData(const CHUNK_REMOTESYNTH& sent);
  // The banks a host's restore sends under the Total Recall switches in force, the global data included, and the
  // current sounds it sends.
  ImageBankSet BanksTheSwitchesSend();
  CurrentSoundSet CurrentTheSwitchesSend();
  // Tells a transfer of refused dumps that has ended, on standard output and to the editor; stops the timer that
  // looks for its end when none is under way any more. Main thread.
  void TellRefusedTransferEnded();
  // What a dump from the synthesizer may not change of the image: while a project waits to be sent, the banks the
  // project holds data in, and the current sounds, selections and mode, which every chunk carries, unless a transfer
  // of the editor's own (the user's command, a connection) asked for them. Everything else (the banks the project
  // holds no data in, the global data among them unless the project's chunk carried it) is taken as without a waiting
  // project.
  struct SDumpRefusal {
    ImageBankSet banks = 0;
    CurrentSoundSet current = 0;
    bool Any() const { return banks != 0 || current != 0; }
  };
  // Of size bytes at offset of the image. Model lock held.
  SDumpRefusal PendingRefusal(std::size_t offset, std::size_t size) const;
  // Whether a transfer of the plug-in's own asked for a dump of size bytes at offset of the image. Any thread.
  bool DumpAsked(std::size_t offset, std::size_t size) const;
  // Tells what was left out (RefusedDumps.h), current sounds alone too; code names the dump as CRefusedDumps::Refused
  // reads it, or is -1. MIDI read thread; model lock not held.
  void TellRefused(const SDumpRefusal& refused, long code);
  // A dump took size bytes at offset of the image, but the banks left (code names it as for TellRefused): during a
  // transfer of the editor's own, what it took is kept for its end words. Model lock held.
  void NoteOwnTake(std::size_t offset, std::size_t size, ImageBankSet left, long code);
  // A command's send passed over a song the synthesizer has not: it took nothing of it. Model lock not held.
  void NoteSongNotTaken(int song);
  // Counts a transfer of the editor's own for as long as it lives, and adds what it asks the synthesizer to send to
  // what passes the gate meanwhile (see PendingRefusal). Scopes nest on the main thread's stack. Main thread.
  class COwnTransferScope {
  public:
    COwnTransferScope(CRemoteSynthImpl& synth, SAskedDumps asked)
        : m_count(synth.m_ownTransfers), m_asked(synth.m_askedDumps), m_before(m_asked.load()) {
      m_asked.store(PackAsked(JoinAsked(UnpackAsked(m_before), asked)));
      ++m_count;
    }
    ~COwnTransferScope() {
      --m_count;
      m_asked.store(m_before);
    }
    COwnTransferScope(const COwnTransferScope&) = delete;
    COwnTransferScope& operator=(const COwnTransferScope&) = delete;

  private:
    std::atomic<int>& m_count;
    std::atomic<std::uint64_t>& m_asked;
    const std::uint64_t m_before;
  };
  // The records the initial image is made of.
  static SImageInitRecords InitialRecords();
  // After the whole image was replaced: reinitialises the sections and tells the sinks.
  void OnApplyAll();
  // What the conversion of loaded data needs (main thread): whether the automatically loaded image still waits
  // for the synthesizer's PCM set (taking it clears it), that image's set and parameter version, and the set the
  // General MIDI programs and drum kits are in.
  bool TakeConvertPending() { return std::exchange(m_pcmSetUnsetAtAutoLoad, false); }
  int GetAutoLoadPCMSet() const { return m_autoLoadPCMSet; }
  EParameterVersion GetAutoLoadVersion() const { return m_autoLoadVersion; }
  int GetGMPCMSet() const { return m_storagePCMSet; }
  void SetGMPCMSet(int set) { m_storagePCMSet = set; }
  // A bulk send records the bank it put in place of the program selection's bank. Main thread.
  void SetSubstitutedProgramBank(int bank) { m_substitutedProgramBank = bank; }
  // While set, received program changes and current dumps are not applied. Any thread.
  bool GetModeVisit() const { return m_modeVisit; }
  void SetModeVisit(bool on) { m_modeVisit = on; }
  // The timer that announces the attempted connection. Main thread.
  long GetSettleTimerId() const { return m_settleTimer; }
  // Posts an event to this object through the dispatcher. Any thread.
  void Post(long eventId, long param);

  // The data image, the program storage and the song-control record; the model lock guards them.
  CHUNK_REMOTESYNTH* GetRawChunk() { return m_image.get(); }
  // Every writer of the image counts its write here, after it and under the model lock, unless it found the bytes
  // as they were: the stored memory (kits, motions, programs, combinations, songs) by the blocks it touched, which
  // the saved-state stamp reads again instead of the 23 MB; the global data and the current-state area, which the
  // stamp reads whole, only for the notice. Each count asks for the one notice of its period that tells the host
  // when the stamp moved (NoteSavedWrite). Any thread.
  void CountWrite(const void* at, std::size_t size);
  // A write of one record at this address, of a size not known here (a section's record: at most a drum kit).
  void CountWriteAt(const void* at) { CountWrite(at, kDrumKitSize); }
  // A write anywhere in the stored memory (a conversion of the whole image).
  void CountStoredWrite();
  // Copies size bytes to at (inside the image) and counts them, unless they are there already; whether they were not.
  bool WriteCounted(void* at, const void* from, std::size_t size);
  // Data (an edit, a dump from the synthesizer, a file, a current sound written into its record) reached size bytes at
  // at: the records of the stored memory and the global data it touched hold data whatever their bytes
  // (RecordOrigins.h). Model lock held.
  void MarkData(const void* at, std::size_t size);
  // An edit reached size bytes at at while no synthesizer is connected: nothing but the editor holds it, so the bank it
  // touched is carried by the next chunk whatever the switches select, as a file's bank is (CarriedBanks.h). A trial
  // of a running audition counts only once kept (EndAudition). Model lock held.
  void KeepOfflineEdit(const void* at, std::size_t size);
  // A song marked as holding data: by the editor's new song (an edit) or by the synthesizer's dump of it.
  void SetSongUsed(int song, bool edit);
  // WriteCounted of such data: marked also where the bytes were there already.
  bool WriteData(void* at, const void* from, std::size_t size) {
    MarkData(at, size);
    return WriteCounted(at, from, size);
  }
  // The records of the image with data, by their bytes and origins (HeldRecordsOf): what Transmit All sends. Takes
  // the model lock.
  SHeldRecords HeldRecords();
  // Something a save carries may have been written: the notice of this period is asked for. Any thread.
  void NoteSavedWrite() {
    m_savedWrites.fetch_add(1);
    AskSavedNotice();
    // After the notice is asked for: a host's write that began before it saw the notice pending, or it sees the write.
    if (m_hostWriting.load() && m_hostWriter.load() != std::this_thread::get_id()) m_otherWrote.store(true);
  }
  // The notice of this period is asked for again, for a write counted already (a change told through the dispatcher).
  void AskSavedNotice() {
    if (!m_savedNoticeAsked.exchange(true)) Post(kEventSavedStateWritten, 0);
  }
  std::uint64_t SavedWrites() const override { return m_savedWrites.load(); }
  std::uint64_t UserCommands() const override { return m_userCommands.load(); }
  std::uint64_t StoredWrites() const { return m_storedWrites.load(); }
  bool SavedNoticePending() const override { return m_savedNoticeAsked.load(); }
  void BeginHostWrite() override;
  void HostWriteWasKept() override { m_hostWriteKept.store(true); }
  bool EndHostWrite() override;
  // The host's write that runs on this thread has written the whole image over: others' writes before no longer count
  // (EndHostWrite). Model lock held, so that a write of another thread comes wholly before or after.
  void RestartHostWriteWatch();
  // Any thread: whether this thread runs the host's write of values kept beside a transfer (HostWriteWasKept).
  bool KeptHostWriteOnThisThread() const {
    return m_hostWriteKept.load() && m_hostWriting.load() && m_hostWriter.load() == std::this_thread::get_id();
  }
  // Any thread: whether this thread applies the plug-in's own selection (PutCurSound), whose resets of the sections
  // (the program's tone adjust) follow the selection the synthesizer made alike and send nothing.
  bool OwnSelectionOnThisThread() const { return m_ownSelectionApplier.load() == std::this_thread::get_id(); }
  // Any thread: whether a host's write runs (between BeginHostWrite and EndHostWrite).
  bool HostWriting() const { return m_hostWriting.load(); }
  CProgramStorage& GetProgramStorage() { return *m_storage; }
  std::uint8_t* GetSongControlData() { return m_songControl.data(); }
  CProgPlaySectionImpl& ProgPlay() { return m_progPlay; }
  CProgEditSectionImpl& ProgEdit() { return m_progEdit; }
  CCombiEditSectionImpl& CombiEdit() { return m_combiEdit; }
  CRTCSectionImpl& RTC() { return m_rtc; }
  CSetupSectionImpl& Setup() { return m_setup; }
  CDrumKitSectionImpl& DrumKit() { return m_drumKit; }
  CFormantMotionSectionImpl& FormantMotion() { return m_formantMotion; }
  CGlobalSectionImpl& Global() { return m_global; }
  IRemoteSynthBulk& Bulk() { return *m_bulk; }
  CCombiPlaySectionImpl& CombiPlay() { return m_combiPlay; }
  CMultiSectionImpl& Multi() { return m_multi; }

  // The sound mode of a mode: 0 and 1 -> 0, 2 and 3 -> 2, 4 -> 4, others unchanged.
  static int SoundModeOf(int mode);

  // --- The image's banks (RemoteSynthBanks.cpp); main thread.
  // What a bulk send of a restore or a recall is limited to: the banks, and whether the current sounds go too.
  // Outside those every send is as its plan selects.
  struct SSendLimit {
    ImageBankSet banks = kAllImageBanks;
    bool current = true;
    // Of the current sounds, each still holding its initial record is left out too (Transmit All, a restore, a
    // recall): the program, the combination, and the song timbre set that the song stage puts in the current song.
    bool initialProgram = false, initialCombination = false, initialSong = false;
    // Of the banks, each that goes only in part (Transmit All, a restore, a recall: a bank holding data in some
    // records), which records go, one flag a record in the bank's order; empty: the whole bank.
    std::array<std::vector<bool>, kImageBankCount> parts{};
    bool LimitsNothing() const {
      return banks == kAllImageBanks && current && !initialProgram && !initialCombination && !initialSong &&
             std::all_of(parts.begin(), parts.end(), [](const std::vector<bool>& part) { return part.empty(); });
    }
  };
  const SSendLimit& GetSendLimit() const { return m_sendLimit; }
  // A receive begins (nothing is known of the synthesizer until it ends complete), a step of it brought these
  // banks, and it ended complete with these banks and, with current, the current sounds.
  void OnReceiveBegins();
  void OnBanksReceived(ImageBankSet banks);
  void OnReceiveComplete(ImageBankSet banks, bool current);

private:
  struct SAuditionState {
    AUDCTX context = kAudNone;
    std::uint8_t imageMode = 255;
    std::uint8_t virtualMode = 255;
    std::uint8_t soundMode = 255;
    std::uint8_t bank = 0;    // or the selection
    std::uint8_t number = 0;  // or the sub-selection
    std::vector<std::uint8_t> saved = std::vector<std::uint8_t>(kDrumKitSize);
    bool savedHeld = false;  // whether the saved kit or motion held data by its origin (RecordOrigins.h)
    RTCSTAT rtc{};
  };

  // Construction steps (RemoteSynthImpl.cpp).
  void BuildBankLists();
  void InitSections(IPlugInHostInfo* plugIn);
  void AutoLoadAtStart();
  // The image's initial contents. Model lock held.
  void ResetImage();

  // Connection steps (RemoteSynthConnect.cpp).
  bool ConnectMIDIPort(bool standalone);
  void GoOffline();
  // Keeps the image as it is now for chunks until the scope's transfer ends.
  void BeginCompleteImage();
  void ConnectAudio(bool standalone);
  void StorePortName();
  // Takes the synthesizer's mode as the image's, selecting nothing.
  void TakeSynthesizersMode();
  // False: receiving all data failed and nobody can be asked whether to retry.
  bool SynchroniseData(bool standalone);
  void SynchroniseNames();
  bool LocalControlBit() const;
  void SendLocalControl(bool on);

  // Modes and audition (RemoteSynthModes.cpp, RemoteSynthAudition.cpp).
  void SaveAuditionSound();
  void RestoreAuditionSound();
  void KeepAuditionSound();
  void RestoreModes();
  void SetSelection(int soundMode, const SOUNDINDEX& sound);
  // Applies a selection the synthesizer took; 0 when applied or left for an audition to end.
  int ApplyProgramChange(eBankID bank, unsigned number);
  // ApplyProgramChange of the plug-in's own selection, on the thread that made it.
  int ApplyOwnProgramChange(eBankID bank, unsigned number);
  void KnowOwnSelection();
  // A mode change applied to the image and the sections: the synthesizer's own, announced, or the plug-in's.
  int ApplyModeChange(eMode mode);

  // Streams (RemoteSynthStreams.cpp).
  bool SendStreamLive(const PERSISTPARAMS& params, CHUNK_REMOTESYNTH& copy, bool fromHost, CDirtyFlagSet& dirty,
                      bool live);
  bool ApplyStream(const PERSISTPARAMS& params, CHUNK_REMOTESYNTH& copy, bool live);
  void ApplyAll(const PERSISTPARAMS& params, bool live);
  void ApplySong(const CHUNK_REMOTESYNTH& copy);
  std::int32_t SendAllSongs(CHUNK_REMOTESYNTH& copy);
  // The image's banks (RemoteSynthBanks.cpp). A host's bank chunk restores only the banks that hold data in it:
  // the others of copy are made the image's again. Returns the chunk's banks with data. Main thread.
  ImageBankSet KeepBanksWithoutData(const PERSISTPARAMS& params, CHUNK_REMOTESYNTH& copy);
  // Of banks, the records the project read into copy holds no data in (project: those it holds) are made the image's
  // again where they hold what the synthesizer sent; they are noted in m_restoreKept. Model lock held.
  void KeepReceivedRecords(const SHeldRecords& project, CHUNK_REMOTESYNTH& copy, ImageBankSet banks);
  // Sends a restored project's banks with data that the synthesizer may not hold as copy does (none when it is
  // known to hold them all: only right after this connection's receive-all). origins: the records' origins the
  // chunk carried; null: their bytes alone tell. Main thread, connected.
  std::int32_t SendRestoredBanks(const CHUNK_REMOTESYNTH& copy, ImageBankSet banks, const SImageRecordFlags* origins);
  // What a restore of copy sends of banks (the project's with data): leans tells whether it leaves anything unsent
  // because the synthesizer is known to hold it. Model lock not held.
  SSendLimit RestoreLimit(const CHUNK_REMOTESYNTH& copy, ImageBankSet banks, const CRecordOrigins& carried,
                          bool* leans);
  // Before a restore leaves anything unsent on what is known of the synthesizer: asks it for its mode, current sounds
  // and global data, and forgets everything when they show a change the plug-in did not see (or no answer came). The
  // status that ends the restore as its send would have (a Cancel, the instance's close, the link's loss while it
  // ran), else 0. Main thread, connected, model lock not held.
  std::int32_t CheckWhatIsKnown();
  // After a restore's send that left the current sounds out: copy's current sounds and selections, when the
  // synthesizer's may have changed meanwhile.
  std::int32_t SendCurrentChangedMeanwhile(const CHUNK_REMOTESYNTH& copy);
  // The recall at a connection: the image's banks with data. Main thread.
  std::int32_t SendRecall();
  // Transmit All: the whole image; over a project that waits, only the records and current sounds that hold data, so
  // that the editor's initial records never replace what the synthesizer holds, and of the banks the project does not
  // hold none the synthesizer sent that is still as it came. Main thread.
  std::int32_t TransmitAll();
  SHeldRecords RecordsTransmitAllSends(bool* currentSong = nullptr);
  // After a load applied: the banks it brought hold data.
  void OnLoadApplied(const PERSISTPARAMS& params, const CDirtyFlagSet& dirty, bool project, ImageBankSet projectBanks);
  // The set of banks with data that a saved bank chunk of filter records. Model lock held.
  std::uint32_t RecordedHeldBanks(const CHUNK_REMOTESYNTH& image, const FXBFILTERINFO& filter) const;
  // The filter of a saved bank chunk: the setup's switches' and what a project or a file brought. Model lock not held.
  FXBFILTERINFO BankChunkFilter();
  // Model lock held, an audition running: what it tried and what its cancel puts back (the current sound and its
  // selection, or the record tried) trade places in the image; called again, they trade back.
  void SwapAuditioned();
  // The saved-state stamp of the state with these knobs and modes (SavedStateStamp).
  std::uint64_t StateStamp(const RTCSTAT& rtcStat, int virtualMode, int soundMode);
  // Model lock held: the records' origins a saved bank chunk carries; while a drum kit or formant motion is
  // auditioned, that record's as the audition began (its bytes are swapped back likewise).
  SImageRecordFlags SavedOrigins() const;
  // Model lock held: a change of the records' origins that moved a mark may change the chunk: the stamp judges it.
  void NoteOrigins(bool changed) {
    if (changed) NoteSavedWrite();
  }
  void FixImportSelections(CHUNK_REMOTESYNTH& copy);

  // Commands (RemoteSynthCommands*.cpp).
  bool RunCommand(int command, int p, int b, int c, int flags, unsigned long* out);
  bool TransmitSounds(int p, int b, int c, int flags, unsigned long* out);
  bool TransmitPrograms(int p, int b, int c, int flags, std::int32_t* status);
  bool TransmitCombinations(int b, int c, int flags, std::int32_t* status);
  bool TransmitSongs(int c, int flags, std::int32_t* status);
  bool ReceiveSounds(int p, int b, int c, int flags, unsigned long* out);
  bool WriteCurrentSound(int p, int b, int c, unsigned long* out);
  bool NewSong(int c, int flags, unsigned long* out);
  bool DrumKitCommand(int command, int p, int b);
  bool FormantMotionCommand(int command, int p);
  bool CopyGlobalRecord(int from, int to);
  void StoreCurrentSongRecord();
  // Sends size bytes of the image at `at` (stored records) through send, from a copy taken under the model lock:
  // what the synthesizer acknowledged of them is known held as they went, when they go whole.
  std::int32_t SendStored(const void* at, std::size_t size,
                          const std::function<std::int32_t(const std::uint8_t* bytes)>& send, bool whole = true);
  // The synthesizer acknowledged the Write of the current sound it had just taken as bytes (size of them) into the
  // record at `at` of the image, sent since generation: it holds that record so.
  void KnowWritten(std::uint64_t generation, const void* at, const void* bytes, std::size_t size);
  // Model lock not held: before a write of the image's slot of that program, while a transfer runs (its copy).
  void KeepProgramSlot(int bank, int number);
  // Stores program into the slot of the image or the storage, counted as any write. Model lock held.
  void SetProgramCounted(int bank, int number, const CHUNK_PROG& program);
  void Configure(const std::string& title, const char* label);

  // The pause of a fixed wait; the transport's when it has one, so queued short messages go out first.
  void Sleep(unsigned ms);
  void NotifySinks(long eventId, long param);
  bool IsPCMProgram(const CHUNK_PROG& program) const;
  bool HasTessel() { return m_midi->HasOPBTessel() != 0; }
  void LoadCurrentProgramFromSelection();
  void LoadCurrentCombinationFromSelection();
  void LoadCurrentSongFromSelection();
  // Received messages and names (RemoteSynthMessages.cpp, RemoteSynthNames.cpp).
  // MIDI read thread.
  void SelectSong(int song);
  // Any thread.
  int CurrentOSCMode() const;
  int SelectedProgramBank() const;
  // While auditioning, sending all or visiting the modes, received current sounds are not applied. Any thread.
  bool IgnoresCurrentSounds() const { return GetAuditionState() || m_sendingAll || m_modeVisit; }
  // A dump of the synthesizer's current sound that IgnoresCurrentSounds: 0; during a bulk send, the current sounds are
  // known no more.
  int IgnoreCurrentSound();
  // Every received dump enters the image here and nowhere else, so that what a waiting project holds is left alone
  // whatever the dump (PendingRefusal): size bytes at target (inside the image) take data, the parts refused excepted,
  // or the whole is written by write, under the model lock, unless any part is refused. The first form counts the
  // write when the bytes differ from what the image holds; write counts its own. code names the dump for
  // TellRefused. A dump of one record (or a current sound) that holds what the image holds already is no refusal:
  // taken, it changes nothing, and nothing is told (write's form: when same, the bytes write puts there, is given).
  // Returns whether anything was taken. MIDI read thread; model lock not held.
  bool Store(void* target, const void* data, std::size_t size, long code = -1);
  bool Store(void* target, std::size_t size, long code, const std::function<void()>& write, const void* same = nullptr);
  // Any thread; the caller holds the model lock while it reads the list's banks.
  CExBankList* ExBankList(bool multisample);
  // Main thread: the pause after a name request, and one bank's name request with its progress labels.
  void SettlePause();
  std::int32_t RequestSampleNames(bool multisample, long bankId, int count, const char* label, const char* progress);
  // Posts the section's parameter-properties event through the dispatcher. Any thread.
  void PostPropsChanged(ISection* section, int id);

  CHfcWindow* m_parentWindow = nullptr;
  const std::uint8_t m_modelVariant = 0;
  CHUNK_SETUP m_setupData{};
  // The switches' part of the bank chunk's filter, and the setup and board it was built from (model lock).
  struct SSetupFilter {
    bool built = false;
    bool tessel = false;
    CHUNK_SETUP setup{};
    FXBFILTERINFO filter{};
  };
  SSetupFilter m_setupFilter;
  TLargeBlockPtr<CHUNK_REMOTESYNTH> m_image;
  CSoundLoadCopy m_soundCopy;  // what a stream of one sound is read into
  // The bank chunk's block archives of the last save: a save compresses only the blocks changed since.
  CBlockArchiveCache m_chunkArchives;
  std::unique_ptr<CProgramStorage> m_storage;
  mutable CModelLock m_modelLock;
  CCompleteImage m_complete;
  // What the synthesizer dumps while a host's restore runs (model lock).
  CDumpsBesideRestore m_besideRestore;
  CRestoringImage m_restoring;  // the image a host's restore sends
  CImageBankState m_banks;      // model lock
  CStateProbe m_stateProbe;     // what the synthesizer answers of its state while a restore asks
  CRecordOrigins m_origins;     // model lock
  std::atomic<std::uint64_t> m_storedWrites{0};
  CStoredBlocks m_blocks;  // model lock
  // The global data and the current-state area as the last stamp read them (model lock).
  CAreaFingerprint m_globalPrint;
  CAreaFingerprint m_currentPrint;
  std::atomic<bool> m_savedNoticeAsked{false};
  std::atomic<std::uint64_t> m_savedWrites{0};  // every write NoteSavedWrite counted
  // BeginUtility and ExecCommand, as the user's commands begin.
  std::atomic<std::uint64_t> m_userCommands{0};
  // The host's write running, on which thread, and whether another thread asked for the notice meanwhile.
  std::atomic<bool> m_hostWriting{false};
  std::atomic<std::thread::id> m_hostWriter{};
  std::atomic<bool> m_otherWrote{false};
  std::atomic<bool> m_hostWriteKept{false};
  // The thread applying the plug-in's own selection, while it does (PutCurSound).
  std::atomic<std::thread::id> m_ownSelectionApplier{};
  long m_savedNoticeTimer = 0;  // runs from the first write of a notice period to its notice
  CCarriedBanks m_carried;      // model lock
  // The set the trailer of the host's chunk being restored recorded, as read, and the banks whose data an earlier
  // project left that it holds none in (main thread).
  std::uint32_t m_restoreWord = 0;
  ImageBankSet m_restoreDropped = 0;
  // The records of the project's banks that the restore kept as the synthesizer sent them (model lock).
  SImageRecordFlags m_restoreKept;
  SSendLimit m_sendLimit;  // main thread

  CSetupSectionImpl m_setup;
  CGlobalSectionImpl m_global;
  CDrumKitSectionImpl m_drumKit;
  CFormantMotionSectionImpl m_formantMotion;
  CRTCSectionImpl m_rtc;
  CAutomationSectionImpl m_automation;
  CProgPlaySectionImpl m_progPlay;
  CProgEditSectionImpl m_progEdit;
  CCombiPlaySectionImpl m_combiPlay;
  CCombiEditSectionImpl m_combiEdit;
  CMultiSectionImpl m_multi;

  CBankListImpl m_programs;
  CBankListImpl m_combinations;
  CBankListImpl m_songs;
  std::vector<std::uint8_t> m_songControl;
  CExBankManager m_exBanks;
  CStringConverterEnumPlexaRTCName m_plexaRTCName;
  CStringConverterEnumDKit m_drumKitName;
  SAuditionState m_audition;  // main thread
  std::atomic<bool> m_auditioning{false};

  std::unique_ptr<IAsyncDispatch> m_dispatch;
  long m_settleTimer = 0;
  long m_programDumpTimer = 0;
  long m_linkLostTimer = 0;  // runs while a lost link waits for the transfer under way to end
  long m_refusedTimer = 0;   // runs while a transfer of refused dumps is under way, to tell it once it has ended
  std::atomic<bool> m_refusedTimerAsked{false};

  mutable CHfcCriticalSection m_sinkLock;
  std::vector<IRemoteSynthSink*> m_sinks;
  std::vector<IRemoteSynthMIDISink*> m_midiSinks;
  std::atomic<IRTMIDISink*> m_rtMidiSink{nullptr};  // read on the MIDI read thread

  std::unique_ptr<IRemoteMIDI> m_midi;
  CRemoteMIDIImpl* m_transport = nullptr;  // m_midi when it is the real transport
  std::unique_ptr<IRemoteAudio> m_audio;
  std::unique_ptr<IRemoteSynthBulk> m_bulk;

  std::atomic<bool> m_connected{false};
  std::atomic<bool> m_attempted{false};
  std::atomic<bool> m_standalone{false};
  bool m_autoLoaded = false;
  bool m_pcmSetUnsetAtAutoLoad = false;
  std::atomic<bool> m_recallPending{false};
  // The user cancelled a transfer of this connection: a host's restore is kept, not sent, until the image and the
  // synthesizer are brought together (main thread).
  bool m_sendsStoppedByUser = false;
  bool m_loadLeftSynthPartly = false;  // main thread: the last load's live send failed
  bool m_loadCancelled = false;        // main thread: the last load's send was cancelled
  // What the user is still to be told of a restore kept unsent (main thread).
  std::string m_restoreNotice;
  // What the user is still to be told of the songs the last restore or recall sent and the synthesizer did not take
  // (main thread).
  std::string m_restoreLacked;
  // What the synthesizer sent over a pending project and was left out (any thread).
  CRefusedDumps m_refusedDumps;
  // Transfers of the editor's own running (a command, a connection), and what they ask the synthesizer to send
  // (PackAsked): the dumps that answer them are taken even over a pending project's banks, and nothing else is.
  // Written on the main thread, read on the MIDI read thread.
  std::atomic<int> m_ownTransfers{0};
  std::atomic<std::uint64_t> m_askedDumps{0};
  // What the editor's command running took from the synthesizer (model lock).
  CRefusedDumps::SDumps m_ownTaken;
  // Of the command running (model lock): what was refused before it brought the image and the synthesizer in step,
  // and the records it sent that the synthesizer did not take. Told by its end words.
  CRefusedDumps::SDumps m_commandRefused;
  CRefusedDumps::SDumps m_notTaken;
  int m_storagePCMSet = 0;
  std::atomic<bool> m_modeVisit{false};
  std::atomic<bool> m_sendingAll{false};
  std::atomic<int> m_virtualMode{0};
  std::atomic<int> m_soundMode{0};
  std::atomic<unsigned> m_masterVolume{kMaxMasterVolume};
  EXTCTLSTATE m_extCtlState{0, 0, 0};
  int m_substitutedProgramBank = -1;
  RTCSTAT m_savedRTCState{};
  int m_autoLoadPCMSet = -1;
  EParameterVersion m_autoLoadVersion = kParamVersion2;
  int m_localControl = 0;  // 0 untouched, 1 the editor switched it on, 2 off
  // The last SaveFile's problem for the user. Main thread.
  std::string m_saveProblem;
};

}  // namespace Z6200
