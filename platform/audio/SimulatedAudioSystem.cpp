/*
 * Runs audio devices that exist in memory alone. AddDevice turns a description into a device,
 * AddIOProc and Start arm it, and Step, called directly or from the StartClock thread, builds
 * input, calls the proc and keeps the output for LastOutput. Property methods answer from the
 * description or the device's current state. m_mutex guards the device map, a device's state lock
 * guards its settings and proc, and started and inCycle let Start and Stop wait out a running
 * cycle. Per-side arrays hold input at 0 and output at 1.
 */
#include "platform/audio/SimulatedAudioSystem.h"

#include "platform/audio/SampleCodec.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

// For 1.0f the word is 0x3F800000; swapped, a little-endian host stores it as the bytes 3F 80 00
// 00, which is big-endian order.
std::uint32_t ToWord(float value, bool bigEndian) {
  std::uint32_t word = std::bit_cast<std::uint32_t>(value);
  return bigEndian ? __builtin_bswap32(word) : word;
}

bool BigEndian(const AudioStreamBasicDescription& format) { return format.mFormatFlags & kAudioFormatFlagIsBigEndian; }

// The side's format carried by a stream of channels channels.
AudioStreamBasicDescription ForStream(AudioStreamBasicDescription format, std::uint32_t channels) {
  // The sizes must follow the channel count: 24-bit stereo has 6 bytes per frame when interleaved,
  // but 3 when not, where a frame covers one channel.
  const std::uint32_t bytes = format.mBitsPerChannel / 8;
  format.mChannelsPerFrame = channels;
  format.mBytesPerFrame = IsInterleaved(format) ? bytes * channels : bytes;
  format.mBytesPerPacket = format.mBytesPerFrame * format.mFramesPerPacket;
  return format;
}

// The input sample of one channel at one frame, written in the stream's format.
void PutInput(const AudioStreamBasicDescription& format, std::uint8_t* data, std::uint32_t frames,
              std::uint32_t channel, std::uint32_t frame, float value) {
  const std::uint32_t bytes = format.mBitsPerChannel / 8;
  const std::uint32_t channels = format.mChannelsPerFrame;
  // Non-interleaved channels lie one after another in the same block. With 16-bit stereo and 512
  // frames, channel 1 at frame 3 is at byte 2 * (3 * 2 + 1) = 14 interleaved and at 2 * (512 + 3)
  // = 1030 otherwise.
  std::uint8_t* at = data + bytes * (IsInterleaved(format) ? frame * channels + channel : channel * frames + frame);
  ESampleType type = SampleTypeOf(format);
  if (type != ESampleType::Unsupported) {
    WriteSample(type, at, value);
  } else {
    // Formats the codec rejects, big-endian ones among them, get the float's own bits. The copy
    // stops at the sample width so that a narrow sample does not run over its neighbour.
    std::uint32_t word = ToWord(value, BigEndian(format));
    std::memcpy(at, &word, std::min<std::uint32_t>(bytes, 4));
  }
}

}  // namespace

// The clock thread uses this object through Step, and destroying a std::thread that is still
// joinable ends the program, so it is joined first.
CSimulatedAudioSystem::~CSimulatedAudioSystem() { StopClock(); }

AudioDeviceID CSimulatedAudioSystem::AddDevice(const SSimulatedAudioDevice& desc) {
  std::lock_guard lock(m_mutex);
  auto device = std::make_unique<Device>();
  device->desc = desc;
  for (std::uint32_t channels : desc.inputBuffers) device->current[0].push_back(ForStream(desc.inputFormat, channels));
  for (std::uint32_t channels : desc.outputBuffers)
    device->current[1].push_back(ForStream(desc.outputFormat, channels));
  // Where the description lists formats for a stream, the first entry replaces the format built
  // from the side's default. Lists beyond the number of buffers are ignored, so there stays one
  // stream per buffer.
  for (int side = 0; side < 2; ++side) {
    const auto& lists = side ? desc.outputFormats : desc.inputFormats;
    for (size_t i = 0; i < lists.size() && i < device->current[side].size(); ++i)
      if (!lists[i].empty()) device->current[side][i] = lists[i][0];
  }
  device->nominalRate = desc.nominalRate ? desc.nominalRate : desc.outputFormat.mSampleRate;
  device->clockSource = desc.clockSources.empty() ? 0 : desc.clockSources[0];
  AudioDeviceID id = m_nextId++;
  m_devices[id] = std::move(device);
  return id;
}

