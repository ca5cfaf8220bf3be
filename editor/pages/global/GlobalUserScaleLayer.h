#pragma once
// The user scales. Target mode 6.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class GlobalUserScaleLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(6);

  explicit GlobalUserScaleLayer(Z6200::IRemoteSynth* synth);
};
