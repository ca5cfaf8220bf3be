/*
 * Runs one audio device cycle around a hosted unit and builds what that cycle needs.
 * InitializeInternalData turns the chosen device channels into stream positions, allocates the
 * scratch list and creates at most two converters per direction. RunCycle then has the unit render
 * into the scratch list, applies the fade and converts the result into the device's buffers;
 * during the render, the unit's callback reaches FillInput, which reads the input list RunCycle
 * stored beforehand. The fade is atomic and may be armed in mid-cycle, but converters, pairs and
 * scratch list are plain members, so a build and a cycle must not overlap.
 */
#include "host/audio/RenderPath.h"

#include "host/audio/DeviceProperties.h"
#include "platform/ZWTException.h"

#include <bit>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint64_t kFading = 1ull << 32;
constexpr std::uint64_t kToStart = 1ull << 33;

std::uint64_t PackFade(float gain, bool fading, bool toStart) {
  return std::bit_cast<std::uint32_t>(gain) | (fading ? kFading : 0) | (toStart ? kToStart : 0);
}

float GainOf(std::uint64_t fade) { return std::bit_cast<float>(std::uint32_t(fade)); }

void Zero(AudioBuffer& buffer, std::uint32_t frames) {
  // A float sample takes 4 bytes, so 512 frames clear 2048 bytes, or fewer when the buffer is
  // smaller.
  if (buffer.mData) std::memset(buffer.mData, 0, std::min<std::size_t>(std::size_t(frames) * 4, buffer.mDataByteSize));
}

}  // namespace

CRenderPath::CRenderPath(IAudioSystem& system, IHostedUnit& unit, CCpuLoadMeter& meter, IHostClock& clock,
                         IRenderMidi* midi)
    : m_system(system), m_unit(unit), m_meter(meter), m_clock(clock), m_midi(midi) {}

AudioStreamBasicDescription CRenderPath::UnitFormat(double rate) {
  // Flags 41 are float (1), packed (8) and non-interleaved (32). With one buffer per channel, the
  // packet and frame sizes of 4 bytes cover one sample, although the format has two channels.
  return {rate, kAudioFormatLinearPCM, 41, 4, 1, 4, 2, 32, 0};
}

void CRenderPath::SetStartingChannels(int input, int output) {
  m_inputStart = input;
  m_outputStart = output;
}

// Resets only the reported format and frame count; pairs, converters and scratch list stay as
// built.
void CRenderPath::ClearCurrent() {
  m_currentFormat = {};
  m_frames = 0;
}

SChannelPair CRenderPath::GetProcessBufferChannelOffsetInfo(AudioDeviceID device, bool input, int first) {
  const EAudioSide side = input ? EAudioSide::Input : EAudioSide::Output;
  std::uint32_t count = 0;
  ThrowIfError(m_system.GetStreamCount(device, side, &count));
  std::vector<int> channels;
  for (std::uint32_t s = 0; s < count; ++s) {
    AudioStreamBasicDescription format;
    ThrowIfError(m_system.GetPhysicalFormat(device, side, s, &format));
    channels.push_back(int(format.mChannelsPerFrame));
  }
  // Walks the streams, subtracting each one's channel count until the channel falls inside one.
  // With two stereo streams, channel 2 becomes buffer 1, channel 0, so a pair starting at 1 is
  // split over both. A channel past the last stream keeps -1.
  auto locate = [&](int channel, int* buffer, int* inBuffer) {
    *buffer = *inBuffer = -1;
    if (channel < 0) return;
    for (size_t s = 0; s < channels.size(); ++s) {
      if (channel < channels[s]) {
        *buffer = int(s);
        *inBuffer = channel;
        return;
      }
      channel -= channels[s];
    }
  };
  SChannelPair pair;
  locate(first, &pair.firstBuffer, &pair.firstChannel);
  // Without the test, first = -1 would make the second channel 0 and locate a real stream for an
  // absent pair.
  locate(first < 0 ? -1 : first + 1, &pair.secondBuffer, &pair.secondChannel);
  return pair;
}

