/*
 * Carries values between the points of an envelope graph and hidden proxy bars, one for each level
 * or time parameter. The constructor builds the bars; their second ids, 610 to 615 for levels and
 * 620 to 625 for times, name the point they feed. A refreshed bar goes through ParamToControl,
 * which scales its value into the graph, and an edited point goes through ControlToParam, which
 * reverses the scaling.
 */
#include "editor/shell/EnvelopeGraphManager.h"

#include <algorithm>

#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/shell/CTabPageLayer.h"

EnvelopeGraphManager::EnvelopeGraphManager(CTabPageLayer* page, CXBCtrlEnvelopeGraph* graph,
                                           const int levelIds[kPoints], const int timeIds[kPoints])
    : GraphManagerBase(page, graph) {
  // A -1 among the ids stays in its place, so entry i still belongs to point i.
  m_levels = GraphProxyList{TakeIds(levelIds, kPoints), kLevelBase, 1};
  m_times = GraphProxyList{TakeIds(timeIds, kPoints), kTimeBase, 2};
  BuildProxyBars(m_levels, -99, 99);
  BuildProxyBars(m_times, -99, 99);
}

CXBCtrlEnvelopeGraph* EnvelopeGraphManager::Graph() const { return static_cast<CXBCtrlEnvelopeGraph*>(m_pGraph); }

// The factory marks the pitch and filter kinds by their centred baseline, the five-point kind by its
// stored flag.
bool EnvelopeGraphManager::IsSignedLevel() const { return Graph() && Graph()->GetParam().zoneMode == 1; }
bool EnvelopeGraphManager::IsSinglePeak() const { return Graph() && Graph()->GetParam().storedInt == 1; }

bool EnvelopeGraphManager::ParamToControl(CHfcControl* control, int id) {
  CXBCtrlEnvelopeGraph* graph = Graph();
  if (!graph || !control) return false;
  const bool singlePeak = IsSinglePeak();
  tagEnvelopeValue point;
  // This runs before the id is looked up, so even a call with a foreign id puts the peak back to
  // the top.
  if (singlePeak && graph->GetEnvelopeValue(&point, 1)) {
    point.level = graph->GetMaxIntValue();
    graph->SetEnvelopeValue(1, point, true);
  }
  const auto has = [id](const GraphProxyList& list) {
    return std::find(list.ids.begin(), list.ids.end(), id) != list.ids.end();
  };
  const int value = control->GetIntValue();
  if (has(m_levels)) {
    const int p = control->GetSubId() - kLevelBase;
    // Signed -99, 0 and 99 become 0, 99 and 198; an unsigned 99 also becomes 198.
    const int level = IsSignedLevel() ? value + 99 : value * 2;
    const int mirror = singlePeak ? (p == 2 ? 3 : -1) : (p == 3 ? 4 : -1);
    for (int index : {p, mirror}) {
      // The point is read first so that its time survives the change of level; a mirror of -1
      // means there is no second point.
      if (index < 0 || !graph->GetEnvelopeValue(&point, index)) continue;
      point.level = level;
      graph->SetEnvelopeValue(index, point, true);
    }
    return true;
  }
  if (has(m_times)) {
    const int p = control->GetSubId() - kTimeBase;
    if (p >= 0 && graph->GetEnvelopeValue(&point, p)) {
      point.time = value * 2;
      graph->SetEnvelopeValue(p, point, true);
    }
    return true;
  }
  return false;
}

bool EnvelopeGraphManager::ControlToParam(CHfcControl* control, tagEnvelopeValue* value) {
  if (!control || control != m_pGraph || !value) return false;
  const bool signedLevel = IsSignedLevel();
  return WriteBack({&m_levels, &m_times}, value->index, [&](int field) {
    // Halving drops the remainder, so a graph time of 75 is written as 37.
    return field == 1 ? (signedLevel ? value->level - 99 : value->level / 2) : value->time / 2;
  });
}