void CSimulatedAudioSystem::SetGenerator(AudioDeviceID id, Generator generator) {
  if (Device* device = Find(id)) device->generator = std::move(generator);
}

// The pointer is used after m_mutex is released. That works because each device has its own heap
// allocation and the methods here add devices but do not erase them.
CSimulatedAudioSystem::Device* CSimulatedAudioSystem::Find(AudioDeviceID id) {
  std::lock_guard lock(m_mutex);
  auto it = m_devices.find(id);
  return it == m_devices.end() ? nullptr : it->second.get();
}

// Runs one cycle on the calling thread. Returns false, with the frame position and cycle count
// unchanged, for an unknown device, a stopped one or one with no proc.
bool CSimulatedAudioSystem::Step(AudioDeviceID id, std::uint32_t frames) {
  Device* device = Find(id);
  if (!device) return false;
  // Must come before the read of started. Stop clears started and then waits for inCycle to reach
  // zero, so either this cycle sees the stop or Stop sees this cycle and waits for it.
  device->inCycle.fetch_add(1);
  bool ran = false;
  std::vector<AudioStreamBasicDescription> formats[2];
  AudioDeviceIOProc proc;
  void* clientData;
  {
    // Copies are taken so that the proc runs without the lock and may call property methods that
    // take it.
    std::lock_guard lock(device->state);
    formats[0] = device->current[0];
    formats[1] = device->current[1];
    proc = device->proc;
    clientData = device->clientData;
  }
  if (device->started.load() && proc) {
    std::vector<AudioBuffer> in(formats[0].size()), out(formats[1].size());
    std::uint32_t channel = 0;
    for (size_t b = 0; b < in.size(); ++b) {
      const AudioStreamBasicDescription& format = formats[0][b];
      const std::uint32_t channels = format.mChannelsPerFrame;
      std::vector<std::uint8_t>& bytes = device->input[b];
      bytes.assign(size_t(frames) * channels * (format.mBitsPerChannel / 8), 0);
      // Channels are numbered across buffers and frames across cycles: with two stereo buffers,
      // the second asks the generator for channels 2 and 3, and after a first cycle of 512 frames
      // the next begins at frame 512. Without a generator the input is silence.
      for (std::uint32_t f = 0; f < frames; ++f)
        for (std::uint32_t c = 0; c < channels; ++c)
          PutInput(format, bytes.data(), frames, c, f,
                   device->generator ? device->generator(channel + c, device->frame + f) : 0.0f);
      channel += channels;
      in[b] = {channels, std::uint32_t(bytes.size()), bytes.data()};
    }
    for (size_t b = 0; b < out.size(); ++b) {
      const AudioStreamBasicDescription& format = formats[1][b];
      std::vector<std::uint8_t>& bytes = device->output[b];
      // Cleared for each cycle, so what the proc leaves unwritten reads as zero and not as the
      // previous output.
      bytes.assign(size_t(frames) * format.mChannelsPerFrame * (format.mBitsPerChannel / 8), 0);
      out[b] = {format.mChannelsPerFrame, std::uint32_t(bytes.size()), bytes.data()};
    }
    AudioBufferList inList{std::uint32_t(in.size()), in.data()};
    AudioBufferList outList{std::uint32_t(out.size()), out.data()};
    proc(id, &inList, &outList, clientData);
    device->frame += frames;
    device->cycles.fetch_add(1);
    ran = true;
  }
  device->inCycle.fetch_sub(1);
  return ran;
}

// Stopping first matters: assigning to a std::thread that is still joinable ends the program.
// There is one clock per system, so starting it for a second device ends the first device's ticks.
void CSimulatedAudioSystem::StartClock(AudioDeviceID id, double rate, std::uint32_t frames) {
  StopClock();
  m_clockRun = true;
  m_clock = std::thread([this, id, rate, frames] {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::uint64_t done = 0;
    while (m_clockRun.load()) {
      // Due times come from the total frame count, so a late wake-up does not shift later ones.
      // Cycles of 512 frames at 48000 Hz are due at 10.67 ms, 21.33 ms and so on; the first waits
      // one period.
      done += frames;
      auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(done / rate));
      std::this_thread::sleep_until(due);
      Step(id, frames);
    }
  });
}

// Waits for the sleep and cycle in progress. A proc called on the clock thread must not call this,
// since a thread cannot join itself.
void CSimulatedAudioSystem::StopClock() {
  m_clockRun = false;
  if (m_clock.joinable()) m_clock.join();
}

