#include "editor/pages/combimulti/MultiPlexaLayer.h"

MultiPlexaLayer::MultiPlexaLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
