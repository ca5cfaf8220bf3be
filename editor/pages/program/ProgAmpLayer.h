#pragma once
// The PCM program's amplifier page. Target mode 3.
//
// Main (GUI) thread only.

#include "editor/shell/ProgEditLayer.h"

class ProgAmpLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);

  explicit ProgAmpLayer(Z6200::IRemoteSynth* synth);
};
