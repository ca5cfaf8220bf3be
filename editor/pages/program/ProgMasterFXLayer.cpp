#include "editor/pages/program/ProgMasterFXLayer.h"

ProgMasterFXLayer::ProgMasterFXLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
