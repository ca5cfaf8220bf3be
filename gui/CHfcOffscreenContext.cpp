/*
 * Draws into a bitmap in memory, m_bmp, which the context either owns or borrows. Shapes arrive as
 * paths built by the base class on m_cr; the PaintPath override turns each into a coverage mask
 * with cairo and blends it into the bitmap pixel by pixel. Bitmap copies go through Blit, which
 * clips against both bitmaps, locks them and hands each row to a blend function. The finished
 * picture reaches another context through CopyToContext, which calls the target's own CopyBmp.
 */
#include "gui/CHfcOffscreenContext.h"

#include "gui/CHfcBmp.h"
#include "gui/HfcPixelBlend.h"
#include "platform/HfcGeometry.h"
#include "platform/HfcSystem.h"
#include "platform/ZWTException.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Thrown from a constructor, this skips the class's own destructor while the base destructor still
// runs and releases m_cr; anything else already allocated has to be freed before the call.
[[noreturn]] void CannotMake(const char* what) { throw ZWTException(what, nullptr); }

// The plain copy of one row. An opaque source pixel comes out of the blend exactly as it went in,
// whatever lies below, so a row without a translucent pixel (backgrounds, most skins) is copied
// as it is; the test reads the source only, which the blend reads anyway.
void OverRow(uint32_t* d, const uint32_t* s, int64_t count) {
  uint32_t alphas = 0xFF000000u;
  for (int64_t i = 0; i < count; ++i) alphas &= s[i];
  if (alphas == 0xFF000000u) {
    // memcpy requires that the rows do not overlap; CopyBmp uses this function only when the
    // source is a different bitmap object.
    std::memcpy(d, s, static_cast<std::size_t>(count) * 4);
    return;
  }
  for (int64_t i = 0; i < count; ++i) d[i] = HfcPixelBlend::Over(s[i], d[i]);
}

}  // namespace

CHfcOffscreenContext::CHfcOffscreenContext(int width, int height) : CHfcDrawContext(PathsOnly{}) {
  if (!m_cr) CannotMake("cannot make the back buffer's drawing context");
  m_bmp = new CHfcBmp;
  m_ownsBmp = true;
  if (!m_bmp->Create(width, height)) {
    // The destructor will not run after the throw, so the bitmap is deleted by hand.
    delete m_bmp;
    m_bmp = nullptr;
    CannotMake("cannot make the back buffer's bitmap");
  }
}

// The bitmap stays the caller's property and must outlive this context.
CHfcOffscreenContext::CHfcOffscreenContext(CHfcBmp* bitmap) : CHfcDrawContext(PathsOnly{}), m_bmp(bitmap) {
  if (!m_cr) CannotMake("cannot make the back buffer's drawing context");
  if (!m_bmp) CannotMake("no bitmap for the back buffer");
}

CHfcOffscreenContext::~CHfcOffscreenContext() {
  if (m_ownsBmp) delete m_bmp;
}

// The bitmap object itself stays the same, so pointers to it remain usable, and a borrowed bitmap
// is resized for its owner as well.
bool CHfcOffscreenContext::Resize(int width, int height) {
  if (!m_bmp->Resize(width, height)) {
    HfcDebugPrintf("Failed to resize.");
    return false;
  }
  return true;
}

