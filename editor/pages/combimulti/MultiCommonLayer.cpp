#include "editor/pages/combimulti/MultiCommonLayer.h"

MultiCommonLayer::MultiCommonLayer(Z6200::IRemoteSynth* synth) : CombiMultiLayerBase(synth, kTargetMode, false) {}
