#include "editor/pages/global/GlobalCategoryNameLayer.h"

GlobalCategoryNameLayer::GlobalCategoryNameLayer(Z6200::IRemoteSynth* synth)
    : EditTabPageLayerBase(synth, kTargetMode) {}
