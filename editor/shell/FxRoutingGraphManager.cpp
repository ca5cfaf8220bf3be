/*
 * Fills a routing graph's slot records from fifteen parameter lists and writes ten of the lists
 * back. The shape table decides how each list is read, tagged and bound, and which record field it
 * feeds. A refreshed bar's parameter id finds the list, its second id less the list's base gives
 * the slot, and one field of that slot is replaced. Writing back uses the same field numbers, so
 * the table and Field have to change together.
 */
#include "editor/shell/FxRoutingGraphManager.h"

#include "editor/controls/CXBCtrlFxRoutingGraph.h"

namespace {

using Stop = GraphManagerBase::Stop;

// Returning a reference lets one mapping serve both directions. Fields 10 to 14 index the
// destinations, so field 12 is destinations[2].
int& Field(tagFxRoutingValue& value, int field) {
  switch (field) {
    case 1: return value.stored;
    case 2: return value.effectType;
    case 3: return value.chain;
    case 4: return value.chainDestination;
    case 5: return value.outputIcon;
    case 6: return value.sourceBus;
    case 7: return value.sourceBusAlt;
    case 8: return value.flag;
    case 9: return value.timbreBus;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: return value.destinations[field - 10];
    default: return value.mode;  // field 15
  }
}

// Per list 1 to 15: entries, where it stops, provisional range, second id of slot 0, field, fixed mode.
struct ListShape {
  int count;
  Stop stop;
  int min, max;
  int base;
  int field;
  int mode;
};
// Row i describes list i + 1. A list's number is not its field: lists 1 and 2 feed fields 2 and 1,
// lists 3 and 4 feed fields 4 and 3. Lists 9 and 10 have bases of their own, which ParamToControl
// uses to tell their bars apart.
constexpr ListShape kShapes[FxRoutingGraphManager::kLists] = {
    {5, Stop::kNever, 0, 127, 100, 2, -1},
    {5, Stop::kNever, 0, 127, 100, 1, -1},
    {3, Stop::kNever, 0, 127, 100, 4, -1},
    {4, Stop::kNever, 0, 127, 100, 3, -1},
    {5, Stop::kNever, 0, 127, 100, 5, -1},
    {2, Stop::kNever, -100, 100, 100, 8, -1},
    {16, Stop::kAtMinusOneKept, -100, 100, 100, 9, -1},
    {1, Stop::kNever, -100, 100, 990, 15, 3},
    {6, Stop::kAtMinusOneDropped, 0, 127, 200, 6, -1},
    {6, Stop::kAtMinusOneDropped, 0, 127, 300, 7, 6},
    {16, Stop::kAtMinusOneDropped, -100, 100, 100, 10, -1},
    {16, Stop::kAtMinusOneDropped, -100, 100, 100, 11, -1},
    {16, Stop::kAtMinusOneDropped, -100, 100, 100, 12, -1},
    {16, Stop::kAtMinusOneDropped, -100, 100, 100, 13, -1},
    {16, Stop::kAtMinusOneDropped, -100, 100, 100, 14, -1},
};

// Bars are built list by list in this order.
constexpr int kBuildOrder[FxRoutingGraphManager::kLists] = {6, 8, 7, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15};

}  // namespace

FxRoutingGraphManager::FxRoutingGraphManager(CTabPageLayer* page, CXBCtrlFxRoutingGraph* graph,
                                             const int* const lists[kLists])
    : GraphManagerBase(page, graph) {
  for (int i = 0; i < kLists; ++i) {
    const ListShape& shape = kShapes[i];
    m_lists[i] = GraphProxyList{TakeIds(lists ? lists[i] : nullptr, shape.count, shape.stop), shape.base, shape.field,
                                shape.mode};
  }
  for (int number : kBuildOrder) BuildProxyBars(*L(number), kShapes[number - 1].min, kShapes[number - 1].max);
}

bool FxRoutingGraphManager::ParamToControl(CHfcControl* control, int id) {
  auto* graph = static_cast<CXBCtrlFxRoutingGraph*>(m_pGraph);
  if (!graph || !control) return false;
  // For an id present in several lists the first match decides, so this order matters.
  const GraphProxyList* list =
      FindList({L(1), L(2), L(3), L(4), L(5), L(6), L(7), L(9), L(10), L(11), L(12), L(13), L(14), L(15), L(8)}, id);
  if (!list) return false;
  const int secondId = control->GetSubId();
  int field = list->field;
  int slot = secondId - list->base;
  // List 9 tags its bars 200 to 205 and list 10 tags from 300, so second id 302 found under list 9
  // becomes field 7, slot 2.
  if (list == L(9) && secondId >= 207) {
    // A list-10 bar whose parameter also occurs in list 9 still reaches its own field.
    field = L(10)->field;
    slot = secondId - L(10)->base;
  }
  // A second id below the base gives a negative slot, and the graph is left as it was.
  if (slot < 0) return false;
  if (list == L(10) && slot > 6) return false;
  int value = control->GetIntValue();
  if (field >= 10 && field <= 14 && !control->IsEnabled()) value = -1;
  tagFxRoutingValue record;
  // The whole record is fetched first so that the slot's other fields keep their values.
  graph->GetFxRoutingValue(&record, slot);
  Field(record, field) = value;
  graph->SetFxRoutingValue(slot, record, true);
  return true;
}

bool FxRoutingGraphManager::ControlToParam(CHfcControl* control, tagFxRoutingValue* value) {
  if (!control || control != m_pGraph || !value) return false;
  // Lists too short for the slot are skipped: slot 5 can reach only lists 9, 10 and 7, as the
  // others written here hold at most five entries.
  return WriteBack({L(1), L(2), L(3), L(4), L(5), L(9), L(10), L(6), L(7), L(8)}, value->index,
                   [&](int field) { return Field(*value, field); });
}