std::unique_ptr<CFormatConverter> CRenderPath::CreateFormatConverter(const AudioStreamBasicDescription& source,
                                                                     const AudioStreamBasicDescription& destination,
                                                                     int source1, int source2, int destination1,
                                                                     int destination2) {
  const int outputChannels = int(destination.mChannelsPerFrame);
  // A channel below -1 would index before the map.
  if (!(destination1 >= -1)) throw ZWTIfNotException("inOutputChannel1 >= -1", nullptr);
  if (!(destination2 >= -1)) throw ZWTIfNotException("inOutputChannel2 >= -1", nullptr);
  if (!(destination1 < outputChannels)) throw ZWTIfNotException("inOutputChannel1 < outputChannels", nullptr);
  if (!(destination2 < outputChannels)) throw ZWTIfNotException("inOutputChannel2 < outputChannels", nullptr);
  // The map is indexed by destination channel and holds the source channel, -1 meaning no source.
  // Sources 0 and 1 sent to channels 2 and 3 of a four-channel destination give {-1, -1, 0, 1}.
  std::vector<int> map(size_t(outputChannels), -1);
  if (destination1 != -1) map[size_t(destination1)] = source1;
  if (destination2 != -1) map[size_t(destination2)] = source2;
  auto converter = CFormatConverter::Create(source, destination, map);
  if (!converter) throw ZWTMacOSException(-EINVAL, nullptr);
  return converter;
}

AudioStreamBasicDescription CRenderPath::ConverterFormat(EAudioSide side, int buffer, bool* interleaved) {
  AudioStreamBasicDescription format;
  ThrowIfError(m_system.GetPhysicalFormat(m_device, side, std::uint32_t(buffer), &format));
  if (interleaved) *interleaved = IsInterleaved(format);
  if (!IsInterleaved(format)) {
    std::uint32_t streams = 0;
    ThrowIfError(m_system.GetStreamCount(m_device, side, &streams));
    // Each stream counts as one channel here, so eight non-interleaved streams make an
    // eight-channel format and a buffer number can serve as a channel number.
    format.mChannelsPerFrame = streams;
  }
  return format;
}

void CRenderPath::InitializeInternalData(const AudioStreamBasicDescription& format, std::uint32_t frames) {
  m_currentFormat = format;
  m_frames = frames;
  // Old converters must go first: the builders fill the second slot only for a split pair, and
  // FillInput uses that slot whenever it is set.
  UninitializeInternalData();
  m_outputPair = GetProcessBufferChannelOffsetInfo(m_device, false, m_outputStart);
  m_inputPair = m_inputStart == -1 ? SChannelPair{} : GetProcessBufferChannelOffsetInfo(m_device, true, m_inputStart);
  m_temp = std::make_unique<ZWTAudioBufferList>(2, 1, int(frames));
  std::uint32_t maximum = 0;
  ThrowIfError(m_unit.GetMaximumFrames(&maximum));
  if (maximum != frames) ThrowIfError(m_unit.SetMaximumFrames(frames));
  const AudioStreamBasicDescription unit = UnitFormat(format.mSampleRate);
  ThrowIfError(m_unit.SetOutputFormat(unit));
  BuildOutput(unit);
  BuildInput(unit);
  if (m_midi) m_midi->SetSampleRateAndBufferFrameSize(format.mSampleRate, frames);
  m_meter.SetSampleRateAndBufferFrameSize(format.mSampleRate, frames);
}

void CRenderPath::BuildOutput(const AudioStreamBasicDescription& unit) {
  const SChannelPair& pair = m_outputPair;
  if (pair.firstBuffer == -1) return;
  const AudioStreamBasicDescription first = ConverterFormat(EAudioSide::Output, pair.firstBuffer, &m_outputInterleaved);
  if (!m_outputInterleaved) {
    // One converter spans all the buffers, so the pair's buffer numbers are passed as channels. A
    // missing second channel is -1, which the map leaves unassigned.
    m_outputConverter[0] = CreateFormatConverter(unit, first, 0, 1, pair.firstBuffer, pair.secondBuffer);
  } else if (pair.firstBuffer == pair.secondBuffer) {
    m_outputConverter[0] = CreateFormatConverter(unit, first, 0, 1, pair.firstChannel, pair.secondChannel);
  } else {
    // The pair is split over two streams, or its second channel is missing. Each converter writes
    // one device stream and takes one rendered channel: 0 here, 1 in the second.
    m_outputConverter[0] = CreateFormatConverter(unit, first, 0, 1, pair.firstChannel, -1);
    if (pair.secondBuffer != -1) {
      const AudioStreamBasicDescription second = ConverterFormat(EAudioSide::Output, pair.secondBuffer, nullptr);
      m_outputConverter[1] = CreateFormatConverter(unit, second, 0, 1, -1, pair.secondChannel);
    }
  }
}

