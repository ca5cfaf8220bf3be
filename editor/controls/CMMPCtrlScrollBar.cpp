/*
 * Turns presses, drags and held buttons into proposed values for the listener and draws the bar
 * from the value that was last set. User input never stores a value: ChangeValue only reports it,
 * and the bar moves once SetIntValue is called. RecalcStatus caches the track, thumb and travel
 * lengths that drawing and hit testing share, so it has to run after a change of range or page
 * size. The press state links the mouse handlers, the auto-repeat in OnIdle and the look of the
 * switches, and it ends with the loss of the mouse capture.
 */
#include "editor/controls/CMMPCtrlScrollBar.h"

#include <algorithm>
#include <cstdint>

#include "editor/controls/XEControlSupport.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"

CMMPCtrlScrollBar::~CMMPCtrlScrollBar() {
  if (m_bCreated) Destroy();
}

bool CMMPCtrlScrollBar::Create(tagMMPCtrlScrollBarParam* param, int controlId, int subId) {
  // Every size along the bar comes from the switch bitmap: without it there is no bar.
  if (!param || !param->switchBmp) return false;
  // The record is copied, so the caller need not keep it, but the bitmaps are still used through
  // their pointers and must outlive the bar's drawing.
  m_param = *param;
  // A page of at least 1 keeps the span in RecalcStatus positive when minimum and maximum are
  // equal, and makes a page press move the value.
  m_param.pageSize = std::max(m_param.pageSize, 1);
  // The switch bitmap holds four frames stacked vertically. A vertical bar uses up one frame's
  // height at each end, a horizontal one the bitmap's width.
  m_iSwitchLength = IsVertical() ? m_param.switchBmp->m_height / 4 : m_param.switchBmp->m_width;
  m_iMinValue = m_param.minimum;
  m_iValue = m_param.minimum;
  m_iMaxValue = m_param.maximum;
  CHfcControl::Create(m_param.x, m_param.y, m_param.width, m_param.height, controlId);
  m_iSubId = subId;
  m_bEnabled = true;
  m_bDirty = true;
  // Has to follow the base Create, since the lengths are computed from the control's size.
  RecalcStatus(true);
  return true;
}

void CMMPCtrlScrollBar::Destroy() {
  // Ending the press also stops the auto-repeat in OnIdle.
  m_iPressState = kPressNone;
  m_bEnabled = false;
  m_bDirty = false;
  CHfcControl::Destroy();
}

// --- Geometry ------------------------------------------------------------------------------------------

void CMMPCtrlScrollBar::RecalcStatus(bool redraw) {
  // The thumb takes the page's share of the whole span. With a range of 0 to 90, a page of 10 and
  // a track of 200 the span is 100, the thumb 200 * 10 / 100 = 20 and the travel 180.
  const int count = m_iMaxValue - m_iMinValue + 1;
  int thickness, track;
  if (IsVertical()) {
    thickness = GetWidth() - m_param.insetLeft - m_param.insetRight;
    track = GetHeight() - m_param.insetTop - m_param.insetBottom - 2 * m_iSwitchLength;
  } else {
    thickness = GetHeight() - m_param.insetTop - m_param.insetBottom;
    track = GetWidth() - m_param.insetLeft - m_param.insetRight - 2 * m_iSwitchLength;
  }
  // A range reversed by more than a page would divide by zero or less: show it all.
  const int64_t span = static_cast<int64_t>(m_iMaxValue) - m_iMinValue + m_param.pageSize;
  int thumb = track;
  // The product is formed in 64 bits, as track times page size can exceed an int.
  if (count != 0 && span > 0) thumb = static_cast<int>(static_cast<int64_t>(track) * m_param.pageSize / span);
  // The limit to the track is applied last, so on a track shorter than the minimum thumb the thumb
  // shrinks to the track and the travel never goes negative.
  thumb = std::min(std::max(thumb, kMinThumb), track);
  const int travel = track - thumb;
  const bool changed =
      count != m_iValueCount || track != m_iTrackLength || thumb != m_iThumbLength || travel != m_iTravel;
  m_iValueCount = count;
  m_iThickness = thickness;
  m_iTrackLength = track;
  m_iThumbLength = thumb;
  m_iTravel = travel;
  if (changed && redraw) m_bDirty = true;
}

