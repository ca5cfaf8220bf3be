#pragma once
// The program's master-effect page; each program strip has its own. Target mode 2.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class ProgMasterFXLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(2);

  explicit ProgMasterFXLayer(Z6200::IRemoteSynth* synth);
};
