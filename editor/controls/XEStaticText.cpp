#include "editor/controls/XEStaticText.h"

#include <algorithm>

#include "editor/controls/XEControlSupport.h"
#include "gui/CHfcDrawContext.h"
#include "gui/HfcBmpFont.h"

bool XEStaticText::Create(SXEStaticText* param, int controlId, int subId) {
  if (!param || (param->height == 0 && !param->font)) return false;
  m_pBackBmp = param->backBmp;
  m_iBackX = param->backX;
  m_iBackY = param->backY;
  m_pFont = param->font;
  m_text = param->text ? param->text : "";
  m_dwTextColor = param->textColor;
  m_iHAlign = param->hAlign;
  m_iHOffset = param->hOffset;
  m_iVAlign = param->vAlign;
  m_iVOffset = param->vOffset;
  m_iSubId = subId;
  const int height = param->height != 0 ? param->height : m_pFont->cellHeight;
  return CHfcControl::Create(param->x, param->y, param->width, height, controlId);
}

void XEStaticText::SetPtrValue(void* text, bool) {
  if (!text) return;
  m_text = static_cast<const char*>(text);
  m_bDirty = true;
}

bool XEStaticText::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  return m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers);
}

void XEStaticText::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  const int w = GetWidth(), h = GetHeight();
  int rows = h;
  // A centred text moved down by its offset may reach below the box: repaint that far too.
  if (m_iVAlign == 1 && m_pFont) rows = std::max(h, h + (h - m_pFont->textHeight) / 2 + m_iVOffset);
  if (m_pBackBmp)
    context->CopyBmp(m_rcControl.left, m_rcControl.top, w, rows, m_pBackBmp, m_iBackX, m_iBackY);
  else
    context->ClearRect(m_rcControl.left, m_rcControl.top, w, rows);
  DrawText(context);
}

void XEStaticText::TextPlacement(int* x, int* y, int* width) const {
  const int w = GetWidth(), h = GetHeight();
  const int tw = HfcGetBmpTextWidth(m_pFont, m_text.c_str());
  const int th = m_pFont ? m_pFont->textHeight : 0;
  switch (m_iHAlign) {
    case 0: *x = m_iHOffset, *width = w - m_iHOffset; break;
    case 1: *x = (w - tw) / 2 + m_iHOffset, *width = w; break;
    case 2: *x = w - m_iHOffset - tw, *width = w - m_iHOffset; break;
    default: *x = 0, *width = w; break;
  }
  switch (m_iVAlign) {
    case 0: *y = m_iVOffset; break;
    case 1: *y = (h - th) / 2 + m_iVOffset; break;
    case 2: *y = h - th - m_iVOffset; break;
    default: *y = 0; break;
  }
  *x = std::max(*x, 0);
  *y = std::max(*y, 0);
}

void XEStaticText::DrawText(CHfcDrawContext* context) {
  int x = 0, y = 0, width = 0;
  TextPlacement(&x, &y, &width);
  const uint32_t colour = m_bEnabled ? m_dwTextColor : XEFadeColor(m_dwTextColor, m_fDisabledAlpha);
  context->DrawBmpTextProportional(m_rcControl.left + x, m_rcControl.top + y, m_text.c_str(), width, m_pFont, colour,
                                   false);
}
