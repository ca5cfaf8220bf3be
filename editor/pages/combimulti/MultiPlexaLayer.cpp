#include "editor/pages/combimulti/MultiPlexaLayer.h"

MultiPlexaLayer::MultiPlexaLayer(Z6200::IRemoteSynth* synth) : CombiMultiLayerBase(synth, kTargetMode, true) {}
