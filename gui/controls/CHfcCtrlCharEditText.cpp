/*
 * A text field that shows its stored text through a bitmap font and hands typing to an edit
 * engine. EnterEdit loads the engine from the stored text or a given one; keys then go to the
 * engine, which calls back for redraws, Return and Esc. An edited text is only reported to the
 * listener, and m_pText changes when the owner answers with SetPtrValue. Outside editing, step
 * keys propose integer values in the same way. Create must succeed before the field has a text
 * buffer.
 */
#include "gui/controls/CHfcCtrlCharEditText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/HfcBmpFont.h"
#include "gui/window/CHfcKeyFocus.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/HfcInputEvents.h"

// The engine belongs to the control for its whole life; Destroy leaves it alone, so the control
// can be created again.
CHfcCtrlCharEditText::CHfcCtrlCharEditText() : m_pEngine(new CHfcEditTextEngine(this, kEngineCapacity)) {}

CHfcCtrlCharEditText::~CHfcCtrlCharEditText() {
  if (m_bCreated) Destroy();
  delete[] m_pText;
  delete m_pEngine;
}

bool CHfcCtrlCharEditText::Create(tagHfcCtrlCharEditTextParam* param, int controlId, int subId) {
  return CreateCommon(param, ELevel::kPlain, controlId, subId);
}

bool CHfcCtrlCharEditText::CreateEx(tagHfcCtrlCharEditTextParamEx* param, int controlId, int subId) {
  return CreateCommon(param, ELevel::kEx, controlId, subId);
}

bool CHfcCtrlCharEditText::CreateEx2(tagHfcCtrlCharEditTextParamEx2* param, int controlId, int subId) {
  return CreateCommon(param, ELevel::kEx2, controlId, subId);
}

// The level states which record param really points to, and the downcasts depend on it: a wrong
// level would read past the end of a smaller record.
bool CHfcCtrlCharEditText::CreateCommon(tagHfcCtrlCharEditTextParam* param, ELevel level, int controlId, int subId) {
  if (!param || !param->fontBmp || param->rows < 1 || param->columns < 1) return false;
  const bool extended = level != ELevel::kPlain;
  auto* ex = static_cast<tagHfcCtrlCharEditTextParamEx*>(extended ? param : nullptr);
  auto* ex2 = static_cast<tagHfcCtrlCharEditTextParamEx2*>(level == ELevel::kEx2 ? param : nullptr);

  m_pFontBmp = param->fontBmp;
  m_pBackBmp = param->backBmp;
  m_pFrameBmp = param->frameBmp;
  m_iBackSrcX = param->backSrcX;
  m_iBackSrcY = param->backSrcY;
  // The font bitmap is a vertical strip with one cell for each code, so a missing cell height is
  // the strip height divided by the number of codes.
  m_iGlyphWidth = param->glyphWidth > 0 ? param->glyphWidth : m_pFontBmp->m_width;
  m_iGlyphHeight = param->glyphHeight > 0 ? param->glyphHeight : m_pFontBmp->m_height / kHfcBmpFontCodes;
  m_iRows = param->rows;
  m_iColumns = param->columns;
  // The extended records leave the key step as it was and supply a coarse and a fine step instead.
  if (!extended) m_iKeyStep = param->keyStep;
  m_dwBackFillColor = param->backFillColor;
  // Ten columns of 8 pixels give 80, or 81 for the extended levels. A proportional font replaces
  // this below: with a 'W' advance of 9 it is 10 x 9 - 1 = 89.
  int defaultWidth = m_iGlyphWidth * m_iColumns + (extended ? 1 : 0);
  if (ex) {
    m_dCoarseStep = ex->coarseStep;
    m_dFineStep = ex->fineStep;
  }
  if (ex2) {
    m_bProportional = ex2->proportional;
    m_pFont = ex2->font;
    m_dwTextColor = ex2->textColor;
    if (m_bProportional && m_pFont) {
      // The advance of 'W' stands in for the cell width, as proportional glyphs have no common
      // one.
      m_iGlyphWidth = m_pFont->advances[static_cast<unsigned char>('W')];
      HfcBindFontStrip(m_pFont, m_pFontBmp);
      defaultWidth = m_iColumns * m_iGlyphWidth - 1;
    }
  }

  // Two rows of 10 columns take 2 x 11 = 22 bytes, zeroed by the empty parentheses. The old buffer
  // is freed only after this allocation has succeeded.
  const size_t textSize = static_cast<size_t>(m_iRows) * static_cast<size_t>(m_iColumns + 1);
  char* text = new (std::nothrow) char[textSize]();
  if (!text) {
    m_bCreated = false;
    return false;
  }
  delete[] m_pText;
  m_pText = text;
  m_bEditing = false;
  m_iDragAccumulator = m_iLastReported = 0;

  const int width = param->width ? param->width : defaultWidth;
  const int height = param->height ? param->height : m_iGlyphHeight * m_iRows;
  CHfcControl::Create(param->x, param->y, width, height, controlId);
  // Must follow the base Create, which sets both rectangles anew. The margin grows the update
  // rectangle, so a field spanning 10 .. 90 draws its background over 7 .. 93.
  if (extended) SetFocusMergin(3);
  m_iSubId = subId;
  SetMinIntValue(param->intMin, true);
  SetMaxIntValue(param->intMax, true);

  if (!extended)
    m_pEngine->SetDrawParameters(m_pFontBmp, 0xFF3F3F7Fu, 0xFFFFFFFFu, m_iGlyphWidth, m_iGlyphHeight, m_iColumns);
  else
    m_pEngine->SetDrawParameters(m_pFontBmp, param->selectionColor, ex->cursorColor, m_iGlyphWidth, m_iGlyphHeight,
                                 ex2 ? m_iColumns : 0);
  if (ex2) {
    m_pEngine->m_bProportional = m_bProportional;
    if (m_bProportional) {
      m_pEngine->m_pFont = m_pFont;
      m_pEngine->m_dwTextColor = m_dwTextColor;
    }
  }

  m_bDirty = true;
  m_bEnabled = true;
  if (extended) {
    m_bFocusOnClick = true;
    m_bExtended = true;
  }
  return true;
}

