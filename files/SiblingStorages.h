#pragma once
// Records of the sibling model H47 (parameter version 3) rebuilt in the own layout: shared fields copied, missing
// ones filled with fixed values and the default Plexa blocks, selectors clamped to what the own model offers. The
// result is handed as a version-1 record to the own storage, whose upgrade finishes the job. Main thread.
//
// Each conversion throws ImportPcgError "unknown parameter version" or "illegal parameter size" before changing
// anything; errors of the own storage's upgrade pass through.

#include "files/DataStorages.h"
#include "files/RecordTypes.h"
#include "files/SoundStorages.h"

#include <cstddef>
#include <vector>

class W25880PcmProgramStorage {
public:
  static constexpr std::size_t kSize = 1788;

  W25880PcmProgramStorage(const unsigned char* bytes, std::size_t length, EParameterVersion version, EPcmSet set)
      : m_data(bytes, bytes + length), m_version(version), m_pcmSet(set) {}

  void convertToZ6200Version2(EPcmSet target, Z6200PcmProgramStorage& out) const;

  std::vector<unsigned char> m_data;
  EParameterVersion m_version;
  EPcmSet m_pcmSet;
};

// A combination or a song timbre set.
class W25880CombinationStorage {
public:
  static constexpr std::size_t kSize = 2628;

  W25880CombinationStorage(const unsigned char* bytes, std::size_t length, EParameterVersion version)
      : m_data(bytes, bytes + length), m_version(version) {}

  void convertToZ6200Version2(EPcmSet target, Z6200CombinationStorage& out) const;

  std::vector<unsigned char> m_data;
  EParameterVersion m_version;
};

class W25880GlobalStorage {
public:
  static constexpr std::size_t kSize = 17344;

  W25880GlobalStorage(const unsigned char* bytes, std::size_t length, EParameterVersion version)
      : m_data(bytes, bytes + length), m_version(version) {}

  bool isSizeValid() const { return m_data.size() == kSize; }
  void getData(std::vector<unsigned char>& out) const { out = m_data; }
  // Merges into out, which holds the current global record already; what the sibling model lacks stays.
  void convertToZ6200Version2(Z6200GlobalStorage& out) const;

  std::vector<unsigned char> m_data;
  EParameterVersion m_version;
};
