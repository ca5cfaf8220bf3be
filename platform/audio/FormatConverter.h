#pragma once
// A same-rate converter between two linear PCM formats (16-bit, packed 24-bit and 32-bit
// integers, 32-bit float; interleaved or not) with a channel map. An interleaved format's
// channels share the list's first buffer frame by frame; a non-interleaved format gives each
// channel a buffer of its own.

#include "platform/audio/SampleCodec.h"

#include <memory>
#include <vector>

class CFormatConverter {
public:
  // channelMap holds one entry per destination channel: the source channel it takes, or -1 for
  // silence. Null for formats the converter does not handle or a map entry out of range.
  static std::unique_ptr<CFormatConverter> Create(const AudioStreamBasicDescription& source,
                                                  const AudioStreamBasicDescription& destination,
                                                  const std::vector<int>& channelMap);

  // Device I/O thread; never allocates. Converts frames frames. Non-zero, with nothing
  // written, when a list lacks a buffer or a buffer is too short.
  AudioStatus Convert(const AudioBufferList* source, AudioBufferList* destination, std::uint32_t frames) const;

  using CopyFn = void (*)(const std::uint8_t* from, std::size_t fromStride, std::uint8_t* to, std::size_t toStride,
                          std::uint32_t frames);

private:
  struct Side {
    ESampleType type = ESampleType::Unsupported;
    bool interleaved = true;
    std::uint32_t channels = 0;
  };
  // Where channel c lives in a list of side s: buffer, byte offset of frame 0, bytes per frame.
  static void Locate(const Side& side, int channel, std::uint32_t* buffer, std::size_t* offset, std::size_t* stride);
  static bool Fits(const Side& side, const AudioBufferList* list, std::uint32_t frames);

  Side m_source, m_destination;
  std::vector<int> m_map;
  CopyFn m_copy = nullptr;
};
