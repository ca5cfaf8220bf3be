#pragma once
// The plug-in object: the one object a VST 2 host sees. It owns the plug-in's message thread and
// on it the remote synthesizer, the dispatcher and the editor; it holds the single-instance lock
// and tells hosts apart by their product string.
//
// Threads: the host's thread creates, initialises and closes the object and calls the
// dispatcher; dispatcher opcodes that touch the model are handed to the message thread and
// waited for (the audio calls never wait for it); notifications and dispatcher events run on
// the message thread. MIDI crosses threads only through three fifos that a worker thread of its
// own empties: host MIDI (audio thread), editor MIDI (message thread) and synthesizer MIDI (MIDI
// read thread).

#include "model/Mode.h"
#include "platform/AsyncDispatch.h"
#include "platform/LoopWake.h"
#include "platform/MessageThread.h"
#include "platform/XEvent.h"
#include "platform/XThread.h"
#include "plugin/AudioEffectX.h"
#include "plugin/CAtomicInstance.h"
#include "plugin/CAutomationOrder.h"
#include "plugin/CHandedChunks.h"
#include "plugin/CRestoreEcho.h"
#include "plugin/CMidiFifo.h"
#include "plugin/ExitGuard.h"
#include "plugin/Z62VstIdentity.h"
#include "plugin/Z62VstParts.h"
#include "remote/synth/IRemoteSynth.h"
#include "remote/audio/RemoteAudioImpl.h"
#include "sections/SectionServices.h"
#include "stream/AudioOut.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class Z62Vst : public IXThreadProc,
               public AudioEffectX,
               public Z6200::IRemoteSynthSink,
               public Z6200::IRTMIDISink,
               public IAsyncDispatchHandler,
               public Z6200::IPlugInHostInfo,
               public Z6200::IRemoteAudioOwner,
               public IAudioOutOwner,
               public IOPBFWStreamHost,
               public IExitClosable {
public:
  static constexpr int32_t kNumPrograms = 128;
  static constexpr int32_t kNumParams = 16;
  static constexpr int32_t kMidiFifoSize = 1024;
  static constexpr int kNumNoteRows = 17;
  // Until the option board reports one, the initial delay assumed with a device.
  static constexpr int32_t kDefaultLatency = 1800;
  // The setup's latency display text.
  static constexpr int kSetupAudioLatency = int(0x8000B600u);
  // Main-thread events the object posts to itself.
  static constexpr long kEventConnect = 1;
  static constexpr long kEventCreateStream = 2;
  // The shortest time between two takes of host automation into the model: values set meanwhile
  // are taken together, the last of each.
  static constexpr long kAutomationPeriodMs = 20;

  // Host's thread. Makes nothing yet.
  Z62Vst(audioMasterCallback audioMaster, const SZ62VstIdentity& identity, IZ62VstParts& parts);
  // Host's thread (the host's close), or the message thread (a host that closes from inside a callback made there).
  // Returns once no chunk call of another thread is inside: those waiting for the message thread are answered with
  // no chunk, the others end as they would, each bounded by what it waits for.
  ~Z62Vst() override;

  // Host's thread (the entry). Fills in what the host reads of the record: channels, flags, identity. Takes no
  // lock and starts no thread: scanners make instances only to read this, and some never close them.
  void Describe();
  // Host's thread. Brings the object into service: takes the single-instance lock, makes the parts, starts the
  // message and MIDI threads and posts the connection. False when it did not start; the caller then takes down
  // whatever it made (Uninitialize).
  bool Initialize();
  // Host's thread. Starts the object at its first activation or real use (StartsTheInstance); a refused or
  // failed start is tried once, leaves the object inert and holding nothing. True while in service. A call of
  // another of the host's threads that needs what the start makes waits for its end meanwhile (EnterCall).
  bool EnsureStarted();
  // Whether a dispatcher opcode puts the object to use: mains on, a chunk either way, a program change, the editor.
  static bool StartsTheInstance(int32_t opcode, intptr_t value);
  // Host's thread. Takes it out of service; lets no exception escape.
  void Uninitialize();
  // The exit's hook (ExitGuard): takes it out of service as Uninitialize does, for a host that leaves without
  // closing it; every later host call but the close answers 0 and does nothing.
  void CloseForExit() override;
  bool IsOwnThread() const override { return m_messageThread && m_messageThread->IsCurrent(); }
  // Any thread. The host callback; made by the start's own threads, it is marked as the start waiting in the host.
  intptr_t CallHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0) override;

  // Host's thread. Hands the opcodes that touch the model or the editor to the message thread.
  intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;
  // Any thread. Runs fn on the message thread and waits for it: inline when already there or
  // when there is no message thread. False when it could not run.
  bool RunOnMessageThread(const std::function<void()>& fn,
                          CMessageThread::EHostCall kind = CMessageThread::EHostCall::kModel);
  // The editor's own calls, which run in a transfer's progress window over the open editor; the others wait.
  static bool IsEditorCall(int32_t opcode);

  // Identity answers (host's thread).
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  int32_t getVendorVersion() override { return kZ62VstVendorVersion; }
  int32_t canDo(char* text) override;
  bool keysRequired() override { return true; }
  intptr_t vendorSpecific(int32_t, intptr_t, void*, float) override { return 0; }
  int32_t getPlugCategory() override;
  bool getInputProperties(int32_t index, VstPinProperties* properties) override;
  bool getOutputProperties(int32_t index, VstPinProperties* properties) override;

  // Host automation: the automation section's 16 parameters. Host's main or audio thread, so
  // both only touch a cache and never wait: the value reaches the model from the message
  // thread (FlushAutomation), which a set wakes without a lock, and the cache follows the model
  // there whenever the model reports a change.
  void setParameter(int32_t index, float value) override;
  // Host's main or audio thread.
  float getParameter(int32_t index) override;
  // Message thread (woken by a set or a model change, and before every opcode it runs). Writes
  // the values the host set since the last call into the model, changed ones only, then
  // refreshes the cache. Values set after a write of the host's still kept wait for its run.
  void FlushAutomation();
  // Message thread (the texts below).
  void getParameterLabel(int32_t index, char* text) override;
  void getParameterDisplay(int32_t index, char* text) override;
  void getParameterName(int32_t index, char* text) override;

  // Programs: the 128 sounds of the current bank. Message thread.
  int32_t getProgram() override;
  void setProgram(int32_t program) override;
  void setProgramName(char*) override {}
  void getProgramName(char* text) override;
  bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;

  // Chunks through the remote synthesizer's streams. Message thread.
  int32_t getChunk(void** data, bool isPreset) override;
  int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override;

  // Host audio thread. Queues the block's MIDI for the worker and stamps the block.
  int32_t processEvents(VstEvents* events) override;
  // Sees each MIDI event processEvents queued, on the host's audio thread (diagnostics). Host's
  // thread, while no block is processed; a null proc removes it.
  using MidiInObserverProc = void (*)(void* refCon, const VstMidiEvent& event);
  void SetMidiInObserver(MidiInObserverProc proc, void* refCon);
  // Host audio thread (the accumulating call of old hosts): stamps the block only.
  void process(float** inputs, float** outputs, int32_t frames) override;
  // Host audio thread. The stream's block, or silence without a stream.
  void processReplacing(float** inputs, float** outputs, int32_t frames) override;
  // Host's thread. Blocks MIDI in every direction; the audio is not bypassed (answers false).
  bool setBypass(bool bypass) override;
  bool IsBypassed() const { return m_bypass.load(std::memory_order_relaxed); }
  // Host's thread; resume also from the option-board device after a buffer change.
  void suspend() override;
  void resume() override;
  void setSampleRate(float sampleRate) override;
  void setBlockSizeAndSampleRate(int32_t blockSize, float sampleRate) override;
  // Host's or message thread. Reports the initial delay to the host.
  void setLatency();
  // Host's thread. The host's rate, and the delay it gives; before the start, or while another thread starts the
  // object (started false), without reading the synthesizer or the model, which the start makes.
  void SetSampleRate(float sampleRate, bool started);
  void SetLatency(bool started);
  // Message or host thread (through the remote synthesizer's audio link).
  virtual void setCpuLoad(int load);
  // Any thread. The current host block's time in microseconds, whole milliseconds.
  int64_t GetBlockTimeStamp() const { return m_blockTimeStamp.load(std::memory_order_relaxed); }

  // MIDI into the fifos; each returns at once (a full fifo drops the message).
  // Message thread: MIDI the user plays in the editor.
  void MidiInFromGUI(uint8_t status, uint8_t data1, uint8_t data2);
  // MIDI read thread: synthesizer MIDI for the host, while MIDI out to the host is on.
  void MidiInFromTarget(uint8_t status, uint8_t data1, uint8_t data2);
  // Host audio thread. Does not wake the worker (nothing calls it; processEvents fills the fifo).
  void MidiInFromMaster(uint8_t status, uint8_t data1, uint8_t data2, uint32_t time);
  // Any thread. The synthesizer's global MIDI channel (0 to 15); 0 without a synthesizer.
  int GlobalMidiChannel();
  // Host's thread. Hands the editor's file flow to the message thread and returns at once: the
  // flow's dialog runs there while the host's thread goes on, once a transfer under way (the
  // connection's receive-all) has ended.
  void RunFileFlow(EZ62VstFileFlow flow);
  // Any thread, before the close. The standalone host quits: the running transfer ends as at the close, and no later
  // one starts, so that a host call held behind it (the editor's open during the start-up's receive-all) returns.
  void AbortForQuit();

  // Sounding notes: note-ons minus note-offs per channel row (0 to 16) and note. Any thread.
  void NoteOn(int channel, int note, int velocity, int64_t time);
  void NoteOff(int channel, int note, int64_t time);
  // The sum over the rows whose bit is set in channelMask.
  int GetNoteInfo(int note, uint32_t channelMask) const;

  // MIDI worker thread: waits for the wake event, then empties the three fifos.
  void* ThreadProc() override;
  // MIDI worker thread. One pass over a fifo; each answers the entries it removed. A channel of
  // 0 or more replaces every message's channel, -1 keeps it.
  int MidiProcFromMaster(CMidiFifo* fifo, int channel);
  int MidiProcFromGUI(CMidiFifo* fifo, int channel);
  int MidiProcFromTarget(CMidiFifo* fifo, int channel);

  int GetNumInputs() const { return m_effect.numInputs; }
  int GetNumOutputs() override { return m_effect.numOutputs; }
  bool IsInst() override { return m_bInst; }
  // Any thread.
  int GetAudioOutCh() override { return m_audioOutCh.load(std::memory_order_relaxed); }

  // The audio link's owner (message thread): the option board's device object, and its
  // processor-load setting for the stream.
  IAudioOut* CreateAudioOut() override { return AudioOutCreate(this); }
  void SetCpuLoad(int load) override { setCpuLoad(load); }

  // Host detection (host's thread first, then any thread).
  void CheckHost();
  // Asks the host each time.
  bool isStandalone();
  bool IsHostStandalone() override;
  bool IsHostAUWrapper() override;
  bool IsHostRTASWrapper() override;
  static int32_t CheckHostSetChunkBaseCount(const char* product, int32_t vendorVersion);
  static int32_t CheckHostGetChunkBaseCount(const char* product, int32_t vendorVersion);
  int32_t GetSetChunkBaseCount() const { return m_setChunkBaseCount; }
  int32_t GetGetChunkBaseCount() const { return m_getChunkBaseCount; }

  // Remote-synthesizer notifications (message thread).
  void OnRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth*, bool connected, bool attempted) override;
  void OnRemoteSynthExtCtlStateChanged(Z6200::IRemoteSynth*, const Z6200::EXTCTLSTATE&) override {}
  void OnRemoteSynthMasterVolumeChanged(Z6200::IRemoteSynth*, unsigned) override {}
  void OnRemoteSynthModeChanged(Z6200::IRemoteSynth*, int mode) override;
  void OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth*, const Z6200::SOUNDINDEX&) override { AutomationStale(); }
  void OnRemoteSynthBankListChanged(Z6200::IRemoteSynth*, Z6200::eMode, const Z6200::SOUNDINDEX&) override {}
  void OnRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth*, bool) override {}
  virtual void OnRemoteSynthMIDIBroken(Z6200::IRemoteSynth*) {}
  void OnRemoteSynthProgOSCModeChanged(Z6200::IRemoteSynth*, int) override {}
  void OnRemoteSynthBeginUIUtility(Z6200::IRemoteSynth*) override;
  void OnRemoteSynthEndUIUtility(Z6200::IRemoteSynth*, bool) override;
  void OnRemoteSynthSeqStateChanged(Z6200::IRemoteSynth*, bool) override {}
  void OnRemoteSynthAudioConnectionStateChanged(Z6200::IRemoteSynth*, bool connected) override;
  void OnRemoteSynthPLEXAUserGEChanged(Z6200::IRemoteSynth*, int) override {}
  void OnRemoteSynthPCMVersionChanged(Z6200::IRemoteSynth*, int) override {}
  void OnRemoteSynthImageChanged(Z6200::IRemoteSynth*) override { NoteStateChanged(); }
  void OnRemoteSynthSavedStateMayHaveChanged(Z6200::IRemoteSynth*) override { NoteStateMayHaveChanged(); }

  // Message thread. Something a save carries may have changed: the host hears of it with audioMasterUpdateDisplay,
  // which hosts take as "the plug-in's state changed" (they mark their project modified) and which makes them refresh
  // program names, when the saved state's stamp differs from the one it knows, that of its last restore or of the
  // last change it was told of (a save of a state it was not told of does not make it known: hosts save for backups
  // and undo steps too). Coalesced: one call from the next pass of the message thread, made with no lock
  // held, however many changes came before it. Changes the host made itself (its chunk, its automation) are not told
  // back: a project just restored would otherwise count as modified. An edit (a value changed on a page or on the
  // synthesizer) or the saved mode changed is told at once (NoteStateChanged); every write of the image reaches the
  // remote synthesizer's count, which sends one notice a period (NoteStateMayHaveChanged), so that a change no handler
  // tells is told all the same, and a transfer's hundreds of dumps give a handful of notices.
  void NoteStateChanged() { QueueStateNotice(); }
  void NoteStateMayHaveChanged() { QueueStateNotice(); }
  void QueueStateNotice();
  // Message thread, what the host holds. NoteHostHoldsState: the state as it is now (its restore of the whole state).
  // NoteHostSavedState: the state as stamp, taken by HostStampNow before its save of the whole state (a bank chunk)
  // was written, when the host knew it and nothing was written meanwhile or no change waits for its notice; a state
  // it did not know is told, against the save (a preset holds no banks and settles nothing). NoteHostWrote: after the
  // host's own write of a part (a preset, automation), with the stamps before and after it: the state after it when the
  // host held the one before and no other thread wrote meanwhile, else the change it was not told of is told.
  void NoteHostHoldsState();
  void NoteHostSavedState(std::uint64_t stamp, std::uint64_t writes);
  void NoteHostWrote(std::uint64_t before, std::uint64_t after, std::uint64_t writes, bool othersWrote);
  // What the host holds is its restored project, without a write another thread made beside it: no stamp known is
  // its, so the next notice is told, and the host's next write too.
  void NoteHostSaveLacksWrites();
  // The host saved its project during a restore's run, before its writes kept after that restore ran: its save holds
  // the restored project, and each of those writes is judged against it by the state's stamp (one that changes nothing
  // is told nothing).
  void NoteHostSaveBeforeOwnWrites();
  // The saved state's stamp now, and the synthesizer's write count (IRemoteSynth::SavedWrites) read before it.
  std::uint64_t HostStampNow(std::uint64_t& writes);
  // Message thread. Whether a restore the host has given waits to run (shown pending, kept, or kept for the start): a
  // notice that finds one waits for its end (JudgeNoticeAfterRestore, at the end of every restore the host makes).
  bool HostRestoreWaits();
  void JudgeNoticeAfterRestore();
  // The host holds the state of stamp, as it was at the write count writes.
  void SettleHost(std::uint64_t stamp, std::uint64_t writes);
  // Whether a preset or values the host gave have still to run (its kept writes).
  bool HostWritesWait();
  // Tests: runs on the message thread inside each of the host's own writes of a part or of its project, after it
  // wrote, before it is judged (a dump landing then). Set on the message thread.
  void SetHostWriteProbe(std::function<void()> probe) { m_hostWriteProbe = std::move(probe); }
  // Tests: whether a host's restore has still to run to its end: kept for later, or running on after the host's call
  // returned (its send had begun), or a kept write of the host's runs.
  bool RestoreUnended() {
    std::lock_guard guard(m_chunkCallLock);
    return m_pendingRestore[0] != nullptr || m_pendingRestore[1] != nullptr || m_keptWritesRunning.load() > 0;
  }
  // Tests: runs on the host's thread as a project's restore it kept is about to replace the one kept before (a
  // thread the scheduler leaves there). Set before the restores.
  void SetKeptRestoreProbe(std::function<void()> probe) { m_keptRestoreProbe = std::move(probe); }

  // MIDI read thread. Counts notes, passes the message to the host and the editor.
  void OnRTMIDIIn(int64_t time, const void* bytes, unsigned length) override;
  // Message thread.
  void SetMIDIOUTtoDAW(bool on) override { m_midiOutToDaw.store(on, std::memory_order_relaxed); }
  // Message thread.
  void SetAudioOutCh(int channel) override { m_audioOutCh.store(channel, std::memory_order_relaxed); }

  // Message thread. The object has no dispatcher timers.
  void OnAsyncTimer(long) override {}
  // Message thread. Event 1 connects, event 2 creates the option-board stream.
  void OnAsyncEvent(long eventId, long param) override;

  // The option-board stream's view of the plug-in: the base classes' sample rate and initial delay.
  float GetStreamHostSampleRate() override { return getSampleRate(); }
  void SetStreamHostInitialDelay(int frames) override { setInitialDelay(frames); }

  // Any thread: the remote synthesizer's mode (low byte). Message thread: a mode switch.
  int GetMode() const;
  void SetMode(int mode);

  // Tests: runs on a host's thread right after one of its calls has left the calls inside (LeaveChunkCall), given its
  // opcode; a close of another thread may delete the object from then on, so nothing of it is touched after. Shared
  // by every instance: set and cleared while no host call is inside.
  static void SetCallLeftProbe(std::function<void(int32_t opcode)> probe);

  // Tests: the clock the host's echo of its restore is timed by (CRestoreEcho). Set on the host's thread before its
  // first restore.
  void SetRestoreEchoClock(CRestoreEcho::Clock clock) { m_restoreEcho.SetClock(std::move(clock)); }

  // Bank-select memory: entry 0 for the global channel, entry t for sequencer track t; 0xFF = none.
  struct SBankSelect {
    uint8_t msb;
    uint8_t lsb;
  };
  static constexpr int kNumBankSelects = 16;
  // Any thread.
  SBankSelect GetBankSelect(int entry) const;
  // Any thread; entries outside 0 to 15 are ignored.
  void SetBankSelect(int entry, SBankSelect value);
  // MIDI worker thread. Stores a bank-select controller value (0 the MSB, 32 the LSB) alone,
  // so that a reset of the other byte on the message thread is kept.
  void StoreBankSelect(int entry, uint8_t controller, uint8_t value);

  bool GetMIDIOUTtoDAW() const { return m_midiOutToDaw.load(std::memory_order_relaxed); }
  // The remote synthesizer this object made; null without one. Message thread.
  Z6200::IRemoteSynth* GetRemoteSynth() const { return m_pRemoteSynth; }
  bool IsInitialised() const { return m_bInitialised; }
  // Any thread: the host's chunk calls of other threads inside the object now, and its calls waiting for the start.
  int ChunkCallsInside();

