/*
 * Keeps one process-wide copy of each block and hands out pointers into it; setBlocks overwrites
 * the bytes in place, so pointers fetched earlier see the new values.
 */
#include "files/PlexaDefaults.h"

#include <algorithm>
#include <array>

namespace {
// Placeholder: all zero until the synthesizer's defaults are known.
std::array<unsigned char, PlexaDefaults::kCommonSize> g_common{};
std::array<unsigned char, PlexaDefaults::kModulesSize> g_modules{};
}  // namespace

const unsigned char* PlexaDefaults::common() { return g_common.data(); }

const unsigned char* PlexaDefaults::modules() { return g_modules.data(); }

bool PlexaDefaults::setBlocks(std::span<const unsigned char> common, std::span<const unsigned char> modules) {
  // Both sizes are checked before either copy, so the two blocks change together.
  if (common.size() != kCommonSize || modules.size() != kModulesSize) return false;
  std::copy(common.begin(), common.end(), g_common.begin());
  std::copy(modules.begin(), modules.end(), g_modules.begin());
  return true;
}
