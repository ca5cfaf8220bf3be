#pragma once
// The program play page. Target mode 2.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class ProgPlayLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(2);

  explicit ProgPlayLayer(Z6200::IRemoteSynth* synth);
};
