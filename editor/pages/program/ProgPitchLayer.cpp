#include "editor/pages/program/ProgPitchLayer.h"

ProgPitchLayer::ProgPitchLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}
