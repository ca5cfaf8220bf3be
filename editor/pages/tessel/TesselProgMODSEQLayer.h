#pragma once
// The Tessel program's modulation sequencer page. Target mode 3.
//
// Main (GUI) thread only.

#include "editor/shell/ProgEditLayer.h"

class TesselProgMODSEQLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);

  explicit TesselProgMODSEQLayer(Z6200::IRemoteSynth* synth);
};
