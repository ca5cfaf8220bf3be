#include "stream/FsConverter.h"

#include "stream/FsVectorDot.h"

#include <algorithm>

namespace {

using State = CFsConverter::State;
constexpr uint32_t kRingSize = CFsConverter::kRingSize;
// Well under the ring size less the longest phase, so a chunk never overwrites history in use.
constexpr uint32_t kStoreChunk = 256;

// Audio thread. The walk over input and output positions shared by every variant; kernel gives
// the output sample for the newest history index w, the offset t after it and its phase p.
template <class Kernel>
inline __attribute__((always_inline)) int WalkPositions(State& s, const float* const* in, float* const* out, int frames,
                                                        uint32_t shift, Kernel kernel) {
  if (s.channels == 0) {
    s.position = 0;
    s.write = 0;
    return 0;
  }
  // Positions count in L * 16,384 steps per input frame: 64 bits, so that a block of any
  // size walks alike (2^32 steps are only 16,384 frames at 16 phases).
  const uint64_t q = s.oversampling;
  const uint64_t total = uint64_t(frames) * q;
  const uint32_t mask = s.ringMask;
  uint32_t w = s.write;
  uint64_t pos = s.position;
  int produced = 0;
  for (unsigned c = 0; c < s.channels; ++c) {
    // Every channel starts from the same saved state, so all channels stay in step.
    float* ring = s.rings[c].data();
    const float* src = in[c];
    float* dst = out[c];
    // Input goes into the history a chunk ahead of its use: a wide load right behind a
    // narrow store of the same bytes would stall on every output.
    uint32_t stored = 0;
    auto storeUpTo = [&](uint32_t needed) {
      while (stored < needed) {
        const uint32_t end = std::min(uint32_t(frames), stored + kStoreChunk);
        for (; stored < end; ++stored) {
          const uint32_t slot = (s.write + stored + 1) & mask;
          ring[slot] = ring[slot + kRingSize] = src[stored];
        }
      }
    };
    w = s.write;
    pos = s.position;
    uint64_t consumed = 0;
    produced = 0;
    while (pos < total) {
      while (consumed <= pos) {
        ++w;
        consumed += q;
      }
      storeUpTo(w - s.write);
      const uint32_t t = uint32_t(q - consumed + pos);
      dst[produced++] = kernel(ring, w, t, t >> shift);
      pos += s.step;
    }
    while (consumed < total) {
      ++w;
      consumed += q;
    }
    storeUpTo(uint32_t(frames));
  }
  s.position = uint32_t(pos - total);
  s.write = w;
  return produced;
}

// Audio thread. The nearest phase alone.
int WalkPhase(State& s, const float* const* in, float* const* out, int frames) {
  const uint32_t length = s.phaseLength, mask = s.ringMask;
  return WalkPositions(s, in, out, frames, 0, [&](const float* ring, uint32_t w, uint32_t, uint32_t p) {
    const float* h0 = s.phases[p].data();
    float s0 = 0.0f;
    for (uint32_t k = 0; k < length; ++k) s0 += h0[k] * ring[(w - k) & mask];
    return s0;
  });
}

// Audio thread. Two neighbouring phases in one pass, in single precision, blended by the
// 14-bit fraction: the reference loop.
int WalkInterpolateScalar(State& s, const float* const* in, float* const* out, int frames) {
  const uint32_t length = s.phaseLength, mask = s.ringMask;
  return WalkPositions(s, in, out, frames, 14, [&](const float* ring, uint32_t w, uint32_t t, uint32_t p) {
    const float a = float(t & s.fractionMask) * s.fractionScale;
    const float* h0 = s.phases[p].data();
    const float* h1 = s.phases[p + 1].data();
    float s0 = 0.0f, s1 = 0.0f;
    for (uint32_t k = 0; k < length; ++k) {
      const float x = ring[(w - k) & mask];
      s0 += h0[k] * x;
      s1 += h1[k] * x;
    }
    return a * s1 + (1.0f - a) * s0;
  });
}

// Audio thread. The same in eight lanes over the reversed tables and the contiguous copy of the
// history; it differs from the reference only by the order of rounding.
inline __attribute__((always_inline)) int WalkInterpolateVector(State& s, const float* const* in, float* const* out,
                                                                int frames) {
  const uint32_t padded = s.reversedLength, mask = s.ringMask;
  return WalkPositions(s, in, out, frames, 14, [&](const float* ring, uint32_t w, uint32_t t, uint32_t p) {
    const float a = float(t & s.fractionMask) * s.fractionScale;
    const float* x = ring + (w & mask) + kRingSize + 1 - padded;
    return fsdsp::BlendedDot8(x, s.reversed[p].data(), s.reversed[p + 1].data(), padded, a);
  });
}

// Built twice, for AVX2 and for the baseline; the converter picks one when it is made. (Not an
// ifunc: its resolver would run before a sanitizer's runtime is up.)
__attribute__((target("avx2"))) int WalkInterpolateAvx2(State& s, const float* const* in, float* const* out,
                                                        int frames) {
  return WalkInterpolateVector(s, in, out, frames);
}

int WalkInterpolateBaseline(State& s, const float* const* in, float* const* out, int frames) {
  return WalkInterpolateVector(s, in, out, frames);
}

}  // namespace

