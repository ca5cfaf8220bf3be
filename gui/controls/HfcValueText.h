#pragma once
// The text a display control shows for a value: ints as "%d", floats as "%f".

#include <cstdio>

struct HfcValueText {
  explicit HfcValueText(int value) { std::snprintf(text, sizeof text, "%d", value); }
  explicit HfcValueText(float value) { std::snprintf(text, sizeof text, "%f", static_cast<double>(value)); }
  char text[64];
};
