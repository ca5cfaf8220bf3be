/*
 * Keeps a level and a time for each envelope point, turns them into pixel positions, and turns
 * handle drags back into proposed values. Values flow in through the setters, which rebuild the
 * positions that both drawing and hit testing read. A drag runs from press through moves to the
 * loss of mouse capture and only reports to the listener; the stored values, and so the picture,
 * change when a setter is called in answer. Points are held relative to the control, and Draw adds
 * its origin.
 */
#include "gui/controls/CHfcCtrlEnvelopeGraph.h"

#include <algorithm>

#include "gui/CHfcDrawContext.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/HfcInputEvents.h"

namespace {

// a / b, truncated; 0 for a divisor of 0 (a record whose range or size leaves nothing to divide).
int Ratio(int a, int b) { return b != 0 ? a / b : 0; }

}  // namespace

const tagHfcCtrlEnvelopeGraphParam CHfcCtrlEnvelopeGraph::sm_mInitParam{};

CHfcCtrlEnvelopeGraph::~CHfcCtrlEnvelopeGraph() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlEnvelopeGraph::Create(tagHfcCtrlEnvelopeGraphParam* param, int controlId, int subId) {
  // At least two points keep the divisor in TimeStep at 1 or more.
  if (!param || param->width <= 0 || param->height <= 0 || param->pointCount < 2) return false;
  m_param = *param;
  CHfcControl::Create(m_param.x, m_param.y, m_param.width, m_param.height, controlId);
  SetMinIntValue(m_param.minimum, true);
  SetMaxIntValue(m_param.maximum, true);
  const auto count = static_cast<size_t>(m_param.pointCount);
  m_points.assign(count, tagHfcPoint{0, 0});
  m_values.assign(count, tagEnvelopeValue{});
  m_iSubId = subId;
  m_iSelected = kNoPoint;
  m_bDirty = true;
  m_bEnabled = true;
  return true;
}

void CHfcCtrlEnvelopeGraph::Destroy() {
  // End a drag while the points are still there to report.
  ReleaseMouseCapture();
  // With no values left ValidPoint refuses every index, so a late mouse event cannot reach a
  // cleared point.
  m_points.clear();
  m_values.clear();
  m_param = sm_mInitParam;
  m_iSelected = kNoPoint;
  CHfcControl::Destroy();
}

// --- Values -----------------------------------------------------------------------------------

void CHfcCtrlEnvelopeGraph::SetPtrValue(void* value, bool redraw) {
  SetEnvelopeValue(static_cast<const tagEnvelopeValue*>(value), redraw);
}

void CHfcCtrlEnvelopeGraph::SetEnvelopeValue(const tagEnvelopeValue* value, bool redraw) {
  if (value) SetEnvelopeValue(value->index, value, redraw);
}

// The index argument decides which point changes; value->index is ignored here. All positions are
// rebuilt because each x builds on the one before, so a new time shifts every later point too.
void CHfcCtrlEnvelopeGraph::SetEnvelopeValue(int index, const tagEnvelopeValue* value, bool redraw) {
  if (!value || !ValidPoint(index)) return;
  tagEnvelopeValue& stored = m_values[static_cast<size_t>(index)];
  stored.level = value->level;
  stored.time = value->time;
  CalcPoints();
  if (redraw) m_bDirty = true;
}

bool CHfcCtrlEnvelopeGraph::GetEnvelopeValue(tagEnvelopeValue* value, int index) const {
  if (!value || !ValidPoint(index)) return false;
  const tagEnvelopeValue& stored = m_values[static_cast<size_t>(index)];
  // The index comes from the argument because the setters never fill the one in the stored record.
  value->index = index;
  value->level = stored.level;
  value->time = stored.time;
  return true;
}

void CHfcCtrlEnvelopeGraph::SetEnvelopeAllValue(const tagEnvelopeValue* value, bool redraw) {
  if (!value) return;
  for (tagEnvelopeValue& stored : m_values) {
    stored.level = value->level;
    stored.time = value->time;
  }
  CalcPoints();
  if (redraw) m_bDirty = true;
}

// The caller provides room for one record per point. Only level and time are written; the index
// fields stay as they were.
bool CHfcCtrlEnvelopeGraph::GetEnvelopeAllValue(tagEnvelopeValue* values) const {
  if (!values || m_values.empty()) return false;
  for (size_t i = 0; i < m_values.size(); ++i) {
    values[i].level = m_values[i].level;
    values[i].time = m_values[i].time;
  }
  return true;
}

// The width is shared among the gaps so that the last handle still fits when all times are at
// maximum. With width 250, handle size 5 and 6 points a gap is 245 / 5 = 49 pixels; the last
// centre is then at 2 + 5 * 49 = 247 and its handle ends at pixel 249.
int CHfcCtrlEnvelopeGraph::TimeStep() const { return Ratio(m_param.width - m_param.pointSize, m_param.pointCount - 1); }

// Levels are turned upside down because y grows downwards. With height 100, handle size 5 and
// maximum 127, level 127 gives y = 95 + 2 - 95 = 2, level 0 gives 97, and level 64 gives 97 - 47 =
// 50. A time of 64 with a step of 49 puts the point 24 pixels right of its predecessor.
void CHfcCtrlEnvelopeGraph::CalcPoints() {
  if (m_points.size() < 2 || m_points.size() != m_values.size()) return;
  const int s = m_param.pointSize;
  const int h = m_param.height - s;
  const int step = TimeStep();
  const int max = GetMaxIntValue();
  for (size_t i = 0; i < m_points.size(); ++i) {
    const tagEnvelopeValue& v = m_values[i];
    // The first point has no predecessor: its time is not used.
    m_points[i].x = i == 0 ? s / 2 : m_points[i - 1].x + Ratio(v.time * step, max);
    m_points[i].y = h + s / 2 - Ratio(v.level * h, max);
  }
}

