#include "editor/pages/tessel/TesselProgBasicLayer.h"

TesselProgBasicLayer::TesselProgBasicLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}
