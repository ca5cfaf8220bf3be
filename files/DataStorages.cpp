/*
 * Upgrades saved drum kits and global data by editing a private copy of their bytes in place. For
 * a kit, the size is checked first, then the version decides whether the selectors are clamped,
 * and last the sample references move to the target PCM set. Global data only has its size
 * checked. Results are fetched with getData.
 */
#include "files/DataStorages.h"

#include "files/BigEndian.h"
#include "files/PersistErrors.h"
#include "files/ReferenceTables.h"

namespace {
// A 24-byte head is followed by 128 keys of 100 bytes: 24 + 128 × 100 = 12,824, which is kSize.
// The other offsets count from the start of a key.
constexpr std::size_t kKeys = 24;
constexpr std::size_t kKeySize = 100;
constexpr int kKeyCount = 128;
constexpr std::size_t kLayers = 1;
constexpr std::size_t kLayerSize = 20;
constexpr int kLayerCount = 4;
constexpr std::size_t kKeySelector = 93;

// The selector values of the own model: 0-5 stay, every higher one becomes 12.
constexpr unsigned char kSelectorTable[13] = {0, 1, 2, 3, 4, 5, 12, 12, 12, 12, 12, 12, 12};
}  // namespace

DrumKitStorage::DrumKitStorage(const unsigned char* bytes, std::size_t length, EParameterVersion version, EPcmSet set)
    : m_data(bytes, bytes + length), m_version(version), m_pcmSet(set) {}

void DrumKitStorage::fixLatentParameter() {
  if (!isSizeValid()) return;
  for (int key = 0; key < kKeyCount; ++key) {
    unsigned char& selector = m_data[kKeys + key * kKeySize + kKeySelector];
    // Only the low five bits hold the selector; the upper three are kept. They can reach 31 while
    // the table ends at 12, hence the test before the lookup. For example, 0xE7 holds 7, which
    // becomes 12, and 0xEC is stored.
    unsigned v = selector & 0x1F;
    unsigned char fixed = v > 12 ? 12 : kSelectorTable[v];
    selector = static_cast<unsigned char>((selector & 0xE0) | fixed);
  }
}

void DrumKitStorage::changePcmSet(EPcmSet target) {
  if (target == m_pcmSet || !isSizeValid()) return;
  for (int key = 0; key < kKeyCount; ++key) {
    for (int layer = 0; layer < kLayerCount; ++layer) {
      // Key 2, layer 3 lies at 24 + 200 + 1 + 60 = 285: one bank byte, then a big-endian sample
      // number.
      unsigned char* field = &m_data[kKeys + key * kKeySize + kLayers + layer * kLayerSize];
      unsigned char bank = field[0];
      short number = static_cast<short>(Z6200::ReadBE16(field + 1));
      DrumSampleConverter::patch(m_pcmSet, target, bank, number);
      field[0] = bank;
      Z6200::WriteBE16(field + 1, static_cast<std::uint16_t>(number));
    }
  }
  // Set only after the loops, since every patch call needs the old set as its source. A repeated
  // call with the same target then changes nothing.
  m_pcmSet = target;
}

void DrumKitStorage::convertToZ6200Version2(EPcmSet target) {
  if (!isSizeValid()) throw ImportPcgError("illegal parameter size");
  if (m_version == kParamVersionH47)
    fixLatentParameter();
  else if (m_version != kParamVersion1 && m_version != kParamVersion2)
    throw ImportPcgError("unknown parameter version");
  changePcmSet(target);
}

Z6200GlobalStorage::Z6200GlobalStorage(const unsigned char* bytes, std::size_t length, EParameterVersion version) {
  assign(bytes, length, version);
}

void Z6200GlobalStorage::assign(const unsigned char* bytes, std::size_t length, EParameterVersion version) {
  m_data.assign(bytes, bytes + length);
  m_version = version;
}

void Z6200GlobalStorage::convertToZ6200Version2() {
  if (!isSizeValid()) throw ImportPcgError("illegal parameter size");
}
