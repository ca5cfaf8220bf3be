/*
 * Shows an envelope as a curve of points, each with a level and a time, and lets the user drag a
 * point or step it with keys. Edits are only proposed to the listener through
 * OnHfcCtrlPtrValueChanged; the stored values change when the owner calls one of the envelope
 * setters. Those setters run CalcPoints, which turns the values into pixel positions that both the
 * hit test and the drawing read. A press picks a point and takes the mouse capture, moves build up
 * fractional changes, and losing the capture ends the edit.
 */
#include "editor/controls/CXBCtrlEnvelopeGraph.h"

#include <algorithm>

#include "editor/controls/XEControlSupport.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/window/CHfcKeyFocus.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/HfcInputEvents.h"

namespace {
constexpr int kKeyLeft = 28, kKeyRight = 29, kKeyUp = 30, kKeyDown = 31;
constexpr uint32_t kValueRangeColor = 0x25A5ACB3u;
constexpr int kLabelFrames = 6;
}  // namespace

const tagXBCtrlEnvelopeGraphParam CXBCtrlEnvelopeGraph::sm_mInitParam{};

CXBCtrlEnvelopeGraph::~CXBCtrlEnvelopeGraph() {
  if (m_bCreated) Destroy();
}

// At least two points are required because the segment width divides by the count less one. The
// record is copied with its bitmap pointers, so those bitmaps must stay alive while the control
// draws. The control's rectangle is larger than the graph, starting 2 pixels further left and up,
// which leaves room for marks at the edge. Values start at zero, and the pixel points stay at 0,0
// until a setter runs CalcPoints.
bool CXBCtrlEnvelopeGraph::Create(const tagXBCtrlEnvelopeGraphParam* param, int controlId, int subId) {
  if (!param || param->width <= 0 || param->height <= 0 || param->pointCount < 2) return false;
  m_param = *param;
  CHfcControl::Create(param->x - 2, param->y - 2, param->width + 6, param->height + 6, controlId);
  m_iSubId = subId;
  m_iMinValue = param->minValue;
  m_iMaxValue = param->maxValue;
  m_fDragResolution = param->dragResolution;
  m_values.assign(static_cast<std::size_t>(param->pointCount), tagEnvelopeValue{});
  m_points.assign(static_cast<std::size_t>(param->pointCount), tagHfcPoint{0, 0});
  m_bDirty = true;
  m_bEnabled = true;
  m_bReadOnly = false;
  return true;
}

void CXBCtrlEnvelopeGraph::Destroy() {
  m_values.clear();
  m_points.clear();
  m_bCreated = false;
  m_param = sm_mInitParam;
  m_iActivePoint = m_iFocusedPoint = kNoPoint;
  CHfcControl::Destroy();
}

// The widest gap in pixels between neighbouring points, reached when a time equals the maximum.
// With width 206, point size 6 and 5 points it is 200 / 4 = 50.
int CXBCtrlEnvelopeGraph::GetSegmentWidth() const {
  return m_param.pointCount > 1 ? (m_param.width - m_param.pointSize) / (m_param.pointCount - 1) : 0;
}

// --- Values ------------------------------------------------------------------------------------

void CXBCtrlEnvelopeGraph::SetMinIntValue(int value, bool redraw) {
  m_iMinValue = value;
  if (redraw) m_bDirty = true;
}

// CalcPoints scales by the maximum but runs only when a value is stored, so set the range before
// the values.
void CXBCtrlEnvelopeGraph::SetMaxIntValue(int value, bool redraw) {
  m_iMaxValue = value;
  if (redraw) m_bDirty = true;
}

// The pointer must refer to a tagEnvelopeValue, whose own index selects the point; null is
// ignored.
void CXBCtrlEnvelopeGraph::SetPtrValue(void* value, bool redraw) {
  if (value) SetEnvelopeValue(*static_cast<const tagEnvelopeValue*>(value), redraw);
}

void CXBCtrlEnvelopeGraph::SetEnvelopeValue(const tagEnvelopeValue& value, bool redraw) {
  SetEnvelopeValue(value.index, value, redraw);
}

