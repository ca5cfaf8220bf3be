#pragma once
// Conversions between a host's normalised parameter values (0.0 to 1.0) and parameter values.
// Every operand is single precision, as hosts store automation. Any thread.

class CParameter {
public:
  // (value - min) / (max - min)
  static float Regulate(float value, float min, float max);
  // (max - min) * x + min
  static float Convert(float x, float min, float max);
  // base + count - 1 at most, base at least: base + truncate(count * x)
  static int Quantize(float x, int count, int base);
  static bool SwitchOn(float x) { return x >= 0.5f; }
  // (value - base) / (count - 1), below base counted as 0 and from count on as count - 1.
  static float RegulateFromInt(int value, int count, int base);
  // The inverse of RegulateFromInt: base + truncate(count * x - 1 / (2 * count)), kept within
  // base to base + count - 1. Each value's normalised form comes back as the same value.
  static int QuantizeToInt(float x, int count, int base);
};
