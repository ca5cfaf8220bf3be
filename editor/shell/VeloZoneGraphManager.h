#pragma once
// Shows the velocity zones (0 to 3) of an oscillator or of a drum-kit key on a velocity-zone graph:
// four per-zone roles and three graph-wide fields. On a page of the drum kits (target mode 8) the
// kit's parameters are matched by the low 8 bits of their ids.

#include "editor/shell/GraphManagerBase.h"

class CXBCtrlVeloZoneGraph;
struct tagVeloZoneValue;

class VeloZoneGraphManager : public GraphManagerBase {
public:
  static constexpr int kDrumKitMode = 8;

  VeloZoneGraphManager(CTabPageLayer* page, CXBCtrlVeloZoneGraph* graph, const int list1[4], const int list2[3],
                       const int list3[3], const int list4[3], const int list5[1], const int list6[1],
                       const int list7[1]);

  bool ParamToControl(CHfcControl* control, int id, Z6200::eMode targetMode);
  // Lists 1 to 6 at the record's zone.
  bool ControlToParam(CHfcControl* control, tagVeloZoneValue* value);

private:
  GraphProxyList m_lists[7];
};
