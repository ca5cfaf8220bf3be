#pragma once
// An owned buffer list: buffers of one channel count, each with its own block of frames 32-bit
// samples (the size does not grow with the channel count: the host only makes lists of one
// channel per buffer).

#include "platform/audio/AudioSystem.h"

#include <memory>
#include <vector>

class ZWTAudioBufferList {
public:
  // Throws ZWTIfNotException when an argument is below 1.
  ZWTAudioBufferList(int numberBuffers, int channelsPerBuffer, int frames);
  ZWTAudioBufferList(const ZWTAudioBufferList&) = delete;
  ZWTAudioBufferList& operator=(const ZWTAudioBufferList&) = delete;

  AudioBufferList* GetBufferList() { return &m_list; }

private:
  std::vector<AudioBuffer> m_buffers;
  std::vector<std::unique_ptr<float[]>> m_data;
  AudioBufferList m_list;
};
