#include "editor/pages/program/ProgFilterLayer.h"

ProgFilterLayer::ProgFilterLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}
