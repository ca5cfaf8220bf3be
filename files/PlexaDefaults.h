#pragma once
// The synthesizer's default Plexa settings, given to records of the sibling model, which has no Plexa engine: the
// common block and four module blocks (a program takes the first module). The values are data of the
// synthesizer; a placeholder of the real sizes ships until they are known, and they can be put in its place.

#include <cstddef>
#include <span>

namespace PlexaDefaults {
inline constexpr std::size_t kCommonSize = 712;
inline constexpr std::size_t kModulesSize = 4 * 792;

const unsigned char* common();   // kCommonSize bytes
const unsigned char* modules();  // kModulesSize bytes
// Copies the given blocks (of exactly the sizes above) over the shipped ones; false, nothing changed, otherwise.
bool setBlocks(std::span<const unsigned char> common, std::span<const unsigned char> modules);
}  // namespace PlexaDefaults
