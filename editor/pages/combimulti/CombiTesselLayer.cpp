#include "editor/pages/combimulti/CombiTesselLayer.h"

CombiTesselLayer::CombiTesselLayer(Z6200::IRemoteSynth* synth) : CombiMultiLayerBase(synth, kTargetMode, false) {}
