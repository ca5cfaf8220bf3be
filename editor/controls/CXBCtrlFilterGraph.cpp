/*
 * Turns presses, drags and arrow keys on the graph's point into proposed value pairs, and draws
 * the frame, curve and point from the pairs the setters stored. A press picks a point and loads
 * two accumulators, moves advance them and report the values read back, and losing the capture
 * closes the edit and leaves the point focused for the keys. The input handlers do not write
 * m_values directly: a new pair shows once the listener calls a setter, which recalculates the
 * positions that hit testing and drawing share. Create has to run first, because m_bHasValues
 * gates the setters, the hit test and the point drawing.
 */
#include "editor/controls/CXBCtrlFilterGraph.h"

#include <algorithm>
#include <cmath>

#include "editor/controls/XEControlSupport.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/window/CHfcKeyFocus.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/HfcInputEvents.h"
#include "platform/HfcSystem.h"

namespace {
// Compared with the character argument of the key events, not with keyCode.
constexpr int kKeyLeft = 28, kKeyRight = 29, kKeyUp = 30, kKeyDown = 31;
constexpr uint32_t kDragRegionColor = 0x30A5ACB3u;
// PlotFrequency multiplies this by up to 1000, so the axis ends at about 0.5, half the sampling
// rate.
constexpr double kLowestFrequency = 0.0005000000237487257;
}  // namespace

// Inside a destructor the virtual call runs this class's Destroy, even for a derived graph. The
// test skips it when Destroy has already cleared m_bCreated.
CXBCtrlFilterGraph::~CXBCtrlFilterGraph() {
  if (m_bCreated) Destroy();
}

// Returns false before changing anything for a null record or a non-positive size. The control
// rectangle starts 2 pixels left of and above the graph area and is 6 larger each way: a 200 by
// 100 graph at 10,10 gets a 206 by 106 control at 8,8. Records and positions start at zero, so the
// point has no real position until a setter runs CalcPoints.
bool CXBCtrlFilterGraph::Create(const tagXBCtrlFilterGraphParam* param, int controlId, int subId) {
  if (!param || param->width <= 0 || param->height <= 0 || m_iPointCount <= 0) return false;
  m_param = *param;
  CHfcControl::Create(param->x - 2, param->y - 2, param->width + 6, param->height + 6, controlId);
  SetMinIntValue(param->minValue, true);
  SetMaxIntValue(param->maxValue, true);
  m_fDragResolution = param->dragResolution;
  m_iKeyStepReduction = param->keyStepReduction;
  SetFilterType(param->filterType, false);
  m_values = {};
  m_points = {};
  m_bHasValues = true;
  m_iSubId = subId;
  m_bDirty = true;
  m_bEnabled = true;
  m_bDisplayOnly = false;
  return true;
}

// m_values keeps its contents, but with m_bHasValues false the setters and getters refuse, and the
// next Create zeroes the records.
void CXBCtrlFilterGraph::Destroy() {
  m_bHasValues = false;
  m_bCreated = false;
  m_param = tagXBCtrlFilterGraphParam{};
  m_iDraggedPoint = m_iFocusedPoint = kNoPoint;
  CHfcControl::Destroy();
}

// --- Values ------------------------------------------------------------------------------------

void CXBCtrlFilterGraph::SetFilterType(int type, bool redraw) {
  m_iFilterType = type;
  // The unsigned cast makes a negative type fail this test as well. For a type outside 0 to 3 the
  // count stays as it was and Draw leaves out the curve.
  if (static_cast<unsigned>(type) <= 3u) m_iPointCount = 1;
  if (redraw) m_bDirty = true;
}

void CXBCtrlFilterGraph::SetPtrValue(void* value, bool redraw) {
  if (value) SetFilterValue(*static_cast<const tagFilterValue*>(value), redraw);
}