// Words are the raw bytes in host order, with no conversion. A tail shorter than 4 bytes is
// dropped: 6 mono 24-bit frames make 18 bytes, which give 4 words.
std::vector<std::vector<std::uint32_t>> CSimulatedAudioSystem::LastOutput(AudioDeviceID id) {
  std::vector<std::vector<std::uint32_t>> words;
  for (const std::vector<std::uint8_t>& bytes : LastOutputBytes(id)) {
    words.emplace_back(bytes.size() / 4);
    std::memcpy(words.back().data(), bytes.data(), words.back().size() * 4);
  }
  return words;
}

std::vector<std::vector<std::uint8_t>> CSimulatedAudioSystem::LastOutputBytes(AudioDeviceID id) {
  Device* device = Find(id);
  return device ? device->output : std::vector<std::vector<std::uint8_t>>{};
}

void CSimulatedAudioSystem::FireNotification(AudioDeviceID device, EAudioProperty property) {
  m_listeners.Notify(device, property);
}

std::uint64_t CSimulatedAudioSystem::CyclesRun(AudioDeviceID id) {
  Device* device = Find(id);
  return device ? device->cycles.load() : 0;
}

bool CSimulatedAudioSystem::IsRunning(AudioDeviceID id) {
  Device* device = Find(id);
  return device && device->started.load();
}

AudioStatus CSimulatedAudioSystem::GetDevices(std::vector<AudioDeviceID>* devices) {
  if (m_failList.load() != kAudioNoError) return m_failList.load();
  std::lock_guard lock(m_mutex);
  devices->clear();
  for (const auto& [id, device] : m_devices) devices->push_back(id);
  return kAudioNoError;
}

AudioStatus CSimulatedAudioSystem::GetStreamConfiguration(AudioDeviceID id, EAudioSide side,
                                                          std::vector<std::uint32_t>* channelsPerBuffer) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    *channelsPerBuffer = side == EAudioSide::Input ? device->desc.inputBuffers : device->desc.outputBuffers;
    return kAudioNoError;
  });
}

AudioStatus CSimulatedAudioSystem::GetDeviceName(AudioDeviceID id, bool* hasName, std::string* name) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    *hasName = device->desc.hasName;
    // The caller's string is left untouched when there is no name, so callers must go by hasName.
    if (device->desc.hasName) *name = device->desc.name;
    return kAudioNoError;
  });
}

AudioStatus CSimulatedAudioSystem::GetStreamFormat(AudioDeviceID id, EAudioSide side,
                                                   AudioStreamBasicDescription* format) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    if (device->desc.failFormat != kAudioNoError) return device->desc.failFormat;
    std::lock_guard lock(device->state);
    // The first stream speaks for the side, so SetPhysicalFormat on stream 0 shows up here. A side
    // with no streams reports the description's format.
    const auto& streams = device->current[side == EAudioSide::Input ? 0 : 1];
    *format = !streams.empty()            ? streams[0]
              : side == EAudioSide::Input ? device->desc.inputFormat
                                          : device->desc.outputFormat;
    return kAudioNoError;
  });
}

AudioStatus CSimulatedAudioSystem::GetBufferFrameSizeRange(AudioDeviceID id, EAudioSide, double* minimum,
                                                           double* maximum) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    *minimum = device->desc.minimumFrames;
    *maximum = device->desc.maximumFrames;
    return kAudioNoError;
  });
}

// Records the size for one side and no more: Step runs the frame count it is given. Both ends of
// the allowed range are accepted.
AudioStatus CSimulatedAudioSystem::SetBufferFrameSize(AudioDeviceID id, EAudioSide side, std::uint32_t frames) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    if (device->desc.refuseBufferSize || frames < device->desc.minimumFrames || frames > device->desc.maximumFrames)
      return -EINVAL;
    {
      std::lock_guard lock(device->state);
      device->frameSize[side == EAudioSide::Input ? 0 : 1] = frames;
    }
    // Sent after the state lock is released, so that code run from here can read the new size
    // without deadlock.
    m_listeners.Notify(id, EAudioProperty::BufferFrameSize);
    return kAudioNoError;
  });
}

AudioStatus CSimulatedAudioSystem::GetBufferFrameSize(AudioDeviceID id, EAudioSide side, std::uint32_t* frames) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    std::lock_guard lock(device->state);
    *frames = device->frameSize[side == EAudioSide::Input ? 0 : 1];
    return kAudioNoError;
  });
}

