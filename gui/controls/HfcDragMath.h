#pragma once
// The arithmetic that the rotary and vertical drag controls share: which drag a knob press
// starts, the pointer's place on a circular travel, the angle turned between two points, and
// the stepped vertical drag with its snap to the step grid.
//
// Any thread (pure functions).

#include <cmath>
#include <numbers>

#include "gui/window/HfcInputEvents.h"
#include "platform/HfcGeometry.h"

enum {
  kHfcKnobModeCircular = 0,          // the value follows the pointer's angle around the knob
  kHfcKnobModeRelativeCircular = 1,  // the value changes by the angle turned
  kHfcKnobModeLinear = 2,            // the value follows vertical movement
};

// The drag of a press: the process-wide mode, with Option swapping linear and absolute circular.
inline int HfcKnobDragMode(int globalMode, int modifiers) {
  if (!(modifiers & kHfcModOption)) return globalMode;
  return globalMode == kHfcKnobModeLinear ? kHfcKnobModeCircular : kHfcKnobModeLinear;
}

// The angular travel of a rotary control, in radians, counterclockwise from the positive x axis
// with y up; a negative sweep runs clockwise.
struct tagHfcKnobArc {
  float start = 0.0f;
  float sweep = 0.0f;
  float halfGap = 0.0f;  // half of what the travel leaves of a full turn
  float pivotOffset = 0.0f;
};

// The pointer's place on the travel as a fraction 0..1 (control coordinates; the pivot is the
// control's centre moved by the pivot offset in both directions). In the gap the first half
// beyond the end gives 1 and the rest 0, so the gap splits in its middle.
inline float HfcKnobCircularFraction(const tagHfcKnobArc& arc, int width, int height, int x, int y) {
  constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
  const float px = static_cast<float>(width / 2) + arc.pivotOffset;
  const float py = static_cast<float>(height / 2) + arc.pivotOffset;
  float a = std::atan2(py - static_cast<float>(y), static_cast<float>(x) - px);
  if (a < 0.0f) a += kTwoPi;
  // From the start towards the sweep's direction.
  float t = arc.sweep < 0.0f ? arc.start - a : a - arc.start;
  t = std::fmod(t, kTwoPi);
  if (t < 0.0f) t += kTwoPi;
  const float travel = std::fabs(arc.sweep);
  if (t <= travel) return travel > 0.0f ? t / travel : 0.0f;
  return t <= travel + arc.halfGap ? 1.0f : 0.0f;
}

// One move of an absolute circular drag: a jump of more than half the travel crossed the gap, so
// the fraction pins to the end the pointer left and the last fraction is kept, which holds the
// pin until the pointer comes back; otherwise the fraction is taken and remembered.
inline float HfcKnobFollowCircular(float& lastFraction, float fraction) {
  if (lastFraction - fraction > 0.5f) return 1.0f;
  if (fraction - lastFraction > 0.5f) return 0.0f;
  lastFraction = fraction;
  return fraction;
}

// The angle turned from one point to the other around (hw, hh), clockwise on the screen
// positive, unwrapped so that the shorter way round the centre counts.
inline float HfcKnobTurnedAngle(tagHfcPoint from, tagHfcPoint to, int hw, int hh) {
  constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
  const float fx = static_cast<float>(from.x - hw), fy = static_cast<float>(from.y - hh);
  const float tx = static_cast<float>(to.x - hw), ty = static_cast<float>(to.y - hh);
  // 0 at 12 o'clock, clockwise positive.
  const float a0 = std::atan2(fx, -fy);
  float a1 = std::atan2(tx, -ty);
  const float cross = fx * ty - fy * tx;
  if (cross > 0.0f && a0 > a1) a1 += kTwoPi;
  if (cross < 0.0f && a0 < a1) a1 -= kTwoPi;
  return a1 - a0;
}

// One move of a stepped vertical drag: the accumulator (unclamped) moves by step per pixel,
// upward increasing. Without Shift the first step lands on the step grid: an accumulator off
// the grid is cut to it (towards zero) and, when the pointer went down, one step is added back.
// A step of 0 moves nothing and snaps nothing.
inline void HfcStepDrag(int& accumulator, int step, bool fine, int anchorY, int y) {
  if (fine)
    step = 1;
  else if (step != 0 && accumulator % step != 0) {
    accumulator -= accumulator % step;
    if (y > anchorY) accumulator += step;
  }
  accumulator += (anchorY - y) * step;
}
