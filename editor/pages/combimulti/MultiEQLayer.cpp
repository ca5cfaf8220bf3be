#include "editor/pages/combimulti/MultiEQLayer.h"

MultiEQLayer::MultiEQLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
