/*
 * Runs a push button on mouse capture: a press takes the capture, moves update the pressed look
 * while it is held, and the release reports a click only if the button still looks pressed. The
 * pressed flag is thus both the picture's state and the click decision. Drawing is left to the
 * dirty flag.
 */
#include "gui/controls/CHfcCtrlButton.h"

#include "gui/controls/HfcStripFrames.h"

const tagHfcCtrlButtonParam CHfcCtrlButton::sm_mInitParam{};

CHfcCtrlButton::~CHfcCtrlButton() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlButton::Create(tagHfcCtrlButtonParam* param, int controlId, int subId) {
  // A missing strip or state count would be read through a null pointer or divide by zero.
  if (!param || !param->bmp || param->states < 1) return false;
  m_param = *param;
  if (m_param.width == 0) m_param.width = m_param.bmp->m_width;
  // Each state takes two frames, so a strip 120 high with 3 states gives frames 20 high.
  m_param.height = HfcStripFrameHeight(m_param.bmp, m_param.height, 2 * m_param.states);
  CHfcControl::Create(m_param.x, m_param.y, m_param.width, m_param.height, controlId);
  m_iSubId = subId;
  m_dwPressed = 0;
  m_bEnabled = true;
  return true;
}

void CHfcCtrlButton::Destroy() {
  // The base first: it gives back the key focus and capture only while the control is created.
  CHfcControl::Destroy();
  // The defaults have a null bitmap, which makes Draw return early until the next Create.
  m_param = sm_mInitParam;
  m_dwPressed = 0;
}

void CHfcCtrlButton::SetIntValue(int value, bool redraw) {
  if (value < 0) value = 0;
  if (value > m_param.states - 1) value = m_param.states - 1;
  if (value == m_iValue) return;
  m_iValue = value;
  if (redraw) m_bDirty = true;
}

void CHfcCtrlButton::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible || !m_param.bmp) return;
  context->ClearRect(&m_rcControl);
  HfcCopyBackground(context, m_rcControl, m_param.backBmp, m_param.backSrcX, m_param.backSrcY);
  // Value 2 selects frame 4, or frame 5 while pressed.
  const int frame = 2 * m_iValue + (m_dwPressed ? 1 : 0);
  if (m_bEnabled) {
    HfcCopyStripFrame(context, m_rcControl, m_param.bmp, frame);
    if (IsFocused()) DrawFocus(context);
  } else {
    HfcCopyStripFrameAlpha(context, m_rcControl, m_param.bmp, frame, m_fDisabledAlpha);
  }
}

void CHfcCtrlButton::SetPressed(bool pressed) {
  const uint32_t flag = pressed ? 0x80000000u : 0u;
  if (flag == m_dwPressed) return;
  m_dwPressed = flag;
  m_bDirty = true;
}

bool CHfcCtrlButton::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  // A listener that answers true stops the press before the capture is taken, so the later release
  // is not treated as a click either.
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  m_dwPressed = 0x80000000u;
  m_bDirty = true;
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  return true;
}

bool CHfcCtrlButton::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  // The second press of a quick pair arrives as a double click; handling it as a press lets both
  // clicks count.
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlButton::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  // The right and bottom edges are outside: at width 40, x = 39 is pressed and x = 40 is not.
  if (HasMouseCapture()) SetPressed(x >= 0 && x < GetWidth() && y >= 0 && y < GetHeight());
  return true;
}

bool CHfcCtrlButton::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (!HasMouseCapture()) return false;
  if (m_dwPressed) {
    // Cleared before the listener is called, so the listener already sees the button as released,
    // though the capture is still held.
    m_dwPressed = 0;
    if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, GetIntValue());
    m_bDirty = true;
  }
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlButton::OnHfcMouseLostCapture(CHfcMouse*) {
  // Losing the capture drops the press, so no click can follow from it.
  SetPressed(false);
  return true;
}
