#include "editor/pages/combimulti/CombiPlexaLayer.h"

CombiPlexaLayer::CombiPlexaLayer(Z6200::IRemoteSynth* synth) : CombiMultiLayerBase(synth, kTargetMode, false) {}
