#include "editor/pages/combimulti/MultiCommonLayer.h"

MultiCommonLayer::MultiCommonLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
