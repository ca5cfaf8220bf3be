#pragma once
// The combination key and velocity zone page. Target mode 0.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class CombiKeyVelZoneLayer : public CombiMultiLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiKeyVelZoneLayer(Z6200::IRemoteSynth* synth);
};
