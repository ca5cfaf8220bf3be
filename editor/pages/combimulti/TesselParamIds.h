#pragma once
// The parameter ids of the combination and multi Tessel pages by the page's types: the settings
// that stand alone, and the first id and step of those kept per timbre or per vocoder channel.
// Each mode has its own table; the filter and output-mix rows do not follow the id order.

namespace TesselParamIds {

struct Table {
  int tesselSwitch;  // timbre 0's; 256 apart
  int single[23];    // types 1-23
  int pan, level;    // channel 0's; 2 apart
  int formantHold;   // channel 0's; 1 apart
};

inline constexpr Table kCombination{
    0x242B,
    {0x0103, 0x0104, 0x2100, 0x2101, 0x2102, 0x2103, 0x2104, 0x2105, 0x2106, 0x2107, 0x2108, 0x2109,
     0x210A, 0x2300, 0x2304, 0x2305, 0x2301, 0x2302, 0x2303, 0x210B, 0x210D, 0x210E, 0x210C},
    0x2200,
    0x2201,
    0x2306};
inline constexpr Table kMulti{
    0x232B,
    {0x0000, 0x0001, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009,
     0x200A, 0x2200, 0x2204, 0x2205, 0x2201, 0x2202, 0x2203, 0x200B, 0x200D, 0x200E, 0x200C},
    0x2100,
    0x2101,
    0x2206};

// The id of type (0-26) and index in the table; -1 for any other type.
int Lookup(const Table& table, int type, int index);

}  // namespace TesselParamIds
