/*
 * Draws shapes, text and bitmaps through one cairo context, m_cr, either created here on a surface
 * or borrowed from the caller. Shape methods check HasPort() and their coordinates, start a fresh
 * path and hand it to the virtual PaintPath, which fills, strokes or clears and uses the path up,
 * so a derived class can keep the path building and replace only the painting. Bitmap copies meet
 * in CompositeBitmap instead, which clips, premultiplies where needed and paints. Colours, pen
 * width, global alpha and letter spacing are read during the draw call, so they must be set before
 * it.
 */
#include "gui/CHfcDrawContext.h"

#include "gui/CHfcBmp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// 1/255 as the renderer receives each channel.
constexpr float kChannelScale = 0.003921569f;
// 2 pi in 32-bit float, the sweep of a full circle.
constexpr float kFullCircle = 6.2831855f;

// One NaN or infinite value rejects the whole call, before the path or the stored current point
// changes.
bool Finite(std::initializer_list<float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// cairo takes straight colour here and premultiplies it itself, so only the alpha channel is
// scaled: 0x80FF0000 with alpha 0.5 gives red 1.0 and alpha of about 0.25.
void SetSourceArgb(cairo_t* cr, uint32_t argb, float alpha) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) * kChannelScale, ((argb >> 8) & 0xFF) * kChannelScale,
                        (argb & 0xFF) * kChannelScale, (argb >> 24) * kChannelScale * alpha);
}

// cairo works premultiplied; bitmaps are straight. Branch-free (c * a / 255 rounded, exact for
// a = 0 and 255 too) so that the loop over a row vectorises.
inline uint32_t PreMultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  auto mul = [a](uint32_t c) {
    // For c = 200 and a = 128, t is 25728, and (25728 + 100) >> 8 gives 100, the rounded value of
    // 200 * 128 / 255, without a division.
    const uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
  };
  return (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
}

// Whether every pixel of the w x h area at `first` has alpha 255; a loop that vectorises.
bool IsOpaque(const uint8_t* first, std::size_t rowBytes, int w, int h) {
  for (int row = 0; row < h; ++row) {
    const auto* in = reinterpret_cast<const uint32_t*>(first + static_cast<std::size_t>(row) * rowBytes);
    // The AND keeps a top bit only while each pixel of the row has it, and the colour bits start
    // at 0, so the result equals the start value exactly when the row is opaque.
    uint32_t alphas = 0xFF000000u;
    for (int col = 0; col < w; ++col) alphas &= in[col];
    if (alphas != 0xFF000000u) return false;
  }
  return true;
}

}  // namespace

CHfcDrawContext::CHfcDrawContext(cairo_surface_t* port) {
  if (port) AttachPort(port);
}

// No reference is taken, so the caller must keep the context alive for as long as this object
// draws. m_hasPort stays false, which is what makes the shape methods return early.
CHfcDrawContext::CHfcDrawContext(cairo_t* context) {
  if (!context || cairo_status(context) != CAIRO_STATUS_SUCCESS) return;
  m_cr = context;
}

// The 1 x 1 surface only gives cairo a target to build paths on; path coordinates and path extents
// are not limited by its size.
CHfcDrawContext::CHfcDrawContext(PathsOnly) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  AttachPort(surface);
  cairo_surface_destroy(surface);  // the cairo context keeps its own reference
}

void CHfcDrawContext::AttachPort(cairo_surface_t* port) {
  cairo_t* cr = cairo_create(port);
  // cairo_create reports failure through the status, not through a null pointer. The members are
  // set only after this test, so a failed attach leaves m_cr null and the object inert.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    return;
  }
  m_cr = cr;
  m_ownsCr = true;
  m_hasPort = true;
}

CHfcDrawContext::~CHfcDrawContext() {
  if (m_ownsCr) cairo_destroy(m_cr);
}

void CHfcDrawContext::SetAlpha(float alpha) {
  // std::clamp would hand a NaN straight back, since its comparisons are all false, so NaN is
  // turned into 0 first.
  if (std::isnan(alpha)) alpha = 0.0f;
  m_alpha = std::clamp(alpha, 0.0f, 1.0f);
}

