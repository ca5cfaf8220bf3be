#pragma once
// Shows the signal routing of a chain of insert effects (slots 0 to 15) on a routing graph from
// fifteen roles of parameters. List 8 follows a program edit parameter and list 10 a global one,
// whatever the page's mode; lists 11 to 15 show -1 while their bar is disabled.

#include "editor/shell/GraphManagerBase.h"

class CXBCtrlFxRoutingGraph;
struct tagFxRoutingValue;

class FxRoutingGraphManager : public GraphManagerBase {
public:
  static constexpr int kLists = 15;

  // lists[i] is list i + 1 (null: empty); the longest lists end at their first -1.
  FxRoutingGraphManager(CTabPageLayer* page, CXBCtrlFxRoutingGraph* graph, const int* const lists[kLists]);

  bool ParamToControl(CHfcControl* control, int id);
  // Lists 1 to 10 at the record's slot, in the order 1-5, 9, 10, 6, 7, 8.
  bool ControlToParam(CHfcControl* control, tagFxRoutingValue* value);

  const GraphProxyList& GetList(int number) const { return m_lists[number - 1]; }

private:
  const GraphProxyList* L(int number) const { return &m_lists[number - 1]; }

  GraphProxyList m_lists[kLists];
};
