/*
 * Sets, converts, combines and compares points and rectangles through pointers that the caller
 * owns and that must not be null. Sums, differences and sizes are computed in 64 bits and cut back
 * by Wrap, while conversions to the 16-bit records keep only the low half of each coordinate.
 */
#include "platform/HfcGeometry.h"

#include <algorithm>

void HfcSetPoint(tagHfcPoint* point, int32_t x, int32_t y) {
  point->x = x;
  point->y = y;
}

tagHfcRect* HfcSetRect(tagHfcRect* rect, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  *rect = {left, top, right, bottom};
  return rect;
}

// The new rectangle is complete before it is assigned, so out may be a or b.
void HfcUnionRect(tagHfcRect* out, const tagHfcRect* a, const tagHfcRect* b) {
  *out = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
          std::max(a->bottom, b->bottom)};
}

void MacPoint2HfcPoint(tagHfcPoint* out, const MacPoint* in) {
  out->x = in->h;
  out->y = in->v;
}

void HfcPoint2MacPoint(MacPoint* out, const tagHfcPoint* in) {
  // Values outside the 16-bit range wrap: 70000 becomes 70000 - 65536 = 4464.
  out->h = static_cast<int16_t>(in->x);
  out->v = static_cast<int16_t>(in->y);
}

void MacRect2HfcRect(tagHfcRect* out, const MacRect* in) { *out = {in->left, in->top, in->right, in->bottom}; }

void HfcRect2MacRect(MacRect* out, const tagHfcRect* in) {
  out->top = static_cast<int16_t>(in->top);
  out->left = static_cast<int16_t>(in->left);
  out->bottom = static_cast<int16_t>(in->bottom);
  out->right = static_cast<int16_t>(in->right);
}

// Coordinates wrap like the 32-bit arithmetic they stand for instead of overflowing.
static int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

void HfcAddPoint(const tagHfcPoint* a, tagHfcPoint* b) {
  // Widening first avoids signed overflow, which is undefined: 2147483647 + 1 becomes -2147483648.
  b->x = Wrap(int64_t{b->x} + a->x);
  b->y = Wrap(int64_t{b->y} + a->y);
}

void HfcSubPoint(const tagHfcPoint* a, tagHfcPoint* b) {
  b->x = Wrap(int64_t{b->x} - a->x);
  b->y = Wrap(int64_t{b->y} - a->y);
}

bool HfcEqualPoint(const tagHfcPoint* a, const tagHfcPoint* b) { return a->x == b->x && a->y == b->y; }

// Negative when right lies left of left: 10 to 4 gives -6.
int32_t HfcGetRectWidth(const tagHfcRect* rect) { return Wrap(int64_t{rect->right} - rect->left); }

int32_t HfcGetRectHeight(const tagHfcRect* rect) { return Wrap(int64_t{rect->bottom} - rect->top); }
