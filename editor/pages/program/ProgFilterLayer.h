#pragma once
// The PCM program's filter page. Target mode 3.
//
// Main (GUI) thread only.

#include "editor/shell/ProgEditLayer.h"

class ProgFilterLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);

  explicit ProgFilterLayer(Z6200::IRemoteSynth* synth);
};
