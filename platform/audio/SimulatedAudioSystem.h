#pragma once
// Audio devices that exist only in this process. A test describes each device (name, channels
// per buffer, formats, buffer sizes, latency), then runs its cycles itself with Step, or lets a
// clock thread run them at a given device rate (a board whose crystal is slightly off, a soak
// test). Input samples come from a generator and are written in the device's byte order; every
// cycle's output words are kept for the test to read.

#include "platform/audio/AudioSystem.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

struct SSimulatedAudioDevice {
    bool hasName = true;
    std::string name;
    std::vector<std::uint32_t> inputBuffers{6};   // channels per input buffer
    std::vector<std::uint32_t> outputBuffers{2};  // channels per output buffer
    AudioStreamBasicDescription inputFormat{48000.0, kAudioFormatLinearPCM, kAudioFormatFlagIsFloat, 4, 1, 4, 1, 32, 0};
    AudioStreamBasicDescription outputFormat{48000.0, kAudioFormatLinearPCM, kAudioFormatFlagIsFloat, 4, 1, 4, 1, 32, 0};
    double minimumFrames = 32;
    double maximumFrames = 4096;
    std::uint32_t latencyFrames = 0;  // the device's own latency, each side
    // Any status other than 0 makes that call fail (to test the driver's error paths).
    AudioStatus failFormat = kAudioNoError;
};

class CSimulatedAudioSystem : public IAudioSystem {
public:
    // Device I/O thread (the stepping or clock thread). The input sample of a device channel.
    using Generator = std::function<float(std::uint32_t channel, std::uint64_t frame)>;

    CSimulatedAudioSystem() = default;
    ~CSimulatedAudioSystem() override;
    CSimulatedAudioSystem(const CSimulatedAudioSystem&) = delete;
    CSimulatedAudioSystem& operator=(const CSimulatedAudioSystem&) = delete;

    // Test thread, before the device is used.
    AudioDeviceID AddDevice(const SSimulatedAudioDevice& device);
    void SetGenerator(AudioDeviceID device, Generator generator);

    // Test thread (or the clock thread). One cycle of frames: false when the device is not
    // started or has no procedure.
    bool Step(AudioDeviceID device, std::uint32_t frames);
    // Test thread. A thread runs cycles of frames at rate (device frames per second) until
    // StopClock or Stop.
    void StartClock(AudioDeviceID device, double rate, std::uint32_t frames);
    void StopClock();
    // Test thread, while no cycle runs. The last cycle's output: per buffer, its 32-bit words as
    // the device received them.
    std::vector<std::vector<std::uint32_t>> LastOutput(AudioDeviceID device);
    std::uint64_t CyclesRun(AudioDeviceID device);
    bool IsRunning(AudioDeviceID device);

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

private:
    struct Device {
        SSimulatedAudioDevice desc;
        Generator generator;
        std::uint32_t frameSize[2] = {256, 256};
        AudioDeviceIOProc proc = nullptr;
        void* clientData = nullptr;
        std::atomic<bool> started{false};
        std::atomic<int> inCycle{0};
        std::atomic<std::uint64_t> cycles{0};
        std::uint64_t frame = 0;
        std::vector<std::vector<std::uint32_t>> input, output;
    };
    Device* Find(AudioDeviceID device);
    // -ENODEV for an unknown device, else what operation answers for it.
    template <class Operation>
    AudioStatus WithDevice(AudioDeviceID id, Operation operation)
    {
        Device* device = Find(id);
        return device ? operation(device) : AudioStatus(-ENODEV);
    }

    std::mutex m_mutex;  // the device table; never held while a cycle runs
    std::map<AudioDeviceID, std::unique_ptr<Device>> m_devices;
    AudioDeviceID m_nextId = 0x100;
    std::thread m_clock;
    std::atomic<bool> m_clockRun{false};
};
