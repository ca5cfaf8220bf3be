/*
 * Shows a zone, its slope and single-position needles along a value range, and turns presses and
 * drags into proposed handle values. A press picks one of four drag targets, reports the value
 * under the pointer and starts an accumulator; later moves add to it, and its quotient by the drag
 * unit is the next proposal. The drawn ends change only when the owner writes them back through
 * the parameter setters. The geometry divides by the position count and the bar width, so Create
 * must succeed before drawing or mouse input.
 */
#include "editor/controls/Z62ZoneSlopeBar.h"

#include <algorithm>
#include <cstdint>

#include "editor/controls/XEControlSupport.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/window/CHfcWindow.h"
#include "gui/window/CHfcWindowLayer.h"

namespace {

constexpr float kSlopeAlpha = 0.7f;

// Truncates toward zero; a runaway drag stops at the int range instead of overflowing it.
int TruncateToInt(double value) { return XETruncateToRange(value, INT32_MIN, INT32_MAX); }

}  // namespace

// Within a destructor the call runs this class's Destroy, not an override in a derived class.
Z62ZoneSlopeBar::~Z62ZoneSlopeBar() {
  if (m_bCreated) Destroy();
}

// Works on a copy, so the caller's record keeps its zero sizes. A refusal leaves every member
// untouched. The bitmaps are held by pointer and must stay alive as long as the bar draws.
bool Z62ZoneSlopeBar::Create(tagQ5CtrlZoneSlopeBarParam* param, int controlId, int subId) {
  if (!param || !param->backBmp || !param->zoneBmp) return false;
  tagQ5CtrlZoneSlopeBarParam p = *param;
  if (p.width == 0) p.width = p.backBmp->m_width;
  if (p.height == 0) p.height = p.backBmp->m_height;
  if (p.barWidth == 0) p.barWidth = p.zoneBmp->m_width;
  if (p.barHeight == 0) p.barHeight = p.zoneBmp->m_height;
  // Positions divide by the bar width and the needle table is one entry per position.
  if (p.barWidth <= 0 || p.maximum < p.minimum) return false;
  m_param = p;
  SetMinIntValue(p.minimum, true);
  SetMaxIntValue(p.maximum, true);
  m_iZoneLow = m_iSlopeLow = p.minimum;
  m_iZoneHigh = m_iSlopeHigh = p.maximum;
  // Values are the accumulator divided by the unit: a unit of zero or less would divide by it.
  m_fDragUnit = p.dragUnit > 0.0f ? p.dragUnit : 1.0f;
  // Positions() reads the limits, so they have to be set first; 0 to 127 gives 128 entries.
  m_needles.assign(static_cast<size_t>(Positions()), 0);
  CHfcControl::Create(p.x, p.y, p.width, p.height, controlId);
  m_iSubId = subId;
  m_bDirty = true;
  m_bEnabled = true;
  return true;
}

// SetNeedle and GetNeedle test for an empty table, so a late call after this touches no entry.
void Z62ZoneSlopeBar::Destroy() {
  m_needles.clear();
  m_needles.shrink_to_fit();
  m_iDragTarget = kDragNone;
  CHfcControl::Destroy();
}

// --- Values --------------------------------------------------------------------------------------------

void Z62ZoneSlopeBar::SetEnd(int& end, int value, bool redraw) {
  // std::clamp needs an upper bound no lower than the lower one, which the inner max guarantees
  // even for a reversed range.
  end = std::clamp(value, m_iMinValue, std::max(m_iMinValue, m_iMaxValue));
  if (redraw) m_bDirty = true;
}

// The table keeps the size it got in Create, so the range must not grow afterwards. With a minimum
// of 36, value 60 is entry 24.
void Z62ZoneSlopeBar::SetNeedle(int value, int state, bool redraw) {
  if (value >= m_iMinValue && value <= m_iMaxValue && !m_needles.empty())
    m_needles[static_cast<size_t>(value - m_iMinValue)] = state;
  if (redraw) m_bDirty = true;
}

