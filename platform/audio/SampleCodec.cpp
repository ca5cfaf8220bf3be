/*
 * Reads a stream description into the sample type, sample size and layout that the converter and
 * the simulated devices work from.
 */
#include "platform/audio/SampleCodec.h"

ESampleType SampleTypeOf(const AudioStreamBasicDescription& format) {
  if (format.mFormatID != kAudioFormatLinearPCM || (format.mFormatFlags & kAudioFormatFlagIsBigEndian))
    return ESampleType::Unsupported;
  // The width alone is ambiguous at 32 bits, where the float flag decides between Float32 and
  // Int32; float at 16 or 24 bits is refused.
  const bool isFloat = format.mFormatFlags & kAudioFormatFlagIsFloat;
  switch (format.mBitsPerChannel) {
    case 16: return isFloat ? ESampleType::Unsupported : ESampleType::Int16;
    case 24: return isFloat ? ESampleType::Unsupported : ESampleType::Int24;
    case 32: return isFloat ? ESampleType::Float32 : ESampleType::Int32;
    default: return ESampleType::Unsupported;
  }
}

std::uint32_t SampleBytes(ESampleType type) {
  switch (type) {
    case ESampleType::Int16: return 2;
    case ESampleType::Int24: return 3;
    case ESampleType::Int32:
    case ESampleType::Float32: return 4;
    default: return 0;
  }
}

bool IsInterleaved(const AudioStreamBasicDescription& format) {
  return (format.mFormatFlags & kAudioFormatFlagIsNonInterleaved) == 0;
}
