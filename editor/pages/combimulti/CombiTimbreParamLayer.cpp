#include "editor/pages/combimulti/CombiTimbreParamLayer.h"

CombiTimbreParamLayer::CombiTimbreParamLayer(Z6200::IRemoteSynth* synth)
    : CombiMultiLayerBase(synth, kTargetMode, false) {}
