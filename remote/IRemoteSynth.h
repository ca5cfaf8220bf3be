#pragma once
// The remote synthesizer as its users see it, the listener interfaces it calls back, and the handlers the MIDI
// transport calls for received messages. Pure interfaces only. IRemoteSynth holds the operations the plug-in object
// calls so far; the remote synthesizer brings the rest of them when it is built, with the model records they pass
// by value.

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace Z6200 {

// Model records, defined by the model; passed here by reference only.
struct SOUNDINDEX;
struct EXTCTLSTATE;
// The synthesizer's mode byte: 0 and 1 combination, 2 and 3 program, 4 sequencer, higher global.
enum eMode : int;
// Program bank numbers (remote/RemoteImage.h) and the origin of a change (the model's; 4 the
// editor's own MIDI, 6 the host's MIDI).
enum eBankID : std::int32_t;
enum eChgSource : std::int32_t;
// Stream types: 2 the bank chunk, 8 the current program, 9 the current combination, 10 the
// current song.
enum FTYPE : std::int32_t;
// Records of the transport, passed by pointer only.
struct MODEANDSTATE;
struct SMSDSBankDumpInfo;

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
    virtual int OnRcvProgDump(IRemoteMIDI* midi, eBankID bank, int number, const void* data, unsigned length) = 0;
    virtual int OnRcvCurProgTesselDump(IRemoteMIDI* midi, const void* data, unsigned length) = 0;
    virtual int OnRcvProgTesselDump(IRemoteMIDI* midi, eBankID bank, int number, const void* data,
                                    unsigned length) = 0;
    virtual int OnRcvCurCombiDump(IRemoteMIDI* midi, const void* data, unsigned length) = 0;
    virtual int OnRcvCombiDump(IRemoteMIDI* midi, eBankID bank, int number, const void* data, unsigned length) = 0;
    virtual int OnRcvCurSongTimbreDump(IRemoteMIDI* midi, const void* data, unsigned length) = 0;
    virtual int OnRcvSongTimbreDump(IRemoteMIDI* midi, int song, const void* data, unsigned length) = 0;
    virtual int OnRcvSongCtrlDump(IRemoteMIDI* midi, int song, const void* data, unsigned length) = 0;
    virtual int OnRcvSongEventDump(IRemoteMIDI* midi, int song, const void* data, unsigned length) = 0;
    virtual int OnRcvGlobalDump(IRemoteMIDI* midi, const void* data, unsigned length) = 0;
    virtual int OnRcvDrumkitDump(IRemoteMIDI* midi, eBankID kitBank, int number, const void* data,
                                 unsigned length) = 0;
    virtual int OnRcvFormantMotionDump(IRemoteMIDI* midi, int motion, const void* data, unsigned length) = 0;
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
    virtual int GetCurTimbreMIDICh(IRemoteMIDI* midi, int mode, int track) = 0;
    virtual int OnRcvPlayStopContinue(IRemoteMIDI* midi, int message, bool running, bool fromStart) = 0;
};

class IRemoteSynth {
public:
    virtual ~IRemoteSynth() = default;
    // Main thread.
    virtual bool AdviseSink(IRemoteSynthSink* sink) = 0;
    // Main thread.
    virtual bool UnadviseSink(IRemoteSynthSink* sink) = 0;
    // Main thread. Null clears the sink; always true.
    virtual bool SetRTMIDISink(IRTMIDISink* sink) = 0;
    // Main thread. Finds the synthesizer and brings the data image in step; may run modal windows.
    virtual bool Connect(bool standalone, bool synchronise) = 0;
    // Main thread. Closes the MIDI and audio links (the option-board device stops).
    virtual void Disconnect() = 0;
    // Any thread.
    virtual eMode GetMode() const = 0;
    // Main thread.
    virtual eMode PutMode(eMode mode) = 0;
    // Main thread. Applies the setup's latency setting to the audio link; false without one.
    virtual bool SetLatency() = 0;
    // Main thread. Applies the setup's processor-load setting to the audio link.
    virtual void SetCpuLoad() = 0;

    // Any thread. The synthesizer's global MIDI channel, 0 to 15.
    virtual int GetGlobalChannel() const = 0;
    // Any thread. The sound mode behind the current mode: 0 combination, 2 program, 4 sequencer.
    virtual eMode GetSoundMode() const = 0;
    // Any thread (the plug-in's MIDI worker). Sends a short message at the given time in
    // microseconds; false while a bulk transfer holds the MIDI link.
    virtual bool RTMIDIOut(std::int64_t time, const void* bytes, unsigned length, eChgSource source) = 0;
    // Any thread. Mode 4: the MIDI channel of the multi setup's track; other modes: the global channel.
    virtual int GetCurTimbreMIDICh(int mode, int track) = 0;
    // Any thread. Mode 4 only: sets the track's program, keeping its bank, and sends it.
    virtual void PutCurTimbreSound(int mode, int track, int sound) = 0;
    // Main thread. Loads a chunk from the host into the data image.
    virtual void LoadStreamFromHost(std::istream& stream, bool preset, bool hostWrapper) = 0;
    // Main thread. Writes the state of the given stream type.
    virtual bool SaveStream(std::ostream& stream, FTYPE type, unsigned index) = 0;
    // Main or host thread. Sets the latency display text of the setup.
    virtual void DispLatency(const char* text) = 0;
    // Main or host thread. Stores the latency display text in the preferences.
    virtual void SaveLatency() = 0;
    // Any thread. The synthesizer's sequencer is playing.
    virtual bool GetSongRunning() = 0;
};

}  // namespace Z6200