void CHfcDrawContext::SetFont(const char* name, float size) {
  if (!m_cr) return;
  cairo_select_font_face(m_cr, name ? name : "", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  SetFontSize(size);
}

void CHfcDrawContext::SetFontSize(float size) {
  // A zero or invalid size would leave cairo with a singular font matrix, an error that disables
  // the context for good.
  if (m_cr && std::isfinite(size) && size > 0.0f) cairo_set_font_size(m_cr, size);
}

void CHfcDrawContext::Flush() {
  if (m_cr) cairo_surface_flush(cairo_get_target(m_cr));
}

// The context is a parameter because a stroke may be measured on one context and rasterised on
// another. A negative or non-finite width becomes 0, which strokes nothing; the miter join gives
// framed rectangles square corners.
void CHfcDrawContext::ApplyPen(cairo_t* cr) const {
  cairo_set_line_width(cr, std::isfinite(m_penWidth) ? std::max(0.0f, m_penWidth) : 0.0f);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void CHfcDrawContext::PaintPath(EHfcPaint how) {
  // The path is not part of the state cairo saves, so the restore brings back source, pen, clip
  // and operator but not the path just consumed.
  cairo_save(m_cr);
  switch (how) {
    case EHfcPaint::kFill:
      SetSourceArgb(m_cr, m_brushColor, m_alpha);
      cairo_fill(m_cr);
      break;
    case EHfcPaint::kStroke:
      SetSourceArgb(m_cr, m_penColor, m_alpha);
      ApplyPen(m_cr);
      cairo_stroke(m_cr);
      break;
    case EHfcPaint::kClear:
      // The path becomes the clip and the paint then zeroes everything inside it, so neither the
      // brush colour nor m_alpha matters. Without the restore below, this clip would confine all
      // later drawing.
      cairo_clip(m_cr);
      cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
      cairo_paint(m_cr);
      break;
  }
  cairo_restore(m_cr);
}

void CHfcDrawContext::MoveTo(float x, float y) {
  if (!HasPort() || !Finite({x, y})) return;
  // The point is kept in members and not in the cairo path, because each shape begins with
  // cairo_new_path and would discard it. The half pixel is already included.
  m_currentX = x + 0.5;
  m_currentY = y + 0.5;
  m_hasCurrentPoint = true;
}

void CHfcDrawContext::LineTo(float x, float y) {
  if (!HasPort() || !Finite({x, y})) return;
  if (m_hasCurrentPoint) {
    // Each segment is a path of its own, so no join is made between successive lines. MoveTo(10,
    // 20) then LineTo(30, 20) strokes from (10.5, 20.5) to (30.5, 20.5).
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, m_currentX, m_currentY);
    cairo_line_to(m_cr, x + 0.5, y + 0.5);
    PaintPath(EHfcPaint::kStroke);
  }
  // Passes the raw coordinates, since MoveTo adds the half pixel itself.
  MoveTo(x, y);
}

void CHfcDrawContext::ClearRect(float x, float y, float w, float h) {
  if (!HasPort() || !Finite({x, y, w, h})) return;
  cairo_new_path(m_cr);
  cairo_rectangle(m_cr, x, y, w, h);
  PaintPath(EHfcPaint::kClear);
}

void CHfcDrawContext::FillRect(float x, float y, float w, float h) {
  if (!HasPort() || !Finite({x, y, w, h})) return;
  cairo_new_path(m_cr);
  // Without an offset, whole-number edges fall on pixel boundaries, so such a rectangle has no
  // blended border.
  cairo_rectangle(m_cr, x, y, w, h);
  PaintPath(EHfcPaint::kFill);
}

void CHfcDrawContext::FrameRect(float x, float y, float w, float h) {
  if (!HasPort() || !Finite({x, y, w, h})) return;
  cairo_new_path(m_cr);
  // For FrameRect(10, 10, 5, 4) the path runs from (10.5, 10.5) to (14.5, 13.5); a stroke of width
  // 1 then covers columns 10 to 14 and rows 10 to 13.
  cairo_rectangle(m_cr, x + 0.5, y + 0.5, w - 1.0, h - 1.0);
  PaintPath(EHfcPaint::kStroke);
}

void CHfcDrawContext::FillCircle(float cx, float cy, float r) { FillArc(cx, cy, r, 0.0f, kFullCircle, false); }

void CHfcDrawContext::FrameCircle(float cx, float cy, float r) { FrameArc(cx, cy, r, 0.0f, kFullCircle, false); }

// cairo moves the end angle by full turns until it lies in the chosen direction, so end may be
// smaller or larger than start. A start of pi/2 and an end of 0, clockwise, runs from the top of
// the circle to its right side.
void CHfcDrawContext::AddArc(double cx, double cy, float r, float start, float end, bool clockwise) {
  // Clockwise on the screen is cairo's positive direction, and cairo's angles are negated.
  if (clockwise)
    cairo_arc(m_cr, cx, cy, r, -start, -end);
  else
    cairo_arc_negative(m_cr, cx, cy, r, -start, -end);
}

void CHfcDrawContext::PaintWedge(EHfcPaint how, float cx, float cy, float r, float start, float end, bool clockwise) {
  if (!HasPort() || !Finite({cx, cy, r, start, end})) return;
  cairo_new_path(m_cr);
  // With a current point set, the arc call first draws a line from the centre to the arc's start;
  // closing the path adds the other radius.
  cairo_move_to(m_cr, cx, cy);
  AddArc(cx, cy, r, start, end, clockwise);
  cairo_close_path(m_cr);
  PaintPath(how);
}

void CHfcDrawContext::FillArc(float cx, float cy, float r, float start, float end, bool clockwise) {
  PaintWedge(EHfcPaint::kFill, cx, cy, r, start, end, clockwise);
}

void CHfcDrawContext::FillArc(float cx, float cy, float r, float start, float sweep) {
  // Angles grow counter-clockwise, so a clockwise sweep is subtracted: start pi/2 with sweep pi/2
  // ends at 0, clockwise. A negative sweep gives a larger end and the other direction.
  FillArc(cx, cy, r, start, start - sweep, sweep >= 0.0f);
}

void CHfcDrawContext::FrameArc(float cx, float cy, float r, float start, float end, bool clockwise) {
  if (!HasPort() || !Finite({cx, cy, r, start, end})) return;
  cairo_new_path(m_cr);
  // No centre point and no closing line, so only the curve is stroked, unlike the wedge of
  // PaintWedge.
  AddArc(cx + 0.5, cy + 0.5, r, start, end, clockwise);
  PaintPath(EHfcPaint::kStroke);
}

void CHfcDrawContext::FrameArc(float cx, float cy, float r, float start, float sweep) {
  FrameArc(cx, cy, r, start, start - sweep, sweep >= 0.0f);
}

void CHfcDrawContext::ClearArc(float cx, float cy, float r, float start, float end, bool clockwise) {
  PaintWedge(EHfcPaint::kClear, cx, cy, r, start, end, clockwise);
}

void CHfcDrawContext::ClearArc(float cx, float cy, float r, float start, float sweep) {
  ClearArc(cx, cy, r, start, start - sweep, sweep >= 0.0f);
}

void CHfcDrawContext::CopyBmp(int x, int y, int w, int h, CHfcBmp* bmp, int srcX, int srcY) {
  if (!m_cr) return;
  // A borrowed context has no port but can still take bitmaps; the call goes through the virtual
  // function so that a derived class can replace that copy too.
  if (!m_hasPort) {
    MacCopyBmpHIView(x, y, w, h, bmp, srcX, srcY);
    return;
  }
  CompositeBitmap(x, y, w, h, bmp, 1.0f, srcX, srcY);
}

void CHfcDrawContext::CopyBmpAlpha(int x, int y, int w, int h, CHfcBmp* bmp, float alpha, int srcX, int srcY) {
  if (!m_cr) return;
  if (!m_hasPort) {
    MacCopyBmpAlphaHIView(x, y, w, h, bmp, alpha, srcX, srcY);
    return;
  }
  CompositeBitmap(x, y, w, h, bmp, alpha, srcX, srcY);
}

void CHfcDrawContext::MacCopyBmpHIView(int x, int y, int w, int h, CHfcBmp* bmp, int srcX, int srcY) {
  if (m_cr) CompositeBitmap(x, y, w, h, bmp, 1.0f, srcX, srcY);
}

void CHfcDrawContext::MacCopyBmpAlphaHIView(int x, int y, int w, int h, CHfcBmp* bmp, float alpha, int srcX, int srcY) {
  if (m_cr) CompositeBitmap(x, y, w, h, bmp, alpha, srcX, srcY);
}

void CHfcDrawContext::CompositeBitmap(int x, int y, int w, int h, CHfcBmp* bmp, float alpha, int srcX, int srcY) {
  if (!bmp) return;
  // Clipped to the source bitmap only; the surface's own clip does the rest.
  int64_t dx = x, dy = y, cw = std::min<int64_t>(w, int64_t{bmp->m_width} - srcX),
          ch = std::min<int64_t>(h, int64_t{bmp->m_height} - srcY), sx = srcX, sy = srcY;
  // A negative source offset skips the missing columns: x = 5, w = 10, srcX = -3 becomes dx = 8,
  // cw = 7, sx = 0. The 64-bit values keep these sums from overflowing.
  if (sx < 0) dx -= sx, cw += sx, sx = 0;
  if (sy < 0) dy -= sy, ch += sy, sy = 0;
  if (cw <= 0 || ch <= 0) return;

  // Convert only what the surface can show.
  double cx1, cy1, cx2, cy2;
  cairo_clip_extents(m_cr, &cx1, &cy1, &cx2, &cy2);
  // The limits of 1e12 keep a huge clip extent within the range of the integer cast. Floor and
  // ceil round outwards, so partly visible pixels are kept.
  const int64_t left = std::max<int64_t>(dx, static_cast<int64_t>(std::floor(std::max(cx1, -1e12))));
  const int64_t top = std::max<int64_t>(dy, static_cast<int64_t>(std::floor(std::max(cy1, -1e12))));
  const int64_t right = std::min<int64_t>(dx + cw, static_cast<int64_t>(std::ceil(std::min(cx2, 1e12))));
  const int64_t bottom = std::min<int64_t>(dy + ch, static_cast<int64_t>(std::ceil(std::min(cy2, 1e12))));
  if (right <= left || bottom <= top) return;
  // The source start moves by as much as the clip cut off: with dx = 5 and left = 10, reading
  // begins 5 columns further in.
  sx += left - dx, sy += top - dy;
  const int vw = static_cast<int>(right - left), vh = static_cast<int>(bottom - top);

  // Only rows down to the last visible one are requested. Once this succeeds, each way out must
  // unlock the bitmap.
  uint8_t* pixels = bmp->LockPixelRows(static_cast<int>(sy) + vh);
  if (!pixels) return;
  const std::size_t rowBytes = static_cast<std::size_t>(bmp->GetRowBytes());
  uint8_t* first = pixels + static_cast<std::size_t>(sy) * rowBytes + static_cast<std::size_t>(sx) * 4;
  cairo_surface_t* image = nullptr;
  if (IsOpaque(first, rowBytes, vw, vh)) {
    // Opaque pixels are their own premultiplied form: cairo reads the bitmap in place.
    image = cairo_image_surface_create_for_data(first, CAIRO_FORMAT_ARGB32, vw, vh, static_cast<int>(rowBytes));
  } else {
    // The buffer is packed, vw * 4 bytes per row, and completely overwritten below. The image
    // surface borrows this memory, so it must not be resized until that surface is destroyed.
    m_premultiplied.resize(static_cast<std::size_t>(vw) * static_cast<std::size_t>(vh));
    for (int row = 0; row < vh; ++row) {
      const auto* in = reinterpret_cast<const uint32_t*>(first + static_cast<std::size_t>(row) * rowBytes);
      uint32_t* out = m_premultiplied.data() + static_cast<std::size_t>(row) * vw;
      for (int col = 0; col < vw; ++col) out[col] = PreMultiply(in[col]);
    }
    image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_premultiplied.data()),
                                                CAIRO_FORMAT_ARGB32, vw, vh, vw * 4);
  }
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    // As a source it would put the context itself in an error state for good.
    cairo_surface_destroy(image);
    bmp->UnlockPixels();
    return;
  }
  if (std::isnan(alpha)) alpha = 0.0f;
  cairo_save(m_cr);
  cairo_rectangle(m_cr, static_cast<double>(left), static_cast<double>(top), vw, vh);
  cairo_clip(m_cr);
  cairo_set_source_surface(m_cr, image, static_cast<double>(left), static_cast<double>(top));
  // Both alphas multiply: 0.5 here with a global alpha of 0.5 paints at 0.25.
  cairo_paint_with_alpha(m_cr, std::clamp(alpha, 0.0f, 1.0f) * m_alpha);
  cairo_restore(m_cr);
  // The restore has dropped the context's hold on the image as its source; the surface goes next,
  // and only then are the pixels it may point into unlocked.
  cairo_surface_destroy(image);
  bmp->UnlockPixels();
}

