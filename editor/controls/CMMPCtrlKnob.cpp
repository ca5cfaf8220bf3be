/*
 * Handles a knob that is dragged, stepped with the arrow keys or typed into. A press records the
 * starting value and captures the mouse; moves add to an accumulator and propose values from it
 * until the capture is lost. The plain form counts in whole units, the extended forms in
 * fractional value steps that shrink when the mouse moves slowly. Text entry borrows an engine
 * that receives keys and mouse input while editing is open, and the finished text goes to the
 * listener, which has to turn it into a value.
 */
#include "editor/controls/CMMPCtrlKnob.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "editor/controls/XEControlSupport.h"
#include "gui/CHfcBmp.h"
#include "gui/HfcBmpFont.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/HfcInputEvents.h"

namespace {
// The glyph strip shows plus and minus at these codes.
constexpr char kGlyphMinus = 4;
constexpr char kGlyphPlus = 2;
}  // namespace

// The engine is owned by the knob for its whole life; Destroy leaves it alone, so the control can
// be created again.
CMMPCtrlKnob::CMMPCtrlKnob() : m_pEngine(new CHfcEditTextEngine(this, 1024)) {}

CMMPCtrlKnob::~CMMPCtrlKnob() {
  if (m_bCreated) Destroy();
  delete m_pEngine;
}

bool CMMPCtrlKnob::Create(tagMMPCtrlKnobParam* param, int controlId, int subId) {
  // The cover is required because it supplies the default size. The knob picture may be missing,
  // and then its area is empty and no press hits it.
  if (!param || !param->coverBmp) return false;
  CopySharedFields(*param);
  m_pKnobBmp = param->knobBmp;
  m_iKnobX = param->knobX;
  m_iKnobY = param->knobY;
  m_iKnobWidth = m_pKnobBmp ? m_pKnobBmp->m_width : 0;
  m_iKnobHeight = m_pKnobBmp ? m_pKnobBmp->m_height : 0;
  m_pCoverBmp = param->coverBmp;
  const int width = param->width != 0 ? param->width : m_pCoverBmp->m_width;
  const int height = param->height != 0 ? param->height : m_pCoverBmp->m_height;
  m_iPixelsPerStep = param->pixelsPerStep;
  m_bExtended = false;
  FinishCreate(param->x, param->y, width, height, controlId, subId);
  return true;
}

void CMMPCtrlKnob::FinishCreate(int x, int y, int width, int height, int controlId, int subId) {
  HfcSetRect(&m_rcControl, x, y, x + width, y + height);
  m_rcUpdate = m_rcControl;
  m_iCtrlId = controlId;
  m_iSubId = subId;
  m_bDirty = true;
  m_bEnabled = true;
  m_bCreated = true;
}

bool CMMPCtrlKnob::CreateEx(tagMMPCtrlKnobParamEx* param, int controlId, int subId) {
  // Create has to run first: it writes the plain drag setting and clears the extended flag, and
  // both are replaced below.
  if (!param || !Create(param, controlId, subId)) return false;
  // The extended forms drag by value steps, not by pixels per step.
  m_iPixelsPerStep = 10;
  m_fDragStep = param->dragStep;
  m_fFineDragStep = param->fineDragStep;
  m_iKeyStep = param->keyStep;
  m_bExtended = true;
  return true;
}

bool CMMPCtrlKnob::CreateEx2(tagMMPCtrlKnobParamEx2* param, int controlId, int subId) {
  // CreateEx rejects a null record, so the fields below are read only from a real one.
  if (!CreateEx(param, controlId, subId)) return false;
  m_bProportional = param->proportional;
  m_pFont = param->font;
  m_dwTextColor = param->textColor;
  if (m_bProportional) {
    m_pEngine->m_bProportional = true;
    m_pEngine->m_pFont = m_pFont;
    m_pEngine->m_dwTextColor = m_dwTextColor;
  }
  return true;
}

int CMMPCtrlKnob::GlyphStripWidth() const { return m_pGlyphBmp->m_width; }

// The strip stacks one cell per character code, so its height divided by the number of codes is
// the height of one glyph.
int CMMPCtrlKnob::GlyphStripCellHeight() const { return m_pGlyphBmp->m_height / kHfcBmpFontCodes; }