AudioStatus CSimulatedAudioSystem::GetLatency(AudioDeviceID id, EAudioSide, std::uint32_t* frames) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    *frames = device->desc.latencyFrames;
    return kAudioNoError;
  });
}

// A device holds one proc, so a second call replaces the first. Both fields change under the lock,
// so a cycle cannot pick up a mixed pair.
AudioStatus CSimulatedAudioSystem::AddIOProc(AudioDeviceID id, AudioDeviceIOProc proc, void* clientData) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    std::lock_guard lock(device->state);
    device->proc = proc;
    device->clientData = clientData;
    return kAudioNoError;
  });
}

// Does not wait for a running cycle, which may have copied the old proc already. Stop is the call
// that waits, so it comes first when clientData is to be freed.
AudioStatus CSimulatedAudioSystem::RemoveIOProc(AudioDeviceID id) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    std::lock_guard lock(device->state);
    device->proc = nullptr;
    device->clientData = nullptr;
    return kAudioNoError;
  });
}

AudioStatus CSimulatedAudioSystem::Start(AudioDeviceID id) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    if (device->started.load()) return kAudioNoError;
    while (device->inCycle.load() != 0)  // the buffers below belong to the cycle
      std::this_thread::yield();
    device->input.resize(device->desc.inputBuffers.size());
    device->output.resize(device->desc.outputBuffers.size());
    // Set last, because a Step that sees it true goes on to index the buffers resized above.
    device->started = true;
    return kAudioNoError;
  });
}

// Must not be called from the proc: its own cycle keeps inCycle above zero, so the wait would not
// end.
AudioStatus CSimulatedAudioSystem::Stop(AudioDeviceID id) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    device->started = false;
    // A cycle that already began finishes before Stop returns.
    while (device->inCycle.load() != 0) std::this_thread::yield();
    return kAudioNoError;
  });
}

// Callers check stream against the side's stream count first, since channels[stream] relies on it.
// With no formats listed, the one offer is the side's default with this stream's channel count.
std::vector<AudioStreamBasicDescription> CSimulatedAudioSystem::Available(const Device& device, EAudioSide side,
                                                                          std::uint32_t stream) {
  const int s = side == EAudioSide::Input ? 0 : 1;
  const auto& lists = s ? device.desc.outputFormats : device.desc.inputFormats;
  if (stream < lists.size() && !lists[stream].empty()) return lists[stream];
  const auto& channels = s ? device.desc.outputBuffers : device.desc.inputBuffers;
  return {ForStream(s ? device.desc.outputFormat : device.desc.inputFormat, channels[stream])};
}

AudioStatus CSimulatedAudioSystem::GetStreamCount(AudioDeviceID id, EAudioSide side, std::uint32_t* count) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    if (device->desc.failStreams != kAudioNoError) return device->desc.failStreams;
    *count =
        std::uint32_t(side == EAudioSide::Input ? device->desc.inputBuffers.size() : device->desc.outputBuffers.size());
    return kAudioNoError;
  });
}

AudioStatus CSimulatedAudioSystem::GetAvailablePhysicalFormats(AudioDeviceID id, EAudioSide side, std::uint32_t stream,
                                                               std::vector<AudioStreamBasicDescription>* formats) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    if (device->desc.failStreams != kAudioNoError) return device->desc.failStreams;
    if (stream >= device->current[side == EAudioSide::Input ? 0 : 1].size()) return -EINVAL;
    *formats = Available(*device, side, stream);
    return kAudioNoError;
  });
}

AudioStatus CSimulatedAudioSystem::GetPhysicalFormat(AudioDeviceID id, EAudioSide side, std::uint32_t stream,
                                                     AudioStreamBasicDescription* format) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    if (device->desc.failStreams != kAudioNoError) return device->desc.failStreams;
    std::lock_guard lock(device->state);
    const auto& streams = device->current[side == EAudioSide::Input ? 0 : 1];
    if (stream >= streams.size()) return -EINVAL;
    *format = streams[stream];
    return kAudioNoError;
  });
}

