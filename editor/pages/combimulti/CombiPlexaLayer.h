#pragma once
// The combination Plexa page. Target mode 0.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class CombiPlexaLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiPlexaLayer(Z6200::IRemoteSynth* synth);
};
