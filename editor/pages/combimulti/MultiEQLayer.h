#pragma once
// The multi equaliser page. Target mode 4.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class MultiEQLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiEQLayer(Z6200::IRemoteSynth* synth);
};