// An index out of range is ignored. The index fields inside m_values are not written, since the
// position in the vector identifies the point. One changed time shifts all later points, hence the
// full recalculation.
void CXBCtrlEnvelopeGraph::SetEnvelopeValue(int index, const tagEnvelopeValue& value, bool redraw) {
  if (index < 0 || index >= static_cast<int>(m_values.size())) return;
  m_values[static_cast<std::size_t>(index)].level = value.level;
  m_values[static_cast<std::size_t>(index)].time = value.time;
  CalcPoints();
  if (redraw) m_bDirty = true;
}

bool CXBCtrlEnvelopeGraph::GetEnvelopeValue(tagEnvelopeValue* value, int index) const {
  if (!value || index < 0 || index >= static_cast<int>(m_values.size())) return false;
  *value = tagEnvelopeValue{index, m_values[static_cast<std::size_t>(index)].level,
                            m_values[static_cast<std::size_t>(index)].time};
  return true;
}

// Gives every point the same level and time; the index in the value plays no part.
void CXBCtrlEnvelopeGraph::SetEnvelopeAllValue(const tagEnvelopeValue& value, bool redraw) {
  for (tagEnvelopeValue& point : m_values) {
    point.level = value.level;
    point.time = value.time;
  }
  CalcPoints();
  if (redraw) m_bDirty = true;
}

// The caller's array must have room for as many entries as the control has points. Their index
// fields are left as they were, unlike in GetEnvelopeValue, which fills the index in.
bool CXBCtrlEnvelopeGraph::GetEnvelopeAllValue(tagEnvelopeValue* values) const {
  if (!values || m_values.empty()) return false;
  for (std::size_t i = 0; i < m_values.size(); ++i) {
    values[i].level = m_values[i].level;
    values[i].time = m_values[i].time;
  }
  return true;
}

// An index of -1 clears both the active and the focused point, and anything lower is ignored.
// There is no upper check here, so code that indexes the vectors with either member has to test
// the range itself.
void CXBCtrlEnvelopeGraph::SetActivePoint(int index, bool takeFocus) {
  if (index < -1) return;
  if (m_bFocusOnClick && takeFocus) SetFocus(0);
  m_iActivePoint = m_iFocusedPoint = index;
  if (m_pListener) m_pListener->OnHfcCtrlMouseLostCapture(this);
}

// --- Geometry ----------------------------------------------------------------------------------

void CXBCtrlEnvelopeGraph::CalcPoints() {
  const int n = static_cast<int>(m_points.size());
  if (n < 2 || m_values.size() != m_points.size()) return;
  const int size = m_param.pointSize, half = size / 2;
  const int h = m_param.height - size;
  const int segment = GetSegmentWidth();
  const int maximum = m_iMaxValue != 0 ? m_iMaxValue : 1;  // a zero range would divide by zero
  m_points[0].x = half;
  for (int i = 1; i < n; ++i)
    m_points[static_cast<std::size_t>(i)].x =
        m_points[static_cast<std::size_t>(i - 1)].x + m_values[static_cast<std::size_t>(i)].time * segment / maximum;
  for (int i = 0; i < n; ++i)
    m_points[static_cast<std::size_t>(i)].y = h + half - m_values[static_cast<std::size_t>(i)].level * h / maximum;
}

// Only points switched on in the enable table can be hit, so without a table nothing can be
// picked. The box reaches 3 pixels beyond the drawn point and excludes its borders: size 6 accepts
// 5 pixels either side of the centre. Where boxes overlap the highest index wins, which is also
// the point drawn on top.
int CXBCtrlEnvelopeGraph::GetPointNumberFromPosition(tagHfcPoint point) const {
  const int size = m_param.pointSize;
  const int reach = size / 2 + 3;
  int hit = kNoPoint;
  for (int i = 0; i < static_cast<int>(m_points.size()); ++i) {
    if (!m_param.enableTable || !m_param.enableTable[i]) continue;
    const tagHfcPoint& p = m_points[static_cast<std::size_t>(i)];
    const int left = p.x - reach, top = p.y - reach;
    if (left < point.x && point.x < left + size + 6 && top < point.y && point.y < top + size + 6) hit = i;
  }
  return hit;
}

