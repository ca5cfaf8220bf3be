/*
 * Carries values between parameters and a velocity-zone graph in both directions. The constructor
 * gives each of seven id lists a range of proxy sub ids and a field number; ParamToControl uses
 * them to change one field of one zone's record, and ControlToParam passes an edited record to the
 * base class's WriteBack. Both directions reach the record through Field, so the constructor's
 * field numbers must agree with its switch.
 */
#include "editor/shell/VeloZoneGraphManager.h"

#include "editor/controls/CXBCtrlVeloZoneGraph.h"

namespace {

int& Field(tagVeloZoneValue& value, int field) {
  switch (field) {
    case 1: return value.shown;
    case 2: return value.lowerBound;
    case 3: return value.crossfadeRange;
    case 4: return value.crossfadeCurve;
    case 5: return value.graphTop;
    case 6: return value.graphBottom;
    default: return value.mode;  // field 11
  }
}

}  // namespace

VeloZoneGraphManager::VeloZoneGraphManager(CTabPageLayer* page, CXBCtrlVeloZoneGraph* graph, const int list1[4],
                                           const int list2[3], const int list3[3], const int list4[3],
                                           const int list5[1], const int list6[1], const int list7[1])
    : GraphManagerBase(page, graph) {
  const int* ids[7] = {list1, list2, list3, list4, list5, list6, list7};
  const int counts[7] = {4, 3, 3, 3, 1, 1, 1};
  const int fields[7] = {1, 2, 3, 4, 5, 6, 11};
  for (int i = 0; i < 7; ++i) {
    // Bases run from 1610 to 1670 in steps of 10, so a list's proxies must stay within ten sub
    // ids; the third list gets base 1630 and field 3.
    m_lists[i] = GraphProxyList{TakeIds(ids[i], counts[i]), 1610 + 10 * i, fields[i]};
    BuildProxyBars(m_lists[i], i == 0 ? 0 : -100, i == 0 ? 127 : 100);
  }
}

bool VeloZoneGraphManager::ParamToControl(CHfcControl* control, int id, Z6200::eMode targetMode) {
  auto* graph = static_cast<CXBCtrlVeloZoneGraph*>(m_pGraph);
  if (!graph || !control) return false;
  if (targetMode == kDrumKitMode) id &= 0xFF;
  const GraphProxyList* list =
      FindList({&m_lists[0], &m_lists[1], &m_lists[2], &m_lists[3], &m_lists[4], &m_lists[5], &m_lists[6]}, id);
  if (!list) return false;
  // The distance from the base is the zone: sub id 1632 against base 1630 gives zone 2.
  const int index = control->GetSubId() - list->base;
  if (index < 0) return false;
  // Reading the whole record first keeps its other fields when it is written back.
  tagVeloZoneValue record;
  graph->GetVeloZoneValue(&record, index);
  Field(record, list->field) = control->GetIntValue();
  graph->SetVeloZoneValue(index, record, true);
  return true;
}

bool VeloZoneGraphManager::ControlToParam(CHfcControl* control, tagVeloZoneValue* value) {
  if (!control || control != m_pGraph || !value) return false;
  return WriteBack({&m_lists[0], &m_lists[1], &m_lists[2], &m_lists[3], &m_lists[4], &m_lists[5]}, value->index,
                   [&](int field) { return Field(*value, field); });
}
