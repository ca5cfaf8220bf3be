#include "editor/pages/combimulti/MultiEQLayer.h"

MultiEQLayer::MultiEQLayer(Z6200::IRemoteSynth* synth) : CombiMultiLayerBase(synth, kTargetMode, true) {}
