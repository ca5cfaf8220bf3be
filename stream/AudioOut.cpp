/*
 * Connects an audio device to the convert manager: finds matching devices, opens one, and on every
 * device cycle moves samples between the interleaved device buffers and separate per-channel float
 * buffers. EnumDevices produces the keys that Open takes, and Open registers the callback and
 * starts the device. Each cycle then fills the input buffers, lets the manager process them and
 * writes the output buffers back. Close must stop the callback before the buffers go. System
 * errors travel as exceptions inside and end as a false result in Open or a shorter list in
 * EnumDevices, but SetFWLatency lets them out.
 */
#include "stream/AudioOut.h"

#include "platform/HfcSystem.h"
#include "platform/ZWTException.h"
#include "stream/OPBFWFsConvertManager.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

// In frames, and shared by all CAudioOut objects: SetFWLatency stores them and getLatencies reads
// them. Both are 0 until a first store, and closing a device does not reset them.
std::atomic<std::int32_t> CoreAudioInputLatency{0};
std::atomic<std::int32_t> CoreAudioOutputLatency{0};

void Check(AudioStatus status) {
  if (status != kAudioNoError) throw ZWTMacOSException(status, nullptr);
}

// The do-while form makes the macro a single statement, and the text of the failed condition
// becomes the exception's message argument.
#define J7_REQUIRE(condition)                                       \
  do {                                                              \
    if (!(condition)) throw ZWTIfNotException(#condition, nullptr); \
  } while (0)

}  // namespace

AudioDevKey::AudioDevKey(const char* name_, const void* bytes, std::size_t length) : name(name_ ? name_ : "") {
  if (bytes && length) {
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    id.assign(first, first + length);
  }
}

