/*
 * Turns presses, drags, arrow keys and typed text into requests to the listener, and stores the
 * value and text that come back. A press sets the drag mode, captures the mouse and seeds an
 * accumulator; each captured move adds to it, and the value read from it is reported when it
 * differs from the last one. None of this touches m_iValue, which SetIntValue alone changes here.
 * Text entry runs in an edit engine that lives as long as the control, and its text is reported
 * only on Return.
 */
#include "editor/controls/CXBCtrlHorizontalValueBar.h"

#include <algorithm>

#include "editor/controls/XEControlSupport.h"
#include "gui/CHfcBmp.h"
#include "gui/HfcBmpFont.h"
#include "gui/window/HfcInputEvents.h"

namespace {
constexpr uint32_t kSelectionColor = 0x2B0000FFu;
constexpr uint32_t kCursorColor = 0xFF666666u;
constexpr uint32_t kEditTextColor = 0xFF666666u;
}  // namespace

// The engine belongs to the control and calls back into it as its listener. Destroy leaves it
// alone, so the control can be created again.
CXBCtrlHorizontalValueBar::CXBCtrlHorizontalValueBar() : m_pEngine(new CHfcEditTextEngine(this, 1024)) {}

CXBCtrlHorizontalValueBar::~CXBCtrlHorizontalValueBar() {
  if (m_bCreated) Destroy();
  delete m_pEngine;
}

bool CXBCtrlHorizontalValueBar::Create(tagXBCtrlHorizontalValueBarParam* param, int controlId, int subId) {
  return CreateCommon(param, ELevel::kPlain, controlId, subId);
}

bool CXBCtrlHorizontalValueBar::CreateEx(tagXBCtrlHorizontalValueBarParamEx* param, int controlId, int subId) {
  return CreateCommon(param, ELevel::kEx, controlId, subId);
}

bool CXBCtrlHorizontalValueBar::CreateEx2(tagXBCtrlHorizontalValueBarParamEx2* param, int controlId, int subId) {
  return CreateCommon(param, ELevel::kEx2, controlId, subId);
}

// The level tells which record the pointer really addresses. The casts below are unchecked, so it
// must match the type the caller passed in.
bool CXBCtrlHorizontalValueBar::CreateCommon(tagXBCtrlHorizontalValueBarParam* param, ELevel level, int controlId,
                                             int subId) {
  if (!param || !param->backBmp || !param->barBmp) return false;
  auto* ex = level != ELevel::kPlain ? static_cast<tagXBCtrlHorizontalValueBarParamEx*>(param) : nullptr;
  auto* ex2 = level == ELevel::kEx2 ? static_cast<tagXBCtrlHorizontalValueBarParamEx2*>(param) : nullptr;
  if (ex2) m_pFrameBmp = ex2->frameBmp;
  // The long record sizes the control from its frame, the short ones from the background.
  const CHfcBmp* sizing = ex2 && m_pFrameBmp ? m_pFrameBmp : param->backBmp;
  const int width = param->width != 0 ? param->width : sizing->m_width;
  const int height = param->height != 0 ? param->height : sizing->m_height;
  m_iBackSrcX = param->backSrcX;
  m_iBackSrcY = param->backSrcY;
  m_pBackBmp = param->backBmp;
  m_pBarBmp = param->barBmp;
  m_iBarX = param->barX;
  m_iBarY = param->barY;
  m_iBarWidth = param->barWidth != 0 ? param->barWidth : m_pBarBmp->m_width;
  m_iBarHeight = param->barHeight != 0 ? param->barHeight : m_pBarBmp->m_height;
  m_pFontBmp = param->fontBmp;
  m_iDigits = param->digits;
  m_iSigned = param->signedFlag;
  m_iCharWidth = param->charWidth;
  m_iCharHeight = param->charHeight;
  // The font bitmap is one character wide, with the characters stacked vertically, so its height
  // is divided by the number of codes.
  if (m_iCharWidth == 0 && m_pFontBmp) m_iCharWidth = m_pFontBmp->m_width;
  if (m_iCharHeight == 0 && m_pFontBmp) m_iCharHeight = m_pFontBmp->m_height / kHfcBmpFontCodes;
  m_iDispX = param->dispX;
  m_iDispY = param->dispY;
  m_iDispWidth = param->dispWidth != 0 ? param->dispWidth : m_iDigits * m_iCharWidth;
  m_iDispHeight = param->dispHeight != 0 ? param->dispHeight : m_iCharHeight;
  SetMinIntValue(param->minValue, true);
  SetMaxIntValue(param->maxValue, true);
  m_iOriginValue = param->originValue;
  m_fDispDragScale = param->dispDragScale;
  m_fDragResolution = param->dragResolution;
  if (ex) {
    m_fFineDispStep = ex->fineDispStep;
    m_iSpare = ex->spare;
  }
  // Only the longest record carries these; after a shorter one the members keep the values they
  // had.
  if (ex2) {
    m_bProportional = ex2->proportional;
    m_pFont = ex2->font;
    // The strip has to be bound before the font is handed to the engine further down.
    if (m_pFontBmp) HfcBindFontStrip(m_pFont, m_pFontBmp);
    m_dwTextColor = ex2->textColor;
    m_bDispShown = ex2->dispShown;
    m_bMinImage = ex2->minImage;
  }
  m_iDragMode = 0;
  m_fAccumulator = 0;
  m_iLastX = m_iLastY = m_iLastValue = 0;
  m_pEngine->SetDrawParameters(m_pFontBmp, kSelectionColor, kCursorColor, m_iCharWidth, m_iCharHeight, 0);
  if (ex2) {
    m_pEngine->m_bProportional = m_bProportional;
    if (m_bProportional) {
      m_pEngine->m_pFont = m_pFont;
      m_pEngine->m_dwTextColor = m_dwTextColor;
    }
  }
  // The base Create is not called on this path, so the rectangle, the ids and the state flags are
  // set by hand. Without m_bCreated the destructor would skip Destroy.
  HfcSetRect(&m_rcControl, param->x, param->y, param->x + width, param->y + height);
  m_rcUpdate = m_rcControl;
  m_iCtrlId = controlId;
  m_iSubId = subId;
  m_bDirty = true;
  m_bEnabled = true;
  m_bCreated = true;
  return true;
}

