/*
 * Turns a low-pass design into FIR taps, computed one index at a time from a few derived
 * constants. A setter stores its value and refreshes the constants that depend on it, so reading a
 * tap just multiplies a sinc by the window. Filter and window keep separate lengths that must
 * agree, and SetFilterLength updates both.
 */
#include "stream/FilterCoeffs.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

CKaiserWindowCoeffs::CKaiserWindowCoeffs()
    : m_centre(23.5),
      m_beta(0.1102 * (80.0 - 8.7)),
      m_invI0Beta(0.0),
      m_invLengthM1(1.0 / 47.0),
      m_attenuationDb(80.0),
      m_besselTerms(15),
      m_length(48) {
  // Not through the virtual table: a subclass is not built yet.
  m_invI0Beta = 1.0 / CKaiserWindowCoeffs::BesselFunction(m_beta);
}

// Beta has to be refreshed first, because CalcDenomAlpha evaluates the Bessel series at the new
// beta.
double CKaiserWindowCoeffs::SetSideLobeAttenuation(double attenuationDb) {
  m_attenuationDb = attenuationDb;
  CalcCoeffAlpha();
  CalcDenomAlpha();
  return attenuationDb;
}

int CKaiserWindowCoeffs::SetBesselFunctionLength(int terms) {
  m_besselTerms = terms;
  CalcDenomAlpha();
  return terms;
}

int CKaiserWindowCoeffs::SetWindowLength(int length) {
  m_length = length;
  m_centre = 0.5 * (length - 1);
  m_invLengthM1 = 1.0 / (length - 1);
  return length;
}

double CKaiserWindowCoeffs::GetWindowCoeff(int index) {
  if (index >= m_length) return 0.0;
  // r runs from -1 at the first tap to 1 at the last. With 48 taps, index 0 gives 2 * (0 - 23.5) /
  // 47 = -1, so the root is 0 and the result is 1 / I0(beta).
  double r = 2.0 * (index - m_centre) * m_invLengthM1;
  return BesselFunction(m_beta * std::sqrt(1.0 - r * r)) * m_invI0Beta;
}

void CKaiserWindowCoeffs::CalcCoeffAlpha() {
  double a = m_attenuationDb;
  // Kaiser's empirical fit: 100 dB gives 0.1102 * 91.3, about 10.06.
  if (a <= 21.0)
    m_beta = 0.0;
  else if (a >= 50.0)
    m_beta = 0.1102 * (a - 8.7);
  else
    m_beta = 0.5842 * std::pow(a - 21.0, 0.4) + 0.07886 * (a - 21.0);
}

void CKaiserWindowCoeffs::CalcDenomAlpha() { m_invI0Beta = 1.0 / BesselFunction(m_beta); }

double CKaiserWindowCoeffs::BesselFunction(double x) {
  double sum = 1.0;
  double half = x / 2.0;
  for (int k = 1; k <= m_besselTerms; ++k) {
    double factorial = 1.0;
    for (int j = 2; j <= k; ++j) factorial *= double(j);
    double term = std::pow(half, k) / factorial;
    sum += term * term;
  }
  return sum;
}

CDecimationFilterCoeffs::CDecimationFilterCoeffs()
    : m_centre(23.5),
      m_gain(0.0),
      m_omega(0.0),
      m_length(48),
      m_sampleRate(2822400),
      m_samplePeriod(1.0 / 2822400),
      m_cutoff(158000) {
  CDecimationFilterCoeffs::CalcFreqCoeffs();
}

double CDecimationFilterCoeffs::SetSideLobeAttenuation(double attenuationDb) {
  return m_window.SetSideLobeAttenuation(attenuationDb);
}

int CDecimationFilterCoeffs::SetBesselFunctionLength(int terms) { return m_window.SetBesselFunctionLength(terms); }

int CDecimationFilterCoeffs::SetFilterLength(int length) {
  m_window.SetWindowLength(length);
  m_length = length;
  m_centre = (length - 1) / 2.0;
  return length;
}

int CDecimationFilterCoeffs::SetSampleRate(int rate) {
  m_sampleRate = rate;
  m_samplePeriod = 1.0 / rate;
  CalcFreqCoeffs();
  return rate;
}

int CDecimationFilterCoeffs::SetCutoffFreq(int cutoff) {
  m_cutoff = cutoff;
  CalcFreqCoeffs();
  return cutoff;
}

double CDecimationFilterCoeffs::GetFilterCoeff(int index) {
  if (index >= m_length) return 0.0;
  double t = index - m_centre;
  // Reached with odd lengths, where a tap sits on the centre. The quotient below would be 0 / 0,
  // and the window is 1 there, so the gain alone is exact.
  if (t == 0.0) return m_gain;
  return m_gain * std::sin(m_omega * t) / (m_omega * t) * m_window.GetWindowCoeff(index);
}

double CDecimationFilterCoeffs::GetDelayOffsetSeconds() { return GetDelayOffsetSamples() * m_samplePeriod; }

int CDecimationFilterCoeffs::GetDelayOffsetSamples() { return m_length >> 1; }

void CDecimationFilterCoeffs::CalcFreqCoeffs() {
  // The leading double avoids integer division: 2 * 158000 / 2822400 is about 0.112.
  m_gain = 2.0 * m_cutoff / m_sampleRate;
  m_omega = kTwoPi * m_cutoff / m_sampleRate;
}

double COversamplingFilterCoeffs::GetFilterCoeff(int index) {
  return CDecimationFilterCoeffs::GetFilterCoeff(index) * m_gainFactor;
}

// Needs no recalculation, since the factor is applied when a tap is read.
double COversamplingFilterCoeffs::SetOversamplingRate(int factor) {
  m_gainFactor = float(factor);
  return m_gainFactor;
}
