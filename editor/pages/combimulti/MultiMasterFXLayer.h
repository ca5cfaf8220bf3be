#pragma once
// The multi master-effect page. Target mode 4.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class MultiMasterFXLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiMasterFXLayer(Z6200::IRemoteSynth* synth);
};