AudioStatus CSimulatedAudioSystem::SetPhysicalFormat(AudioDeviceID id, EAudioSide side, std::uint32_t stream,
                                                     const AudioStreamBasicDescription& format) {
  AudioStatus status = WithDevice(id, [&](Device* device) -> AudioStatus {
    auto& streams = device->current[side == EAudioSide::Input ? 0 : 1];
    // Refused while started, so the layout the proc sees stays the same from Start to Stop.
    if (device->desc.refuseFormat || stream >= streams.size() || device->started.load()) return -EINVAL;
    auto offered = Available(*device, side, stream);
    if (std::none_of(offered.begin(), offered.end(), [&](const auto& f) { return AudioFormatsEqual(f, format); }))
      return -EINVAL;
    std::lock_guard lock(device->state);
    streams[stream] = format;
    return kAudioNoError;
  });
  // Find gives null for an unknown id, so status is tested before device is used. With
  // silentFormatChange the new format takes effect but listeners are not told.
  Device* device = Find(id);
  if (status == kAudioNoError && !device->desc.silentFormatChange) m_listeners.Notify(id, EAudioProperty::StreamFormat);
  return status;
}

AudioStatus CSimulatedAudioSystem::GetNominalSampleRate(AudioDeviceID id, double* rate) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    std::lock_guard lock(device->state);
    *rate = device->nominalRate;
    return kAudioNoError;
  });
}

// Range ends are inclusive, so a fixed rate is a range such as 44100 to 44100, and an empty list
// refuses every rate. The streams' formats keep their own mSampleRate.
AudioStatus CSimulatedAudioSystem::SetNominalSampleRate(AudioDeviceID id, double rate) {
  AudioStatus status = WithDevice(id, [&](Device* device) -> AudioStatus {
    const auto& ranges = device->desc.nominalRates;
    if (device->desc.refuseFormat || device->started.load() ||
        std::none_of(ranges.begin(), ranges.end(),
                     [&](const AudioValueRange& r) { return r.mMinimum <= rate && rate <= r.mMaximum; }))
      return -EINVAL;
    std::lock_guard lock(device->state);
    device->nominalRate = rate;
    return kAudioNoError;
  });
  // A rate change is announced as StreamFormat, the property SetPhysicalFormat uses too, so a
  // listener has to read both values to learn which one moved.
  if (status == kAudioNoError && !Find(id)->desc.silentFormatChange)
    m_listeners.Notify(id, EAudioProperty::StreamFormat);
  return status;
}

AudioStatus CSimulatedAudioSystem::GetAvailableNominalSampleRates(AudioDeviceID id,
                                                                  std::vector<AudioValueRange>* ranges) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    *ranges = device->desc.nominalRates;
    return kAudioNoError;
  });
}

AudioStatus CSimulatedAudioSystem::GetClockSources(AudioDeviceID id, std::vector<std::uint32_t>* ids, bool* settable) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    *ids = device->desc.clockSources;
    *settable = device->desc.clockSourceSettable;
    return kAudioNoError;
  });
}

AudioStatus CSimulatedAudioSystem::GetClockSource(AudioDeviceID id, std::uint32_t* source) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    // For the same device GetClockSources succeeds with an empty list; asking for the current
    // source is an error.
    if (device->desc.clockSources.empty()) return -ENOTSUP;
    std::lock_guard lock(device->state);
    *source = device->clockSource;
    return kAudioNoError;
  });
}

// Unlike a format or rate change, this is allowed while the device runs. Choosing the source
// already in use still notifies.
AudioStatus CSimulatedAudioSystem::SetClockSource(AudioDeviceID id, std::uint32_t source) {
  AudioStatus status = WithDevice(id, [&](Device* device) -> AudioStatus {
    const auto& ids = device->desc.clockSources;
    if (!device->desc.clockSourceSettable || std::find(ids.begin(), ids.end(), source) == ids.end()) return -EINVAL;
    std::lock_guard lock(device->state);
    device->clockSource = source;
    return kAudioNoError;
  });
  if (status == kAudioNoError) m_listeners.Notify(id, EAudioProperty::ClockSource);
  return status;
}

AudioStatus CSimulatedAudioSystem::GetClockSourceName(AudioDeviceID id, std::uint32_t source, std::string* name) {
  return WithDevice(id, [&](Device* device) -> AudioStatus {
    const auto& ids = device->desc.clockSources;
    if (std::find(ids.begin(), ids.end(), source) == ids.end()) return -EINVAL;
    *name = "Clock " + std::to_string(source);
    return kAudioNoError;
  });
}

AudioListenerID CSimulatedAudioSystem::AddListener(AudioDeviceID device, RunLoop* loop, AudioListener listener) {
  return m_listeners.Add(device, loop, std::move(listener));
}

void CSimulatedAudioSystem::RemoveListener(AudioListenerID id) { m_listeners.Remove(id); }
