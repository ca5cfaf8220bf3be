// Drawing of the knob: ring or background, the value band, the modulation band, the veil of a
// disabled knob, the cover, the value display and the focus marks.

#include <algorithm>

#include "editor/controls/CMMPCtrlKnob.h"
#include "editor/controls/XEControlSupport.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"

// With the start angle above the end angle a smaller value has the larger angle, so lo is
// numerically the greater of the two and lo - hi is the sweep. With a half width of 0.05 and both
// values at angle 1.0 the sweep is 0, below 0.1, so the band becomes 1.05 to 0.95.
bool CMMPCtrlKnob::BandAngles(float* lo, float* hi) const {
  if (m_iMaxValue == m_iMinValue) return false;
  *lo = ValueToAngle(std::min(m_iOriginValue, m_iValue));
  *hi = ValueToAngle(std::max(m_iOriginValue, m_iValue));
  // A value at the origin still shows a band of twice the half width.
  if (2.0 * static_cast<double>(m_fHalfWidth) > static_cast<double>(*lo) - static_cast<double>(*hi)) {
    const float mid = (*lo + *hi) / 2;
    *lo = mid + m_fHalfWidth;
    *hi = mid - m_fHalfWidth;
  }
  return true;
}

void CMMPCtrlKnob::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  context->ClearRect(&m_rcControl);
  if (m_pKnobBmp) {
    context->CopyBmp(m_rcControl.left + m_iKnobX, m_rcControl.top + m_iKnobY, GetWidth(), GetHeight(), m_pKnobBmp, 0,
                     0);
  } else {
    context->SetBrushColor(m_dwRingBackColor);
    context->FillRect(&m_rcControl);
  }
  // Both bands go over the ring before the veil and the cover, so the veil dims them and the cover
  // can mask their edges. The display and the focus marks come last because the cover would
  // otherwise paint over them.
  DrawValue(context);
  DrawModValue(context);
  if (!m_bEnabled) {
    context->SetBrushColor(m_dwDisabledOverlay);
    context->FillRect(&m_rcControl);
  }
  if (m_pCoverBmp) context->CopyBmp(&m_rcControl, m_pCoverBmp, 0, 0);
  if (m_pGlyphBmp && m_iTextLength > 0) DrawString(context);
  if (IsFocused()) DrawFocus(context);
}

// Paints the complement of the band: two arcs in the back colour hide the ring from the start
// angle to lo and from hi to the end angle, and what stays visible between them is the value. An
// empty range hides nothing.
void CMMPCtrlKnob::DrawValue(CHfcDrawContext* context) {
  float lo = 0, hi = 0;
  if (!BandAngles(&lo, &hi)) return;
  const float cx = static_cast<float>(m_rcControl.left) + m_fCenterX + 0.5f;
  const float cy = static_cast<float>(m_rcControl.top) + m_fCenterY + 0.5f;
  context->SetBrushColor(m_dwRingBackColor);
  context->FillArc(cx, cy, m_fRadius, m_fStartAngle, m_fStartAngle - lo);
  context->FillArc(cx, cy, m_fRadius, hi, hi - m_fEndAngle);
}

void CMMPCtrlKnob::DrawModValue(CHfcDrawContext* context) {
  const int v = m_iValue, m = m_iModValue, o = m_iOriginValue;
  if (v == m || m_iMaxValue <= m_iMinValue) return;
  const float h = m_fHalfWidth;
  float from = 0, to = 0;
  // The band runs from the smaller to the larger of value and modulation, and from is the larger
  // angle. With m = 2, v = 5 and origin 0 it spans ValueToAngle(2) + h to ValueToAngle(6) - h, so
  // the value's own step is included; at or below the origin it stops at the near edge of v
  // instead.
  if (m < v) {
    from = ValueToAngle(m) + h;
    to = v <= o ? ValueToAngle(v) + h : ValueToAngle(v + 1) - h;
  } else {
    from = v > o ? ValueToAngle(v) - h : ValueToAngle(v) + h;
    to = ValueToAngle(m + 1) - h;
  }
  // Same minimum as in BandAngles: a sweep under twice the half width is widened around its
  // middle.
  if (2.0 * static_cast<double>(h) > static_cast<double>(from) - static_cast<double>(to)) {
    const float mid = (from + to) / 2;
    from = mid + h;
    to = mid - h;
  }
  // The modulation marks sit on the pixel grid of the ring's centre, without the half-pixel
  // offset of the value band.
  const float cx = static_cast<float>(m_rcControl.left) + m_fCenterX;
  const float cy = static_cast<float>(m_rcControl.top) + m_fCenterY;
  context->SetBrushColor(m_dwModColor);
  context->FillArc(cx, cy, m_fRadius, from, from - to);
  // The mark covers just the step of the modulation value and is filled after the band, so it
  // stays visible on top of it.
  const float markFrom = ValueToAngle(m) + h;
  const float markTo = ValueToAngle(m + 1) - h;
  context->SetBrushColor(m_dwModMarkColor);
  context->FillArc(cx, cy, m_fRadius, markFrom, markFrom - markTo);
}

void CMMPCtrlKnob::DrawString(CHfcDrawContext* context) {
  const int x = m_rcControl.left + m_iTextX;
  const int y = m_rcControl.top + m_iTextY;
  const int width = m_iTextLength * m_iGlyphWidth;
  if (m_bEditing) {
    m_pEngine->Draw(context, x, y, width + 1, m_iGlyphHeight);
  } else if (!m_text.empty()) {
    // The proportional call is limited by a width in pixels, the fixed-cell one by a number of
    // characters.
    if (m_bProportional)
      context->DrawBmpTextProportional(x, y, m_text.data(), width, m_pFont, m_dwTextColor, false);
    else
      context->DrawBmpText(x, y, m_text.data(), m_iTextLength, m_pGlyphBmp, m_iGlyphWidth, m_iGlyphHeight);
  }
  // The veil in Draw was painted before the display, so the display needs its own.
  if (!m_bEnabled) {
    context->SetBrushColor(m_dwDisabledOverlay);
    context->FillRect(x, y, width, m_iGlyphHeight);
  }
}

void CMMPCtrlKnob::DrawFocus(CHfcDrawContext* context) {
  if (!m_bCreated || !m_bVisible || !context || m_dwFocusColor == 0) return;
  int left = m_rcControl.left, top = m_rcControl.top;
  // The rectangle's right and bottom are exclusive, while the marks are placed on the last pixel
  // inside.
  int right = m_rcControl.right - 1, bottom = m_rcControl.bottom - 1;
  if (m_iFocusIndex == 1) {
    // The display, with two pixels of room at its left and top.
    left = m_rcControl.left + m_iTextX - 2;
    top = m_rcControl.top + m_iTextY - 2;
    right = m_rcControl.left + m_iTextX + m_iTextLength * m_iGlyphWidth;
    bottom = m_rcControl.top + m_iTextY + m_iGlyphHeight;
  }
  XEDrawCornerMarks(context, m_dwFocusColor, left, top, right, bottom, 3);
}
