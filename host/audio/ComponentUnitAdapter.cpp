/*
 * Lets the engine drive a J7 component as its hosted unit by translating formats, buffer lists and
 * the input callback between the two interfaces. Output goes through Render straight into the
 * caller's buffers, while the component fetches its input through PullInput, which hands the
 * request to the procedure stored by SetInputCallback.
 */
#include "host/audio/ComponentUnitAdapter.h"

#include <cerrno>

AudioStatus CComponentUnitAdapter::GetMaximumFrames(std::uint32_t* frames) {
  // A component that does not report its maximum has the one it was last given.
  std::uint32_t size = sizeof *frames;
  if (m_unit.GetProperty(kJ7PropertyMaximumFrames, frames, &size) != kJ7ComponentNoError) *frames = m_maximumFrames;
  return kAudioNoError;
}

AudioStatus CComponentUnitAdapter::SetMaximumFrames(std::uint32_t frames) {
  AudioStatus status = m_unit.SetProperty(kJ7PropertyMaximumFrames, &frames, sizeof frames);
  // Remembered once the component has accepted it, so GetMaximumFrames does not fall back on a
  // refused size.
  if (status == kAudioNoError) m_maximumFrames = frames;
  return status;
}

AudioStatus CComponentUnitAdapter::SetOutputFormat(const AudioStreamBasicDescription& format) {
  J7ComponentStreamFormat stream{format.mSampleRate, format.mChannelsPerFrame};
  return m_unit.SetProperty(kJ7PropertyStreamFormat, &stream, sizeof stream);
}

AudioStatus CComponentUnitAdapter::SetInputCallback(HostedInputProc proc, void* refcon) {
  m_proc = proc;
  m_refcon = refcon;
  // The component is given this adapter's address, so the adapter must stay in place while the
  // callback is set. A null procedure clears the callback.
  J7ComponentRenderCallback callback{proc ? &CComponentUnitAdapter::PullInput : nullptr, this};
  return m_unit.SetProperty(kJ7PropertyRenderCallback, &callback, sizeof callback);
}

std::int32_t CComponentUnitAdapter::PullInput(void* adapter, std::uint32_t frames, float* const* channels,
                                              std::uint32_t channelCount) {
  auto* self = static_cast<CComponentUnitAdapter*>(adapter);
  if (channelCount < 2 || !self->m_proc) return -EINVAL;
  // One float channel per buffer at 4 bytes a sample: 512 frames make 2048 bytes.
  AudioBuffer buffers[2] = {{1, frames * 4, channels[0]}, {1, frames * 4, channels[1]}};
  AudioBufferList list{2, buffers};
  return self->m_proc(self->m_refcon, frames, &list);
}

AudioStatus CComponentUnitAdapter::Render(std::uint64_t, std::uint32_t frames, AudioBufferList* output) {
  if (!output || output->mNumberBuffers < 2) return -EINVAL;
  float* channels[2] = {static_cast<float*>(output->mBuffers[0].mData), static_cast<float*>(output->mBuffers[1].mData)};
  return m_unit.Render(frames, channels, 2);
}
