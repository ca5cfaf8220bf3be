/*
 * A strip-drawn wheel that is turned by dragging vertically. A press opens an edit and records the
 * anchor and the starting value, each move under capture steps an accumulator and proposes the
 * clipped result, and the loss of the capture closes the edit. SetIntValue stores the value that
 * Draw maps to a frame.
 */
#include "gui/controls/CHfcCtrlWheel.h"

#include <algorithm>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/controls/HfcDragMath.h"
#include "gui/controls/HfcStripFrames.h"
#include "gui/window/CHfcMouse.h"

CHfcCtrlWheel::~CHfcCtrlWheel() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlWheel::Create(const tagHfcCtrlWheelParam* param, int controlId, int subId) {
  if (!param || !param->stripBmp) return false;
  m_param = *param;
  m_param.frames = std::max(1, m_param.frames);
  const int width = m_param.width ? m_param.width : m_param.stripBmp->m_width;
  const int height = HfcStripFrameHeight(m_param.stripBmp, m_param.height, m_param.frames);
  CHfcControl::Create(m_param.x, m_param.y, width, height, controlId);
  SetMinIntValue(m_param.minValue, true);
  SetMaxIntValue(m_param.maxValue, true);
  m_iSubId = subId;
  m_bDirty = true;
  m_bEnabled = true;
  return true;
}

bool CHfcCtrlWheel::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  ReleaseKeyFocus();
  if (m_pListener) {
    m_pListener->OnHfcCtrlBeginEdit(this);
    int value = 0;
    // The default has to be set before the accumulator is loaded below, so a drag that follows the
    // command press starts from it.
    if ((modifiers & kHfcModCommand) && m_pListener->OnHfcCtrlDefaultIntValueRequired(this, &value))
      SetIntValue(value, true);
  }
  m_ptAnchor = tagHfcPoint{x, y};
  // Each drag starts from the value shown, not from what an earlier drag reported last.
  m_iAccumulator = m_iLastReported = GetIntValue();
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  return true;
}

bool CHfcCtrlWheel::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlWheel::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlWheel::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  if (!HasMouseCapture()) return true;
  HfcStepDrag(m_iAccumulator, m_param.step, (modifiers & kHfcModShift) != 0, m_ptAnchor.y, y);
  // Only the proposed value is clipped; the clipped result is not written back to the accumulator.
  ProposeIntValue(ClipIntValueRange(m_iAccumulator), m_iLastReported);
  // The anchor follows the pointer, so each move counts only the distance since the last one, and
  // pressing or releasing Shift in mid-drag affects later movement only.
  m_ptAnchor = tagHfcPoint{x, y};
  return true;
}

bool CHfcCtrlWheel::OnHfcMouseLostCapture(CHfcMouse*) {
  if (!m_pListener) return true;
  // The rest value is reported before the edit ends, so it belongs to the same edit as the drag.
  if (m_param.springBack) m_pListener->OnHfcCtrlIntValueChanged(this, m_param.restValue);
  m_pListener->OnHfcCtrlEndEdit(this);
  return true;
}

void CHfcCtrlWheel::SetIntValue(int value, bool redraw) {
  value = ClipIntValueRange(value);
  if (value == m_iValue) return;
  m_iValue = value;
  if (redraw) m_bDirty = true;
}

void CHfcCtrlWheel::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  context->ClearRect(&m_rcControl);
  if (m_param.backBmp) {
    HfcCopyBackground(context, m_rcControl, m_param.backBmp, m_param.backX, m_param.backY);
  } else {
    context->SetBrushColor(0xff000000u);
    context->FillRect(&m_rcControl);
  }
  // The arithmetic is 64-bit because the span of a full int range does not fit an int. The added 1
  // keeps the maximum on the last frame: for 0 to 127 and 64 frames, the value 127 gives 127 * 64
  // / 128 = 63.
  const long long span = static_cast<long long>(m_iMaxValue) - m_iMinValue + 1;
  const int frame =
      span > 0 ? static_cast<int>((static_cast<long long>(m_iValue) - m_iMinValue) * m_param.frames / span) : 0;
  HfcCopyStripFrame(context, m_rcControl, m_param.stripBmp, frame);
}
