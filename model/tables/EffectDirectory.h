#pragma once
// The effect directory: from effect type (0-170) to its description table and to the 64-byte
// parameter block a freshly chosen effect of that type starts from.

#include "model/ParamDesc.h"

namespace Z6200 {

class CMIDIFXUtil {
public:
  // The number of effect types, 171 (type 0 is "no effect").
  static unsigned get_NumOfFX();
};

// Indexed by effect type. A caller clamps the type to get_NumOfFX() - 1 (compared unsigned) first.
extern const TABLEDESC TABLEARRAY_FX[171];

// 171 blocks of 64 bytes, block n at byte 64 * n (declared with the other images in InitImages.h
// as VINITCHUNK_FX).

// The layout rows of the effect page. Every spacing and next-column row of the effect tables is a
// whole-row copy of one of these, so a row is of that kind exactly when its name is the very text
// of the shared row: compare the name pointers.
extern const PARAMDESC PARAM_ENTRY_SPACING;
extern const PARAMDESC PARAM_ENTRY_NEXTLINE;

inline bool IsSpacingRow(const PARAMDESC& row) { return row.ptype == 0 && row.name == PARAM_ENTRY_SPACING.name; }
inline bool IsNextColumnRow(const PARAMDESC& row) { return row.ptype == 0 && row.name == PARAM_ENTRY_NEXTLINE.name; }

// The table and the initial block of a type; a type above 170 (or negative) gives those of 170.
const TABLEDESC& EffectTable(unsigned type);
const unsigned char* EffectInitBlock(unsigned type);

}  // namespace Z6200
