/*
 * Declares the contracts between the remote synthesizer and the code around it, with no
 * implementation. Commands enter through IRemoteSynth. Bytes from the instrument enter through
 * IRemoteMIDICallback, mostly on the MIDI read thread, while state changes leave through
 * IRemoteSynthSink on the main thread, so data that takes this path crosses threads. IRTMIDISink
 * is the exception that gets incoming MIDI directly on the read thread. Apart from the destructors
 * every method is pure virtual, so a method added here must be overridden in each concrete
 * implementer, and all users must be rebuilt together because the virtual table layout changes.
 */
#pragma once
// The interfaces through which the plug-in, the editor and the pages reach the remote synthesizer, its listeners, and
// the handlers the MIDI transport calls for received messages. The types they name belong to the model, the
// sections, the transport and the audio link and are only declared here.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// These two stay outside the namespace. Moving them into Z6200 would declare different types, and
// the signatures below would no longer match the global ones.
struct MIDIDevKey;
class CHfcWindow;

namespace Z6200 {

// The fixed underlying type makes each enum complete here, so it can be passed by value without
// its enumerators. The defining header must repeat the same type. Mode values are 0 and 1 for
// combination, 2 and 3 for program, 4 for the sequencer, and higher ones for global.
enum eMode : std::int32_t;
enum eBankID : std::int32_t;
// Tells whose change a message carries: 4 is the editor's own MIDI, 6 the host's.
enum eChgSource : std::int32_t;
enum ePCMSET : std::int32_t;
// Selects what a stream holds: 2 the bank chunk, 8 the current program, 9 the current combination,
// 10 the current song.
enum FTYPE : std::int32_t;

// Incomplete types are enough for the declarations below, even where SOUNDINDEX, EXTCTLSTATE,
// AUDCTX or BankMap is passed or returned by value. Code that calls or overrides those methods
// must include the full definition first.
struct SOUNDINDEX;
struct UISTATEDATA;
struct EXTCTLSTATE;
struct AUDCTX;
struct BankMap;
struct DEVICEINQUIRYDATA;
struct MODEANDSTATE;
struct SMSDSBankDumpInfo;
struct AudioDevKey;
class ISection;
class ISoundSection;
class IBankList;
class IStringConverter;
class CExBankManager;
class IRemoteMIDI;
class IRemoteAudio;
class IRemoteSynth;

// Every operation runs on the main thread, under the remote synthesizer's sink lock.
class IRemoteSynthSink {
public:
    virtual ~IRemoteSynthSink() = default;
    // Runs with the sink lock held, as do the others here, so a slow listener holds up whatever
    // else needs that lock.
    virtual void OnRemoteSynthConnectionStateChanged(IRemoteSynth* synth, bool connected, bool attempted) = 0;
    virtual void OnRemoteSynthExtCtlStateChanged(IRemoteSynth* synth, const EXTCTLSTATE& state) = 0;
    virtual void OnRemoteSynthMasterVolumeChanged(IRemoteSynth* synth, unsigned volume) = 0;
    virtual void OnRemoteSynthModeChanged(IRemoteSynth* synth, int mode) = 0;
    virtual void OnRemoteSynthCurSoundChanged(IRemoteSynth* synth, const SOUNDINDEX& sound) = 0;
    virtual void OnRemoteSynthBankListChanged(IRemoteSynth* synth, eMode mode, const SOUNDINDEX& sound) = 0;
    virtual void OnRemoteSynthAuditionStateChanged(IRemoteSynth* synth, bool auditioning) = 0;
    virtual void OnRemoteSynthProgOSCModeChanged(IRemoteSynth* synth, int oscMode) = 0;
    virtual void OnRemoteSynthBeginUIUtility(IRemoteSynth* synth) = 0;
    virtual void OnRemoteSynthEndUIUtility(IRemoteSynth* synth, bool changed) = 0;
    virtual void OnRemoteSynthSeqStateChanged(IRemoteSynth* synth, bool running) = 0;
    virtual void OnRemoteSynthAudioConnectionStateChanged(IRemoteSynth* synth, bool connected) = 0;
    virtual void OnRemoteSynthPLEXAUserGEChanged(IRemoteSynth* synth, int bank) = 0;
    virtual void OnRemoteSynthPCMVersionChanged(IRemoteSynth* synth, int version) = 0;
};

class IRemoteSynthMIDISink {
public:
    virtual ~IRemoteSynthMIDISink() = default;
    // Main thread.
    virtual void OnRemoteSynthMIDIIn(IRemoteSynth* synth, const void* bytes, unsigned length) = 0;
};

// Implemented by the plug-in object.
class IRTMIDISink {
public:
    virtual ~IRTMIDISink() = default;
    // MIDI read thread: MIDI from the synthesizer, time in microseconds.
    virtual void OnRTMIDIIn(std::int64_t time, const void* bytes, unsigned length) = 0;
    virtual void SetMIDIOUTtoDAW(bool on) = 0;
    virtual void SetAudioOutCh(int channel) = 0;
};

// Handlers of received messages. MIDI read thread unless said; the int results become the status of the session
// that waits for the message.
class IRemoteMIDICallback {
public:
    virtual ~IRemoteMIDICallback() = default;
    virtual int OnRcvShortMsg(IRemoteMIDI* midi, std::int64_t time, const void* bytes, unsigned length,
                              eChgSource source) = 0;
    virtual int OnRcvProgramChange(IRemoteMIDI* midi, eBankID bank, unsigned number) = 0;
    virtual int OnRcvModeAndState(IRemoteMIDI* midi, const MODEANDSTATE* state) = 0;
    virtual int OnRcvCurProgDump(IRemoteMIDI* midi, const void* data, unsigned length) = 0;
    // A bulk receive asks for a whole bank with number -1. Its resume position counts the index in
    // the program bank table, not the eBankID value, which is looked up from that table.
    virtual int OnRcvProgDump(IRemoteMIDI* midi, eBankID bank, int number, const void* data, unsigned length) = 0;
    virtual int OnRcvCurProgTesselDump(IRemoteMIDI* midi, const void* data, unsigned length) = 0;
    virtual int OnRcvProgTesselDump(IRemoteMIDI* midi, eBankID bank, int number, const void* data,
                                    unsigned length) = 0;
    virtual int OnRcvCurCombiDump(IRemoteMIDI* midi, const void* data, unsigned length) = 0;
    // Combination banks take positions 14 to 27 of a bulk receive. If the request for bank 3
    // fails, position 14 + 3 = 17 is kept, and the retry starts at 17 - 14 = 3 without asking for
    // the program banks again.
    virtual int OnRcvCombiDump(IRemoteMIDI* midi, eBankID bank, int number, const void* data, unsigned length) = 0;
    virtual int OnRcvCurSongTimbreDump(IRemoteMIDI* midi, const void* data, unsigned length) = 0;
    // A bulk receive marks every song empty before it asks for the songs, so a song whose dump
    // does not arrive stays marked empty.
    virtual int OnRcvSongTimbreDump(IRemoteMIDI* midi, int song, const void* data, unsigned length) = 0;
    virtual int OnRcvSongCtrlDump(IRemoteMIDI* midi, int song, const void* data, unsigned length) = 0;
    virtual int OnRcvSongEventDump(IRemoteMIDI* midi, int song, const void* data, unsigned length) = 0;
    // Can arrive again on a resumed bulk receive, because each attempt asks for the global data
    // first, whatever the resume position.
    virtual int OnRcvGlobalDump(IRemoteMIDI* midi, const void* data, unsigned length) = 0;
    virtual int OnRcvDrumkitDump(IRemoteMIDI* midi, eBankID kitBank, int number, const void* data,
                                 unsigned length) = 0;
    // A bulk receive asks for these one at a time, and only when the Tessel board is present. A
    // failure at motion 5 leaves position 39 + 5 = 44.
    virtual int OnRcvFormantMotionDump(IRemoteMIDI* midi, int motion, const void* data, unsigned length) = 0;
    // The GE dumps come as a vector, unlike the pointer and length of the other dumps. The
    // reference is const, so a handler that keeps the bytes must copy them.
    virtual int OnRcvUserGEDump(IRemoteMIDI* midi, int index, const std::vector<std::uint8_t>& bytes) = 0;
    virtual int OnRcvUserGEBankDump(IRemoteMIDI* midi, int bank, const std::vector<std::uint8_t>& bytes) = 0;
    virtual int OnRcvPCMBankInfoNumOfTitlesInfo(IRemoteMIDI* midi, int count, SMSDSBankDumpInfo* info) = 0;
    virtual int OnRcvPCMBankInfoBankListDump(IRemoteMIDI* midi, bool multisample, SMSDSBankDumpInfo* info,
                                             const void* data, unsigned length) = 0;
    virtual int OnRcvPCMBankInfoSampleNameListDump(IRemoteMIDI* midi, bool multisample, int bank,
                                                   SMSDSBankDumpInfo* info, const void* data, unsigned length) = 0;
    // Main thread (the transport's event 2).
    virtual int OnRcvNotifyExPCMBankChanged() = 0;
    // Main thread (the transport's event 2).
    virtual int OnRcvNotifyUserGEChanged(std::uint8_t bank) = 0;
    virtual int OnRcvDrumPatternDescDump(IRemoteMIDI* midi, int index, const void* data, unsigned length) = 0;
    virtual int OnRcvUserPatternNameList(IRemoteMIDI* midi, const void* data, unsigned length) = 0;
    virtual int OnRcvMasterVolumeChange(IRemoteMIDI* midi, unsigned volume) = 0;
    virtual int OnRcvModeChange(IRemoteMIDI* midi, eMode mode) = 0;
    virtual int OnRcvParamChange(IRemoteMIDI* midi, std::uint8_t section, int id, int value) = 0;
    virtual int OnRcvDrumkitParamChange(IRemoteMIDI* midi, unsigned kit, unsigned index, int parameter,
                                        int value) = 0;
    virtual int OnRcvTimbreSound(IRemoteMIDI* midi, int mode, int track, int bank, int number) = 0;
    // Differs from the method of the same name in IRemoteSynth by its midi parameter, so a class
    // that implements both interfaces must define both.
    virtual int GetCurTimbreMIDICh(IRemoteMIDI* midi, int mode, int track) = 0;
    virtual int OnRcvPlayStopContinue(IRemoteMIDI* midi, int message, bool running, bool fromStart) = 0;
};

// What the plug-in object, the editor, the pages and the commands use of the remote synthesizer. Main thread unless
// said.
class IRemoteSynth {
public:
    virtual ~IRemoteSynth() = default;
    virtual bool AdviseSink(IRemoteSynthSink* sink) = 0;
    virtual bool UnadviseSink(IRemoteSynthSink* sink) = 0;
    virtual bool AdviseMIDISink(IRemoteSynthMIDISink* sink) = 0;
    virtual bool UnadviseMIDISink(IRemoteSynthMIDISink* sink) = 0;
    // Holds a single receiver, unlike the advise pairs above. Null clears it, and the result is
    // always true.
    virtual bool SetRTMIDISink(IRTMIDISink* sink) = 0;
    // May run modal windows, so the caller must expect other main thread work to happen before it
    // returns.
    virtual bool Connect(bool standalone, bool synchronise) = 0;
    virtual void Disconnect() = 0;
    virtual bool GetMIDIConnectionState(MIDIDevKey* in, MIDIDevKey* out, DEVICEINQUIRYDATA* inquiry,
                                        MODEANDSTATE* modeAndState, bool* attempted) const = 0;
    virtual bool GetAudioConnectionState(AudioDevKey* in, AudioDevKey* out, bool* attempted) const = 0;
    virtual int GetGlobalChannel() const = 0;
    // Returns a copy, so the caller's state does not follow later changes.
    virtual EXTCTLSTATE GetExtCtlState() const = 0;
    virtual bool GetConnected() const = 0;
    virtual bool GetRecallPending() const = 0;
    virtual void SetRecallPending(bool pending) = 0;
    virtual bool LoadUIState(std::uint8_t mode, UISTATEDATA* state) = 0;
    virtual bool SaveUIState(std::uint8_t mode, const UISTATEDATA& state) = 0;
    virtual unsigned GetMasterVolume() const = 0;
    virtual unsigned PutMasterVolume(unsigned volume) = 0;
    virtual eMode GetMode() const = 0;
    // The result is a mode, not a success flag, so it must not be tested as a boolean: mode 0 is a
    // combination mode.
    virtual eMode PutMode(eMode mode) = 0;
    virtual eMode GetVirtualMode() const = 0;
    // Reduces the current mode to the sound mode behind it: 0 combination, 2 program or 4
    // sequencer.
    virtual eMode GetSoundMode() const = 0;
    virtual int GetProgramMode(int bank, int number) = 0;
    virtual SOUNDINDEX GetCurSound() const = 0;
    virtual SOUNDINDEX PutCurSound(const SOUNDINDEX& sound) = 0;
    virtual bool BeginAudition(AUDCTX context) = 0;
    virtual bool EndAudition(bool keep) = 0;
    virtual bool GetAuditionState() const = 0;
    // Any thread (the plug-in's MIDI worker).
    virtual bool MIDIOut(const void* bytes, unsigned length) = 0;
    // Any thread (the plug-in's MIDI worker).
    virtual bool RTMIDIOut(std::int64_t time, const void* bytes, unsigned length, eChgSource source) = 0;
    virtual bool ExecCommand(int command, int a, int b, int c, int d, unsigned long* out) = 0;
    virtual void LoadStreamFromHost(std::istream& stream, bool preset, bool hostWrapper) = 0;
    virtual bool SaveStream(std::ostream& stream, FTYPE type, unsigned index) = 0;
    virtual bool LoadFile(const char* path, unsigned index) = 0;
    virtual bool SaveFile(const char* path, FTYPE type, unsigned index) = 0;
    virtual bool SelectFileName(const char* path, unsigned index) = 0;
    virtual bool AutoLoadData(const char* path, ePCMSET* found) = 0;
    virtual void BeginUtility() = 0;
    virtual void EndUtility(bool changed) = 0;
    virtual IBankList* GetAllSounds(int mode) = 0;
    virtual ISoundSection* GetEditBuffer(int mode) = 0;
    virtual ISoundSection* GetFakeEditBuffer(int mode) = 0;
    virtual ISection* GetRealtimeControl() = 0;
    virtual ISection* GetAutomation() = 0;
    virtual ISection* GetGlobal() = 0;
    virtual ISection* GetDrumKits() = 0;
    virtual ISection* GetExtControls() = 0;
    virtual ISection* GetFormantMotion() = 0;
    // The bulk receive reads its filter switches from this section. When the switch for all data
    // is nonzero, the switches for single kinds and banks are not consulted.
    virtual ISection* GetSetup() = 0;
    virtual BankMap GetBankMap() = 0;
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
    virtual bool IsTesselOSCBank(int mode, eBankID bank) = 0;
    virtual bool IsEnableProgramChangeBank(int mode, eBankID bank) = 0;
    virtual bool IsEnableProgramChangeProgram(int mode, int number) = 0;
    virtual bool IsEnableProgramChangeProgBank(int mode, eBankID bank, int number) = 0;
    // Song -1 stands for all songs, as the bulk receive uses it just before requesting them.
    // Calling it after the request could wipe the marks of songs that had already arrived.
    virtual void ClearMultiEmptyStat(int song) = 0;
    virtual void SetMultiEmptyStat(int song) = 0;
    // The name is not const, so a string literal cannot be passed; the caller needs a writable
    // buffer.
    virtual void RenameMultiName(int song, char* name) = 0;
    // In mode 4 this is the channel of the given track in the multi setup. In other modes it is
    // the global channel, and the track makes no difference.
    virtual int GetCurTimbreMIDICh(int mode, int track) = 0;
    // Works in mode 4 only and changes just the program number, leaving the track's bank as it is.
    virtual void PutCurTimbreSound(int mode, int track, int sound) = 0;
    // Takes a modifiable reference, so it needs a named SOUNDINDEX and not a temporary. A class
    // that overrides just one of the two overloads hides the other from calls made through that
    // class.
    virtual void PutCurTimbreSound(int mode, int track, SOUNDINDEX& sound) = 0;
    virtual void CopySeqCurTrack2CURRENTSTAT() = 0;
    virtual void SetSeqCurTrack(int track) = 0;
    virtual const std::vector<MIDIDevKey>& GetMIDIInKeyDevArray() = 0;
    virtual const std::vector<MIDIDevKey>& GetMIDIOutKeyDevArray() = 0;
    // Holds pointers where the MIDI lists hold the keys themselves, so copying this vector does
    // not copy the devices' keys.
    virtual const std::vector<AudioDevKey*>& GetAudioInKeyDevArray() = 0;
    virtual const std::vector<AudioDevKey*>& GetAudioOutKeyDevArray() = 0;
    virtual bool SetAudioOutPortName(const char* name) = 0;
    virtual void SetMIDIOUTtoDAW(bool on) = 0;
    virtual void SetPrgChgToGUI(bool on) = 0;
    virtual IRemoteAudio* GetRemoteAudio() = 0;
    virtual void SetAudioOutCh(int channel) = 0;
    virtual void DispLatency(long samples, long milliseconds) = 0;
    // Sets the display text in the setup only. SaveLatency is what stores it in the preferences,
    // so it has to come afterwards.
    virtual void DispLatency(const char* text) = 0;
    virtual bool SetFWLatency(long frames) = 0;
    // Takes no value because it applies the latency already in the setup to the audio link; change
    // the setup first. SetCpuLoad without an argument does the same for the processor load.
    virtual void SetLatency() = 0;
    virtual void SetCpuLoad(int load) = 0;
    virtual void SetCpuLoad() = 0;
    virtual void SaveLatency() = 0;
    virtual bool GetSongRunning() = 0;
    virtual void SetParentWindow(CHfcWindow* window) = 0;
    virtual void PatchProgramOrderV1ToV2() = 0;
};

}  // namespace Z6200
