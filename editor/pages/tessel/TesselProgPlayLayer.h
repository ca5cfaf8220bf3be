#pragma once
// The Tessel program play page. Target mode 2.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class TesselProgPlayLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(2);

  explicit TesselProgPlayLayer(Z6200::IRemoteSynth* synth);
};
