#pragma once
// Integer points and rectangles of the GUI framework, and the 16-bit records of the older
// drawing interface that some data still uses. Any thread.

#include <cstdint>

struct tagHfcPoint {
  int32_t x;
  int32_t y;
};

// right and bottom lie outside the rectangle: width = right - left, height = bottom - top.
struct tagHfcRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// 16-bit point and rectangle in the field order of the older drawing interface.
struct MacPoint {
  int16_t v;
  int16_t h;
};

struct MacRect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};

void HfcSetPoint(tagHfcPoint* point, int32_t x, int32_t y);
tagHfcRect* HfcSetRect(tagHfcRect* rect, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The bounding box of a and b; empty rectangles count like any other.
void HfcUnionRect(tagHfcRect* out, const tagHfcRect* a, const tagHfcRect* b);

void MacPoint2HfcPoint(tagHfcPoint* out, const MacPoint* in);
void HfcPoint2MacPoint(MacPoint* out, const tagHfcPoint* in);  // cut to 16 bits
void MacRect2HfcRect(tagHfcRect* out, const MacRect* in);
void HfcRect2MacRect(MacRect* out, const tagHfcRect* in);  // cut to 16 bits

// The second argument is the target: b += a, b -= a.
void HfcAddPoint(const tagHfcPoint* a, tagHfcPoint* b);
void HfcSubPoint(const tagHfcPoint* a, tagHfcPoint* b);
bool HfcEqualPoint(const tagHfcPoint* a, const tagHfcPoint* b);

int32_t HfcGetRectWidth(const tagHfcRect* rect);
int32_t HfcGetRectHeight(const tagHfcRect* rect);
