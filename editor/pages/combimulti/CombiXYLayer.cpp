#include "editor/pages/combimulti/CombiXYLayer.h"

CombiXYLayer::CombiXYLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