void Z62ZoneSlopeBar::SetParamClearAllNeedles(int, bool redraw) {
  std::fill(m_needles.begin(), m_needles.end(), 0);
  if (redraw) m_bDirty = true;
}

int Z62ZoneSlopeBar::GetNeedle(int value) const {
  if (value < m_iMinValue || value > m_iMaxValue || m_needles.empty()) return 0;
  return m_needles[static_cast<size_t>(value - m_iMinValue)];
}

// Kinds 0 to 3 equal the handle numbers that TellValueChanged sends, so a listener can pass a
// reported pair straight back through SetPtrValue.
void Z62ZoneSlopeBar::SetParameter(int kind, int value, bool redraw) {
  switch (kind) {
    case kHandleZoneLow: SetParamZoneMin(value, redraw); break;
    case kHandleZoneHigh: SetParamZoneMax(value, redraw); break;
    case kHandleSlopeLow: SetParamSlopeMin(value, redraw); break;
    case kHandleSlopeHigh: SetParamSlopeMax(value, redraw); break;
    case kNeedleOn: SetParamNeedleOn(value, redraw); break;
    case kNeedleOff: SetParamNeedleOff(value, redraw); break;
    case kClearAllNeedles: SetParamClearAllNeedles(value, redraw); break;
    default: break;
  }
}

void Z62ZoneSlopeBar::SetPtrValue(void* pair, bool redraw) {
  if (!pair) return;
  const int* kindValue = static_cast<const int*>(pair);
  SetParameter(kindValue[0], kindValue[1], redraw);
}

// --- Geometry ------------------------------------------------------------------------------------------

int Z62ZoneSlopeBar::Offset(int value) const {
  // Drawing and the press tests both count from the range's minimum, so a bar whose range does
  // not start at 0 picks the handle it shows.
  const float s = Step();
  // Each product is truncated before the subtraction. For a 305 pixel bar over 36 to 96 the step
  // is 5, and value 40 lies at 200 - 180 = 20.
  return static_cast<int>(s * static_cast<float>(value)) - static_cast<int>(s * static_cast<float>(m_iMinValue));
}

// The wide product cannot overflow before the division. On a 256 pixel bar over 0 to 127, 100
// pixels in gives 100 * 128 / 256 = 50; points beside the bar give the nearest limit.
int Z62ZoneSlopeBar::GetValueOnTheBar(int x) const {
  const long long value = m_iMinValue + (static_cast<long long>(x - m_param.barX) * Positions()) / m_param.barWidth;
  return static_cast<int>(std::clamp<long long>(value, m_iMinValue, m_iMaxValue));
}

// Coordinates count from the control's corner, whereas drawing adds m_rcControl. The area reaches
// 2 pixels above the bar and 4 below, but not past its sides.
bool Z62ZoneSlopeBar::IsBarArea(int x, int y) const {
  return x >= m_param.barX && x < m_param.barX + m_param.barWidth && y >= m_param.barY - 2 &&
         y < m_param.barY + m_param.barHeight + 4;
}

// --- Drawing -------------------------------------------------------------------------------------------

void Z62ZoneSlopeBar::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  context->ClearRect(&m_rcControl);
  context->CopyBmp(m_rcControl.left + m_param.backX, m_rcControl.top + m_param.backY, GetWidth(), GetHeight(),
                   m_param.backBmp, m_param.backX, m_param.backY);
  // A disabled bar shows its background alone.
  if (m_bEnabled) {
    // Order matters: the translucent slope blends over the zone, and the needles lie on top.
    DrawSection(context, m_iZoneLow, m_iZoneHigh, m_param.zoneBmp, 1.0f);
    DrawSection(context, m_iSlopeLow, m_iSlopeHigh, m_param.slopeBmp, kSlopeAlpha);
    DrawNeedles(context);
  }
  if (IsFocused()) DrawFocus(context);
}

