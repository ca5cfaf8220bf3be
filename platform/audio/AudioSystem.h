#pragma once
// The computer's audio devices as the option-board driver sees them: a list of devices, each
// with an input and an output side carrying a stream configuration (channels per buffer), a
// stream format, a name, a buffer frame size and a latency, and one I/O procedure that runs on
// the device's I/O thread with interleaved buffers. One interface, a backend per file: ALSA PCM
// for real devices, a simulated device for tests.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using AudioDeviceID = std::uint32_t;

// 0 on success, else a negative errno-style code.
using AudioStatus = std::int32_t;
inline constexpr AudioStatus kAudioNoError = 0;

enum class EAudioSide { Input, Output };

inline constexpr std::uint32_t kAudioFormatLinearPCM = 0x6C70636D;  // 'lpcm'
inline constexpr std::uint32_t kAudioFormatFlagIsFloat = 1u << 0;
inline constexpr std::uint32_t kAudioFormatFlagIsBigEndian = 1u << 1;

// A side's sample format (40 bytes).
struct AudioStreamBasicDescription {
    double mSampleRate = 0;
    std::uint32_t mFormatID = 0;
    std::uint32_t mFormatFlags = 0;
    std::uint32_t mBytesPerPacket = 0;
    std::uint32_t mFramesPerPacket = 0;
    std::uint32_t mBytesPerFrame = 0;
    std::uint32_t mChannelsPerFrame = 0;
    std::uint32_t mBitsPerChannel = 0;
    std::uint32_t mReserved = 0;
};

// One interleaved buffer of a cycle.
struct AudioBuffer {
    std::uint32_t mNumberChannels = 0;
    std::uint32_t mDataByteSize = 0;
    void* mData = nullptr;
};

struct AudioBufferList {
    std::uint32_t mNumberBuffers = 0;
    AudioBuffer* mBuffers = nullptr;
};

// Device I/O thread. Reads the input buffers and fills the output buffers of one cycle; must
// not wait, allocate or lock.
using AudioDeviceIOProc = void (*)(AudioDeviceID device, const AudioBufferList* input, AudioBufferList* output,
                                   void* clientData);

class IAudioSystem {
public:
    virtual ~IAudioSystem() = default;

    // Main thread, all but the I/O procedure.
    virtual AudioStatus GetDevices(std::vector<AudioDeviceID>* devices) = 0;
    virtual AudioStatus GetStreamConfiguration(AudioDeviceID device, EAudioSide side,
                                               std::vector<std::uint32_t>* channelsPerBuffer) = 0;
    // false in *hasName when the device has no name to give.
    virtual AudioStatus GetDeviceName(AudioDeviceID device, bool* hasName, std::string* name) = 0;
    virtual AudioStatus GetStreamFormat(AudioDeviceID device, EAudioSide side, AudioStreamBasicDescription* format) = 0;
    virtual AudioStatus GetBufferFrameSizeRange(AudioDeviceID device, EAudioSide side, double* minimum,
                                                double* maximum) = 0;
    virtual AudioStatus SetBufferFrameSize(AudioDeviceID device, EAudioSide side, std::uint32_t frames) = 0;
    virtual AudioStatus GetBufferFrameSize(AudioDeviceID device, EAudioSide side, std::uint32_t* frames) = 0;
    virtual AudioStatus GetLatency(AudioDeviceID device, EAudioSide side, std::uint32_t* frames) = 0;
    // One procedure per device.
    virtual AudioStatus AddIOProc(AudioDeviceID device, AudioDeviceIOProc proc, void* clientData) = 0;
    virtual AudioStatus RemoveIOProc(AudioDeviceID device) = 0;
    // Once Stop returns, the procedure no longer runs.
    virtual AudioStatus Start(AudioDeviceID device) = 0;
    virtual AudioStatus Stop(AudioDeviceID device) = 0;
};

// Any thread. The system drivers created from now on use: the one installed by SetAudioSystem,
// else ALSA PCM.
std::shared_ptr<IAudioSystem> GetAudioSystem();
// Any thread. Null goes back to ALSA PCM.
void SetAudioSystem(std::shared_ptr<IAudioSystem> system);
