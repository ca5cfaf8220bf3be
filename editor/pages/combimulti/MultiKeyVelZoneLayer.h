#pragma once
// The multi key and velocity zone page. Target mode 4.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class MultiKeyVelZoneLayer : public CombiMultiLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiKeyVelZoneLayer(Z6200::IRemoteSynth* synth);
};
