// The render path over simulated devices: the bytes each sample type receives on the chosen
// pair, one stream or split, interleaved or not; the unit's input from a pair or from none; a
// failing render leaves the device buffers untouched.

#include "HostAudioFakes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Used both as the bound buffer size and as the length of each step, so one step is one full
// cycle.
constexpr std::uint32_t kFrames = 32;

struct SampleCase {
  const char* name;
  std::uint32_t bits;
  bool isFloat;
};
constexpr SampleCase kSamples[] = {
    {"int16", 16, false}, {"int24", 24, false}, {"int32", 32, false}, {"float", 32, true}};

// The little-endian bytes of the unit's signal values in each type, written out by hand.
std::vector<std::uint8_t> Golden(const SampleCase& sample, float value) {
  struct Row {
    float value;
    std::vector<std::uint8_t> int16, int24, int32;
  };
  static const Row rows[] = {
      {0.5f, {0x00, 0x40}, {0x00, 0x00, 0x40}, {0x00, 0x00, 0x00, 0x40}},
      {-0.25f, {0x00, 0xE0}, {0x00, 0x00, 0xE0}, {0x00, 0x00, 0x00, 0xE0}},
      {0.125f, {0x00, 0x10}, {0x00, 0x00, 0x10}, {0x00, 0x00, 0x00, 0x10}},
      {-0.5f, {0x00, 0xC0}, {0x00, 0x00, 0xC0}, {0x00, 0x00, 0x00, 0xC0}},
      {0.0f, {0, 0}, {0, 0, 0}, {0, 0, 0, 0}},
  };
  // Comparing floats with == is sound here because the signal values are exact binary fractions
  // passed through unchanged.
  for (const Row& row : rows)
    if (row.value == value) {
      if (sample.isFloat) {
        std::vector<std::uint8_t> bytes(4);
        std::memcpy(bytes.data(), &value, 4);
        return bytes;
      }
      return sample.bits == 16 ? row.int16 : sample.bits == 24 ? row.int24 : row.int32;
    }
  // ADD_FAILURE does not leave the function, so an empty result follows; the caller's expected
  // bytes then come out too short as well.
  ADD_FAILURE() << "no golden bytes for " << value;
  return {};
}

struct LayoutCase {
  const char* name;
  // Channels per stream. The starting channel counts from 0 across all of them: with {2, 4},
  // channel 2 is the first channel of the second stream.
  std::vector<std::uint32_t> streams;
  bool interleaved;
  int startingChannel;
  // Per device channel (across streams): 'L', 'R' or '0'.
  const char* expected;
};
const LayoutCase kLayouts[] = {
    {"one stream, middle pair", {4}, true, 2, "00LR"},   {"second of two streams", {2, 4}, true, 2, "00LR00"},
    {"split over two streams", {2, 2}, true, 1, "0LR0"}, {"pair at the end, second on no stream", {2}, true, 1, "0L"},
    {"not interleaved", {1, 1, 1, 1}, false, 1, "0LR0"},
};

// The bytes device channel c of the last cycle holds, frame by frame.
std::vector<std::uint8_t> ChannelBytes(const std::vector<std::vector<std::uint8_t>>& out,
                                       const std::vector<std::uint32_t>& streams, std::uint32_t bytes, int channel) {
  std::vector<std::uint8_t> result;
  for (size_t s = 0; s < streams.size(); ++s) {
    // Turns a device channel into a stream and a channel within it: with {2, 4}, channel 3 passes
    // the first stream and becomes channel 1 of the second. A channel beyond the last stream gives
    // no bytes.
    if (channel >= int(streams[s])) {
      channel -= int(streams[s]);
      continue;
    }
    for (std::uint32_t f = 0; f < kFrames; ++f) {
      // Steps over whole frames of the stream: with 4 channels of 3 bytes, channel 1 of frame 2 is
      // at (2 * 4 + 1) * 3 = 27. Streams that are not interleaved have one channel here, so the
      // same sum reads their samples in a row.
      const std::uint8_t* at = out[s].data() + (f * streams[s] + std::uint32_t(channel)) * bytes;
      result.insert(result.end(), at, at + bytes);
    }
    // The channel is no longer reduced once found, so without this a later stream would match too
    // and add its bytes.
    break;
  }
  return result;
}

}  // namespace

