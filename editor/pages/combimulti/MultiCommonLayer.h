#pragma once
// The multi common settings page. Target mode 4.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class MultiCommonLayer : public CombiMultiLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiCommonLayer(Z6200::IRemoteSynth* synth);
};
