/*
 * Draws velocity zones as shaded vertical bars, one column each, with the crossfade to the next
 * shown zone as a tail beside the bar. Create copies the parameters and derives the field geometry
 * and default records, which the setters then overwrite by index. Draw runs CalculateClientRect to
 * turn the records into bar rectangles before DrawLane and DrawLines read them, so that order must
 * stay. Record 0 also holds the mode and range of the whole graph.
 */
#include "editor/controls/CXBCtrlVeloZoneGraph.h"

#include <algorithm>
#include <cstdint>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"

namespace {
constexpr uint32_t kLaneColor = 0xFFA00000u;
constexpr int kBarWidth = 8;
}  // namespace

// One colour per pixel column of a bar: DrawLines indexes it with k from 0 to 7, so its length
// must match kBarWidth.
const uint32_t CXBCtrlVeloZoneGraph::sm_normalLineColorArray[8] = {0xFF102080u, 0xFF0060C0u, 0xFF3080D0u, 0xFF70B0E0u,
                                                                   0xFF3080D0u, 0xFF0060C0u, 0xFF102080u, 0xFF000000u};

CXBCtrlVeloZoneGraph::~CXBCtrlVeloZoneGraph() {
  // Destroy clears m_bCreated, so a control that was destroyed by hand is not torn down again
  // here.
  if (m_bCreated) Destroy();
}

bool CXBCtrlVeloZoneGraph::Create(const tagXBCtrlVeloZoneGraphParam* param, int controlId, int subId) {
  if (!param || param->width <= 0 || param->height <= 0) return false;
  m_param = *param;
  CHfcControl::Create(param->x, param->y, param->width, param->height, controlId);
  SetMinIntValue(param->minValue, true);
  SetMaxIntValue(param->maxValue, true);
  m_iVeloMin = param->minValue;
  m_iVeloMax = param->maxValue;
  m_iVeloRange = param->maxValue - param->minValue + 1;
  // Needs the size given to CHfcControl::Create and must precede the loop, which takes each zone's
  // pitch from m_iColumnWidth.
  AdjustFieldRect();
  m_bHasZones = true;
  for (int i = 0; i < kZones; ++i) {
    tagVeloZoneValue zone;
    zone.index = i;
    zone.lowerBound = 1;
    zone.velocityRange = m_iVeloRange;
    // The two pitches add up to one column width, the step DrawLines takes to the next column: 8 +
    // 2 = 10 for a 50-pixel control.
    zone.pitchA = m_iColumnWidth - 2;
    zone.pitchB = 2;
    zone.enable = 1;
    m_zones[static_cast<std::size_t>(i)] = zone;
    m_segmentEnable[static_cast<std::size_t>(i)] = 1;
    m_lowerVelocity[static_cast<std::size_t>(i)] = param->minValue;
  }
  m_zones[3].crossfadeCurve = 2;
  m_zones[3].crossfadeRange = 0;
  m_zones[0].graphTop = 127;
  m_zones[0].graphBottom = 0;
  m_iSubId = subId;
  m_bDirty = true;
  m_bEnabled = true;
  return true;
}

// A control of 50 by 175 gets a field of 44 by 169 and columns of (44 - 4) / 4 = 10 pixels; the
// division drops any remainder.
void CXBCtrlVeloZoneGraph::AdjustFieldRect() {
  m_iMarginLeft = 6;
  m_iMarginTop = 6;
  m_iFieldWidth = GetWidth() - 6;
  m_iFieldHeight = GetHeight() - 6;
  m_iColumnWidth = (m_iFieldWidth - 4) / kZones;
}

void CXBCtrlVeloZoneGraph::Destroy() {
  // With this flag off ValueCount returns 0, so the getters fail and the setters store nothing
  // until the next Create.
  m_bHasZones = false;
  m_bCreated = false;
  m_param = tagXBCtrlVeloZoneGraphParam{};
  CHfcControl::Destroy();
}

int CXBCtrlVeloZoneGraph::ValueCount() const { return m_bHasZones ? std::min(m_param.valueCount, kZones) : 0; }

void CXBCtrlVeloZoneGraph::SetPtrValue(void* value, bool redraw) {
  // The cast is unchecked: the pointer must be a tagVeloZoneValue, whose own index picks the zone.
  if (value) SetVeloZoneValue(*static_cast<const tagVeloZoneValue*>(value), redraw);
}

// Copies only the display settings. Index, pitches, enable, collapse and the bar rectangle keep
// what the control holds, whatever the caller's record says.
void CXBCtrlVeloZoneGraph::SetVeloZoneValue(int index, const tagVeloZoneValue& value, bool redraw) {
  if (index < 0 || index >= ValueCount()) return;
  tagVeloZoneValue& zone = m_zones[static_cast<std::size_t>(index)];
  zone.shown = value.shown;
  zone.lowerBound = value.lowerBound;
  zone.crossfadeRange = value.crossfadeRange;
  zone.crossfadeCurve = value.crossfadeCurve;
  zone.mode = value.mode;
  zone.graphTop = value.graphTop;
  zone.graphBottom = value.graphBottom;
  if (redraw) m_bDirty = true;
}