// One byte is added for the terminator, so a length of 8 allocates 9. A negative length still
// gives an empty string, which counts as having a text.
void CMMPCtrlKnob::AllocateText(int length) { m_text.assign(static_cast<size_t>(std::max(length, 0)) + 1, '\0'); }

void CMMPCtrlKnob::Destroy() {
  m_bEditing = false;
  m_iPressArea = 0;
  // With the buffer gone, SetPtrValue and EnterEdit do nothing until AllocateText is called again.
  m_text.clear();
  CHfcControl::Destroy();
}

// --- Values ------------------------------------------------------------------------------------

void CMMPCtrlKnob::SetIntValue(int value, bool redraw) {
  // Raising the upper limit to at least the lower one keeps std::clamp valid for a reversed range.
  value = std::clamp(value, GetMinIntValue(), std::max(GetMinIntValue(), GetMaxIntValue()));
  if (value == m_iValue) return;
  m_iValue = value;
  if (redraw) m_bDirty = true;
}

void CMMPCtrlKnob::SetModValue(int value, bool redraw) {
  value = std::clamp(value, GetMinIntValue(), std::max(GetMinIntValue(), GetMaxIntValue()));
  if (value == m_iModValue) return;
  m_iModValue = value;
  if (redraw) m_bDirty = true;
}

void CMMPCtrlKnob::SetPtrValue(void* text, bool redraw) {
  if (!text || m_text.empty()) return;
  const auto* source = static_cast<const char*>(text);
  const size_t length = m_text.size() - 1;
  // strncpy adds no terminator when the source is too long, hence the explicit one below. A 5-byte
  // buffer keeps "1234" of "12345".
  std::strncpy(m_text.data(), source, length);
  m_text[length] = '\0';
  // An open entry is replaced with the full source, not the shortened copy.
  if (m_bEditing) m_pEngine->SetText(source);
  if (redraw) m_bDirty = true;
}

void CMMPCtrlKnob::SetBackBmp(CHfcBmp* bmp, bool redraw) {
  m_pCoverBmp = bmp;
  m_bDirty = redraw;
}

float CMMPCtrlKnob::ValueToAngle(int value) const {
  const int minValue = m_iMinValue, maxValue = m_iMaxValue;
  // The subtraction is done in 64 bits because the ends of a very wide range could overflow an
  // int. The range must not be empty, since its span is the divisor below.
  const auto offset = static_cast<float>(static_cast<int64_t>(value) - minValue);
  const auto span = static_cast<float>(static_cast<int64_t>(maxValue) - minValue);
  return m_fStartAngle + offset * (m_fEndAngle - m_fStartAngle) / span;
}

bool CMMPCtrlKnob::IsKnobArea(int x, int y) const {
  return x >= m_iKnobX && x < m_iKnobX + m_iKnobWidth && y >= m_iKnobY && y < m_iKnobY + m_iKnobHeight;
}

bool CMMPCtrlKnob::IsDisplayArea(int x, int y) const {
  // The text area is as wide as its character count times the glyph width, and like the knob area
  // it excludes its right and bottom edges.
  return x >= m_iTextX && x < m_iTextX + m_iTextLength * m_iGlyphWidth && y >= m_iTextY &&
         y < m_iTextY + m_iGlyphHeight;
}

// --- Text entry ----------------------------------------------------------------------------------

void CMMPCtrlKnob::EnterEdit(const char* text) {
  // A knob without a text buffer cannot be edited.
  if (m_text.empty()) return;
  if (m_iFocusIndex != 1) SetFocus(1);
  // A second call while editing keeps what has been typed so far.
  if (m_bEditing) return;
  m_bEditing = true;
  if (text) m_pEngine->SetText(text);
  m_pEngine->SetCursorPosition(m_pEngine->GetLength());
}

void CMMPCtrlKnob::LeaveEdit() { CloseEdit(true); }

void CMMPCtrlKnob::CloseEdit(bool release) {
  if (!m_bEditing) return;
  // Cleared before the focus is given up, so an OnKeyLostFocus caused by SetFocus finds no open
  // entry and returns at once.
  m_bEditing = false;
  if (release) SetFocus(-1);
  m_bDirty = true;
}

void CMMPCtrlKnob::OnHfcEditTextEngineNeedRedrawn(CHfcEditTextEngine*) { m_bDirty = true; }

