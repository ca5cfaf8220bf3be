#include "editor/pages/combimulti/CombiCommonLayer.h"

CombiCommonLayer::CombiCommonLayer(Z6200::IRemoteSynth* synth) : CombiMultiLayerBase(synth, kTargetMode, false) {}
