/*
 * Turns a direction and a host rate into a filter design and a fixed-point step. The direction
 * overload puts the board's rate on one side, picks the design and sets the attenuation, which has
 * to precede the design itself; the rate overload then designs the filter and saves the step.
 * Drift correction later derives a new step from the stored rates, so a design must come first.
 */
#include "stream/OPBFWFsConverter.h"

namespace Z6200 {

namespace {

struct SDesign {
  int taps;
  int oversampling;
  double attenuationDb;
  int cutoff;
};

SDesign PickDesign(int in, int out, bool light) {
  if (light) return {96, 4, 20.0, 22000};
  if (in >= 96001 && out > 96000) return {96, 4, 85.0, 40000};
  if (in >= 96001) return {384, 4, 85.0, 22000};
  if (in >= 48001 && out > 48000) return {192, 8, 85.0, 30000};
  if (in >= 48001) return {384, 8, 85.0, 22000};
  return {384, 16, 85.0, 22000};
}

}  // namespace

COPBFWFsConverter::COPBFWFsConverter(unsigned channels, EDSPMODE mode) : CFsCwInterpolation(channels, mode) {
  SetBesselFunctionLength(15);
}

// Input rate times oversampling over output rate, with 14 fractional bits, truncated: equal rates
// at oversampling 16 give 16 * 16384 = 262144.
uint32_t COPBFWFsConverter::StepFor(double outputRate) const {
  double step = double(m_inputRateTimesL) / outputRate;
  for (int i = 0; i < 14; ++i) step *= 2.0;
  return uint32_t(step);
}

void COPBFWFsConverter::SetFilterCoeffs(int taps, int inputRate, float outputRate, int cutoff, int oversampling) {
  if (outputRate == m_lastOutputRate && inputRate == m_lastInputRate) return;
  m_lastOutputRate = outputRate;
  m_lastInputRate = inputRate;
  Design(taps, inputRate, cutoff, oversampling);
  m_inputRateTimesL = inputRate * int(m_state.oversampling);
  m_designedStep = StepFor(double(outputRate));
  // Scaled only now, because m_inputRateTimesL above needs the plain factor.
  m_state.oversampling *= kFractionOne;
  m_state.step = m_designedStep;
}

void COPBFWFsConverter::SetFilterCoeffs(int direction, int hostRate, bool light) {
  int in = direction == kSend ? hostRate : kBoardRate;
  int out = direction == kSend ? kBoardRate : hostRate;
  SDesign design = PickDesign(in, out, light);
  SetSideLobeAttenuation(design.attenuationDb);
  SetFilterCoeffs(design.taps, in, float(out), design.cutoff, design.oversampling);
}

void COPBFWFsConverter::SetAdjustedDecimationRate(float factor) {
  if (factor == 1.0f)
    m_state.step = m_designedStep;
  else
    m_state.step = StepFor(double(m_lastOutputRate) * double(factor));
}

}  // namespace Z6200
