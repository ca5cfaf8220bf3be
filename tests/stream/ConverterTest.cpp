// The converters: the Kaiser and windowed-sinc design against an independent reference, the
// design table's steps, the history memo, the drift step, and the sound of a converted sine.

#include "stream/FsVectorDot.h"
#include "stream/OPBFWFsConverter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using Z6200::COPBFWFsConverter;

namespace {

// Kaiser-windowed sinc at the oversampled rate, from the standard library's I0.
double ReferenceCoeff(int i, int taps, int inRate, int cutoff, int factor, double beta) {
  // The design runs at the input rate times the oversampling factor, so the cutoff is measured
  // against that higher rate.
  double fs = double(inRate) * factor;
  double centre = (taps - 1) / 2.0;
  double t = i - centre;
  double g = 2.0 * cutoff / fs;
  // The centre is a tap only for odd lengths. With 384 taps it lies at 191.5 and t is never zero;
  // with 383 it is tap 191, where the quotient would be 0/0.
  double sinc =
      t == 0 ? 1.0 : std::sin(2 * std::numbers::pi * cutoff / fs * t) / (2 * std::numbers::pi * cutoff / fs * t);
  // r runs from -1 at the first tap to 1 at the last, so the root falls to 0 at both ends and the
  // window to 1/I0(beta).
  double r = 2.0 * t / (taps - 1);
  double window = std::cyl_bessel_i(0.0, beta * std::sqrt(1.0 - r * r)) / std::cyl_bessel_i(0.0, beta);
  // Each output uses only one tap in every factor, so the taps are scaled up by factor to keep the
  // gain near one.
  return factor * g * sinc * window;
}

// Gain is relative to the input's amplitude. THD+N is residual power over signal power, so cleaner
// output is more negative.
struct SSineResult {
  double gainDb;
  double thdnDb;
};

// Converts a sine of frequency f at inRate in blocks, then fits a sine of the same frequency to
// the settled output by least squares: the fit's amplitude is the gain, the rest is THD+N. The
// output rate is the one the truncated step gives, not the nominal one.
SSineResult ConvertSine(COPBFWFsConverter& conv, double inRate, double f, int block) {
  // For a 44100 Hz send this is 44100 * 262144 / 240844, about 48000.16 Hz. Fitting at 48000 would
  // let the phase slide over the second and count the slide as distortion.
  const double outRate = inRate * conv.GetState().oversampling / conv.GetState().step;
  const double amplitude = 0.5;
  const int total = int(inRate);  // one second
  // Process returns how many frames it wrote, which varies from block to block; two outputs per
  // input plus eight leaves room for the rates tested here.
  std::vector<float> in(static_cast<size_t>(block)), out(static_cast<size_t>(block) * 2 + 8), all;
  for (int start = 0; start < total; start += block) {
    for (int i = 0; i < block; ++i)
      in[size_t(i)] = float(amplitude * std::sin(2 * std::numbers::pi * f * (start + i) / inRate));
    const float* src[] = {in.data()};
    float* dst[] = {out.data()};
    int n = conv.Process(src, dst, block);
    all.insert(all.end(), out.begin(), out.begin() + n);
  }
  const size_t skip = 2000;  // past the filter's start-up
  // Sums for the two-by-two normal equations of a sine and a cosine. Fitting both leaves the phase
  // free, so the filter's delay does not count as error.
  double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
  for (size_t k = skip; k < all.size(); ++k) {
    double phase = 2 * std::numbers::pi * f * double(k) / outRate;
    double s = std::sin(phase), c = std::cos(phase);
    ss += s * s, sc += s * c, cc += c * c, ys += all[k] * s, yc += all[k] * c;
  }
  // Cramer's rule gives the sine weight a and the cosine weight b; their hypotenuse is the
  // amplitude.
  double det = ss * cc - sc * sc;
  double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
  double signal = 0, residual = 0;
  for (size_t k = skip; k < all.size(); ++k) {
    double phase = 2 * std::numbers::pi * f * double(k) / outRate;
    double fit = a * std::sin(phase) + b * std::cos(phase);
    signal += fit * fit;
    residual += (all[k] - fit) * (all[k] - fit);
  }
  return {20 * std::log10(std::hypot(a, b) / amplitude), 10 * std::log10(residual / signal)};
}

}  // namespace