// The index argument chooses the record; value.index is not stored. The position is recalculated
// even without a redraw, so the next hit test already uses it.
void CXBCtrlFilterGraph::SetFilterValue(int index, const tagFilterValue& value, bool redraw) {
  // Index 1 is accepted as well: the second record is stored but never shown.
  if (!m_bHasValues || index < 0 || index > m_iPointCount || index >= static_cast<int>(m_values.size())) return;
  m_values[static_cast<std::size_t>(index)].value1 = value.value1;
  m_values[static_cast<std::size_t>(index)].value2 = value.value2;
  CalcPoints();
  // Settles which point wins in GetPointNumberFromPosition when hit areas overlap.
  m_iLastSetIndex = index;
  if (redraw) m_bDirty = true;
}

// Stricter than the setter: an index equal to the point count is refused. On false the output
// record is left untouched.
bool CXBCtrlFilterGraph::GetFilterValue(tagFilterValue* value, int index) const {
  if (!value || !m_bHasValues || index < 0 || index >= m_iPointCount) return false;
  *value = tagFilterValue{index, Value(index).value1, Value(index).value2};
  return true;
}

void CXBCtrlFilterGraph::SetFilterAllValue(const tagFilterValue& value, bool redraw) {
  if (!m_bHasValues) return;
  for (int i = 0; i < m_iPointCount; ++i) {
    m_values[static_cast<std::size_t>(i)].value1 = value.value1;
    m_values[static_cast<std::size_t>(i)].value2 = value.value2;
  }
  CalcPoints();
  if (redraw) m_bDirty = true;
}

// The array needs room for the point count. The index fields are left as the caller had them.
bool CXBCtrlFilterGraph::GetFilterAllValue(tagFilterValue* values) const {
  if (!values || !m_bHasValues) return false;
  for (int i = 0; i < m_iPointCount; ++i) {
    values[i].value1 = Value(i).value1;
    values[i].value2 = Value(i).value2;
  }
  return true;
}

// --- Geometry ----------------------------------------------------------------------------------

void CXBCtrlFilterGraph::CalcPoints() {
  // Positions are point centres relative to the graph area, held half a point inside its edges.
  // With width 200, height 100, size 10 and maximum 127, value2 64 gives x = 5 + 64 * 190 / 127 =
  // 100, value1 0 gives y = 95 and value1 127 gives y = 5. Multiplying before dividing keeps the
  // precision of the integer result.
  const int size = m_param.pointSize;
  // The products are taken unsigned, as the stored values are never negative on a page.
  const unsigned maximum = m_iMaxValue > 0 ? static_cast<unsigned>(m_iMaxValue) : 1u;
  const unsigned spanX = static_cast<unsigned>(m_param.width - size),
                 spanY = static_cast<unsigned>(m_param.height - size);
  // Covers both records, not just the point count, so the second position follows its record too.
  for (std::size_t i = 0; i < m_values.size(); ++i) {
    const auto v2 = static_cast<unsigned>(m_values[i].value2), v1 = static_cast<unsigned>(m_values[i].value1);
    m_points[i].x = size / 2 + static_cast<int>(v2 * spanX / maximum);
    m_points[i].y = m_param.height - size + size / 2 - static_cast<int>(v1 * spanY / maximum);
  }
}

int CXBCtrlFilterGraph::GetPointNumberFromPosition(tagHfcPoint* point) {
  if (!point || !m_bHasValues) return kNoPoint;
  // The hit area reaches 5 pixels beyond the drawn square, borders excluded: size 10 gives margin
  // 10 and side 20, so a point at x 100 is hit from 91 to 109.
  const int margin = m_param.pointSize / 2 + 5, side = m_param.pointSize + 10;
  auto hit = [&](int i) {
    const tagHfcPoint& p = m_points[static_cast<std::size_t>(i)];
    return p.x - margin < point->x && point->x < p.x - margin + side && p.y - margin < point->y &&
           point->y < p.y - margin + side;
  };
  int found = kNoPoint;
  if (m_iLastSetIndex == 0) {
    for (int i = m_iPointCount - 1; i >= 0; --i)
      if (hit(i)) found = i;  // the lowest index wins
  } else {
    for (int i = 0; i < m_iPointCount; ++i)
      if (hit(i)) found = i;  // the highest index wins
  }
  return found;
}

// --- Mouse and keys ---------------------------------------------------------------------------------