namespace CoreAudio {

// A device may split its channels over several streams, so the counts are added: buffers of 2 and
// 4 channels give 6.
int countChannels(IAudioSystem& system, AudioDeviceID device, EAudioSide side) {
  std::vector<std::uint32_t> buffers;
  Check(system.GetStreamConfiguration(device, side, &buffers));
  int total = 0;
  for (std::uint32_t channels : buffers) total += int(channels);
  return total;
}

// Leaves name untouched when the device has none; a failing system call throws instead.
bool getAudioDeviceName(IAudioSystem& system, AudioDeviceID device, std::string& name) {
  bool hasName = false;
  std::string text;
  Check(system.GetDeviceName(device, &hasName, &text));
  if (!hasName) return false;
  name = text;
  return true;
}

void getLatencies(long* input, long* output) {
  if (input) *input = CoreAudioInputLatency.load();
  if (output) *output = CoreAudioOutputLatency.load();
}

CAudioOut::CAudioOut(IAudioOutOwner* owner, std::shared_ptr<IAudioSystem> system)
    : m_numInputBuffers(owner ? owner->GetNumOutputs() : 0), m_owner(owner), m_system(std::move(system)) {
  try {
    for (int i = 0; i < m_numInputBuffers; ++i) {
      m_inputBuffers.push_back(std::make_unique<float[]>(kBufferFrames));
      m_inputPointers.push_back(m_inputBuffers.back().get());
    }
    for (int i = 0; i < m_numOutputBuffers; ++i) {
      m_outputBuffers.push_back(std::make_unique<float[]>(kBufferFrames));
      m_outputPointers.push_back(m_outputBuffers.back().get());
    }
    bool instrument = owner && owner->IsInst();
    int pair = instrument ? 0 : owner ? owner->GetAudioOutCh() : 0;
    // Maps device channel k to an input buffer. An instrument takes the channels from 0 on;
    // otherwise the owner's stereo pair is shifted down to buffer 0. With pair 1, channels 2 and 3
    // go to buffers 0 and 1, while channels 0 and 1 become -2 and -1, which storeToAudioInBuffer
    // skips.
    for (int k = 0; k < kDeviceInputs; ++k) m_channelMap.push_back(instrument ? k : k - 2 * pair);
  } catch (...) {
    disposeBuffers();
    throw;
  }
}

// Closing comes first because the running callback reads and writes the buffers that
// disposeBuffers frees.
CAudioOut::~CAudioOut() {
  Close();
  disposeBuffers();
}

void CAudioOut::disposeBuffers() {
  m_channelMap.clear();
  m_inputPointers.clear();
  m_outputPointers.clear();
  m_inputBuffers.clear();
  m_outputBuffers.clear();
}

// Lists devices with exactly the expected input and output channel counts and a name starting with
// "J" or "7". The list is emptied first, and the result is its final size.
int CAudioOut::EnumDevices(std::vector<AudioDevKey>* keys) {
  keys->clear();
  try {
    std::vector<AudioDeviceID> devices;
    Check(m_system->GetDevices(&devices));
    for (AudioDeviceID device : devices) {
      if (device == 0) continue;
      if (countChannels(*m_system, device, EAudioSide::Input) != kDeviceInputs) continue;
      if (countChannels(*m_system, device, EAudioSide::Output) != kDeviceOutputs) continue;
      std::string name;
      // A test of the first character against the set, not a prefix test.
      if (!getAudioDeviceName(*m_system, device, name) || name.find_first_of("J7") != 0) continue;
      getAudioDeviceName(*m_system, device, name);
      // The key's id holds the raw bytes of the device number, which Open copies back out.
      keys->emplace_back(name.c_str(), &device, sizeof device);
    }
  } catch (...) {
    // The enumeration ends at the failing step with what it has.
  }
  return int(keys->size());
}

void CAudioOut::OpenDevice(AudioDeviceID device) {
  // Set before anything can throw, so that the Close in Open finds a device to undo after a
  // failure at any later step.
  m_device = device;
  Check(m_system->GetStreamFormat(device, EAudioSide::Output, &mAudioOutDesc));
  J7_REQUIRE(mAudioOutDesc.mFormatID == kAudioFormatLinearPCM);
  J7_REQUIRE((mAudioOutDesc.mFormatFlags & kAudioFormatFlagIsFloat) != 0);
  J7_REQUIRE(mAudioOutDesc.mBitsPerChannel == 32);
  // Samples count as native when they are not big-endian, which presumes a little-endian host; the
  // other case is byte-swapped in the callback.
  m_outputNative = (mAudioOutDesc.mFormatFlags & kAudioFormatFlagIsBigEndian) == 0;
  Check(m_system->GetStreamFormat(device, EAudioSide::Input, &mAudioInDesc));
  J7_REQUIRE(mAudioInDesc.mFormatID == kAudioFormatLinearPCM);
  J7_REQUIRE((mAudioInDesc.mFormatFlags & kAudioFormatFlagIsFloat) != 0);
  J7_REQUIRE(mAudioInDesc.mBitsPerChannel == 32);
  m_inputNative = (mAudioInDesc.mFormatFlags & kAudioFormatFlagIsBigEndian) == 0;
  J7_REQUIRE(mAudioInDesc.mSampleRate == mAudioInDesc.mSampleRate);
  Check(m_system->AddIOProc(device, &CAudioOut::audioDeviceIOProc, this));
  Check(m_system->Start(device));
  COPBFWFsConvertManager::audioDeviceAboutToStart(mAudioOutDesc.mSampleRate, 0);
}

// A null or short key is refused without touching the current device, whereas a device number of 0
// closes it. Failures while opening are logged, undone by Close and reported as false.
bool CAudioOut::Open(const AudioDevKey* key) {
  if (!key || key->id.size() < 4) return false;
  AudioDeviceID device = 0;
  std::memcpy(&device, key->id.data(), sizeof device);
  if (device == 0) {
    Close();
    return false;
  }
  try {
    OpenDevice(device);
    return true;
  } catch (const std::exception& e) {
    HfcDebugPrintf("%s", e.what());
  } catch (...) {
    HfcDebugPrintf("unknown exception");
  }
  Close();
  return false;
}

// A device number of 0 means closed, so a second call does nothing. The results of Stop and
// RemoveIOProc are ignored, which lets this run after a partly failed open and from the
// destructor.
void CAudioOut::Close() {
  if (m_device == 0) return;
  COPBFWFsConvertManager::audioDeviceStopped();
  m_system->Stop(m_device);
  m_system->RemoveIOProc(m_device);
  m_device = 0;
}

// Sets the device's buffer size for both directions and publishes the resulting latencies. Returns
// false when closed or when frames lies outside the device's range, whose ends are allowed.
bool CAudioOut::SetFWLatency(long frames) {
  if (!IsOpen()) return false;
  double minimum = 0, maximum = 0;
  Check(m_system->GetBufferFrameSizeRange(m_device, EAudioSide::Input, &minimum, &maximum));
  if (long(minimum) > frames || long(maximum) < frames) return false;
  std::uint32_t size = 0, latency = 0;
  Check(m_system->SetBufferFrameSize(m_device, EAudioSide::Input, std::uint32_t(frames)));
  // The size is read back so that the published latency uses what the device reports, not what was
  // requested: 256 frames plus a device latency of 32 gives 288.
  Check(m_system->GetBufferFrameSize(m_device, EAudioSide::Input, &size));
  Check(m_system->GetLatency(m_device, EAudioSide::Input, &latency));
  CoreAudioInputLatency = std::int32_t(size + latency);
  Check(m_system->SetBufferFrameSize(m_device, EAudioSide::Output, std::uint32_t(frames)));
  Check(m_system->GetBufferFrameSize(m_device, EAudioSide::Output, &size));
  Check(m_system->GetLatency(m_device, EAudioSide::Output, &latency));
  CoreAudioOutputLatency = std::int32_t(size + latency);
  // Last, so that the owner resumes with both new latencies already in place.
  if (m_owner) m_owner->resume();
  return true;
}

void CAudioOut::audioDeviceIOProc(AudioDeviceID, const AudioBufferList* input, AudioBufferList* output,
                                  void* clientData) {
  // Denormals flushed to zero for the cycle, as in the host's audio calls; the driver's mode is
  // restored on return.
  const juce::ScopedNoDenormals flushed;
  // clientData is the object that OpenDevice registered with AddIOProc.
  if (clientData) static_cast<CAudioOut*>(clientData)->audioDeviceIOCallback(input, output);
}

void CAudioOut::audioDeviceIOCallback(const AudioBufferList* input, AudioBufferList* output) {
  if (!input || !output) return;
  // Without any input channels this is 0, and the output side then writes silence.
  std::uint32_t frames = storeToAudioInBuffer(input);
  COPBFWFsConvertManager::audioDeviceIOCallback(m_inputPointers.data(), m_numInputBuffers, m_outputPointers.data(),
                                                m_numOutputBuffers, int(frames));
  storeToDevicesAudioOutBuffer(output, frames);
}

// Splits the interleaved input into the mapped channel buffers. g is the number of device channels
// in the buffers already passed, so channel 1 of a second buffer that follows a stereo one is
// device channel 3. The returned frame count is that of the last buffer with channels.
std::uint32_t CAudioOut::storeToAudioInBuffer(const AudioBufferList* input) {
  std::uint32_t frames = 0;
  std::uint32_t g = 0;
  for (std::uint32_t b = 0; b < input->mNumberBuffers; ++b) {
    const AudioBuffer& buffer = input->mBuffers[b];
    const std::uint32_t c = buffer.mNumberChannels;
    if (c == 0) continue;
    // A longer cycle than the buffers hold is cut, never written past their end.
    const std::uint32_t n = std::min(buffer.mDataByteSize / (4 * c), kBufferFrames);
    const auto* words = static_cast<const std::uint32_t*>(buffer.mData);
    for (std::uint32_t j = 0; j < c; ++j) {
      std::uint32_t channel = g + j;
      if (channel >= m_channelMap.size()) continue;
      int m = m_channelMap[channel];
      if (m < 0 || m >= m_numInputBuffers) continue;
      auto* dst = reinterpret_cast<std::uint32_t*>(m_inputPointers[size_t(m)]);
      // Samples move as 32-bit words, so the byte swap works on bit patterns and not on float
      // values.
      for (std::uint32_t f = 0; f < n; ++f)
        dst[f] = m_inputNative ? words[f * c + j] : __builtin_bswap32(words[f * c + j]);
    }
    g += c;
    frames = n;
  }
  return frames;
}

// Interleaves the processed channels into the device's buffers and fills each of their frames.
// Where there is no source, the sample is 0: with 256 processed frames and room for 512, the
// second half is silent, as are channels beyond the output buffers.
void CAudioOut::storeToDevicesAudioOutBuffer(AudioBufferList* output, std::uint32_t frames) {
  std::uint32_t g = 0;
  for (std::uint32_t b = 0; b < output->mNumberBuffers; ++b) {
    AudioBuffer& buffer = output->mBuffers[b];
    const std::uint32_t c = buffer.mNumberChannels;
    if (c == 0) continue;
    const std::uint32_t n = buffer.mDataByteSize / (4 * c);
    auto* words = static_cast<float*>(buffer.mData);
    for (std::uint32_t j = 0; j < c; ++j) {
      std::uint32_t channel = g + j;
      const float* src = channel < std::uint32_t(m_numOutputBuffers) ? m_outputPointers[channel] : nullptr;
      for (std::uint32_t f = 0; f < n; ++f)
        words[f * c + j] = src && f < std::min(frames, kBufferFrames) ? src[f] : 0.0f;
    }
    g += c;
  }
  if (m_outputNative) return;
  // Swapping is a separate pass in place, once all samples have been written as native floats.
  for (std::uint32_t b = 0; b < output->mNumberBuffers; ++b) {
    AudioBuffer& buffer = output->mBuffers[b];
    auto* words = static_cast<std::uint32_t*>(buffer.mData);
    for (std::uint32_t w = 0; w < buffer.mDataByteSize / 4; ++w) words[w] = __builtin_bswap32(words[w]);
  }
}

}  // namespace CoreAudio

// The caller receives a plain pointer to a new, still closed object and has to delete it.
IAudioOut* AudioOutCreate(IAudioOutOwner* owner) { return new CoreAudio::CAudioOut(owner, GetAudioSystem()); }
