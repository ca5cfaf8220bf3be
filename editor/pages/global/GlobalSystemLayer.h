#pragma once
// The synthesizer's system settings. Target mode 6.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class GlobalSystemLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(6);

  explicit GlobalSystemLayer(Z6200::IRemoteSynth* synth);
};
