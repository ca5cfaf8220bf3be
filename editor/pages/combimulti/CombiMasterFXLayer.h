#pragma once
// The combination master-effect page. Target mode 0.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class CombiMasterFXLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiMasterFXLayer(Z6200::IRemoteSynth* synth);
};
