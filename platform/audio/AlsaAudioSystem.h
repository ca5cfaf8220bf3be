#pragma once
// Audio devices through ALSA PCM. Every sound card is a device ("hw:<card>", named after the
// card) whose capture and playback sides are opened as 32-bit float at the device rate; further
// PCMs (ALSA's "null" PCM in tests, which needs no hardware) can be listed by name with the
// channel counts to open them with. A started device runs its own I/O thread that reads one
// period from capture, hands it to the I/O procedure and writes the procedure's output.

#include "platform/audio/AudioSystem.h"

#include <atomic>
#include <thread>

struct SAlsaPcm {
    std::string pcm;   // ALSA PCM name
    std::string name;  // device name reported
    std::uint32_t inputChannels = 0;
    std::uint32_t outputChannels = 0;
};

class CAlsaAudioSystem : public IAudioSystem {
public:
    static constexpr double kDeviceRate = 48000.0;

    // extra: PCMs listed after the cards, in order.
    explicit CAlsaAudioSystem(std::vector<SAlsaPcm> extra = {});
    ~CAlsaAudioSystem() override;
    CAlsaAudioSystem(const CAlsaAudioSystem&) = delete;
    CAlsaAudioSystem& operator=(const CAlsaAudioSystem&) = delete;

    AudioStatus GetDevices(std::vector<AudioDeviceID>* devices) override;
    AudioStatus GetStreamConfiguration(AudioDeviceID device, EAudioSide side,
                                       std::vector<std::uint32_t>* channelsPerBuffer) override;
    AudioStatus GetDeviceName(AudioDeviceID device, bool* hasName, std::string* name) override;
    AudioStatus GetStreamFormat(AudioDeviceID device, EAudioSide side, AudioStreamBasicDescription* format) override;
    AudioStatus GetBufferFrameSizeRange(AudioDeviceID device, EAudioSide side, double* minimum,
                                        double* maximum) override;
    AudioStatus SetBufferFrameSize(AudioDeviceID device, EAudioSide side, std::uint32_t frames) override;
    AudioStatus GetBufferFrameSize(AudioDeviceID device, EAudioSide side, std::uint32_t* frames) override;
    AudioStatus GetLatency(AudioDeviceID device, EAudioSide side, std::uint32_t* frames) override;
    AudioStatus AddIOProc(AudioDeviceID device, AudioDeviceIOProc proc, void* clientData) override;
    AudioStatus RemoveIOProc(AudioDeviceID device) override;
    AudioStatus Start(AudioDeviceID device) override;
    AudioStatus Stop(AudioDeviceID device) override;

    // Any thread. Cycles the running device has completed.
    std::uint64_t CyclesRun() const { return m_cycles.load(); }

private:
    struct Entry {
        std::string pcm;
        std::string name;
        std::uint32_t channels[2] = {0, 0};  // input, output
    };
    const Entry* Find(AudioDeviceID device) const;
    void Run(AudioDeviceID device, void* capture, void* playback, std::uint32_t channelsIn,
             std::uint32_t channelsOut);

    std::vector<Entry> m_entries;
    std::uint32_t m_periodFrames = 256;
    AudioDeviceID m_procDevice = 0;
    AudioDeviceIOProc m_proc = nullptr;
    void* m_clientData = nullptr;
    AudioDeviceID m_running = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_cycles{0};
};
