/*
 * Edits Plexa bytes in place, through fixed offsets into the common block and the 792-byte
 * modules. The version step marks both kinds of block and raises some counts. The sample-set step
 * walks two parameter tables in each module and hands every entry to patchWaveSeqInGE, which picks
 * its clamp by the parameter's display name, asked from one source shared by all callers.
 */
#include "files/PlexaConverter.h"

#include "files/BigEndian.h"

#include <algorithm>
#include <utility>

namespace {
constexpr std::size_t kCommonVersionByte = 485;
constexpr std::size_t kCommonEntries = 100;
constexpr std::size_t kCommonEntrySize = 12;
constexpr int kCommonEntryCount = 8;
constexpr unsigned char kEntryKindCounted = 4;
constexpr std::size_t kModuleVersionByte = 15;
// Each table holds 32 entries of 8 bytes, so they fill bytes 32-287 and 436-691 of a module.
constexpr std::size_t kGETables[2] = {32, 436};
constexpr int kGEParameters = 32;
constexpr std::size_t kGEEntrySize = 8;

// The highest wave offset and row of the wave sequences of the two sample sets.
constexpr int kWaveLimitSet1 = 1078;
constexpr int kWaveLimitSet2 = 1031;

// Never destroyed: a plug-in's threads may convert data while the process exits.
PlexaConverter::ParameterNameSource& nameSource() {
  static auto& source = *new PlexaConverter::ParameterNameSource;
  return source;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace

void PlexaConverter::convertPlexa20To21(unsigned char* common, unsigned char* modules, int moduleCount) {
  if (common) {
    common[kCommonVersionByte] = static_cast<unsigned char>((common[kCommonVersionByte] & 0x03) | 0x10);
    for (int e = 0; e < kCommonEntryCount; ++e) {
      unsigned char* entry = common + kCommonEntries + e * kCommonEntrySize;
      // A count of 0 stays 0 and 3 becomes 4. A second run would raise it again, so a block must
      // be converted only once.
      if (entry[0] == kEntryKindCounted && entry[1] != 0) ++entry[1];
    }
  }
  if (modules) {
    for (int m = 0; m < moduleCount; ++m) {
      unsigned char& version = modules[m * kModuleSize + kModuleVersionByte];
      version = static_cast<unsigned char>((version & 0x1F) | 0x20);
    }
  }
}

void PlexaConverter::patchMultiSampleInGE(unsigned char*, unsigned char* modules, int moduleCount, EPcmSet from,
                                          EPcmSet to) {
  if (!modules) return;
  for (int m = 0; m < moduleCount; ++m) {
    unsigned char* module = modules + m * kModuleSize;
    int ge = Z6200::ReadBE16(module);
    for (int k = 0; k < kGEParameters; ++k)
      for (std::size_t table : kGETables) patchWaveSeqInGE(ge, k, module + table + k * kGEEntrySize, from, to);
  }
}

void PlexaConverter::patchWaveSeqInGE(int ge, int k, unsigned char* entry, EPcmSet from, EPcmSet to) {
  bool oneToTwo = from == kPcmSet1 && to == kPcmSet2;
  bool twoToOne = from == kPcmSet2 && to == kPcmSet1;
  if (!(oneToTwo || twoToOne) || entry[0] != 255 || !nameSource()) return;
  std::string name = nameSource()(oneToTwo ? 0 : 1, ge, k);
  // From set 1 to set 2, m is 1078 and o is 1031: a high end of 1031 moves to 1078, while 1050
  // stays. The other way, 1050 and 1078 both become 1031.
  const int m = oneToTwo ? kWaveLimitSet1 : kWaveLimitSet2;
  const int o = oneToTwo ? kWaveLimitSet2 : kWaveLimitSet1;
  int first = static_cast<std::int16_t>(Z6200::ReadBE16(entry + 2));
  int second = static_cast<std::int16_t>(Z6200::ReadBE16(entry + 4));
  int oldFirst = first;
  int oldSecond = second;

  if (startsWith(name, "WaveSeq: WavefmOffset")) {
    // References let the clamp land in the right field whichever end is stored first. With equal
    // values low is second and high is first, still two separate fields.
    int& low = second <= first ? second : first;
    int& high = &low == &second ? first : second;
    if (low < -m || low == -o) low = -m;
    if (high > m || high == o) high = m;
  } else if (startsWith(name, "WaveSeq: Row")) {
    int& high = first >= second ? first : second;
    if (high > m || high == o) high = m;
  }
  if (first != oldFirst || second != oldSecond) {
    Z6200::WriteBE16(entry + 2, static_cast<std::uint16_t>(first));
    Z6200::WriteBE16(entry + 4, static_cast<std::uint16_t>(second));
  }
}

void PlexaConverter::setParameterNameSource(ParameterNameSource source) { nameSource() = std::move(source); }
