/*
 * Computes the coefficients of a second-order filter section and its level at one frequency: F and
 * Q from Coefficients go into Denominator, F goes into Numerator, and Level reads the filled
 * section.
 */
#include "editor/controls/FilterResponseModel.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace FilterResponseModel {

namespace {
constexpr double kHalfPi = 1.57079632679489661923;
}

void Coefficients(double e, double q, double* F, double* Q) {
  const double g = std::pow(2.0, e) * 0.010901041666666667;
  // The sine's argument stops at a quarter turn, so a large e cannot make the result fall again.
  const double s = std::sin(g > 1.0 ? kHalfPi : g * kHalfPi);
  const double f0 = std::min(1.0, s / 0.92);
  const double q2 = q * q;
  const double k = (1.0 - q2 * f0) * (1.0 - q2 * f0) * 0.42 + 0.5;
  *F = 2.0 * k * f0;
  *Q = 2.0 * q2 * k;
}

void Denominator(double F, double Q, Biquad* section) {
  section->b1 = F * F + Q * F - 2.0;
  section->b2 = 1.0 - Q * F;
}

void Numerator(int type, double F, double* a0, double* a1, double* a2) {
  switch (type) {
    case 0: *a0 = F * F, *a1 = 0.0, *a2 = 0.0; break;
    case 1: *a0 = 1.0, *a1 = -2.0, *a2 = 1.0; break;
    case 2: *a0 = F, *a1 = -F, *a2 = 0.0; break;
    case 3: *a0 = 1.0, *a1 = F * F - 2.0, *a2 = 1.0; break;
    default: *a0 = *a1 = *a2 = 0.0; break;
  }
}

double Level(const Biquad& section, double w) {
  const std::complex<double> z1 = std::polar(1.0, -w), z2 = z1 * z1;
  const std::complex<double> n = section.a0 + section.a1 * z1 + section.a2 * z2;
  const std::complex<double> d = 1.0 + section.b1 * z1 + section.b2 * z2;
  // At w = 0 the denominator is F * F, so the low-pass level is 0 apart from rounding, while the
  // high-pass numerator is 0 and gives minus infinity.
  return 10.0 * std::log(std::norm(n) / std::norm(d));
}

}  // namespace FilterResponseModel
