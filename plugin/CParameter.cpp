#include "plugin/CParameter.h"

namespace {

// Truncates toward zero and keeps the result within 0 to count - 1 (count - 1 wins for a count
// below 1). Clamped before the conversion, so a NaN or infinite value from a host cannot reach
// an undefined float-to-int conversion: NaN counts as 0.
int TruncateWithin(float v, int count) {
  int result = 0;
  if (v >= float(count - 1))
    result = count - 1;
  else if (v > 0)
    result = int(v);
  return result > count - 1 ? count - 1 : result;
}

}  // namespace

float CParameter::Regulate(float value, float min, float max) { return (value - min) / (max - min); }

float CParameter::Convert(float x, float min, float max) { return (max - min) * x + min; }

int CParameter::Quantize(float x, int count, int base) { return base + TruncateWithin(float(count) * x, count); }

float CParameter::RegulateFromInt(int value, int count, int base) {
  if (count < 2) return 0;  // a one-value range has nothing to divide; 0/0 would hand the host a NaN
  int v = value - base;
  if (v < 0) v = 0;
  if (v >= count) v = count - 1;
  return float(v) / float(count - 1);
}

int CParameter::QuantizeToInt(float x, int count, int base) {
  float c = float(count);
  return base + TruncateWithin(c * x - 1.f / (2.f * c), count);
}
