#include "editor/pages/tessel/TesselProgVocorderLayer.h"

TesselProgVocorderLayer::TesselProgVocorderLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}
