#include "editor/pages/program/ProgBasicLayer.h"

ProgBasicLayer::ProgBasicLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}
