#pragma once

#include <cstdint>
#include <vector>

#include "gui/CHfcDrawContext.h"

class CHfcBmp;

// A back buffer: a drawing context whose pixels are a CHfcBmp of straight-alpha 0xAARRGGBB words.
//
// Bitmaps are composited with the framework's own integer arithmetic (HfcPixelBlend.h), so the
// result is the same on every machine. Shapes and system-font text are rasterised by cairo into a
// coverage mask only, and the mask is laid over the straight pixels with straight-alpha "over"
// (clears lower the alpha by the coverage): cairo never touches the buffer, which therefore never
// goes through a premultiplied round trip, and pixels a shape does not cover keep their exact
// bytes. A translucent colour over transparent pixels leaves that colour with its own alpha.
//
// Main (GUI) thread only.
class CHfcOffscreenContext : public CHfcDrawContext {
public:
  // Makes and owns a width x height bitmap of transparent black; throws when it cannot be made.
  CHfcOffscreenContext(int width, int height);
  // Draws into an existing bitmap, which it does not own and which must outlive it; throws for null.
  explicit CHfcOffscreenContext(CHfcBmp* bitmap);
  ~CHfcOffscreenContext() override;

  // Resizes the bitmap; its contents are lost (it comes back cleared).
  bool Resize(int width, int height);
  CHfcBmp* GetBmp() const { return m_bmp; }

  using CHfcDrawContext::CopyBmp;
  using CHfcDrawContext::CopyBmpAlpha;
  // Straight "over" in 16-bit fixed point; the alpha of the result is min(255, as + ad + 1).
  void CopyBmp(int x, int y, int w, int h, CHfcBmp* source, int srcX, int srcY) override;
  // As CopyBmp with the source alpha scaled by `alpha` (clamped to 0..1) and truncated.
  void CopyBmpAlpha(int x, int y, int w, int h, CHfcBmp* source, float alpha, int srcX, int srcY) override;
  // Each byte the larger of source and buffer, where the source alpha is not 0.
  void CopyBmpMax(int x, int y, int w, int h, CHfcBmp* source, int srcX, int srcY) override;
  // Each byte of the buffer less the source alpha, not below 0.
  void CopyBmpSubUsingAlpha(int x, int y, int w, int h, CHfcBmp* source, int srcX, int srcY);

  // Moves the pixels of rect by (dx, dy) inside the buffer; overlapping areas are safe.
  virtual void MoveRect(tagHfcRect* rect, int dx, int dy);
  // Copies this buffer onto another context through its CopyBmp.
  virtual void CopyToContext(CHfcDrawContext* target);
  virtual void CopyToContext(CHfcDrawContext* target, int x, int y, int w, int h, int srcX, int srcY);

  // Fixed-cell text that does not stop at a zero byte; a length of 0 is the text's length.
  void CharTextOut(tagHfcCharTextParam* font, int x, int y, const char* text, int length);

protected:
  void PaintPath(EHfcPaint how) override;

private:
  // Blends the clipped area row by row: blendRow(destination, source, pixels) for each row.
  template <typename BlendRow>
  void Blit(int x, int y, int w, int h, CHfcBmp* source, int srcX, int srcY, BlendRow blendRow);
  // Blit with one blend applied to each pixel.
  template <typename Blend>
  void BlitEach(int x, int y, int w, int h, CHfcBmp* source, int srcX, int srcY, Blend blend);

  CHfcBmp* m_bmp = nullptr;
  bool m_ownsBmp = false;
  std::vector<uint8_t> m_mask;  // coverage of the shape being painted, reused
};