bool CXBCtrlFilterGraph::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_bDisplayOnly) return false;
  // The focused point is dropped on each press that gets this far, even one that misses, so the
  // arrow keys do nothing until a drag has ended on a point.
  ResetMouseMoveTime();
  m_iFocusedPoint = kNoPoint;
  tagHfcPoint position{x, y};
  const int picked = GetPointNumberFromPosition(&position);
  auto settleFocus = [this] {
    if (m_bFocusOnClick)
      SetFocus(0);
    else
      ReleaseFocus();
  };
  // The listener may take the whole press. No point is picked up then and no edit begins.
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) {
    settleFocus();
    return true;
  }
  int defaultValue = 0;
  // A command press applies the listener's default first and then goes on, so it can still start a
  // drag.
  if ((modifiers & kHfcModCommand) && m_pListener && m_pListener->OnHfcCtrlDefaultIntValueRequired(this, &defaultValue))
    SetIntValue(defaultValue, true);
  m_iLastX = x;
  m_iLastY = y;
  if (picked == kNoPoint) return false;
  m_iDraggedPoint = picked;
  // A reference into m_values, not a copy: if the listener sets a value back during the report
  // below, the accumulators are loaded from the new value.
  const tagFilterValue& point = Value(picked);
  if (m_pListener) {
    // Opens the edit that OnHfcMouseLostCapture closes, so every path past this point has to end
    // in a lost capture.
    m_pListener->OnHfcCtrlBeginEdit(this);
    tagFilterValue report{picked, point.value1, point.value2};
    m_pListener->OnHfcCtrlPtrValueChanged(this, &report);
  }
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  CHfcKey::ReleaseFocus();
  settleFocus();
  // The vertical accumulator runs downwards on screen with the same offset the moves read it
  // back with, so a press that is not moved proposes the point's own values and nothing jumps.
  m_iLastHorizontal = point.value2;
  m_iLastVertical = point.value1;
  // With maximum 127, point size 10 and value1 100 this is 32. At resolution 10 the accumulator
  // becomes 325, and a move reads back 132 - 32 = 100. The half step puts the start in the middle
  // of a value, so a slight move either way does not change it.
  const int downwards = m_iMaxValue + m_param.pointSize / 2 - point.value1;
  m_fAccumX = static_cast<float>(m_iLastHorizontal) * m_fDragResolution + 0.5f * m_fDragResolution;
  m_fAccumY = static_cast<float>(downwards) * m_fDragResolution + 0.5f * m_fDragResolution;
  m_bDirty = true;
  return true;
}

// Only gives up the capture; the edit is ended in OnHfcMouseLostCapture, whatever caused the loss.
bool CXBCtrlFilterGraph::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (HasMouseCapture()) ReleaseMouseCapture();
  return true;
}

bool CXBCtrlFilterGraph::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_bDisplayOnly) return true;
  // Without a drag the move goes to the listener, and the last values follow the hovered point,
  // which StepKey later compares against.
  if (!HasMouseCapture() || m_iDraggedPoint < 0) {
    if (m_pListener) m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers);
    m_iLastX = x;
    m_iLastY = y;
    tagHfcPoint position{x, y};
    if (const int hovered = GetPointNumberFromPosition(&position); hovered != kNoPoint) {
      m_iLastHorizontal = Value(hovered).value2;
      m_iLastVertical = Value(hovered).value1;
    }
    return true;
  }
  const float res = m_fDragResolution;
  const float dx = static_cast<float>(x - m_iLastX) * res, dy = static_cast<float>(y - m_iLastY) * res;
  const float ratio = GetMouseDeltaRatio();
  // With shift a pixel is worth half a value step whatever the graph's size. Otherwise the whole
  // value range is spread over the point's travel: 128 values over 190 pixels make about 0.67 step
  // a pixel.
  if (modifiers & kHfcModShift) {
    m_fAccumX += dx * 0.5f;
    m_fAccumY += dy * 0.5f;
  } else {
    const float span = static_cast<float>(m_iMaxValue - m_iMinValue + 1);
    const float spanX = static_cast<float>(std::max(m_param.width - m_param.pointSize, 1));
    const float spanY = static_cast<float>(std::max(m_param.height - m_param.pointSize, 1));
    m_fAccumX += dx * span / spanX;
    m_fAccumY += dy * span / spanY * ratio;
  }
  // Only the values read back are clamped, not the accumulators, so a drag past the edge has to
  // come back by the overshoot before the value changes again.
  const int horizontal = std::clamp(static_cast<int>(m_fAccumX / res), m_iMinValue, m_iMaxValue);
  const int vertical =
      std::clamp(m_iMaxValue + m_param.pointSize / 2 - static_cast<int>(m_fAccumY / res), m_iMinValue, m_iMaxValue);
  // Many moves stay within one value step; the listener hears only of a pair that differs from the
  // last one.
  if (m_pListener && (horizontal != m_iLastHorizontal || vertical != m_iLastVertical)) {
    tagFilterValue report{m_iDraggedPoint, vertical, horizontal};
    m_pListener->OnHfcCtrlPtrValueChanged(this, &report);
  }
  m_iLastX = x;
  m_iLastY = y;
  m_iLastHorizontal = horizontal;
  m_iLastVertical = vertical;
  return true;
}

