/*
 * Adds a label to the switch: Create stores the font, colour and placement and copies the text
 * before the switch itself is created, and Draw paints the label between the frame and the focus
 * mark. The text is owned here and replaced only through CopyText.
 */
#include "gui/controls/CHfcCtrlTextSwitch.h"

#include <cstring>
#include <new>

#include "gui/CHfcDrawContext.h"
#include "gui/HfcBmpFont.h"

CHfcCtrlTextSwitch::~CHfcCtrlTextSwitch() {
  if (m_bCreated) Destroy();
  // The inherited Destroy does not touch the label, so it outlives a destroyed control and is
  // freed here.
  delete[] m_pText;
}

bool CHfcCtrlTextSwitch::CopyText(const char* text) {
  const size_t length = std::strlen(text);
  char* copy = new (std::nothrow) char[length + 1];
  if (!copy) return false;
  std::memcpy(copy, text, length + 1);
  // The old label is freed only after the copy is complete, so the source may be the current label
  // itself.
  delete[] m_pText;
  m_pText = copy;
  return true;
}

bool CHfcCtrlTextSwitch::Create(tagHfcCtrlTextSwitchParam* param, int controlId, int subId) {
  if (!param) return false;
  m_pFont = param->font;
  m_dwColor = param->color;
  m_iAlignH = param->alignH;
  m_iOffsetH = param->offsetH;
  m_iAlignV = param->alignV;
  m_iOffsetV = param->offsetV;
  CopyText(param->text ? param->text : "");
  return CreateEx(param, controlId, subId);
}

void CHfcCtrlTextSwitch::SetPtrValue(void* text, bool redraw) {
  if (!text || !CopyText(static_cast<const char*>(text))) return;
  if (redraw) m_bDirty = true;
}

void CHfcCtrlTextSwitch::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  context->ClearRect(&m_rcControl);
  if (m_pBackBmp) DrawBackground(context);
  DrawFrame(context);
  DrawText(context);
  if (IsFocused()) DrawFocus(context);
}

void CHfcCtrlTextSwitch::DrawText(CHfcDrawContext* context) {
  if (!context || !m_pFont || !m_pText) return;
  const int w = GetWidth(), h = GetHeight();
  const int textWidth = HfcGetBmpTextWidth(m_pFont, m_pText);
  int x = 0, available = w;
  switch (m_iAlignH) {
    case 0:
      x = m_iOffsetH;
      available = w - m_iOffsetH;
      break;
    case 1: x = (w - textWidth) / 2 + m_iOffsetH; break;
    case 2:
      // With a width of 100, an offset of 10 and a text 30 wide, x is 60. A text wider than 90
      // gives a negative x, which is raised to 0 below, so it starts at the left edge and loses
      // its end.
      available = w - m_iOffsetH;
      x = available - textWidth;
      break;
    default: break;
  }
  const int textHeight = m_pFont->textHeight;
  int y = 0;
  switch (m_iAlignV) {
    case 0: y = m_iOffsetV; break;
    case 1: y = (h - textHeight) / 2 + m_iOffsetV; break;
    case 2: y = h - textHeight - m_iOffsetV; break;
    default: break;
  }
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  uint32_t color = m_dwColor;
  if (!m_bEnabled) {
    // Only the alpha byte is scaled: 0xFF at a disabled alpha of 0.5 becomes 127, and the colour
    // bits stay.
    const auto alpha = static_cast<uint32_t>(static_cast<float>(color >> 24) * m_fDisabledAlpha);
    color = (alpha << 24) | (color & 0x00FFFFFFu);
  }
  context->DrawBmpTextProportional(m_rcControl.left + x, m_rcControl.top + y, m_pText, available, m_pFont, color,
                                   false);
}
