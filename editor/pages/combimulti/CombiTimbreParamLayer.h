#pragma once
// The combination timbre parameter page. Target mode 0.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class CombiTimbreParamLayer : public CombiMultiLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiTimbreParamLayer(Z6200::IRemoteSynth* synth);
};
