#include "editor/pages/combimulti/MultiInsertFXLayer.h"

MultiInsertFXLayer::MultiInsertFXLayer(Z6200::IRemoteSynth* synth) : CombiMultiLayerBase(synth, kTargetMode, true) {}