void Z62ZoneSlopeBar::DrawSection(CHfcDrawContext* context, int low, int high, CHfcBmp* bmp, float alpha) {
  // The ends are set independently, so they may cross; nothing is drawn then, nor without the
  // optional slope bitmap.
  if (low > high || !bmp) return;
  // From the low end's position to the end of the high end's position, plus one pixel.
  const int a = Offset(low), b = Offset(high);
  // With a step of 2, values 10 to 20 start at 20 and are 40 - 20 + 2 + 1 = 23 pixels wide. Using
  // the same offset in the bitmap uncovers its picture in place instead of shifting it.
  const int width = b - a + static_cast<int>(Step()) + 1;
  const int x = m_rcControl.left + m_param.barX + a, y = m_rcControl.top + m_param.barY;
  if (alpha >= 1.0f) {
    context->CopyBmp(x, y, width, m_param.barHeight, bmp, a, 0);
  } else {
    context->CopyBmpAlpha(x, y, width, m_param.barHeight, bmp, alpha, a, 0);
  }
}

void Z62ZoneSlopeBar::DrawNeedles(CHfcDrawContext* context) {
  const float s = Step();
  const float y = static_cast<float>(m_rcControl.top + m_param.barY);
  const float h = static_cast<float>(m_param.barHeight);
  for (int i = 0; i < static_cast<int>(m_needles.size()); ++i) {
    if (m_needles[static_cast<size_t>(i)] <= 0) continue;
    const int value = m_iMinValue + i;
    const bool inside = value >= m_iZoneLow && value <= m_iZoneHigh;
    const uint32_t color = inside ? m_param.needleColorInside : m_param.needleColorOutside;
    const float x = static_cast<float>(m_rcControl.left + m_param.barX) + static_cast<float>(i) * s;
    // The faded strip covers one step either side and must come first, or it would hide the
    // needle.
    context->SetBrushColor(XEFadeColor(color, 0.5f));
    context->FillRect(x - s, y, 3.0f * s, h);
    context->SetBrushColor(color);
    context->FillRect(x, y, s, h);
  }
}

// --- Mouse ---------------------------------------------------------------------------------------------

void Z62ZoneSlopeBar::TellValueChanged(int handle, int value) {
  // The pair lives on the stack, so a listener must copy what it wants to keep.
  int pair[2] = {handle, value};
  if (m_pListener) m_pListener->OnHfcCtrlPtrValueChanged(this, pair);
}

int Z62ZoneSlopeBar::PickDragTarget(int x, int value) const {
  const int d = x - m_param.barX;
  const auto near = [this, d](int end) { return Offset(end) - kHandleReach < d && d < Offset(end) + kHandleReach; };
  // Where handles lie close together the earlier one wins; the slopes only by their handles.
  if (near(m_iZoneHigh)) return kDragZoneHigh;
  if (near(m_iZoneLow)) return kDragZoneLow;
  if (near(m_iSlopeHigh)) return kDragSlopeHigh;
  if (near(m_iSlopeLow)) return kDragSlopeLow;
  // Away from all handles, the nearer half of the zone decides: for 20 to 100 the middle is 60, so
  // 30 takes the low end and 60 the high one.
  return value < (m_iZoneLow + m_iZoneHigh) / 2 ? kDragZoneLow : kDragZoneHigh;
}

void Z62ZoneSlopeBar::StartDrag(int target, int x, int value) {
  m_iDragTarget = target;
  m_iLastX = x;
  m_iLastValue = value;
  // The middle of the value's step, so that truncation gives the value back.
  m_fDragAccumulator = m_fDragUnit * 0.5f + static_cast<float>(value) * m_fDragUnit;
}

