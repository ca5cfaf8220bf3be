#pragma once
// Audio devices through ALSA PCM. Every sound card is a device ("hw:<card>", named after the
// card, " #2" and on for a repeated name), followed by the configured PCMs that carry a
// description hint (ALSA's "null" PCM among them) and any PCMs the caller lists. Each side is one
// stream offering 16-bit, packed 24-bit, 32-bit and float samples at the standard rates from
// 44,100 Hz that the PCM accepts; a PCM that accepts a continuous range of rates is an any-rate
// device (formats of rate 0, the range as its nominal rates). A started device runs its own I/O
// thread with one period per cycle (period = the buffer frame size, within the sizes the PCM
// accepts, at most 32 to 8,192 frames), recovering from xruns. A PCM that never makes the thread
// wait (the null PCM, a file PCM over it) is held to real time on the monotonic clock instead.
// When /dev/snd exists it is watched for cards coming and going.

#include "platform/audio/AudioListeners.h"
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

  // extra: PCMs listed after the cards and the hinted PCMs, in order, with the channel counts
  // to open them with.
  explicit CAlsaAudioSystem(std::vector<SAlsaPcm> extra = {});
  ~CAlsaAudioSystem() override;
  CAlsaAudioSystem(const CAlsaAudioSystem&) = delete;
  CAlsaAudioSystem& operator=(const CAlsaAudioSystem&) = delete;

  AudioStatus GetDevices(std::vector<AudioDeviceID>* devices) override;
  AudioStatus GetStreamConfiguration(AudioDeviceID device, EAudioSide side,
                                     std::vector<std::uint32_t>* channelsPerBuffer) override;
  AudioStatus GetDeviceName(AudioDeviceID device, bool* hasName, std::string* name) override;
  AudioStatus GetStreamFormat(AudioDeviceID device, EAudioSide side, AudioStreamBasicDescription* format) override;
  AudioStatus GetBufferFrameSizeRange(AudioDeviceID device, EAudioSide side, double* minimum, double* maximum) override;
  AudioStatus SetBufferFrameSize(AudioDeviceID device, EAudioSide side, std::uint32_t frames) override;
  AudioStatus GetBufferFrameSize(AudioDeviceID device, EAudioSide side, std::uint32_t* frames) override;
  AudioStatus GetLatency(AudioDeviceID device, EAudioSide side, std::uint32_t* frames) override;
  AudioStatus AddIOProc(AudioDeviceID device, AudioDeviceIOProc proc, void* clientData) override;
  AudioStatus RemoveIOProc(AudioDeviceID device) override;
  AudioStatus Start(AudioDeviceID device) override;
  AudioStatus Stop(AudioDeviceID device) override;
  AudioStatus GetStreamCount(AudioDeviceID device, EAudioSide side, std::uint32_t* count) override;
  AudioStatus GetAvailablePhysicalFormats(AudioDeviceID device, EAudioSide side, std::uint32_t stream,
                                          std::vector<AudioStreamBasicDescription>* formats) override;
  AudioStatus GetPhysicalFormat(AudioDeviceID device, EAudioSide side, std::uint32_t stream,
                                AudioStreamBasicDescription* format) override;
  AudioStatus SetPhysicalFormat(AudioDeviceID device, EAudioSide side, std::uint32_t stream,
                                const AudioStreamBasicDescription& format) override;
  AudioStatus GetNominalSampleRate(AudioDeviceID device, double* rate) override;
  AudioStatus SetNominalSampleRate(AudioDeviceID device, double rate) override;
  AudioStatus GetAvailableNominalSampleRates(AudioDeviceID device, std::vector<AudioValueRange>* ranges) override;
  AudioStatus GetClockSources(AudioDeviceID device, std::vector<std::uint32_t>* ids, bool* settable) override;
  AudioStatus GetClockSource(AudioDeviceID device, std::uint32_t* id) override;
  AudioStatus SetClockSource(AudioDeviceID device, std::uint32_t id) override;
  AudioStatus GetClockSourceName(AudioDeviceID device, std::uint32_t id, std::string* name) override;
  AudioListenerID AddListener(AudioDeviceID device, RunLoop* loop, AudioListener listener) override;
  void RemoveListener(AudioListenerID id) override;

  // Any thread. Cycles the running device has completed.
  std::uint64_t CyclesRun() const { return m_cycles.load(); }

private:
  struct Side {
    std::uint32_t channels = 0;
    std::vector<AudioStreamBasicDescription> formats;
    AudioStreamBasicDescription current{};
  };
  struct Entry {
    std::string pcm;
    std::string name;
    Side sides[2];                       // input, output
    std::vector<AudioValueRange> rates;  // an any-rate device's continuous range
    double nominalRate = kDeviceRate;
    AudioValueRange periods{32, 8192};  // the period sizes both sides accept
  };
  struct RunSide {
    void* pcm = nullptr;
    std::uint32_t channels = 0;
    std::uint32_t bytesPerFrame = 0;
    double rate = 0;
  };
  void Enumerate(const std::vector<SAlsaPcm>& extra);
  Entry* Find(AudioDeviceID device);
  Side* FindSide(AudioDeviceID device, EAudioSide side, std::uint32_t stream);
  void Run(AudioDeviceID device, RunSide capture, RunSide playback);
  void WatchCards(RunLoop* loop);

  std::vector<SAlsaPcm> m_extra;
  std::vector<Entry> m_entries;
  std::uint32_t m_periodFrames = 256;
  AudioDeviceID m_procDevice = 0;
  AudioDeviceIOProc m_proc = nullptr;
  void* m_clientData = nullptr;
  AudioDeviceID m_running = 0;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<std::uint64_t> m_cycles{0};
  CAudioListeners m_listeners;
  int m_inotify = -1;
  RunLoop* m_watchLoop = nullptr;
  std::uint64_t m_watch = 0;
};
