/*
 * Divides its height into equal bands, one per position with the highest at the top, and proposes
 * the band under the pointer during a press and drag. The press opens the edit and takes the
 * capture, moves report while the capture lasts, and button up closes the edit. Drawing follows
 * the stored value, which changes through SetIntValue and not through the drag.
 */
#include "gui/controls/CHfcCtrlSlideSwitch.h"

#include <algorithm>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/controls/HfcStripFrames.h"

CHfcCtrlSlideSwitch::~CHfcCtrlSlideSwitch() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlSlideSwitch::Create(const tagHfcCtrlSlideSwitchParam* param, int controlId, int subId) {
  if (!param || !param->stripBmp) return false;
  m_param = *param;
  // At least one position, since the band height divides by this and the frame clamp in Draw needs
  // an upper bound of 0 or more.
  m_param.positions = std::max(1, m_param.positions);
  if (m_param.width == 0) m_param.width = m_param.stripBmp->m_width;
  m_param.height = HfcStripFrameHeight(m_param.stripBmp, m_param.height, m_param.positions);
  CHfcControl::Create(m_param.x, m_param.y, m_param.width, m_param.height, controlId);
  SetMinIntValue(0, true);
  SetMaxIntValue(m_param.positions - 1, true);
  m_iSubId = subId;
  m_bEnabled = true;
  return true;
}

int CHfcCtrlSlideSwitch::PositionOfPoint(int y) const {
  // Never below 1, so a control with fewer rows than positions does not divide by zero.
  const int band = std::max(1, GetHeight() / m_param.positions);
  // A height of 60 with 3 positions gives bands of 20: y 5 is 2 - 0 = 2 and y 45 is 2 - 2 = 0.
  // While captured the pointer may leave the control; y 70 gives -1, which is clamped to 0.
  return std::clamp(m_iMaxValue - y / band, 0, std::max(0, m_iMaxValue));
}

void CHfcCtrlSlideSwitch::ReportPosition(int y) {
  const int position = PositionOfPoint(y);
  if (position != GetIntValue() && m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, position);
}

bool CHfcCtrlSlideSwitch::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  // A disabled switch refuses the press before the listener hears of it.
  if (!m_bEnabled) return false;
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  ReleaseKeyFocus();
  m_ptPress = tagHfcPoint{x, y};
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  // The edit opens before the first report, so a change made by the press itself already lies
  // inside it.
  if (m_pListener) m_pListener->OnHfcCtrlBeginEdit(this);
  ReportPosition(y);
  return true;
}

bool CHfcCtrlSlideSwitch::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlSlideSwitch::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  if (!HasMouseCapture()) return true;
  // Compared with the value, not with the last report: until the owner writes a position back,
  // every move reports it again.
  ReportPosition(y);
  return true;
}

bool CHfcCtrlSlideSwitch::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  // The capture marks a press taken by this control; without it there is no edit to end.
  if (HasMouseCapture()) {
    if (m_pListener) m_pListener->OnHfcCtrlEndEdit(this);
    ReleaseMouseCapture();
  }
  return true;
}

bool CHfcCtrlSlideSwitch::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener) m_pListener->OnHfcCtrlMouseRButtonDown(this, x, y, modifiers);
  return true;
}

void CHfcCtrlSlideSwitch::SetIntValue(int value, bool redraw) {
  value = ClipIntValueRange(value);
  if (value == m_iValue) return;
  m_iValue = value;
  if (redraw) m_bDirty = true;
}

void CHfcCtrlSlideSwitch::Draw(CHfcDrawContext* context) {
  if (!context) return;
  context->ClearRect(&m_rcControl);
  HfcCopyBackground(context, m_rcControl, m_param.backBmp, m_param.backX, m_param.backY);
  // Keeps the frame inside the strip even if the stored value lies outside the positions.
  const int frame = std::clamp(m_iValue, 0, m_param.positions - 1);
  if (m_bEnabled)
    HfcCopyStripFrame(context, m_rcControl, m_param.stripBmp, frame);
  else
    HfcCopyStripFrameAlpha(context, m_rcControl, m_param.stripBmp, frame, m_fDisabledAlpha);
}