bool CXBCtrlVeloZoneGraph::GetVeloZoneValue(tagVeloZoneValue* value, int index) const {
  if (!value || index < 0 || index >= ValueCount()) return false;
  const tagVeloZoneValue& zone = m_zones[static_cast<std::size_t>(index)];
  value->index = index;
  value->shown = zone.shown;
  value->lowerBound = zone.lowerBound;
  value->crossfadeRange = zone.crossfadeRange;
  value->crossfadeCurve = zone.crossfadeCurve;
  // Mode and range come from record 0 for every index, since layout and drawing read them only
  // there.
  value->mode = m_zones[0].mode;
  value->graphTop = m_zones[0].graphTop;
  value->graphBottom = m_zones[0].graphBottom;
  return true;
}

void CXBCtrlVeloZoneGraph::SetVeloZoneAllValue(const tagVeloZoneValue& value, bool redraw) {
  for (int i = 0; i < ValueCount(); ++i) SetVeloZoneValue(i, value, false);
  if (redraw) m_bDirty = true;
}

bool CXBCtrlVeloZoneGraph::GetVeloZoneAllValue(tagVeloZoneValue* values) const {
  if (!values || ValueCount() == 0) return false;
  for (int i = 0; i < ValueCount(); ++i) {
    const int index = values[i].index;
    GetVeloZoneValue(&values[i], i);
    values[i].index = index;  // the index members are left as they were
  }
  return true;
}

void CXBCtrlVeloZoneGraph::Enabled() {
  if (m_bGraphEnabled) return;
  m_bGraphEnabled = true;
  for (int i = 0; i < kZones; ++i)
    m_zones[static_cast<std::size_t>(i)].enable = m_segmentEnable[static_cast<std::size_t>(i)];
}

void CXBCtrlVeloZoneGraph::Disabled() {
  if (!m_bGraphEnabled) return;
  m_bGraphEnabled = false;
  for (tagVeloZoneValue& zone : m_zones) zone.enable = 0;
}

void CXBCtrlVeloZoneGraph::EnableGraph(bool on) {
  if (on)
    Enabled();
  else
    Disabled();
}

void CXBCtrlVeloZoneGraph::EnableSegment(int zone, bool on) {
  if (zone < 0 || zone >= kZones) return;
  // Remembered even while the graph is disabled; the live flag follows only when the graph is on.
  // A zone turned off after Disabled therefore stays off after Enabled.
  m_segmentEnable[static_cast<std::size_t>(zone)] = on ? 1 : 0;
  if (m_bGraphEnabled) m_zones[static_cast<std::size_t>(zone)].enable = on ? 1 : 0;
}

// --- Layout ------------------------------------------------------------------------------------------

int CXBCtrlVeloZoneGraph::VerticalScaler(int velocity) const {
  // std::clamp requires low <= high, so the upper bound is raised to the minimum if the range is
  // inverted.
  const int c = std::clamp(velocity, m_iVeloMin, std::max(m_iVeloMin, m_iVeloMax));
  const int range = std::max(m_iVeloRange, 1);
  // Pixels up from the field's bottom. With 0 to 127 and a field height of 169, velocity 127 gives
  // 163 and y 6, 64 gives 82 and y 87, and 0 gives 1 and y 168.
  const int q = (2 * (c - m_iVeloMin + 1) * (m_iFieldHeight - 6) + 1) / (2 * range);
  return q > 0 ? m_iFieldHeight - q : m_iFieldHeight - 1;
}

// Stacks the bars downwards, each starting where the last accepted one ended. With a field height
// of 169 and lower bounds 64 and 1, zone 0 spans 6 to 88 and zone 1 spans 88 to 168.
void CXBCtrlVeloZoneGraph::CalculateClientRect() {
  const int top = VerticalScaler(m_zones[0].graphTop);
  const int low = VerticalScaler(m_zones[0].graphBottom) + 1;
  int previous = top;
  for (int i = 0; i < kZones; ++i) {
    tagVeloZoneValue& zone = m_zones[static_cast<std::size_t>(i)];
    zone.barX = 6 + i * m_iColumnWidth;
    const int velocity = OneZoneMode() ? 1 : zone.lowerBound;
    const int h = std::min(VerticalScaler(velocity) + 1, low);
    // A zone whose lower bound lies above the previous bar's end gets an empty bar at the field's
    // bottom, and previous stays put for the zone after it.
    if (h < previous || (zone.collapse == 1 && zone.enable == 0)) {
      zone.barTop = zone.barBottom = m_iFieldHeight;
      continue;
    }
    zone.barTop = previous;
    zone.barBottom = h;
    previous = h;
  }
}

// --- Drawing --------------------------------------------------------------------------------------------

