#pragma once
// The program's insert-effect page; each program strip has its own. Target mode 2.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class ProgInsertFXLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(2);

  explicit ProgInsertFXLayer(Z6200::IRemoteSynth* synth);

  // True on the PCM program strip, false on the Tessel one; set by the strip right after
  // construction. When true the page follows the oscillator settings in its bus-routing controls.
  bool mPCMMode = false;
};
