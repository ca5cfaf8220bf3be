#pragma once
// Where the file functions find each slice of the data image. They work on the image as bytes, so that a record
// can be compared and copied in one piece and a stream body written straight from it.

#include <cstddef>
#include <cstdint>

namespace Z6200
{
struct CHUNK_REMOTESYNTH;

inline constexpr std::size_t kGlobalSize = 27452;
inline constexpr int kDrumKitCount = 144;
inline constexpr std::size_t kDrumKitSize = 12824;
inline constexpr int kFormantMotionCount = 16;
inline constexpr std::size_t kFormantMotionSize = 12288;
inline constexpr int kImageProgBankCount = 13;
inline constexpr int kSoundsPerBank = 128;
inline constexpr std::size_t kProgSize = 4208;
inline constexpr int kCombiBankCount = 14;
inline constexpr std::size_t kCombiSize = 7492;
inline constexpr int kSongCount = 128;
inline constexpr std::size_t kSongSize = 7496;

// The image slot of a program bank held in the image, -1 for a General MIDI bank or an unknown number.
int ImageSlotOfBank(int bank);

namespace Slices
{
inline constexpr std::size_t kImageSize = 23477197;
inline constexpr std::size_t kGlobal = 0;
inline constexpr std::size_t kDrumKits = 27452;
inline constexpr std::size_t kFormantMotions = 1874108;
inline constexpr std::size_t kPrograms = 2070716;
inline constexpr std::size_t kCombis = 9072828;
inline constexpr std::size_t kSongs = 22498492;
inline constexpr std::size_t kCurrentProgram = 23457980;
inline constexpr std::size_t kCurrentCombi = 23462188;
inline constexpr std::size_t kCurrentSong = 23469680;
inline constexpr std::size_t kProgSelection = 23477172;
inline constexpr std::size_t kCombiSelection = 23477180;
inline constexpr std::size_t kSongSelection = 23477188;
inline constexpr std::size_t kSelectionSize = 8;
inline constexpr std::size_t kMode = 23477196;

inline constexpr std::size_t kProgSlotSize = kProgSize * kSoundsPerBank;    // 538,624
inline constexpr std::size_t kCombiBankSize = kCombiSize * kSoundsPerBank;  // 958,976
inline constexpr std::size_t kSongBankSize = kSongSize * kSongCount;        // 959,488
inline constexpr std::size_t kDrumKitsSize = kDrumKitSize * kDrumKitCount;
inline constexpr std::size_t kFormantMotionsSize = kFormantMotionSize * kFormantMotionCount;

static_assert(kFormantMotions == kDrumKits + kDrumKitsSize);
static_assert(kPrograms == kFormantMotions + kFormantMotionsSize);
static_assert(kCombis == kPrograms + kImageProgBankCount * kProgSlotSize);
static_assert(kSongs == kCombis + kCombiBankCount * kCombiBankSize);
static_assert(kCurrentProgram == kSongs + kSongBankSize);
static_assert(kMode + 1 == kImageSize);

inline unsigned char* Bytes(CHUNK_REMOTESYNTH* image)
{
    return reinterpret_cast<unsigned char*>(image);
}

inline const unsigned char* Bytes(const CHUNK_REMOTESYNTH* image)
{
    return reinterpret_cast<const unsigned char*>(image);
}
} // namespace Slices
} // namespace Z6200