// Up to 21 dB beta is 0. Between 21 and 50 it follows the power formula on the excess, 28.9 for
// 49.9 dB. From 50 dB it is 0.1102 * (A - 8.7): 0.1102 * 76.3 is 8.40826 for 85 dB.
TEST(KaiserWindow, BetaFollowsTheAttenuationBands) {
  struct Row {
    double attenuation;
    double beta;
  } rows[] = {
      {20.0, 0.0}, {21.0, 0.0}, {49.9, 0.5842 * std::pow(28.9, 0.4) + 0.07886 * 28.9}, {50.0, 4.55126}, {85.0, 8.40826},
  };
  for (const Row& row : rows) {
    CKaiserWindowCoeffs window;
    window.SetSideLobeAttenuation(row.attenuation);
    EXPECT_NEAR(window.Beta(), row.beta, 1e-12) << row.attenuation;
  }
}

// At 20 dB beta is 0, and I0(0) is 1, so numerator and denominator agree at every tap. Index 9 is
// the first past a length of nine.
TEST(KaiserWindow, ZeroBetaIsRectangularAndIndexesPastTheEndAreZero) {
  CKaiserWindowCoeffs window;
  window.SetWindowLength(9);
  window.SetSideLobeAttenuation(20.0);
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(window.GetWindowCoeff(i), 1.0);
  EXPECT_EQ(window.GetWindowCoeff(9), 0.0);
}

// Tap 191 is the middle of 383, where sinc and window are both 1, leaving 44000 / 705600 * 16,
// about 0.9977. The comparison is exact, so the order of the arithmetic matters.
TEST(FilterCoeffs, CentreTapOfAnOddDesignIsExactlyTheGainTimesL) {
  COversamplingFilterCoeffs coeffs;
  coeffs.SetOversamplingRate(16);
  coeffs.SetFilterLength(383);
  coeffs.SetSampleRate(44100 * 16);
  coeffs.SetCutoffFreq(22000);
  EXPECT_EQ(coeffs.GetFilterCoeff(191), 2.0 * 22000 / (44100 * 16) * 16.0);
  EXPECT_EQ(coeffs.GetFilterCoeff(383), 0.0);
}

