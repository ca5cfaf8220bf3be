#include "editor/pages/program/ProgInsertFXLayer.h"

ProgInsertFXLayer::ProgInsertFXLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
