#include "editor/pages/combimulti/CombiPlexaLayer.h"

CombiPlexaLayer::CombiPlexaLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
