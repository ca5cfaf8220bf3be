// Drawing of the value bar: background, frame, the lit part of the bar, the display and the
// focus brackets.

#include <algorithm>
#include <cstring>

#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlSupport.h"
#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"

namespace {
// (a + n - 1) / n for a >= 0 and n > 0.
int64_t CeilDiv(int64_t a, int64_t n) { return n > 0 ? (std::max<int64_t>(a, 0) + n - 1) / n : 0; }
}  // namespace

// Gives the lit pixels as an offset and width inside the bar. The origin's pixel is found first,
// and the lit length then grows from it to either side, rounded up so that the smallest change
// still shows. With a range of -99..99, origin 0 and 101 pixels, first is 50: value 1 lights
// pixels 50 and 51, value 99 lights 50 to 100, and value -99 lights 0 to 50.
void CXBCtrlHorizontalValueBar::BarSpan(int* start, int* width) const {
  // 64-bit copies keep the products of width and value differences from overflowing int.
  const int64_t W = m_iBarWidth, v = m_iValue, o = m_iOriginValue;
  const int64_t minValue = m_iMinValue, maxValue = m_iMaxValue;
  int64_t first = 0;
  bool unipolar = true;
  if (maxValue != minValue) {
    first = (o - minValue) * W / (maxValue - minValue);
    // With the origin at or below the minimum there is no lower side to show, so a value at the
    // origin lights nothing.
    unipolar = minValue >= o;
  }
  const int64_t d = v - o;
  int64_t lit = 0;
  if (d == 0) {
    lit = unipolar ? 0 : 1;  // a bipolar bar marks its origin
  } else if (d > 0) {
    lit = unipolar ? CeilDiv((W - first) * d, maxValue - o) : CeilDiv((W - first - 1) * d, maxValue - o) + 1;
  } else {
    // Below the origin the lit part always takes in the origin's pixel.
    const int64_t below = CeilDiv(first * (o - v), o - minValue);
    first -= below;
    lit = below + 1;
  }
  // Never outside the bar, whatever origin the page set.
  const int64_t from = std::clamp<int64_t>(first, 0, W);
  // The lower bound is from, so the width cannot turn negative when the lit part lies wholly
  // outside the bar.
  const int64_t to = std::clamp<int64_t>(first + lit, from, W);
  *start = static_cast<int>(from);
  *width = static_cast<int>(to - from);
}

void CXBCtrlHorizontalValueBar::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  const int w = m_pFrameBmp ? m_pFrameBmp->m_width : GetWidth();
  const int h = m_pFrameBmp ? m_pFrameBmp->m_height : GetHeight();
  if (m_pBackBmp) context->CopyBmp(m_rcControl.left, m_rcControl.top, w, h, m_pBackBmp, m_iBackSrcX, m_iBackSrcY);
  DrawBar(context);
  // The font bitmap is required even for proportional text, which is drawn with m_pFont.
  if (m_pFontBmp && m_bDispShown) DrawDisp(context);
  if (IsFocused()) DrawFocus(context);
}

void CXBCtrlHorizontalValueBar::DrawBar(CHfcDrawContext* context) {
  const auto copy = [this, context](int x, int y, int w, int h, CHfcBmp* bmp, int srcX) {
    if (m_bEnabled)
      context->CopyBmp(x, y, w, h, bmp, srcX, 0);
    else
      context->CopyBmpAlpha(x, y, w, h, bmp, m_fDisabledAlpha, srcX, 0);
  };
  if (m_pFrameBmp) copy(m_rcControl.left, m_rcControl.top, GetWidth(), GetHeight(), m_pFrameBmp, 0);
  const int barLeft = m_rcControl.left + m_iBarX;
  const int barTop = m_rcControl.top + m_iBarY + 1;
  // At the minimum the image replaces the lit part. The return does not depend on the load, so
  // without the image nothing is lit.
  if (m_bMinImage && m_iValue == m_iMinValue) {
    CHfcBmp* image = ResourceManager::LoadImageFromCache(kMinimumImage);
    if (image) copy(barLeft, barTop, m_iBarWidth, m_iBarHeight, image, 0);
    return;
  }
  int start = 0, width = 0;
  BarSpan(&start, &width);
  // The source offset equals the bar offset, so a growing value uncovers more of the bar image
  // instead of shifting it.
  if (width > 0) copy(barLeft + start, barTop, width, m_iBarHeight, m_pBarBmp, start);
}

void CXBCtrlHorizontalValueBar::DrawDisp(CHfcDrawContext* context) {
  const int x = m_rcControl.left + m_iDispX, y = m_rcControl.top + m_iDispY;
  const int width = m_iDigits * m_iCharWidth;
  if (m_bEditing) {
    // m_pEngine must exist whenever m_bEditing is set.
    m_pEngine->Draw(context, x, y, width + 1, m_iCharHeight);
    return;
  }
  const std::string shown = m_text.substr(0, kMaxShownText);
  if (m_bProportional) {
    const uint32_t colour = m_bEnabled ? m_dwTextColor : XEFadeColor(m_dwTextColor, m_fDisabledAlpha);
    context->DrawBmpTextProportional(x, y, shown.c_str(), width, m_pFont, colour, false);
  } else {
    context->DrawBmpText(x, y, shown.c_str(), m_iDigits, m_pFontBmp, m_iCharWidth, m_iCharHeight);
  }
}

void CXBCtrlHorizontalValueBar::DrawFocus(CHfcDrawContext* context) {
  // A focus colour of 0 turns the brackets off.
  if (!m_bCreated || !m_bVisible || !context || m_dwFocusColor == 0) return;
  int left = 0, top = 0, right = 0, bottom = 0;
  if (m_iFocusIndex == kFocusBar) {
    left = m_rcControl.left + m_iBarX - 3;
    top = m_rcControl.top + m_iBarY - 3;
    // The left edge is 3 pixels before the bar, so adding 5 puts the right edge 3 past the bar's
    // last column.
    right = left + m_iBarWidth + 5;
    bottom = top + m_iBarHeight + 5;
  } else if (m_iFocusIndex == kFocusDisplay) {
    left = m_rcControl.left + m_iDispX - 2;
    top = m_rcControl.top + m_iDispY - 2;
    right = left + m_iDigits * m_iCharWidth + 2;
    bottom = top + m_iCharHeight + 2;
  } else {
    return;
  }
  XEDrawCornerMarks(context, m_dwFocusColor, left, top, right, bottom, 3);
}
