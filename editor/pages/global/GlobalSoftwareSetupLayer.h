#pragma once
// The editor's own setup page. Target mode 6.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class GlobalSoftwareSetupLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(6);

  explicit GlobalSoftwareSetupLayer(Z6200::IRemoteSynth* synth);
};
