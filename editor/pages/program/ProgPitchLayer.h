#pragma once
// The PCM program's pitch page. Target mode 3.
//
// Main (GUI) thread only.

#include "editor/shell/ProgEditLayer.h"

class ProgPitchLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);

  explicit ProgPitchLayer(Z6200::IRemoteSynth* synth);
};
