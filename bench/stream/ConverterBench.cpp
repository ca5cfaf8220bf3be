// Converts one signal from 44.1 to 48 kHz with our converter, soxr (high quality, the named
// baseline) and libsamplerate, one channel each, and prints frames per second, THD+N of a 1 kHz
// sine and our speed relative to soxr.

#include "stream/OPBFWFsConverter.h"

#include <benchmark/benchmark.h>
#include <samplerate.h>
#include <soxr.h>

#include <ctime>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kInRate = 44100, kOutRate = 48000;
constexpr int kBlock = 512;
// 512 frames in give about 512 * 48000 / 44100 = 557 out; the capacity of 1088 leaves room for a
// converter that holds frames back and then delivers them in a larger block.
constexpr int kOutCapacity = kBlock * 2 + 64;

// Converts one block; returns the frames produced.
using Convert = std::function<int(const float* in, float* out)>;

// Filled by Run and read in main once all benchmarks are done. The library may call a benchmark
// several times while it looks for an iteration count; the last call's figure stays.
std::map<std::string, double> g_framesPerSecond;

// A sine of amplitude 0.5 at the input rate, starting at phase zero. The phase comes from the
// index, so rounding does not add up over a long signal.
std::vector<float> Sine(double f, int frames) {
  std::vector<float> s(size_t(frames), 0.0f);
  for (int i = 0; i < frames; ++i) s[size_t(i)] = float(0.5 * std::sin(2 * std::numbers::pi * f * i / kInRate));
  return s;
}

// THD+N of a converted 1 kHz sine by a least-squares fit of that sine.
double ThdN(const Convert& convert, double outRate = kOutRate) {
  // One second of input is fed in whole blocks: 86 * 512 = 44032 frames, the last 68 being left
  // out. The frequency is fixed and not fitted, so outRate must be the converter's true rate: a
  // small error would drift against the fit and count as distortion.
  const double f = 1000;
  std::vector<float> in = Sine(f, 44100), all, out(kOutCapacity);
  for (int start = 0; start + kBlock <= int(in.size()); start += kBlock) {
    int n = convert(in.data() + start, out.data());
    all.insert(all.end(), out.begin(), out.begin() + n);
  }
  // Leaves out the first 4000 output frames, about 83 ms, so that the filter's start-up does not
  // count as distortion. The output must be longer than this, or the sums stay zero and the fit
  // divides by zero.
  size_t skip = 4000;
  double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
  for (size_t k = skip; k < all.size(); ++k) {
    double p = 2 * std::numbers::pi * f * double(k) / outRate;
    ss += std::sin(p) * std::sin(p), sc += std::sin(p) * std::cos(p), cc += std::cos(p) * std::cos(p);
    ys += all[k] * std::sin(p), yc += all[k] * std::cos(p);
  }
  // Solves the two normal equations for a * sin + b * cos by Cramer's rule. The two weights take
  // up the gain as well as the phase, so a mere level change is no distortion.
  double det = ss * cc - sc * sc, a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
  // The fit's phase absorbs each converter's own delay.
  double signal = 0, residual = 0;
  for (size_t k = skip; k < all.size(); ++k) {
    double p = 2 * std::numbers::pi * f * double(k) / outRate;
    double fit = a * std::sin(p) + b * std::cos(p);
    signal += fit * fit, residual += (all[k] - fit) * (all[k] - fit);
  }
  // A ratio of powers, hence 10 and not 20: a residual of one millionth of the signal gives -60
  // dB, and lower is better.
  return 10 * std::log10(residual / signal);
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Feeds the same block again and again. 997 Hz makes about 11.6 cycles in 512 frames, so the phase
// jumps at each block start; that is no matter here, where only speed is measured, and ThdN uses a
// continuous signal.
void Run(benchmark::State& state, const std::string& name, const Convert& convert) {
  std::vector<float> in = Sine(997, kBlock), out(kOutCapacity);
  long frames = 0;
  // Processor time of this thread: other work on a shared machine does not count.
  double start = ThreadSeconds();
  for (auto _ : state) {
    benchmark::DoNotOptimize(convert(in.data(), out.data()));
    // Counts input frames, so the converters are compared on equal work however many frames each
    // puts out per call.
    frames += kBlock;
  }
  double seconds = ThreadSeconds() - start;
  g_framesPerSecond[name] = double(frames) / seconds;
  // This rate is divided by the library's own time measurement, while the ratio printed in main
  // rests on the thread clock read above.
  state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

void BM_Ours(benchmark::State& state) {
  // Each call builds a new converter, so ThdN does not start with the filter state the speed run
  // left behind. The shared pointer lets the copyable function own the converter.
  auto make = [] {
    auto conv = std::make_shared<Z6200::COPBFWFsConverter>(1, kDSPModeVector2);
    conv->SetFilterCoeffs(Z6200::COPBFWFsConverter::kSend, int(kInRate), false);
    return Convert([conv](const float* in, float* out) {
      const float* src[] = {in};
      float* dst[] = {out};
      return conv->Process(src, dst, kBlock);
    });
  };
  Run(state, "ours", make());
  // The truncated 14-bit step sets the true output rate.
  Z6200::COPBFWFsConverter probe(1, kDSPModeVector2);
  // Set up exactly like the measured converter, so its step is the one in use. A ratio of
  // oversampling to step of 160/147 would give exactly 48000 Hz.
  probe.SetFilterCoeffs(Z6200::COPBFWFsConverter::kSend, int(kInRate), false);
  state.counters["THD+N dB"] = ThdN(make(), kInRate * probe.GetState().oversampling / probe.GetState().step);
}

void BM_SoxrHQ(benchmark::State& state) {
  auto make = [] {
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    soxr_error_t error = nullptr;
    std::shared_ptr<soxr> s(soxr_create(kInRate, kOutRate, 1, &error, &io, &quality, nullptr), soxr_delete);
    return Convert([s](const float* in, float* out) {
      size_t done = 0, produced = 0;
      soxr_process(s.get(), in, kBlock, &done, out, kOutCapacity, &produced);
      return int(produced);
    });
  };
  Run(state, "soxr", make());
  // The nominal rate fits here, since soxr was created with exactly these two rates.
  state.counters["THD+N dB"] = ThdN(make());
}

void BM_LibsamplerateMedium(benchmark::State& state) {
  auto make = [] {
    int error = 0;
    std::shared_ptr<SRC_STATE> s(src_new(SRC_SINC_MEDIUM_QUALITY, 1, &error), src_delete);
    return Convert([s](const float* in, float* out) {
      SRC_DATA data{};
      // Zeroing the struct leaves end_of_input at 0, so the library treats the blocks as one
      // continuing stream.
      data.data_in = in;
      data.data_out = out;
      data.input_frames = kBlock;
      data.output_frames = kOutCapacity;
      data.src_ratio = kOutRate / kInRate;
      src_process(s.get(), &data);
      return int(data.output_frames_gen);
    });
  };
  Run(state, "libsamplerate", make());
  state.counters["THD+N dB"] = ThdN(make());
}

}  // namespace

BENCHMARK(BM_Ours);
BENCHMARK(BM_SoxrHQ);
BENCHMARK(BM_LibsamplerateMedium);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // A filter on the command line can leave either benchmark out; without this test the lookup
  // would insert a zero and the ratio would mean nothing.
  if (g_framesPerSecond.count("ours") && g_framesPerSecond.count("soxr"))
    std::printf("ours / soxr HQ frames per second: %.2f\n", g_framesPerSecond["ours"] / g_framesPerSecond["soxr"]);
  return 0;
}
