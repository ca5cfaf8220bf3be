#pragma once
// What a load or an import changed in the data image: the remote synthesizer sends and reinitialises only that.
// Flags are only ever set by the writers; a new set is all clear. Main thread.

#include <vector>

class CDirtyFlagSet {
public:
  static constexpr int kProgramSlots = 13;
  static constexpr int kCombinationBanks = 14;
  static constexpr int kSongBanks = 1;

  CDirtyFlagSet();
  CDirtyFlagSet(const CDirtyFlagSet& other) = default;
  CDirtyFlagSet& operator=(const CDirtyFlagSet& other) = default;
  ~CDirtyFlagSet() = default;

  void assign(const CDirtyFlagSet& other) { *this = other; }
  bool isDirty() const;

  std::vector<bool> m_programBanks;  // by image slot
  std::vector<bool> m_combinationBanks;
  std::vector<bool> m_songBanks;
  bool m_drumKits = false;
  bool m_global = false;
  bool m_formantMotions = false;
  bool m_current = false;  // current sounds; the reader also sets it for selections, state and knob state
};
