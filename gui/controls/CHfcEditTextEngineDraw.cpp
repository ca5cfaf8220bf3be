// Drawing of the text engine: selection, text and cursor, with a glyph strip or a proportional font.

#include <algorithm>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/HfcBmpFont.h"
#include "gui/controls/CHfcEditTextEngine.h"

// Reads m_pFont unchecked, so callers make sure there is a font first.
int CHfcEditTextEngine::Advance(char c) const {
  // Plain char may be signed; without the cast, bytes of 128 and above could become negative
  // indexes.
  const auto code = static_cast<unsigned char>(c);
  return code < kHfcBmpFontCodes ? m_pFont->advances[code] : 0;
}

int CHfcEditTextEngine::EdgeOf(int index) const {
  if (!m_bProportional || !m_pFont) return index * m_iGlyphWidth;
  int edge = 0;
  // Stops at the terminator, so an index beyond the text gives the full text width.
  for (int i = 0; i < index && m_pBuffer[i]; ++i) edge += Advance(m_pBuffer[i]);
  return edge;
}

int CHfcEditTextEngine::TextWidth() const { return EdgeOf(GetLength()); }

void CHfcEditTextEngine::SetDrawParameters(CHfcBmp* glyphs, unsigned int selectionColor, unsigned int cursorColor,
                                           int glyphWidth, int glyphHeight, int columns) {
  m_pGlyphs = glyphs;
  m_dwSelectionColor = selectionColor;
  m_dwCursorColor = cursorColor;
  m_iColumns = columns;
  m_iGlyphWidth = glyphWidth;
  m_iGlyphHeight = glyphHeight;
  // A size of 0 or less is taken from the strip, which holds one glyph per code in a single
  // column. Without a strip the given sizes stay as they are.
  if (glyphs) {
    if (glyphWidth <= 0) m_iGlyphWidth = glyphs->m_width;
    if (glyphHeight <= 0) m_iGlyphHeight = glyphs->m_height / kHfcBmpFontCodes;
  }
}

void CHfcEditTextEngine::Draw(CHfcDrawContext* context, int x, int y, int w, int) {
  // The glyph strip is required even when the proportional font does the drawing.
  if (!context || !m_pGlyphs) return;
  const bool proportional = m_bProportional && m_pFont;
  const int length = GetLength();
  if (proportional) {
    // Capped at w, so text wider than the field starts at its left edge instead of left of it. For
    // 60-pixel text in 100 pixels, x moves by 40 (right) or 20 (centre), and selection and cursor
    // move with it.
    const int visible = std::min(TextWidth(), w);
    if (m_iAlignment == 2)
      x += w - visible;
    else if (m_iAlignment == 1)
      x += (w - visible) / 2;
  }

  if (HasSelection()) {
    const int left = EdgeOf(m_iSelStart);
    // Cut at the field's edge: at glyph width 8 and w = 30, [2, 5) spans 16 to 30 instead of 16 to
    // 40.
    const int right = std::min(EdgeOf(m_iSelEnd), w);
    // A selection that starts beyond the field has nothing to show.
    if (right > left) {
      context->SetBrushColor(m_dwSelectionColor);
      context->FillRect(x + left, y, right - left, m_iGlyphHeight);
    }
  }

  if (length > 0) {
    if (proportional) {
      const int clip = std::min(std::min(m_iGlyphWidth, w) * length, w);
      context->DrawBmpTextProportional(x, y, m_pBuffer, clip, m_pFont, m_dwTextColor, false);
    } else if (m_iGlyphWidth > 0) {
      for (int i = 0; i < length; ++i) {
        // With glyph width 8, the fourth character has 6 pixels left at w = 30 and is drawn 6
        // wide; at w = 27 it has 3 and is skipped.
        const int space = w - i * m_iGlyphWidth;
        if (space <= 0) break;
        // A glyph shows only when at least half of it fits; it is cut to the space left.
        if (2 * space < m_iGlyphWidth) continue;
        const int code = static_cast<unsigned char>(m_pBuffer[i]) & 0x7F;
        context->CopyBmp(x + i * m_iGlyphWidth, y, std::min(m_iGlyphWidth, space), m_iGlyphHeight, m_pGlyphs, 0,
                         code * m_iGlyphHeight);
      }
    }
  }

  if (!HasSelection() && IsCursorShown()) {
    // The line stands one pixel left of the character's edge, so at cursor 0 it falls just outside
    // the field.
    const int px = EdgeOf(m_iCursor) - 1;
    if (px < w) {
      context->SetPenWidth(1.0f);
      context->SetPenColor(m_dwCursorColor);
      context->MoveTo(x + px, y);
      context->LineTo(x + px, y + m_iGlyphHeight - 1);
    }
  }
}
