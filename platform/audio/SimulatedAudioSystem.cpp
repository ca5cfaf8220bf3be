#include "platform/audio/SimulatedAudioSystem.h"

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

std::uint32_t ToWord(float value, bool bigEndian)
{
    std::uint32_t word = std::bit_cast<std::uint32_t>(value);
    return bigEndian ? __builtin_bswap32(word) : word;
}

bool BigEndian(const AudioStreamBasicDescription& format) { return format.mFormatFlags & kAudioFormatFlagIsBigEndian; }

}  // namespace

CSimulatedAudioSystem::~CSimulatedAudioSystem() { StopClock(); }

AudioDeviceID CSimulatedAudioSystem::AddDevice(const SSimulatedAudioDevice& desc)
{
    std::lock_guard lock(m_mutex);
    auto device = std::make_unique<Device>();
    device->desc = desc;
    AudioDeviceID id = m_nextId++;
    m_devices[id] = std::move(device);
    return id;
}

void CSimulatedAudioSystem::SetGenerator(AudioDeviceID id, Generator generator)
{
    if (Device* device = Find(id))
        device->generator = std::move(generator);
}

CSimulatedAudioSystem::Device* CSimulatedAudioSystem::Find(AudioDeviceID id)
{
    std::lock_guard lock(m_mutex);
    auto it = m_devices.find(id);
    return it == m_devices.end() ? nullptr : it->second.get();
}

bool CSimulatedAudioSystem::Step(AudioDeviceID id, std::uint32_t frames)
{
    Device* device = Find(id);
    if (!device)
        return false;
    device->inCycle.fetch_add(1);
    bool ran = false;
    if (device->started.load() && device->proc) {
        const SSimulatedAudioDevice& desc = device->desc;
        std::vector<AudioBuffer> in(desc.inputBuffers.size()), out(desc.outputBuffers.size());
        std::uint32_t channel = 0;
        for (size_t b = 0; b < in.size(); ++b) {
            std::uint32_t channels = desc.inputBuffers[b];
            std::vector<std::uint32_t>& words = device->input[b];
            words.assign(size_t(frames) * channels, 0);
            for (std::uint32_t f = 0; f < frames; ++f)
                for (std::uint32_t c = 0; c < channels; ++c)
                    words[f * channels + c] = ToWord(
                        device->generator ? device->generator(channel + c, device->frame + f) : 0.0f,
                        BigEndian(desc.inputFormat));
            channel += channels;
            in[b] = {channels, std::uint32_t(words.size() * 4), words.data()};
        }
        for (size_t b = 0; b < out.size(); ++b) {
            std::vector<std::uint32_t>& words = device->output[b];
            words.assign(size_t(frames) * desc.outputBuffers[b], 0xDEADBEEF);
            out[b] = {desc.outputBuffers[b], std::uint32_t(words.size() * 4), words.data()};
        }
        AudioBufferList inList{std::uint32_t(in.size()), in.data()};
        AudioBufferList outList{std::uint32_t(out.size()), out.data()};
        device->proc(id, &inList, &outList, device->clientData);
        device->frame += frames;
        device->cycles.fetch_add(1);
        ran = true;
    }
    device->inCycle.fetch_sub(1);
    return ran;
}

void CSimulatedAudioSystem::StartClock(AudioDeviceID id, double rate, std::uint32_t frames)
{
    StopClock();
    m_clockRun = true;
    m_clock = std::thread([this, id, rate, frames] {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        std::uint64_t done = 0;
        while (m_clockRun.load()) {
            done += frames;
            auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(done / rate));
            std::this_thread::sleep_until(due);
            Step(id, frames);
        }
    });
}

void CSimulatedAudioSystem::StopClock()
{
    m_clockRun = false;
    if (m_clock.joinable())
        m_clock.join();
}

std::vector<std::vector<std::uint32_t>> CSimulatedAudioSystem::LastOutput(AudioDeviceID id)
{
    Device* device = Find(id);
    return device ? device->output : std::vector<std::vector<std::uint32_t>>{};
}

std::uint64_t CSimulatedAudioSystem::CyclesRun(AudioDeviceID id)
{
    Device* device = Find(id);
    return device ? device->cycles.load() : 0;
}

bool CSimulatedAudioSystem::IsRunning(AudioDeviceID id)
{
    Device* device = Find(id);
    return device && device->started.load();
}

