#pragma once
// The PCM program's basic page. Target mode 3.
//
// Main (GUI) thread only.

#include "editor/shell/ProgEditLayer.h"

class ProgBasicLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);

  explicit ProgBasicLayer(Z6200::IRemoteSynth* synth);
};
