#include "editor/pages/program/ProgPlayLayer.h"

ProgPlayLayer::ProgPlayLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
