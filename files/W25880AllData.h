#pragma once
// The body of the sibling model H47's all-data file: its combinations, songs, programs, first 48 drum kits and
// global data converted into the data image. Main thread.

#include "files/RecordTypes.h"

#include <iosfwd>

class CDirtyFlagSet;

namespace Z6200 {
struct CHUNK_REMOTESYNTH;

// Offsets count from the start of the stream. Records go through the sibling converters to target and are
// written by the image setter, which marks what changed; a stream that ends early throws, and what was written
// before stays. Fills combination banks 0-3, song bank 0, program slots 0-4, drum kits 0-47 and merges the global
// data.
void LoadStreamW25880AllDataBody(std::istream& stream, CHUNK_REMOTESYNTH* image, CDirtyFlagSet& dirty, EPcmSet target);
}  // namespace Z6200
