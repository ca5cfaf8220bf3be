#include "editor/pages/program/ProgLFOsLayer.h"

ProgLFOsLayer::ProgLFOsLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}
