/*
 * Presents ALSA PCMs as numbered devices and runs one of them at a time. Enumerate probes the PCMs
 * into m_entries, and a device ID is an index into that table plus one, so the getters and setters
 * answer from memory without opening anything. Start opens the sides of a device in their current
 * formats and hands both handles to a thread in Run, which moves one period per cycle between the
 * PCM and the I/O procedure until Stop joins it. The procedure and the buffer frame size have to
 * be set before Start, as both are refused while a device runs.
 */
#include "platform/audio/AlsaAudioSystem.h"

#include "platform/RunLoop.h"
#include "platform/audio/SampleCodec.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>

namespace {

// Ascending, and tried in this order for each sample format, so the first format of a fixed-rate
// stream has the lowest rate it accepts.
constexpr double kStandardRates[] = {44100, 48000, 64000, 88200, 96000, 176400, 192000};
// GetLatency's factor of 2 is this count less the one period the driver counts, so the two have to
// change together.
constexpr unsigned kRingPeriods = 3;  // the ring a PCM is opened with, in periods

struct SampleFormat {
  snd_pcm_format_t alsa;
  std::uint32_t bits;
  std::uint32_t flags;
};
// The order matters: Enumerate falls back to the first format a side accepts, and takes index 3 as
// the float one.
constexpr SampleFormat kSampleFormats[] = {
    {SND_PCM_FORMAT_S16_LE, 16, kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked},
    {SND_PCM_FORMAT_S24_3LE, 24, kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked},
    {SND_PCM_FORMAT_S32_LE, 32, kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked},
    {SND_PCM_FORMAT_FLOAT_LE, 32, kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked},
};

// One frame makes one packet, so both byte counts are equal: packed 24-bit stereo gives 24 / 8 * 2
// = 6. A rate of 0 marks a format that runs at the device's nominal rate.
AudioStreamBasicDescription Describe(const SampleFormat& sample, double rate, std::uint32_t channels) {
  const std::uint32_t bytes = sample.bits / 8 * channels;
  return {rate, kAudioFormatLinearPCM, sample.flags, bytes, 1, bytes, channels, sample.bits, 0};
}

// Bits alone do not decide, since 32-bit integer and float differ only in their flags.
snd_pcm_format_t AlsaFormatOf(const AudioStreamBasicDescription& format) {
  for (const SampleFormat& sample : kSampleFormats)
    if (sample.bits == format.mBitsPerChannel && sample.flags == format.mFormatFlags) return sample.alsa;
  return SND_PCM_FORMAT_UNKNOWN;
}

// What one side of a PCM offers. channels 0 means: take the PCM's own channel count.
struct Probe {
  // Stays 0 when the PCM could not be opened or queried; Enumerate then drops the side unless the
  // caller listed a count for it.
  std::uint32_t channels = 0;
  std::vector<AudioStreamBasicDescription> formats;
  // Holds one continuous range or nothing; fixed rates are found in the formats instead.
  std::vector<AudioValueRange> rates;
  AudioValueRange periods{32, 8192};
};

Probe ProbeSide(const std::string& name, snd_pcm_stream_t stream, std::uint32_t channels) {
  Probe probe;
  snd_pcm_t* pcm = nullptr;
  // Non-blocking, so that a PCM in use by someone else fails here instead of holding up the
  // enumeration.
  if (snd_pcm_open(&pcm, name.c_str(), stream, SND_PCM_NONBLOCK) < 0) return probe;
  snd_pcm_hw_params_t* hw = nullptr;
  // Lives on this function's stack, so the early returns have only the PCM to close.
  snd_pcm_hw_params_alloca(&hw);
  unsigned lowest = 0, highest = 0, rateMin = 0, rateMax = 0;
  if (snd_pcm_hw_params_any(pcm, hw) < 0 || snd_pcm_hw_params_get_channels_min(hw, &lowest) < 0 ||
      snd_pcm_hw_params_get_channels_max(hw, &highest) < 0 ||
      snd_pcm_hw_params_get_rate_min(hw, &rateMin, nullptr) < 0 ||
      snd_pcm_hw_params_get_rate_max(hw, &rateMax, nullptr) < 0) {
    snd_pcm_close(pcm);
    return probe;
  }
  snd_pcm_uframes_t periodMin = 0, periodMax = 0;
  if (snd_pcm_hw_params_get_period_size_min(hw, &periodMin, nullptr) == 0 &&
      snd_pcm_hw_params_get_period_size_max(hw, &periodMax, nullptr) == 0)
    probe.periods = {double(periodMin), double(periodMax)};
  // A PCM that takes any count (a plug-in, the null PCM) is offered as stereo.
  if (!channels) channels = highest <= 32 ? highest : std::max(lowest, 2u);
  probe.channels = channels;
  // A rate between two standard ones only passes a continuous range.
  const bool anyRate = rateMin < rateMax && snd_pcm_hw_params_test_rate(pcm, hw, 44101, 0) == 0;
  if (anyRate) probe.rates.push_back({double(rateMin), double(rateMax)});
  // The test calls leave hw as it was, so format, channels and rate are each checked on their own;
  // OpenPcm is where they are first set together.
  for (const SampleFormat& sample : kSampleFormats) {
    if (snd_pcm_hw_params_test_format(pcm, hw, sample.alsa) < 0 ||
        snd_pcm_hw_params_test_channels(pcm, hw, channels) < 0)
      continue;
    if (anyRate) {
      probe.formats.push_back(Describe(sample, 0, channels));
      continue;
    }
    for (double rate : kStandardRates)
      if (snd_pcm_hw_params_test_rate(pcm, hw, unsigned(rate), 0) == 0)
        probe.formats.push_back(Describe(sample, rate, channels));
  }
  snd_pcm_close(pcm);
  return probe;
}

// Opens the PCM in the format at rate with the channels and the period (exactly); the handle
// is closed again on failure.
int OpenPcm(const std::string& name, snd_pcm_stream_t stream, const AudioStreamBasicDescription& format, double rate,
            snd_pcm_uframes_t period, snd_pcm_t** pcm) {
  // Opened blocking, unlike in ProbeSide: the waits inside reads and writes are what paces Run on
  // real hardware.
  int err = snd_pcm_open(pcm, name.c_str(), stream, 0);
  if (err < 0) return err;
  snd_pcm_hw_params_t* hw = nullptr;
  snd_pcm_hw_params_alloca(&hw);
  // Only a wish: a period of 256 asks for a ring of 768 frames, and the PCM may settle on the
  // nearest size it has.
  snd_pcm_uframes_t buffer = period * kRingPeriods;
  // Each call narrows what the next can choose from, and the first error ends the chain with its
  // code in err. Rate and period are passed with direction 0, so a value the PCM cannot meet
  // exactly is an error, not rounded.
  if ((err = snd_pcm_hw_params_any(*pcm, hw)) < 0 ||
      (err = snd_pcm_hw_params_set_access(*pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0 ||
      (err = snd_pcm_hw_params_set_format(*pcm, hw, AlsaFormatOf(format))) < 0 ||
      (err = snd_pcm_hw_params_set_channels(*pcm, hw, format.mChannelsPerFrame)) < 0 ||
      (err = snd_pcm_hw_params_set_rate(*pcm, hw, unsigned(rate), 0)) < 0 ||
      (err = snd_pcm_hw_params_set_period_size(*pcm, hw, period, 0)) < 0 ||
      (err = snd_pcm_hw_params_set_buffer_size_near(*pcm, hw, &buffer)) < 0 ||
      (err = snd_pcm_hw_params(*pcm, hw)) < 0) {
    snd_pcm_close(*pcm);
    *pcm = nullptr;
  }
  return err;
}

// The first line of a hint's description.
std::string FirstLine(const char* text) {
  std::string line = text ? text : "";
  // Without a line break find gives npos, and substr then keeps the whole text.
  return line.substr(0, line.find('\n'));
}

}  // namespace

// The list is kept in m_extra because the card watch enumerates again with it.
CAlsaAudioSystem::CAlsaAudioSystem(std::vector<SAlsaPcm> extra) : m_extra(std::move(extra)) { Enumerate(m_extra); }

// The thread is joined before the members it uses go away, and the watch is removed before its
// descriptor is closed. The loop is held as a plain pointer, so it has to outlive this object if
// WatchCards used it.
CAlsaAudioSystem::~CAlsaAudioSystem() {
  if (m_running) Stop(m_running);
  if (m_watchLoop) m_watchLoop->RemoveWatch(m_watch);
  if (m_inotify >= 0) close(m_inotify);
}

// Builds the table anew, so a device's ID can shift when a card comes or goes, chosen formats and
// nominal rates return to their defaults, and pointers from Find no longer hold.
void CAlsaAudioSystem::Enumerate(const std::vector<SAlsaPcm>& extra) {
  struct Listed {
    std::string pcm, name;
    // Capture, then playback, as in Entry::sides; 0 leaves the count to ProbeSide.
    std::uint32_t channels[2] = {0, 0};
  };
  std::vector<Listed> listed;
  int card = -1;
  // The search starts from -1, and snd_card_next sets card back to -1 after the last one.
  while (snd_card_next(&card) == 0 && card >= 0) {
    char* name = nullptr;
    Listed entry{"hw:" + std::to_string(card), ""};
    if (snd_card_get_name(card, &name) == 0 && name) {
      entry.name = name;
      free(name);
    }
    listed.push_back(entry);
  }
  void** hints = nullptr;
  if (snd_device_name_hint(-1, "pcm", &hints) == 0) {
    for (void** hint = hints; *hint; ++hint) {
      char* pcm = snd_device_name_get_hint(*hint, "NAME");
      char* description = snd_device_name_get_hint(*hint, "DESC");
      // Card-bound PCMs ("front:CARD=...") are the cards above once more.
      if (pcm && description && !std::strchr(pcm, ':')) listed.push_back({pcm, FirstLine(description)});
      // Either string may be null here, which free accepts.
      free(pcm);
      free(description);
    }
    snd_device_name_free_hint(hints);
  }
  for (const SAlsaPcm& pcm : extra) listed.push_back({pcm.pcm, pcm.name, {pcm.inputChannels, pcm.outputChannels}});

  // Counts names across cards, hints and extra PCMs alike, so three devices called "Dock" become
  // "Dock", "Dock #2" and "Dock #3".
  std::map<std::string, int> seen;
  m_entries.clear();
  for (const Listed& item : listed) {
    Entry entry;
    entry.pcm = item.pcm;
    int count = ++seen[item.name];
    entry.name = count == 1 ? item.name : item.name + " #" + std::to_string(count);
    const snd_pcm_stream_t streams[2] = {SND_PCM_STREAM_CAPTURE, SND_PCM_STREAM_PLAYBACK};
    for (int s = 0; s < 2; ++s) {
      Probe probe = ProbeSide(item.pcm, streams[s], item.channels[s]);
      Side& side = entry.sides[s];
      // A listed count wins over the probed one and keeps the side even when the probe failed.
      side.channels = item.channels[s] ? item.channels[s] : probe.channels;
      // Narrows to what both sides accept, as they run with one period: capture 64 to 4096 and
      // playback 32 to 2048 leave 64 to 2048. An absent side has no say.
      if (side.channels) {
        entry.periods.mMinimum = std::max(entry.periods.mMinimum, probe.periods.mMinimum);
        entry.periods.mMaximum = std::min(entry.periods.mMaximum, probe.periods.mMaximum);
      }
      side.formats = probe.formats;
      // Playback comes second and replaces the capture range; where it has none, the capture range
      // stays.
      if (s == 1 || entry.rates.empty()) entry.rates = probe.rates.empty() ? entry.rates : probe.rates;
      // Float at the device rate when offered, else the first format.
      for (const AudioStreamBasicDescription& format : side.formats)
        if ((format.mFormatFlags & kAudioFormatFlagIsFloat) &&
            (format.mSampleRate == kDeviceRate || format.mSampleRate == 0))
          side.current = format;
      // Describe sets a format ID every time, so 0 means that nothing has been chosen yet.
      if (side.current.mFormatID == 0 && !side.formats.empty()) side.current = side.formats[0];
      if (side.current.mFormatID == 0 && side.channels)  // unopenable: a float stream as listed
        side.current = Describe(kSampleFormats[3], kDeviceRate, side.channels);
    }
    // A range that leaves out the default rate starts at its lowest: 8000 to 44100 gives 8000.
    if (!entry.rates.empty() && !(entry.rates[0].mMinimum <= kDeviceRate && kDeviceRate <= entry.rates[0].mMaximum))
      entry.nominalRate = entry.rates[0].mMinimum;
    m_entries.push_back(std::move(entry));
  }
}

// ID 3 is m_entries[2]. ID 0 stands for the device list in listeners, so it finds nothing here.
CAlsaAudioSystem::Entry* CAlsaAudioSystem::Find(AudioDeviceID device) {
  return device >= 1 && device <= m_entries.size() ? &m_entries[device - 1] : nullptr;
}

// A side has one stream, so only position 0 exists. An unknown device and a side without channels
// give null too, and callers answer -EINVAL for all three.
CAlsaAudioSystem::Side* CAlsaAudioSystem::FindSide(AudioDeviceID device, EAudioSide side, std::uint32_t stream) {
  Entry* entry = Find(device);
  if (!entry || stream != 0) return nullptr;
  Side& found = entry->sides[side == EAudioSide::Input ? 0 : 1];
  return found.channels ? &found : nullptr;
}

AudioStatus CAlsaAudioSystem::GetDevices(std::vector<AudioDeviceID>* devices) {
  devices->clear();
  for (size_t i = 0; i < m_entries.size(); ++i) devices->push_back(AudioDeviceID(i + 1));
  return kAudioNoError;
}

// A side the device lacks is no error: the list comes back empty.
AudioStatus CAlsaAudioSystem::GetStreamConfiguration(AudioDeviceID device, EAudioSide side,
                                                     std::vector<std::uint32_t>* channelsPerBuffer) {
  const Entry* entry = Find(device);
  if (!entry) return -ENODEV;
  std::uint32_t channels = entry->sides[side == EAudioSide::Input ? 0 : 1].channels;
  channelsPerBuffer->clear();
  if (channels) channelsPerBuffer->push_back(channels);
  return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::GetDeviceName(AudioDeviceID device, bool* hasName, std::string* name) {
  const Entry* entry = Find(device);
  if (!entry) return -ENODEV;
  *hasName = true;
  *name = entry->name;
  return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::GetStreamFormat(AudioDeviceID device, EAudioSide side,
                                              AudioStreamBasicDescription* format) {
  const Entry* entry = Find(device);
  if (!entry) return -ENODEV;
  *format = entry->sides[side == EAudioSide::Input ? 0 : 1].current;
  // An any-rate format is reported with the rate it would run at, whereas GetPhysicalFormat hands
  // out the 0 itself.
  if (format->mSampleRate == 0) format->mSampleRate = entry->nominalRate;
  return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::GetBufferFrameSizeRange(AudioDeviceID device, EAudioSide, double* minimum,
                                                      double* maximum) {
  const Entry* entry = Find(device);
  if (!entry) return -ENODEV;
  *minimum = entry->periods.mMinimum;
  *maximum = entry->periods.mMaximum;
  return kAudioNoError;
}

// One size serves all devices, so it is locked while any of them runs, though the range checked is
// that of the device given.
AudioStatus CAlsaAudioSystem::SetBufferFrameSize(AudioDeviceID device, EAudioSide, std::uint32_t frames) {
  const Entry* entry = Find(device);
  if (!entry) return -ENODEV;
  if (m_running) return -EBUSY;
  if (frames < entry->periods.mMinimum || frames > entry->periods.mMaximum) return -EINVAL;
  const bool changed = m_periodFrames != frames;
  m_periodFrames = frames;
  if (changed) m_listeners.Notify(device, EAudioProperty::BufferFrameSize);
  return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::GetBufferFrameSize(AudioDeviceID device, EAudioSide, std::uint32_t* frames) {
  if (!Find(device)) return -ENODEV;
  *frames = m_periodFrames;
  return kAudioNoError;
}

// With the initial 256 frames this is 512.
AudioStatus CAlsaAudioSystem::GetLatency(AudioDeviceID device, EAudioSide, std::uint32_t* frames) {
  if (!Find(device)) return -ENODEV;
  // Beyond the one period the driver already counts, the ring holds two more.
  *frames = 2 * m_periodFrames;
  return kAudioNoError;
}

// There is one slot for the whole system, so a new procedure replaces the last, even one of
// another device. Run reads the slot without a lock, hence the refusal while running.
AudioStatus CAlsaAudioSystem::AddIOProc(AudioDeviceID device, AudioDeviceIOProc proc, void* clientData) {
  if (!Find(device)) return -ENODEV;
  if (m_running) return -EBUSY;
  m_procDevice = device;
  m_proc = proc;
  m_clientData = clientData;
  return kAudioNoError;
}

// Succeeds without effect when the slot belongs to another device or is empty.
AudioStatus CAlsaAudioSystem::RemoveIOProc(AudioDeviceID device) {
  if (!Find(device)) return -ENODEV;
  if (m_running == device) return -EBUSY;
  if (m_procDevice == device) {
    m_procDevice = 0;
    m_proc = nullptr;
    m_clientData = nullptr;
  }
  return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::Start(AudioDeviceID device) {
  const Entry* entry = Find(device);
  if (!entry) return -ENODEV;
  // Starting the running device again is harmless; another one has to wait for Stop.
  if (m_running) return m_running == device ? kAudioNoError : -EBUSY;
  RunSide sides[2];
  const snd_pcm_stream_t streams[2] = {SND_PCM_STREAM_CAPTURE, SND_PCM_STREAM_PLAYBACK};
  for (int s = 0; s < 2; ++s) {
    const Side& side = entry->sides[s];
    if (!side.channels) continue;
    const double rate = side.current.mSampleRate ? side.current.mSampleRate : entry->nominalRate;
    snd_pcm_t* pcm = nullptr;
    int err = OpenPcm(entry->pcm, streams[s], side.current, rate, m_periodFrames, &pcm);
    if (err < 0) {
      // When playback fails to open, the capture handle is still owned here and has to be closed;
      // after a successful start Run closes both.
      if (sides[0].pcm) snd_pcm_close(static_cast<snd_pcm_t*>(sides[0].pcm));
      return err;
    }
    sides[s] = {pcm, side.channels, side.current.mBytesPerFrame, rate};
  }
  if (!sides[0].pcm && !sides[1].pcm) return -ENODEV;
  // Cleared before the thread exists, since Run tests it at once and it may still be set from the
  // last Stop.
  m_stop = false;
  m_running = device;
  m_thread = std::thread(&CAlsaAudioSystem::Run, this, device, sides[0], sides[1]);
  return kAudioNoError;
}

// Waits for the cycle under way and for Run's closing drain. If Run ended by itself on an error,
// m_running is still set, and this call is what clears it. Calling it from the I/O procedure would
// make the thread join itself.
AudioStatus CAlsaAudioSystem::Stop(AudioDeviceID device) {
  if (!Find(device)) return -ENODEV;
  if (m_running != device) return kAudioNoError;
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  m_running = 0;
  return kAudioNoError;
}

void CAlsaAudioSystem::Run(AudioDeviceID device, RunSide captureSide, RunSide playbackSide) {
  using Clock = std::chrono::steady_clock;
  auto* capture = static_cast<snd_pcm_t*>(captureSide.pcm);
  auto* playback = static_cast<snd_pcm_t*>(playbackSide.pcm);
  const snd_pcm_uframes_t period = m_periodFrames;
  // Allocated before the first cycle; the loop itself never allocates.
  std::vector<std::uint8_t> in(period * captureSide.bytesPerFrame), out(period * playbackSide.bytesPerFrame);
  AudioBuffer inBuffer{captureSide.channels, std::uint32_t(in.size()), in.data()};
  AudioBuffer outBuffer{playbackSide.channels, std::uint32_t(out.size()), out.data()};
  // A missing side has a count of 0 and an empty buffer, so the procedure has to look at
  // mNumberBuffers first.
  AudioBufferList inList{capture ? 1u : 0u, &inBuffer}, outList{playback ? 1u : 0u, &outBuffer};
  // A device that waits for its hardware paces the loop itself. One that never waits would run it
  // as fast as the processor goes (a full core; a file PCM filling the disk): its cycles are held
  // to the period on the monotonic clock, counted from the last cycle the device made us wait,
  // with the ring's periods of lead that a real device also lets us write at once.
  const double rate = playback ? playbackSide.rate : captureSide.rate;
  // 256 frames at 48,000 Hz take about 5.33 ms, so a cycle counts as paced by the device once it
  // spent about 0.67 ms in it.
  const auto periodTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period / rate));
  const Clock::duration waited = periodTime / 8;
  constexpr std::uint64_t kLeadPeriods = kRingPeriods;
  Clock::time_point anchor = Clock::now();
  std::uint64_t sinceAnchor = 0;
  while (!m_stop.load()) {
    Clock::duration inDevice{};
    if (capture) {
      const Clock::time_point before = Clock::now();
      snd_pcm_sframes_t got = snd_pcm_readi(capture, in.data(), period);
      inDevice += Clock::now() - before;
      // An overrun or a suspend is recovered and the cycle begun again without calling the
      // procedure, as there is no input for it. Any other error leaves the loop, and the handles
      // are still closed below.
      if (got < 0) {
        if (snd_pcm_recover(capture, int(got), 1) < 0) break;
        continue;
      }
    }
    // Zero is silence in every format offered, so with no procedure, or one that writes nothing,
    // the last period is not played again.
    std::fill(out.begin(), out.end(), std::uint8_t(0));
    if (m_proc && m_procDevice == device) m_proc(device, &inList, &outList, m_clientData);
    if (playback) {
      const Clock::time_point before = Clock::now();
      snd_pcm_sframes_t put = snd_pcm_writei(playback, out.data(), period);
      inDevice += Clock::now() - before;
      // After a recovery the period is not written again; the next cycle carries on with new data.
      if (put < 0 && snd_pcm_recover(playback, int(put), 1) < 0) break;
    }
    m_cycles.fetch_add(1);
    // A real wait moves the anchor, so the sleep below never adds to the device's own pacing.
    if (inDevice >= waited) {
      anchor = Clock::now();
      sinceAnchor = 0;
    } else if (++sinceAnchor > kLeadPeriods) {
      // Cycles 1 to 3 after the anchor pass freely, the 4th sleeps until anchor + 1 period, the
      // 5th until anchor + 2. Counting from a fixed anchor keeps late wake-ups from adding up.
      std::this_thread::sleep_until(anchor + periodTime * std::int64_t(sinceAnchor - kLeadPeriods));
    }
  }
  // Playback is drained so that what was written is still heard, up to 16 ms for 768 frames at
  // 48,000 Hz; captured frames nobody will read are dropped.
  for (snd_pcm_t* pcm : {playback, capture}) {
    if (!pcm) continue;
    if (pcm == playback)
      snd_pcm_drain(pcm);
    else
      snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
  }
}

AudioStatus CAlsaAudioSystem::GetStreamCount(AudioDeviceID device, EAudioSide side, std::uint32_t* count) {
  const Entry* entry = Find(device);
  if (!entry) return -ENODEV;
  *count = entry->sides[side == EAudioSide::Input ? 0 : 1].channels ? 1 : 0;
  return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::GetAvailablePhysicalFormats(AudioDeviceID device, EAudioSide side, std::uint32_t stream,
                                                          std::vector<AudioStreamBasicDescription>* formats) {
  Side* found = FindSide(device, side, stream);
  if (!found) return -EINVAL;
  *formats = found->formats;
  return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::GetPhysicalFormat(AudioDeviceID device, EAudioSide side, std::uint32_t stream,
                                                AudioStreamBasicDescription* format) {
  Side* found = FindSide(device, side, stream);
  if (!found) return -EINVAL;
  *format = found->current;
  return kAudioNoError;
}

// Compares with the offered formats field by field, so an any-rate device takes only formats of
// rate 0, and its rate is set through SetNominalSampleRate. The change is used at the next Start.
AudioStatus CAlsaAudioSystem::SetPhysicalFormat(AudioDeviceID device, EAudioSide side, std::uint32_t stream,
                                                const AudioStreamBasicDescription& format) {
  Side* found = FindSide(device, side, stream);
  if (!found || m_running == device) return -EINVAL;
  for (const AudioStreamBasicDescription& offered : found->formats)
    if (AudioFormatsEqual(offered, format)) {
      found->current = offered;
      m_listeners.Notify(device, EAudioProperty::StreamFormat);
      return kAudioNoError;
    }
  return -EINVAL;
}

AudioStatus CAlsaAudioSystem::GetNominalSampleRate(AudioDeviceID device, double* rate) {
  const Entry* entry = Find(device);
  if (!entry) return -ENODEV;
  const double current = entry->sides[1].current.mSampleRate;
  *rate = current ? current : entry->nominalRate;
  return kAudioNoError;
}

// Only any-rate devices have a range here; one with fixed rates gets -EINVAL and changes its rate
// through SetPhysicalFormat.
AudioStatus CAlsaAudioSystem::SetNominalSampleRate(AudioDeviceID device, double rate) {
  Entry* entry = Find(device);
  if (!entry) return -ENODEV;
  if (m_running == device || entry->rates.empty() || rate < entry->rates[0].mMinimum || rate > entry->rates[0].mMaximum)
    return -EINVAL;
  entry->nominalRate = rate;
  m_listeners.Notify(device, EAudioProperty::StreamFormat);
  return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::GetAvailableNominalSampleRates(AudioDeviceID device,
                                                             std::vector<AudioValueRange>* ranges) {
  const Entry* entry = Find(device);
  if (!entry) return -ENODEV;
  *ranges = entry->rates;
  // Fixed rates are given as ranges with equal ends, such as 48000 to 48000.
  if (ranges->empty())
    for (const AudioStreamBasicDescription& format : entry->sides[1].formats)
      if (ranges->empty() || ranges->back().mMinimum != format.mSampleRate)
        ranges->push_back({format.mSampleRate, format.mSampleRate});
  return kAudioNoError;
}

AudioStatus CAlsaAudioSystem::GetClockSources(AudioDeviceID device, std::vector<std::uint32_t>* ids, bool* settable) {
  if (!Find(device)) return -ENODEV;
  ids->clear();
  *settable = false;
  return kAudioNoError;
}

// As GetClockSources lists none, this and the two calls below tell a known device (-ENOTSUP) from
// an unknown one (-ENODEV).
AudioStatus CAlsaAudioSystem::GetClockSource(AudioDeviceID device, std::uint32_t*) {
  return Find(device) ? -ENOTSUP : -ENODEV;
}

AudioStatus CAlsaAudioSystem::SetClockSource(AudioDeviceID device, std::uint32_t) {
  return Find(device) ? -ENOTSUP : -ENODEV;
}

AudioStatus CAlsaAudioSystem::GetClockSourceName(AudioDeviceID device, std::uint32_t, std::string*) {
  return Find(device) ? -ENOTSUP : -ENODEV;
}

// The card watch starts with the first device-list listener that brings a loop, since it needs one
// to run on.
AudioListenerID CAlsaAudioSystem::AddListener(AudioDeviceID device, RunLoop* loop, AudioListener listener) {
  if (device == 0 && loop) WatchCards(loop);
  return m_listeners.Add(device, loop, std::move(listener));
}

void CAlsaAudioSystem::RemoveListener(AudioListenerID id) { m_listeners.Remove(id); }

// Set up once, on the first loop given. A failed attempt leaves m_inotify at -1, so a later
// listener tries again.
void CAlsaAudioSystem::WatchCards(RunLoop* loop) {
  if (m_inotify >= 0 || access("/dev/snd", F_OK) != 0) return;
  m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (m_inotify < 0) return;
  if (inotify_add_watch(m_inotify, "/dev/snd", IN_CREATE | IN_DELETE) < 0) {
    close(m_inotify);
    m_inotify = -1;
    return;
  }
  m_watchLoop = loop;
  m_watch = loop->AddWatch(m_inotify, POLLIN, [this](short) {
    char events[4096];
    // What the events say is not looked at, as the whole list is read again anyway; emptying the
    // non-blocking queue turns a burst of them into one notification.
    while (read(m_inotify, events, sizeof events) > 0) {
    }
    // Devices keep their place while one runs; the list is read again once it stops.
    if (!m_running) Enumerate(m_extra);
    m_listeners.Notify(0, EAudioProperty::DeviceList);
  });
}