TEST(FsConverterDesign, PrototypeMatchesAnIndependentKaiserSinc) {
  struct Row {
    int direction;
    int hostRate;
    bool light;
    int taps, factor, cutoff;
    double beta;
  } rows[] = {
      {COPBFWFsConverter::kSend, 44100, false, 384, 16, 22000, 8.40826},
      {COPBFWFsConverter::kSend, 96000, false, 384, 8, 22000, 8.40826},
      {COPBFWFsConverter::kSend, 192000, false, 384, 4, 22000, 8.40826},
      {COPBFWFsConverter::kReturn, 88200, false, 384, 16, 22000, 8.40826},
      {COPBFWFsConverter::kSend, 44100, true, 96, 4, 22000, 0.0},
  };
  for (const Row& row : rows) {
    COPBFWFsConverter conv(1, kDSPModeScalar);
    conv.SetFilterCoeffs(row.direction, row.hostRate, row.light);
    // A send converts from the host rate and a return from the board's 48000 Hz, so the host rate
    // is the input rate only for a send.
    int in = row.direction == COPBFWFsConverter::kSend ? row.hostRate : 48000;
    const auto& state = conv.GetState();
    // Positions have 14 fraction bits, so one input sample is factor * 16384 units: 262144 for 16
    // phases.
    ASSERT_EQ(state.oversampling, uint32_t(row.factor) * 16384) << row.hostRate;
    // Taps per phase, rounded up, then padded to a multiple of four: 384 / 16 gives 24 and 384 / 4
    // gives 96.
    uint32_t length = (uint32_t(row.taps + row.factor - 1) / row.factor + 3) & ~3u;
    ASSERT_EQ(state.phaseLength, length);
    for (int i = 0; i < row.taps; ++i) {
      double expected = ReferenceCoeff(i, row.taps, in, row.cutoff, row.factor, row.beta);
      double got = conv.GetPrototypeCoeff(i);
      // The relative part follows each tap's size; the tiny absolute part covers taps close to
      // zero.
      ASSERT_NEAR(got, expected, 1e-7 * std::fabs(expected) + 1e-15) << "tap " << i << " at " << row.hostRate;
    }
    // Tables 0 to L hold every L-th tap; table L is table 0 one input sample ahead.
    for (int p = 0; p <= row.factor; ++p) {
      // There is one table more than there are phases. With 16 phases, table 16 starts at tap 16,
      // which is table 0's second entry, and its last index, 16 + 23 * 16 = 384, is past the taps
      // and must be zero.
      ASSERT_EQ(state.phases[size_t(p)].size(), length);
      for (uint32_t k = 0; k < length; ++k) {
        int tap = p + int(k) * row.factor;
        float expected = tap < row.taps ? float(conv.GetPrototypeCoeff(tap)) : 0.0f;
        ASSERT_EQ(state.phases[size_t(p)][k], expected) << p << "," << k;
      }
    }
    // The slot after table L stays empty, so L is the last table filled.
    EXPECT_TRUE(state.phases[size_t(row.factor) + 1].empty());
  }
}

// The step is inRate * factor / outRate * 16384, cut and not rounded: a 44100 Hz send gives
// 240844.8, so 240844, and the return 285326.8, so 285326. Equal rates give 262144 with nothing
// lost.
TEST(FsConverterDesign, StepsAreTruncatedFourteenBitQuotients) {
  struct Row {
    int direction;
    int hostRate;
    uint32_t step;
  } rows[] = {
      {COPBFWFsConverter::kSend, 44100, 240844},
      {COPBFWFsConverter::kReturn, 44100, 285326},
      {COPBFWFsConverter::kReturn, 48000, 262144},
      {COPBFWFsConverter::kSend, 96000, uint32_t(96000.0 * 8 / 48000 * 16384)},
  };
  for (const Row& row : rows) {
    COPBFWFsConverter conv(1, kDSPModeScalar);
    conv.SetFilterCoeffs(row.direction, row.hostRate, false);
    EXPECT_EQ(conv.GetState().step, row.step) << row.hostRate;
    EXPECT_EQ(conv.GetDesignedStep(), row.step);
  }
}

// The rate divides the step: 1.001 takes 240844 down to about 240604, giving slightly more output
// per input, and 0.999 does the reverse. Returning to 1 must give the designed step, so each
// adjustment starts from the design and not from the last adjusted value.
TEST(FsConverterDesign, AdjustedRateShortensTheStepAndOneRestoresItExactly) {
  COPBFWFsConverter conv(1, kDSPModeScalar);
  conv.SetFilterCoeffs(COPBFWFsConverter::kSend, 44100, false);
  conv.SetAdjustedDecimationRate(1.001f);
  // The float is widened as it stands. Writing 1.001 as a double would be a slightly different
  // number.
  EXPECT_EQ(conv.GetState().step, uint32_t(44100.0 * 16 / (48000.0 * double(1.001f)) * 16384));
  EXPECT_LT(conv.GetState().step, 240844u);
  conv.SetAdjustedDecimationRate(0.999f);
  EXPECT_GT(conv.GetState().step, 240844u);
  conv.SetAdjustedDecimationRate(1.0f);
  EXPECT_EQ(conv.GetState().step, 240844u);
}

