#pragma once
// One program, Tessel program or combination (also a song timbre set) with the parameter version it was saved in
// and the PCM set its sample references point into, and its upgrade to a current record: parameter version 2,
// references of the target set. Plain values; main thread.
//
// Sizes are tested by convertToZ6200Version2 (ImportPcgError "illegal parameter size"); the other operations
// leave a record of the wrong size as it is rather than reach past its end.

#include "files/RecordTypes.h"

#include <cstddef>
#include <vector>

// The record and what it is marked with, shared by the three storages.
class CSoundRecord {
public:
  void getData(std::vector<unsigned char>& out) const { out = m_data; }

  std::vector<unsigned char> m_data;
  EParameterVersion m_version = kParamVersion2;
  EPcmSet m_pcmSet = kPcmSetNone;

protected:
  CSoundRecord() = default;
  CSoundRecord(const unsigned char* bytes, std::size_t length, EParameterVersion version, EPcmSet set)
      : m_data(bytes, bytes + length), m_version(version), m_pcmSet(set) {}
  void assign(const unsigned char* bytes, std::size_t length, EParameterVersion version, EPcmSet set) {
    *this = CSoundRecord(bytes, length, version, set);
  }
};

class Z6200PcmProgramStorage : public CSoundRecord {
public:
  static constexpr std::size_t kSize = 4208;

  Z6200PcmProgramStorage() = default;
  Z6200PcmProgramStorage(const unsigned char* bytes, std::size_t length, EParameterVersion version, EPcmSet set)
      : CSoundRecord(bytes, length, version, set) {}

  using CSoundRecord::assign;
  bool isSizeValid() const { return m_data.size() == kSize; }
  // Multisample references (a drum program keeps the drum kit of oscillator 1's first multisample) and the GE
  // wave ranges of the Plexa module.
  void changePcmSet(EPcmSet target);
  void convertToZ6200Version2(EPcmSet target);
  void patchProgramOrderV1ToV2();
};

// Holds at least the 3,672 bytes that the Tessel program's own data takes.
class Z6200TesselProgramStorage : public CSoundRecord {
public:
  static constexpr std::size_t kMinimumSize = 3672;

  Z6200TesselProgramStorage(const unsigned char* bytes, std::size_t length, EParameterVersion version, EPcmSet set)
      : CSoundRecord(bytes, length, version, set) {}

  bool isSizeValid() const { return m_data.size() >= kMinimumSize; }
  void changePcmSet(EPcmSet target);  // the GE wave ranges only: a Tessel program has no multisamples
  void convertToZ6200Version2(EPcmSet target);
  void patchProgramOrderV1ToV2();
};

class Z6200CombinationStorage : public CSoundRecord {
public:
  static constexpr std::size_t kSize = 7492;

  Z6200CombinationStorage() = default;
  Z6200CombinationStorage(const unsigned char* bytes, std::size_t length, EParameterVersion version, EPcmSet set)
      : CSoundRecord(bytes, length, version, set) {}

  using CSoundRecord::assign;
  bool isSizeValid() const { return m_data.size() == kSize; }
  void changePcmSet(EPcmSet target);  // the GE wave ranges of the four Plexa modules
  void convertToZ6200Version2(EPcmSet target);
  void patchProgramOrderV1ToV2();  // the program of each of the 16 timbres
};
