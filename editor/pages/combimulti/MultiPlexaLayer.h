#pragma once
// The multi Plexa page. Target mode 4.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class MultiPlexaLayer : public CombiMultiLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiPlexaLayer(Z6200::IRemoteSynth* synth);
};
