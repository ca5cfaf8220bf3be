#pragma once
// The multi timbre parameter page. Target mode 4.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class MultiTimbreParamLayer : public CombiMultiLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiTimbreParamLayer(Z6200::IRemoteSynth* synth);
};
