#pragma once
// Fixed category tables of the value browsers with a category filter: each category holds the next
// count values after those of the categories before it, counted from 0.

#include <span>

namespace CategoryTables {

// The category of a value in a table of counts, -1 beyond the total. A category of count 0 never
// matches.
int CategoryOf(std::span<const int> counts, int value);
// The first value of category k.
int StartOf(std::span<const int> counts, int k);

// Drum samples: 16 categories; the mono counts by PCM version (0, or any later), and the stereo ones.
extern const char* const dscatlist[16];
extern const int dscatnumitems_mono_v1[16];
extern const int dscatnumitems_mono_v2[16];
extern const int dscatnumitems_stereo[16];

// Effect types: 10 categories; the last, the double-size effects, starts at value 154.
extern const char* const sTheFxCatList[10];
extern const int numCategoryItems[10];

// ROM multisamples: 17 categories; the mono counts by PCM version (0, or any later), and the stereo ones.
extern const char* const mscatlist[17];
extern const int mscatnumitems_mono_v1[17];
extern const int mscatnumitems_mono_v2[17];
extern const int mscatnumitems_stereo[17];

}  // namespace CategoryTables
