#include "editor/pages/tessel/TesselProgPlayLayer.h"

TesselProgPlayLayer::TesselProgPlayLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
