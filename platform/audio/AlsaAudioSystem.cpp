#include "platform/audio/AlsaAudioSystem.h"

#include <alsa/asoundlib.h>

#include <cerrno>

namespace {

// Opens the PCM and sets float, interleaved, the device rate, channels and the period; the
// handle is closed again on failure.
int OpenPcm(const std::string& name, snd_pcm_stream_t stream, unsigned channels, snd_pcm_uframes_t period,
            snd_pcm_t** pcm)
{
    int err = snd_pcm_open(pcm, name.c_str(), stream, 0);
    if (err < 0)
        return err;
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    unsigned rate = unsigned(CAlsaAudioSystem::kDeviceRate);
    snd_pcm_uframes_t buffer = period * 3;
    if ((err = snd_pcm_hw_params_any(*pcm, hw)) < 0 ||
        (err = snd_pcm_hw_params_set_access(*pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0 ||
        (err = snd_pcm_hw_params_set_format(*pcm, hw, SND_PCM_FORMAT_FLOAT_LE)) < 0 ||
        (err = snd_pcm_hw_params_set_channels(*pcm, hw, channels)) < 0 ||
        (err = snd_pcm_hw_params_set_rate(*pcm, hw, rate, 0)) < 0 ||
        (err = snd_pcm_hw_params_set_period_size_near(*pcm, hw, &period, nullptr)) < 0 ||
        (err = snd_pcm_hw_params_set_buffer_size_near(*pcm, hw, &buffer)) < 0 || (err = snd_pcm_hw_params(*pcm, hw)) < 0) {
        snd_pcm_close(*pcm);
        *pcm = nullptr;
    }
    return err;
}

// The most channels a side of the card offers; 0 when it cannot be opened.
std::uint32_t MaxChannels(const std::string& name, snd_pcm_stream_t stream)
{
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, name.c_str(), stream, SND_PCM_NONBLOCK) < 0)
        return 0;
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    unsigned channels = 0;
    if (snd_pcm_hw_params_any(pcm, hw) < 0 || snd_pcm_hw_params_get_channels_max(hw, &channels) < 0)
        channels = 0;
    snd_pcm_close(pcm);
    return channels;
}

}  // namespace

CAlsaAudioSystem::CAlsaAudioSystem(std::vector<SAlsaPcm> extra)
{
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) {
        char* name = nullptr;
        Entry entry;
        entry.pcm = "hw:" + std::to_string(card);
        if (snd_card_get_name(card, &name) == 0 && name) {
            entry.name = name;
            free(name);
        }
        entry.channels[0] = MaxChannels(entry.pcm, SND_PCM_STREAM_CAPTURE);
        entry.channels[1] = MaxChannels(entry.pcm, SND_PCM_STREAM_PLAYBACK);
        m_entries.push_back(entry);
    }
    for (const SAlsaPcm& pcm : extra)
        m_entries.push_back({pcm.pcm, pcm.name, {pcm.inputChannels, pcm.outputChannels}});
}

CAlsaAudioSystem::~CAlsaAudioSystem()
{
    if (m_running)
        Stop(m_running);
}

const CAlsaAudioSystem::Entry* CAlsaAudioSystem::Find(AudioDeviceID device) const
{
    return device >= 1 && device <= m_entries.size() ? &m_entries[device - 1] : nullptr;
}