bool CXBCtrlFilterGraph::OnHfcMouseLostCapture(CHfcMouse*) {
  CHfcMouse::SetCursorById(0);
  // The capture can go without a point being dragged. The final report and the end of the edit are
  // then left out, so they stay paired with the press.
  const bool dragging = m_iDraggedPoint >= 0 && m_iDraggedPoint < m_iPointCount;
  if (m_pListener && dragging) {
    // Reports the stored pair, that is what the page last set, not the last pair proposed by the
    // drag.
    tagFilterValue report{m_iDraggedPoint, Value(m_iDraggedPoint).value1, Value(m_iDraggedPoint).value2};
    m_pListener->OnHfcCtrlPtrValueChanged(this, &report);
    m_pListener->OnHfcCtrlEndEdit(this);
  }
  // Hands the point to the arrow keys. It has to be copied before the dragged point is cleared.
  m_iFocusedPoint = m_iDraggedPoint;
  m_iDraggedPoint = kNoPoint;
  m_bDirty = true;
  if (m_pListener) m_pListener->OnHfcCtrlMouseLostCapture(this);
  return true;
}

bool CXBCtrlFilterGraph::OnKeyDown(int character, int, int) { return StepKey(character); }

bool CXBCtrlFilterGraph::OnKeyRepeat(int character, int, int) { return StepKey(character); }

// Works only on the point left focused by a finished drag, and never during one. An arrow key
// counts as handled even when clamping leaves nothing to report; other keys return false.
bool CXBCtrlFilterGraph::StepKey(int character) {
  if (HasMouseCapture() || m_iFocusedPoint < 0 || m_iFocusedPoint >= m_iPointCount) return false;
  int value2 = Value(m_iFocusedPoint).value2, value1 = Value(m_iFocusedPoint).value1;
  // Since value2 is twice the cutoff, a reduction of 0 steps the cutoff by one and a reduction of
  // 1 steps it by half.
  const int step = 2 - m_iKeyStepReduction;
  switch (character) {
    case kKeyLeft: value2 -= step; break;
    case kKeyRight: value2 += step; break;
    case kKeyUp: value1 += 1; break;
    case kKeyDown: value1 -= 1; break;
    default: return false;
  }
  value2 = std::clamp(value2, m_iMinValue, m_iMaxValue);
  value1 = std::clamp(value1, m_iMinValue, m_iMaxValue);
  if (m_pListener && (value2 != m_iLastHorizontal || value1 != m_iLastVertical)) {
    tagFilterValue report{m_iFocusedPoint, value1, value2};
    m_pListener->OnHfcCtrlPtrValueChanged(this, &report);
  }
  m_iLastHorizontal = value2;
  m_iLastVertical = value1;
  return true;
}

// --- Drawing ---------------------------------------------------------------------------------------------

uint32_t CXBCtrlFilterGraph::Faded(uint32_t argb) const {
  return m_bEnabled ? argb : XEFadeColor(argb, m_fDisabledAlpha);
}

