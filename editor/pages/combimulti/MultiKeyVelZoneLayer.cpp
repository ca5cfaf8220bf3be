#include "editor/pages/combimulti/MultiKeyVelZoneLayer.h"

MultiKeyVelZoneLayer::MultiKeyVelZoneLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}
