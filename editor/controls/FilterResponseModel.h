#pragma once
// The two-pole multimode filter model the filter graphs plot: coefficients from a normalised
// cutoff exponent and resonance factor, and the level of a second-order section at a frequency.

namespace FilterResponseModel {

// Numerator (a) and denominator (b) of a second-order section, b0 = 1.
struct Biquad {
  double a0 = 0.0, a1 = 0.0, a2 = 0.0;
  double b1 = 0.0, b2 = 0.0;
};

// F and Q of the model from the cutoff exponent e and the resonance factor q.
void Coefficients(double e, double q, double* F, double* Q);
// The denominator from F and Q: b1 = F^2 + QF - 2, b2 = 1 - QF.
void Denominator(double F, double Q, Biquad* section);
// The numerator of low-pass 0, high-pass 1, band-pass 2, band-reject 3; zeros for other types.
void Numerator(int type, double F, double* a0, double* a1, double* a2);
// 10 ln(|N|^2 / |D|^2) at the angular frequency w (radians per sample).
double Level(const Biquad& section, double w);

}  // namespace FilterResponseModel