// Calls blendRow(destination, source, count) once per visible row, top to bottom, with count
// always above 0. The blend function therefore needs no bounds checks of its own.
template <typename BlendRow>
void CHfcOffscreenContext::Blit(int x, int y, int w, int h, CHfcBmp* source, int srcX, int srcY, BlendRow blendRow) {
  if (!source) return;
  int64_t dx = x, dy = y, cw = w, ch = h, sx = srcX, sy = srcY;
  // Cutting the destination first also moves the source start: x = -4, w = 10, srcX = 2 becomes dx
  // = 0, cw = 6, sx = 6. A source start that is still negative afterwards pushes the destination
  // right in the next step.
  if (dx < 0) sx -= dx, cw += dx, dx = 0;
  if (dy < 0) sy -= dy, ch += dy, dy = 0;
  if (sx < 0) dx -= sx, cw += sx, sx = 0;
  if (sy < 0) dy -= sy, ch += sy, sy = 0;
  const int64_t cols = std::min({cw, int64_t{m_bmp->m_width} - dx, int64_t{source->m_width} - sx});
  const int64_t rows = std::min({ch, int64_t{m_bmp->m_height} - dy, int64_t{source->m_height} - sy});
  if (cols <= 0 || rows <= 0) return;

  // The source may be m_bmp itself, in which case the two locks nest. Each is released below only
  // if it was obtained.
  uint8_t* dst = m_bmp->LockPixels();
  // Only the rows read: a strip of frames decodes down to the frame drawn.
  uint8_t* src = source->LockPixelRows(static_cast<int>(sy + rows));
  if (dst && src) {
    const auto dstStride = static_cast<std::size_t>(m_bmp->GetRowBytes());
    const auto srcStride = static_cast<std::size_t>(source->GetRowBytes());
    for (int64_t row = 0; row < rows; ++row) {
      // The row offset is in bytes and the column offset in pixels, so dx and sx are added after
      // the cast.
      auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<std::size_t>(dy + row) * dstStride) + dx;
      const auto* s = reinterpret_cast<const uint32_t*>(src + static_cast<std::size_t>(sy + row) * srcStride) + sx;
      blendRow(d, s, cols);
    }
  }
  if (src) source->UnlockPixels();
  if (dst) m_bmp->UnlockPixels();
}

// Adapts a per-pixel blend(source, destination) to Blit. Pixels run left to right, so when a
// buffer is copied onto itself later pixels may read ones already written.
template <typename Blend>
void CHfcOffscreenContext::BlitEach(int x, int y, int w, int h, CHfcBmp* source, int srcX, int srcY, Blend blend) {
  Blit(x, y, w, h, source, srcX, srcY, [blend](uint32_t* d, const uint32_t* s, int64_t count) {
    for (int64_t i = 0; i < count; ++i) d[i] = blend(s[i], d[i]);
  });
}

// The global alpha set by SetAlpha is not applied to this copy.
void CHfcOffscreenContext::CopyBmp(int x, int y, int w, int h, CHfcBmp* source, int srcX, int srcY) {
  // A buffer drawn onto itself keeps the pixel order of the blend, overlap included.
  if (source == m_bmp)
    BlitEach(x, y, w, h, source, srcX, srcY, HfcPixelBlend::Over);
  else
    Blit(x, y, w, h, source, srcX, srcY, OverRow);
}

void CHfcOffscreenContext::CopyBmpAlpha(int x, int y, int w, int h, CHfcBmp* source, float alpha, int srcX, int srcY) {
  // Tested before Blit's own check because the format queries below already use the source.
  if (!source) return;
  if (m_bmp->IsPreMultiplied()) {
    HfcDebugPrintf(source->IsPreMultiplied()
                       ? "CHfcOffscreenContext::CopyBmp() - premultiplied * premultiplied is not supported yet..."
                       : "CHfcBmp::CopyBmp() - nonmultiplied * premultiplied is not supported yet...");
    return;
  }
  const float f = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
  if (source->IsPreMultiplied()) {
    // Scales the factor to the range 0 to 65535, rounding down: 0.5 becomes 32767. The blend
    // receives it next to the scaled pixel alpha, where 255 at 0.5 becomes 127.
    const auto u = static_cast<uint32_t>(65535.0 * f);
    BlitEach(x, y, w, h, source, srcX, srcY, [f, u](uint32_t s, uint32_t d) {
      return HfcPixelBlend::OverPreMultiplied(s, d, static_cast<uint32_t>(static_cast<float>(s >> 24) * f), u);
    });
  } else {
    BlitEach(x, y, w, h, source, srcX, srcY, [f](uint32_t s, uint32_t d) {
      return HfcPixelBlend::OverWithAlpha(s, d, static_cast<uint32_t>(static_cast<float>(s >> 24) * f));
    });
  }
}

