#pragma once
// Shows the break keys and ramps of a keyboard-tracking curve (points 0 to 3) and one graph-wide
// extra field on a key-track graph. The graph reports nothing: the model-to-graph direction is the
// one in use.

#include "editor/shell/GraphManagerBase.h"

class CXBCtrlKeyTrkGraph;
struct tagKeyTrkValue;

class KeyTrkGraphManager : public GraphManagerBase {
public:
  KeyTrkGraphManager(CTabPageLayer* page, CXBCtrlKeyTrkGraph* graph, const int keyIds[3], const int rampIds[4],
                     const int extraId[1]);

  bool ParamToControl(CHfcControl* control, int id);
  // Keys and ramps of the record's point.
  bool ControlToParam(CHfcControl* control, tagKeyTrkValue* value);

private:
  GraphProxyList m_keys;
  GraphProxyList m_ramps;
  GraphProxyList m_extra;
};
