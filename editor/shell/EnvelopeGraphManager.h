#pragma once
// Binds an envelope graph to the levels and times of its points (0 to 5) and writes the user's drags
// back. The graph works on a doubled scale: time x 2; level + 99 on a signed-level graph, else x 2.
// A single-peak graph (the five-point kind) keeps point 1 at its top, and its sustain mirrors point
// 2 into 3; other graphs mirror the sustain point 3 into 4.

#include "editor/shell/GraphManagerBase.h"

class CXBCtrlEnvelopeGraph;
struct tagEnvelopeValue;

class EnvelopeGraphManager : public GraphManagerBase {
public:
  static constexpr int kPoints = 6;
  static constexpr int kLevelBase = 610;
  static constexpr int kTimeBase = 620;

  EnvelopeGraphManager(CTabPageLayer* page, CXBCtrlEnvelopeGraph* graph, const int levelIds[kPoints],
                       const int timeIds[kPoints]);

  // The control's value into its point of the graph; true when the id is one of the manager's.
  bool ParamToControl(CHfcControl* control, int id);
  // The level, then the time of the record's point, each written (and sent) on its own.
  bool ControlToParam(CHfcControl* control, tagEnvelopeValue* value);

  // The graph's creation flags.
  bool IsSignedLevel() const;
  bool IsSinglePeak() const;

private:
  CXBCtrlEnvelopeGraph* Graph() const;

  GraphProxyList m_levels;
  GraphProxyList m_times;
};