void CHfcOffscreenContext::CopyBmpMax(int x, int y, int w, int h, CHfcBmp* source, int srcX, int srcY) {
  BlitEach(x, y, w, h, source, srcX, srcY, HfcPixelBlend::Max);
}

void CHfcOffscreenContext::CopyBmpSubUsingAlpha(int x, int y, int w, int h, CHfcBmp* source, int srcX, int srcY) {
  BlitEach(x, y, w, h, source, srcX, srcY, HfcPixelBlend::SubtractAlpha);
}

// Shifts pixels within the buffer by (dx, dy). Whatever the destination does not cover keeps its
// old contents, so the caller has to redraw the uncovered strip.
void CHfcOffscreenContext::MoveRect(tagHfcRect* rect, int dx, int dy) {
  if (!rect) return;
  const int64_t width = m_bmp->m_width, height = m_bmp->m_height;
  // The source clipped to the buffer, then the destination clipped the same way; the source is
  // cut to match the destination.
  const int64_t left = std::max<int64_t>(rect->left, 0), top = std::max<int64_t>(rect->top, 0);
  const int64_t right = std::min<int64_t>(rect->right, width), bottom = std::min<int64_t>(rect->bottom, height);
  // In a buffer 100 wide, columns 0 to 50 moved by dx = -10 give a destination of 0 to 40; the
  // copy then reads from dstLeft - dx = 10, so the part leaving the buffer is dropped.
  const int64_t dstLeft = std::max<int64_t>(left + dx, 0), dstTop = std::max<int64_t>(top + dy, 0);
  const int64_t dstRight = std::min<int64_t>(right + dx, width), dstBottom = std::min<int64_t>(bottom + dy, height);
  const int64_t cols = dstRight - dstLeft, rows = dstBottom - dstTop;
  if (cols <= 0 || rows <= 0) return;
  uint8_t* pixels = m_bmp->LockPixels();
  if (!pixels) return;
  const auto stride = static_cast<std::size_t>(m_bmp->GetRowBytes());
  // Rows bottom-up when moving down, top-down when moving up; memmove makes each row safe.
  for (int64_t i = 0; i < rows; ++i) {
    // With dy = 1, copying the top row first would overwrite the second row before it had been
    // read.
    const int64_t row = dy >= 0 ? rows - 1 - i : i;
    const int64_t dstRow = dstTop + row;
    uint8_t* to = pixels + static_cast<std::size_t>(dstRow) * stride + static_cast<std::size_t>(dstLeft) * 4;
    const uint8_t* from =
        pixels + static_cast<std::size_t>(dstRow - dy) * stride + static_cast<std::size_t>(dstLeft - dx) * 4;
    std::memmove(to, from, static_cast<std::size_t>(cols) * 4);
  }
  m_bmp->UnlockPixels();
}

void CHfcOffscreenContext::CopyToContext(CHfcDrawContext* target) {
  CopyToContext(target, 0, 0, m_bmp->m_width, m_bmp->m_height, 0, 0);
}

void CHfcOffscreenContext::CopyToContext(CHfcDrawContext* target, int x, int y, int w, int h, int srcX, int srcY) {
  // The call is virtual: a surface context composites with cairo, another back buffer blends with
  // its own arithmetic.
  if (target) target->CopyBmp(x, y, w, h, m_bmp, srcX, srcY);
}

void CHfcOffscreenContext::CharTextOut(tagHfcCharTextParam* font, int x, int y, const char* text, int length) {
  if (!font || !text) return;
  // A length of 0 means up to the terminator. With an explicit length, zero bytes do not end the
  // text, as the last argument of DrawCells is false.
  if (length == 0) length = static_cast<int>(std::min<std::size_t>(std::strlen(text), INT32_MAX));
  DrawCells(x, y, text, length, font->strip, font->charWidth, font->charHeight, false);
}

