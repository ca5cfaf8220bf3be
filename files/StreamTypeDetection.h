#pragma once
// Tells what a stream holds without loading it (the open dialog warns before foreign data), and loads the
// foreign formats for the native reader: PCG files of both models, the editor libraries (never recognised) and
// the sibling model's all-data file. Main thread.

#include "files/PersistParams.h"

#include <iosfwd>

class CDirtyFlagSet;

namespace Z6200 {
// Data kinds reported with a type: whose data the stream holds.
inline constexpr unsigned char kDataKindLibrary = 0;
inline constexpr unsigned char kDataKindOwn = 5;
inline constexpr unsigned char kDataKindH47 = 133;

// Probes native, wrapped, PCG, library and the H47 all-data file in turn from the stream's position, going back
// to it between probes. Both outputs may be null; they are 0 unless a format is found. A native stream leaves the
// stream after its header; anything not recognised leaves it at the start.
bool PersistFindStreamType(std::istream& stream, FTYPE* type, unsigned char* kind);
bool PersistFindStreamType(const char* path, FTYPE* type, unsigned char* kind);

// The 32-byte header of the H47 all-data file: tag "tra ", identifier "VH47", version exactly 2.
bool ParseStreamW25880NativeHeader(std::istream& stream, FTYPE* type, unsigned char* kind, int* version, ePCMSET* set);

// The foreign branches of the loader, from the stream's position: false when none recognises the stream; a
// recognised stream that fails to load throws. stored receives the H47 header's PCM set, else 0.
bool LoadForeignStream(std::istream& stream, PERSISTPARAMS* params, CDirtyFlagSet& dirty, ePCMSET current,
                       ePCMSET& stored);
}  // namespace Z6200
