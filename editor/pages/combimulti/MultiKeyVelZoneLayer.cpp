#include "editor/pages/combimulti/MultiKeyVelZoneLayer.h"

MultiKeyVelZoneLayer::MultiKeyVelZoneLayer(Z6200::IRemoteSynth* synth)
    : CombiMultiLayerBase(synth, kTargetMode, true) {}
