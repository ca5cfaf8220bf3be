/*
 * Copies break keys, ramps and one extra value from hidden proxy bars into a key-track graph's
 * records, and can write keys and ramps back. All three lists share base 100, so a bar's second id
 * tells only the point, and its parameter id decides the field.
 */
#include "editor/shell/KeyTrkGraphManager.h"

#include "editor/controls/CXBCtrlKeyTrkGraph.h"

namespace {

int& Field(tagKeyTrkValue& value, int field) {
  switch (field) {
    case 1: return value.key;
    case 2: return value.intensity;
    default: return value.extra;
  }
}

}  // namespace

KeyTrkGraphManager::KeyTrkGraphManager(CTabPageLayer* page, CXBCtrlKeyTrkGraph* graph, const int keyIds[3],
                                       const int rampIds[4], const int extraId[1])
    : GraphManagerBase(page, graph) {
  // There are three keys but four ramps, so point 3 has a ramp and no key.
  m_keys = GraphProxyList{TakeIds(keyIds, 3), 100, 1};
  m_ramps = GraphProxyList{TakeIds(rampIds, 4), 100, 2};
  m_extra = GraphProxyList{TakeIds(extraId, 1), 100, 3};
  BuildProxyBars(m_keys, 0, 127);
  BuildProxyBars(m_ramps, -100, 100);
  BuildProxyBars(m_extra, -100, 100);
}

bool KeyTrkGraphManager::ParamToControl(CHfcControl* control, int id) {
  auto* graph = static_cast<CXBCtrlKeyTrkGraph*>(m_pGraph);
  if (!graph || !control) return false;
  const GraphProxyList* list = FindList({&m_keys, &m_ramps, &m_extra}, id);
  if (!list) return false;
  // A ramp bar tagged 103 gives index 3 and sets that record's intensity.
  const int index = control->GetSubId() - list->base;
  if (index < 0) return false;
  tagKeyTrkValue record;
  graph->GetKeyTrkValue(&record, index);
  Field(record, list->field) = control->GetIntValue();
  graph->SetKeyTrkValue(index, record, true);
  return true;
}

bool KeyTrkGraphManager::ControlToParam(CHfcControl* control, tagKeyTrkValue* value) {
  if (!control || control != m_pGraph || !value) return false;
  // The extra value is left out, so it is not written back; index 3 writes a ramp alone.
  return WriteBack({&m_keys, &m_ramps}, value->index, [&](int field) { return Field(*value, field); });
}
