#include "editor/pages/combimulti/CombiMasterFXLayer.h"

CombiMasterFXLayer::CombiMasterFXLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
