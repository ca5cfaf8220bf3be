#pragma once
// The combination insert-effect page. Target mode 0.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class CombiInsertFXLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiInsertFXLayer(Z6200::IRemoteSynth* synth);
};
