#pragma once
// The program's Plexa page; each program strip has its own. Target mode 2.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class ProgPlexaLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(2);

  explicit ProgPlexaLayer(Z6200::IRemoteSynth* synth);
};
