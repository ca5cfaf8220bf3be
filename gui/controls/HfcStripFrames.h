#pragma once
// Helpers of the stock bitmap controls whose looks are frames stacked vertically in one strip, and
// the creation record that the LED and the bitmap list share.

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "platform/HfcGeometry.h"

// x and y place the control in its layer; the background's control-sized area from (backSrcX,
// backSrcY) lies under the frame.
struct tagHfcCtrlStripParam {
  int x = 0, y = 0;
  int width = 0;           // 0: the bitmap's width
  int height = 0;          // 0: the bitmap's height / N
  CHfcBmp* bmp = nullptr;  // required
  CHfcBmp* backBmp = nullptr;
  int backSrcX = 0, backSrcY = 0;
  int unused = 0;
  int states = 1;  // N, at least 1
};

// The frame height a creation record asks for: its own height, or the strip's height shared by
// `frames` frames (integer division) when the record gives 0.
inline int HfcStripFrameHeight(const CHfcBmp* strip, int height, int frames) {
  return height != 0 ? height : strip->m_height / frames;
}

// Copies frame `frame` of the strip (column 0, row frame x the rectangle's height) to the rectangle.
inline void HfcCopyStripFrame(CHfcDrawContext* context, const tagHfcRect& rect, CHfcBmp* strip, int frame) {
  const int h = rect.bottom - rect.top;
  context->CopyBmp(rect.left, rect.top, rect.right - rect.left, h, strip, 0, frame * h);
}

// The same at an opacity of 0 to 1.
inline void HfcCopyStripFrameAlpha(CHfcDrawContext* context, const tagHfcRect& rect, CHfcBmp* strip, int frame,
                                   float alpha) {
  const int h = rect.bottom - rect.top;
  context->CopyBmpAlpha(rect.left, rect.top, rect.right - rect.left, h, strip, alpha, 0, frame * h);
}

// Copies the control-sized area of a background bitmap from (srcX, srcY) under the control.
inline void HfcCopyBackground(CHfcDrawContext* context, const tagHfcRect& rect, CHfcBmp* back, int srcX, int srcY) {
  if (back) context->CopyBmp(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, back, srcX, srcY);
}
