#pragma once
// The controller settings. Target mode 6.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class GlobalControllersLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(6);

  explicit GlobalControllersLayer(Z6200::IRemoteSynth* synth);
};