void CMMPCtrlScrollBar::SetPageSize(int page, bool redraw) {
  page = std::max(page, 1);
  if (page == m_param.pageSize) return;
  m_param.pageSize = page;
  RecalcStatus(redraw);
}

int CMMPCtrlScrollBar::ValueToPosition(int value) {
  // A single value has no travel to spread over, and the division below would be by zero.
  if (m_iValueCount < 2) return 0;
  value = ClipIntValueRange(value);
  const int start = IsVertical() ? m_param.insetTop : m_param.insetLeft;
  // The result is relative to the control's edge. With no inset, a switch length of 16, a travel
  // of 180 and values 0 to 90, value 45 lies at 16 + 45 * 180 / 90 = 106.
  return start + m_iSwitchLength +
         static_cast<int>(static_cast<int64_t>(value - m_iMinValue) * m_iTravel / (m_iValueCount - 1));
}

int CMMPCtrlScrollBar::PositionToValue(int position) {
  if (m_iTravel <= 0) return 0;
  const int start = IsVertical() ? m_param.insetTop : m_param.insetLeft;
  // Clamping lets a drag beyond either end hold the minimum or maximum. In the example of
  // ValueToPosition, position 106 gives p = 90 and 90 * 90 / 180 = 45 again; fractions are cut
  // off.
  const int p = std::clamp(position - m_iSwitchLength - start, 0, m_iTravel);
  return m_iMinValue + static_cast<int>(static_cast<int64_t>(p) * (m_iValueCount - 1) / m_iTravel);
}

// The switches are tested first, then the position is compared with the thumb. On a bar 232 long
// with switches of 16 and a thumb of 20 at 106, 16 to 105 pages down, 106 to 125 is the thumb and
// 126 to 215 pages up. A captured pointer may lie outside the bar: before it counts as page down,
// past it as page up.
int CMMPCtrlScrollBar::GetMouseDownArea(int position) {
  if (position >= 0 && position < m_iSwitchLength) return kPressDec;
  const int along = AlongLength();
  if (position >= along - m_iSwitchLength && position < along) return kPressInc;
  const int thumb = ValueToPosition(m_iValue);
  if (position < thumb) return kPressPageDown;
  if (position < thumb + m_iThumbLength) return kPressThumb;
  return kPressPageUp;
}

// --- Values --------------------------------------------------------------------------------------------

void CMMPCtrlScrollBar::SetIntValue(int value, bool redraw) {
  // Does not tell the listener, so the listener can confirm a proposed value from inside its own
  // callback without being called again.
  value = ClipIntValueRange(value);
  if (value == m_iValue) return;
  m_iValue = value;
  if (redraw) m_bDirty = true;
}

void CMMPCtrlScrollBar::SetMinIntValue(int value, bool redraw) {
  // The current value is not clipped here. ValueToPosition clips it for drawing, and the next
  // SetIntValue clips what it stores.
  m_iMinValue = value;
  RecalcStatus(redraw);
}

void CMMPCtrlScrollBar::SetMaxIntValue(int value, bool redraw) {
  m_iMaxValue = value;
  RecalcStatus(redraw);
}

// Proposes a value and leaves m_iValue alone. The clipping comes first, so stepping past an end
// gives the current value again and the listener hears nothing.
bool CMMPCtrlScrollBar::ChangeValue(int value) {
  value = ClipIntValueRange(value);
  if (value == m_iValue) return false;
  if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, value);
  return true;
}

// --- Drawing -------------------------------------------------------------------------------------------

void CMMPCtrlScrollBar::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  context->ClearRect(&m_rcControl);
  if (m_param.backBmp) context->CopyBmp(&m_rcControl, m_param.backBmp, m_param.backSrcX, m_param.backSrcY);
  if (IsVertical()) {
    DrawVerticalBar(context);
  } else {
    DrawHorizontalBar(context);
  }
  DrawIncDecSwitches(context);
  if (IsFocused()) DrawFocus(context);
}

void CMMPCtrlScrollBar::DrawVerticalBar(CHfcDrawContext* context) {
  // The top byte of the colour is its alpha; a fully transparent track is not filled. The fill
  // covers the space between the two switches.
  if (m_param.trackColor >> 24) {
    const int q = m_param.switchBmp->m_height / 4;
    context->SetBrushColor(m_param.trackColor);
    context->FillRect(m_rcControl.left + m_param.insetLeft, m_rcControl.top + q,
                      GetWidth() - m_param.insetLeft - m_param.insetRight, GetHeight() - 2 * q);
  }
  DrawThumb(context);
}