void CHfcCtrlCharEditText::Destroy() {
  // Editing ends first, without reporting the text, while the control is still created and can
  // give its focus back.
  if (m_bEditing) EndEdit();
  if (CHfcKey* key = CHfcKey::sm_pInstance; key && key->GetHolder() == KeySelf()) key->OnKeyLostFocus();
  delete[] m_pText;
  // Drawing, SetPtrValue and EnterEdit test this pointer, so it must not keep the freed address.
  m_pText = nullptr;
  CHfcControl::Destroy();
}

// --- Editing ----------------------------------------------------------------------------------------

bool CHfcCtrlCharEditText::EnterEdit(const char* text) {
  if (m_iFocusIndex != 1) SetFocus(1);
  // A second call while editing keeps the text typed so far; it only asks for the focus again if
  // that was lost.
  if (m_bEditing) return false;
  m_bEditing = true;
  m_pEngine->SetText(text ? text : (m_pText ? m_pText : ""));
  m_pEngine->SetCursorPosition(m_pEngine->GetLength());
  return true;
}

void CHfcCtrlCharEditText::EndEdit() {
  // Cleared before the focus goes, so that an OnKeyLostFocus caused by the release finds no edit
  // and neither ends it twice nor reports the text.
  m_bEditing = false;
  SetFocus(-1);
  m_bDirty = true;
}

void CHfcCtrlCharEditText::LeaveEdit() {
  if (m_bEditing) EndEdit();
}

bool CHfcCtrlCharEditText::ConfirmEdit() {
  if (!m_bEditing) return false;
  // Takes the same path as the Return key, so the listener cannot tell the two apart.
  OnHfcEditTextEngineReturn(m_pEngine);
  return true;
}

void CHfcCtrlCharEditText::SetSelection(int start, int end) {
  if (m_bEditing) m_pEngine->SetSelection(start, end);
}

void CHfcCtrlCharEditText::SetSelectionAll() {
  if (m_bEditing) m_pEngine->SetSelection(0, m_pEngine->GetLength());
}

void CHfcCtrlCharEditText::SetCursorPos(int position, int) { m_pEngine->SetCursorPosition(position); }

void CHfcCtrlCharEditText::DeleteSelection() { m_pEngine->DeleteSelection(); }

void CHfcCtrlCharEditText::OnHfcEditTextEngineNeedRedrawn(CHfcEditTextEngine*) { m_bDirty = true; }

