#include "editor/pages/combimulti/CombiPlayLayer.h"

CombiPlayLayer::CombiPlayLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