void CXBCtrlHorizontalValueBar::Destroy() {
  m_iDragMode = 0;
  m_bEditing = false;
  m_bEnabled = false;
  m_bDirty = false;
  CHfcControl::Destroy();
}

// --- Values ------------------------------------------------------------------------------------

void CXBCtrlHorizontalValueBar::SetIntValue(int value, bool redraw) {
  // std::clamp needs a lower bound not above the upper one. With a minimum of 0 and a maximum of
  // -1 the inner max makes both bounds 0, and the value becomes 0.
  value = std::clamp(value, GetMinIntValue(), std::max(GetMinIntValue(), GetMaxIntValue()));
  if (value == m_iValue) return;
  m_iValue = value;
  if (redraw) m_bDirty = true;
}

void CXBCtrlHorizontalValueBar::SetPtrValue(void* text, bool redraw) {
  if (!text) return;
  // Copies the text, so the caller's buffer need not outlive the call. The text is independent of
  // the integer value; the page has to set both.
  m_text = static_cast<const char*>(text);
  if (redraw) m_bDirty = true;
}

// The bar is easier to hit than it looks, with 2 extra pixels above and 4 below: a bar at y 10 and
// 8 high accepts y from 8 to 21.
bool CXBCtrlHorizontalValueBar::IsBarArea(int x, int y) const {
  return x >= m_iBarX && x < m_iBarX + m_iBarWidth && y >= m_iBarY - 2 && y < m_iBarY + m_iBarHeight + 4;
}

// The area comes from the digits and the character size, not from the stored display size: 4
// digits of 7 pixels give 28 pixels.
bool CXBCtrlHorizontalValueBar::IsDisplayArea(int x, int y) const {
  return x >= m_iDispX && x < m_iDispX + m_iDigits * m_iCharWidth && y >= m_iDispY && y < m_iDispY + m_iCharHeight;
}

// Compares with the last value asked for, not the confirmed one, so a slow confirmation causes no
// repeats. Callers must update m_iLastValue after this call, or nothing would be reported.
void CXBCtrlHorizontalValueBar::Report(int value) {
  if (m_pListener && value != m_iLastValue) m_pListener->OnHfcCtrlIntValueChanged(this, value);
}

int CXBCtrlHorizontalValueBar::AccumulatedValue(float unit) const {
  return XETruncateToRange(m_fAccumulator / unit, m_iMinValue, m_iMaxValue);
}

// --- Text entry ----------------------------------------------------------------------------------

void CXBCtrlHorizontalValueBar::EnterEdit(const char* text) {
  if (m_bEditing) return;
  m_bEditing = true;
  if (text) m_pEngine->SetText(text);
  m_pEngine->SetCursorPosition(m_pEngine->GetLength());
  // With everything selected, the first character typed replaces the old text.
  m_pEngine->SetSelection(0, m_pEngine->GetLength());
  m_pEngine->m_dwTextColor = kEditTextColor;
}

void CXBCtrlHorizontalValueBar::LeaveEdit() {
  if (!m_bEditing) return;
  // Cleared before the focus is released, so that OnKeyLostFocus finds no entry left to end.
  m_bEditing = false;
  ReleaseFocus();
  m_bDirty = true;
}