void CHfcCtrlCharEditText::OnHfcEditTextEngineReturn(CHfcEditTextEngine*) {
  // The pointer leads into the engine's own text, not to m_pText. Editing is still on during the
  // call, so the listener may end it itself, hence the test that follows.
  if (m_pListener) m_pListener->OnHfcCtrlPtrValueChanged(this, const_cast<char*>(m_pEngine->GetText()));
  if (m_bEditing) EndEdit();
}

void CHfcCtrlCharEditText::OnHfcEditTextEngineEsc(CHfcEditTextEngine*) {
  // Esc drops the edit: nothing is reported, and the field shows its stored text again.
  if (m_bEditing) EndEdit();
}

void CHfcCtrlCharEditText::OnKeyLostFocus() {
  if (m_bEditing) {
    // Here the edit ends before the report, the reverse of Return. The engine keeps its text after
    // EndEdit, so it can still be passed on. With m_bLostFocusCancels set, losing the focus acts
    // like Esc.
    EndEdit();
    if (!m_bLostFocusCancels && m_pListener)
      m_pListener->OnHfcCtrlPtrValueChanged(this, const_cast<char*>(m_pEngine->GetText()));
  }
  CHfcMouse::SetCursorById(0);
}

void CHfcCtrlCharEditText::SetPtrValue(void* value, bool redraw) {
  const char* text = value ? static_cast<const char*>(value) : "";
  if (m_pText) {
    // With 10 columns a text of 14 characters is cut to 10, and its terminator lands at index 10,
    // the last byte of a one-row buffer. A running edit gets the uncut text.
    const size_t length = std::min(std::strlen(text), static_cast<size_t>(m_iColumns));
    std::memcpy(m_pText, text, length);
    m_pText[length] = 0;
  }
  if (m_bEditing) m_pEngine->SetText(text);
  if (redraw) m_bDirty = true;
}

// --- Keys ---------------------------------------------------------------------------------------------

bool CHfcCtrlCharEditText::OnValueKey(int character) {
  const int current = GetIntValue();
  // Computed in 64 bits, so a step near the limits of int cannot overflow before it is clamped.
  int64_t value = current;
  if (character == 28 || character == 31)
    value -= m_iKeyStep;
  else if (character == 29 || character == 30)
    value += m_iKeyStep;
  else
    return false;  // not the field's outside editing: it goes on to the window we sit in (the host's shortcuts)
  // std::clamp needs ordered bounds; a maximum below the minimum is raised to it. With value 98,
  // step 5 and maximum 100 the proposal is 100.
  value = std::clamp<int64_t>(value, GetMinIntValue(), std::max<int64_t>(GetMinIntValue(), GetMaxIntValue()));
  // The control's own value stays unchanged until the owner sets it. At a limit nothing is
  // proposed, yet the key still counts as handled.
  if (value != current && m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, static_cast<int>(value));
  return true;
}

bool CHfcCtrlCharEditText::OnKeyDown(int character, int, int modifiers) {
  // A key during a drag would fight the drag: swallowed.
  if (HasMouseCapture()) return true;
  if (m_bEditing) {
    if ((modifiers & kHfcModCommand) && character >= 32 && character < 127) {
      // The character of this key may still arrive in OnKeyChar; the flag makes that call discard
      // it instead of typing it.
      m_bShortcutChar = true;
      if (character == 'a' || character == 'A') SetSelectionAll();
    } else if (character < 32 || character == 127) {
      // Only control codes are passed on here. Printable keys are swallowed and enter the text
      // through OnKeyChar, otherwise they would be typed twice.
      m_pEngine->KeyDown(character, modifiers);
    }
    return true;
  }
  return OnValueKey(character);
}

bool CHfcCtrlCharEditText::OnKeyRepeat(int character, int keyCode, int modifiers) {
  return OnKeyDown(character, keyCode, modifiers);
}

bool CHfcCtrlCharEditText::OnKeyChar(int character) {
  // Read and cleared in one step, even outside editing, so a shortcut suppresses one character at
  // most.
  const bool shortcut = std::exchange(m_bShortcutChar, false);
  if (!m_bEditing) return false;
  if (!HasMouseCapture() && !shortcut) m_pEngine->Input(character);
  return true;
}

// --- Drawing ------------------------------------------------------------------------------------------

