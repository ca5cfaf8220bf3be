#pragma once
// A drum kit or the global data with the parameter version it was saved in, and its upgrade to a current record.
// Plain values; main thread. Sizes are tested by convertToZ6200Version2 (ImportPcgError "illegal parameter size");
// the other operations leave a record of the wrong size as it is.

#include "files/RecordTypes.h"

#include <cstddef>
#include <vector>

class DrumKitStorage {
public:
  static constexpr std::size_t kSize = 12824;

  DrumKitStorage(const unsigned char* bytes, std::size_t length, EParameterVersion version, EPcmSet set);

  bool isSizeValid() const { return m_data.size() == kSize; }
  // Sibling-model kits may select values the own model lacks in each key's byte 93; they are clamped.
  void fixLatentParameter();
  void changePcmSet(EPcmSet target);  // the four sample layers of every key
  // Versions 1 and 2 change the PCM set, version 3 (sibling model) first fixes the selectors. The stored
  // version stays as it was.
  void convertToZ6200Version2(EPcmSet target);
  void getData(std::vector<unsigned char>& out) const { out = m_data; }

  std::vector<unsigned char> m_data;
  EParameterVersion m_version;
  EPcmSet m_pcmSet;
};

class Z6200GlobalStorage {
public:
  static constexpr std::size_t kSize = 27452;

  Z6200GlobalStorage(const unsigned char* bytes, std::size_t length, EParameterVersion version);

  void assign(const unsigned char* bytes, std::size_t length, EParameterVersion version);
  bool isSizeValid() const { return m_data.size() == kSize; }
  // Only the size is tested; global data is the same in every version.
  void convertToZ6200Version2();
  void getData(std::vector<unsigned char>& out) const { out = m_data; }

  std::vector<unsigned char> m_data;
  EParameterVersion m_version;
};