AudioStatus CAlsaAudioSystem::GetDevices(std::vector<AudioDeviceID>* devices)
{
    devices->clear();
    for (size_t i = 0; i < m_entries.size(); ++i)
        devices->push_back(AudioDeviceID(i + 1));
    return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::GetStreamConfiguration(AudioDeviceID device, EAudioSide side,
                                                     std::vector<std::uint32_t>* channelsPerBuffer)
{
    const Entry* entry = Find(device);
    if (!entry)
        return -ENODEV;
    std::uint32_t channels = entry->channels[side == EAudioSide::Input ? 0 : 1];
    channelsPerBuffer->clear();
    if (channels)
        channelsPerBuffer->push_back(channels);
    return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::GetDeviceName(AudioDeviceID device, bool* hasName, std::string* name)
{
    const Entry* entry = Find(device);
    if (!entry)
        return -ENODEV;
    *hasName = true;
    *name = entry->name;
    return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::GetStreamFormat(AudioDeviceID device, EAudioSide side,
                                              AudioStreamBasicDescription* format)
{
    const Entry* entry = Find(device);
    if (!entry)
        return -ENODEV;
    std::uint32_t channels = entry->channels[side == EAudioSide::Input ? 0 : 1];
    *format = {kDeviceRate, kAudioFormatLinearPCM, kAudioFormatFlagIsFloat, 4 * channels, 1, 4 * channels,
               channels, 32, 0};
    return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::GetBufferFrameSizeRange(AudioDeviceID device, EAudioSide, double* minimum,
                                                      double* maximum)
{
    if (!Find(device))
        return -ENODEV;
    *minimum = 32;
    *maximum = 8192;
    return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::SetBufferFrameSize(AudioDeviceID device, EAudioSide, std::uint32_t frames)
{
    if (!Find(device))
        return -ENODEV;
    if (m_running)
        return -EBUSY;
    m_periodFrames = frames;
    return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::GetBufferFrameSize(AudioDeviceID device, EAudioSide, std::uint32_t* frames)
{
    if (!Find(device))
        return -ENODEV;
    *frames = m_periodFrames;
    return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::GetLatency(AudioDeviceID device, EAudioSide, std::uint32_t* frames)
{
    if (!Find(device))
        return -ENODEV;
    // Beyond the one period the driver already counts, the ring holds two more.
    *frames = 2 * m_periodFrames;
    return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::AddIOProc(AudioDeviceID device, AudioDeviceIOProc proc, void* clientData)
{
    if (!Find(device))
        return -ENODEV;
    if (m_running)
        return -EBUSY;
    m_procDevice = device;
    m_proc = proc;
    m_clientData = clientData;
    return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::RemoveIOProc(AudioDeviceID device)
{
    if (!Find(device))
        return -ENODEV;
    if (m_running == device)
        return -EBUSY;
    if (m_procDevice == device) {
        m_procDevice = 0;
        m_proc = nullptr;
        m_clientData = nullptr;
    }
    return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::Start(AudioDeviceID device)
{
    const Entry* entry = Find(device);
    if (!entry)
        return -ENODEV;
    if (m_running)
        return -EBUSY;
    snd_pcm_t* capture = nullptr;
    snd_pcm_t* playback = nullptr;
    int err = OpenPcm(entry->pcm, SND_PCM_STREAM_CAPTURE, entry->channels[0], m_periodFrames, &capture);
    if (err < 0)
        return err;
    err = OpenPcm(entry->pcm, SND_PCM_STREAM_PLAYBACK, entry->channels[1], m_periodFrames, &playback);
    if (err < 0) {
        snd_pcm_close(capture);
        return err;
    }
    m_stop = false;
    m_running = device;
    m_thread = std::thread(&CAlsaAudioSystem::Run, this, device, capture, playback, entry->channels[0],
                           entry->channels[1]);
    return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::Stop(AudioDeviceID device)
{
    if (!Find(device))
        return -ENODEV;
    if (m_running != device)
        return kAudioNoError;
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_running = 0;
    return kAudioNoError;
}

void CAlsaAudioSystem::Run(AudioDeviceID device, void* captureHandle, void* playbackHandle, std::uint32_t channelsIn,
                           std::uint32_t channelsOut)
{
    auto* capture = static_cast<snd_pcm_t*>(captureHandle);
    auto* playback = static_cast<snd_pcm_t*>(playbackHandle);
    const snd_pcm_uframes_t period = m_periodFrames;
    // Allocated before the first cycle; the loop itself never allocates.
    std::vector<float> in(period * channelsIn), out(period * channelsOut);
    AudioBuffer inBuffer{channelsIn, std::uint32_t(in.size() * 4), in.data()};
    AudioBuffer outBuffer{channelsOut, std::uint32_t(out.size() * 4), out.data()};
    AudioBufferList inList{1, &inBuffer}, outList{1, &outBuffer};
    while (!m_stop.load()) {
        snd_pcm_sframes_t got = snd_pcm_readi(capture, in.data(), period);
        if (got < 0) {
            if (snd_pcm_recover(capture, int(got), 1) < 0)
                break;
            continue;
        }
        if (m_proc && m_procDevice == device)
            m_proc(device, &inList, &outList, m_clientData);
        snd_pcm_sframes_t put = snd_pcm_writei(playback, out.data(), period);
        if (put < 0 && snd_pcm_recover(playback, int(put), 1) < 0)
            break;
        m_cycles.fetch_add(1);
    }
    snd_pcm_drop(playback);
    snd_pcm_close(playback);
    snd_pcm_drop(capture);
    snd_pcm_close(capture);
}
