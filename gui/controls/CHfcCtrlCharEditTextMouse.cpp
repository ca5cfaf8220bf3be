// Mouse handling of the text field: the extended mode (speed-dependent value drag, double click
// edits) and the plain mode (stepped value drag with begin and end of the edit gesture).

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/HfcInputEvents.h"

namespace {
constexpr int kTextCursor = 4;
}

bool CHfcCtrlCharEditText::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
  return m_bExtended ? OnMouseLButtonDownEx(mouse, x, y, modifiers) : PlainMouseDown(x, y, modifiers);
}

bool CHfcCtrlCharEditText::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  if (m_bExtended) return OnMouseLButtonDoubleClickEx(mouse, x, y, modifiers);
  if (!m_bEditing && m_pListener) m_pListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, modifiers);
  return true;
}

bool CHfcCtrlCharEditText::OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) {
  if (m_bExtended) return OnMouseLButtonUpEx(mouse, x, y, modifiers);
  m_bPressed = false;
  if (m_bEditing)
    CHfcMouse::SetCursorById(kTextCursor);
  else if (m_pListener)
    m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers);
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlCharEditText::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_bEditing) return false;
  return m_pListener && m_pListener->OnHfcCtrlMouseRButtonDown(this, x, y, modifiers);
}

bool CHfcCtrlCharEditText::OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) {
  return m_bExtended ? OnMouseMoveEx(mouse, x, y, modifiers) : PlainMouseMove(x, y, modifiers);
}

bool CHfcCtrlCharEditText::OnHfcMouseLostCapture(CHfcMouse* mouse) {
  if (m_bExtended) return OnMouseLostCaptureEx(mouse);
  m_bPressed = false;
  if (m_pListener) {
    m_pListener->OnHfcCtrlEndEdit(this);
    m_pListener->OnHfcCtrlMouseLostCapture(this);
  }
  if (m_bEditing) m_pEngine->MouseLostCapture(mouse);
  return true;
}

// --- Extended mode ----------------------------------------------------------------------------------

bool CHfcCtrlCharEditText::OnMouseLButtonDownEx(CHfcMouse* mouse, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  ResetMouseMoveTime();
  if (m_bEditing) {
    m_pEngine->MouseLButtonDown(mouse, x, y, modifiers);
    SetMouseCapture();
    return true;
  }
  m_iLastReported = GetIntValue();
  m_dDragValue = m_iLastReported;
  m_ptLast = tagHfcPoint{x, y};
  SetMouseCapture();
  // A field that is not editing takes no keyboard from the host: typing needs the double click's edit, and until
  // then the host's shortcuts keep working.
  if (m_bFocusOnClick)
    SetFocusWithoutKeyboard(0);
  else
    ReleaseFocus();
  return true;
}

bool CHfcCtrlCharEditText::OnMouseLButtonDoubleClickEx(CHfcMouse* mouse, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, modifiers)) return true;
  if (!m_bDoubleClickEdits) return OnMouseLButtonDownEx(mouse, x, y, modifiers);
  EnterEdit(m_pText);
  SetSelectionAll();
  return true;
}

bool CHfcCtrlCharEditText::OnMouseLButtonUpEx(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers)) return true;
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlCharEditText::OnMouseMoveEx(CHfcMouse* mouse, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  const bool captured = HasMouseCapture();
  if (captured) {
    if (m_bEditing) {
      m_pEngine->MouseMove(mouse, x, y, modifiers);
    } else if (y != m_ptLast.y) {
      const double pixels = m_ptLast.y - y;
      m_dDragValue += (modifiers & kHfcModShift) ? pixels * m_dFineStep : pixels * m_dCoarseStep * GetMouseDeltaRatio();
      // Limited before the conversion, so a runaway drag value never overflows the int.
      const double limited = std::clamp(std::trunc(m_dDragValue), static_cast<double>(GetMinIntValue()),
                                        static_cast<double>(std::max(GetMinIntValue(), GetMaxIntValue())));
      const int value = std::isnan(limited) ? m_iLastReported : static_cast<int>(limited);
      ProposeIntValue(value, m_iLastReported);
    }
  }
  m_ptLast = tagHfcPoint{x, y};
  return captured;
}

bool CHfcCtrlCharEditText::OnMouseLostCaptureEx(CHfcMouse*) {
  if (m_pListener) m_pListener->OnHfcCtrlMouseLostCapture(this);
  return true;
}

// --- Plain mode ---------------------------------------------------------------------------------------

bool CHfcCtrlCharEditText::PlainMouseDown(int x, int y, int modifiers) {
  m_bPressed = true;
  ResetMouseDownCounter();
  if (m_bFocusOnClick)
    SetFocus(0);
  else
    ReleaseFocus();
  if (m_bEditing) return true;
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  int value = 0;
  if ((modifiers & kHfcModCommand) && m_pListener && m_pListener->OnHfcCtrlDefaultIntValueRequired(this, &value))
    SetIntValue(value, true);
  m_ptLast = tagHfcPoint{x, y};
  m_iDragAccumulator = m_iLastReported = GetIntValue();
  if (m_pListener) m_pListener->OnHfcCtrlBeginEdit(this);
  SetMouseCapture();
  return true;
}

bool CHfcCtrlCharEditText::PlainMouseMove(int x, int y, int modifiers) {
  // A moved press is no long press.
  SetMouseDownCounter(INT_MAX);
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  if (m_bEditing || !HasMouseCapture()) return true;
  const int64_t step = (modifiers & kHfcModShift) ? 1 : m_iKeyStep;
  int64_t accumulator = m_iDragAccumulator;
  // Snapped to the step grid first: down to it when the pointer moves up, up to it when the
  // pointer moves down, so that reaching the grid counts as the first step either way and a
  // value already on the grid moves by whole steps. A step of 0 or less has no grid.
  if (step > 0) {
    int64_t below = accumulator - accumulator % step;
    if (below > accumulator) below -= step;
    accumulator = (y > m_ptLast.y && below != accumulator) ? below + step : below;
  }
  accumulator += static_cast<int64_t>(m_ptLast.y - y) * step;
  m_iDragAccumulator = static_cast<int>(std::clamp<int64_t>(accumulator, INT_MIN, INT_MAX));
  const int value = std::clamp(m_iDragAccumulator, m_iMinValue, std::max(m_iMinValue, m_iMaxValue));
  ProposeIntValue(value, m_iLastReported);
  m_ptLast = tagHfcPoint{x, y};
  return true;
}