TEST(RenderPath, WritesEachSampleTypeByteExactOntoTheChosenPair) {
  // Every type meets every layout, 4 by 5, each on a fresh rig so that no fade, binding or device
  // carries over.
  for (const SampleCase& sample : kSamples)
    for (const LayoutCase& layout : kLayouts) {
      SCOPED_TRACE(std::string(sample.name) + ", " + layout.name);
      HostAudioRig rig;
      SSimulatedAudioDevice desc;
      desc.name = "device";
      desc.outputBuffers = layout.streams;
      desc.inputBuffers = {2};
      desc.outputFormat = PcmFormat(48000, sample.bits, sample.isFloat, layout.interleaved);
      AudioDeviceID id = rig.system->AddDevice(desc);
      ASSERT_TRUE(rig.Bind(rig.BindingFor(id, kFrames, layout.startingChannel)));
      rig.engine.startGraph();
      // Must follow startGraph, which begins a 50 ms fade of its own. At 32 frames and 48 kHz that
      // fade would need 75 cycles to reach full gain; a step of 2.0 gets there on the second.
      rig.engine.RenderPath().ArmFade(true, 2.0f);  // the first cycle silent, then full gain
      rig.system->Step(id, kFrames);
      rig.system->Step(id, kFrames);
      auto out = rig.system->LastOutputBytes(id);
      // Goes over every device channel, not just the pair, so a write that strays onto a neighbour
      // fails against the expected zeros.
      for (int c = 0; c < int(std::strlen(layout.expected)); ++c) {
        std::vector<std::uint8_t> want;
        for (std::uint32_t f = 0; f < kFrames; ++f) {
          const char which = layout.expected[c];
          auto bytes = Golden(sample, which == 'L' ? CFakeUnit::Left(f) : which == 'R' ? CFakeUnit::Right(f) : 0.0f);
          want.insert(want.end(), bytes.begin(), bytes.end());
        }
        EXPECT_EQ(ChannelBytes(out, layout.streams, sample.bits / 8, c), want) << "channel " << c;
      }
    }
}

// Asks for the pairs directly, with no binding or start, since the lookup takes the device itself.
TEST(RenderPath, LocatesPairsAcrossStreams) {
  HostAudioRig rig;
  SSimulatedAudioDevice desc;
  desc.outputBuffers = {2, 4};
  desc.inputBuffers = {2, 2};
  AudioDeviceID id = rig.system->AddDevice(desc);
  struct Row {
    bool input;
    int first;
    // First buffer and channel, then second buffer and channel; -1 marks a channel on no stream.
    // Output 5 over {2, 4} is channel 5 - 2 = 3 of buffer 1, and channel 6 does not exist.
    SChannelPair pair;
  } rows[] = {
      {false, 2, {1, 0, 1, 1}},    // both on the 4-channel stream
      {false, 5, {1, 3, -1, -1}},  // the second beyond the section
      {true, 1, {0, 1, 1, 0}},     // split
      {true, -1, {-1, -1, -1, -1}}, {false, 6, {-1, -1, -1, -1}},
  };
  for (const Row& row : rows) {
    SChannelPair pair = rig.engine.RenderPath().GetProcessBufferChannelOffsetInfo(id, row.input, row.first);
    // Compared as vectors so that a mismatch prints all four numbers.
    EXPECT_EQ(
        std::vector<int>({pair.firstBuffer, pair.firstChannel, pair.secondBuffer, pair.secondChannel}),
        std::vector<int>({row.pair.firstBuffer, row.pair.firstChannel, row.pair.secondBuffer, row.pair.secondChannel}))
        << (row.input ? "input " : "output ") << row.first;
  }
}