void CMMPCtrlKnob::OnHfcEditTextEngineReturn(CHfcEditTextEngine*) {
  // The glyph strip's plus and minus become the characters the page's parser reads.
  std::string text = m_pEngine->GetText() ? m_pEngine->GetText() : "";
  if (!text.empty() && text[0] == kGlyphMinus)
    text[0] = '-';
  else if (!text.empty() && text[0] == kGlyphPlus)
    text[0] = '+';
  // The listener gets a local buffer that lives only until this function returns, so it must copy
  // what it wants to keep. The knob's own value is not touched here.
  if (m_pListener) m_pListener->OnHfcCtrlPtrValueChanged(this, text.data());
  LeaveEdit();
}

void CMMPCtrlKnob::OnHfcEditTextEngineEsc(CHfcEditTextEngine*) { LeaveEdit(); }

void CMMPCtrlKnob::OnIdle(int elapsedMs) {
  if (m_bEditing) m_pEngine->Idle(elapsedMs);
  CHfcControl::OnIdle(elapsedMs);
}

// --- Keys -------------------------------------------------------------------------------------------

bool CMMPCtrlKnob::OnKeyDown(int character, int, int modifiers) {
  // Keys are ignored during a drag, so an arrow step cannot compete with the value being dragged.
  if (HasMouseCapture()) return false;
  if (m_bEditing) {
    // Only control codes and delete go to the engine here; printable characters reach it through
    // OnKeyChar, and passing them on here too would enter them twice.
    if (character < 32 || character == 127) m_pEngine->KeyDown(character, modifiers);
    return false;
  }
  return XEProposeArrowStep(this, character, m_bExtended ? m_iKeyStep : 1);
}

bool CMMPCtrlKnob::OnKeyRepeat(int character, int keyCode, int modifiers) {
  return OnKeyDown(character, keyCode, modifiers);
}

bool CMMPCtrlKnob::OnKeyChar(int character) {
  if (!m_bEditing) return false;
  m_pEngine->Input(character);
  return true;
}

// The focus is already gone, so the entry closes without releasing it again and the typed text is
// dropped.
void CMMPCtrlKnob::OnKeyLostFocus() { CloseEdit(false); }

// --- Mouse ------------------------------------------------------------------------------------------

bool CMMPCtrlKnob::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
  if (!IsKnobArea(x, y) && !IsDisplayArea(x, y)) return false;
  // The listener gets the press first; if it consumes it, no drag or text entry starts.
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  if (m_bExtended)
    OnLButtonDownEx(mouse, x, y, modifiers);
  else
    OnLButtonDown(mouse, x, y, modifiers);
  return true;
}

void CMMPCtrlKnob::CaptureForDrag() {
  // The capture is what keeps a drag alive: both move handlers give up without it.
  SetMouseCapture();
  if (m_bFocusOnClick)
    SetFocus(0);
  else
    ReleaseFocus(nullptr);
}

bool CMMPCtrlKnob::OnLButtonDown(CHfcMouse*, int x, int y, int) {
  m_iPressArea = 1;
  m_iDragValue = m_iValue;
  // The value sits in the middle of its step, so a step takes the same distance either way.
  m_iDragAccumulator = static_cast<int64_t>(m_iValue) * m_iPixelsPerStep + m_iPixelsPerStep / 2;
  m_ptLast = tagHfcPoint{x, y};
  CaptureForDrag();
  return true;
}

bool CMMPCtrlKnob::OnLButtonDownEx(CHfcMouse* mouse, int x, int y, int modifiers) {
  m_iPressArea = IsKnobArea(x, y) ? 1 : 2;
  m_dwExLastMoveTime = CurrentTimeMs();
  // While text is being edited, a press inside it goes to the engine, shifted to the text's own
  // origin. A press on the knob outside the text closes the entry and starts a drag.
  if (m_bEditing) {
    if (IsDisplayArea(x, y)) {
      m_pEngine->MouseLButtonDown(mouse, x - m_iTextX, y - m_iTextY, modifiers);
      SetMouseCapture();
      return true;
    }
    CloseEdit(true);
  }
  m_iDragValue = m_iValue;
  // Kept as a float so that movements smaller than one value step add up across several moves.
  m_fDragAccumulator = static_cast<float>(m_iValue);
  m_ptLast = tagHfcPoint{x, y};
  CaptureForDrag();
  return true;
}

