#pragma once
// The combination X-Y page. Target mode 0.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class CombiXYLayer : public CombiMultiLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiXYLayer(Z6200::IRemoteSynth* synth);
};