// --- Mouse and keys -------------------------------------------------------------------------------

bool CXBCtrlEnvelopeGraph::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  return Press(x, y, modifiers, false);
}

bool CXBCtrlEnvelopeGraph::OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int modifiers) {
  return Press(x, y, modifiers, true);
}

bool CXBCtrlEnvelopeGraph::Press(int x, int y, int modifiers, bool doubleClick) {
  if (m_bReadOnly) return false;
  ResetMouseMoveTime();
  // A press drops the point the keys work on; SetActivePoint sets it again.
  m_iFocusedPoint = kNoPoint;
  // The hit is settled before the listener is called, so points moved by the listener or by a
  // default value do not change which one was picked.
  const int picked = GetPointNumberFromPosition(tagHfcPoint{x, y});
  // A listener that returns true has taken the press over, and no edit starts.
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) {
    if (!doubleClick) CHfcKey::ReleaseFocus();
    return true;
  }
  int defaultValue = 0;
  if ((modifiers & kHfcModCommand) && m_pListener && m_pListener->OnHfcCtrlDefaultIntValueRequired(this, &defaultValue))
    SetIntValue(defaultValue, true);
  m_iLastX = x;
  m_iLastY = y;
  if (picked == kNoPoint) return false;
  m_iActivePoint = picked;
  const tagEnvelopeValue& point = m_values[static_cast<std::size_t>(picked)];
  // The level runs downwards on screen: the accumulator works in that direction.
  m_iLastTime = point.time;
  m_iLastLevel = m_iMaxValue + m_param.pointSize / 2 - point.level;
  // Adding a half starts the accumulators in the middle of a unit, so rounding does not tip them
  // into the next one. With maximum 100, size 6 and level 40 the mirrored level is 63, stored as
  // 63.5 units; the move handler truncates it to 63 and gets 103 - 63 = 40 back.
  m_fTimeAccum = (static_cast<float>(m_iLastTime) + 0.5f) * m_fDragResolution;
  m_fLevelAccum = (static_cast<float>(m_iLastLevel) + 0.5f) * m_fDragResolution;
  if (m_pListener) {
    // Opens the edit that OnHfcMouseLostCapture closes. The report that follows carries the
    // point's stored value and tells the listener which point was picked.
    m_pListener->OnHfcCtrlBeginEdit(this);
    tagEnvelopeValue report{picked, point.level, point.time};
    m_pListener->OnHfcCtrlPtrValueChanged(this, &report);
  }
  // Without the capture OnHfcMouseMove would treat the movement as hovering, not as a drag.
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  CHfcKey::ReleaseFocus();
  if (m_bFocusOnClick)
    SetFocus(0);
  else
    ReleaseFocus();
  m_bDirty = true;
  return true;
}

// The edit is not closed here but in OnHfcMouseLostCapture.
bool CXBCtrlEnvelopeGraph::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (HasMouseCapture()) ReleaseMouseCapture();
  return true;
}

