#include "editor/pages/program/ProgAMSMixKTrkLayer.h"

ProgAMSMixKTrkLayer::ProgAMSMixKTrkLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}
