#include "editor/pages/combimulti/CombiKeyVelZoneLayer.h"

CombiKeyVelZoneLayer::CombiKeyVelZoneLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