private:
  void ResetBankSelect(int entry);
  // Host's threads: how a call entered. It is counted as inside (until LeaveChunkCall) before it waits for anything,
  // so that the close waits for it or answers it: a call of another thread than the message thread that is handed to
  // it (handedOver: a chunk call, a program change, a read of a name or a text) for its whole course, and so the call
  // that makes the start (an editor call excepted, dispatcher), any other call while it
  // waits for the start, and to its end when it goes on in the object after the wait (staysAfterWait: all but the
  // editor's calls, which wait for the message thread, where a close could not leave them to it). Only a call that
  // starts the instance (StartsTheInstance) waits for a start another thread has under way, then runs as it would after
  // it, on what the start made; the start's own threads (its host thread, the message thread it runs on) go on at once,
  // and so does every other call, which then finds nothing started (started false): it needs nothing the start makes,
  // and the host may be waiting for it inside a call the start made to it. The start is bounded by what it makes: the
  // connection runs after it, on the message thread. Nor does any call wait while the start's threads are inside a call
  // to the host, which may be waiting for it: it is answered as before the start (beforeStart), counted to its end, its
  // writes kept.
  struct SEntry {
    bool refused = false;      // the close has begun: the call finds nothing
    bool counted = false;      // inside until it leaves
    bool started = false;      // what a start made is there to read, as it stays while the call is inside
    bool startsNow = false;    // the call makes the start (RunStart)
    bool beforeStart = false;  // it needs the start, whose threads wait in the host (AnswerBeforeStart)
  };
  SEntry EnterCall(bool handedOver, bool startsTheInstance, bool staysAfterWait);
  // The start itself, on the thread whose entry made it.
  bool RunStart();
  // Host's threads (Z62VstChunkCall.cpp), a call that needs the start while its threads wait in the host: a restore
  // or a program change is kept until the start's end, then done after it (RunKeptForStart); a save answers with the
  // restore of its kind kept meanwhile or making the start, else with no chunk, as nothing is held before the start.
  // The other calls, and one that finds the start ended meanwhile (entry updated), are answered by the dispatcher
  // (nullopt).
  std::optional<intptr_t> AnswerBeforeStart(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt,
                                            SEntry& entry);
  // The start's thread at its end, with no lock held: the kept calls are handed to the message thread in their order,
  // as the host's writes held behind a transfer are; a refused instance keeps the restores' bytes (KeptChunk).
  struct SPendingRestore;
  struct SKeptForStart {
    int32_t opcode = 0;
    int32_t index = 0;
    intptr_t value = 0;
    float opt = 0;
    std::shared_ptr<const SPendingRestore> restore;  // a restore's bytes
    CAutomationOrder::Mark order;                    // the automation set after it waits for its run
  };
  void RunKeptForStart(const std::vector<SKeptForStart>& kept);
  // Uninitialize's steps, m_closeLock held. The close that deletes the object first waits for the chunk calls inside.
  void TakeDown(bool deleting = false);
  void ConnectRemoteSynth();
  void CreateStream();
  void ReleaseStream();
  bool NeedsMessageThread(int32_t opcode) const;
  void StartWorker();
  void StopWorker();
  // MIDI worker thread. Sends one message to the synthesizer and echoes it to the editor.
  void ForwardMidi(int64_t time, const tagMidiData& message, int channel, int source);
  // MIDI worker thread. Selects the sound of a host program change on the global channel.
  void SelectSoundFromProgramChange(int program);
  // MIDI worker thread. Selects the sounds of the sequencer tracks listening on channel.
  void SelectTrackSoundsFromProgramChange(int channel, int program);
  // Any thread. Adds delta to a note counter; rows and notes out of range are ignored.
  void CountNote(int row, int note, int delta);
  // Any thread. Counts a note-on or note-off message in row; other messages count nothing.
  void CountNoteMessage(int row, uint8_t status, uint8_t data1, uint8_t data2);
  // MIDI worker or MIDI read thread. Hands a message to the editor's own MIDI queue.
  void Echo(uint8_t status, uint8_t data1, uint8_t data2);
  // The bytes the message thread's last save of the kind handed out, which the host may read until its next save of
  // that kind: only a save writes them, never a restore. The host's other threads have theirs (m_handed).
  std::vector<uint8_t>& ChunkBuffer(bool isPreset) { return isPreset ? m_presetChunk : m_bankChunk; }
  // Message thread. getChunk's save, into buffer.
  int32_t SaveChunk(std::vector<uint8_t>& buffer, void** data, bool isPreset);
  // setChunk's restore, before a notice that waited for it is judged.
  int32_t RestoreChunk(void* data, int32_t byteSize, bool isPreset);
  // Host's threads. A refused instance's chunks: a restore keeps the host's bytes of its kind, a save gives them back
  // unchanged, so that a project that holds the instance loses nothing by saving.
  intptr_t KeptChunk(int32_t opcode, bool isPreset, intptr_t size, void* ptr);
  // The stream type of a preset chunk for the sound mode: program, combination or song.
  static Z6200::FTYPE PresetStreamType(int soundMode);
  // Host's thread (Z62VstChunkCall.cpp). The host's chunk request, which never waits for a transfer on the message
  // thread: while one runs, or begins before the request's turn, the chunk is the last complete image.
  struct SChunkCall;
  intptr_t GetChunkWithoutWaiting(void** data, bool isPreset);
  // Message thread: a transfer began; every waiting chunk request looks again (WakeChunkCalls, any thread).
  void OnTransferBegins();
  // Message thread: the host's automation still pending was set while the transfer held it.
  void OnTransferEnds();
  void WakeChunkCalls();
  // Host's thread (Z62VstChunkCall.cpp): a host restore handed to the message thread, waiting there until it returns,
  // or kept there behind a transfer or a question (a nested run holds it) and answered once its bytes are taken; a
  // chunk request of its kind meanwhile answers with its chunk, which is the host's state. The restore's run forgets
  // it again.
  std::shared_ptr<const SPendingRestore> BeginPendingRestore(bool isPreset, const void* data, intptr_t size);
  void ShowPendingRestore(const std::shared_ptr<const SPendingRestore>& pending);
  // Message thread: the work of a host restore, from the pending copy of its bytes.
  std::function<intptr_t()> RestoreWork(std::shared_ptr<const SPendingRestore> pending, int32_t index, float opt);
  // Hands work to the message thread as a write kept for later: nobody waits for it, and the close drops it unrun.
  // A restore's (pending) replaces a project's restore kept before it and not yet begun.
  void PostKeptCall(std::function<intptr_t()> work, std::shared_ptr<const SPendingRestore> pending = nullptr,
                    CAutomationOrder::Mark order = nullptr);
  // Host's threads: a project's restore is kept (call, not yet run). Only the last state the host gave is its own:
  // the project's restore kept before it and not yet begun is withdrawn, and never runs.
  void ReplaceKeptRestore(const std::shared_ptr<SChunkCall>& call, std::shared_ptr<const SPendingRestore> pending);
  // Message thread: the kept restore of call begins; it is no longer replaced.
  void KeptRestoreBegins(const std::shared_ptr<SChunkCall>& call);
  // The restore of a host's thread that waits for its run, while it runs (message thread): once a transfer begins in
  // it (its send, a receive), the host's thread goes on (LetWaitingRestoreGo, from OnTransferBegins) and the restore
  // runs on as a kept one, the pending restore until its end.
  struct SRestoreWaitedFor {
    std::shared_ptr<SChunkCall> call;
    std::shared_ptr<const SPendingRestore> pending;
  };
  SRestoreWaitedFor m_restoreWaitedFor;
  std::function<intptr_t()> SentRestoreLetsGo(const std::shared_ptr<SChunkCall>& call,
                                              std::shared_ptr<const SPendingRestore> pending,
                                              std::function<intptr_t()> work);
  void LetWaitingRestoreGo();
  void EndPendingRestore(const std::shared_ptr<const SPendingRestore>& pending);
  // Any thread: the pending restore of the kind, which a save meanwhile answers with; a project's notes whether the
  // host wrote after it (m_savedLackingWrites).
  std::shared_ptr<const SPendingRestore> PendingAnswer(bool isPreset);
  // Message thread, as a restore's run ends: whether a save answered with a pending restore lacked the host's writes
  // after it. Those writes are then judged against that save (NoteHostSaveBeforeOwnWrites).
  bool TakeSaveLackingWrites();
  intptr_t SetChunkFromOtherThread(int32_t index, intptr_t value, void* ptr, float opt);
  // What the host reads of the instance besides its chunks: the program, the current bank's program names, the
  // parameters' texts, as the message thread last answered them or read them as a transfer began. The host's calls
  // that read are answered from it while the message thread holds them behind a transfer or a question
  // (Z62VstHostView.cpp); its writes then (a program change) are kept and run after, in their order.
  struct SHostView {
    int32_t program = 0;
    std::array<std::optional<std::string>, kNumPrograms> programNames;
    std::array<std::string, kNumParams> paramNames, paramLabels, paramDisplays;
  };
  // The longest text a host read gets, with its end.
  static constexpr std::size_t kHostTextSize = 256;
  static bool ReadsHostView(int32_t opcode);
  // Message thread: the whole view read anew; one answer noted in it.
  void RefreshHostView();
  void NoteHostViewAnswer(int32_t opcode, int32_t index, intptr_t result, const char* text);
  // Host's threads: whether a call the message thread holds is answered without it, as it is behind the connection
  // too (its receive-all, its "Retry?"): a restore kept then runs after what it received.
  bool HeldForGood(const SChunkCall& call) const;
  // Host's threads: whether a call not yet run waits behind a transfer that holds the message thread without a nested
  // run (the connection with no display, a write of the current sound, a new song, a send waiting for the
  // synthesizer's answer), or behind the host's writes kept and now being run (a restore's send): it is answered
  // without it as a held call is, and a restore kept then runs after what the connection received.
  bool BesideTransfer(const SChunkCall& call) const;
  // Host's threads: a program change kept; message thread: one kept ran. Until every kept change has run the view's
  // program is the last one kept, then the instance's own (a change skipped or refused leaves it).
  // A restore that ran counts as no kept change.
  void NoteProgramChangeKept(intptr_t program);
  // Whether a host's program change kept behind a transfer or a question has still to run.
  bool ProgramChangeKept();
  void NoteProgramChangeRan(bool kept);
  // Host's threads: a kept change withdrawn unrun (a restore replaced) no longer counts.
  void ForgetKeptProgramChange();
  static bool WasKept(SChunkCall& call);
  // Host's threads, or the start's end: a project's restore kept counts as a kept change to the program it leaves,
  // when its chunk tells it.
  void NoteRestoreKept(const SPendingRestore& restore);
  // Host's threads: the view's answer, into the host's text (ptr).
  intptr_t AnswerFromHostView(int32_t opcode, int32_t index, void* ptr);
  // Message thread, as a host's restore has run: the texts of parameters the host was answered from the view since
  // the last such check, when the instance now gives others (the restore's sounds), are told: the host reads again.
  void TellParamTextsChanged();
  // Host's threads, but the message thread: a call of the model handed to the message thread and waited for, unless a
  // nested run holds it there, then answered from the view (a read) or kept (a write).
  intptr_t CallFromOtherThread(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  // A call counted as inside (EnterCall) leaves.
  void LeaveChunkCall();
  // Its thread once it has left: the probe of the tests (SetCallLeftProbe), if any.
  static void CallLeft(int32_t opcode);
  // Host's thread: a chunk call of another thread waits for the message thread; false once the close has begun.
  bool AddChunkCall(const std::shared_ptr<SChunkCall>& call);
  struct SListedCall;
  void RemoveChunkCall(const std::shared_ptr<SChunkCall>& call);
  // Hands work to the message thread for call, unless the close answers it first; false when the thread has ended.
  bool PostChunkCall(const std::shared_ptr<SChunkCall>& call, std::function<intptr_t()> work,
                     CMessageThread::EHostCall kind = CMessageThread::EHostCall::kModel);
  // The close (~Z62Vst): no chunk call enters from now on, those waiting for the message thread are answered with
  // nothing, and a start under way ends before the close reads what it made; the calls that waited for it find the
  // close begun. Then waits until every call inside has left, but for those the message thread runs further down its
  // own stack (a close made on it).
  void ShutChunkCalls();
  void WaitForChunkCalls(bool onMessageThread);
  // Message thread. The model may hold automation values the cache lacks: a flush comes.
  void AutomationStale();
  // Message thread. Program changes and chunk loads wait while the sequencer plays a song.
  bool SongRunsInSequencer();
  // Message thread. The host's own writes into the model: what they change is not told back (NoteStateChanged).
  template <typename Write>
  void HostWrite(const Write& write);
  // The host's own write of a part of the state (a preset, its automation), told back only with a change it does not
  // hold (NoteHostWrote). Message thread.
  template <typename Write>
  void HostWritePart(const Write& write);
  void FlushAutomationValues(uint32_t pending);

  IZ62VstParts& m_parts;
  const SZ62VstIdentity& m_identity;
  std::vector<uint8_t> m_presetChunk;
  std::vector<uint8_t> m_bankChunk;
  bool m_bInst = false;
  bool m_bInitialised = false;
  std::atomic<bool> m_bypass{false};
  std::atomic<bool> m_midiOutToDaw{false};
  std::atomic<int> m_audioOutCh{-1};
  // Guarded by m_chunkCallLock, as the calls' entry is: whether a start was made, and its threads, which are set while
  // it runs; m_startEnded tells its end.
  bool m_startTried = false;
  std::condition_variable m_startEnded;
  std::thread::id m_startThread;
  std::thread::id m_startMessageThread;
  // The calls the start's threads make to the host now, and the calls kept meanwhile (AnswerBeforeStart), in order.
  int m_startInHost = 0;
  std::vector<SKeptForStart> m_keptForStart;
  // The host's bytes of the restore that makes the start, valid until it ends: the state a save meanwhile answers.
  struct SStartRestore {
    const void* data = nullptr;
    intptr_t size = 0;
    bool isPreset = false;
  } m_startRestore;
  // The calls waiting for the start, each woken on its own once per wait (WakeStartWaiters): a second wake of a shared
  // condition would wait for a waiter woken before and not yet running.
  struct SStartWaiter {
    std::condition_variable wake;
    bool woken = false;
  };
  std::vector<SStartWaiter*> m_startWaiters;
  void WakeStartWaiters();
  // The start was refused (or failed): the instance stays inert, keeping the host's chunks (KeptChunk).
  bool m_refused = false;
  // A refused instance's chunks, bank and preset: the host's last restore of each kind. Guarded by m_keptLock; the
  // host may save and restore on different threads.
  std::mutex m_keptLock;
  std::shared_ptr<const std::vector<uint8_t>> m_kept[2];
  // What the last save of each kind on each of the host's threads handed out, but for the message thread's own.
  CHandedChunks m_handed;
  // Message thread. The mode the last save carried or would carry (Z6200::SavedModeOf), -1 before the first.
  int m_savedMode = -1;
  // Held from the start to Uninitialize.
  std::unique_ptr<CAtomicInstance> m_pAtomicInstance;
  std::unique_ptr<CMessageThread> m_messageThread;
  Z6200::IRemoteSynth* m_pRemoteSynth = nullptr;
  IAsyncDispatch* m_pDisp = nullptr;
  IZ62VstEditor* m_pEditor = nullptr;  // the base classes own it as their editor
  std::unique_ptr<IZ62VstSynthModel> m_pModel;
  // Written by the audio thread, read by the worker.
  std::atomic<int64_t> m_blockTimeStamp{0};
  std::unique_ptr<CMidiFifo> m_pMasterFifo;
  std::unique_ptr<CMidiFifo> m_pGUIFifo;
  std::unique_ptr<CMidiFifo> m_pTargetFifo;
  std::atomic<MidiInObserverProc> m_midiInObserver{nullptr};
  void* m_midiInObserverRefCon = nullptr;  // written before the proc is published
  std::atomic<int32_t> m_noteCounters[kNumNoteRows][128] = {};
  struct SAtomicBankSelect {
    std::atomic<uint8_t> msb{0};
    std::atomic<uint8_t> lsb{0};
  };
  SAtomicBankSelect m_bankSelect[kNumBankSelects];
  // Written once on the message thread after the stream is made; read by the audio thread.
  std::atomic<IOPBFWFsConvertManager*> m_pStream{nullptr};
  // The remote synthesizer's last connection report (message thread): a stream made after it
  // starts converting at once.
  bool m_synthConnected = false;
  std::atomic<float> m_pendingSampleRate{0};
  // The base's rate for the worker, which must not read the host's plain copy.
  std::atomic<float> m_midiSampleRate{44100.f};
  // The automation cache: the host's values and the bits of those not yet in the model.
  std::atomic<float> m_paramValues[kNumParams] = {};
  std::atomic<uint32_t> m_paramPending{0};
  // The host's sets in its order with its kept writes: a set after one waits in the cache until it has run.
  const std::shared_ptr<CAutomationOrder> m_automationOrder = std::make_shared<CAutomationOrder>();
  // Runs FlushAutomation on the message thread; raised when m_paramPending gains its first bit,
  // and when the model reports a change while the cache is not already marked stale.
  CLoopWake m_automationWake;
  bool m_automationStale = true;  // message thread; the first flush reads the model
  // Message thread: the bits pending as the last transfer ended, which the host set while it held them.
  uint32_t m_paramKeptBesideTransfer = 0;
  XEvent m_workerEvent;
  XThread m_workerThread;
  std::atomic<bool> m_workerRun{false};
  std::atomic<int32_t> m_reportedLatency{0};
  // What CheckHost finds, on the starting thread or on any host thread that asks first: the same answers, written by
  // whichever threads ask before the first has told them (m_hostChecked, released last).
  std::atomic<bool> m_hostIsStandalone{false};
  std::atomic<bool> m_hostIsAUWrapper{false};
  std::atomic<bool> m_hostIsRTASWrapper{false};
  std::atomic<bool> m_hostChecked{false};
  int32_t m_setChunkSkipCount = 0;
  std::atomic<int32_t> m_setChunkBaseCount{0};
  // Set also by a save answered on the host's thread: posted to the message thread, it could outlive the object.
  std::atomic<int32_t> m_getChunkSkipCount{0};
  std::atomic<int32_t> m_getChunkBaseCount{0};
  // The host's echo of its restore (CRestoreEcho): timed on the host's calls in dispatcher, armed as a restore runs,
  // taken by the next program change that runs. Message thread but for the timing.
  CRestoreEcho m_restoreEcho;
  void ArmRestoreEcho();
  // Whether a program change to program is that echo. Ends the watch either way.
  bool TakeRestoreEcho(int32_t program);
  // Message thread: a call to tell the host is queued;
  // the stamp of the saved state the host knows (0: not known), and of its last save while a change waited for its
  // notice (0: none); the host's own writes running.
  bool m_stateChangeQueued = false;
  bool m_noticeAfterRestore = false;  // a notice waits for the host's restore (HostRestoreWaits) to have run
  std::uint64_t m_hostStateStamp = 0;
  std::uint64_t m_hostSavedMeanwhile = 0;
  // m_hostSavedMeanwhile for a save that holds no stamp known (NoteHostSaveLacksWrites).
  static constexpr std::uint64_t kSaveLackingWrites = ~std::uint64_t{0};
  // The host's last save, m_hostSavedMeanwhile, was made before its writes that ran since
  // (NoteHostSaveBeforeOwnWrites).
  bool m_hostSaveBeforeOwnWrites = false;
  std::uint64_t m_hostSettledWrites = 0;  // the synthesizer's write count when m_hostStateStamp was settled
  int m_hostWrites = 0;
  std::function<void()> m_hostWriteProbe;
  // Set when the close begins: the host is told nothing more while it takes the plug-in down.
  std::atomic<bool> m_closing{false};
  // Set when the exit's hook closes the instance: the host's calls do nothing from then on.
  std::atomic<bool> m_exited{false};
  // Held while the object is taken out of service: the host's close and the exit's hook take turns.
  std::mutex m_closeLock;
  // Guards the host calls' entry, the start's state above and the lists below. A call entered before the close shut
  // the entry reads the message thread, the start flag and the parts as the close leaves them only once it has left.
  std::mutex m_chunkCallLock;
  std::condition_variable m_chunkCallLeft;
  bool m_chunkCallsShut = false;
  // The host's calls of other threads handed to the message thread and still inside the object, a refused instance's
  // too, and the calls waiting for the start: a host that closes the instance on one thread while another restores,
  // saves, changes the program or reads a name must not delete the object under that call's last steps.
  int m_chunkCallsInside = 0;
  // Message thread: the chunk calls it runs now.
  int m_chunkCallsRunning = 0;
  // The chunk calls waiting for the message thread, one per host thread that saves or restores.
  std::vector<std::shared_ptr<SChunkCall>> m_chunkCalls;
  // The host's restores shown pending, a project's and a preset's: a preset given during a project's run goes over it
  // and leaves it the project's save, a project given later goes over both.
  std::shared_ptr<const SPendingRestore> m_pendingRestore[2];
  // A project's save answered from a pending restore's bytes lacked what the host wrote after that restore (a value,
  // a preset), which runs after it: taken as the restore's run ends (TakeSaveLackingWrites).
  bool m_savedLackingWrites = false;
  // The project's restore kept and not yet begun, which a later one replaces.
  std::shared_ptr<SChunkCall> m_keptRestore;
  std::shared_ptr<const SPendingRestore> m_keptRestoreBytes;
  // The restores' order as they are shown pending (SPendingRestore::order), and the latest one kept so far.
  std::uint64_t m_restoreOrder = 0;
  std::uint64_t m_keptRestoreOrder = 0;
  // Held by a host's thread from its restore's showing to its posting: the message thread gets them in that order.
  std::mutex m_restoreOrderLock;
  std::function<void()> m_keptRestoreProbe;
  // Message thread writes: the host's kept writes it runs now. The calls made meanwhile do not wait for them.
  std::atomic<int> m_keptWritesRunning{0};
  // Written on the message thread, read on the host's; never held while waiting.
  std::mutex m_hostViewLock;
  SHostView m_hostView;
  int m_keptProgramChanges = 0;            // not yet run
  std::uint32_t m_paramTextsAnswered = 0;  // the parameters whose texts the view answered (TellParamTextsChanged)
};

// The entry's creation step: a constructed and initialised plug-in, or null (deleted again).
// Host's thread; lets no exception escape.
AEffect* J7EditorCreateEffectInstance(audioMasterCallback audioMaster, const SZ62VstIdentity& identity,
                                      IZ62VstParts& parts);
// The entry: null for a null callback or a host that reports VST version 0.
AEffect* Z62VstPluginMain(audioMasterCallback audioMaster, const SZ62VstIdentity& identity, IZ62VstParts& parts);
