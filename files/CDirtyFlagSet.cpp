/*
 * Starts the three bank lists at their fixed sizes with nothing marked, and reports the set dirty
 * once one bank bit or single flag is set.
 */
#include "files/CDirtyFlagSet.h"

#include <algorithm>

CDirtyFlagSet::CDirtyFlagSet()
    : m_programBanks(kProgramSlots, false),
      m_combinationBanks(kCombinationBanks, false),
      m_songBanks(kSongBanks, false) {}

bool CDirtyFlagSet::isDirty() const {
  auto any = [](const std::vector<bool>& bits) { return std::find(bits.begin(), bits.end(), true) != bits.end(); };
  return any(m_programBanks) || any(m_combinationBanks) || any(m_songBanks) || m_drumKits || m_global ||
         m_formantMotions || m_current;
}