AudioStatus CSimulatedAudioSystem::GetDevices(std::vector<AudioDeviceID>* devices)
{
    std::lock_guard lock(m_mutex);
    devices->clear();
    for (const auto& [id, device] : m_devices)
        devices->push_back(id);
    return kAudioNoError;
}

AudioStatus CSimulatedAudioSystem::GetStreamConfiguration(AudioDeviceID id, EAudioSide side,
                                                          std::vector<std::uint32_t>* channelsPerBuffer)
{
    return WithDevice(id, [&](Device* device) -> AudioStatus {
        *channelsPerBuffer = side == EAudioSide::Input ? device->desc.inputBuffers : device->desc.outputBuffers;
        return kAudioNoError;
    });
}

AudioStatus CSimulatedAudioSystem::GetDeviceName(AudioDeviceID id, bool* hasName, std::string* name)
{
    return WithDevice(id, [&](Device* device) -> AudioStatus {
        *hasName = device->desc.hasName;
        if (device->desc.hasName)
            *name = device->desc.name;
        return kAudioNoError;
    });
}

AudioStatus CSimulatedAudioSystem::GetStreamFormat(AudioDeviceID id, EAudioSide side,
                                                   AudioStreamBasicDescription* format)
{
    return WithDevice(id, [&](Device* device) -> AudioStatus {
        if (device->desc.failFormat != kAudioNoError)
            return device->desc.failFormat;
        *format = side == EAudioSide::Input ? device->desc.inputFormat : device->desc.outputFormat;
        return kAudioNoError;
    });
}

AudioStatus CSimulatedAudioSystem::GetBufferFrameSizeRange(AudioDeviceID id, EAudioSide, double* minimum,
                                                           double* maximum)
{
    return WithDevice(id, [&](Device* device) -> AudioStatus {
        *minimum = device->desc.minimumFrames;
        *maximum = device->desc.maximumFrames;
        return kAudioNoError;
    });
}

AudioStatus CSimulatedAudioSystem::SetBufferFrameSize(AudioDeviceID id, EAudioSide side, std::uint32_t frames)
{
    return WithDevice(id, [&](Device* device) -> AudioStatus {
        if (frames < device->desc.minimumFrames || frames > device->desc.maximumFrames)
            return -EINVAL;
        device->frameSize[side == EAudioSide::Input ? 0 : 1] = frames;
        return kAudioNoError;
    });
}

AudioStatus CSimulatedAudioSystem::GetBufferFrameSize(AudioDeviceID id, EAudioSide side, std::uint32_t* frames)
{
    return WithDevice(id, [&](Device* device) -> AudioStatus {
        *frames = device->frameSize[side == EAudioSide::Input ? 0 : 1];
        return kAudioNoError;
    });
}

AudioStatus CSimulatedAudioSystem::GetLatency(AudioDeviceID id, EAudioSide, std::uint32_t* frames)
{
    return WithDevice(id, [&](Device* device) -> AudioStatus {
        *frames = device->desc.latencyFrames;
        return kAudioNoError;
    });
}

AudioStatus CSimulatedAudioSystem::AddIOProc(AudioDeviceID id, AudioDeviceIOProc proc, void* clientData)
{
    return WithDevice(id, [&](Device* device) -> AudioStatus {
        device->proc = proc;
        device->clientData = clientData;
        return kAudioNoError;
    });
}

AudioStatus CSimulatedAudioSystem::RemoveIOProc(AudioDeviceID id)
{
    return WithDevice(id, [&](Device* device) -> AudioStatus {
        device->proc = nullptr;
        device->clientData = nullptr;
        return kAudioNoError;
    });
}

AudioStatus CSimulatedAudioSystem::Start(AudioDeviceID id)
{
    return WithDevice(id, [&](Device* device) -> AudioStatus {
        device->input.resize(device->desc.inputBuffers.size());
        device->output.resize(device->desc.outputBuffers.size());
        device->started = true;
        return kAudioNoError;
    });
}

AudioStatus CSimulatedAudioSystem::Stop(AudioDeviceID id)
{
    return WithDevice(id, [&](Device* device) -> AudioStatus {
        device->started = false;
        // A cycle that already began finishes before Stop returns.
        while (device->inCycle.load() != 0)
            std::this_thread::yield();
        return kAudioNoError;
    });
}
