#include "editor/pages/combimulti/CombiCommonLayer.h"

CombiCommonLayer::CombiCommonLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