bool CMMPCtrlKnob::OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, modifiers)) return true;
  EnterEdit(m_text.empty() ? nullptr : m_text.data());
  // The extended forms open with the whole text selected; the plain form leaves the cursor at its
  // end.
  if (m_bExtended && m_bEditing) m_pEngine->SetSelection(0, m_pEngine->GetLength());
  return true;
}

bool CMMPCtrlKnob::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  ReleaseMouseCapture();
  return true;
}

bool CMMPCtrlKnob::OnHfcMouseLostCapture(CHfcMouse* mouse) {
  if (m_bEditing) m_pEngine->MouseLostCapture(mouse);
  // The drag ends here, not in the button-up handler, so losing the capture for another reason
  // stops it as well.
  m_iPressArea = 0;
  if (m_pListener) m_pListener->OnHfcCtrlMouseLostCapture(this);
  return false;
}

bool CMMPCtrlKnob::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener) m_pListener->OnHfcCtrlMouseRButtonDown(this, x, y, modifiers);
  return true;
}

bool CMMPCtrlKnob::OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) {
  bool told = false;
  // Moves outside both areas are not reported to the listener, but a drag in progress still
  // follows them below.
  if (m_pListener && (IsKnobArea(x, y) || IsDisplayArea(x, y))) {
    m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers);
    told = true;
  }
  if (m_iPressArea != 1 && m_iPressArea != 2) return told;
  return m_bExtended ? OnMoveEx(mouse, x, y, modifiers) : OnMove(mouse, x, y, modifiers);
}

bool CMMPCtrlKnob::OnMove(CHfcMouse*, int x, int y, int modifiers) {
  if (!HasMouseCapture()) return false;
  const int perPixel = (modifiers & kHfcModShift) ? 1 : m_iPixelsPerStep;
  // Moving up raises the value, since y grows downwards. With 10 per step and value 5 the
  // accumulator starts at 55: one plain pixel up makes 65, value 6, while with Shift it takes 5
  // pixels to reach 60.
  m_iDragAccumulator += static_cast<int64_t>(m_ptLast.y - y) * perPixel;
  if (m_iPixelsPerStep > 0) {
    const int64_t steps = m_iDragAccumulator / m_iPixelsPerStep;
    const int value =
        static_cast<int>(std::clamp<int64_t>(steps, GetMinIntValue(), std::max(GetMinIntValue(), GetMaxIntValue())));
    ProposeIntValue(value, m_iDragValue);
  }
  m_ptLast = tagHfcPoint{x, y};
  return true;
}

bool CMMPCtrlKnob::OnMoveEx(CHfcMouse* mouse, int x, int y, int modifiers) {
  if (!HasMouseCapture()) return false;
  if (m_bEditing) {
    m_pEngine->MouseMove(mouse, x - m_iTextX, y - m_iTextY, modifiers);
    return true;
  }
  const int dy = m_ptLast.y - y;
  // Sideways moves leave the time stamp alone, so the elapsed time is measured between vertical
  // moves.
  if (dy != 0) {
    const float step = (modifiers & kHfcModShift) ? m_fFineDragStep : m_fDragStep;
    const uint32_t now = CurrentTimeMs();
    // Unsigned subtraction stays correct when the millisecond counter wraps round to 0.
    const uint32_t elapsed = now - m_dwExLastMoveTime;
    m_dwExLastMoveTime = now;
    float factor = 1.0f;
    // Up to 100 ms between moves counts in full. At 200 ms the factor is 50 / 200 = 0.25, and at
    // 1600 ms it reaches 0.03125, the value then held for longer pauses.
    if (elapsed > 1600)
      factor = 0.03125f;
    else if (elapsed > 100)
      factor = 50.0f / static_cast<float>(elapsed);
    // Four pixels at a step of 0.5 after 200 ms add 4 * 0.5 * 0.25 = 0.5, so two such moves change
    // the value by one.
    m_fDragAccumulator += static_cast<float>(dy) * step * factor;
    const int value = XETruncateToRange(m_fDragAccumulator, GetMinIntValue(), GetMaxIntValue());
    ProposeIntValue(value, m_iDragValue);
  }
  m_ptLast = tagHfcPoint{x, y};
  return true;
}
