/*
 * Paints a frame bitmap with a line of text in it, and offers mouse presses to the listener before
 * acting on them. Create must succeed before the first Draw, because the frame bitmap it stores
 * gives the size to paint. The full text arrives through SetPtrValue and stays stored as given;
 * GetShownText derives the displayed form on each draw.
 */
#include "editor/controls/XESoundSelector.h"

#include <algorithm>

#include "editor/controls/XEControlSupport.h"
#include "editor/base/FontManager.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/HfcBmpFont.h"

namespace {
tagHfcBmpFontInfo* DefaultFont() {
  FontManager* fonts = FontManager::mInstance;
  return fonts ? fonts->GetBmpFontInfo(FontManager::FontName_Geneva9) : nullptr;
}
}  // namespace

bool XESoundSelector::Create(SXESoundSelector* param, int controlId, int subId) {
  // Emptied before the checks, so even a refused record leaves no old text behind.
  m_text.clear();
  if (!param || !param->frameBmp) return false;
  m_iKind = param->kind;
  m_pFrameBmp = param->frameBmp;
  m_pBackBmp = param->backBmp;
  m_iBackX = param->backX;
  m_iBackY = param->backY;
  m_pFont = param->font ? param->font : DefaultFont();
  m_iTextMargin = param->textMargin;
  m_bStripPrefix = param->stripPrefix;
  m_dwTextColor = param->textColor;
  m_iSubId = subId;
  if (!CHfcControl::Create(param->x, param->y, m_pFrameBmp->m_width, m_pFrameBmp->m_height, controlId)) return false;
  Enable(true);
  return true;
}

void XESoundSelector::SetIntValue(int value, bool redraw) {
  m_iValue = value < GetMinIntValue() || value > GetMaxIntValue() ? -1 : value;
  if (redraw) m_bDirty = true;
}

void XESoundSelector::SetPtrValue(void* text, bool redraw) {
  if (!text) return;
  m_text = static_cast<const char*>(text);
  if (redraw) m_bDirty = true;
}

std::string XESoundSelector::GetShownText() const {
  // In "012: Piano" the colon is at 3, so the text from 5 on, "Piano", is shown. For "12:" the
  // start 4 is cut to the length 3, as substr throws for a start beyond the end.
  const size_t colon = m_text.find(':');
  if (!m_bStripPrefix || colon == std::string::npos) return m_text;
  // The colon and the blank after it go; a colon at the very end leaves nothing.
  return m_text.substr(std::min(colon + 2, m_text.size()));
}

void XESoundSelector::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  if (m_pBackBmp)
    context->CopyBmp(&m_rcControl, m_pBackBmp, m_iBackX, m_iBackY);
  else
    context->ClearRect(&m_rcControl);
  const int left = m_rcControl.left, top = m_rcControl.top;
  const int w = m_pFrameBmp->m_width, h = m_pFrameBmp->m_height;
  if (m_bEnabled)
    context->CopyBmp(left, top, w, h, m_pFrameBmp, 0, 0);
  else
    context->CopyBmpAlpha(left, top, w, h, m_pFrameBmp, m_fDisabledAlpha, 0, 0);
  DrawText(context);
  if (IsFocused()) DrawFocus(context);
}

void XESoundSelector::DrawText(CHfcDrawContext* context) {
  // Stripped on a copy: the stored name stays whole for every later redraw.
  const std::string shown = GetShownText();
  const uint32_t colour = m_bEnabled ? m_dwTextColor : XEFadeColor(m_dwTextColor, m_fDisabledAlpha);
  const int th = m_pFont ? m_pFont->textHeight : 0;
  // Half the spare height goes above the text, and the margin is taken off both sides: a 120-pixel
  // box with margin 6 leaves 108 pixels.
  context->DrawBmpTextProportional(m_rcControl.left + m_iTextMargin, m_rcControl.top + (GetHeight() - th) / 2,
                                   shown.c_str(), GetWidth() - 2 * m_iTextMargin, m_pFont, colour, false);
}

bool XESoundSelector::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  ResetMouseDownCounter();
  // A listener that returns true ends the press here, so the focus is left as it was.
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  ResetMouseMoveTime();
  if (m_bFocusOnClick)
    SetFocus(0);
  else
    ReleaseFocus(nullptr);
  return true;
}

bool XESoundSelector::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers) {
  // The capture is released here only if the listener declines the event.
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers)) return true;
  ReleaseMouseCapture();
  return true;
}
