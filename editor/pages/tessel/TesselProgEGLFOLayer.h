#pragma once
// The Tessel program's envelope and LFO page. Target mode 3.
//
// Main (GUI) thread only.

#include "editor/shell/ProgEditLayer.h"

class TesselProgEGLFOLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);

  explicit TesselProgEGLFOLayer(Z6200::IRemoteSynth* synth);
};