// The step equals one whole input sample here, so the count must match for every block size,
// including single frames, with one converter carrying its position across the calls.
TEST(FsConverterProcess, FortyEightKilohertzReturnGivesOneOutputPerInput) {
  COPBFWFsConverter conv(1, kDSPModeScalar);
  conv.SetFilterCoeffs(COPBFWFsConverter::kReturn, 48000, false);
  std::vector<float> in(1000, 0.25f), out(1100);
  const float* src[] = {in.data()};
  float* dst[] = {out.data()};
  for (int n : {1, 7, 512, 1000}) EXPECT_EQ(conv.Process(src, dst, n), n);
}

TEST(FsConverterProcess, ProducesTheResampledCountOverManyBlocks) {
  struct Row {
    int direction;
    int hostRate;
    double ratio;  // output frames per input frame
  } rows[] = {
      {COPBFWFsConverter::kSend, 44100, 48000.0 / 44100},
      {COPBFWFsConverter::kReturn, 44100, 44100.0 / 48000},
      {COPBFWFsConverter::kSend, 192000, 48000.0 / 192000},
  };
  for (const Row& row : rows) {
    COPBFWFsConverter conv(1, kDSPModeScalar);
    conv.SetFilterCoeffs(row.direction, row.hostRate, false);
    std::vector<float> in(4096), out(20000);
    const float* src[] = {in.data()};
    float* dst[] = {out.data()};
    long produced = 0;
    for (int block = 0; block < 100; ++block) produced += conv.Process(src, dst, 4096);
    // For the 44100 Hz send the truncated step alone yields about 1.5 extra frames over 409600
    // inputs, which the tolerance of 2 admits. Losing a fraction at every block would go beyond
    // it.
    EXPECT_NEAR(double(produced), 409600 * row.ratio, 2.0) << row.hostRate;
  }
}

// One call over a long block gives what many small calls give: positions never overflow, at
// any rate and in both directions (16 phases reach 2^32 steps at 16,384 frames).
TEST(FsConverterProcess, ALongBlockConvertsLikeSmallBlocks) {
  // At 16 phases an input frame is 2^18 units, so 70000 frames pass the 32-bit range four times
  // within one call.
  constexpr int kFrames = 70000;
  std::vector<float> in(kFrames);
  for (size_t i = 0; i < in.size(); ++i) in[i] = float(std::sin(0.003 * double(i)));
  for (int direction : {int(COPBFWFsConverter::kSend), int(COPBFWFsConverter::kReturn)}) {
    for (int hostRate : {44100, 48000, 96000}) {
      COPBFWFsConverter whole(1, kDSPModeScalar), pieces(1, kDSPModeScalar);
      whole.SetFilterCoeffs(direction, hostRate, false);
      pieces.SetFilterCoeffs(direction, hostRate, false);
      // A return to 96000 Hz doubles the frame count, hence two floats of room per input.
      std::vector<float> one(kFrames * 2), many(kFrames * 2);
      const float* src[] = {in.data()};
      float* dst[] = {one.data()};
      const int produced = whole.Process(src, dst, kFrames);
      int total = 0;
      for (int at = 0; at < kFrames; at += 500) {
        const float* part[] = {in.data() + at};
        float* out[] = {many.data() + total};
        total += pieces.Process(part, out, std::min(500, kFrames - at));
      }
      ASSERT_EQ(produced, total) << direction << " " << hostRate;
      // Exact equality is meant: splitting the input must not change a single bit, so position and
      // history have to carry over whole between calls.
      for (int i = 0; i < total; ++i)
        ASSERT_EQ(one[size_t(i)], many[size_t(i)]) << direction << " " << hostRate << " at " << i;
    }
  }
}

