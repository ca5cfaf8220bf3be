#include "editor/pages/global/GlobalUserScaleLayer.h"

GlobalUserScaleLayer::GlobalUserScaleLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
