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

std::vector<int> XEStaticText::Advances(int room) const {
  std::vector<int> advances;
  if (!m_pFont) return advances;
  int width = 0;
  for (unsigned char c : m_text) {
    advances.push_back(c < kHfcBmpFontCodes ? m_pFont->advances[c] : 0);
    width += advances.back();
  }
  // A text wider than its room is set closer, as a narrower cut of the same font would be: one pixel less after
  // a glyph, first after the blanks, then spread evenly over the other glyphs. The last glyph keeps its advance.
  int excess = width - room;
  const int gaps = static_cast<int>(advances.size()) - 1;
  for (int i = 0; i < gaps && excess > 0; ++i)
    if (m_text[i] == ' ' && advances[i] > 1) --advances[i], --excess;
  int letters = 0;
  for (int i = 0; i < gaps; ++i) letters += m_text[i] != ' ' && advances[i] > 1;
  const int take = std::min(excess, letters);
  for (int i = 0, seen = 0, taken = 0; i < gaps && taken < take; ++i) {
    if (m_text[i] == ' ' || advances[i] <= 1) continue;
    ++seen;
    // Glyph `seen` of `letters` gives up a pixel when the even share up to it grows by one.
    if (seen * take / letters > taken) --advances[i], ++taken;
  }
  return advances;
}

int XEStaticText::Room() const {
  const int w = GetWidth();
  return m_iHAlign == 0 || m_iHAlign == 2 ? w - m_iHOffset : w;
}

int XEStaticText::TextWidth() const {
  int width = 0;
  for (int advance : Advances(Room())) width += advance;
  return width;
}

void XEStaticText::TextPlacement(int* x, int* y, int* width) const {
  const int w = GetWidth(), h = GetHeight();
  const int tw = TextWidth();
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
  const int left = m_rcControl.left + x, top = m_rcControl.top + y;
  if (HfcGetBmpTextWidth(m_pFont, m_text.c_str()) <= width) {
    context->DrawBmpTextProportional(left, top, m_text.c_str(), width, m_pFont, colour, false);
    return;
  }
  // Set closer: glyph by glyph at the narrowed advances, still clipped at the room's end.
  const std::vector<int> advances = Advances(Room());
  int pen = 0;
  for (size_t i = 0; i < m_text.size() && pen < width; ++i) {
    const char glyph[2] = {m_text[i], 0};
    context->DrawBmpTextProportional(left + pen, top, glyph, width - pen, m_pFont, colour, false);
    pen += advances[i];
  }
}
