/*
 * Shows an integer value as one picture from a stacked strip and turns the pointer's x into a
 * proposed value. A press, and each move while the mouse is captured, passes through GetPositionAt
 * and ProposePosition to the listener, unless the listener takes the event over first. The picture
 * changes once the owner answers with SetIntValue and the switch is drawn again. Capture also
 * marks an open edit, which the button release closes.
 */
#include "gui/controls/CHfcCtrlHorizontalSlideSwitch.h"

#include <algorithm>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/window/CHfcKeyFocus.h"

CHfcCtrlHorizontalSlideSwitch::~CHfcCtrlHorizontalSlideSwitch() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlHorizontalSlideSwitch::Create(tagHfcCtrlHorizontalSlideSwitchParam* param, int controlId, int subId) {
  if (!param || !param->stripBmp) return false;
  m_param = *param;
  // Sizes and positions are divided by the count: a record without positions shows one.
  m_param.positions = std::max(m_param.positions, 1);
  if (m_param.width == 0) m_param.width = m_param.stripBmp->m_width;
  // A strip 120 pixels high with 4 positions gives a height of 30. Draw steps through the strip by
  // this height, so a height given explicitly must match one picture.
  if (m_param.height == 0) m_param.height = m_param.stripBmp->m_height / m_param.positions;
  CHfcControl::Create(m_param.x, m_param.y, m_param.width, m_param.height, controlId);
  SetMinIntValue(0, false);
  SetMaxIntValue(m_param.positions - 1, false);
  m_iSubId = subId;
  m_bEnabled = true;
  return true;
}

void CHfcCtrlHorizontalSlideSwitch::SetIntValue(int value, bool redraw) {
  value = ClipIntValueRange(value);
  if (value == m_iValue) return;
  m_iValue = value;
  if (redraw) m_bDirty = true;
}

void CHfcCtrlHorizontalSlideSwitch::Draw(CHfcDrawContext* context) {
  if (!context) return;
  const int left = m_rcControl.left, top = m_rcControl.top;
  const int w = GetWidth(), h = GetHeight();
  if (m_param.backBmp)
    context->CopyBmp(left, top, w, h, m_param.backBmp, m_param.backX, m_param.backY);
  else
    context->ClearRect(left, top, w, h);
  // Drawn alike whether enabled or not.
  const int picture = std::clamp(m_iValue, 0, m_param.positions - 1);
  if (m_param.stripBmp) context->CopyBmp(left, top, w, h, m_param.stripBmp, 0, picture * h);
}

// With width 90 and 3 positions a cell is 30 wide: x 10 gives 2, x 45 gives 1 and x 89 gives 0. A
// captured pointer beyond either edge gets the nearest end position.
int CHfcCtrlHorizontalSlideSwitch::GetPositionAt(int x) {
  int cell = GetWidth() / m_param.positions;
  // A switch narrower than its number of positions would otherwise divide by zero.
  if (cell == 0) cell = 1;
  const int max = GetMaxIntValue();
  return std::clamp(max - x / cell, 0, std::max(max, 0));
}

void CHfcCtrlHorizontalSlideSwitch::ProposePosition(int x) {
  const int position = GetPositionAt(x);
  // Moves within the selected cell stay silent, but a proposal the owner did not adopt is repeated
  // on the next move.
  if (position != GetIntValue() && m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, position);
}

bool CHfcCtrlHorizontalSlideSwitch::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (!m_bEnabled) return false;
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  if (CHfcKey::sm_pInstance) ReleaseKeyFocus();
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  if (m_pListener) m_pListener->OnHfcCtrlBeginEdit(this);
  ProposePosition(x);
  return true;
}

bool CHfcCtrlHorizontalSlideSwitch::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlHorizontalSlideSwitch::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  if (HasMouseCapture()) ProposePosition(x);
  return true;
}

bool CHfcCtrlHorizontalSlideSwitch::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (HasMouseCapture()) {
    if (m_pListener) m_pListener->OnHfcCtrlEndEdit(this);
    ReleaseMouseCapture();
  }
  return true;
}

bool CHfcCtrlHorizontalSlideSwitch::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  // The listener's answer is ignored: the click is consumed either way.
  if (m_pListener) m_pListener->OnHfcCtrlMouseRButtonDown(this, x, y, modifiers);
  return true;
}