TEST(RenderPath, UnitInputComesFromThePairOrIsSilent) {
  struct Row {
    const char* name;
    std::vector<std::uint32_t> streams;
    AudioStreamBasicDescription format;
    int input;
    // What the unit should see on each side. An input of 1 takes channels 1 and 2, which carry
    // 0.25 and 0.5; with a single 2-channel stream, channel 2 is missing and the right side is
    // silent.
    float left, right;
  } rows[] = {
      {"none", {2}, PcmFormat(48000, 32, true), -1, 0.0f, 0.0f},
      {"one stream", {4}, PcmFormat(48000, 16, false), 1, 0.25f, 0.5f},
      {"split, both channels kept", {2, 2}, PcmFormat(48000, 24, false), 1, 0.25f, 0.5f},
      {"second on no stream", {2}, PcmFormat(48000, 32, false), 1, 0.25f, 0.0f},
      {"not interleaved", {1, 1, 1}, PcmFormat(48000, 32, true, false), 1, 0.25f, 0.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HostAudioRig rig;
    SSimulatedAudioDevice desc;
    desc.inputBuffers = row.streams;
    desc.inputFormat = row.format;
    AudioDeviceID id = rig.system->AddDevice(desc);
    // Device input channel c carries c / 4.
    rig.system->SetGenerator(id, [](std::uint32_t channel, std::uint64_t) { return float(channel) / 4; });
    ASSERT_TRUE(rig.Bind(rig.BindingFor(id, kFrames, 0, row.input)));
    rig.engine.startGraph();
    // One cycle is enough: the fade holds back the first output, but the input reaches the unit at
    // full level.
    rig.system->Step(id, kFrames);
    ASSERT_EQ(rig.unit.inLeft.size(), kFrames);
    // The unit fills these with 7.0 beforehand, so an expected 0.0 proves that silence was really
    // written.
    EXPECT_EQ(rig.unit.inLeft, std::vector<float>(kFrames, row.left));
    EXPECT_EQ(rig.unit.inRight, std::vector<float>(kFrames, row.right));
  }
}

TEST(RenderPath, AFailingRenderWritesNothingAndIsNotMeasured) {
  HostAudioRig rig;
  SSimulatedAudioDevice desc;
  desc.outputBuffers = {2};
  AudioDeviceID id = rig.system->AddDevice(desc);
  ASSERT_TRUE(rig.Bind(rig.BindingFor(id, 4096)));
  rig.engine.startGraph();
  rig.unit.renderStatus = -50;
  // The first cycle after a start has a gain of 0 and would be silent anyway; the later ones would
  // show a signal that had been written.
  for (int i = 0; i < 3; ++i) rig.system->Step(id, 4096);
  auto out = rig.system->LastOutputBytes(id);
  EXPECT_EQ(out[0], std::vector<std::uint8_t>(4096 * 2 * 4, 0));
  // One measured cycle would already give a load, so its absence after three shows that none of
  // them counted.
  EXPECT_FALSE(rig.meter.GetCPULoad(nullptr));  // a window of 1 cycle, never filled
  rig.unit.renderStatus = kAudioNoError;
  // A single good cycle fills the window, so earlier failures do not hold the meter back.
  rig.system->Step(id, 4096);
  EXPECT_TRUE(rig.meter.GetCPULoad(nullptr));
}

TEST(RenderPath, BufferListRefusesSizesBelowOne) {
  // Each row breaks just one minimum and keeps the other two valid, so the text tells which check
  // refused.
  struct Row {
    int buffers, channels, frames;
    const char* text;
  } rows[] = {{0, 1, 1, "inNumberBuffers >= 1"}, {1, 0, 1, "inChannelsPerBuffer >= 1"}, {2, 1, 0, "inFrameSize >= 1"}};
  for (const Row& row : rows) {
    try {
      ZWTAudioBufferList list(row.buffers, row.channels, row.frames);
      // Reached only if the constructor accepts the sizes.
      ADD_FAILURE() << row.text;
    } catch (const ZWTIfNotException& e) {
      // Looks for the condition within the message, which may hold more text around it.
      EXPECT_NE(std::string(e.what()).find(row.text), std::string::npos) << e.what();
    }
  }
}
