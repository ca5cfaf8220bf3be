#include "editor/pages/global/GlobalSoftwareSetupLayer.h"

GlobalSoftwareSetupLayer::GlobalSoftwareSetupLayer(Z6200::IRemoteSynth* synth)
    : EditTabPageLayerBase(synth, kTargetMode) {}