TEST(FsConverterProcess, ZeroFramesLeaveTheStateAndEqualRatesKeepTheHistory) {
  COPBFWFsConverter conv(1, kDSPModeScalar);
  conv.SetFilterCoeffs(COPBFWFsConverter::kSend, 44100, false);
  std::vector<float> in(100, 1.0f), out(200);
  const float* src[] = {in.data()};
  float* dst[] = {out.data()};
  // Moves position and write off their starting values, so that the checks below can tell a kept
  // state from a cleared one.
  conv.Process(src, dst, 37);
  const uint32_t position = conv.GetState().position, write = conv.GetState().write;
  EXPECT_EQ(conv.Process(src, dst, 0), 0);
  EXPECT_EQ(conv.GetState().position, position);
  EXPECT_EQ(conv.GetState().write, write);

  // Only the light flag differs. The design is remembered by direction and rates, so the history
  // survives and its newest slot still holds the input's 1.0.
  conv.SetFilterCoeffs(COPBFWFsConverter::kSend, 44100, true);  // same rates: memoised
  EXPECT_EQ(conv.GetState().write, write);
  EXPECT_EQ(conv.GetState().rings[0][write & 1023], 1.0f);
  conv.SetFilterCoeffs(COPBFWFsConverter::kSend, 48000, false);  // new rate: redesigned, silent
  EXPECT_EQ(conv.GetState().write, 0u);
  EXPECT_EQ(conv.GetState().position, 0u);
  // Looks at the slot that held 1.0 before, using the old write index, to show that the ring was
  // cleared and not just rewound.
  EXPECT_EQ(conv.GetState().rings[0][write & 1023], 0.0f);
}

TEST(FsConverterProcess, ChannelsStayInStep) {
  COPBFWFsConverter conv(2, kDSPModeScalar);
  conv.SetFilterCoeffs(COPBFWFsConverter::kSend, 44100, false);
  std::vector<float> a(441), b(441), oa(500), ob(500);
  for (size_t i = 0; i < a.size(); ++i) a[i] = b[i] = float(std::sin(0.01 * double(i)));
  const float* src[] = {a.data(), b.data()};
  float* dst[] = {oa.data(), ob.data()};
  int n = conv.Process(src, dst, 441);
  // 441 frames at 44100 Hz are 10 ms, or 480 frames at 48000; the start phase may shift the count
  // by one.
  EXPECT_NEAR(n, 480, 1);
  for (int i = 0; i < n; ++i) ASSERT_EQ(oa[size_t(i)], ob[size_t(i)]);
}

TEST(FsConverterSound, SineKeepsItsLevelAndStaysCleanUpToFifteenKilohertz) {
  for (double f : {100.0, 1000.0, 5000.0, 10000.0, 15000.0}) {
    COPBFWFsConverter send(1, kDSPModeScalar), ret(1, kDSPModeScalar);
    send.SetFilterCoeffs(COPBFWFsConverter::kSend, 44100, false);
    ret.SetFilterCoeffs(COPBFWFsConverter::kReturn, 44100, false);
    // Each converter is fed at its own input rate: 44100 for the send and 48000 for the return.
    for (auto [conv, in] : {std::pair{&send, 44100.0}, std::pair{&ret, 48000.0}}) {
      SSineResult result = ConvertSine(*conv, in, f, 512);
      EXPECT_NEAR(result.gainDb, 0.0, 0.02) << f << " Hz from " << in;
      // -60 dB means the residual power is at most a millionth of the sine's.
      EXPECT_LE(result.thdnDb, -60.0) << f << " Hz from " << in;
    }
  }
}

