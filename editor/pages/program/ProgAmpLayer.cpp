#include "editor/pages/program/ProgAmpLayer.h"

ProgAmpLayer::ProgAmpLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}
