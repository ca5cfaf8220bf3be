#pragma once
// The Tessel program's modulation-sequence page. Target mode 3. The common settings and three
// sequences of 16 steps, each with its destination and motion. Every control is bound; which
// controls apply, and the steps' range, follow the parameters' own descriptions.
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/ProgEditLayer.h"

class TesselProgMODSEQLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);
  static constexpr int kSequences = 3;
  static constexpr int kSteps = 16;

  explicit TesselProgMODSEQLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;

  // The parameter of a setting: kinds 0-5 the common settings (sequence and step ignored), 6 and 7
  // a sequence's destination and motion (step ignored), 8 a step of a sequence; -1 for other kinds.
  virtual int GetParamId(int kind, int sequence, int step);

private:
  void CreateSetupControls();
};
