#include "editor/pages/combimulti/MultiTesselLayer.h"

MultiTesselLayer::MultiTesselLayer(Z6200::IRemoteSynth* synth) : CombiMultiLayerBase(synth, kTargetMode, true) {}
