#pragma once
// The multi X-Y page. Target mode 4.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class MultiXYLayer : public CombiMultiLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiXYLayer(Z6200::IRemoteSynth* synth);
};
