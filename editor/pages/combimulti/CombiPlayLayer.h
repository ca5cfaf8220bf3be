#pragma once
// The combination play page. Target mode 0.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class CombiPlayLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiPlayLayer(Z6200::IRemoteSynth* synth);
};
