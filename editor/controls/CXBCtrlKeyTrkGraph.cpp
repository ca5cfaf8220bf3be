/*
 * Turns four break points into five line segments and draws them over a graph image, with a
 * keyboard image below. The point setters store their values and run CalcPoints at once, so
 * drawing only has to map finished segments to the screen. Segments 0 and 1 lie below the centre
 * key, segment 2 is the centre point itself, and segments 3 and 4 lie above it. Points 0, 1 and 2
 * supply the low break, centre and high break keys, while all four supply an intensity.
 */
#include "editor/controls/CXBCtrlKeyTrkGraph.h"

#include <algorithm>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"

namespace {
constexpr uint32_t kGuideColor = 0xFFA0A0A0u;

bool IsStep(int intensity) { return intensity == 100 || intensity == -100; }
int Clip(int v) { return v >= 100 ? 99 : v <= -100 ? -99 : v; }
}  // namespace

const tagXBCtrlKeyTrkGraphParam CXBCtrlKeyTrkGraph::sm_mInitParam{};

CXBCtrlKeyTrkGraph::~CXBCtrlKeyTrkGraph() {
  // The base destructor can no longer reach this class's Destroy, so the cleanup has to run here.
  if (m_bCreated) Destroy();
}

bool CXBCtrlKeyTrkGraph::Create(const tagXBCtrlKeyTrkGraphParam* param, int controlId, int subId) {
  if (!param || param->width <= 0 || param->height <= 0) return false;
  m_param = *param;
  CHfcControl::Create(param->x, param->y, param->width, param->height, controlId);
  m_iSubId = subId;
  m_iMinValue = param->minValue;
  m_iMaxValue = param->maxValue;
  // Clears what an earlier use left behind. The segments stay at key 0, amount 0 until a point is
  // set.
  m_values = {};
  m_start = {};
  m_end = {};
  m_bDirty = true;
  m_bEnabled = true;
  return true;
}

void CXBCtrlKeyTrkGraph::Destroy() {
  m_bCreated = false;
  // Going back to the defaults drops the bitmap pointers without freeing the bitmaps, and the null
  // graphBmp makes a later Draw return early.
  m_param = sm_mInitParam;
  CHfcControl::Destroy();
}

void CXBCtrlKeyTrkGraph::SetMinIntValue(int value, bool redraw) {
  m_iMinValue = value;
  if (redraw) m_bDirty = true;
}

void CXBCtrlKeyTrkGraph::SetMaxIntValue(int value, bool redraw) {
  m_iMaxValue = value;
  if (redraw) m_bDirty = true;
}

void CXBCtrlKeyTrkGraph::SetPtrValue(void* value, bool redraw) {
  if (value) SetKeyTrkValue(*static_cast<const tagKeyTrkValue*>(value), redraw);
}

void CXBCtrlKeyTrkGraph::SetKeyTrkValue(int index, const tagKeyTrkValue& value, bool redraw) {
  // The index argument picks the slot and value.index is not stored; an index outside 0..3 is
  // ignored.
  if (index < 0 || index >= kPoints) return;
  tagKeyTrkValue& point = m_values[static_cast<std::size_t>(index)];
  point.key = value.key;
  point.intensity = value.intensity;
  point.extra = value.extra;
  // Runs even without redraw, so the segments never lag behind the points.
  CalcPoints();
  if (redraw) m_bDirty = true;
}

bool CXBCtrlKeyTrkGraph::GetKeyTrkValue(tagKeyTrkValue* value, int index) const {
  if (!value || index < 0 || index >= kPoints) return false;
  // The extra value handed out is point 0's, whichever index is asked for.
  const tagKeyTrkValue& point = m_values[static_cast<std::size_t>(index)];
  *value = tagKeyTrkValue{index, point.key, point.intensity, m_values[0].extra};
  return true;
}

void CXBCtrlKeyTrkGraph::SetKeyTrkAllValue(const tagKeyTrkValue& value, bool redraw) {
  for (tagKeyTrkValue& point : m_values) {
    point.key = value.key;
    point.intensity = value.intensity;
    point.extra = value.extra;
  }
  CalcPoints();
  if (redraw) m_bDirty = true;
}