void CXBCtrlFilterGraph::DrawFrame(CHfcDrawContext* context) {
  const tagHfcRect& r = m_rcControl;
  // The source is shifted by the same 2 pixels as the control rectangle, so the picture stays
  // aligned with the graph area.
  if (m_param.backBmp)
    context->CopyBmp(r.left, r.top, GetWidth(), GetHeight(), m_param.backBmp, m_param.srcX - 2, m_param.srcY - 2);
  else
    context->ClearRect(const_cast<tagHfcRect*>(&r));
  if (m_param.frameBmp)
    context->CopyBmpAlpha(r.left, r.top, GetWidth(), GetHeight(), m_param.frameBmp, m_bEnabled ? 1.0f : 0.4f,
                          m_param.srcX - 2, m_param.srcY - 2);
  DrawRegion(context);
}

void CXBCtrlFilterGraph::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  DrawFrame(context);
  const int cutoff = CurveCutoff();
  // Takes the offset of 99 off value1: 150 draws with resonance 51, and anything below 99 passes a
  // negative resonance, which the base response treats as none.
  if (static_cast<unsigned>(m_iFilterType) <= 3u) DrawCurve(context, cutoff, Value(0).value1 - 99, m_iFilterType);
  DrawPoints(context);
}

int CXBCtrlFilterGraph::CurveCutoff() {
  // The second record is converted as well; its result is not used.
  ConvertCutoffValue(static_cast<int>(static_cast<unsigned>(Value(1).value2) >> 1));
  // Halving turns the stored double cutoff into a table row: 101 and 100 both give 50.
  return ConvertCutoffValue(static_cast<int>(static_cast<unsigned>(Value(0).value2) >> 1));
}

void CXBCtrlFilterGraph::DrawRegion(CHfcDrawContext* context) {
  // Shown only while a point is held, over the upper half of the graph and beneath the curve and
  // point, which Draw adds later.
  if (!m_bHasValues || m_iDraggedPoint == kNoPoint) return;
  context->SetBrushColor(kDragRegionColor);
  context->FillRect(m_param.x - 1, m_param.y, m_param.width + 3, m_param.height / 2);
}

void CXBCtrlFilterGraph::DrawPoints(CHfcDrawContext* context) {
  if (!m_bHasValues) return;
  const int size = m_param.pointSize;
  const float alpha = m_bEnabled ? 1.0f : m_fDisabledAlpha;
  auto drawPoint = [&](int i) {
    const tagHfcPoint& p = m_points[static_cast<std::size_t>(i)];
    const int left = m_param.x - size / 2 + p.x, top = m_param.y - size / 2 + p.y;
    context->SetPenColor(Faded(m_param.pointFrameColor));
    context->SetBrushColor(Faded(m_param.pointFillColor));
    context->SetPenWidth(1.0f);
    context->FillRect(left, top, size, size);
    context->FrameRect(left, top, size, size);
    if (CHfcBmp* picture = m_param.pointBmp)
      context->CopyBmpAlpha(left + 2, top + 2, picture->m_width, picture->m_height, picture, alpha, 0,
                            i * picture->m_height);
  };
  // The dragged point is drawn last so that it lies on top.
  for (int i = 0; i < m_iPointCount; ++i)
    if (i != m_iDraggedPoint) drawPoint(i);
  if (m_iDraggedPoint >= 0 && m_iDraggedPoint < m_iPointCount) drawPoint(m_iDraggedPoint);
}

void CXBCtrlFilterGraph::DrawFocus(CHfcDrawContext* context) {
  if (!context || !m_bCreated || !m_bVisible || m_dwFocusColor == 0 || !m_bHasValues) return;
  // A press clears the focused point, so the marks vanish during a drag and return when it ends.
  if (m_iFocusedPoint >= 0 && m_iFocusedPoint < m_iPointCount) DrawFocusCalc(context, m_iFocusedPoint);
}

