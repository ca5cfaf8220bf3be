#include "editor/pages/tessel/TesselProgEGLFOLayer.h"

TesselProgEGLFOLayer::TesselProgEGLFOLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}
