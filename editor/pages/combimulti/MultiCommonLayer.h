#pragma once
// The multi common settings page. Target mode 4.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class MultiCommonLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiCommonLayer(Z6200::IRemoteSynth* synth);
};