void CRenderPath::BuildInput(const AudioStreamBasicDescription& unit) {
  const SChannelPair& pair = m_inputPair;
  if (pair.firstBuffer == -1 && pair.secondBuffer == -1) return;
  if (pair.firstBuffer == -1) return;  // a pair starts on a stream or lies on none
  const AudioStreamBasicDescription first = ConverterFormat(EAudioSide::Input, pair.firstBuffer, &m_inputInterleaved);
  if (!m_inputInterleaved) {
    m_inputConverter[0] = CreateFormatConverter(first, unit, pair.firstBuffer, pair.secondBuffer, 0, 1);
  } else if (pair.firstBuffer == pair.secondBuffer) {
    m_inputConverter[0] = CreateFormatConverter(first, unit, pair.firstChannel, pair.secondChannel, 0, 1);
  } else {
    m_inputConverter[0] = CreateFormatConverter(first, unit, pair.firstChannel, -1, 0, -1);
    if (pair.secondBuffer != -1) {
      // Writes the unit's second buffer alone, so the first converted channel survives.
      const AudioStreamBasicDescription second = ConverterFormat(EAudioSide::Input, pair.secondBuffer, nullptr);
      AudioStreamBasicDescription mono = unit;
      mono.mChannelsPerFrame = 1;
      // Destination channel 0 of the mono format is the unit's second buffer, because FillInput
      // passes a list that begins at that buffer.
      m_inputConverter[1] = CreateFormatConverter(second, mono, pair.secondChannel, -1, 0, -1);
    }
  }
}

// RunCycle dereferences the first output converter whenever the output pair lies on a stream, so
// no cycle may run between this call and the next build.
void CRenderPath::UninitializeInternalData() {
  for (auto& converter : m_outputConverter) converter.reset();
  for (auto& converter : m_inputConverter) converter.reset();
}

void CRenderPath::ArmFade(bool toStart, float step) {
  // The step goes first, so a cycle that sees the newly armed fade also sees its step.
  m_fadeStep.store(step);
  m_fade.store(PackFade(toStart ? 0.0f : 1.0f, true, toStart));
}

float CRenderPath::FadingK() const { return GainOf(m_fade.load()); }

bool CRenderPath::IsFading() const { return m_fade.load() & kFading; }

void CRenderPath::Process(AudioDeviceID, const AudioBufferList* input, AudioBufferList* output, void* path) {
  static_cast<CRenderPath*>(path)->RunCycle(input, output);
}

void CRenderPath::ApplyFade() {
  std::uint64_t fade = m_fade.load();
  if (!(fade & kFading)) return;
  const float gain = GainOf(fade);
  AudioBufferList* list = m_temp->GetBufferList();
  // One gain holds for the whole cycle; the fade moves in steps between cycles, not between
  // samples.
  for (std::uint32_t b = 0; b < 2; ++b) {
    auto* samples = static_cast<float*>(list->mBuffers[b].mData);
    for (std::uint32_t f = 0; f < m_frames; ++f) samples[f] *= gain;
  }
  const float step = m_fadeStep.load();
  std::uint64_t next;
  if (fade & kToStart) {
    const float raised = gain + step;
    // Gain 1.0 is still applied once before the fade ends. With step 0.25 the cycles use 0, 0.25,
    // 0.5, 0.75 and 1.0; then 1.25 clears the flag, and later cycles leave the samples untouched.
    next = PackFade(raised, !(raised > 1.0f), true);
  } else {
    const float lowered = gain - step;
    // The fading flag stays set at gain 0, so every later cycle is silenced until another fade is
    // armed.
    next = PackFade(lowered < 0.0f ? 0.0f : lowered, true, false);
  }
  // Lost only to a fade armed meanwhile, which then wins.
  m_fade.compare_exchange_strong(fade, next);
}

