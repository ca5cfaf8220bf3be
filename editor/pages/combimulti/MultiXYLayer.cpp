#include "editor/pages/combimulti/MultiXYLayer.h"

MultiXYLayer::MultiXYLayer(Z6200::IRemoteSynth* synth) : CombiMultiLayerBase(synth, kTargetMode, true) {}
