// The rectangle forms of the drawing context: left, top, right - left, bottom - top, through the
// virtual table, so a back buffer's own copies serve them too.

#include "gui/CHfcDrawContext.h"
#include "platform/HfcGeometry.h"

void CHfcDrawContext::ClearRect(tagHfcRect* r) {
  if (r) ClearRect(r->left, r->top, HfcGetRectWidth(r), HfcGetRectHeight(r));
}

void CHfcDrawContext::FillRect(tagHfcRect* r) {
  if (r) FillRect(r->left, r->top, HfcGetRectWidth(r), HfcGetRectHeight(r));
}

void CHfcDrawContext::FrameRect(tagHfcRect* r) {
  if (r) FrameRect(r->left, r->top, HfcGetRectWidth(r), HfcGetRectHeight(r));
}

void CHfcDrawContext::CopyBmp(tagHfcRect* dst, CHfcBmp* bmp, int srcX, int srcY) {
  if (dst) CopyBmp(dst->left, dst->top, HfcGetRectWidth(dst), HfcGetRectHeight(dst), bmp, srcX, srcY);
}

void CHfcDrawContext::CopyBmpAlpha(tagHfcRect* dst, CHfcBmp* bmp, float alpha, int srcX, int srcY) {
  if (dst) CopyBmpAlpha(dst->left, dst->top, HfcGetRectWidth(dst), HfcGetRectHeight(dst), bmp, alpha, srcX, srcY);
}
