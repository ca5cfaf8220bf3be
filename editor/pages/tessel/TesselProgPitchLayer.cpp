#include "editor/pages/tessel/TesselProgPitchLayer.h"

TesselProgPitchLayer::TesselProgPitchLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}