int CHfcCtrlEnvelopeGraph::GetPointNumberFromPosition(const tagHfcPoint* point) const {
  if (!point) return kNoPoint;
  const int s = m_param.pointSize;
  // A handle answers a little beyond its square; the later point wins where they overlap.
  const auto near = [s](int mouse, int at) {
    const int low = at - (s / 2 + 3);
    return mouse > low && mouse < low + s + 6;
  };
  // Searching from the end makes the first hit the later point, which is also the one Draw paints
  // on top.
  for (int i = static_cast<int>(m_points.size()) - 1; i >= 0; --i) {
    const tagHfcPoint& p = m_points[static_cast<size_t>(i)];
    if (near(point->x, p.x) && near(point->y, p.y)) return i;
  }
  return kNoPoint;
}

// --- Drawing ----------------------------------------------------------------------------------

void CHfcCtrlEnvelopeGraph::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  const int left = m_rcControl.left, top = m_rcControl.top;
  if (m_param.backBmp)
    context->CopyBmp(left, top, GetWidth(), GetHeight(), m_param.backBmp, m_param.backX, m_param.backY);
  else
    context->ClearRect(&m_rcControl);
  context->SetPenWidth(1.0f);
  context->SetPenColor(m_param.lineColor);
  for (size_t i = 0; i < m_points.size(); ++i) {
    if (i == 0)
      context->MoveTo(left + m_points[i].x, top + m_points[i].y);
    else
      context->LineTo(left + m_points[i].x, top + m_points[i].y);
  }
  // Handles are drawn after the whole line so that they cover it.
  const int s = m_param.pointSize;
  for (int i = 0; i < static_cast<int>(m_points.size()); ++i) {
    const tagHfcPoint& p = m_points[static_cast<size_t>(i)];
    const bool selected = i == m_iSelected;
    const int x = left + p.x - s / 2, y = top + p.y - s / 2;
    context->SetBrushColor(selected ? m_param.selectedFillColor : m_param.fillColor);
    context->FillRect(x, y, s, s);
    context->SetPenColor(selected ? m_param.selectedFrameColor : m_param.frameColor);
    context->FrameRect(x, y, s, s);
  }
}

void CHfcCtrlEnvelopeGraph::Erase(CHfcDrawContext* context) {
  if (context && m_param.backBmp)
    context->CopyBmp(m_rcControl.left, m_rcControl.top, GetWidth(), GetHeight(), m_param.backBmp, m_param.backX,
                     m_param.backY);
}

// --- Mouse ------------------------------------------------------------------------------------

void CHfcCtrlEnvelopeGraph::Report(int index, int level, int time) {
  // Callers check m_pListener first. The record lives on the stack, so a listener that needs it
  // after the call must copy it.
  tagEnvelopeValue value;
  value.index = index;
  value.level = level;
  value.time = time;
  m_pListener->OnHfcCtrlPtrValueChanged(this, &value);
}

bool CHfcCtrlEnvelopeGraph::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  if ((modifiers & kHfcModCommand) && m_pListener) {
    int value = 0;
    if (m_pListener->OnHfcCtrlDefaultIntValueRequired(this, &value)) SetIntValue(value, true);
  }
  const tagHfcPoint point{x, y};
  const int index = GetPointNumberFromPosition(&point);
  if (index == kNoPoint) return false;
  m_iSelected = index;
  // The press reports the point's present values, so the listener gets a start and a value even if
  // the mouse never moves.
  if (m_pListener) {
    m_pListener->OnHfcCtrlBeginEdit(this);
    const tagEnvelopeValue& v = m_values[static_cast<size_t>(index)];
    Report(index, v.level, v.time);
  }
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  ReleaseKeyFocus();
  return true;
}

bool CHfcCtrlEnvelopeGraph::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  if (!HasMouseCapture()) return false;
  if (!ValidPoint(m_iSelected)) return true;
  const int s = m_param.pointSize;
  const int max = GetMaxIntValue();
  // This reverses CalcPoints. With height 100, size 5 and maximum 127, y = 2 gives level 127 and y
  // = 97 gives 0. Time is measured from the previous point, so a mouse position left of that point
  // comes out negative before clipping.
  int level = max - Ratio((y - s / 2) * max, m_param.height - s);
  int time = 0;
  if (m_iSelected > 0) time = Ratio(max * (x - m_points[static_cast<size_t>(m_iSelected - 1)].x), TimeStep());
  level = ClipIntValueRange(level);
  time = ClipIntValueRange(time);
  if (m_pListener) Report(m_iSelected, level, time);
  return true;
}

// The drag is not closed here but in OnHfcMouseLostCapture, which also covers capture lost for
// other reasons.
bool CHfcCtrlEnvelopeGraph::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlEnvelopeGraph::OnHfcMouseLostCapture(CHfcMouse*) {
  CHfcMouse::SetCursorById(0);
  const int index = m_iSelected;
  // Cleared before the listener is called, so a repeated loss of capture finds no valid point and
  // sends no second end of edit.
  m_iSelected = kNoPoint;
  if (!ValidPoint(index)) return true;
  // The drag ends on the values the owner last applied.
  const tagEnvelopeValue& v = m_values[static_cast<size_t>(index)];
  if (m_pListener) {
    Report(index, v.level, v.time);
    m_pListener->OnHfcCtrlEndEdit(this);
  }
  return true;
}
