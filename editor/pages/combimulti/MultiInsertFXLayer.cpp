#include "editor/pages/combimulti/MultiInsertFXLayer.h"

MultiInsertFXLayer::MultiInsertFXLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
