#pragma once
// The parts the plug-in object wires together but does not define: the remote synthesizer, the
// editor window object, the option-board stream and the editor's process-wide caches. Each comes
// from its own subsystem through IZ62VstParts; tests hand in fakes.

#include "remote/IRemoteSynth.h"

class AEffEditor;
class AudioEffect;

// What the plug-in object needs of its editor window object.
class IZ62VstEditor {
public:
    virtual ~IZ62VstEditor() = default;
    // The same object as the base classes keep it: they delete it through this pointer.
    virtual AEffEditor* GetVstEditor() = 0;
    // Message thread. Attaches itself with setEditor and registers as a remote-synthesizer sink.
    virtual bool Initialize() = 0;
    // Message thread.
    virtual void Uninitialize() = 0;
};

// What the plug-in object needs of the option-board stream.
class IOPBFWFsConvertManager {
public:
    virtual ~IOPBFWFsConvertManager() = default;
    // Message thread.
    virtual void EnableFsConv() = 0;
    // Message thread.
    virtual void DisableFsConv() = 0;
    // Message thread or host thread.
    virtual void prepareToPlay(double sampleRate, int blockSize) = 0;
    // Message thread or host thread.
    virtual void releaseResources() = 0;
};

struct SOPBFWStreamParams {
    AudioEffect* effect;
    Z6200::IRemoteSynth* synth;
    bool standalone;
    bool instrument;
    int numInputs;
    int numOutputs;
};

class IZ62VstParts {
public:
    virtual ~IZ62VstParts() = default;
    // Host's thread. The image cache, the form registry and the font manager, in this order;
    // false when one fails, after counting down again the ones that had initialised (the
    // plug-in object then never calls UninitializeCaches).
    virtual bool InitializeCaches() = 0;
    // Host's thread. Counts each cache down once, in the reverse order.
    virtual void UninitializeCaches() = 0;
    // Message thread. Null when there is none; the caller owns the result.
    virtual Z6200::IRemoteSynth* CreateRemoteSynth(AudioEffect* effect) = 0;
    // Message thread. Null when this build has no editor; the base classes own the result.
    virtual IZ62VstEditor* CreateEditor(AudioEffect* effect, Z6200::IRemoteSynth* synth) = 0;
    // Message thread. May throw; the caller owns the result.
    virtual IOPBFWFsConvertManager* CreateStream(const SOPBFWStreamParams& params) = 0;
};

// The parts this build has.
IZ62VstParts& Z62VstBuildParts();
