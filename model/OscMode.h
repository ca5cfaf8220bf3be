#pragma once
// The oscillator mode of a program (bits 0-2 of its oscillator area) that marks a Tessel program; the link and the
// sections share it.

namespace Z6200 {

inline constexpr int kOscModeTessel = 3;

}  // namespace Z6200
