#pragma once
// The multi insert-effect page. Target mode 4.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class MultiInsertFXLayer : public CombiMultiLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiInsertFXLayer(Z6200::IRemoteSynth* synth);
};
