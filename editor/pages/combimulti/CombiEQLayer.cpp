#include "editor/pages/combimulti/CombiEQLayer.h"

CombiEQLayer::CombiEQLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
