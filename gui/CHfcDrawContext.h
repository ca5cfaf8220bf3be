#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "gui/HfcBmpFont.h"

class CHfcBmp;
struct tagHfcRect;

// The drawing surface every window, layer and control draws through, on cairo.
//
// Coordinates are the framework's own, which are cairo's: origin top-left, y downwards,
// rectangles with exclusive right and bottom edges. Strokes sit on pixel centres (x + 0.5,
// y + 0.5); fills, clears and bitmaps are not offset. Colours are 0xAARRGGBB with straight alpha;
// a colour whose alpha byte is 0 draws nothing. Angles are radians counter-clockwise as seen on
// the screen (cairo's angle is the negated one).
//
// A context is made on a drawing surface (a "port": the window's surface, or any cairo surface),
// or on a cairo context that its creator supplies (the custom view host), which it does not own
// and on which only bitmaps are copied. With neither it is inert and every call does nothing.
// Back buffers (CHfcOffscreenContext) derive from it and replace the bitmap copies and the
// rasterising of shapes with their own straight-alpha pixel arithmetic.
//
// Main (GUI) thread only.
class CHfcDrawContext {
public:
  // A context on a surface; a null surface gives an inert context.
  explicit CHfcDrawContext(cairo_surface_t* port);
  // A context on a supplied cairo context (not owned), y-down with its origin at the top-left
  // corner of the drawing area; null gives an inert context.
  explicit CHfcDrawContext(cairo_t* context);
  virtual ~CHfcDrawContext();
  CHfcDrawContext(const CHfcDrawContext&) = delete;
  CHfcDrawContext& operator=(const CHfcDrawContext&) = delete;

  void SetBrushColor(uint32_t argb) { m_brushColor = argb; }
  void SetPenColor(uint32_t argb) { m_penColor = argb; }
  void SetPenWidth(float width) { m_penWidth = width; }
  // Global alpha (0..1) of every later shape and of bitmaps copied onto a surface.
  virtual void SetAlpha(float alpha);
  // A system font by name and size, for DrawText.
  void SetFont(const char* name, float size);
  void SetFontSize(float size);
  void SetFontCharacterSpacing(float spacing) { m_charSpacing = spacing; }
  void SetSmoothingMode(int) {}
  void Flush();

  virtual void MoveTo(float x, float y);
  virtual void MoveTo(int x, int y) { MoveTo(static_cast<float>(x), static_cast<float>(y)); }
  // Strokes from the current point with flat ends, then moves there: successive calls draw a
  // polyline. Without a current point it only moves.
  virtual void LineTo(float x, float y);
  virtual void LineTo(int x, int y) { LineTo(static_cast<float>(x), static_cast<float>(y)); }
  // The area becomes transparent: all four bytes 0.
  virtual void ClearRect(float x, float y, float w, float h);
  virtual void ClearRect(int x, int y, int w, int h) { ClearRect(F(x), F(y), F(w), F(h)); }
  virtual void ClearRect(tagHfcRect* rect);
  virtual void FillRect(float x, float y, float w, float h);
  virtual void FillRect(int x, int y, int w, int h) { FillRect(F(x), F(y), F(w), F(h)); }
  virtual void FillRect(tagHfcRect* rect);
  // With a pen width of 1: exactly the outermost pixels of the w x h area.
  virtual void FrameRect(float x, float y, float w, float h);
  virtual void FrameRect(int x, int y, int w, int h) { FrameRect(F(x), F(y), F(w), F(h)); }
  virtual void FrameRect(tagHfcRect* rect);
  virtual void FillCircle(float cx, float cy, float r);
  virtual void FrameCircle(float cx, float cy, float r);
  // Pie wedge from start to end; clockwise on the screen when `clockwise`.
  virtual void FillArc(float cx, float cy, float r, float start, float end, bool clockwise);
  // From start by sweep; a positive sweep runs clockwise on the screen.
  virtual void FillArc(float cx, float cy, float r, float start, float sweep);
  virtual void FrameArc(float cx, float cy, float r, float start, float end, bool clockwise);
  virtual void FrameArc(float cx, float cy, float r, float start, float sweep);
  // The wedge becomes transparent.
  virtual void ClearArc(float cx, float cy, float r, float start, float end, bool clockwise);
  virtual void ClearArc(float cx, float cy, float r, float start, float sweep);

