#include "editor/pages/combimulti/MultiTimbreParamLayer.h"

MultiTimbreParamLayer::MultiTimbreParamLayer(Z6200::IRemoteSynth* synth)
    : CombiMultiLayerBase(synth, kTargetMode, true) {}
