#pragma once
// The combination Plexa page. Target mode 0.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class CombiPlexaLayer : public CombiMultiLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiPlexaLayer(Z6200::IRemoteSynth* synth);
};
