#pragma once
// Reads the editor's own streams back into the data image, bare or inside the VST-style wrapper, marks what
// actually changed and upgrades version-1 records when the synthesizer uses the second PCM set; other formats go
// on to the foreign readers. Main thread; the caller keeps other writers of the image away meanwhile.

#include "files/PersistParams.h"

#include <cstddef>
#include <iosfwd>
#include <optional>

class CDirtyFlagSet;

namespace Z6200 {
// Recognises the stream at its position, loads it into params->pChunk, sets params->type (2, 8, 9, 10 for a
// wrapped stream), marks changes in dirty and, when stored is not null, gives the header's PCM set (0 for a
// version-1 header and the PCG formats). A native stream whose header length reaches beyond the data, or whose
// body and 4-byte trailer do not fit inside that length, is refused as cut short. Every failure is false; what was
// read before it stays in the image and marked. The stream's exception mask is restored before returning.
bool PersistLoadStream(std::istream& stream, unsigned char, PERSISTPARAMS* params, CDirtyFlagSet& dirty,
                       ePCMSET current, ePCMSET* stored);
bool PersistLoadStream(const char* path, unsigned char, PERSISTPARAMS* params, CDirtyFlagSet& dirty, ePCMSET current,
                       ePCMSET* stored);

// True when a native header of a known type, at least its minimum length and a version a writer made (0 to 2) is at
// the position; the stream then stands after it. Outputs may be null; they are set to 0 (kind 5) first. The PCM
// set is the header's only from version 2 on.
bool ParseStreamNativeHeader(std::istream& stream, FTYPE* type, unsigned char* kind, int* version, ePCMSET* set);
// Reads the body of params->type (15-18 like 2, 8, 9, 10). version is the header's; current the synthesizer's PCM
// set. False for an unknown type, a bank filter or index outside the image or a block that does not extract; a
// short read throws.
bool LoadStreamNativeBody(std::istream& stream, unsigned char, PERSISTPARAMS* params, CDirtyFlagSet& dirty,
                          ePCMSET current, int version);
// The number of the sound a bank chunk (bare or wrapped) selects in the sound mode it saved, as a restore of it
// leaves current: read from its header and the part after its banks, whose compressed blocks are stepped over by their
// lengths, never extracted. Nothing for any other stream, a filter out of range or a chunk cut short.
std::optional<int> BankChunkSelectedNumber(const void* data, std::size_t size);
// Reads size bytes over destination; true when they differed. Throws before copying anything on a short read.
bool loadBlock(std::istream& stream, void* destination, std::size_t size);
}  // namespace Z6200