bool CXBCtrlKeyTrkGraph::GetKeyTrkAllValue(tagKeyTrkValue* values) const {
  if (!values) return false;
  // The caller's array needs room for kPoints entries; their index fields are left as they were.
  for (int i = 0; i < kPoints; ++i) {
    values[i].key = m_values[static_cast<std::size_t>(i)].key;
    values[i].intensity = m_values[static_cast<std::size_t>(i)].intensity;
    values[i].extra = m_values[0].extra;
  }
  return true;
}

int CXBCtrlKeyTrkGraph::Divisor(int intensity) const {
  // The result is never 0, so CalcPoints can divide by it. A smaller divisor means a steeper line:
  // in mode 2 an intensity of -99 divides by 2 and reaches -99 two keys from the centre.
  if (m_param.mode != 2) return 60;
  switch (intensity) {
    case -99: return 2;
    case -98: return 4;
    case -97: return 6;
    case -96: return 9;
    default: return 13;
  }
}

void CXBCtrlKeyTrkGraph::CalcPoints() {
  const int k0 = m_values[0].key, c = m_values[1].key, k2 = m_values[2].key;
  const int i0 = m_values[0].intensity, i1 = m_values[1].intensity;
  const int i2 = m_values[2].intensity, i3 = m_values[3].intensity;
  m_start[2] = m_end[2] = Point{c, 0};

  // Below the centre: segment 1 from the low break key to the centre, then segment 0 below it.
  if (IsStep(i1)) {
    m_start[1] = Point{c, 0};
    m_end[1] = Point{c, i1};
  } else {
    const int d1 = Divisor(i1);
    const int y = (c - k0) * i1 / d1;
    m_start[1] = Point{k0, y};
    // Past the limit, the outer end moves in to the key where the line reaches it. With centre
    // 100, low break 0, intensity 80 and divisor 60, y is 133; 5940 / 80 gives 74 keys, so the
    // segment starts at key 26. The amount is worked out again from the whole 74 keys, giving 98,
    // to keep the point on the line.
    if (i1 != 0 && (y >= 100 || y <= -100)) {
      const int a = (y >= 100 ? 99 : -99) * d1;
      m_start[1] = Point{c - a / i1, i1 * (a / i1) / d1};
    }
    m_end[1] = Point{c, 0};
    if (IsStep(i0)) {
      m_start[0] = Point{k0, Clip(y)};
      m_end[0] = Point{k0, i0};
    } else {
      const int d0 = Divisor(i0);
      const int amount = i0 * k0 / d0 + y;
      m_start[0] = Point{0, amount};
      // Solves for the key where the line meets the limit; the i0 test prevents a division by
      // zero. With k0 = 60, y = 30, i0 = 90 and divisor 60, key 0 would have 120, so the line
      // starts at key 60 - 46 = 14 with 99.
      if (i0 != 0 && amount >= 100)
        m_start[0] = Point{k0 - (99 - y) * d0 / i0, 99};
      else if (i0 != 0 && amount <= -100)
        m_start[0] = Point{k0 - (-99 - y) * d0 / i0, -99};
      m_end[0] = Point{k0, y};
      // When the break key is already past the limit, the segment begins where the line comes back
      // into range: y = 120 and i0 = -60 with k0 = 60 and divisor 60 give key 39. If i0 leads
      // further out instead, both ends become the same point.
      if (i0 != 0 && y >= 100)
        m_end[0] = Point{k0 - (99 - y) * d0 / i0, 99};
      else if (i0 != 0 && y <= -100)
        m_end[0] = Point{k0 - (-99 - y) * d0 / i0, -99};
    }
  }

  // Above the centre: segment 3 up to the high break key, then segment 4 up to key 127.
  if (IsStep(i2)) {
    m_start[3] = Point{c, 0};
    m_end[3] = Point{c, i2};
    return;
  }
  const int d2 = Divisor(i2);
  const int z = (k2 - c) * i2 / d2;
  m_start[3] = Point{c, 0};
  m_end[3] = Point{k2, z};
  // With centre 60, high break 127, intensity 99 and divisor 60, z is 110, so the segment stops at
  // key 60 + 5940 / 99 = 120.
  if (i2 != 0 && z >= 100)
    m_end[3] = Point{c + 99 * d2 / i2, 99};
  else if (i2 != 0 && z <= -100)
    m_end[3] = Point{c + (-99) * d2 / i2, -99};
  if (IsStep(i3)) {
    m_start[4] = Point{k2, Clip(z)};
    m_end[4] = Point{k2, i3};
    return;
  }
  const int d3 = Divisor(i3);
  m_start[4] = Point{k2, z};
  if (i3 != 0 && z >= 100)
    m_start[4] = Point{k2 + (99 - z) * d3 / i3, 99};
  else if (i3 != 0 && z <= -100)
    m_start[4] = Point{k2 + (-99 - z) * d3 / i3, -99};
  const int amount = (127 - k2) * i3 / d3 + z;
  m_end[4] = Point{127, amount};
  if (i3 != 0 && amount >= 100)
    m_end[4] = Point{k2 + (99 - z) * d3 / i3, 99};
  else if (i3 != 0 && amount <= -100)
    m_end[4] = Point{k2 + (-99 - z) * d3 / i3, -99};
}