void CHfcDrawContext::DrawText(float x, float y, const char* text, unsigned long length) {
  if (!HasPort() || !text || !Finite({x, y})) return;
  // The font covers 7-bit text; other bytes become '?' so cairo never sees invalid UTF-8.
  std::string utf8;
  // Stops at `length` or at a zero byte, whichever comes first, so the text needs no terminator
  // when the length is right.
  for (unsigned long i = 0; i < length && text[i] != 0; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    utf8 += c < 128 ? static_cast<char>(c) : '?';
  }
  cairo_new_path(m_cr);
  if (m_charSpacing == 0.0f || !std::isfinite(m_charSpacing)) {
    cairo_move_to(m_cr, x, y);
    cairo_text_path(m_cr, utf8.c_str());
  } else {
    double pen = x;
    for (char c : utf8) {
      const char one[2] = {c, 0};
      cairo_text_extents_t extents;
      cairo_text_extents(m_cr, one, &extents);
      cairo_move_to(m_cr, pen, y);
      cairo_text_path(m_cr, one);
      // Each character is placed by its own advance plus the spacing: an advance of 7 and a
      // spacing of 2 put the next one 9 further right. All of them gather in one path, painted
      // once below.
      pen += extents.x_advance + m_charSpacing;
    }
  }
  PaintPath(EHfcPaint::kFill);
}