void CHfcCtrlCharEditText::DrawBackground(CHfcDrawContext* context) {
  // The update rectangle includes the focus margin, so old focus marks are wiped too; a background
  // bitmap is laid out from that outer corner.
  tagHfcRect area = m_rcUpdate;
  const int w = area.right - area.left, h = area.bottom - area.top;
  context->ClearRect(&area);
  if (m_pBackBmp) {
    context->CopyBmp(area.left, area.top, w, h, m_pBackBmp, m_iBackSrcX, m_iBackSrcY);
  } else if (m_dwBackFillColor != 0) {
    context->SetBrushColor(m_dwBackFillColor);
    context->FillRect(area.left, area.top, w, h);
  }
  // The frame lies over the background and is the only part of it that fades when disabled.
  if (m_pFrameBmp) {
    if (m_bEnabled)
      context->CopyBmp(area.left, area.top, w, h, m_pFrameBmp, 0, 0);
    else
      context->CopyBmpAlpha(area.left, area.top, w, h, m_pFrameBmp, m_fDisabledAlpha, 0, 0);
  }
}

void CHfcCtrlCharEditText::DrawText(CHfcDrawContext* context) {
  if (!m_pText) return;
  const int left = m_rcControl.left, top = m_rcControl.top;
  if (m_bProportional && m_pFont) {
    const int textWidth = HfcGetBmpTextWidth(m_pFont, m_pText);
    int x = left;
    // In a field 100 wide, a text 60 wide starts 40 from the left for alignment 2 and 20 for
    // alignment 1.
    if (m_pEngine->m_iAlignment == 2)
      x = m_rcControl.right - textWidth;
    else if (m_pEngine->m_iAlignment == 1)
      x = left + (GetWidth() - textWidth) / 2;
    uint32_t color = m_dwTextColor;
    if (!m_bEnabled) {
      // Only the top byte is scaled: an alpha of 255 at factor 0.5 becomes 127, with the colour
      // bits unchanged.
      const auto alpha = static_cast<uint32_t>(static_cast<float>(color >> 24) * m_fDisabledAlpha);
      color = (alpha << 24) | (color & 0x00FFFFFFu);
    }
    context->DrawBmpTextProportional(x, top, m_pText, GetWidth(), m_pFont, color, false);
    return;
  }
  // A control lower than one glyph cuts the cell instead of drawing below its own rectangle.
  const int cellHeight = std::min(m_iGlyphHeight, GetHeight());
  for (int row = 0; row < m_iRows; ++row) {
    for (int column = 0; column < m_iColumns; ++column) {
      // The mask keeps the code within 0 .. 127. Code 65 with glyphs 16 high is read from y = 1040
      // of the strip.
      const int code = static_cast<unsigned char>(m_pText[row * m_iColumns + column]) & 0x7F;
      const int x = left + column * m_iGlyphWidth, y = top + row * cellHeight;
      if (m_bEnabled)
        context->CopyBmp(x, y, m_iGlyphWidth, cellHeight, m_pFontBmp, 0, code * m_iGlyphHeight);
      else
        context->CopyBmpAlpha(x, y, m_iGlyphWidth, cellHeight, m_pFontBmp, m_fDisabledAlpha, 0, code * m_iGlyphHeight);
    }
  }
}

void CHfcCtrlCharEditText::Draw(CHfcDrawContext* context) {
  if (!m_bVisible || !context) return;
  DrawBackground(context);
  // While editing, the engine's text replaces the stored one, drawn as a single line one glyph
  // high.
  if (m_bEditing)
    m_pEngine->Draw(context, m_rcControl.left, m_rcControl.top, GetWidth(), m_iGlyphHeight);
  else
    DrawText(context);
  if (IsFocused()) DrawFocus(context);
}

void CHfcCtrlCharEditText::Erase(CHfcDrawContext* context) {
  if (!context) return;
  context->ClearRect(&m_rcControl);
  DrawBackground(context);
}

void CHfcCtrlCharEditText::OnIdle(int elapsedMs) {
  // The engine runs first, so a redraw it asks for is picked up by the Update of the same idle.
  if (m_bEditing) m_pEngine->Idle(elapsedMs);
  Update(false, false);
}

void CHfcCtrlCharEditText::Hide(bool redraw) {
  CHfcControl::Hide(redraw);
  // Updates at once instead of waiting for the next idle.
  if (redraw) Update(false, true);
}

// The base Disable is not virtual, so a call through a CHfcControl pointer does not reach this
// immediate update.
void CHfcCtrlCharEditText::Disable(bool redraw) {
  CHfcControl::Disable(redraw);
  if (redraw) Update(false, true);
}
