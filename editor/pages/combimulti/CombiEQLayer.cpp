#include "editor/pages/combimulti/CombiEQLayer.h"

CombiEQLayer::CombiEQLayer(Z6200::IRemoteSynth* synth) : CombiMultiLayerBase(synth, kTargetMode, false) {}
