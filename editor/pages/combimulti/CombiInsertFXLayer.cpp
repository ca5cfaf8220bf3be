#include "editor/pages/combimulti/CombiInsertFXLayer.h"

CombiInsertFXLayer::CombiInsertFXLayer(Z6200::IRemoteSynth* synth) : CombiMultiLayerBase(synth, kTargetMode, false) {}
