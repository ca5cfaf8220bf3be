#pragma once
// The Tessel program's filter and amplifier page. Target mode 3.
//
// Main (GUI) thread only.

#include "editor/shell/ProgEditLayer.h"

class TesselProgFilterAmpLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);

  explicit TesselProgFilterAmpLayer(Z6200::IRemoteSynth* synth);
};
