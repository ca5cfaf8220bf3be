#pragma once
// The per-item init images of the global arrays: every drum kit and formant motion starts as a copy
// of its init image whose name carries the item's number.

#include <cstdint>

namespace Z6200 {

inline constexpr unsigned kDrumKitBytes = 12824;
inline constexpr unsigned kDrumKitCount = 144;
inline constexpr unsigned kFormantMotionBytes = 12288;
inline constexpr unsigned kFormantMotionCount = 16;

// Writes kit `index` (0-143) into `kit` (kDrumKitBytes): "Drumkit000" to "Drumkit143".
void FillInitDrumKit(std::uint8_t* kit, unsigned index);

// Writes motion `index` (0-15) into `motion` (kFormantMotionBytes): "Formant Motion 00" to "15".
void FillInitFormantMotion(std::uint8_t* motion, unsigned index);

}  // namespace Z6200
