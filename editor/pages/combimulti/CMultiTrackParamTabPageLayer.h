#pragma once
// A sub-page of the multi track parameter page whose settings the synthesizer's sequencer may
// change while it runs: when the sequencer starts or stops, the sub-page shown at that moment
// brings every control up to date with its parameter and repaints. A hidden sub-page does not
// idle, so it hears nothing until it is shown, and showing it synchronises it anyway.
//
// Main (GUI) thread only.

#include <string>

#include "editor/shell/CTabPageLayer.h"

class CMultiTrackParamTabPageLayer : public CTabPageLayer {
public:
  CMultiTrackParamTabPageLayer(Z6200::IRemoteSynth* synth, std::string name);

  void OnIdleRemoteSynthSeqStateChanged(Z6200::IRemoteSynth* synth, bool running) override;
};
