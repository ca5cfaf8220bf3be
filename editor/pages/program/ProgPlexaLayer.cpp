#include "editor/pages/program/ProgPlexaLayer.h"

ProgPlexaLayer::ProgPlexaLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
