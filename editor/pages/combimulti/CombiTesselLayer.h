#pragma once
// The combination Tessel page. Target mode 0.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class CombiTesselLayer : public CombiMultiLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiTesselLayer(Z6200::IRemoteSynth* synth);
};
