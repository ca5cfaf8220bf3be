#pragma once
// The formant graph as the formant-motion page builds it: the graph with the custom-control value
// side (control type 17).
//
// Main (GUI) thread only.

#include "editor/controls/CCustomControl.h"
#include "editor/controls/CHfcCtrlFormantGraph.h"

class CCustomFormantGraph : public CHfcCtrlFormantGraph, public CCustomControl {
public:
  static constexpr int kControlType = 17;

  CCustomFormantGraph() = default;
  ~CCustomFormantGraph() override;

  bool Create(tagHfcCtrlFormantGraphParam* param, int id1, int id2) {
    return CHfcCtrlFormantGraph::Create(param, id1, id2);
  }
  void Destroy() override { CHfcCtrlFormantGraph::Destroy(); }
  // Over the control's current rectangle; without a background the rectangle is cleared.
  void Erase(CHfcDrawContext* context) override;
  // The custom side's flag only; the control's own enabled state stays as it is.
  void SetEnabled(bool enabled) override;
  int GetControlType() override { return kControlType; }
};