  // The w x h part of bmp at (srcX, srcY) drawn with its top-left at (x, y), composited by its
  // alpha (scaled by `alpha`, 0..1, in the Alpha form).
  virtual void CopyBmp(int x, int y, int w, int h, CHfcBmp* bmp, int srcX, int srcY);
  virtual void CopyBmp(tagHfcRect* dst, CHfcBmp* bmp, int srcX, int srcY);
  virtual void CopyBmpAlpha(int x, int y, int w, int h, CHfcBmp* bmp, float alpha, int srcX, int srcY);
  virtual void CopyBmpAlpha(tagHfcRect* dst, CHfcBmp* bmp, float alpha, int srcX, int srcY);
  // Back buffers only.
  virtual void CopyBmpMax(int, int, int, int, CHfcBmp*, int, int) {}
  virtual void Scroll(tagHfcRect*, int, int) {}
  // The copies onto a supplied cairo context; CopyBmp and CopyBmpAlpha call them themselves.
  virtual void MacCopyBmpHIView(int x, int y, int w, int h, CHfcBmp* bmp, int srcX, int srcY);
  virtual void MacCopyBmpAlphaHIView(int x, int y, int w, int h, CHfcBmp* bmp, float alpha, int srcX, int srcY);

  // `length` bytes of text in the system font and the brush colour, baseline's left end at (x, y).
  void DrawText(float x, float y, const char* text, unsigned long length);
  // Fixed-cell text: a cell width of 0 is the strip's width, a cell height of 0 the strip's
  // height / 128; stops at a zero byte.
  void DrawBmpText(int x, int y, const char* text, int length, CHfcBmp* strip, int cellWidth, int cellHeight);
  // Proportional text tinted to argb, never wider than `width`; with `tabs`, code 13 moves the pen
  // to the next multiple of 40.
  void DrawBmpTextProportional(int x, int y, const char* text, int width, tagHfcBmpFontInfo* font, uint32_t argb,
                               bool tabs);

protected:
  enum class EHfcPaint { kFill, kStroke, kClear };

  // For contexts that rasterise shapes themselves: m_cr only builds paths.
  struct PathsOnly {};
  explicit CHfcDrawContext(PathsOnly);

  bool HasPort() const { return m_cr != nullptr && m_hasPort; }
  // Paints the path built on m_cr (brush fill, pen stroke, or clear) and consumes it.
  virtual void PaintPath(EHfcPaint how);
  // The pen's stroke settings on a cairo context.
  void ApplyPen(cairo_t* cr) const;
  // Fixed cells, one per byte, through the virtual CopyBmp; bytes of 128 and above draw nothing.
  void DrawCells(int x, int y, const char* text, int length, CHfcBmp* strip, int cellWidth, int cellHeight,
                 bool stopAtZero);

  static float F(int v) { return static_cast<float>(v); }

  cairo_t* m_cr = nullptr;
  bool m_ownsCr = false;
  bool m_hasPort = false;
  uint32_t m_brushColor = 0;
  uint32_t m_penColor = 0;
  float m_penWidth = 1.0f;
  float m_alpha = 1.0f;
  float m_charSpacing = 0.0f;

private:
  void AttachPort(cairo_surface_t* port);
  void AddArc(double cx, double cy, float r, float start, float end, bool clockwise);
  // Centre, arc, back to the centre: a pie wedge, filled or cleared.
  void PaintWedge(EHfcPaint how, float cx, float cy, float r, float start, float end, bool clockwise);
  void CompositeBitmap(int x, int y, int w, int h, CHfcBmp* bmp, float alpha, int srcX, int srcY);

  bool m_hasCurrentPoint = false;
  double m_currentX = 0;
  double m_currentY = 0;
  std::vector<uint32_t> m_premultiplied;  // reused by bitmap copies onto a surface
};
