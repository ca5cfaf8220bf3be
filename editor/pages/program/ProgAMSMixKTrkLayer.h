#pragma once
// The PCM program's AMS mixer and key-track page. Target mode 3.
//
// Main (GUI) thread only.

#include "editor/shell/ProgEditLayer.h"

class ProgAMSMixKTrkLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);

  explicit ProgAMSMixKTrkLayer(Z6200::IRemoteSynth* synth);
};