TEST(FsConverterProcess, VectorLoopStaysWithinAMillionthOfTheScalarLoop) {
  struct Row {
    int direction;
    int hostRate;
    bool light;
  } rows[] = {{COPBFWFsConverter::kSend, 44100, false},
              {COPBFWFsConverter::kReturn, 44100, false},
              {COPBFWFsConverter::kSend, 96000, false},
              {COPBFWFsConverter::kSend, 192000, false},
              {COPBFWFsConverter::kSend, 44100, true}};
  for (const Row& row : rows) {
    // Each loop has its own converter, because the history and position must develop separately
    // over the 20 blocks.
    COPBFWFsConverter scalar(1, kDSPModeScalar), vector(1, kDSPModeVector2);
    scalar.SetFilterCoeffs(row.direction, row.hostRate, row.light);
    vector.SetFilterCoeffs(row.direction, row.hostRate, row.light);
    // 997 is not a multiple of eight, so blocks keep ending at different places in the vector loop
    // and in the history ring.
    std::vector<float> in(997), a(4000), b(4000);
    uint32_t seed = 1;
    for (int block = 0; block < 20; ++block) {
      for (float& x : in) {
        // The unsigned product wraps modulo 2^32 by definition, so the noise is the same on every
        // run. Dividing the signed value by 2^31 brings it to between -1 and 1.
        seed = seed * 1664525u + 1013904223u;
        x = float(int32_t(seed)) / 2147483648.0f;
      }
      const float* src[] = {in.data()};
      float* da[] = {a.data()};
      float* db[] = {b.data()};
      int n = scalar.Process(src, da, int(in.size()));
      // The frame counts must agree exactly, since positions are integers in both loops; only the
      // samples may differ by rounding.
      ASSERT_EQ(vector.Process(src, db, int(in.size())), n);
      for (int i = 0; i < n; ++i) ASSERT_NEAR(a[size_t(i)], b[size_t(i)], 1e-6) << row.hostRate << " block " << block;
    }
  }
}

// The vector loop's inner product rounds in one fixed order, lane by lane and then the lanes in
// pairs, so every compiler that builds it gives these samples bit for bit; and it stays within
// rounding of the exact sum.
TEST(FsConverterProcess, VectorInnerProductMatchesItsScalarOrderBitForBit) {
  uint32_t seed = 7;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return float(int32_t(seed)) / 2147483648.0f;
  };
  // The lengths are multiples of eight, so each of the eight lanes gets the same number of taps.
  for (uint32_t padded : {8u, 16u, 64u, 168u}) {
    // One float past an aligned start, as the history's window usually is.
    std::vector<float> x(padded + 1), h0(padded + 1), h1(padded + 1);
    for (uint32_t k = 0; k <= padded; ++k) {
      x[k] = next();
      h0[k] = next() * 0.1f;
      h1[k] = next() * 0.1f;
    }
    // The blend runs from the first table to the second. 0.999939 is about 16383 / 16384, the
    // largest fraction that 14 bits can give.
    for (float a : {0.0f, 0.25f, 0.999939f}) {
      float lanes[8];
      double exact = 0;
      for (uint32_t j = 0; j < 8; ++j) {
        float s0 = 0.0f, s1 = 0.0f;
        // A lane takes every eighth tap: with 16 taps, lane 3 adds taps 3 and 11.
        for (uint32_t k = j; k < padded; k += 8) {
          // Product and sum are separate statements so that each is rounded. A fused multiply-add
          // would round once and could give different bits.
          const float p0 = h0[k + 1] * x[k + 1];
          const float p1 = h1[k + 1] * x[k + 1];
          s0 = s0 + p0;
          s1 = s1 + p1;
          // The reference blends the two coefficients first and sums in double, so its rounding is
          // negligible beside the float result's.
          exact += (double(a) * h1[k + 1] + (1.0 - a) * h0[k + 1]) * x[k + 1];
        }
        const float t1 = s1 * a;
        const float t0 = s0 * (1.0f - a);
        lanes[j] = t1 + t0;
      }
      // Lanes are paired 0 with 4, 2 with 6, 1 with 5 and 3 with 7. Float addition is not
      // associative, so another pairing could change the last bit and fail the exact check.
      const float q0 = (lanes[0] + lanes[4]) + (lanes[2] + lanes[6]);
      const float q1 = (lanes[1] + lanes[5]) + (lanes[3] + lanes[7]);
      // All three pointers start one float in, matching the k + 1 indexes above; that is why the
      // vectors hold padded + 1 values.
      const float got = fsdsp::BlendedDot8(x.data() + 1, h0.data() + 1, h1.data() + 1, padded, a);
      EXPECT_EQ(got, q0 + q1) << padded << " " << a;
      EXPECT_NEAR(got, exact, 1e-5) << padded << " " << a;
    }
  }
}