void CHfcOffscreenContext::PaintPath(EHfcPaint how) {
  // The area the shape can touch, in whole pixels inside the buffer.
  double x1, y1, x2, y2;
  if (how == EHfcPaint::kStroke) {
    // The extents depend on the pen, so it has to be set before measuring.
    ApplyPen(m_cr);
    cairo_stroke_extents(m_cr, &x1, &y1, &x2, &y2);
  } else {
    cairo_fill_extents(m_cr, &x1, &y1, &x2, &y2);
  }
  // Clamping comes before the cast so that far-away shapes cannot overflow an int. A circle at x =
  // 5 with radius 10 spans -5 to 15 and becomes 0 to 15.
  const int left = static_cast<int>(std::clamp(std::floor(x1), 0.0, static_cast<double>(m_bmp->m_width)));
  const int top = static_cast<int>(std::clamp(std::floor(y1), 0.0, static_cast<double>(m_bmp->m_height)));
  const int right = static_cast<int>(std::clamp(std::ceil(x2), 0.0, static_cast<double>(m_bmp->m_width)));
  const int bottom = static_cast<int>(std::clamp(std::ceil(y2), 0.0, static_cast<double>(m_bmp->m_height)));
  if (right <= left || bottom <= top) {
    // The path must be consumed even when nothing is visible, as callers expect of PaintPath.
    cairo_new_path(m_cr);
    return;
  }

  // Coverage of the shape in that area.
  const int w = right - left, h = bottom - top;
  // cairo sets the row length of a mask: a width of 10 takes 12 bytes, so rows are stepped by
  // stride and not by w.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, w);
  m_mask.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h), 0);
  cairo_path_t* path = cairo_copy_path(m_cr);
  cairo_new_path(m_cr);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(m_mask.data(), CAIRO_FORMAT_A8, w, h, stride);
  cairo_t* cr = cairo_create(surface);
  // Puts the area's top-left corner at the mask's origin. It has to precede the append, because
  // points are transformed when they are added.
  cairo_translate(cr, -left, -top);
  cairo_append_path(cr, path);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  if (how == EHfcPaint::kStroke) {
    // This is a new context with default pen settings, so the pen is applied again.
    ApplyPen(cr);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);  // a clear covers what a clip to the path would
  }
  // The mask is read only after the context is gone and the surface flushed, when all coverage has
  // been written to m_mask.
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  cairo_path_destroy(path);

  uint8_t* pixels = m_bmp->LockPixels();
  if (!pixels) return;
  const uint32_t color = how == EHfcPaint::kStroke ? m_penColor : m_brushColor;
  // Combines colour alpha and global alpha into one factor: alpha 128 with m_alpha 0.5 gives about
  // 0.251, so full coverage of 255 blends with 64.
  const float alphaScale = static_cast<float>(color >> 24) * m_alpha / 255.0f;
  for (int row = 0; row < h; ++row) {
    const uint8_t* coverage = m_mask.data() + static_cast<std::size_t>(row) * stride;
    auto* d = reinterpret_cast<uint32_t*>(pixels + static_cast<std::size_t>(top + row) * m_bmp->GetRowBytes()) + left;
    for (int col = 0; col < w; ++col) {
      const uint32_t m = coverage[col];
      if (m == 0) continue;
      // A clear uses the raw coverage, so neither colour nor global alpha weakens it, and partly
      // covered edge pixels are passed on with their partial coverage.
      if (how == EHfcPaint::kClear)
        d[col] = HfcPixelBlend::ShapeClear(m, d[col]);
      else
        d[col] =
            HfcPixelBlend::ShapeOver(color, static_cast<uint32_t>(static_cast<float>(m) * alphaScale + 0.5f), d[col]);
    }
  }
  m_bmp->UnlockPixels();
}