bool CXBCtrlEnvelopeGraph::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_bReadOnly) return true;
  // With no drag under way the move goes to the listener, and the last values are taken from the
  // point under the mouse, if there is one.
  if (!HasMouseCapture() || m_iActivePoint < 0) {
    if (m_pListener) m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers);
    m_iLastX = x;
    m_iLastY = y;
    const int hovered = GetPointNumberFromPosition(tagHfcPoint{x, y});
    if (hovered != kNoPoint) {
      m_iLastTime = m_values[static_cast<std::size_t>(hovered)].time;
      m_iLastLevel = m_values[static_cast<std::size_t>(hovered)].level;
    }
    return true;
  }
  const float dx = static_cast<float>(x - m_iLastX), dy = static_cast<float>(y - m_iLastY);
  const float ratio = GetMouseDeltaRatio();
  float dt, dl, factor;
  // With shift held a pixel adds a fixed half, whatever the range, and the later division by the
  // resolution slows it further: at resolution 4, one unit takes 8 pixels.
  if (modifiers & kHfcModShift) {
    dt = dx * 0.5f;
    dl = dy * 0.5f;
    factor = 1.0f;
  } else {
    // Here the resolution cancels out in the later division, and the point roughly keeps pace with
    // the mouse. For a range of 0 to 100 and a 50-pixel segment, one pixel adds 101 / 50 = 2.02
    // units of time.
    const float range = static_cast<float>(m_iMaxValue - m_iMinValue + 1);
    const int segment = std::max(GetSegmentWidth(), 1);
    const int height = std::max(m_param.height - m_param.pointSize, 1);
    dt = dx * m_fDragResolution * range / static_cast<float>(segment);
    dl = dy * m_fDragResolution * range / static_cast<float>(height);
    factor = ratio != 1.0f ? ratio * 0.5f : ratio;
  }
  m_fTimeAccum += dt * factor;
  m_fLevelAccum += dl * factor;
  // Only the results are clamped, not the accumulators, so after overshooting a limit the mouse
  // has to travel back before the value changes. The minimum must not exceed the maximum, as
  // std::clamp requires.
  const int time = std::clamp(static_cast<int>(m_fTimeAccum / m_fDragResolution), m_iMinValue, m_iMaxValue);
  const int level =
      std::clamp(m_iMaxValue + m_param.pointSize / 2 - static_cast<int>(m_fLevelAccum / m_fDragResolution), m_iMinValue,
                 m_iMaxValue);
  // Reports only a changed pair, and stores nothing in the point itself: the curve moves once the
  // owner writes the value back.
  if ((time != m_iLastTime || level != m_iLastLevel) && m_pListener) {
    tagEnvelopeValue report{m_iActivePoint, level, time};
    m_pListener->OnHfcCtrlPtrValueChanged(this, &report);
  }
  m_iLastX = x;
  m_iLastY = y;
  m_iLastTime = time;
  m_iLastLevel = level;
  return true;
}

bool CXBCtrlEnvelopeGraph::OnHfcMouseLostCapture(CHfcMouse*) {
  CHfcMouse::SetCursorById(0);
  if (m_iActivePoint >= 0 && m_iActivePoint < static_cast<int>(m_values.size()) && m_pListener) {
    // The closing report sends the stored value rather than the last proposal, so it shows what
    // the owner accepted. The active point is cleared after these calls and is still set while the
    // listener runs.
    const tagEnvelopeValue& point = m_values[static_cast<std::size_t>(m_iActivePoint)];
    tagEnvelopeValue report{m_iActivePoint, point.level, point.time};
    m_pListener->OnHfcCtrlPtrValueChanged(this, &report);
    m_pListener->OnHfcCtrlEndEdit(this);
  }
  m_iActivePoint = kNoPoint;
  m_bDirty = true;
  return true;
}

bool CXBCtrlEnvelopeGraph::OnKeyDown(int character, int, int) { return StepKey(character); }

bool CXBCtrlEnvelopeGraph::OnKeyRepeat(int character, int, int) { return StepKey(character); }

// Steps the focused point from its stored values and proposes the result as a drag does. Keys are
// refused during a drag, so that the two cannot edit at once. Up and down change the level by 1;
// left and right change the time by 2 less the key offset, so an offset of 1 gives single steps.
bool CXBCtrlEnvelopeGraph::StepKey(int character) {
  if (HasMouseCapture() || m_iFocusedPoint < 0 || m_iFocusedPoint >= static_cast<int>(m_values.size())) return false;
  const tagEnvelopeValue& point = m_values[static_cast<std::size_t>(m_iFocusedPoint)];
  int time = point.time, level = point.level;
  const int k = m_param.timeKeyOffset;
  switch (character) {
    case kKeyLeft: time += k - 2; break;
    case kKeyRight: time += 2 - k; break;
    case kKeyUp: level += 1; break;
    case kKeyDown: level -= 1; break;
    default: return false;
  }
  time = std::clamp(time, m_iMinValue, m_iMaxValue);
  level = std::clamp(level, m_iMinValue, m_iMaxValue);
  if ((time != m_iLastTime || level != m_iLastLevel) && m_pListener) {
    tagEnvelopeValue report{m_iFocusedPoint, level, time};
    m_pListener->OnHfcCtrlPtrValueChanged(this, &report);
  }
  m_iLastTime = time;
  m_iLastLevel = level;
  return true;
}

