// The contact sheet: every image at its own size (wide ones scaled to fit), the frames of a strip side by side,
// and each font as tinted sample lines drawn the way the editor draws bitmap text.

#include "tools/artwork/Output.h"
#include "tools/artwork/Paint.h"

#include <algorithm>
#include <cmath>

namespace j7::artwork {

namespace {

constexpr int kSheetWidth = 1640, kMargin = 10, kCaption = 14, kMaxFramesShown = 16;

// Draws text with the font strip as the editor does: each cell tinted by multiplying, then the pen advances.
void BitmapText(cairo_t* cr, const RenderedImage& font, double x, double y, const std::string& text, unsigned rgb) {
  const FontMetricsData& m = *font.font;
  cairo_surface_t* strip = font.surface;
  int stride = cairo_image_surface_get_stride(strip);
  const unsigned char* src = cairo_image_surface_get_data(strip);
  cairo_surface_t* cell = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m.stripWidth, m.cellHeight);
  for (unsigned char c : text) {
    if (c > 127) continue;
    cairo_surface_flush(cell);
    unsigned char* dst = cairo_image_surface_get_data(cell);
    int dstride = cairo_image_surface_get_stride(cell);
    for (int row = 0; row < m.cellHeight; ++row) {
      const uint32_t* in = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(c * m.cellHeight + row) * stride);
      uint32_t* out = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(row) * dstride);
      for (int col = 0; col < m.stripWidth; ++col) {
        uint32_t p = in[col];
        uint32_t out32 = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          unsigned tint = shift == 24 ? 255 : (rgb >> shift) & 0xff;
          out32 |= ((((p >> shift) & 0xff) * tint) >> 8) << shift;
        }
        out[col] = out32;
      }
    }
    cairo_surface_mark_dirty(cell);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, m.widths[c], m.cellHeight);
    cairo_clip(cr);
    cairo_set_source_surface(cr, cell, x, y);
    cairo_paint(cr);
    cairo_restore(cr);
    x += m.advances[c];
  }
  cairo_surface_destroy(cell);
}

std::string CaptionOf(const RenderedImage& image) {
  std::string caption = image.name + "  " + std::to_string(cairo_image_surface_get_width(image.surface)) + "x" +
                        std::to_string(cairo_image_surface_get_height(image.surface));
  if (image.entry && image.entry->frames > 1) caption += " /" + std::to_string(image.entry->frames);
  return caption;
}

struct Placed {
  const RenderedImage* image;
  double x, y, scale;
  std::vector<int> frames;
  double w, h;
};

}  // namespace

void WriteContactSheet(const std::string& path, const Fonts& fonts, const std::vector<RenderedImage>& images) {
  // Lay out first, then draw, so that the sheet is exactly as tall as needed.
  std::vector<Placed> placed;
  double x = kMargin, y = kMargin, rowH = 0;
  for (const RenderedImage& image : images) {
    Placed p{&image, 0, 0, 1.0, {}, 0, 0};
    int fw = cairo_image_surface_get_width(image.surface);
    if (image.font) {
      p.w = 720;
      p.h = image.font->cellHeight * 4 + 12;
    } else {
      int frames = image.entry->frames, fh = image.entry->frameHeight;
      int shown = std::min(frames, kMaxFramesShown);
      for (int i = 0; i < shown; ++i) p.frames.push_back(shown == frames ? i : i * (frames - 1) / (shown - 1));
      double w = shown * (fw + 3.0);
      // Big plain surfaces at half size: there is nothing small on them to read.
      p.scale = std::min(fw >= 400 && frames == 1 ? 0.5 : 1.0, (kSheetWidth - 2.0 * kMargin) / w);
      p.w = w * p.scale;
      p.h = fh * p.scale;
      if (frames > 1 && fw > 300) {  // wide strips: frames stacked as they are in the image
        p.frames.clear();
        p.scale = std::min(1.0, (kSheetWidth - 2.0 * kMargin) / fw);
        p.w = fw * p.scale;
        p.h = image.entry->Height() * p.scale;
      }
    }
    std::string caption = CaptionOf(image);
    double cellW = std::max(p.w, 5.2 * caption.size()) + 12;
    if (x + cellW > kSheetWidth - kMargin) {
      x = kMargin;
      y += rowH + kCaption + 10;
      rowH = 0;
    }
    p.x = x;
    p.y = y;
    x += cellW;
    rowH = std::max(rowH, p.h);
    placed.push_back(std::move(p));
  }
  int height = static_cast<int>(y + rowH + kCaption + 2 * kMargin);

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height);
  cairo_t* cr = cairo_create(sheet);
  FillRect(cr, 0, 0, kSheetWidth, height, 0x8a9096);
  for (const Placed& p : placed) {
    const RenderedImage& image = *p.image;
    Text(cr, fonts, Face::Sans, 9, p.x, p.y + 10, CaptionOf(image), 0x000000);
    double top = p.y + kCaption;
    if (image.font) {
      const std::string sample = "Filter Cutoff 0123456789 AWim -64 +63 \x1a\x33 \x1c.\x01 \x1e";
      const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz (){}[]<>/\\|#&%";
      int ch = image.font->cellHeight;
      FillRect(cr, p.x, top, p.w, 2 * ch + 4, 0xeef0f2);
      BitmapText(cr, image, p.x + 2, top + 2, sample, 0x666666);
      BitmapText(cr, image, p.x + 362, top + 2, sample, 0xff0000);
      BitmapText(cr, image, p.x + 2, top + ch + 2, upper, 0x0000ff);
      FillRect(cr, p.x, top + 2 * ch + 4, p.w, 2 * ch + 4, 0x24272c);
      BitmapText(cr, image, p.x + 2, top + 2 * ch + 6, sample, 0xe5e5e5);
      BitmapText(cr, image, p.x + 362, top + 2 * ch + 6, sample, 0x6178c2);
      BitmapText(cr, image, p.x + 2, top + 3 * ch + 6, upper, 0xffffff);
      continue;
    }
    cairo_save(cr);
    cairo_translate(cr, p.x, top);
    cairo_scale(cr, p.scale, p.scale);
    if (p.frames.empty()) {
      cairo_set_source_surface(cr, image.surface, 0, 0);
      cairo_paint(cr);
    } else {
      int fw = image.entry->width, fh = image.entry->frameHeight;
      for (size_t i = 0; i < p.frames.size(); ++i) {
        double fx = i * (fw + 3.0);
        cairo_save(cr);
        cairo_rectangle(cr, fx, 0, fw, fh);
        cairo_clip(cr);
        cairo_set_source_surface(cr, image.surface, fx, -static_cast<double>(p.frames[i]) * fh);
        cairo_paint(cr);
        cairo_restore(cr);
      }
    }
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(sheet);
  WriteFile(path, EncodePng(sheet));
  cairo_surface_destroy(sheet);
}

}  // namespace j7::artwork
