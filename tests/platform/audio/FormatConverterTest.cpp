// The same-rate converter: each sample type's scaling, rounding, clipping and sign, the channel
// map with its silent channels, interleaved and non-interleaved layouts, and the lists it
// refuses to touch.

#include "platform/audio/FormatConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Builds a packed PCM description. A frame covers all channels when interleaved but only one per
// buffer otherwise: 16 bits with 3 channels gives 6 bytes, 32 bits with 2 non-interleaved channels
// gives 4.
AudioStreamBasicDescription Format(std::uint32_t bits, bool isFloat, std::uint32_t channels, bool interleaved = true) {
  std::uint32_t flags =
      (isFloat ? kAudioFormatFlagIsFloat : kAudioFormatFlagIsSignedInteger) | kAudioFormatFlagIsPacked;
  if (!interleaved) flags |= kAudioFormatFlagIsNonInterleaved;
  const std::uint32_t bytes = bits / 8 * (interleaved ? channels : 1);
  return {48000, kAudioFormatLinearPCM, flags, bytes, 1, bytes, channels, bits, 0};
}

}  // namespace

TEST(FormatConverter, WritesEachTypeRoundedAndClipped) {
  // The expected bytes are little-endian. Full scale is 32768 for 16 bits, so 1.0 lands one above
  // the largest value and is clipped to 0x7FFF, while -1.0 fits exactly as 0x8000. The 1.6 steps
  // must become 2 and -2, which truncation would turn into 1 and -1. NaN has no nearest value and
  // gives silence.
  struct Row {
    std::uint32_t bits;
    float value;
    std::vector<std::uint8_t> bytes;
  } rows[] = {
      {16, 1.0f, {0xFF, 0x7F}},
      {16, -1.0f, {0x00, 0x80}},
      {16, 1.5f, {0xFF, 0x7F}},
      {16, -7.0f, {0x00, 0x80}},
      {16, 1.6f / 32768, {0x02, 0x00}},
      {16, -1.6f / 32768, {0xFE, 0xFF}},
      {24, 1.0f, {0xFF, 0xFF, 0x7F}},
      {24, -1.0f, {0x00, 0x00, 0x80}},
      {24, -1.0f / 8388608, {0xFF, 0xFF, 0xFF}},
      {32, 1.0f, {0xFF, 0xFF, 0xFF, 0x7F}},
      {32, -1.0f, {0x00, 0x00, 0x00, 0x80}},
      {16, std::numeric_limits<float>::quiet_NaN(), {0x00, 0x00}},
      {24, std::numeric_limits<float>::infinity(), {0xFF, 0xFF, 0x7F}},
  };
  for (const Row& row : rows) {
    // The last argument is the channel map: output channel 0 takes source channel 0.
    auto converter = CFormatConverter::Create(Format(32, true, 1), Format(row.bits, false, 1), {0});
    ASSERT_TRUE(converter);
    float in = row.value;
    // Filled with a pattern so that a byte the converter leaves out shows up in the comparison.
    std::vector<std::uint8_t> out(row.bits / 8, 0xAA);
    AudioBuffer from{1, 4, &in}, to{1, std::uint32_t(out.size()), out.data()};
    AudioBufferList source{1, &from}, destination{1, &to};
    ASSERT_EQ(converter->Convert(&source, &destination, 1), kAudioNoError);
    EXPECT_EQ(out, row.bytes) << row.bits << " bits, " << row.value;
  }
}

// The 24-bit rows need the sign carried into the upper byte: 0xC00000 is -4194304, and divided by
// 8388608 that is -0.5. Without the extension it would read as 1.5.
TEST(FormatConverter, ReadsEachTypeWithItsSign) {
  struct Row {
    std::uint32_t bits;
    std::vector<std::uint8_t> bytes;
    float value;
  } rows[] = {
      {16, {0x00, 0x80}, -1.0f},
      {16, {0x00, 0x40}, 0.5f},
      {24, {0xFF, 0xFF, 0xFF}, -1.0f / 8388608},
      {24, {0x00, 0x00, 0xC0}, -0.5f},
      {32, {0x00, 0x00, 0x00, 0x80}, -1.0f},
      {32, {0x00, 0x00, 0x00, 0x20}, 0.25f},
  };
  for (const Row& row : rows) {
    auto converter = CFormatConverter::Create(Format(row.bits, false, 1), Format(32, true, 1), {0});
    ASSERT_TRUE(converter);
    std::vector<std::uint8_t> in = row.bytes;
    // Outside the range of a converted sample, so an output left untouched cannot pass.
    float out = 99;
    AudioBuffer from{1, std::uint32_t(in.size()), in.data()}, to{1, 4, &out};
    AudioBufferList source{1, &from}, destination{1, &to};
    ASSERT_EQ(converter->Convert(&source, &destination, 1), kAudioNoError);
    // Exact comparison is fine here, since these values are powers of two and a float holds them
    // without rounding.
    EXPECT_EQ(out, row.value) << row.bits << " bits";
  }
}

