/*
 * Sets up a knob from a parameter record and paints it in layers. Both create functions go through
 * CreateCommon, which takes the shared settings and leaves the knob in classic mode; CreateEx then
 * adds its own steps and font and switches to extended mode. Draw clears the rectangle, lays down
 * the backgrounds, and calls DrawValue for the ring and DrawString for the text. The font settings
 * are held both here and in the text-entry engine, and SetEngineFont carries them over.
 */
#include "editor/controls/XEKnob.h"

#include <memory>

#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/HfcBmpFont.h"

bool XEKnob::Create(tagZ62lKnobParam* param, int controlId, int subId) {
  if (!CreateCommon(param, controlId, subId)) return false;
  m_iPixelsPerStep = param->pixelsPerStep;
  return true;
}

bool XEKnob::CreateEx(tagZ62lKnobParamEx* param, int controlId, int subId) {
  if (!CreateCommon(param, controlId, subId)) return false;
  m_fDragStep = param->dragStep;
  m_fFineDragStep = param->fineDragStep;
  m_iKeyStep = param->keyStep;
  m_bProportional = param->proportional;
  m_pFont = param->font;
  m_dwTextColor = param->textColor;
  // Reads the flag and font just stored, so it has to follow them.
  SetEngineFont();
  m_bExtended = true;
  return true;
}

bool XEKnob::CreateCommon(tagZ62lKnobParam* param, int controlId, int subId) {
  if (!param) return false;
  m_iBackX = param->backX;
  m_iBackY = param->backY;
  m_pBackBmp = param->backBmp;
  CopySharedFields(*param);
  m_pKnobBmp = param->ringBmp;
  m_pMeterBackBmp = param->ringBackBmp;
  m_iKnobX = param->ringX;
  m_iKnobY = param->ringY;
  if (m_pKnobBmp) {
    m_iKnobWidth = m_pKnobBmp->m_width;
    m_iKnobHeight = m_pKnobBmp->m_height;
  }
  m_bExtended = false;
  FinishCreate(param->x, param->y, param->width, param->height, controlId, subId);
  return true;
}

void XEKnob::SetEngineFont() {
  m_pEngine->m_bProportional = m_bProportional;
  if (!m_bProportional) return;
  m_pEngine->m_pFont = m_pFont;
  m_pEngine->m_iAlignment = 1;
}

void XEKnob::SetDispInfo(int textX, int textY, int length) {
  m_iTextX = textX;
  m_iTextY = textY;
  m_iTextLength = length;
  AllocateText(length);
}

void XEKnob::SetFontInfo(bool proportional, tagHfcBmpFontInfo* font, CHfcBmp* glyphBmp) {
  if (!glyphBmp) return;
  // A different glyph strip alone does not get past this test: with flag and font unchanged, the
  // strip already held stays in use.
  if (proportional == m_bProportional && font == m_pFont && m_pGlyphBmp) return;
  m_bProportional = proportional;
  m_pFont = font;
  m_pGlyphBmp = glyphBmp;
  m_iGlyphWidth = glyphBmp->m_width;
  // The strip stacks one glyph per code vertically, so its height divided by the number of codes
  // is the height of one glyph: 1280 pixels over 128 codes give 10.
  m_iGlyphHeight = glyphBmp->m_height / kHfcBmpFontCodes;
  m_pEngine->SetDrawParameters(glyphBmp, kSelectionColor, kCaretColor, m_iGlyphWidth, m_iGlyphHeight, 0);
  SetEngineFont();
}

void XEKnob::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  context->ClearRect(&m_rcControl);
  if (m_pBackBmp) context->CopyBmp(&m_rcControl, m_pBackBmp, m_iBackX, m_iBackY);
  if (m_pMeterBackBmp) {
    const int x = m_rcControl.left + m_iKnobX, y = m_rcControl.top + m_iKnobY;
    if (m_bEnabled)
      context->CopyBmp(x, y, GetWidth(), GetHeight(), m_pMeterBackBmp, 0, 0);
    else
      context->CopyBmpAlpha(x, y, GetWidth(), GetHeight(), m_pMeterBackBmp, m_fDisabledAlpha, 0, 0);
  }
  DrawValue(context);
  if (m_pGlyphBmp && m_iTextLength > 0) DrawString(context);
  if (IsFocused()) DrawFocus(context);
}

void XEKnob::DrawValue(CHfcDrawContext* context) {
  // Drawing needs the ring; a knob made without one shows its background only.
  if (!m_pKnobBmp || m_pKnobBmp->m_width <= 0 || m_pKnobBmp->m_height <= 0) return;
  // The ring is cut on an offscreen copy: clearing arcs on the target would erase the backgrounds
  // already painted there, and clearing them in the bitmap itself would spoil it for later draws.
  CHfcOffscreenContext ring(m_pKnobBmp->m_width, m_pKnobBmp->m_height);
  ring.CopyBmp(0, 0, m_pKnobBmp->m_width, m_pKnobBmp->m_height, m_pKnobBmp, 0, 0);
  float lo = 0, hi = 0;
  if (BandAngles(&lo, &hi)) {
    const float cx = m_fCenterX + 0.5f, cy = m_fCenterY + 0.5f;
    // The two cuts lie between the start angle and lo, and between hi and the end angle. Where the
    // band reaches one of these ends, the difference passed is 0.
    ring.ClearArc(cx, cy, m_fRadius, m_fStartAngle, m_fStartAngle - lo);
    ring.ClearArc(cx, cy, m_fRadius, hi, hi - m_fEndAngle);
  }
  if (m_bEnabled)
    context->CopyBmp(m_rcControl.left, m_rcControl.top, GetWidth(), GetHeight(), ring.GetBmp(), 0, 0);
  else
    context->CopyBmpAlpha(m_rcControl.left, m_rcControl.top, GetWidth(), GetHeight(), ring.GetBmp(), m_fDisabledAlpha,
                          0, 0);
}

void XEKnob::DrawString(CHfcDrawContext* context) {
  const int left = m_rcControl.left, right = m_rcControl.right;
  const int y = m_rcControl.top + m_iTextY;
  if (m_bEditing) {
    m_pEngine->m_dwTextColor = kEditTextColor;
    m_pEngine->Draw(context, left + 5, y, (right - left) - 10, m_iGlyphHeight);
    return;
  }
  if (m_text.empty()) return;
  const char* text = m_text.data();
  if (m_bProportional) {
    const int width = HfcGetBmpTextWidth(m_pFont, text);
    // Half the spare width goes to the left of the text, plus one pixel: a 24-pixel text in a
    // 60-pixel control starts at 18 + 1 = 19.
    const int x = left + ((right - (width + left)) / 2) + 1;
    const uint32_t colour = m_bEnabled ? m_dwTextColor : kDisabledTextColor;
    context->DrawBmpTextProportional(x, y, text, m_iTextLength * m_iGlyphWidth, m_pFont, colour, false);
    return;
  }
  const int length = static_cast<int>(std::char_traits<char>::length(text));
  const int x = left + (((right - left) - length * m_iGlyphWidth) / 2) + 1;
  context->DrawBmpText(x, y, text, m_iTextLength, m_pGlyphBmp, m_iGlyphWidth, m_iGlyphHeight);
}
