/*
 * Maps a bank number to its byte range in the image and hashes such ranges to 64 bits.
 * ImageBankFingerprint joins the two: ImageBankSpan finds the bytes, BytesFingerprint reads them.
 * No state is kept between calls.
 */
#include "model/ImageBanks.h"

#include <cstring>

namespace Z6200 {

SImageBankSpan ImageBankSpan(int bank) {
  if (bank >= kImageBankProgramSlot0 && bank < kImageBankCombi0) {
    const int slot = bank - kImageBankProgramSlot0;
    return {offsetof(CHUNK_REMOTESYNTH, programs) + sizeof(CHUNK_REMOTESYNTH::programs[0]) * slot,
            sizeof(CHUNK_REMOTESYNTH::programs[0])};
  }
  if (bank >= kImageBankCombi0 && bank < kImageBankSongs) {
    // Bank 15 gives combiBank 2, two whole combination banks past the start of combis.
    const int combiBank = bank - kImageBankCombi0;
    return {offsetof(CHUNK_REMOTESYNTH, combis) + sizeof(CHUNK_REMOTESYNTH::combis[0]) * combiBank,
            sizeof(CHUNK_REMOTESYNTH::combis[0])};
  }
  switch (bank) {
    case kImageBankSongs: return {offsetof(CHUNK_REMOTESYNTH, songs), sizeof(CHUNK_REMOTESYNTH::songs)};
    case kImageBankDrumKits: return {offsetof(CHUNK_REMOTESYNTH, drumKits), sizeof(CHUNK_REMOTESYNTH::drumKits)};
    case kImageBankFormantMotions:
      return {offsetof(CHUNK_REMOTESYNTH, formantMotions), sizeof(CHUNK_REMOTESYNTH::formantMotions)};
    case kImageBankGlobal: return {offsetof(CHUNK_REMOTESYNTH, global), sizeof(CHUNK_REMOTESYNTH::global)};
    // An unknown bank gets an empty span, so its fingerprint ignores the image's content.
    default: return {0, 0};
  }
}

std::uint64_t BytesFingerprint(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  // Eight bytes at a time through a multiply-rotate mix; the length and the tail go in last.
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t hash = 0x6A09E667F3BCC908ull ^ size;
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    std::uint64_t word;
    // Copying avoids an unaligned read; the word follows the machine's byte order, and so does the
    // fingerprint.
    std::memcpy(&word, bytes + at, 8);
    hash ^= word * kMultiplier;
    hash = (hash << 27 | hash >> 37) * 0xC2B2AE3D27D4EB4Full;
  }
  // With 13 bytes, one word is mixed above and the last five are taken singly.
  for (; at < size; ++at) hash = (hash ^ bytes[at]) * 0x100000001B3ull;
  return hash ^ hash >> 31;
}

std::uint64_t ImageBankFingerprint(const CHUNK_REMOTESYNTH& image, int bank) {
  const SImageBankSpan span = ImageBankSpan(bank);
  return BytesFingerprint(reinterpret_cast<const unsigned char*>(&image) + span.offset, span.size);
}

}  // namespace Z6200