TEST(FormatConverter, MapsChannelsBetweenLayoutsAndSilencesTheRest) {
  // Two non-interleaved float channels into a 3-channel interleaved int16 stream: the map
  // puts source 1 on channel 0, source 0 on channel 2 and nothing on channel 1.
  auto converter = CFormatConverter::Create(Format(32, true, 2, false), Format(16, false, 3), {1, -1, 0});
  ASSERT_TRUE(converter);
  float left[2] = {0.5f, 0.25f}, right[2] = {-0.5f, -0.25f};
  AudioBuffer from[2] = {{1, 8, left}, {1, 8, right}};
  std::int16_t out[6];
  // A nonzero fill, so the silent channel passes only if zeros are actually written to it.
  std::fill(std::begin(out), std::end(out), std::int16_t(0x5555));
  AudioBuffer to{3, sizeof out, out};
  AudioBufferList source{2, from}, destination{1, &to};
  ASSERT_EQ(converter->Convert(&source, &destination, 2), kAudioNoError);
  EXPECT_EQ(std::vector<std::int16_t>(std::begin(out), std::end(out)),
            (std::vector<std::int16_t>{-16384, 0, 16384, -8192, 0, 8192}));
}

TEST(FormatConverter, RefusesWhatItCannotConvertAndShortLists) {
  AudioStreamBasicDescription bigEndian = Format(16, false, 1);
  bigEndian.mFormatFlags |= kAudioFormatFlagIsBigEndian;
  EXPECT_FALSE(CFormatConverter::Create(Format(32, true, 1), bigEndian, {0}));
  // 20 bits is not one of the sample sizes converted here, so no converter is made.
  EXPECT_FALSE(CFormatConverter::Create(Format(32, true, 1), Format(20, false, 1), {0}));
  EXPECT_FALSE(CFormatConverter::Create(Format(32, true, 2), Format(16, false, 2), {0}));      // map too short
  EXPECT_FALSE(CFormatConverter::Create(Format(32, true, 2), Format(16, false, 2), {0, 2}));   // no source 2
  EXPECT_FALSE(CFormatConverter::Create(Format(32, true, 2), Format(16, false, 2), {-2, 0}));  // before the map

  auto converter = CFormatConverter::Create(Format(32, true, 2, false), Format(16, false, 2), {0, 1});
  ASSERT_TRUE(converter);
  float left[4] = {}, right[4] = {};
  std::int16_t out[8];
  std::fill(std::begin(out), std::end(out), std::int16_t(7));
  AudioBuffer from[2] = {{1, 16, left}, {1, 16, right}};
  AudioBuffer to{2, 12, out};  // room for three frames, four asked for
  // oneSource announces a single buffer, although two non-interleaved channels need one each.
  AudioBufferList source{2, from}, destination{1, &to}, oneSource{1, from};
  // Four frames of 2 channels at 2 bytes need 16 bytes and the buffer states 12. The sizes have to
  // be checked before the first sample is written, or out[0] would have lost its 7.
  EXPECT_NE(converter->Convert(&source, &destination, 4), kAudioNoError);
  EXPECT_NE(converter->Convert(&oneSource, &destination, 3), kAudioNoError);
  EXPECT_EQ(out[0], 7) << "a refused conversion writes nothing";
  // The same converter and buffers work with three frames, so a refusal leaves the converter
  // usable.
  EXPECT_EQ(converter->Convert(&source, &destination, 3), kAudioNoError);
  EXPECT_EQ(out[0], 0);
}
