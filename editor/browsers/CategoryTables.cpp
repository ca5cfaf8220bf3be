// The browsers' category tables.

#include "editor/browsers/CategoryTables.h"

namespace CategoryTables {

// Walks the categories with a running start, so category k covers start up to but not including
// start + counts[k]. In dscatnumitems_stereo the value 18 is past category 0 (0 to 17), cannot
// match the empty category 1 and falls in category 2 (18 to 73). A negative value matches none and
// gives -1.
int CategoryOf(std::span<const int> counts, int value) {
  int start = 0;
  for (std::size_t k = 0; k < counts.size(); ++k) {
    if (value >= start && value < start + counts[k]) return static_cast<int>(k);
    start += counts[k];
  }
  return -1;
}

// Sums the counts before k. A k of 0 or less gives 0, and one past the table gives the total
// instead of reading beyond it.
int StartOf(std::span<const int> counts, int k) {
  int start = 0;
  for (int i = 0; i < k && i < static_cast<int>(counts.size()); ++i) start += counts[i];
  return start;
}

const char* const dscatlist[16] = {
    "BD Normal", "BD Dance",     "SD Normal",    "SD Dance",    "Tom",         "HH Normal", "HH Dance", "Crash",
    "Ride",      "China/Splash", "Perc. Normal", "Perc. Dance", "Hit/Scratch", "Industry",  "Voice",    "SE"};
// Entry k counts the samples of dscatlist[k]. Changing one count moves every later category: Voice
// starts at 1306 here and at 1309 in the v2 table.
const int dscatnumitems_mono_v1[16] = {55, 91, 180, 94, 83, 55, 49, 32, 30, 11, 420, 89, 68, 49, 109, 191};
const int dscatnumitems_mono_v2[16] = {55, 92, 180, 94, 83, 55, 50, 32, 30, 11, 460, 50, 68, 49, 109, 191};
const int dscatnumitems_stereo[16] = {18, 0, 56, 0, 26, 0, 0, 3, 8, 2, 3, 0, 0, 0, 0, 0};

const char* const sTheFxCatList[10] = {"Dynamic", "EQ/Filter", "OD Amp/Mic",  "Cho/Fln/Phaser", "Mod./P.Shift",
                                       "Delay",   "Reverb/ER", "Mono - Mono", "Mono//Mono",     "Double Size"};
const int numCategoryItems[10] = {6, 12, 8, 14, 15, 15, 7, 32, 45, 17};

const char* const mscatlist[17] = {"Keyboard",    "Organ",  "Mallet/Bell", "Woodwind",       "Brass",      "Choir",
                                   "String",      "Guitar", "Bass",        "Ethnic Plucked", "Synth Wave", "Flarestone",
                                   "Single Wave", "VTRX",   "SE 1",        "SE 2",           "Drum Wave"};
const int mscatnumitems_mono_v1[17] = {45, 23, 30, 53, 30, 19, 16, 63, 37, 15, 94, 208, 45, 30, 244, 51, 29};
const int mscatnumitems_mono_v2[17] = {66, 23, 30, 54, 30, 19, 17, 63, 37, 15, 96, 208, 45, 30, 244, 55, 45};
const int mscatnumitems_stereo[17] = {4, 0, 0, 0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace CategoryTables
