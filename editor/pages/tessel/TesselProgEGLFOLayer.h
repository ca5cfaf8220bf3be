#pragma once
// The Tessel program's envelope and LFO page. Target mode 3. Three envelopes, each with its graph,
// curve, times, sustain level and level/time modulation, and two LFOs. Every control is bound; which
// LFO controls apply follows the parameters' own descriptions, so the page adds no rules.
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/ProgEditLayer.h"

class XEControlCreater;

class TesselProgEGLFOLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);
  // The envelope graphs' own control ids: + 0 to 2 for EG1 to EG3.
  static constexpr int kGraphId = 0x10A00;
  static constexpr int kEGBase = 0x2D00;
  static constexpr int kLFOBase = 0x3000;
  // Each envelope's and LFO's ids lie 0x100 after the one before.
  static constexpr int kStride = 0x100;

  explicit TesselProgEGLFOLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;

private:
  void CreateControls();
  void CreateEG1Control(int x, int y, XEControlCreater& creater);
  void CreateEG2Control(int x, int y, XEControlCreater& creater);
  void CreateEG3Control(int x, int y, XEControlCreater& creater);
  // The graph of EG n with the manager that binds its points through the id rows.
  void CreateEGGraph(int n, int x, int y, XEControlCreater& creater, const int* levelIds, const int* timeIds);
};
