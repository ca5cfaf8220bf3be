#include "editor/pages/combimulti/CombiXYLayer.h"

CombiXYLayer::CombiXYLayer(Z6200::IRemoteSynth* synth) : CombiMultiLayerBase(synth, kTargetMode, false) {}
