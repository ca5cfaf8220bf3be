#include "editor/pages/combimulti/CombiKeyVelZoneLayer.h"

CombiKeyVelZoneLayer::CombiKeyVelZoneLayer(Z6200::IRemoteSynth* synth)
    : CombiMultiLayerBase(synth, kTargetMode, false) {}
