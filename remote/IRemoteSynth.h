#pragma once
// The remote synthesizer as its users see it, and the listener interfaces it calls back.
// Pure interfaces only. This holds the operations the plug-in object calls so far; the remote
// synthesizer brings the rest of them when it is built.

#include <cstdint>

namespace Z6200 {

// Model records, defined by the model; passed here by reference only.
struct SOUNDINDEX;
struct EXTCTLSTATE;
// The synthesizer's mode byte: 0 and 1 combination, 2 and 3 program, 4 sequencer, higher global.
enum eMode : int;

class IRemoteSynth;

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
};

}  // namespace Z6200
