/*
 * Turns circular or vertical mouse drags into proposals for one of a fixed number of positions and
 * draws the strip frame of the current one. A press fixes the drag mode and its starting state,
 * moves interpret the pointer by that mode, and losing the capture ends the edit the press began.
 * QuantizeToInt and RegulateFromInt convert between positions and fractions of the travel. The
 * shown position changes only when SetIntValue is called, not by the drag itself.
 */
#include "gui/controls/CHfcCtrlSelectKnob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/controls/HfcStripFrames.h"
#include "gui/window/CHfcMouse.h"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

CHfcCtrlSelectKnob::~CHfcCtrlSelectKnob() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlSelectKnob::Create(const tagHfcCtrlSelectKnobParam* param, int controlId, int subId) {
  if (!param || !param->stripBmp) return false;
  m_param = *param;
  // At least one position, and a linear drag that moves: both divide below.
  m_param.positions = std::max(1, m_param.positions);
  // Only 0 is replaced; a negative value stays and reverses the direction of the linear drag.
  if (m_param.pixelsPerPosition == 0) m_param.pixelsPerPosition = 1;
  const int width = m_param.width ? m_param.width : m_param.stripBmp->m_width;
  const int height = HfcStripFrameHeight(m_param.stripBmp, m_param.height, m_param.positions);
  CHfcControl::Create(m_param.x, m_param.y, width, height, controlId);
  SetMinIntValue(0, true);
  SetMaxIntValue(m_param.positions - 1, true);
  const float sweep = m_param.sweep * kPi / 180.0f;
  // Angles are held in radians. The third member is half the gap the sweep leaves open: a sweep of
  // -270 degrees leaves 90, so it is 45 degrees.
  m_arc = tagHfcKnobArc{m_param.startAngle * kPi / 180.0f, sweep, (2.0f * kPi - std::fabs(sweep)) / 2.0f,
                        static_cast<float>(m_param.width) * 0.5f};
  m_iSubId = subId;
  m_bEnabled = true;
  return true;
}

int CHfcCtrlSelectKnob::QuantizeToInt(float fraction, int positions, int base) {
  if (positions < 1) return base;
  const float n = static_cast<float>(positions);
  // Splits the travel into nearly equal bands, and the clamp catches both ends. With 4 positions,
  // fraction 0.5 gives 2 - 0.125 = 1.875, so 1, and fraction 1 gives 3.875, so 3. Fractions from
  // RegulateFromInt come back to the same position: 1 of 4 is 0.333, giving 1.208 and again 1.
  const int position = static_cast<int>(n * fraction - 1.0f / (2.0f * n));
  return base + std::clamp(position, 0, positions - 1);
}

float CHfcCtrlSelectKnob::RegulateFromInt(int value, int positions, int base) {
  if (positions < 2) return 0.0f;
  return static_cast<float>(std::clamp(value - base, 0, positions - 1)) / static_cast<float>(positions - 1);
}

float CHfcCtrlSelectKnob::ValueFromPoint(int x, int y) const {
  return HfcKnobCircularFraction(m_arc, GetWidth(), GetHeight(), x, y);
}

float CHfcCtrlSelectKnob::PointToValueRelativeCircular(tagHfcPoint from, tagHfcPoint to) const {
  float change = HfcKnobTurnedAngle(from, to, GetWidth() / 2, GetHeight() / 2) * 0.5f;
  // On a clockwise sweep of more than 90 degrees the change is cut to about a third, so the
  // pointer has to turn further for each position.
  if (m_arc.sweep < -kPi / 2.0f) change *= 0.333f;
  return change;
}

bool CHfcCtrlSelectKnob::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  const int value = GetIntValue();
  m_ptAnchor = tagHfcPoint{x, y};
  // Starts in the middle of the position's band so that both directions need a similar movement.
  // At 10 pixels per position, value 3 starts at 35: 5 pixels up reach 40 and position 4, 6 down
  // reach 29 and position 2.
  m_iAccumulator = m_param.pixelsPerPosition / 2 + value * m_param.pixelsPerPosition;
  m_iDragMode = HfcKnobDragMode(sm_iGlobalKnobMode, modifiers);
  if (m_iDragMode == kHfcKnobModeCircular) {
    // In this mode the press alone already proposes the position under the pointer, even when it
    // equals the current value.
    m_fLastFraction = ValueFromPoint(x, y);
    m_iLastReported = PositionOf(m_fLastFraction);
    if (m_pListener) {
      m_pListener->OnHfcCtrlBeginEdit(this);
      m_pListener->OnHfcCtrlIntValueChanged(this, m_iLastReported);
    }
  } else {
    if (m_iDragMode == kHfcKnobModeRelativeCircular) {
      // Here the accumulator holds the last reported position instead of pixels; OnHfcMouseMove
      // reads it according to the mode.
      m_iAccumulator = value;
      m_fDragFraction = RegulateFromInt(value, m_param.positions, 0);
    }
    // The linear drag begins its edit here too, so that every end of an edit has its begin.
    if (m_pListener) m_pListener->OnHfcCtrlBeginEdit(this);
  }
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  ReleaseKeyFocus();
  return true;
}

bool CHfcCtrlSelectKnob::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlSelectKnob::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlSelectKnob::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  // The right press counts as handled whatever the listener returns.
  if (m_pListener) m_pListener->OnHfcCtrlMouseRButtonDown(this, x, y, modifiers);
  return true;
}

bool CHfcCtrlSelectKnob::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  if (!HasMouseCapture()) return true;
  const tagHfcPoint point{x, y};
  switch (m_iDragMode) {
    case kHfcKnobModeRelativeCircular: {
      // Small turns add up against the old anchor until the position changes.
      const float fraction = m_fDragFraction + PointToValueRelativeCircular(m_ptAnchor, point);
      const int position = PositionOf(fraction);
      if (position == m_iAccumulator) break;
      m_iAccumulator = position;
      // Fraction and anchor move on together; updating only one would count the same turn twice or
      // lose it.
      m_fDragFraction = fraction;
      m_ptAnchor = point;
      if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, ClipIntValueRange(position));
      break;
    }
    case kHfcKnobModeCircular: {
      const float fraction = HfcKnobFollowCircular(m_fLastFraction, ValueFromPoint(x, y));
      ProposeIntValue(PositionOf(fraction), m_iLastReported);
      break;
    }
    default: {
      // Moving up makes y smaller and so raises the sum. The sum itself is not clipped, so
      // movement past an end must be undone before the position changes again.
      m_iAccumulator += m_ptAnchor.y - y;
      const int position = ClipIntValueRange(m_iAccumulator / m_param.pixelsPerPosition);
      if (position != GetIntValue() && m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, position);
      m_ptAnchor = point;
      break;
    }
  }
  return true;
}

bool CHfcCtrlSelectKnob::OnHfcMouseLostCapture(CHfcMouse*) {
  CHfcMouse::SetCursorById(0);
  // The edit ends here rather than on button up, so a capture lost in another way also closes it.
  if (m_pListener) m_pListener->OnHfcCtrlEndEdit(this);
  return true;
}

void CHfcCtrlSelectKnob::SetIntValue(int value, bool redraw) {
  value = ClipIntValueRange(value);
  if (value == m_iValue) return;
  m_iValue = value;
  if (redraw) m_bDirty = true;
}

void CHfcCtrlSelectKnob::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  context->ClearRect(&m_rcControl);
  HfcCopyBackground(context, m_rcControl, m_param.backBmp, m_param.backX, m_param.backY);
  HfcCopyStripFrame(context, m_rcControl, m_param.stripBmp, m_iValue);
}
