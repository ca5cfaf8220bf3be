/*
 * Converts PCM audio one destination channel at a time by walking two byte pointers at fixed
 * strides. Create works out both layouts, picks a copy loop for the pair of sample types and
 * checks the channel map. Convert then checks both buffer lists with Fits, finds each channel with
 * Locate and runs that loop. Samples pass through float on the way, even when both types are the
 * same.
 */
#include "platform/audio/FormatConverter.h"

#include <cerrno>

namespace {

// Strides are in bytes, so one loop serves both layouts: stereo 16-bit steps by 4 when interleaved
// and by 2 when not.
template <ESampleType From, ESampleType To>
void Copy(const std::uint8_t* from, std::size_t fromStride, std::uint8_t* to, std::size_t toStride,
          std::uint32_t frames) {
  for (std::uint32_t f = 0; f < frames; ++f, from += fromStride, to += toStride)
    WriteSample(To, to, ReadSample(From, from));
}

template <ESampleType From>
CFormatConverter::CopyFn CopyTo(ESampleType to) {
  switch (to) {
    case ESampleType::Int16: return &Copy<From, ESampleType::Int16>;
    case ESampleType::Int24: return &Copy<From, ESampleType::Int24>;
    case ESampleType::Int32: return &Copy<From, ESampleType::Int32>;
    case ESampleType::Float32: return &Copy<From, ESampleType::Float32>;
    default: return nullptr;
  }
}

// Turns two run-time types into one of 16 Copy instances, source here and destination in CopyTo.
// Null means that one of the types is unsupported.
CFormatConverter::CopyFn CopyFor(ESampleType from, ESampleType to) {
  switch (from) {
    case ESampleType::Int16: return CopyTo<ESampleType::Int16>(to);
    case ESampleType::Int24: return CopyTo<ESampleType::Int24>(to);
    case ESampleType::Int32: return CopyTo<ESampleType::Int32>(to);
    case ESampleType::Float32: return CopyTo<ESampleType::Float32>(to);
    default: return nullptr;
  }
}

}  // namespace

std::unique_ptr<CFormatConverter> CFormatConverter::Create(const AudioStreamBasicDescription& source,
                                                           const AudioStreamBasicDescription& destination,
                                                           const std::vector<int>& channelMap) {
  auto converter = std::unique_ptr<CFormatConverter>(new CFormatConverter);
  converter->m_source = {SampleTypeOf(source), IsInterleaved(source), source.mChannelsPerFrame};
  converter->m_destination = {SampleTypeOf(destination), IsInterleaved(destination), destination.mChannelsPerFrame};
  converter->m_copy = CopyFor(converter->m_source.type, converter->m_destination.type);
  if (!converter->m_copy || channelMap.size() != destination.mChannelsPerFrame) return nullptr;
  // The cast to int matters: compared as unsigned, -1 would become a huge number and a silence
  // entry would be refused.
  for (int channel : channelMap)
    if (channel < -1 || channel >= int(source.mChannelsPerFrame)) return nullptr;
  converter->m_map = channelMap;
  return converter;
}

// For channel 1 of packed 24-bit stereo, interleaved gives buffer 0, offset 3, stride 6;
// non-interleaved gives buffer 1, offset 0, stride 3.
void CFormatConverter::Locate(const Side& side, int channel, std::uint32_t* buffer, std::size_t* offset,
                              std::size_t* stride) {
  const std::size_t bytes = SampleBytes(side.type);
  if (side.interleaved) {
    *buffer = 0;
    *offset = std::size_t(channel) * bytes;
    *stride = bytes * side.channels;
  } else {
    *buffer = std::uint32_t(channel);
    *offset = 0;
    *stride = bytes;
  }
}

// Stereo 16-bit at 512 frames needs 2048 bytes in one interleaved buffer, or 1024 in each of two.
// Extra or longer buffers pass; a null data pointer fails even for zero frames.
bool CFormatConverter::Fits(const Side& side, const AudioBufferList* list, std::uint32_t frames) {
  const std::size_t bytes = SampleBytes(side.type);
  const std::uint32_t buffers = side.interleaved ? 1 : side.channels;
  const std::size_t need = side.interleaved ? bytes * side.channels * frames : bytes * frames;
  if (!list || list->mNumberBuffers < buffers) return false;
  for (std::uint32_t b = 0; b < buffers; ++b)
    if (!list->mBuffers[b].mData || list->mBuffers[b].mDataByteSize < need) return false;
  return true;
}

AudioStatus CFormatConverter::Convert(const AudioBufferList* source, AudioBufferList* destination,
                                      std::uint32_t frames) const {
  if (!Fits(m_source, source, frames) || !Fits(m_destination, destination, frames)) return -EINVAL;
  // A source channel may serve several destinations: the map {0, 0} spreads mono over stereo.
  for (std::uint32_t d = 0; d < m_map.size(); ++d) {
    std::uint32_t toBuffer;
    std::size_t toOffset, toStride;
    Locate(m_destination, int(d), &toBuffer, &toOffset, &toStride);
    auto* to = static_cast<std::uint8_t*>(destination->mBuffers[toBuffer].mData) + toOffset;
    const int s = m_map[d];
    // Silence has to be written out, since the destination buffer may still hold older samples.
    if (s < 0) {
      for (std::uint32_t f = 0; f < frames; ++f, to += toStride) WriteSample(m_destination.type, to, 0.0f);
      continue;
    }
    std::uint32_t fromBuffer;
    std::size_t fromOffset, fromStride;
    Locate(m_source, s, &fromBuffer, &fromOffset, &fromStride);
    const auto* from = static_cast<const std::uint8_t*>(source->mBuffers[fromBuffer].mData) + fromOffset;
    m_copy(from, fromStride, to, toStride, frames);
  }
  return kAudioNoError;
}