// --- Drawing -----------------------------------------------------------------------------------------

uint32_t CXBCtrlEnvelopeGraph::Faded(uint32_t argb) const {
  return m_bEnabled ? argb : XEFadeColor(argb, m_fDisabledAlpha);
}

// Paints from back to front: background, range band, filled zone, curve, then points. The source
// offset of -2 matches the control's rectangle, which starts 2 pixels before the graph. The
// drawing helpers index the first and last points without checks and rely on the size test here.
void CXBCtrlEnvelopeGraph::Draw(CHfcDrawContext* context) {
  if (!m_bVisible || !context) return;
  if (m_param.backBmp) {
    context->CopyBmpAlpha(m_rcControl.left, m_rcControl.top, m_param.width + 4, m_param.height + 4, m_param.backBmp,
                          m_bEnabled ? 1.0f : 0.4f, m_param.backSrcX - 2, m_param.backSrcY - 2);
  } else {
    context->ClearRect(&m_rcControl);
  }
  if (m_points.size() < 2) return;
  DrawValueRange(context);
  DrawZone(context);
  DrawLines(context);
  DrawPoints(context);
}

// Marks the stretch in which the active point can move in time. With size 6, segment 50 and the
// previous point at 53, the band runs from 50 to 106, from that point's left edge to the right
// edge of a point at full time. For the first point, the start is held at the control's left edge.
void CXBCtrlEnvelopeGraph::DrawValueRange(CHfcDrawContext* context) {
  const int i = m_iActivePoint;
  if (i < 0 || i >= static_cast<int>(m_points.size())) return;
  const int size = m_param.pointSize, half = size / 2;
  int left = m_param.x + (i == 0 ? m_points[0].x - size : m_points[static_cast<std::size_t>(i - 1)].x - half);
  left = std::max(left, static_cast<int>(m_rcControl.left));
  context->SetBrushColor(kValueRangeColor);
  context->FillRect(left, m_param.y - 1, GetSegmentWidth() + size, m_param.height + 11 - size);
}

// Fills between the curve and a baseline, which lies at mid-height in zone mode 1 and at the
// bottom otherwise. Each loop starts where the previous one stopped, so in a curve running left to
// right no column is painted twice, which would show with a translucent colour.
void CXBCtrlEnvelopeGraph::DrawZone(CHfcDrawContext* context) {
  const uint32_t color = Faded(m_param.zoneColor);
  context->SetPenColor(color);
  context->SetBrushColor(color);
  const int X = m_param.x, Y = m_param.y, W = m_param.width, H = m_param.height;
  const int half = m_param.pointSize / 2;
  const float base = static_cast<float>(m_param.zoneMode == 1 ? Y + H / 2 : Y + H);
  // One vertical line per pixel column, from the curve to the baseline.
  auto column = [&](int x, float y) {
    context->FillRect(static_cast<float>(x), std::min(y, base), 1.0f, std::abs(base - y));
  };
  const std::size_t last = m_points.size() - 1;
  // Covers the few columns left of the first point's centre: for size 6 these are 1 and 2, and the
  // first segment begins at 3.
  if (m_param.pointSize >= 4)
    for (int j = 1; j <= half - 1; ++j) column(X + j, static_cast<float>(Y + m_points[0].y));
  for (std::size_t i = 0; i < last; ++i) {
    const tagHfcPoint a = m_points[i], b = m_points[i + 1];
    const int dx = b.x - a.x;
    // Two points at the same x have no columns between them; the test only avoids dividing by
    // zero.
    const float slope = dx != 0 ? static_cast<float>(b.y - a.y) / static_cast<float>(dx) : 0.0f;
    for (int j = 0; j < dx; ++j) column(X + a.x + j, static_cast<float>(Y + a.y) + static_cast<float>(j) * slope);
  }
  // Carries the last level on to the right edge, as DrawLines does with its final stroke.
  for (int j = 0; j <= (W - 5) - m_points[last].x; ++j)
    column(X + m_points[last].x + j, static_cast<float>(Y + m_points[last].y));
}

