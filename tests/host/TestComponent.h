#pragma once
// What the test component answers beyond the contract.

#include <cstdint>

inline constexpr std::uint32_t kTestComponentSubtype = 'Test';
inline constexpr std::uint32_t kTestPropertyMidi = 'Tmid';   // the recorded events, taken
inline constexpr std::uint32_t kTestPropertyCalls = 'Tcal';  // {channel questions, connected controllers}