// Losing the focus drops the typed text without reporting it.
void CXBCtrlHorizontalValueBar::OnKeyLostFocus() {
  if (!m_bEditing) return;
  m_bEditing = false;
  m_bDirty = true;
}

void CXBCtrlHorizontalValueBar::OnHfcEditTextEngineNeedRedrawn(CHfcEditTextEngine*) { m_bDirty = true; }

void CXBCtrlHorizontalValueBar::OnHfcEditTextEngineReturn(CHfcEditTextEngine*) {
  // Reported before the entry ends and straight from the engine. m_text keeps the old text until
  // the page sets the new one.
  if (m_pListener) m_pListener->OnHfcCtrlPtrValueChanged(this, const_cast<char*>(m_pEngine->GetText()));
  LeaveEdit();
}

void CXBCtrlHorizontalValueBar::OnHfcEditTextEngineEsc(CHfcEditTextEngine*) { LeaveEdit(); }

void CXBCtrlHorizontalValueBar::OnIdle(int elapsedMs) {
  if (m_bEditing) m_pEngine->Idle(elapsedMs);
  CHfcControl::OnIdle(elapsedMs);
}

// --- Keys -------------------------------------------------------------------------------------------

bool CXBCtrlHorizontalValueBar::OnKeyDown(int character, int, int modifiers) {
  // Keys are ignored during a drag, so that arrow steps cannot mix with the accumulator.
  if (HasMouseCapture()) return false;
  if (m_bEditing) {
    // Only control codes and 127 go this way. Printable characters reach the engine through
    // OnKeyChar and would otherwise be entered twice.
    if (character < 32 || character == 127) m_pEngine->KeyDown(character, modifiers);
    return false;
  }
  return XEProposeArrowStep(this, character, 1);
}

bool CXBCtrlHorizontalValueBar::OnKeyRepeat(int character, int keyCode, int modifiers) {
  return OnKeyDown(character, keyCode, modifiers);
}

bool CXBCtrlHorizontalValueBar::OnKeyChar(int character) {
  if (!m_bEditing) return false;
  m_pEngine->Input(character);
  return true;
}

// --- Mouse ------------------------------------------------------------------------------------------

void CXBCtrlHorizontalValueBar::TakeFocusPart(int part) {
  if (m_iFocusIndex == part) return;
  if (m_bFocusOnClick)
    SetFocus(part);
  else
    ReleaseFocus(nullptr);
}

bool CXBCtrlHorizontalValueBar::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
  // The first drag step's speed is measured from the press.
  ResetMouseMoveTime();
  // A listener that returns true takes the press over: no focus change, no capture and no drag.
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  if (IsBarArea(x, y)) {
    OnMouseLButtonDownOnTheBar(mouse, x, y, modifiers);
    return true;
  }
  if (IsDisplayArea(x, y)) {
    OnMouseLButtonDownOnTheDisp(mouse, x, y, modifiers);
    return true;
  }
  return false;
}

void CXBCtrlHorizontalValueBar::OnMouseLButtonDownOnTheBar(CHfcMouse*, int x, int y, int) {
  m_iDragMode = 1;
  // Has to precede taking the focus, because ending an entry releases it.
  LeaveEdit();
  TakeFocusPart(kFocusBar);
  SetMouseCapture();
  // The extra 1 gives the maximum its own share of the bar, and 64 bits hold the span of any int
  // range. For 0 to 127 on a bar 256 pixels wide the span is 128, so pixel 100 gives 50 and pixel
  // 255 gives 127.
  const int64_t span = static_cast<int64_t>(m_iMaxValue) - m_iMinValue + 1;
  const int64_t value = m_iMinValue + (m_iBarWidth > 0 ? (x - m_iBarX) * span / m_iBarWidth : 0);
  const int wanted = static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  if (m_pListener && wanted != m_iValue) m_pListener->OnHfcCtrlIntValueChanged(this, wanted);
  m_iLastX = x;
  m_iLastY = y;
  m_iLastValue = wanted;
  // The half puts the accumulator in the middle of the step. At value 50 and resolution 10 it
  // starts at 505, so 5 units up reach 51 and a little more than 5 down reach 49.
  m_fAccumulator = (static_cast<float>(wanted) + 0.5f) * m_fDragResolution;
}

void CXBCtrlHorizontalValueBar::OnMouseLButtonDownOnTheDisp(CHfcMouse* mouse, int x, int y, int modifiers) {
  m_iDragMode = 2;
  TakeFocusPart(kFocusDisplay);
  SetMouseCapture();
  // While text is being entered the engine gets the mouse, in coordinates relative to the display.
  // Mode and capture are already set, so the following moves reach it as well.
  if (m_bEditing) {
    m_pEngine->MouseLButtonDown(mouse, x - m_iDispX, y - m_iDispY, modifiers);
    return;
  }
  m_iLastX = x;
  m_iLastY = y;
  m_iLastValue = m_iValue;
  // Must use the same scale as the division in OnMouseMoveOnTheDisp. Value 20 with scale 2 and
  // resolution 10 gives 405, and 405 / 20 truncates back to 20, so the value does not jump at the
  // first move.
  m_fAccumulator = (static_cast<float>(m_iValue) * m_fDispDragScale + 0.5f) * m_fDragResolution;
}

