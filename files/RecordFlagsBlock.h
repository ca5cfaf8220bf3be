#pragma once
// The block a bank chunk carries after its trailer, inside the header's length: where each record it carries came
// from (remote/synth/RecordOrigins.h), one flag a record. A reader that knows no blocks stops at the trailer and
// never looks further, so older readers read the chunk as before; this one skips blocks it does not know.
//
// A block: a 4-byte tag, a big-endian 32-bit count of the bytes that follow, and those bytes. The flags block
// ("orgn") holds, for each bank the chunk's filter carries in the image's bank order (model/ImageBanks.h), one byte: 0
// no carried record flagged, 1 all of them, 2 the flags follow, one bit a carried record from the bank's first,
// lowest bit first, in (records + 7) / 8 bytes. A chunk that carries no bank has no block.

#include <cstddef>
#include <iosfwd>

#include "files/PersistParams.h"
#include "model/ImageRecordFlags.h"

namespace Z6200 {

// The flags of the records a chunk of filter carries; the others cleared.
SImageRecordFlags CarriedRecordFlags(const SImageRecordFlags& flags, const FXBFILTERINFO& filter);

// Writes the flags block of a chunk of filter, nothing when it carries no bank.
void WriteRecordFlagsBlock(std::ostream& stream, const FXBFILTERINFO& filter, const SImageRecordFlags& flags);

// Reads the size bytes of blocks that follow a chunk's trailer. True when a well-formed flags block of filter's
// banks is among them, its flags then in *flags (the records the chunk does not carry cleared); false for none.
bool ReadRecordFlagsBlock(std::istream& stream, std::size_t size, const FXBFILTERINFO& filter,
                          SImageRecordFlags* flags);

// The banks of a chunk just read with a record flagged in its block (none without one).
ImageBankSet FlaggedBanks(const PERSISTPARAMS& read);

}  // namespace Z6200
