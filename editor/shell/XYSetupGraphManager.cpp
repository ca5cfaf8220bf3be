/*
 * Ties page controls to the fields of an X-Y graph's setup records, in both directions. Each of
 * four id lists stands for one field, and its field number must match a case of Field.
 * ParamToControl puts a control's value into the graph's record; ControlToParam hands an edited
 * record to WriteBack.
 */
#include "editor/shell/XYSetupGraphManager.h"

#include "editor/controls/CXBCtrlXYSetupGraph.h"

namespace {

constexpr int kProgramEditMode = 3;

// Returns a reference so that one mapping serves reading and writing; any number other than 1 to 3
// selects doubleSwitch.
int& Field(tagXYSetupValue& value, int field) {
  switch (field) {
    case 1: return value.equal;
    case 2: return value.direction;
    case 3: return value.cell;
    default: return value.doubleSwitch;
  }
}

}  // namespace

XYSetupGraphManager::XYSetupGraphManager(CTabPageLayer* page, CXBCtrlXYSetupGraph* graph, const int list1[1],
                                         const int list2[1], const int list3[2], const int list4[1])
    : GraphManagerBase(page, graph) {
  m_lists[0] = GraphProxyList{TakeIds(list1, 1), 100, 1};
  m_lists[1] = GraphProxyList{TakeIds(list2, 1), 100, 2};
  m_lists[2] = GraphProxyList{TakeIds(list3, 2), 100, 3};
  m_lists[3] = GraphProxyList{TakeIds(list4, 1), 100, 4, kProgramEditMode};
  for (int i = 0; i < 4; ++i) BuildProxyBars(m_lists[i], i == 2 ? 0 : -100, i == 2 ? 127 : 100);
}

bool XYSetupGraphManager::ParamToControl(CHfcControl* control, int id) {
  auto* graph = static_cast<CXBCtrlXYSetupGraph*>(m_pGraph);
  if (!graph || !control) return false;
  const GraphProxyList* list = FindList({&m_lists[0], &m_lists[1], &m_lists[2], &m_lists[3]}, id);
  if (!list) return false;
  // The sub-id less the base is the record index: 101 - 100 = 1.
  const int index = control->GetSubId() - list->base;
  if (index < 0) return false;
  tagXYSetupValue record;
  // The whole record is fetched first, so that changing one field keeps the others.
  graph->GetXYSetupValue(&record, index);
  Field(record, list->field) = control->GetIntValue();
  graph->SetXYSetupValue(index, record, true);
  return true;
}

bool XYSetupGraphManager::ControlToParam(CHfcControl* control, tagXYSetupValue* value) {
  if (!control || control != m_pGraph || !value) return false;
  // The fourth list is left out, so a graph edit does not write its parameter.
  return WriteBack({&m_lists[0], &m_lists[1], &m_lists[2]}, value->index,
                   [&](int field) { return Field(*value, field); });
}
