#pragma once
// Small stand-ins for the General MIDI tables, named like the image fixtures' records.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/ImageFixtures.h"
#include "remote/synth/ProgramStorage.h"

namespace Z6200::test {

// Capital programs "Capital NNN" (category 1), three variations, nine drum programs (category 15), nine preset kits.
struct GMTables {
  std::vector<CHUNK_PROG> capital;
  std::vector<CHUNK_PROG> variations;
  std::int8_t variationIndices[9][kSoundsPerBank];
  std::vector<CHUNK_PROG> drums;
  std::uint8_t drumIndices[kSoundsPerBank];
  std::vector<std::uint8_t> presetKits;

  GMTables() {
    char name[40];  // room for any int the compiler assumes p may be
    for (int p = 0; p < kSoundsPerBank; ++p) {
      std::snprintf(name, sizeof name, "Capital %03d with long nm", p);
      capital.push_back(NamedProgram(name, 0x70, 1));
      drumIndices[p] = static_cast<std::uint8_t>(p % 9);
    }
    for (int v = 0; v < 3; ++v) {
      std::snprintf(name, sizeof name, "Variation %d", v);
      variations.push_back(NamedProgram(name, 0x71, 2));
    }
    for (int d = 0; d < 9; ++d) {
      std::snprintf(name, sizeof name, "GM Drums %d", d);
      drums.push_back(NamedProgram(name, 0x72, kCategoryDrums));
    }
    std::memset(variationIndices, -1, sizeof variationIndices);
    variationIndices[0][0] = 0;    // g(1) program 0
    variationIndices[4][10] = 2;   // g(5) program 10
    variationIndices[8][20] = 99;  // an index past the variation records counts as none
    static const char* const kKits[] = {"STANDARD", "ROOM",  "POWER",     "ELECTRONIC", "ANALOG",
                                        "JAZZ",     "BRUSH", "ORCHESTRA", "SFX"};
    for (const char* kit : kKits) {
      const auto record = NamedRecord(kDrumKitSize, kit, 0x73);
      presetKits.insert(presetKits.end(), record.begin(), record.end());
    }
  }

  SGMTables Tables() const {
    return {capital.data(), variations.data(), static_cast<int>(variations.size()), variationIndices, drums.data(),
            drumIndices,    presetKits.data()};
  }
};

}  // namespace Z6200::test
