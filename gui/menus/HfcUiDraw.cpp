/*
 * Draws and measures interface text and push buttons with a single bitmap font taken from the
 * built-in artwork. The first call that needs the font decodes it, and later calls share that
 * result, including a failed one. Measuring, line height and drawing use the same font, so a
 * caption is centred by the widths it is drawn with.
 */
#include "gui/menus/HfcUiDraw.h"

#include <memory>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/artwork/EmbeddedArtwork.h"
#include "platform/HfcGeometry.h"

namespace {

constexpr const char* kUiFontName = "FontGeneva10";

struct UiFont {
  CHfcBmp strip;
  tagHfcBmpFontInfo info;
  bool loaded = false;
};

// A failed load still returns an object, with loaded false, so the static in HfcGetUiFont
// remembers the failure and decoding is not tried again.
UiFont* LoadFont() {
  auto font = std::make_unique<UiFont>();
  const j7::artwork::ImageData image = j7::artwork::FindImage(kUiFontName);
  const j7::artwork::FontMetrics* metrics = j7::artwork::FindFontMetrics(kUiFontName);
  if (!image.data || !metrics || !font->strip.LoadPNGFromMemory(image.data, image.size)) return font.release();
  // Points into the same heap object, so the UiFont must stay where it is for as long as info is
  // used.
  font->info.strip = &font->strip;
  for (int c = 0; c < kHfcBmpFontCodes; ++c) {
    font->info.widths[c] = metrics->widths[c];
    font->info.advances[c] = metrics->advances[c];
  }
  font->info.cellHeight = metrics->cellHeight;
  font->info.textHeight = metrics->textHeight;
  font->loaded = true;
  return font.release();
}

}  // namespace

tagHfcBmpFontInfo* HfcGetUiFont() {
  // Made once and kept for the process: windows may draw until the very end.
  static UiFont* const font = LoadFont();
  return font->loaded ? &font->info : nullptr;
}

int HfcUiTextWidth(const char* text) { return HfcGetBmpTextWidth(HfcGetUiFont(), text); }

int HfcUiLineHeight() {
  const tagHfcBmpFontInfo* font = HfcGetUiFont();
  return font ? font->cellHeight : 11;
}

void HfcDrawUiText(CHfcDrawContext& dc, int x, int y, const char* text, int maxWidth, uint32_t argb) {
  if (maxWidth <= 0) return;
  dc.DrawBmpTextProportional(x, y, text, maxWidth, HfcGetUiFont(), argb, false);
}

void HfcDrawUiButton(CHfcDrawContext& dc, const tagHfcRect& r, const char* caption, bool pressed, bool isDefault,
                     bool enabled) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  dc.SetBrushColor(pressed ? 0xFFC8C8C8 : 0xFFFAFAFA);
  dc.FillRect(r.left, r.top, w, h);
  dc.SetPenWidth(1);
  dc.SetPenColor(kHfcUiFrame);
  dc.FrameRect(r.left, r.top, w, h);
  if (isDefault) dc.FrameRect(r.left + 1, r.top + 1, w - 2, h - 2);
  const int textWidth = HfcUiTextWidth(caption);
  // In a button 80 wide, a caption of 30 starts 25 from the left edge and may take at most 76.
  HfcDrawUiText(dc, r.left + (w - textWidth) / 2, r.top + (h - HfcUiLineHeight()) / 2, caption, w - 4,
                enabled ? kHfcUiText : kHfcUiDisabled);
}
