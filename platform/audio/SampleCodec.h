#pragma once
// The linear PCM sample types the audio layer moves, and one sample's reading and writing in
// each. Integers are scaled by 2^(bits-1) both ways; writing rounds to nearest (halves away from
// zero), clips, and writes NaN as 0.

#include "platform/audio/AudioSystem.h"

#include <cstdint>
#include <cstring>

enum class ESampleType { Unsupported, Int16, Int24, Int32, Float32 };

// Little-endian packed linear PCM only; anything else is Unsupported.
ESampleType SampleTypeOf(const AudioStreamBasicDescription& format);
std::uint32_t SampleBytes(ESampleType type);
bool IsInterleaved(const AudioStreamBasicDescription& format);

namespace sample_codec_detail {
inline std::int32_t Scale(float value, int bits) {
  const double full = double(1u << (bits - 1));
  double scaled = double(value) * full;
  if (scaled != scaled)  // NaN
    return 0;
  if (scaled <= -full) return std::int32_t(-full);
  if (scaled >= full - 1) return std::int32_t(full - 1);
  return std::int32_t(scaled + (scaled >= 0 ? 0.5 : -0.5));
}
}  // namespace sample_codec_detail

// Any thread; never allocates. Inline so that a converter's loop over one pair of types is
// compiled without a call per sample.
inline float ReadSample(ESampleType type, const std::uint8_t* at) {
  switch (type) {
    case ESampleType::Int16: {
      std::int16_t v;
      std::memcpy(&v, at, 2);
      return float(v) / 32768.0f;
    }
    case ESampleType::Int24: {
      auto v = std::int32_t(std::uint32_t(at[0]) << 8 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 24);
      return float(double(v >> 8) / 8388608.0);
    }
    case ESampleType::Int32: {
      std::int32_t v;
      std::memcpy(&v, at, 4);
      return float(double(v) / 2147483648.0);
    }
    case ESampleType::Float32: {
      float v;
      std::memcpy(&v, at, 4);
      return v;
    }
    default: return 0.0f;
  }
}

inline void WriteSample(ESampleType type, std::uint8_t* at, float value) {
  using sample_codec_detail::Scale;
  switch (type) {
    case ESampleType::Int16: {
      auto v = std::int16_t(Scale(value, 16));
      std::memcpy(at, &v, 2);
      break;
    }
    case ESampleType::Int24: {
      auto v = std::uint32_t(Scale(value, 24));
      at[0] = std::uint8_t(v);
      at[1] = std::uint8_t(v >> 8);
      at[2] = std::uint8_t(v >> 16);
      break;
    }
    case ESampleType::Int32: {
      std::int32_t v = Scale(value, 32);
      std::memcpy(at, &v, 4);
      break;
    }
    case ESampleType::Float32: std::memcpy(at, &value, 4); break;
    default: break;
  }
}
