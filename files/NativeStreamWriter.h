#pragma once
// The editor's own stream format, used for its data files and the host's state chunks: a 32-byte big-endian
// header and raw slices of the data image chosen by the stream type, optionally inside the VST-style wrapper.
// Main thread; the image is only read.

#include "files/PersistParams.h"

#include <iosfwd>

namespace Z6200 {
inline constexpr std::size_t kNativeHeaderSize = 32;
inline constexpr std::size_t kNativeTrailerSize = 4;
inline constexpr std::uint32_t kNativeVersion = 2;

// Writes the stream of params->type at the stream's position, with set in its header. True when everything was
// written; every failure (unknown type, bank filter or index out of range, write error) gives false. The stream's
// exception mask is restored before returning.
bool PersistSaveStream(std::ostream& stream, unsigned char, const PERSISTPARAMS* params, ePCMSET set);
// Saves into path atomically: the stream goes to a temporary file in the same folder, which replaces path only
// when complete, so a failed save leaves an existing file as it was.
bool PersistSaveStream(const char* path, unsigned char, const PERSISTPARAMS* params, ePCMSET set);

// The tag of a native type (15-18 take those of 2, 8, 9, 10), null for any other.
const char* NativeStreamTag(FTYPE type);
bool SaveStreamNativeHeader(std::ostream& stream, unsigned char, const PERSISTPARAMS* params, ePCMSET set);
// False for a bank filter or an index outside the image; what was written before then stays in the stream.
bool SaveStreamNativeBody(std::ostream& stream, unsigned char, const PERSISTPARAMS* params);
}  // namespace Z6200
