// One render cycle of the host (the unit's render left out: a unit that renders nothing) into a
// stereo device stream of each sample type, 64 to 4,096 frames, against a memcpy of the same
// output bytes (the baseline), and the ratio of the two.

#include "bench/model/RatioReporter.h"
#include "host/audio/RenderPath.h"
#include "platform/audio/SimulatedAudioSystem.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Stands in for the hosted unit so that a timed cycle holds only the render path's own work: each
// call reports success, and Render returns without touching the buffer list it is given.
class CSilentUnit : public IHostedUnit {
public:
  AudioStatus Initialize() override { return kAudioNoError; }
  AudioStatus Uninitialize() override { return kAudioNoError; }
  // The comma expression stores 0 through the pointer first and then yields the status, so the
  // pointer must be valid.
  AudioStatus GetMaximumFrames(std::uint32_t* frames) override { return *frames = 0, kAudioNoError; }
  AudioStatus SetMaximumFrames(std::uint32_t) override { return kAudioNoError; }
  AudioStatus SetOutputFormat(const AudioStreamBasicDescription&) override { return kAudioNoError; }
  AudioStatus SetInputCallback(HostedInputProc, void*) override { return kAudioNoError; }
  AudioStatus Render(std::uint64_t, std::uint32_t, AudioBufferList*) override { return kAudioNoError; }
};

struct Type {
  const char* name;
  std::uint32_t bits;
  bool isFloat;
};
constexpr Type kTypes[] = {{"int16", 16, false}, {"int24", 24, false}, {"int32", 32, false}, {"float", 32, true}};

AudioStreamBasicDescription Stereo(const Type& type) {
  const std::uint32_t flags =
      (type.isFloat ? kAudioFormatFlagIsFloat : kAudioFormatFlagIsSignedInteger) | kAudioFormatFlagIsPacked;
  // Two interleaved channels of bits / 8 bytes make bits / 4 bytes a frame: int24 gives 6, float
  // 8. With one frame to a packet, the packet size is the same number.
  return {48000, kAudioFormatLinearPCM, flags, type.bits / 4, 1, type.bits / 4, 2, type.bits, 0};
}

void RenderCycle(benchmark::State& state, Type type) {
  const auto frames = std::uint32_t(state.range(0));
  CSimulatedAudioSystem system;
  SSimulatedAudioDevice desc;
  desc.outputBuffers = {2};
  desc.outputFormat = Stereo(type);
  AudioDeviceID device = system.AddDevice(desc);
  CSilentUnit unit;
  CCpuLoadMeter meter(SystemHostClock());
  CRenderPath path(system, unit, meter, SystemHostClock());
  path.SetDevice(device);
  path.SetStartingChannels(-1, 0);
  path.InitializeInternalData(Stereo(type), frames);
  // Sized by the same bits / 4 rule as the stream format: 64 frames of int24 take 384 bytes. The
  // buffer list below points into this vector, so it must not be resized while cycles run.
  std::vector<std::uint8_t> out(frames * type.bits / 4);
  AudioBuffer buffer{2, std::uint32_t(out.size()), out.data()};
  AudioBufferList list{1, &buffer};
  for (auto _ : state) {
    path.RunCycle(nullptr, &list);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(out.size()));
}

void Memcpy(benchmark::State& state, Type type) {
  const auto frames = std::size_t(state.range(0));
  // The same byte count as RenderCycle's output for this type and frame count, which keeps the two
  // times comparable.
  std::vector<std::uint8_t> from(frames * type.bits / 4, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    // Makes the compiler treat the copied bytes as read, so it cannot drop the repeated memcpy.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(from.size()));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const Type& type : kTypes) {
    const std::string cycle = std::string("RenderCycle/") + type.name;
    const std::string copy = std::string("Memcpy/") + type.name;
    benchmark::RegisterBenchmark(cycle.c_str(), RenderCycle, type)->RangeMultiplier(4)->Range(64, 4096);
    benchmark::RegisterBenchmark(copy.c_str(), Memcpy, type)->RangeMultiplier(4)->Range(64, 4096);
    // Must step through the same sizes as the Range calls above (64, 256, 1024, 4096), because the
    // library appends the argument to the registered name, as in RenderCycle/int16/64, and the
    // pairs refer to runs by that full name.
    for (int frames = 64; frames <= 4096; frames *= 4)
      pairs.push_back({cycle + "/" + std::to_string(frames), copy + "/" + std::to_string(frames)});
  }
  return j7bench::RunWithRatios(argc, argv, "cycle", pairs);
}