AudioStatus CRenderPath::RunCycle(const AudioBufferList* input, AudioBufferList* output) {
  if (!output) return kAudioNoError;
  m_meter.BeginProcess();
  const std::uint64_t now = m_clock.NowNanoseconds();
  if (m_midi) m_midi->InProcess(now);
  // Must precede Render, whose input callback reads this list.
  m_inputList = input;
  AudioBufferList* rendered = m_temp->GetBufferList();
  if (AudioStatus status = m_unit.Render(now, m_frames, rendered); status != kAudioNoError) return status;
  ApplyFade();
  const SChannelPair& pair = m_outputPair;
  if (pair.firstBuffer != -1) {
    // Checked before any buffer is indexed. An absent second buffer (-1) drops out of the maximum,
    // since the first is at least 0 here.
    if (std::uint32_t(std::max(pair.firstBuffer, pair.secondBuffer)) >= output->mNumberBuffers) return -EINVAL;
    if (m_outputInterleaved) {
      AudioBufferList first{1, &output->mBuffers[pair.firstBuffer]};
      if (AudioStatus status = m_outputConverter[0]->Convert(rendered, &first, m_frames); status != kAudioNoError)
        return status;
      // Matches the condition under which BuildOutput creates the second converter.
      if (pair.secondBuffer != pair.firstBuffer && pair.secondBuffer != -1) {
        AudioBufferList second{1, &output->mBuffers[pair.secondBuffer]};
        if (AudioStatus status = m_outputConverter[1]->Convert(rendered, &second, m_frames); status != kAudioNoError)
          return status;
      }
    } else if (AudioStatus status = m_outputConverter[0]->Convert(rendered, output, m_frames);
               status != kAudioNoError) {
      return status;
    }
  }
  m_meter.EndProcess();
  return kAudioNoError;
}

AudioStatus CRenderPath::InputProcForAU(void* path, std::uint32_t, AudioBufferList* data) {
  CRenderPath* self = static_cast<CRenderPath*>(path);
  // The device's frame count, whatever the unit asks for.
  return self->FillInput(self->m_frames, data);
}

AudioStatus CRenderPath::FillInput(std::uint32_t frames, AudioBufferList* data) {
  if (!data || data->mNumberBuffers < 2) return -EINVAL;
  const SChannelPair& pair = m_inputPair;
  const AudioBufferList* input = m_inputList;
  // A pair whose first channel lies on no stream has no second one either, so the last step of
  // this method silences the other buffer.
  if (pair.firstBuffer == -1 || !m_inputConverter[0]) {
    Zero(data->mBuffers[0], frames);
  } else {
    // A configured input that the device did not deliver is an error, not silence.
    if (!input || std::uint32_t(std::max(pair.firstBuffer, pair.secondBuffer)) >= input->mNumberBuffers) return -EINVAL;
    if (m_inputInterleaved) {
      AudioBufferList first{1, const_cast<AudioBuffer*>(&input->mBuffers[pair.firstBuffer])};
      if (AudioStatus status = m_inputConverter[0]->Convert(&first, data, frames); status != kAudioNoError)
        return status;
      if (m_inputConverter[1]) {
        AudioBufferList second{1, const_cast<AudioBuffer*>(&input->mBuffers[pair.secondBuffer])};
        AudioBufferList unitSecond{1, &data->mBuffers[1]};
        if (AudioStatus status = m_inputConverter[1]->Convert(&second, &unitSecond, frames); status != kAudioNoError)
          return status;
      }
    } else if (AudioStatus status = m_inputConverter[0]->Convert(input, data, frames); status != kAudioNoError) {
      return status;
    }
  }
  // Runs after the conversion, so with a single input channel the second buffer ends as silence
  // whatever the converter left there.
  if (pair.secondBuffer == -1) Zero(data->mBuffers[1], frames);
  return kAudioNoError;
}