void CMMPCtrlScrollBar::DrawHorizontalBar(CHfcDrawContext* context) {
  if (m_param.trackColor >> 24) {
    const int w = m_param.switchBmp->m_width;
    context->SetBrushColor(m_param.trackColor);
    context->FillRect(m_rcControl.left + w, m_rcControl.top + m_param.insetTop, GetWidth() - 2 * w,
                      GetHeight() - m_param.insetTop - m_param.insetBottom);
  }
  DrawThumb(context);
}

void CMMPCtrlScrollBar::DrawThumb(CHfcDrawContext* context) {
  const bool faded = !m_bEnabled || ThumbFillsTrack();
  context->SetBrushColor(faded ? XEFadeColor(m_param.thumbColor, 0.5f) : m_param.thumbColor);
  const int start = IsVertical() ? m_param.insetTop : m_param.insetLeft;
  // A thumb that fills the track is placed directly after the first switch, because
  // ValueToPosition returns 0 for a range of one value and would put it over the switch.
  const int along = ThumbFillsTrack() ? start + m_iSwitchLength : ValueToPosition(m_iValue);
  if (IsVertical()) {
    context->FillRect(m_rcControl.left + m_param.insetLeft, m_rcControl.top + along, m_iThickness, m_iThumbLength);
  } else {
    context->FillRect(m_rcControl.left + along, m_rcControl.top + m_param.insetTop, m_iThumbLength, m_iThickness);
  }
}

void CMMPCtrlScrollBar::DrawIncDecSwitches(CHfcDrawContext* context) {
  CHfcBmp* bmp = m_param.switchBmp;
  const int w = bmp->m_width, h = bmp->m_height / 4;
  // The switches fade under the same condition as the thumb, when the bar is disabled or has
  // nothing to scroll.
  const float alpha = m_bEnabled && !ThumbFillsTrack() ? 1.0f : 0.5f;
  const int dec = m_iPressState == kPressDec ? kFrameDecPressed : kFrameDec;
  const int inc = m_iPressState == kPressInc ? kFrameIncPressed : kFrameInc;
  context->CopyBmpAlpha(m_rcControl.left, m_rcControl.top, w, h, bmp, alpha, 0, dec * h);
  // Dec sits at the top left in both orientations; inc goes to the bottom of a vertical bar or the
  // right end of a horizontal one.
  const int incX = IsVertical() ? m_rcControl.left : m_rcControl.right - w;
  const int incY = IsVertical() ? m_rcControl.bottom - h : m_rcControl.top;
  context->CopyBmpAlpha(incX, incY, w, h, bmp, alpha, 0, inc * h);
}

// --- Mouse ---------------------------------------------------------------------------------------------

bool CMMPCtrlScrollBar::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  // The listener sees each mouse event first, and a true answer skips the bar's own handling. The
  // other mouse handlers follow the same rule.
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  OnMouseLButtonDownProc(Along(x, y));
  return true;
}

bool CMMPCtrlScrollBar::OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, modifiers)) return true;
  // The second press of a double click acts like a plain one, so quick clicks on a switch each
  // count as a step.
  OnMouseLButtonDownProc(Along(x, y));
  return true;
}

bool CMMPCtrlScrollBar::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers)) return true;
  // The press state is not touched here; it is cleared in OnHfcMouseLostCapture.
  ReleaseMouseCapture();
  return true;
}

bool CMMPCtrlScrollBar::OnHfcMouseLostCapture(CHfcMouse*) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLostCapture(this)) return true;
  m_iPressState = kPressNone;
  // Redraws a pressed switch in its released frame.
  m_bDirty = true;
  return true;
}

bool CMMPCtrlScrollBar::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  const int p = Along(x, y);
  switch (m_iPressState) {
    case kPressThumb: OnMouseMoveOnTheBar(p); return true;
    case kPressPageDown:
    // A page press only records the pointer, which OnIdle compares with the thumb before it pages
    // on.
    case kPressPageUp: m_iLastPosition = p; return true;
    default: return false;
  }
}

