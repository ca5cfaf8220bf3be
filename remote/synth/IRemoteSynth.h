#pragma once
// The remote synthesizer as its users see it and the listener interfaces it calls back (the handlers the MIDI
// transport calls for received messages are the link's, in remote/link/IRemoteMIDICallback.h). Pure interfaces only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "remote/link/IRemoteMIDICallback.h"
#include "remote/synth/RemoteSynthTypes.h"

struct MIDIDevKey;
struct AudioDevKey;
class CHfcWindow;

namespace Z6200 {

// The synthesizer's mode byte: 0 and 1 combination, 2 and 3 program, 4 sequencer, higher global.
enum eMode : int;
// Program bank numbers (model/RemoteImage.h) and the origin of a change (the model's; 4 the
// editor's own MIDI, 6 the host's MIDI).
enum eBankID : std::int32_t;
enum eChgSource : std::int32_t;
// Stream types: 2 the bank chunk, 8 the current program, 9 the current combination, 10 the
// current song.
enum FTYPE : std::int32_t;
// Records of the transport, passed by pointer only.
struct MODEANDSTATE;
struct DEVICEINQUIRYDATA;
struct SMSDSBankDumpInfo;
enum BankMapSetting : std::int32_t;
enum ePCMSET : std::int32_t;

class IBankList;
class ISection;
class ISoundSection;
class IGlobalArraySection;
class IStringConverter;
class CExBankManager;
class IRemoteAudio;

class IRemoteSynth;
class IRemoteMIDI;

// The fourteen notifications of the remote synthesizer. Main thread, under its sink lock.
class IRemoteSynthSink {
public:
  virtual ~IRemoteSynthSink() = default;
  virtual void OnRemoteSynthConnectionStateChanged(IRemoteSynth* synth, bool connected, bool attempted) = 0;
  virtual void OnRemoteSynthExtCtlStateChanged(IRemoteSynth* synth, const EXTCTLSTATE& state) = 0;
  virtual void OnRemoteSynthMasterVolumeChanged(IRemoteSynth* synth, unsigned volume) = 0;
  virtual void OnRemoteSynthModeChanged(IRemoteSynth* synth, int mode) = 0;
  virtual void OnRemoteSynthCurSoundChanged(IRemoteSynth* synth, const SOUNDINDEX& sound) = 0;
  virtual void OnRemoteSynthBankListChanged(IRemoteSynth* synth, eMode mode, const SOUNDINDEX& sound) = 0;
  virtual void OnRemoteSynthAuditionStateChanged(IRemoteSynth* synth, bool auditioning) = 0;
  virtual void OnRemoteSynthProgOSCModeChanged(IRemoteSynth* synth, int oscMode) = 0;
  virtual void OnRemoteSynthBeginUIUtility(IRemoteSynth* synth) = 0;
  virtual void OnRemoteSynthEndUIUtility(IRemoteSynth* synth, bool succeeded) = 0;
  virtual void OnRemoteSynthSeqStateChanged(IRemoteSynth* synth, bool running) = 0;
  virtual void OnRemoteSynthAudioConnectionStateChanged(IRemoteSynth* synth, bool connected) = 0;
  virtual void OnRemoteSynthPLEXAUserGEChanged(IRemoteSynth* synth, int index) = 0;
  virtual void OnRemoteSynthPCMVersionChanged(IRemoteSynth* synth, int version) = 0;
  // A section's stored value changed: an edit, a change received from the synthesizer, a raw write. Loads,
  // receives and commands report through the bank-list, current-sound and mode notifications instead. May come
  // inside a model operation: the sink only takes note.
  virtual void OnRemoteSynthImageChanged(IRemoteSynth* /*synth*/) {}
  // A host's restore did not wholly reach the synthesizer and waits to be sent, or data the synthesizer sent was not
  // taken over it: TakeRestoreNotice says what to tell the user. An editor that is closed asks for it when it opens.
  virtual void OnRemoteSynthRestoreNotice(IRemoteSynth* /*synth*/) {}
  // Something a save carries may have changed: every write of the image passes the one count that sends this, at
  // most once a notice period, and not while a transfer rewrites the image (once it has ended instead). The sink
  // compares SavedStateStamp with what its keeper holds.
  virtual void OnRemoteSynthSavedStateMayHaveChanged(IRemoteSynth* /*synth*/) {}
};

class IRemoteSynthMIDISink {
public:
  virtual ~IRemoteSynthMIDISink() = default;
  // Main thread.
  virtual void OnRemoteSynthMIDIIn(IRemoteSynth* synth, const void* bytes, unsigned length) = 0;
};

// The one receiver of MIDI from the synthesizer, in real time.
class IRTMIDISink {
public:
  virtual ~IRTMIDISink() = default;
  // MIDI read thread. time in microseconds.
  virtual void OnRTMIDIIn(int64_t time, const void* bytes, unsigned length) = 0;
  // Main thread.
  virtual void SetMIDIOUTtoDAW(bool on) = 0;
  // Main thread.
  virtual void SetAudioOutCh(int channel) = 0;
};

class IRemoteSynth {
public:
  virtual ~IRemoteSynth() = default;
  // Every operation runs on the main thread unless its line says otherwise.
  virtual bool AdviseSink(IRemoteSynthSink* sink) = 0;
  virtual bool UnadviseSink(IRemoteSynthSink* sink) = 0;
  virtual bool AdviseMIDISink(IRemoteSynthMIDISink* sink) = 0;
  virtual bool UnadviseMIDISink(IRemoteSynthMIDISink* sink) = 0;
  // Null clears the sink; always true.
  virtual bool SetRTMIDISink(IRTMIDISink* sink) = 0;
  // Finds the synthesizer and brings the data image in step; may run modal windows. False: offline.
  virtual bool Connect(bool standalone, bool synchronise) = 0;
  // Ends the MIDI link; the audio link stays.
  virtual void Disconnect() = 0;
  // Any thread, before the plug-in closes: a transfer running on the main thread ends at once and none starts
  // any more, and an alert or question standing there ends as its Cancel would (none is shown any more), so the
  // Disconnect queued behind them follows within moments whatever the link or the user does.
  virtual void AbortForClose() {}
  virtual bool GetMIDIConnectionState(MIDIDevKey* out, MIDIDevKey* in, DEVICEINQUIRYDATA* inquiry, MODEANDSTATE* state,
                                      bool* attempted) const = 0;
  virtual bool GetAudioConnectionState(AudioDevKey* out, AudioDevKey* in, bool* attempted) const = 0;
  // Any thread. The synthesizer's global MIDI channel, 0 to 15.
  virtual int GetGlobalChannel() const = 0;
  virtual EXTCTLSTATE GetExtCtlState() const = 0;
  virtual bool GetConnected() const = 0;
  virtual bool GetRecallPending() const = 0;
  virtual void SetRecallPending(bool pending) = 0;
  // What the user has not been told yet of the last host's restore that did not wholly reach the synthesizer: what
  // the synthesizer holds and what sends the project; after that (the sink is told again), what the synthesizer sent
  // meanwhile that was not taken over the project. Taking it forgets it; empty when there is nothing to tell, also
  // once the project is no longer pending.
  virtual std::string TakeRestoreNotice() { return {}; }
  // What Transmit All sends, whether a project waits or not: the records with data, named for a person in at most room
  // characters as DescribeHeldRecordsWithin names them (remote/synth/HeldRecords.h); empty when no record holds data,
  // or when not even the kinds fit.
  virtual std::string DescribeTransmitAll(std::size_t /*room*/) { return {}; }
  // After a command (ExecCommand), in at most room characters, the end words of the command, told nowhere else then:
  // what it sent that the synthesizer did not take (a song it has no such of), and over a project that waited, when
  // the synthesizer sent what was not taken meanwhile, what the command took and what was not taken. Empty when
  // there is none of that.
  virtual std::string TakeCommandEndWords(std::size_t /*room*/) { return {}; }
  virtual bool LoadUIState(std::uint8_t mode, UISTATEDATA* state) = 0;
  virtual bool SaveUIState(std::uint8_t mode, const UISTATEDATA& state) = 0;
  virtual unsigned GetMasterVolume() const = 0;
  virtual unsigned PutMasterVolume(unsigned volume) = 0;
  // Any thread.
  virtual eMode GetMode() const = 0;
  virtual eMode PutMode(eMode mode) = 0;
  virtual eMode GetVirtualMode() const = 0;
  // Any thread. The sound mode behind the current mode: 0 combination, 2 program, 4 sequencer.
  virtual eMode GetSoundMode() const = 0;
  virtual int GetProgramMode(int bank, int number) = 0;
  // Any thread.
  virtual SOUNDINDEX GetCurSound() const = 0;
  virtual SOUNDINDEX PutCurSound(const SOUNDINDEX& sound) = 0;
  virtual bool BeginAudition(AUDCTX context) = 0;
  virtual bool EndAudition(bool keep) = 0;
  virtual bool GetAuditionState() const = 0;
  virtual bool MIDIOut(const void* bytes, unsigned length) = 0;
  // Any thread (the plug-in's MIDI worker). Sends a short message at the given time in
  // microseconds; false while a bulk transfer holds the MIDI link.
  virtual bool RTMIDIOut(std::int64_t time, const void* bytes, unsigned length, eChgSource source) = 0;
  // Main thread. Runs an editor command; false when it failed, with the status word in *out when known:
  // 0x80000002 when the user cancelled its transfer (or the plug-in's close ended it).
  virtual bool ExecCommand(int command, int p, int b, int c, int flags, unsigned long* out) = 0;
  // Loads a chunk from the host into the data image. A running audition ends first, as its Cancel. False: nothing
  // was loaded; the image (as a save gives it) and the recall-pending flag are as they were.
  virtual bool LoadStreamFromHost(std::istream& stream, bool preset, bool onlyIfChanged) = 0;
  // Main thread, once the host is taken to hold the state its restore of a project left: what the synthesizer dumped
  // on its own while that restore was sent, into records the send left out, is written back over the restore's copy
  // of them, as a dump that comes now (the host hears of it as of any).
  virtual void ApplyDumpsBesideRestore() {}
  // Writes the state of the given stream type; while a connection or a receive-all rewrites the image, the image
  // as it was when that began.
  virtual bool SaveStream(std::ostream& stream, FTYPE type, unsigned index) = 0;
  // Whether the image holds only the initial data: never received from the synthesizer, loaded nor edited. Sent
  // to the synthesizer, such an image would overwrite its memory with nothing. Main thread.
  virtual bool HoldsOnlyInitialData() = 0;
  // Any thread. While a connection, a receive-all or an editor's transfer or write runs: writes the image as it was
  // when that began (the last complete one) and returns true with the writer's result in *saved; false when none runs.
  virtual bool SaveCompleteImage(std::ostream& /*stream*/, FTYPE /*type*/, bool* /*saved*/) { return false; }
  // Any thread. Whether such a transfer runs now (SaveCompleteImage answers).
  virtual bool TransferRuns() const { return false; }
  // Any thread. While a host's restore of a whole image (a project) is sent to the synthesizer, before it is applied:
  // writes the current sound of the state it restores, of the type typeOf gives for that state's sound mode, and
  // returns true with the writer's result in *saved; false when no such send runs.
  virtual bool SaveRestoringSound(std::ostream& /*stream*/, FTYPE (* /*typeOf*/)(int soundMode), bool* /*saved*/) {
    return false;
  }
  // Any thread. While such a send runs: the name of sound number in the current bank of the state it restores (its
  // sound mode's selected bank), as GetAllSounds would give it once the restore is applied, in *name, and true; false
  // when no such send runs or the bank holds no such sound.
  virtual bool RestoringSoundName(int /*number*/, std::string* /*name*/) { return false; }
  // Main thread. A stamp of everything a chunk of the image carries (the image, its mode, the chunk's filter, the
  // knob state, the banks recorded as held, the sample set): equal stamps, equal chunks. It reads a few kilobytes
  // and the parts of the stored memory written since the last stamp, not the whole image. 0 while a transfer
  // rewrites the image, or when not known: anything may have changed.
  virtual std::uint64_t SavedStateStamp() { return 0; }
  // Any thread. Whether a write waits for the notice of its period (OnRemoteSynthSavedStateMayHaveChanged).
  virtual bool SavedNoticePending() const { return false; }
  // Any thread. How many writes of something a save carries were made so far (0: not counted): unchanged, the saved
  // state is as it was.
  virtual std::uint64_t SavedWrites() const { return 0; }
  // Any thread. How many of the user's commands have begun so far (a choice of the editor's Utility menu, a host's
  // file command, an editor command: Transmit All, Write, a Load...); the plug-in's own work (the connection, a
  // restore, its sends) counts none.
  virtual std::uint64_t UserCommands() const { return 0; }
  // Main thread. The host's own write of a part (a preset, its automation) runs on this thread from BeginHostWrite to
  // EndHostWrite, which returns whether another thread wrote something a save carries meanwhile (a dump that came).
  virtual void BeginHostWrite() {}
  // Main thread, within the host's write: it writes only values the host set while a transfer held them (at a
  // project's opening, its automation beside the connection's receive-all). Like the plug-in's own program selection
  // it leaves what is known of the synthesizer's banks for the restore that follows.
  virtual void HostWriteWasKept() {}
  virtual bool EndHostWrite() { return false; }
  // Any thread. The observer is called on the main thread whenever such a transfer or such a send begins; null: none.
  virtual void SetTransferObserver(std::function<void()> /*observer*/) {}
  // Any thread. The observer is called on the main thread as such a transfer (not a restore's send) ends; null: none.
  virtual void SetTransferEndObserver(std::function<void()> /*observer*/) {}
  virtual bool LoadFile(const char* path, unsigned index) = 0;
  // After a failed load: its send to the synthesizer was cut part-way, so the synthesizer may hold part of the file.
  virtual bool LoadLeftSynthPartly() const { return false; }
  // After a failed load: its send was ended by the user's cancel or by the plug-in's close, not by a failure.
  virtual bool LoadCancelled() const { return false; }
  virtual bool SaveFile(const char* path, FTYPE type, unsigned index) = 0;
  // Main thread. After a failed SaveFile: a line for the user, the file's name and why it cannot be written, or, when
  // the file may be damaged, where the saved data was kept instead; empty when the model refused the type.
  virtual std::string SaveFileProblem() const { return {}; }
  virtual bool SelectFileName(const char* path, unsigned unused) = 0;
  virtual bool AutoLoadData(const char* path, ePCMSET* pcmSet) = 0;
  virtual void BeginUtility() = 0;
  virtual void EndUtility(bool succeeded) = 0;
  // Any thread. Null for a mode without one.
  virtual IBankList* GetAllSounds(int mode) = 0;
  virtual ISoundSection* GetEditBuffer(int mode) = 0;
  virtual ISoundSection* GetFakeEditBuffer(int mode) = 0;
  virtual ISection* GetRealtimeControl() = 0;
  virtual ISection* GetAutomation() = 0;
  virtual ISection* GetGlobal() = 0;
  virtual IGlobalArraySection* GetDrumKits() = 0;
  virtual IGlobalArraySection* GetExtControls() = 0;
  virtual IGlobalArraySection* GetFormantMotion() = 0;
  virtual ISection* GetSetup() = 0;
  // Any thread.
  virtual BankMapSetting GetBankMap() = 0;
  virtual int HasOPBTessel() = 0;
  virtual bool HasOPBM256() = 0;
  virtual bool HasOPBFireWire() = 0;
  virtual unsigned GetSystemVersion() = 0;
  virtual bool IsEnableSyncSampleNames() = 0;
  virtual bool IsNewPresetPattern() = 0;
  virtual bool IsUsePLEXAUserGE() = 0;
  virtual bool IsEnableSyncDrumPatternNames() = 0;
  virtual bool ReceiveCurrentPlexa() = 0;
  virtual IStringConverter* GetPlexaRTCName() = 0;
  virtual IStringConverter* GetDrumKitName() = 0;
  virtual CExBankManager* GetExBankManager() = 0;
  // Any thread.
  virtual bool IsTesselOSCBank(int mode, eBankID bank) = 0;
  virtual bool IsEnableProgramChangeBank(int mode, eBankID bank) = 0;
  virtual bool IsEnableProgramChangeProgram(int mode, int number) = 0;
  virtual bool IsEnableProgramChangeProgBank(int mode, eBankID bank, int number) = 0;
  virtual void ClearMultiEmptyStat(int song) = 0;
  virtual void SetMultiEmptyStat(int song) = 0;
  virtual void RenameMultiName(int song, char* name) = 0;
  // Any thread. Mode 4: the MIDI channel of the multi setup's track; other modes: the global channel.
  virtual int GetCurTimbreMIDICh(int mode, int track) = 0;
  // Any thread. Mode 4 only: sets the track's program, keeping its bank, and sends it.
  virtual void PutCurTimbreSound(int mode, int track, int sound) = 0;
  // Any thread. Mode 4 only: the track's bank and program.
  virtual void PutCurTimbreSound(int mode, int track, SOUNDINDEX& sound) = 0;
  virtual void CopySeqCurTrack2CURRENTSTAT() = 0;
  virtual void SetSeqCurTrack(int track) = 0;
  virtual const std::vector<MIDIDevKey>* GetMIDIInKeyDevArray() = 0;
  virtual const std::vector<MIDIDevKey>* GetMIDIOutKeyDevArray() = 0;
  virtual const std::vector<AudioDevKey>* GetAudioInKeyDevArray() = 0;
  virtual const std::vector<AudioDevKey>* GetAudioOutKeyDevArray() = 0;
  virtual bool SetAudioOutPortName(const char* name) = 0;
  virtual void SetMIDIOUTtoDAW(bool on) = 0;
  virtual void SetPrgChgToGUI(bool on) = 0;
  virtual IRemoteAudio* GetRemoteAudio() = 0;
  virtual void SetAudioOutCh(int channel) = 0;
  // Main or host thread. Sets the latency display text of the setup.
  virtual void DispLatency(long samples, long milliseconds) = 0;
  virtual void DispLatency(const char* text) = 0;
  virtual bool SetFWLatency(long frames) = 0;
  // Applies the setup's latency setting to the audio link; false without one.
  virtual bool SetLatency() = 0;
  virtual void SetCpuLoad(int load) = 0;
  // Applies the setup's processor-load setting to the audio link.
  virtual void SetCpuLoad() = 0;
  // Main or host thread. Stores the latency display text in the preferences.
  virtual void SaveLatency() = 0;
  // Any thread. The synthesizer's sequencer is playing.
  virtual bool GetSongRunning() = 0;
  virtual void SetParentWindow(CHfcWindow* window) = 0;
  virtual void PatchProgramOrderV1ToV2() = 0;
};

}  // namespace Z6200
