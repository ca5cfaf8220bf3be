#pragma once
// Byte-level repairs of the Plexa blocks of a program or combination: the step from Plexa data version 2.0 to 2.1,
// and the wave-sequence ranges of GE parameters when the PCM set changes. Main thread.

#include "files/RecordTypes.h"

#include <functional>
#include <string>

class PlexaConverter {
public:
  static constexpr std::size_t kCommonSize = 712;
  static constexpr std::size_t kModuleSize = 792;

  // The display name of parameter k (0-31) of a GE in the GE list of a PCM set (0 or 1); empty when unknown.
  using ParameterNameSource = std::function<std::string(int pcmSet, int ge, int k)>;

  // common and modules may be null; modules holds moduleCount blocks of 792 bytes one after another.
  static void convertPlexa20To21(unsigned char* common, unsigned char* modules, int moduleCount);
  static void patchMultiSampleInGE(unsigned char* common, unsigned char* modules, int moduleCount, EPcmSet from,
                                   EPcmSet to);
  // One 8-byte GE parameter entry of a module.
  static void patchWaveSeqInGE(int ge, int k, unsigned char* entry, EPcmSet from, EPcmSet to);

  // The GE database answers the names; until it is set, no name is known and the GE patch changes nothing.
  static void setParameterNameSource(ParameterNameSource source);
};