void CXBCtrlFilterGraph::DrawFocusCalc(CHfcDrawContext* context, int index) {
  context->SetPenWidth(1.0f);
  context->SetPenColor(m_dwFocusColor);
  const int X = m_param.x + m_points[static_cast<std::size_t>(index)].x;
  const int Y = m_param.y + m_points[static_cast<std::size_t>(index)].y;
  // Four corner brackets around the centre, 5 pixels out with arms 2 pixels long, whatever the
  // point size. The first loop draws the horizontal arms, the second the vertical ones.
  for (const int sy : {-1, 1})
    for (const int sx : {-1, 1}) {
      context->MoveTo(X + 5 * sx, Y + 5 * sy);
      context->LineTo(X + 3 * sx, Y + 5 * sy);
    }
  for (const int sy : {-1, 1})
    for (const int sx : {-1, 1}) {
      context->MoveTo(X + 5 * sx, Y + 5 * sy);
      context->LineTo(X + 5 * sx, Y + 3 * sy);
    }
}

void CXBCtrlFilterGraph::Erase(CHfcDrawContext* context) {
  if (context && m_param.backBmp)
    context->CopyBmp(m_rcControl.left, m_rcControl.top, m_param.width, m_param.height, m_param.backBmp, m_param.srcX,
                     m_param.srcY);
}

// --- The shared plotting procedure -----------------------------------------------------------------------

double CXBCtrlFilterGraph::PlotFrequency(int i, int n) {
  // Four points give 0.0005, 0.005, 0.05 and 0.5. A single point takes the lowest frequency, which
  // avoids dividing by zero.
  const double position = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
  return std::pow(1000.0, position) * kLowestFrequency;
}

CXBCtrlFilterGraph::PlotPoint CXBCtrlFilterGraph::MapLevel(int i, double level, double yFactor) const {
  const int n = m_param.width;
  const double f = PlotFrequency(i, n);
  const double decade = std::log10(f * n);
  // The three decades cover 60 pixels, or 36 on a graph narrower than 51, and the width only
  // shifts them: at width 80 the curve runs from about x 4 to 64.
  const double x = n < 51 ? (decade + 2.05) * 12.0 : (decade + 1.6) * 20.0;
  const double h = m_param.height;
  // Level 0 lies at 60 percent of the height. The factor is negative, so louder is higher: at
  // height 100, 20 dB with -0.005 gives y 50.
  const double y = level * h * yFactor + h * 0.6;
  return PlotPoint{static_cast<float>(x), static_cast<float>(y), level};
}

void CXBCtrlFilterGraph::PlotCurve(CHfcDrawContext* context, const std::vector<PlotPoint>& points) {
  // Plotted points are relative to the control rectangle, unlike m_points, which are relative to
  // the graph area.
  const float left = static_cast<float>(m_rcControl.left), top = static_cast<float>(m_rcControl.top);
  const float bottom = top + static_cast<float>(m_param.height + 1);
  const uint32_t fill = Faded(m_param.fillColor), curve = Faded(m_param.curveColor);
  bool started = false, afterGap = false;
  float previousX = 0.0f, previousY = 0.0f;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PlotPoint& p = points[i];
    const float X = left + p.x, Y = top + p.y;
    if (i == 0) context->MoveTo(X + 4.0f, Y);
    // A magnitude of zero has a level of minus infinity and so counts as a gap too.
    if (p.level < kGapLevel) {
      afterGap = true;
    } else if (!started) {
      started = true;
      afterGap = false;
    } else {
      const bool inside = p.y > 2.0f && p.y < static_cast<float>(m_param.height + 1) && p.x > 2.0f &&
                          p.x < static_cast<float>(m_param.width - 1);
      // A point outside the frame draws nothing but is still remembered below, so the line to the
      // next inside point starts from it and keeps its slope.
      if (inside) {
        context->SetPenWidth(4.0f);
        context->SetPenColor(fill);
        context->MoveTo(X, Y);
        context->LineTo(X, bottom);
        context->SetPenWidth(0.5f);
        context->SetPenColor(curve);
        // The fill line has moved the pen, so it is put back to the previous point. After a gap it
        // starts at the point itself, so no line bridges the gap.
        if (afterGap)
          context->MoveTo(X, Y);
        else
          context->MoveTo(previousX, previousY);
        context->LineTo(X, Y);
      }
      afterGap = false;
    }
    previousX = X;
    previousY = Y;
  }
}
