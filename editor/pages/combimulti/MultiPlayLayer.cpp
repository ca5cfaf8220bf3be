#include "editor/pages/combimulti/MultiPlayLayer.h"

MultiPlayLayer::MultiPlayLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
