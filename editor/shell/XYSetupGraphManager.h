#pragma once
// Shows the two axes of an X-Y setup (axis 0 X, axis 1 Y) and its graph-wide fields on an X-Y
// graph; the fourth field follows a parameter of the program edit mode, whatever the page's mode.

#include "editor/shell/GraphManagerBase.h"

class CXBCtrlXYSetupGraph;
struct tagXYSetupValue;

class XYSetupGraphManager : public GraphManagerBase {
public:
  XYSetupGraphManager(CTabPageLayer* page, CXBCtrlXYSetupGraph* graph, const int list1[1], const int list2[1],
                      const int list3[2], const int list4[1]);

  bool ParamToControl(CHfcControl* control, int id);
  // Lists 1 to 3 at the record's axis.
  bool ControlToParam(CHfcControl* control, tagXYSetupValue* value);

private:
  GraphProxyList m_lists[4];
};