bool Z62ZoneSlopeBar::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (!m_bEnabled) return false;
  // The drag speed of the first move counts from the press.
  ResetMouseMoveTime();
  if (!IsBarArea(x, y)) return false;
  // A listener that returns true takes the press over: no capture, no report and no drag.
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  SetMouseCapture();
  // The window's key focus is released, whoever holds it.
  if (m_pParentLayer && m_pParentLayer->GetParentWindow()) m_pParentLayer->GetParentWindow()->ReleaseFocus(nullptr);
  const int value = GetValueOnTheBar(x);
  // Picked before the report, because the listener may move the ends in answer and the choice
  // depends on them.
  const int target = PickDragTarget(x, value);
  TellValueChanged(target - 1, value);
  StartDrag(target, x, value);
  return true;
}

bool Z62ZoneSlopeBar::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  if (!IsBarArea(x, y)) return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
  return m_pListener && m_pListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, modifiers);
}

// The target is cleared in OnHfcMouseLostCapture, not here, so a drag ends with the loss of
// capture however that comes about.
bool Z62ZoneSlopeBar::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (!m_bEnabled || !HasMouseCapture()) return false;
  ReleaseMouseCapture();
  return true;
}

bool Z62ZoneSlopeBar::OnHfcMouseLostCapture(CHfcMouse*) {
  m_iDragTarget = kDragNone;
  return true;
}

bool Z62ZoneSlopeBar::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  bool handled = false;
  if (m_pListener && IsBarArea(x, y)) {
    m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers);
    handled = true;
  }
  // Not tied to the bar area, so a drag goes on when the pointer leaves the bar.
  if (m_bEnabled && m_iDragTarget != kDragNone) {
    OnMouseMoveOnTheBar(x, modifiers);
    handled = true;
  }
  return handled;
}

void Z62ZoneSlopeBar::OnMouseMoveOnTheBar(int x, int modifiers) {
  const int dx = x - m_iLastX;
  if (dx == 0) return;
  const float ratio = GetMouseDeltaRatio();
  // With Shift the speed ratio and bar width play no part: at a unit of 1, each pixel is one
  // value. Otherwise, at ratio 1 on a 256 pixel bar with 128 positions, 10 pixels add 5.
  if (modifiers & kHfcModShift) {
    m_fDragAccumulator += static_cast<float>(dx);
  } else {
    // Dragging across the bar's width covers the whole range when moving fast.
    m_fDragAccumulator += ratio * static_cast<float>(dx) * m_fDragUnit * static_cast<float>(Positions()) /
                          static_cast<float>(m_param.barWidth);
  }
  // The accumulator may run past the range, and that excess must be dragged back before proposals
  // return to it.
  const int value = TruncateToInt(static_cast<double>(m_fDragAccumulator) / m_fDragUnit);
  if (m_pListener && value != m_iLastValue) TellValueChanged(m_iDragTarget - 1, value);
  // Advances even when the value stays the same, since the fraction is already kept in the
  // accumulator.
  m_iLastX = x;
  m_iLastValue = value;
}

// Starts from the end's present value rather than the pointer's, so grabbing it causes no jump and
// reports nothing.
bool Z62ZoneSlopeBar::OnMouseLButtonDownOnTheBarMin(int x) {
  SetMouseCapture();
  StartDrag(kDragZoneLow, x, m_iZoneLow);
  return true;
}

bool Z62ZoneSlopeBar::OnMouseLButtonDownOnTheBarMax(int x) {
  SetMouseCapture();
  StartDrag(kDragZoneHigh, x, m_iZoneHigh);
  return true;
}

bool Z62ZoneSlopeBar::OnMouseMoveOnTheBarMinMax(int x, int modifiers) {
  if (m_iDragTarget == kDragNone) return false;
  m_fDragAccumulator += GetMouseDelta(m_iLastX - x, modifiers);
  // Only the proposal is limited, not the accumulator: at 130 with a unit of 1 it reports 127.
  const int value = XETruncateToRange(static_cast<double>(m_fDragAccumulator) / m_fDragUnit, m_iMinValue, m_iMaxValue);
  if (value != m_iLastValue) TellValueChanged(m_iDragTarget - 1, value);
  m_iLastX = x;
  m_iLastValue = value;
  return true;
}
