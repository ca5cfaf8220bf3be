#pragma once
// The multi play page. Target mode 4.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class MultiPlayLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiPlayLayer(Z6200::IRemoteSynth* synth);
};
