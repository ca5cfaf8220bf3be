/*
 * Converts the sampling rate of several float channels with a polyphase FIR filter.
 * SetFilterCoeffs designs one long filter at the oversampled rate and deals its taps out to phase
 * tables; Process then writes input to a ring per channel and computes each output from the table
 * nearest its position. Ring index and position carry over between calls, so a stream may be cut
 * into blocks of any size. CFsCwInterpolation adds a fractional position and blends two
 * neighbouring tables, for rates that have no whole-number step.
 */
#include "plugin/FsConverter.h"

#include <algorithm>

CFsConverter::CFsConverter(unsigned channels, EDSPMODE mode) : m_mode(mode)
{
    m_state.channels = std::min(channels, kMaxChannels);
    for (auto& ring : m_state.rings)
        ring.fill(0.0f);
    m_coeffs.SetSideLobeAttenuation(100.0);
    m_coeffs.SetBesselFunctionLength(15);
    CFsConverter::Reset();
}

double CFsConverter::SetSideLobeAttenuation(double attenuationDb) { return m_coeffs.SetSideLobeAttenuation(attenuationDb); }

int CFsConverter::SetBesselFunctionLength(int terms) { return m_coeffs.SetBesselFunctionLength(terms); }

double CFsConverter::GetDelayOffsetSeconds() { return m_coeffs.GetDelayOffsetSeconds(); }

int CFsConverter::GetDelayOffsetSamples() { return m_coeffs.GetDelayOffsetSamples(); }

void CFsConverter::SetFilterCoeffs(int taps, int inputRate, int cutoff, int oversampling, int step)
{
    // Swapping with an empty vector also releases the memory, and no table of a previous, larger
    // factor remains.
    for (auto& table : m_state.phases)
        std::vector<float>().swap(table);
    // The loop below fills factor + 1 tables, so the cap keeps their number within kMaxPhases.
    uint32_t factor = std::min<uint32_t>(uint32_t(oversampling), kMaxPhases - 1);
    m_state.oversampling = factor;
    m_state.step = uint32_t(step);

    m_coeffs.SetOversamplingRate(int(factor));
    m_coeffs.SetFilterLength(taps);
    m_coeffs.SetSampleRate(inputRate * int(factor));
    m_coeffs.SetCutoffFreq(cutoff);

    // Taps per phase, rounded up: 10 taps at factor 4 give 3, then 4 after the next line. Phase 1
    // takes taps 1, 5 and 9, and its last entry stays zero.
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
    Reset();
}

void CFsConverter::Reset()
{
    for (auto& ring : m_state.rings)
        ring.fill(0.0f);
    m_state.write = 0;
    m_state.position = 0;
}

int CFsConverter::Process(const float* const* in, float* const* out, int frames) { return Walk<false>(in, out, frames); }

// Positions count in oversampled steps: each input sample is worth q, each output moves on by
// s.step, which must be above zero for the loop to end. With q 4, step 3 and 3 frames, outputs
// fall at 0, 3, 6 and 9 and use phases 0, 3, 2 and 1. Returns the outputs per channel, which out
// must have room for.
template <bool Interpolate>
int CFsConverter::Walk(const float* const* in, float* const* out, int frames)
{
    State& s = m_state;
    if (s.channels == 0) {
        s.position = 0;
        s.write = 0;
        return 0;
    }
    const uint32_t q = s.oversampling;
    const uint32_t total = uint32_t(frames) * q;
    const uint32_t mask = s.ringMask;
    const uint32_t length = s.phaseLength;
    const uint32_t shift = Interpolate ? 14 : 0;
    uint32_t w = s.write;
    uint32_t pos = s.position;
    int produced = 0;
    for (unsigned c = 0; c < s.channels; ++c) {
        // Every channel starts from the same saved state, so all channels stay in step.
        float* ring = s.rings[c].data();
        const float* src = in[c];
        float* dst = out[c];
        w = s.write;
        pos = s.position;
        uint32_t consumed = 0;
        produced = 0;
        while (pos < total) {
            // Reads input until the newest sample covers pos. consumed then exceeds pos by 1 to q,
            // which keeps t within 0 to q - 1.
            while (consumed <= pos) {
                ++w;
                ring[w & mask] = *src++;
                consumed += q;
            }
            const uint32_t t = q - consumed + pos;
            const uint32_t p = t >> shift;
            const float* h0 = length ? s.phases[p].data() : nullptr;
            float s0 = 0.0f;
            if constexpr (Interpolate) {
                const float a = float(t & s.fractionMask) * s.fractionScale;
                // p + 1 can reach the number of phases, hence the extra table.
                const float* h1 = length ? s.phases[p + 1].data() : nullptr;
                float s1 = 0.0f;
                for (uint32_t k = 0; k < length; ++k) {
                    const float x = ring[(w - k) & mask];
                    s0 += h0[k] * x;
                    s1 += h1[k] * x;
                }
                // Linear blend of the two phases: a = 0.25 takes a quarter of s1 and three
                // quarters of s0.
                dst[produced++] = a * s1 + (1.0f - a) * s0;
            } else {
                for (uint32_t k = 0; k < length; ++k)
                    s0 += h0[k] * ring[(w - k) & mask];
                dst[produced++] = s0;
            }
            pos += s.step;
        }
        // With a large step the last output may come before the end of the input. The rest still
        // has to enter the ring, as later outputs filter over it.
        while (consumed < total) {
            ++w;
            ring[w & mask] = *src++;
            consumed += q;
        }
    }
    // The overshoot becomes the next block's starting position, so output spacing stays even
    // across calls.
    s.position = pos - total;
    s.write = w;
    return produced;
}

CFsCwInterpolation::CFsCwInterpolation(unsigned channels, EDSPMODE mode) : CFsConverter(channels, mode)
{
    m_state.fractionScale = 1.0f / float(kFractionOne);
    m_state.fractionMask = kFractionOne - 1;
}

int CFsCwInterpolation::Process(const float* const* in, float* const* out, int frames)
{
    return Walk<true>(in, out, frames);
}

// The step of 1 is only a placeholder; SetFilterCoeffs replaces it once the factor is known.
void CFsCwInterpolation::Design(int taps, int inputRate, int cutoff, int oversampling)
{
    m_state.oversampling /= kFractionOne;
    CFsConverter::SetFilterCoeffs(taps, inputRate, cutoff, oversampling, 1);
}

void CFsCwInterpolation::SetFilterCoeffs(int taps, int inputRate, float outputRate, int cutoff, int oversampling)
{
    Design(taps, inputRate, cutoff, oversampling);
    // Phases to advance per output: 44100 Hz at factor 4 to 48000 Hz gives 3.675. It needs the
    // plain factor, so oversampling is scaled by kFractionOne only afterwards, which puts it in
    // the same units as step.
    double quotient = double(inputRate) * double(m_state.oversampling) / double(outputRate);
    m_state.step = uint32_t(quotient * kFractionOne);
    m_state.oversampling *= kFractionOne;
    Reset();
}
