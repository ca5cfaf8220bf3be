/*
 * Draws one of two strip frames according to the value and answers a press by proposing the
 * opposite state to the listener, leaving the value as it is until SetIntValue stores a new one.
 */
#include "gui/controls/CHfcCtrlOnOffButton.h"

#include "gui/controls/HfcStripFrames.h"

CHfcCtrlOnOffButton::~CHfcCtrlOnOffButton() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlOnOffButton::Create(tagHfcCtrlOnOffButtonParam* param, int controlId, int subId) {
  if (!param || !param->bmp) return false;
  m_pBmp = param->bmp;
  m_pBackBmp = param->backBmp;
  m_iBackSrcX = param->backSrcX;
  m_iBackSrcY = param->backSrcY;
  const int width = param->width != 0 ? param->width : m_pBmp->m_width;
  CHfcControl::Create(param->x, param->y, width, HfcStripFrameHeight(m_pBmp, param->height, 2), controlId);
  m_iSubId = subId;
  m_bEnabled = true;
  return true;
}

void CHfcCtrlOnOffButton::Destroy() {
  CHfcControl::Destroy();
  // The bitmaps are only forgotten here, not freed; without m_pBmp, Draw returns before painting
  // anything.
  m_pBmp = nullptr;
  m_pBackBmp = nullptr;
}

void CHfcCtrlOnOffButton::SetIntValue(int value, bool redraw) {
  value = value != 0 ? 1 : 0;
  if (value == m_iValue) return;
  m_iValue = value;
  if (redraw) m_bDirty = true;
}

void CHfcCtrlOnOffButton::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible || !m_pBmp) return;
  HfcCopyBackground(context, m_rcControl, m_pBackBmp, m_iBackSrcX, m_iBackSrcY);
  HfcCopyStripFrame(context, m_rcControl, m_pBmp, m_iValue);
}

bool CHfcCtrlOnOffButton::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  // Without a listener, or with one that returns true, the press is consumed and no edit begins.
  if (!m_pListener || m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  m_pListener->OnHfcCtrlBeginEdit(this);
  // The pointer is tested again before each call, so a callback that clears m_pListener ends the
  // sequence there. A value of 1 proposes (1 & 1) ^ 1 = 0.
  if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, (GetIntValue() & 1) ^ 1);
  if (m_pListener) m_pListener->OnHfcCtrlEndEdit(this);
  return true;
}

bool CHfcCtrlOnOffButton::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}
