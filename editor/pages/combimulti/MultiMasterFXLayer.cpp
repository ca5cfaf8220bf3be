#include "editor/pages/combimulti/MultiMasterFXLayer.h"

MultiMasterFXLayer::MultiMasterFXLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