void CMMPCtrlScrollBar::OnMouseLButtonDownProc(int position) {
  // Capture first: taking the capture tells the previous holder, which may be this bar.
  SetMouseCapture();
  // The capture is kept even when the press does nothing; with no press state, moves and idle
  // calls have no effect on the value.
  if (!m_bEnabled || ThumbFillsTrack()) {
    m_iPressState = kPressNone;
    return;
  }
  switch (GetMouseDownArea(position)) {
    case kPressThumb: OnMouseLButtonDownOnTheBar(position); break;
    case kPressInc: OnMouseLButtonDownIncSwitch(); break;
    case kPressDec: OnMouseLButtonDownDecSwitch(); break;
    case kPressPageDown: OnMouseLButtonDownPageDown(position); break;
    default: OnMouseLButtonDownPageUp(position); break;
  }
}

void CMMPCtrlScrollBar::OnMouseLButtonDownOnTheBar(int position) {
  m_iPressState = kPressThumb;
  // A zero timer keeps OnIdle from repeating while the thumb is dragged.
  m_iRepeatTimer = 0;
  m_iLastPosition = position;
  m_iDragThumbPosition = ValueToPosition(m_iValue);
}

void CMMPCtrlScrollBar::OnMouseLButtonDownIncSwitch() {
  m_iPressState = kPressInc;
  // The first repeat waits for its own delay; later ones follow at the kRepeatMs period. The first
  // step is proposed at once, below.
  m_iRepeatTimer = kFirstRepeatMs;
  m_bDirty = true;
  ChangeValue(m_iValue + 1);
}

void CMMPCtrlScrollBar::OnMouseLButtonDownDecSwitch() {
  m_iPressState = kPressDec;
  m_iRepeatTimer = kFirstRepeatMs;
  m_bDirty = true;
  ChangeValue(m_iValue - 1);
}

void CMMPCtrlScrollBar::OnMouseLButtonDownPageDown(int position) {
  m_iPressState = kPressPageDown;
  m_iRepeatTimer = kFirstRepeatMs;
  ChangeValue(m_iValue - m_param.pageSize);
  m_iLastPosition = position;
}

void CMMPCtrlScrollBar::OnMouseLButtonDownPageUp(int position) {
  m_iPressState = kPressPageUp;
  m_iRepeatTimer = kFirstRepeatMs;
  ChangeValue(m_iValue + m_param.pageSize);
  m_iLastPosition = position;
}

void CMMPCtrlScrollBar::OnMouseMoveOnTheBar(int position) {
  // The dragged position is carried on unclamped and is not read back from the value, so rounding
  // does not add up and a pointer that overshoots an end picks the thumb up at the same grip on
  // its return. Pressed at 110 with the thumb at 106, a move to 120 gives 116, which is value 50
  // with a travel of 180 and values 0 to 90.
  const int thumb = position - m_iLastPosition + m_iDragThumbPosition;
  ChangeValue(PositionToValue(thumb));
  m_iLastPosition = position;
  m_iDragThumbPosition = thumb;
}

// --- Auto-repeat ---------------------------------------------------------------------------------------

void CMMPCtrlScrollBar::OnIdle(int elapsedMs) {
  if (m_iPressState != kPressNone && m_iRepeatTimer > 0) {
    m_iRepeatTimer -= elapsedMs;
    if (m_iRepeatTimer <= 0) {
      // The overrun is taken off the next wait to keep the rate steady: with a period of 50, a
      // timer at -10 restarts at 40. An overrun of a whole period or more restarts a full one, so
      // a long stall yields one step and not a burst.
      m_iRepeatTimer = m_iRepeatTimer + kRepeatMs > 0 ? m_iRepeatTimer + kRepeatMs : kRepeatMs;
      switch (m_iPressState) {
        case kPressInc: ChangeValue(m_iValue + 1); break;
        case kPressDec: ChangeValue(m_iValue - 1); break;
        case kPressPageDown:
          // Paging stops once the thumb has reached the pointer.
          if (GetMouseDownArea(m_iLastPosition) == kPressPageDown) ChangeValue(m_iValue - m_param.pageSize);
          break;
        case kPressPageUp:
          // As with paging down, the test uses the current thumb, so the repeat depends on the
          // listener having set the proposed value.
          if (GetMouseDownArea(m_iLastPosition) == kPressPageUp) ChangeValue(m_iValue + m_param.pageSize);
          break;
        default: break;
      }
    }
  }
  CHfcControl::OnIdle(elapsedMs);
}
