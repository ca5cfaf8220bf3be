#pragma once
// Whether the synthesizer holds a project: the sound data a user edits, compared between two images.

#include "model/RemoteImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

// Programs, combinations, songs, drum kits, formant motions.
inline void ExpectSameSounds(const Z6200::CHUNK_REMOTESYNTH& got, const Z6200::CHUNK_REMOTESYNTH& want) {
  EXPECT_EQ(std::memcmp(got.programs, want.programs, sizeof got.programs), 0) << "programs";
  EXPECT_EQ(std::memcmp(got.combis, want.combis, sizeof got.combis), 0) << "combinations";
  // A song's tempo travels in its control data, and the image keeps it in two bytes of the timbre
  // set that the synthesizer's own record leaves empty.
  constexpr std::size_t kTempo = 1728;
  for (std::size_t song = 0; song < std::size(got.songs); ++song) {
    const std::uint8_t* a = got.songs[song].timbreSet;
    const std::uint8_t* b = want.songs[song].timbreSet;
    EXPECT_TRUE(std::memcmp(a, b, kTempo) == 0 &&
                std::memcmp(a + kTempo + 2, b + kTempo + 2, sizeof got.songs[song].timbreSet - kTempo - 2) == 0)
        << "song " << song;
  }
  EXPECT_EQ(std::memcmp(got.drumKits, want.drumKits, sizeof got.drumKits), 0) << "drum kits";
  EXPECT_EQ(std::memcmp(got.formantMotions, want.formantMotions, sizeof got.formantMotions), 0) << "formant motions";
}