CFsConverter::CFsConverter(unsigned channels, EDSPMODE mode) : m_mode(mode) {
  __builtin_cpu_init();
  m_avx2 = __builtin_cpu_supports("avx2");
  m_state.channels = std::min(channels, kMaxChannels);
  for (auto& ring : m_state.rings) ring.fill(0.0f);
  m_coeffs.SetSideLobeAttenuation(100.0);
  m_coeffs.SetBesselFunctionLength(15);
  CFsConverter::Reset();
}

double CFsConverter::SetSideLobeAttenuation(double attenuationDb) {
  return m_coeffs.SetSideLobeAttenuation(attenuationDb);
}

int CFsConverter::SetBesselFunctionLength(int terms) { return m_coeffs.SetBesselFunctionLength(terms); }

double CFsConverter::GetDelayOffsetSeconds() { return m_coeffs.GetDelayOffsetSeconds(); }

int CFsConverter::GetDelayOffsetSamples() { return m_coeffs.GetDelayOffsetSamples(); }

void CFsConverter::SetFilterCoeffs(int taps, int inputRate, int cutoff, int oversampling, int step) {
  for (auto& table : m_state.phases) std::vector<float>().swap(table);
  for (auto& table : m_state.reversed) std::vector<float>().swap(table);
  uint32_t factor = std::min<uint32_t>(uint32_t(oversampling), kMaxPhases - 1);
  m_state.oversampling = factor;
  m_state.step = uint32_t(step);

  m_coeffs.SetOversamplingRate(int(factor));
  m_coeffs.SetFilterLength(taps);
  m_coeffs.SetSampleRate(inputRate * int(factor));
  m_coeffs.SetCutoffFreq(cutoff);

  uint32_t length = factor ? (uint32_t(taps) + factor - 1) / factor : 0;
  length = (length + 3) & ~3u;  // the tap loop then has no remainder
  m_state.phaseLength = length;
  // Table L is table 0 one input sample ahead: the interpolation of phase L - 1 needs it.
  for (uint32_t p = 0; factor && p <= factor; ++p) {
    std::vector<float>& table = m_state.phases[p];
    table.assign(length, 0.0f);
    for (uint32_t k = 0; k < length && p + k * factor < uint32_t(taps); ++k)
      table[k] = float(m_coeffs.GetFilterCoeff(int(p + k * factor)));
  }
  const uint32_t padded = (length + 7) & ~7u;
  m_state.reversedLength = padded;
  for (uint32_t p = 0; factor && p <= factor; ++p) {
    std::vector<float>& table = m_state.reversed[p];
    table.assign(padded, 0.0f);
    std::reverse_copy(m_state.phases[p].begin(), m_state.phases[p].end(), table.begin() + (padded - length));
  }
  Reset();
}

void CFsConverter::Reset() {
  for (auto& ring : m_state.rings) ring.fill(0.0f);
  m_state.write = 0;
  m_state.position = 0;
}

int CFsConverter::Process(const float* const* in, float* const* out, int frames) {
  return WalkFor<false>(in, out, frames);
}

template <bool Interpolate>
int CFsConverter::WalkFor(const float* const* in, float* const* out, int frames) {
  frames = std::max(frames, 0);
  if (m_state.oversampling == 0 || m_state.phaseLength == 0) {
    // Not designed yet: nothing useful to produce, and no tables to read.
    return 0;
  }
  if constexpr (!Interpolate) return WalkPhase(m_state, in, out, frames);
  if (m_mode != kDSPModeScalar)
    return m_avx2 ? WalkInterpolateAvx2(m_state, in, out, frames) : WalkInterpolateBaseline(m_state, in, out, frames);
  return WalkInterpolateScalar(m_state, in, out, frames);
}

CFsCwInterpolation::CFsCwInterpolation(unsigned channels, EDSPMODE mode) : CFsConverter(channels, mode) {
  m_state.fractionScale = 1.0f / float(kFractionOne);
  m_state.fractionMask = kFractionOne - 1;
}

int CFsCwInterpolation::Process(const float* const* in, float* const* out, int frames) {
  return WalkFor<true>(in, out, frames);
}

void CFsCwInterpolation::Design(int taps, int inputRate, int cutoff, int oversampling) {
  m_state.oversampling /= kFractionOne;
  CFsConverter::SetFilterCoeffs(taps, inputRate, cutoff, oversampling, 1);
}

void CFsCwInterpolation::SetFilterCoeffs(int taps, int inputRate, float outputRate, int cutoff, int oversampling) {
  Design(taps, inputRate, cutoff, oversampling);
  double quotient = double(inputRate) * double(m_state.oversampling) / double(outputRate);
  m_state.step = uint32_t(quotient * kFractionOne);
  m_state.oversampling *= kFractionOne;
  Reset();
}
