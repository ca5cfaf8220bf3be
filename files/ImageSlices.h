/*
 * Derives byte offsets and sizes from the CHUNK_REMOTESYNTH layout, so they follow the struct when
 * a member moves or grows. A caller turns the image into a byte pointer with Bytes and adds an
 * offset, either a constant or one computed by CombiBank or ProgramSlot.
 */
#pragma once
// Where the file functions find each slice of the data image. They work on the image as bytes, so that a record
// can be compared and copied in one piece and a stream body written straight from it.

#include "model/RemoteImage.h"

#include <cstddef>

namespace Z6200::Slices {
inline constexpr std::size_t kImageSize = sizeof(CHUNK_REMOTESYNTH);
inline constexpr std::size_t kGlobal = offsetof(CHUNK_REMOTESYNTH, global);
inline constexpr std::size_t kDrumKits = offsetof(CHUNK_REMOTESYNTH, drumKits);
inline constexpr std::size_t kFormantMotions = offsetof(CHUNK_REMOTESYNTH, formantMotions);
inline constexpr std::size_t kPrograms = offsetof(CHUNK_REMOTESYNTH, programs);
inline constexpr std::size_t kCombis = offsetof(CHUNK_REMOTESYNTH, combis);
inline constexpr std::size_t kSongs = offsetof(CHUNK_REMOTESYNTH, songs);
inline constexpr std::size_t kCurrentProgram = offsetof(CHUNK_REMOTESYNTH, currentProgram);
inline constexpr std::size_t kCurrentCombi = offsetof(CHUNK_REMOTESYNTH, currentCombi);
inline constexpr std::size_t kCurrentSong = offsetof(CHUNK_REMOTESYNTH, currentSongTimbre);
inline constexpr std::size_t kProgSelection = offsetof(CHUNK_REMOTESYNTH, progSelection);
inline constexpr std::size_t kCombiSelection = offsetof(CHUNK_REMOTESYNTH, combiSelection);
inline constexpr std::size_t kSongSelection = offsetof(CHUNK_REMOTESYNTH, songSelection);
inline constexpr std::size_t kSelectionSize = sizeof(CURRENTSEL);
inline constexpr std::size_t kMode = offsetof(CHUNK_REMOTESYNTH, mode);

inline constexpr std::size_t kProgSlotSize = kProgSize * kSoundsPerBank;        // 538,624
inline constexpr std::size_t kCombiBankSize = kCombiSize * kSoundsPerBank;      // 958,976
// Taken from the whole songs member, unlike the two sizes above, which multiply a record size by
// the sounds in a bank.
inline constexpr std::size_t kSongBankSize = sizeof(CHUNK_REMOTESYNTH::songs);  // 959,488
inline constexpr std::size_t kDrumKitsSize = sizeof(CHUNK_REMOTESYNTH::drumKits);
inline constexpr std::size_t kFormantMotionsSize = sizeof(CHUNK_REMOTESYNTH::formantMotions);

// Stops the build if a selection is no longer 8 bytes or the song size constant and the struct
// drift apart.
static_assert(kSelectionSize == 8 && kSongSize == sizeof(CHUNK_SONG));

inline constexpr std::size_t CombiBank(int bank) { return kCombis + bank * kCombiBankSize; }

// Slot 2 starts 2 × 538,624 = 1,077,248 bytes after kPrograms. The slot is not range-checked, and
// a negative one would wrap in the unsigned arithmetic, so -1 must be ruled out beforehand.
inline constexpr std::size_t ProgramSlot(int slot) { return kPrograms + slot * kProgSlotSize; }

// Viewing an object through unsigned char is allowed by the aliasing rules; the pointer refers to
// the image itself, not a copy.
inline unsigned char* Bytes(CHUNK_REMOTESYNTH* image) { return reinterpret_cast<unsigned char*>(image); }

inline const unsigned char* Bytes(const CHUNK_REMOTESYNTH* image) {
  return reinterpret_cast<const unsigned char*>(image);
}
}  // namespace Z6200::Slices