bool CXBCtrlHorizontalValueBar::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  // On the bar a double click counts as another press, so quick clicking loses none.
  if (IsBarArea(x, y)) {
    OnMouseLButtonDownOnTheBar(mouse, x, y, modifiers);
    return true;
  }
  if (!IsDisplayArea(x, y)) return false;
  OnMouseLButtonDoubleClickOnTheDisp(mouse, x, y, modifiers);
  return true;
}

void CXBCtrlHorizontalValueBar::OnMouseLButtonDoubleClickOnTheDisp(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener) m_pListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, modifiers);
  if (!m_bTextEntryAllowed) return;
  if (m_iFocusIndex != kFocusDisplay) SetFocus(kFocusDisplay);
  EnterEdit(m_text.c_str());
}

bool CXBCtrlHorizontalValueBar::OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) {
  bool result = false;
  if (m_pListener && (IsBarArea(x, y) || IsDisplayArea(x, y))) {
    m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers);
    result = true;
  }
  // The listener hears of plain hovering too, but only a captured move drags, and it does so even
  // outside both areas.
  if (!HasMouseCapture()) return result;
  if (m_iDragMode == 2)
    OnMouseMoveOnTheDisp(mouse, x, y, modifiers);
  else if (m_iDragMode == 1)
    OnMouseMoveOnTheBar(mouse, x, y, modifiers);
  return true;
}

void CXBCtrlHorizontalValueBar::OnMouseMoveOnTheBar(CHfcMouse*, int x, int y, int modifiers) {
  if (x == m_iLastX) return;
  const float dx = static_cast<float>(x - m_iLastX);
  // Read at every step, so that the speed is measured between steps also across Shift drags.
  const float ratio = GetMouseDeltaRatio();
  if (modifiers & kHfcModShift) {
    // With Shift a pixel adds one unit, so at resolution 10 a step takes ten pixels whatever the
    // range.
    m_fAccumulator += dx;
  } else {
    const auto span = static_cast<float>(static_cast<int64_t>(m_iMaxValue) - m_iMinValue + 1);
    // At normal speed the value follows the pointer: with a span of 128 on 256 pixels and
    // resolution 10, 4 pixels add 20 units, or 2 steps. The ratio scales this by the speed of the
    // mouse.
    m_fAccumulator += dx * m_fDragResolution * span / static_cast<float>(m_iBarWidth) * ratio;
  }
  // Only the result is limited, not the accumulator, so a drag past the end has to come back
  // before the value moves again.
  const int value = AccumulatedValue(m_fDragResolution);
  Report(value);
  m_iLastX = x;
  m_iLastY = y;
  m_iLastValue = value;
}

void CXBCtrlHorizontalValueBar::OnMouseMoveOnTheDisp(CHfcMouse* mouse, int x, int y, int modifiers) {
  if (m_bEditing) {
    m_pEngine->MouseMove(mouse, x - m_iDispX, y - m_iDispY, modifiers);
    return;
  }
  if (y == m_iLastY) return;
  // Screen y grows downwards, so this order makes an upward drag raise the value.
  const float dy = static_cast<float>(m_iLastY - y);
  const float ratio = GetMouseDeltaRatio();
  m_fAccumulator += (modifiers & kHfcModShift) ? dy * m_fFineDispStep : dy * m_fDragResolution * ratio;
  const int value = AccumulatedValue(m_fDispDragScale * m_fDragResolution);
  Report(value);
  m_iLastX = x;
  m_iLastY = y;
  m_iLastValue = value;
}

bool CXBCtrlHorizontalValueBar::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers) {
  // A listener that returns true keeps the capture, and with it the drag, alive.
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers)) return true;
  ReleaseMouseCapture();
  return true;
}

bool CXBCtrlHorizontalValueBar::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener) m_pListener->OnHfcCtrlMouseRButtonDown(this, x, y, modifiers);
  return true;
}

bool CXBCtrlHorizontalValueBar::OnHfcMouseLostCapture(CHfcMouse*) {
  // The drag mode ends here and not at the button release, so a capture lost in another way ends
  // it too. A listener that returns true keeps the mode.
  if (!m_pListener || !m_pListener->OnHfcCtrlMouseLostCapture(this)) m_iDragMode = 0;
  return true;
}
