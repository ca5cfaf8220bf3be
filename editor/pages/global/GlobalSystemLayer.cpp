#include "editor/pages/global/GlobalSystemLayer.h"

GlobalSystemLayer::GlobalSystemLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
