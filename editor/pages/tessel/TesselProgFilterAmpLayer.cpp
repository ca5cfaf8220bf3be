#include "editor/pages/tessel/TesselProgFilterAmpLayer.h"

TesselProgFilterAmpLayer::TesselProgFilterAmpLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}
