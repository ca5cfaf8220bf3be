#pragma once
// Polyphase FIR sample-rate converters. CFsConverter holds the filter design and the history;
// its own Process picks the nearest of L phases, CFsCwInterpolation's interpolates linearly
// between two neighbouring phases with a 14-bit fraction of the output position.

#include "stream/FilterCoeffs.h"

#include <array>
#include <cstdint>
#include <vector>

enum EDSPMODE : int { kDSPModeScalar = 0, kDSPModeVector1 = 1, kDSPModeVector2 = 2 };

class CFsConverter {
public:
  static constexpr unsigned kMaxChannels = 8;
  static constexpr unsigned kMaxPhases = 512;
  static constexpr unsigned kRingSize = 1024;

  // The state between calls. Positions are unsigned 32-bit and wrap as such.
  struct State {
    std::array<std::vector<float>, kMaxPhases> phases;  // 0 to L hold P floats each
    // The same tables backwards, with zeros in front up to a multiple of 8: the vector loop
    // then walks the history forwards.
    std::array<std::vector<float>, kMaxPhases> reversed;
    uint32_t reversedLength = 0;
    // Each sample is stored twice, kRingSize apart, so that the newest P samples always lie
    // side by side in the second half.
    std::array<std::array<float, 2 * kRingSize>, kMaxChannels> rings;
    unsigned channels = 0;
    uint32_t write = 0;  // the newest sample sits at write & ringMask
    uint32_t position = 0;
    uint32_t ringMask = kRingSize - 1;
    uint32_t phaseLength = 0;
    uint32_t oversampling = 0;  // L; L * 16,384 between calls in the interpolating variant
    uint32_t step = 0;
    float fractionScale = 1.0f;
    uint32_t fractionMask = 0xFFFFFFFFu;
  };

  CFsConverter(unsigned channels, EDSPMODE mode);
  virtual ~CFsConverter() = default;
  CFsConverter(const CFsConverter&) = delete;
  CFsConverter& operator=(const CFsConverter&) = delete;

  virtual double SetSideLobeAttenuation(double attenuationDb);
  virtual int SetBesselFunctionLength(int terms);
  // Host's thread, never while Process runs. Allocates the L + 1 phase tables; ends with Reset.
  virtual void SetFilterCoeffs(int taps, int inputRate, int cutoff, int oversampling, int step);
  // Audio thread. Allocates nothing; returns the frames written to every output channel.
  virtual int Process(const float* const* in, float* const* out, int frames);
  // Silence in every history ring, position 0.
  virtual void Reset();
  virtual double GetDelayOffsetSeconds();
  virtual int GetDelayOffsetSamples();

  const State& GetState() const { return m_state; }
  double GetPrototypeCoeff(int index) { return m_coeffs.GetFilterCoeff(index); }

protected:
  State m_state;

  // Audio thread. The scalar walk in mode 0, the vector loop otherwise.
  template <bool Interpolate>
  int WalkFor(const float* const* in, float* const* out, int frames);

private:
  EDSPMODE m_mode;
  bool m_avx2 = false;
  COversamplingFilterCoeffs m_coeffs;
};

class CFsCwInterpolation : public CFsConverter {
public:
  CFsCwInterpolation(unsigned channels, EDSPMODE mode);

  // The integer-step design does not apply to the interpolating converter.
  void SetFilterCoeffs(int, int, int, int, int) override {}
  // Audio thread. Allocates nothing.
  int Process(const float* const* in, float* const* out, int frames) override;
  // Host's thread. Designs at the oversampled rate and derives the 14-bit fractional step.
  virtual void SetFilterCoeffs(int taps, int inputRate, float outputRate, int cutoff, int oversampling);

protected:
  static constexpr uint32_t kFractionOne = 16384;
  // The base design with the stored L brought back to a phase count first.
  void Design(int taps, int inputRate, int cutoff, int oversampling);
};
