#pragma once
// The combination common settings page. Target mode 0.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class CombiCommonLayer : public CombiMultiLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiCommonLayer(Z6200::IRemoteSynth* synth);
};
