#pragma once
// The conversion of loaded records to the synthesizer's PCM set: the storages are built with the version the
// records really are in and the set they really point into, so data that is already current is not upgraded again
// and data converted once converts correctly the next time. Main thread; the caller holds the model lock.

#include <cstddef>
#include <cstdint>

#include "files/RecordTypes.h"
#include "model/RemoteImage.h"

class CDirtyFlagSet;

namespace Z6200 {

// The parameter version of the records a stream file holds: its header's (bare or inside the VST-style wrapper;
// versions below 2 count as 1); anything else (no header, an imported format) counts as 2, since the importers
// write current records.
EParameterVersion StoredParameterVersion(const char* path);

// Every program, combination, song timbre set, drum kit and current sound of the image, from set `from` to `to`,
// written through the image setter, which marks what changed. Global data and formant motions hold no sample
// references and stay.
void ConvertImageRecords(CHUNK_REMOTESYNTH& image, EParameterVersion version, EPcmSet from, EPcmSet to,
                         CDirtyFlagSet& dirty);
// Records in place: PCM programs and drum kits.
void ConvertPrograms(CHUNK_PROG* programs, std::size_t count, EParameterVersion version, EPcmSet from, EPcmSet to);
void ConvertDrumKits(std::uint8_t* kits, std::size_t count, EParameterVersion version, EPcmSet from, EPcmSet to);

}  // namespace Z6200
