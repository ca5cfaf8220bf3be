/*
 * Turns a linear drag into a value read from the pointer's position, and leaves the other drag
 * modes to the base class. The press records the starting height, which the Shift path needs for
 * its first step.
 */
#include "editor/controls/XERTCSlider.h"

#include <algorithm>
#include <cstdint>

#include "gui/window/HfcInputEvents.h"

bool XERTCSlider::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
  m_iLastY = y;
  return CHfcCtrlKnob::OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool XERTCSlider::OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) {
  if (m_iDragMode != kHfcKnobModeLinear) return CHfcCtrlKnob::OnHfcMouseMove(mouse, x, y, modifiers);
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  if (!HasMouseCapture()) return true;
  const int64_t h = GetHeight();
  const int64_t range = static_cast<int64_t>(m_iMaxValue) - m_iMinValue;
  // Over a range of 0 to 127 and a height of 100, y 50 gives 50 * 128 / 100 = 64, and y 0 gives
  // 128, which the clamp cuts to 127.
  int64_t candidate = 0;
  // Wide ranges step by single pixels with Shift; narrow ones have no finer step to offer.
  if (range >= 128 && (modifiers & kHfcModShift))
    candidate = static_cast<int64_t>(m_iValue) - y + m_iLastY;
  else if (h > 0)
    candidate = (h - y) * (range + 1) / h;
  m_bDirty = true;
  const int value = static_cast<int>(std::clamp<int64_t>(candidate, m_iMinValue, std::max(m_iMinValue, m_iMaxValue)));
  m_iLastY = y;
  if (value != m_iValue) {
    m_iValue = value;
    if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, value);
  }
  return true;
}