tagHfcPoint CXBCtrlKeyTrkGraph::ToScreen(Point point) const {
  // Whole pixels per key: a width of 250 gives 1, and a width below 127 puts every key in one
  // column. The 199 amounts from 99 down to -99 share the height, so at height 100 amount 0 lies
  // 50 pixels below the top.
  const int perKey = m_param.width / 127;
  return tagHfcPoint{m_param.x + 1 + point.key * perKey, m_param.y + 1 + (99 - point.amount) * m_param.height / 199};
}

bool CXBCtrlKeyTrkGraph::IsCurveActive() const {
  for (const int id : kSwitchedIds)
    if (m_iCtrlId == id) return m_values[0].extra == 1;
  return true;
}

void CXBCtrlKeyTrkGraph::Draw(CHfcDrawContext* context) {
  if (!m_bVisible || !context || !m_param.graphBmp || !m_param.keyBmp) return;
  const int X = m_param.x, Y = m_param.y, W = m_param.width, H = m_param.height;
  context->CopyBmp(X, Y, W, H, m_param.graphBmp, m_param.srcX, m_param.srcY);
  // The keyboard image starts below the graph bitmap's own height, not below the height in the
  // parameters.
  const int keyY = Y + m_param.graphBmp->m_height;
  if (m_bEnabled && IsCurveActive()) {
    DrawLines(context);
    context->CopyBmp(X, keyY, W, H, m_param.keyBmp, m_param.srcX, m_param.srcY);
    return;
  }
  context->CopyBmp(X, keyY, W, H, m_param.keyBmp, m_param.srcX, m_param.srcY);
  // The veil has to come after both images, since it is painted over them in place of the curve.
  context->SetBrushColor(m_dwVeilColor);
  context->FillRect(X, Y, W, H + 11);
}

void CXBCtrlKeyTrkGraph::DrawLines(CHfcDrawContext* context) {
  context->SetPenWidth(1.0f);
  context->SetPenColor(kGuideColor);
  // Guide lines mark the three keys; point 3 contributes only its intensity.
  for (int i = 0; i < 3; ++i) {
    const int x = ToScreen(Point{m_values[static_cast<std::size_t>(i)].key, 0}).x;
    context->MoveTo(x, m_param.y + 1);
    context->LineTo(x, m_param.y + m_param.height - 1);
  }
  context->SetPenColor(m_param.lineColor);
  for (int s = 0; s < kSegments; ++s) {
    // The end amounts of segments 1 and 3 are -100 or 100 only for a step at the centre, because
    // sloped lines stop at 99. CalcPoints has then not updated the segment beyond, so it must not
    // be drawn.
    if (s == 0 && IsStep(m_end[1].amount)) continue;
    if (s == 4 && IsStep(m_end[3].amount)) continue;
    const tagHfcPoint a = ToScreen(m_start[static_cast<std::size_t>(s)]),
                      b = ToScreen(m_end[static_cast<std::size_t>(s)]);
    context->MoveTo(a.x, a.y);
    context->LineTo(b.x, b.y);
  }
}

void CXBCtrlKeyTrkGraph::Erase(CHfcDrawContext* context) {
  if (context && m_param.graphBmp)
    context->CopyBmp(m_rcControl.left, m_rcControl.top, m_param.width, m_param.height, m_param.graphBmp, m_param.srcX,
                     m_param.srcY);
}
