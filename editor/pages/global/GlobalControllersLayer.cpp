#include "editor/pages/global/GlobalControllersLayer.h"

GlobalControllersLayer::GlobalControllersLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
