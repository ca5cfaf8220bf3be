#pragma once
// The plug-in object: the one object a VST 2 host sees. It owns the plug-in's message thread and
// on it the remote synthesizer, the dispatcher and the editor; it holds the single-instance lock
// and tells hosts apart by their product string.
//
// Threads: the host's thread creates, initialises and closes the object and calls the
// dispatcher; dispatcher opcodes that touch the model are handed to the message thread and
// waited for (the audio calls never wait for it); notifications and dispatcher events run on
// the message thread.

#include "platform/AsyncDispatch.h"
#include "platform/MessageThread.h"
#include "plugin/AudioEffectX.h"
#include "plugin/CAtomicInstance.h"
#include "plugin/Z62VstIdentity.h"
#include "plugin/Z62VstParts.h"
#include "remote/IRemoteSynth.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Z62Vst : public AudioEffectX,
               public Z6200::IRemoteSynthSink,
               public Z6200::IRTMIDISink,
               public IAsyncDispatchHandler {
public:
    static constexpr int32_t kNumPrograms = 128;
    static constexpr int32_t kNumParams = 16;
    // Main-thread events the object posts to itself.
    static constexpr long kEventConnect = 1;
    static constexpr long kEventCreateStream = 2;

    // Host's thread. Takes the single-instance lock; nothing else is made yet.
    Z62Vst(audioMasterCallback audioMaster, const SZ62VstIdentity& identity, IZ62VstParts& parts);
    // Host's thread (the host's close).
    ~Z62Vst() override;

    // Host's thread. Brings the object into service; false when it must not be handed to the host.
    bool Initialize();
    // Host's thread. Takes it out of service; lets no exception escape.
    void Uninitialize();

    // Host's thread. Hands the opcodes that touch the model or the editor to the message thread.
    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;
    // Any thread. Runs fn on the message thread and waits for it: inline when already there or
    // when there is no message thread. False when it could not run.
    bool RunOnMessageThread(const std::function<void()>& fn);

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

    int GetNumInputs() const { return m_effect.numInputs; }
    int GetNumOutputs() const { return m_effect.numOutputs; }
    bool IsInst() const { return m_bInst; }
    // Any thread.
    int GetAudioOutCh() const { return m_audioOutCh.load(std::memory_order_relaxed); }

    // Host detection (host's thread first, then any thread).
    void CheckHost();
    // Asks the host each time.
    bool isStandalone();
    bool IsHostStandalone();
    bool IsHostAUWrapper();
    bool IsHostRTASWrapper();
    static int32_t CheckHostSetChunkBaseCount(const char* product, int32_t vendorVersion);
    static int32_t CheckHostGetChunkBaseCount(const char* product, int32_t vendorVersion);
    int32_t GetSetChunkBaseCount() const { return m_setChunkBaseCount; }
    int32_t GetGetChunkBaseCount() const { return m_getChunkBaseCount; }

    // Remote-synthesizer notifications (message thread).
    void OnRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth*, bool connected, bool attempted) override;
    void OnRemoteSynthExtCtlStateChanged(Z6200::IRemoteSynth*, const Z6200::EXTCTLSTATE&) override {}
    void OnRemoteSynthMasterVolumeChanged(Z6200::IRemoteSynth*, unsigned) override {}
    void OnRemoteSynthModeChanged(Z6200::IRemoteSynth*, int mode) override;
    void OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth*, const Z6200::SOUNDINDEX&) override { updateDisplay(); }
    void OnRemoteSynthBankListChanged(Z6200::IRemoteSynth*, Z6200::eMode, const Z6200::SOUNDINDEX&) override
    {
        updateDisplay();
    }
    void OnRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth*, bool) override {}
    virtual void OnRemoteSynthMIDIBroken(Z6200::IRemoteSynth*) {}
    void OnRemoteSynthProgOSCModeChanged(Z6200::IRemoteSynth*, int) override { updateDisplay(); }
    void OnRemoteSynthBeginUIUtility(Z6200::IRemoteSynth*) override;
    void OnRemoteSynthEndUIUtility(Z6200::IRemoteSynth*, bool) override;
    void OnRemoteSynthSeqStateChanged(Z6200::IRemoteSynth*, bool) override {}
    void OnRemoteSynthAudioConnectionStateChanged(Z6200::IRemoteSynth*, bool connected) override;
    void OnRemoteSynthPLEXAUserGEChanged(Z6200::IRemoteSynth*, int) override {}
    void OnRemoteSynthPCMVersionChanged(Z6200::IRemoteSynth*, int) override {}

    // MIDI read thread. Synthesizer MIDI is not passed on to the host yet.
    void OnRTMIDIIn(int64_t, const void*, unsigned) override {}
    // Message thread.
    void SetMIDIOUTtoDAW(bool on) override { m_midiOutToDaw.store(on, std::memory_order_relaxed); }
    // Message thread.
    void SetAudioOutCh(int channel) override { m_audioOutCh.store(channel, std::memory_order_relaxed); }

    // Message thread.
    void OnAsyncTimer(long) override {}
    // Message thread. Event 1 connects, event 2 creates the option-board stream.
    void OnAsyncEvent(long eventId, long param) override;

    // Message thread. The remote synthesizer's mode (low byte), and a mode switch.
    int GetMode() const;
    void SetMode(int mode);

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

    bool GetMIDIOUTtoDAW() const { return m_midiOutToDaw.load(std::memory_order_relaxed); }
    bool IsInitialised() const { return m_bInitialised; }

private:
    void ResetBankSelect(int entry);
    void ConnectRemoteSynth();
    void CreateStream();
    void ReleaseStream();
    bool NeedsMessageThread(int32_t opcode) const;

    IZ62VstParts& m_parts;
    const SZ62VstIdentity& m_identity;
    bool m_bInst = false;
    bool m_bInitialised = false;
    std::atomic<bool> m_midiOutToDaw{false};
    std::atomic<int> m_audioOutCh{-1};
    CAtomicInstance m_atomicInstance;
    std::unique_ptr<CMessageThread> m_messageThread;
    Z6200::IRemoteSynth* m_pRemoteSynth = nullptr;
    IAsyncDispatch* m_pDisp = nullptr;
    IZ62VstEditor* m_pEditor = nullptr;  // the base classes own it as their editor
    struct SAtomicBankSelect {
        std::atomic<uint8_t> msb{0};
        std::atomic<uint8_t> lsb{0};
    };
    SAtomicBankSelect m_bankSelect[kNumBankSelects];
    // Written once on the message thread after the stream is made; read by the audio thread.
    std::atomic<IOPBFWFsConvertManager*> m_pStream{nullptr};
    float m_pendingSampleRate = 0;
    bool m_hostIsStandalone = false;
    bool m_hostIsAUWrapper = false;
    bool m_hostIsRTASWrapper = false;
    bool m_hostChecked = false;
    int32_t m_setChunkBaseCount = 0;
    int32_t m_getChunkBaseCount = 0;
};

// The entry's creation step: a constructed and initialised plug-in, or null (deleted again).
// Host's thread; lets no exception escape.
AEffect* J7EditorCreateEffectInstance(audioMasterCallback audioMaster, const SZ62VstIdentity& identity,
                                    IZ62VstParts& parts);
// The entry: null for a null callback or a host that reports VST version 0.
AEffect* Z62VstPluginMain(audioMasterCallback audioMaster, const SZ62VstIdentity& identity, IZ62VstParts& parts);