void CXBCtrlEnvelopeGraph::DrawLines(CHfcDrawContext* context) {
  context->SetPenColor(Faded(m_param.lineColor));
  context->SetPenWidth(1.0f);
  const int X = m_param.x, Y = m_param.y;
  context->MoveTo(X + m_points[0].x, Y + m_points[0].y);
  for (size_t i = 1; i < m_points.size(); ++i) context->LineTo(X + m_points[i].x, Y + m_points[i].y);
  context->LineTo(X + m_param.width - 4, Y + m_points.back().y);
}

// Active and enabled points get the full framed box, the others a plain 5 by 5 dot.
void CXBCtrlEnvelopeGraph::DrawPoints(CHfcDrawContext* context) {
  const int X = m_param.x, Y = m_param.y;
  const int size = m_param.pointSize, half = size / 2;
  const uint32_t fill = Faded(m_param.pointFillColor), frame = Faded(m_param.pointFrameColor);
  const float labelAlpha = m_bEnabled ? 1.0f : m_fDisabledAlpha;
  CHfcBmp* label = m_param.labelBmp;
  // The label bitmap holds its frames stacked vertically, one per point. At a height of 60 each is
  // 10 high, and point 2 is copied from row 20; points beyond the sixth have no label.
  const int labelHeight = label ? label->m_height / kLabelFrames : 0;
  for (int i = 0; i < static_cast<int>(m_points.size()); ++i) {
    const tagHfcPoint p = m_points[static_cast<std::size_t>(i)];
    const bool full = i == m_iActivePoint || (m_param.enableTable && m_param.enableTable[i]);
    context->SetBrushColor(fill);
    if (!full) {
      context->FillRect(X + p.x - 2, Y + p.y - 2, 5, 5);
      continue;
    }
    context->FillRect(X + p.x - half, Y + p.y - half, size, size);
    context->SetPenColor(frame);
    context->FrameRect(X + p.x - half, Y + p.y - half, size, size);
    if (label && i < kLabelFrames)
      context->CopyBmpAlpha(X + p.x - 1, Y + p.y - 2, label->m_width, labelHeight, label, labelAlpha, 0,
                            i * labelHeight);
    if (i == m_iActivePoint && IsFocused()) DrawFocusCalc(context, i);
  }
}

// Marks the focused point, while DrawPoints marks the active one. A focus colour of 0 turns this
// marking off.
void CXBCtrlEnvelopeGraph::DrawFocus(CHfcDrawContext* context) {
  if (!m_bCreated || !m_bVisible || !context || m_dwFocusColor == 0 || m_points.empty()) return;
  if (m_iFocusedPoint >= 0 && m_iFocusedPoint < static_cast<int>(m_points.size()))
    DrawFocusCalc(context, m_iFocusedPoint);
}

// Draws four corner brackets around the point, each with two short arms pointing inwards. For a
// centre at 50,50 the top left corner is at 44,44, with arms to 46,44 and 44,46.
void CXBCtrlEnvelopeGraph::DrawFocusCalc(CHfcDrawContext* context, int index) {
  context->SetPenWidth(1.0f);
  context->SetPenColor(m_dwFocusColor);
  const int px = m_param.x + m_points[static_cast<std::size_t>(index)].x;
  const int py = m_param.y + m_points[static_cast<std::size_t>(index)].y;
  for (const int sx : {-1, 1})
    for (const int sy : {-1, 1}) {
      const int cx = px + 6 * sx, cy = py + 6 * sy;
      context->MoveTo(cx, cy);
      context->LineTo(cx - 2 * sx, cy);
      context->MoveTo(cx, cy);
      context->LineTo(cx, cy - 2 * sy);
    }
}

// Restores the background from the back bitmap; without one nothing is painted.
void CXBCtrlEnvelopeGraph::Erase(CHfcDrawContext* context) {
  if (context && m_param.backBmp)
    context->CopyBmp(m_rcControl.left, m_rcControl.top, m_param.width, m_param.height, m_param.backBmp,
                     m_param.backSrcX, m_param.backSrcY);
}