void CXBCtrlVeloZoneGraph::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  const bool faded = m_iCtrlId == kFadingId && m_zones[0].mode != 1;
  const int L = m_rcControl.left, T = m_rcControl.top;
  if (m_param.backBmp)
    context->CopyBmpAlpha(L, T, GetWidth(), GetHeight(), m_param.backBmp, faded ? 0.5f : 1.0f, m_param.backSrcX,
                          m_param.backSrcY);
  else
    context->ClearRect(&m_rcControl);
  if (faded || !m_bHasZones) return;
  CalculateClientRect();
  DrawLane(context);
  for (int zone = 0; zone < kZones; ++zone) DrawLines(context, zone);
}

void CXBCtrlVeloZoneGraph::DrawLane(CHfcDrawContext* context) {
  if (!m_bGraphEnabled) return;
  const float L = static_cast<float>(m_rcControl.left), T = static_cast<float>(m_rcControl.top);
  context->SetPenWidth(1.0f);
  context->SetPenColor(kLaneColor);
  for (const tagVeloZoneValue& zone : m_zones) {
    const float y = T + static_cast<float>(zone.barBottom - 1);
    context->MoveTo(L + 6.0f, y);
    context->LineTo(L + static_cast<float>(m_iFieldWidth - 1), y);
  }
}

void CXBCtrlVeloZoneGraph::DrawLines(CHfcDrawContext* context, int b) {
  const bool oneZone = OneZoneMode();
  if (oneZone && b != 0) return;
  const tagVeloZoneValue& zone = m_zones[static_cast<std::size_t>(b)];
  const int L = m_rcControl.left, T = m_rcControl.top;
  const int bottom = zone.barBottom;
  const int yb = bottom - 6;
  const int s = static_cast<int16_t>(m_iFieldHeight - 6);
  const int r2 = 2 * std::max(m_iVeloRange, 1);
  // One-zone mode has no crossfade, so the offsets all become 0 and the bar ends flat.
  const int k2 = oneZone ? 0 : 2 * zone.crossfadeRange;
  const int a = s * k2;
  // The crossfade's height in pixels: a range of 32 over 128 steps and 163 pixels gives 10433 /
  // 256 = 40.
  const int q0 = (a | 1) / r2;

  // Column offsets of the tail's shape, mirrored about the bar's middle.
  int u[kBarWidth];
  for (int i = 0; i < 4; ++i) {
    const int steps = 3 - i;
    // For that same range the straight shape gives 40, 27, 13, 0 and the curved one 22, 10, 2, 0
    // from the edge to the middle.
    if (zone.crossfadeCurve == 0)
      u[i] = (steps * a + 1) / (3 * r2);
    else if (zone.crossfadeCurve == 1)
      u[i] = ((steps * steps * a) | 1) / (16 * r2);
    else
      u[i] = 0;
    u[kBarWidth - 1 - i] = u[i];
  }
  context->SetPenWidth(1.0f);
  if (zone.shown) {
    for (int k = 0; k < kBarWidth; ++k) {
      // The outer columns end higher than the middle ones, but not above the bar's top.
      const int end = std::max(yb - 1 - u[k], zone.barTop - 6);
      context->SetPenColor(sm_normalLineColorArray[k]);
      context->MoveTo(L + zone.barX + k, T + zone.barTop);
      context->LineTo(L + zone.barX + k, T + end + 6);
    }
  }
  if (oneZone) return;
  int j = b + 1, skipped = 0;
  // Shown zones marked as collapsible are passed over, and each one moves the tail one column
  // further right.
  while (j < kZones && m_zones[static_cast<std::size_t>(j)].shown &&
         m_zones[static_cast<std::size_t>(j)].collapse == 1) {
    ++j;
    ++skipped;
  }
  if (j >= kZones || !m_zones[static_cast<std::size_t>(j)].shown) return;
  const tagVeloZoneValue& next = m_zones[static_cast<std::size_t>(j)];
  const int dx = (next.pitchA + next.pitchB) * (skipped + 1);
  for (int k = 0; k < kBarWidth; ++k) {
    // The complement of the bar's taper: the middle columns start q0 pixels above the bar's end,
    // and the outer ones of a straight shape start right at it.
    int start = yb - q0 + u[k];
    if (start >= m_iFieldHeight) continue;
    start = std::max(start, zone.barTop - 6);
    if (start == 0) start = 1;
    context->SetPenColor(sm_normalLineColorArray[k]);
    context->MoveTo(L + zone.barX + dx + k, T - 1 + start + 6);
    context->LineTo(L + zone.barX + dx + k, T + bottom - 1);
  }
}

void CXBCtrlVeloZoneGraph::Erase(CHfcDrawContext* context) {
  // Destroy resets m_param, so the background pointer is null afterwards and nothing is copied.
  if (context && m_param.backBmp)
    context->CopyBmp(m_rcControl.left, m_rcControl.top, m_param.width, m_param.height, m_param.backBmp,
                     m_param.backSrcX, m_param.backSrcY);
}
