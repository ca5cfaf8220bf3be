/*
 * Draws one of N states from a frame strip and turns mouse and space-key input into reports to the
 * listener, without changing the value itself. A press takes the capture, sets the pressed flag
 * and reports; the release only gives the capture up, and the lost-capture handler clears the
 * flag, reports the plain value and ends the edit. The new state comes back through SetIntValue,
 * whose value and pressed flag together choose the frame that Draw copies.
 */
#include "gui/controls/CHfcCtrlSwitch.h"

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/controls/HfcStripFrames.h"

CHfcCtrlSwitch::~CHfcCtrlSwitch() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlSwitch::Create(tagHfcCtrlSwitchParam* param, int controlId, int subId) {
  if (!param) return false;
  // The defaults of the extended record supply the two-frames-per-state layout without a disabled
  // look; only the common part is copied over them.
  tagHfcCtrlSwitchParamEx ex;
  static_cast<tagHfcCtrlSwitchParam&>(ex) = *param;
  return CreateEx(&ex, controlId, subId);
}

bool CHfcCtrlSwitch::CreateEx(tagHfcCtrlSwitchParamEx* param, int controlId, int subId) {
  if (!param || !param->bmp || param->states <= 0) return false;
  m_pBmp = param->bmp;
  m_pBackBmp = param->backBmp;
  m_iBackSrcX = param->backSrcX;
  m_iBackSrcY = param->backSrcY;
  m_iStates = param->states;
  m_bOnePerState = param->onePerState;
  m_bHasDisabledFrame = param->hasDisabledFrame;
  // Three states give 6 frames, or 8 with a disabled look; with one frame per state they give 3 or
  // 4. The frame height is derived from this count, so it must match the strip even where a frame
  // is not drawn.
  m_iFrames = (m_bOnePerState ? m_iStates : 2 * m_iStates) + (m_bHasDisabledFrame ? (m_bOnePerState ? 1 : 2) : 0);
  const int width = param->width != 0 ? param->width : m_pBmp->m_width;
  const int height = HfcStripFrameHeight(m_pBmp, param->height, m_iFrames);
  HfcSetRect(&m_rcControl, param->x, param->y, param->x + width, param->y + height);
  SetFocusMergin(m_iFocusMergin);  // the update rectangle follows the new control rectangle
  SetMinIntValue(0, true);
  SetMaxIntValue(m_iStates - 1, true);
  m_iCtrlId = controlId;
  m_iSubId = subId;
  m_dwPressed = 0;
  m_bEnabled = true;
  m_bCreated = true;
  m_bSwitchCreated = true;
  return true;
}

void CHfcCtrlSwitch::Initialize() {
  m_pBmp = nullptr;
  m_pBackBmp = nullptr;
  m_iBackSrcX = m_iBackSrcY = 0;
  m_iStates = 0;
  m_bOnePerState = false;
  m_bHasDisabledFrame = false;
  m_iFrames = 0;
  m_dwPressed = 0;
  m_bSwitchCreated = false;
}

void CHfcCtrlSwitch::Destroy() {
  CHfcControl::Destroy();
  Initialize();
}

int CHfcCtrlSwitch::GetFrameIndex() const {
  if (m_bOnePerState) return m_iValue;
  // State 2 uses frame 4 at rest and frame 5 while pressed.
  return 2 * m_iValue + (m_dwPressed ? 1 : 0);
}

void CHfcCtrlSwitch::DrawBackground(CHfcDrawContext* context) {
  HfcCopyBackground(context, m_rcControl, m_pBackBmp, m_iBackSrcX, m_iBackSrcY);
}

void CHfcCtrlSwitch::DrawFrame(CHfcDrawContext* context) {
  if (!m_pBmp) return;
  // The disabled look sits right after the state frames: for three states that is frame 6, or
  // frame 3 with one frame per state.
  const int disabledFrame = m_bOnePerState ? m_iStates : 2 * m_iStates;
  if (m_bEnabled)
    HfcCopyStripFrame(context, m_rcControl, m_pBmp, GetFrameIndex());
  else if (m_bHasDisabledFrame)
    HfcCopyStripFrame(context, m_rcControl, m_pBmp, disabledFrame);
  else
    HfcCopyStripFrameAlpha(context, m_rcControl, m_pBmp, GetFrameIndex(), m_fDisabledAlpha);
}

void CHfcCtrlSwitch::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  if (m_pBackBmp)
    DrawBackground(context);
  else
    context->ClearRect(&m_rcControl);
  DrawFrame(context);
  if (IsFocused()) DrawFocus(context);
}

void CHfcCtrlSwitch::SetIntValue(int value, bool redraw) {
  // The sign must be read before the value is clipped to 0 .. N - 1, because clipping loses it.
  // The flag also has to be handled ahead of the equality test below, or a press that leaves the
  // state alone would not be redrawn.
  if (m_dwPressed && value >= 0) {
    m_dwPressed = 0;
    if (redraw) m_bDirty = true;
  } else if (!m_dwPressed && value < 0) {
    m_dwPressed = kPressBit;
    if (redraw) m_bDirty = true;
  }
  value = ClipIntValueRange(value);
  if (value == m_iValue) return;
  m_iValue = value;
  if (redraw) m_bDirty = true;
}

bool CHfcCtrlSwitch::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (!m_bEnabled) return false;
  if (!m_pListener) return true;
  // The callback may detach the listener, so the pointer is tested again before it is used further
  // down. A true result means the listener has taken the press, and no capture or edit begins.
  if (m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers) || !m_pListener) return true;
  if (m_bFocusOnClick)
    SetFocus(0);
  else
    ReleaseFocus(nullptr);
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  m_dwPressed = kPressBit;
  m_bDirty = true;
  m_pListener->OnHfcCtrlBeginEdit(this);
  // State 2 is reported as 0x80000002, a negative int, so a listener can tell press from release
  // by the sign.
  if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, static_cast<int>(GetIntValue() | kPressBit));
  return true;
}

bool CHfcCtrlSwitch::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlSwitch::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (!HasMouseCapture()) return false;
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlSwitch::OnHfcMouseLostCapture(CHfcMouse*) {
  // The flag is cleared before the listener is called, so a SetIntValue made from the callback
  // already works on the released look.
  m_dwPressed = 0;
  m_bDirty = true;
  if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, GetIntValue());
  if (m_pListener) m_pListener->OnHfcCtrlEndEdit(this);
  return true;
}

bool CHfcCtrlSwitch::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener) m_pListener->OnHfcCtrlMouseRButtonDown(this, x, y, modifiers);
  return true;
}

bool CHfcCtrlSwitch::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener) m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers);
  return true;
}

bool CHfcCtrlSwitch::OnKeyChar(int character) {
  // A space is ignored while the mouse holds the capture, so the key cannot add a report in the
  // middle of a mouse edit.
  if (m_bSwitchCreated && !HasMouseCapture() && m_pListener && character == ' ')
    m_pListener->OnHfcCtrlIntValueChanged(this, static_cast<int>(GetIntValue() | kPressBit));
  return false;
}
