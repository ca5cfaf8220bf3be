#include "editor/pages/tessel/TesselProgMODSEQLayer.h"

TesselProgMODSEQLayer::TesselProgMODSEQLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}
