#pragma once
// One data image shared by the tests of a program (building 23 MB per test would dominate their time), and
// small helpers of the file tests.

#include "files/BigEndian.h"
#include "files/PersistErrors.h"
#include "model/RemoteImage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FilesTest {
using Bytes = std::vector<unsigned char>;

// The numbers of the image layout as the file format states them, independent of the image's declaration.
inline constexpr std::size_t kImageSize = 23477197;
inline constexpr std::size_t kGlobalAt = 0;
inline constexpr std::size_t kDrumKitsAt = 27452;
inline constexpr std::size_t kFormantMotionsAt = 1874108;
inline constexpr std::size_t kProgramsAt = 2070716;
inline constexpr std::size_t kCombisAt = 9072828;
inline constexpr std::size_t kSongsAt = 22498492;
inline constexpr std::size_t kCurrentProgramAt = 23457980;
inline constexpr std::size_t kCurrentCombiAt = 23462188;
inline constexpr std::size_t kCurrentSongAt = 23469680;
inline constexpr std::size_t kProgSelectionAt = 23477172;
inline constexpr std::size_t kCombiSelectionAt = 23477180;
inline constexpr std::size_t kSongSelectionAt = 23477188;
inline constexpr std::size_t kModeAt = 23477196;

inline Z6200::CHUNK_REMOTESYNTH& SharedImage() {
  static std::unique_ptr<Z6200::CHUNK_REMOTESYNTH> image = std::make_unique<Z6200::CHUNK_REMOTESYNTH>();
  return *image;
}

inline unsigned char* ImageBytes() { return reinterpret_cast<unsigned char*>(&SharedImage()); }

inline void ClearImage() { std::memset(ImageBytes(), 0, kImageSize); }

// Every byte of the image a function of its offset, so that any slice found in a stream tells where it came from.
inline unsigned char PatternByte(std::size_t offset) {
  return static_cast<unsigned char>((offset * 2654435761u) >> 13);
}

inline void FillImagePattern() {
  unsigned char* image = ImageBytes();
  for (std::size_t i = 0; i < kImageSize; ++i) image[i] = PatternByte(i);
}

inline Bytes Record(std::size_t size, unsigned char fill) { return Bytes(size, fill); }

// A native stream header as the file format lays it out.
inline std::string NativeHeader(const char* tag, std::uint32_t length, std::uint32_t version = 2, std::uint32_t set = 1,
                                const char* identifier = "VJ7E") {
  unsigned char h[32] = {};
  std::memcpy(h, tag, 4);
  Z6200::WriteBE32(h + 4, length);
  Z6200::WriteBE32(h + 8, version);
  std::memcpy(h + 16, identifier, 4);
  Z6200::WriteBE32(h + 24, set);
  return std::string(reinterpret_cast<char*>(h), 32);
}

// The message of the ImportPcgError the call raises, empty when it raises none.
inline std::string ImportErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const ImportPcgError& e) {
    return e.what();
  }
  return "";
}
}  // namespace FilesTest
