#include "editor/pages/combimulti/MultiXYLayer.h"

MultiXYLayer::MultiXYLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
