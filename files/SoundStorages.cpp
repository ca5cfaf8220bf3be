/*
 * Brings sound records to parameter version 2 and moves their sample references to another PCM
 * set, editing the bytes in place. One template does the upgrade for the three storages and calls
 * back into each one's changePcmSet, which ends in changeGESet, where the new set is recorded.
 * Remapping program references to the version-2 order is a separate step that
 * convertToZ6200Version2 does not take.
 */
#include "files/SoundStorages.h"

#include "files/BigEndian.h"
#include "files/PersistErrors.h"
#include "files/PlexaConverter.h"
#include "files/ProgramOrderConverter.h"
#include "files/ReferenceTables.h"

namespace {
// Offsets inside the program and combination records.
constexpr std::size_t kDrumTrackPattern = 692;
constexpr std::size_t kPlexaCommon = 1728;
constexpr std::size_t kPlexaModules = 2440;
constexpr std::size_t kProgReferenceNumber = 3250;
constexpr std::size_t kProgReferenceBank = 3251;
constexpr std::size_t kOscMode = 3256;
constexpr unsigned char kOscModeDrums = 2;
// Each reference is a bank byte followed by a big-endian 16-bit number, so the first number starts
// at 3426.
constexpr std::size_t kMultisamples = 3425;
constexpr std::size_t kOscStride = 392;
constexpr std::size_t kMultisampleStride = 8;
constexpr std::size_t kTimbres = 5700;
constexpr std::size_t kTimbreSize = 112;
constexpr int kTimbreCount = 16;
constexpr int kProgramModules = 1;
constexpr int kCombiModules = 4;

// The upgrade all three share: the Plexa 2.1 data and the drum-track pattern of version-1 records, then the PCM
// set. Nothing changes when the size or the version is refused.
template <typename Storage>
void upgradeToVersion2(Storage& storage, EPcmSet target, int modules) {
  if (!storage.isSizeValid()) throw ImportPcgError("illegal parameter size");
  if (storage.m_version != kParamVersion1 && storage.m_version != kParamVersion2)
    throw ImportPcgError("unknown parameter version");
  std::vector<unsigned char>& data = storage.m_data;
  if (storage.m_version == kParamVersion1)
    PlexaConverter::convertPlexa20To21(&data[kPlexaCommon], &data[kPlexaModules], modules);
  // Called for both versions; the converter itself leaves a version-2 reference alone.
  DrumTrackPatternConverter::convertToZ6200Version2(storage.m_version, &data[kDrumTrackPattern]);
  storage.changePcmSet(target);
  // Marked last, since the Plexa and pattern steps above still need the version the record came
  // with.
  storage.m_version = kParamVersion2;
}

// The GE wave ranges of the Plexa modules, the only sample references of Tessel programs and combinations.
template <typename Storage>
void changeGESet(Storage& storage, EPcmSet target, int modules) {
  if (target == storage.m_pcmSet || !storage.isSizeValid()) return;
  std::vector<unsigned char>& data = storage.m_data;
  PlexaConverter::patchMultiSampleInGE(&data[kPlexaCommon], &data[kPlexaModules], modules, storage.m_pcmSet, target);
  storage.m_pcmSet = target;
}

void patchProgramReference(std::vector<unsigned char>& record, std::size_t bankOffset, std::size_t numberOffset) {
  ProgramOrderConverter::patchV1PreloadToV2Preload(record[bankOffset], record[numberOffset]);
}
}  // namespace

void Z6200PcmProgramStorage::changePcmSet(EPcmSet target) {
  if (target == m_pcmSet || !isSizeValid()) return;
  bool drums = (m_data[kOscMode] & 0x07) == kOscModeDrums;
  for (int osc = 0; osc < 2; ++osc) {
    for (int j = 0; j < 4; ++j) {
      if (drums && osc == 0 && j == 0) continue;  // a drum program holds its drum kit there
      // With osc 1 and j 2 the field lies at 3425 + 392 + 16 = 3833.
      unsigned char* field = &m_data[kMultisamples + osc * kOscStride + j * kMultisampleStride];
      unsigned char bank = field[0];
      // The number goes through a local because patch changes a native short, while the record
      // stores it big-endian.
      short number = static_cast<short>(Z6200::ReadBE16(field + 1));
      MultiSampleConverter::patch(m_pcmSet, target, bank, number);
      field[0] = bank;
      Z6200::WriteBE16(field + 1, static_cast<std::uint16_t>(number));
    }
  }
  // Must come after the loop: it sets m_pcmSet to target, and the loop reads m_pcmSet as the set
  // to convert from.
  changeGESet(*this, target, kProgramModules);
}

void Z6200PcmProgramStorage::convertToZ6200Version2(EPcmSet target) {
  upgradeToVersion2(*this, target, kProgramModules);
}

void Z6200PcmProgramStorage::patchProgramOrderV1ToV2() {
  // Nothing in the record tells that this has run, so a second call would remap the new reference
  // again.
  if (isSizeValid()) patchProgramReference(m_data, kProgReferenceBank, kProgReferenceNumber);
}

void Z6200TesselProgramStorage::changePcmSet(EPcmSet target) { changeGESet(*this, target, kProgramModules); }

void Z6200TesselProgramStorage::convertToZ6200Version2(EPcmSet target) {
  upgradeToVersion2(*this, target, kProgramModules);
}

void Z6200TesselProgramStorage::patchProgramOrderV1ToV2() {
  if (isSizeValid()) patchProgramReference(m_data, kProgReferenceBank, kProgReferenceNumber);
}

void Z6200CombinationStorage::changePcmSet(EPcmSet target) { changeGESet(*this, target, kCombiModules); }

void Z6200CombinationStorage::convertToZ6200Version2(EPcmSet target) {
  upgradeToVersion2(*this, target, kCombiModules);
}

void Z6200CombinationStorage::patchProgramOrderV1ToV2() {
  if (!isSizeValid()) return;
  // Number and bank are bytes 0 and 1 of a timbre: for t = 15 they lie at 7380 and 7381.
  for (int t = 0; t < kTimbreCount; ++t)
    patchProgramReference(m_data, kTimbres + t * kTimbreSize + 1, kTimbres + t * kTimbreSize);
}
