#pragma once
// The multi equaliser page. Target mode 4.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class MultiEQLayer : public CombiMultiLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiEQLayer(Z6200::IRemoteSynth* synth);
};
