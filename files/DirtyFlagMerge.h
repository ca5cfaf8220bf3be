#pragma once
// Adds the marks of one load to the caller's set; marks are only ever added.

#include "files/CDirtyFlagSet.h"

namespace Z6200 {
inline void MergeDirtyFlags(CDirtyFlagSet& into, const CDirtyFlagSet& from) {
  for (int i = 0; i < CDirtyFlagSet::kProgramSlots; ++i)
    if (from.m_programBanks[i]) into.m_programBanks[i] = true;
  for (int i = 0; i < CDirtyFlagSet::kCombinationBanks; ++i)
    if (from.m_combinationBanks[i]) into.m_combinationBanks[i] = true;
  for (int i = 0; i < CDirtyFlagSet::kSongBanks; ++i)
    if (from.m_songBanks[i]) into.m_songBanks[i] = true;
  into.m_drumKits = into.m_drumKits || from.m_drumKits;
  into.m_global = into.m_global || from.m_global;
  into.m_formantMotions = into.m_formantMotions || from.m_formantMotions;
  into.m_current = into.m_current || from.m_current;
}
}  // namespace Z6200
