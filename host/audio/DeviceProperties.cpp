/*
 * Reads and changes device properties through the audio system, turning failing statuses into
 * exceptions. Changing a format is the involved part: SetDevicePhysicalFormat compares each output
 * stream with the wanted format and calls SetStreamPhysicalFormat where they differ. That method
 * blocks the caller, polling a flag that a temporary listener raises, until the device reports the
 * change or a second has passed.
 */
#include "host/audio/DeviceProperties.h"

#include "platform/ZWTException.h"

#include <atomic>
#include <exception>
#include <vector>

void ThrowIfError(AudioStatus status) {
  if (status != kAudioNoError) throw ZWTMacOSException(status, nullptr);
}

bool AudioStreamEquals(const AudioStreamBasicDescription& a, const AudioStreamBasicDescription& b) {
  return AudioFormatsEqual(a, b);
}

double CDeviceProperties::GetDeviceCurrentNominalSampleRate(AudioDeviceID device) {
  double rate = 0;
  ThrowIfError(m_system.GetNominalSampleRate(device, &rate));
  return rate;
}

std::uint32_t CDeviceProperties::Device_GetCurrentClockSourceID(AudioDeviceID device) {
  std::uint32_t id = 0;
  ThrowIfError(m_system.GetClockSource(device, &id));
  return id;
}

void CDeviceProperties::Device_SetClockSourceID(AudioDeviceID device, std::uint32_t id) {
  ThrowIfError(m_system.SetClockSource(device, id));
}

std::string CDeviceProperties::Device_CopyClockSourceName(AudioDeviceID device, std::uint32_t id) {
  std::string name;
  ThrowIfError(m_system.GetClockSourceName(device, id, &name));
  return name;
}

void CDeviceProperties::Device_GetBufferFrameSizeRangeInCurrentFormat(AudioDeviceID device, AudioValueRange* range,
                                                                      std::uint32_t* frames) {
  // Both queries are for the output side. The range is written before the second query, so it may
  // already be changed when that one throws.
  ThrowIfError(m_system.GetBufferFrameSizeRange(device, EAudioSide::Output, &range->mMinimum, &range->mMaximum));
  ThrowIfError(m_system.GetBufferFrameSize(device, EAudioSide::Output, frames));
  if (range->mMaximum > 8192) range->mMaximum = 8192;
}

bool CDeviceProperties::GetFirstStream(AudioDeviceID device, bool input) {
  std::uint32_t count = 0;
  ThrowIfError(m_system.GetStreamCount(device, input ? EAudioSide::Input : EAudioSide::Output, &count));
  return count > 0;
}

AudioStreamBasicDescription CDeviceProperties::GetStreamPhysicalFormat(AudioDeviceID device, EAudioSide side,
                                                                       std::uint32_t stream) {
  AudioStreamBasicDescription format;
  ThrowIfError(m_system.GetPhysicalFormat(device, side, stream, &format));
  return format;
}

void CDeviceProperties::SetStreamPhysicalFormat(AudioDeviceID device, EAudioSide side, std::uint32_t stream,
                                                const AudioStreamBasicDescription& format) {
  // The listener runs on the notifying thread and only raises the flag polled below.
  auto setOK = std::make_shared<std::atomic<bool>>(false);
  // The listener is added before the format is set, so a report that arrives during the set call
  // is not missed. It captures the shared pointer by value, which keeps the flag alive for as long
  // as the callback exists, even after this method has returned.
  AudioListenerID listener = m_system.AddListener(device, nullptr, [setOK](AudioDeviceID, EAudioProperty property) {
    if (property == EAudioProperty::StreamFormat) setOK->store(true);
  });
  try {
    ThrowIfError(m_system.SetPhysicalFormat(device, side, stream, format));
    const std::uint64_t start = m_clock.NowMicroseconds();
    while (!setOK->load() && m_clock.NowMicroseconds() - start <= 1000000) m_clock.SleepMicroseconds(1000);
  } catch (...) {
    // The listener must go on the failure path as well, or each failed attempt would leave one
    // registered.
    m_system.RemoveListener(listener);
    throw;
  }
  m_system.RemoveListener(listener);
}

void CDeviceProperties::SetDevicePhysicalFormat(AudioDeviceID device, bool anyRate,
                                                const AudioStreamBasicDescription& chosen) {
  AudioStreamBasicDescription wanted = chosen;
  // An any-rate device lists its physical formats with rate 0, while the chosen format carries a
  // real rate such as 96000. The 0 is restored for comparing and setting formats, and the real
  // rate is set separately as the nominal rate.
  if (anyRate) wanted.mSampleRate = 0;
  // Setting a format can block for up to a second, so a stream already in the wanted format is
  // left alone.
  if (!AudioStreamEquals(GetStreamPhysicalFormat(device, EAudioSide::Output, 0), wanted))
    SetStreamPhysicalFormat(device, EAudioSide::Output, 0, wanted);
  if (anyRate && GetDeviceCurrentNominalSampleRate(device) != chosen.mSampleRate)
    ThrowIfError(m_system.SetNominalSampleRate(device, chosen.mSampleRate));
  std::uint32_t streams = 0;
  ThrowIfError(m_system.GetStreamCount(device, EAudioSide::Output, &streams));
  for (std::uint32_t s = 0; s < streams; ++s) {
    AudioStreamBasicDescription current = GetStreamPhysicalFormat(device, EAudioSide::Output, s);
    // Only format ID, rate and sample size have to agree. Channel counts may differ between
    // streams, so a full comparison would reset streams that already fit.
    if (current.mFormatID == wanted.mFormatID && current.mSampleRate == wanted.mSampleRate &&
        current.mBitsPerChannel == wanted.mBitsPerChannel)
      continue;
    std::vector<AudioStreamBasicDescription> available;
    ThrowIfError(m_system.GetAvailablePhysicalFormats(device, EAudioSide::Output, s, &available));
    // Starts as the wanted format, which is tried as it is when the stream lists no match.
    // Otherwise the stream's own variant is used, with its own channel count; of several matches
    // the last one wins.
    AudioStreamBasicDescription pick = wanted;
    for (const AudioStreamBasicDescription& format : available)
      if (format.mFormatID == wanted.mFormatID && format.mSampleRate == wanted.mSampleRate &&
          format.mBitsPerChannel == wanted.mBitsPerChannel)
        pick = format;
    SetStreamPhysicalFormat(device, EAudioSide::Output, s, pick);
  }
}

int CDeviceProperties::countAudioDeviceChannels(AudioDeviceID device, bool input) {
  if (device == 0) return 0;
  // Holds one channel count per buffer: {2, 2, 2} adds up to 6.
  std::vector<std::uint32_t> buffers;
  if (m_system.GetStreamConfiguration(device, input ? EAudioSide::Input : EAudioSide::Output, &buffers) !=
      kAudioNoError)
    return 0;
  int channels = 0;
  for (std::uint32_t count : buffers) channels += int(count);
  return channels;
}
