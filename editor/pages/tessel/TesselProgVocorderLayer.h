#pragma once
// The Tessel program's vocoder page. Target mode 3.
//
// Main (GUI) thread only.

#include "editor/shell/ProgEditLayer.h"

class TesselProgVocorderLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);

  explicit TesselProgVocorderLayer(Z6200::IRemoteSynth* synth);
};
