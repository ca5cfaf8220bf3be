#pragma once
// One flag a record of every bank of the image (ImageBanks.h), packed 64 a word: record n of a bank is bit n % 64 of
// its word n / 64. A bank chunk carries such flags of its records (files/RecordFlagsBlock.h).

#include <array>
#include <cstdint>

#include "model/ImageBanks.h"

namespace Z6200 {

struct SImageRecordFlags {
  static constexpr int kWordsPerBank = 3;
  static_assert(kDrumKitCount <= kWordsPerBank * 64 && kSoundsPerBank <= kWordsPerBank * 64 &&
                    kSongCount <= kWordsPerBank * 64,
                "a bank's records fit its words");

  std::array<std::array<std::uint64_t, kWordsPerBank>, kImageBankCount> words{};

  bool Get(int bank, int record) const {
    return (words[static_cast<std::size_t>(bank)][static_cast<std::size_t>(record / 64)] >> (record % 64) & 1) != 0;
  }
  void Put(int bank, int record, bool on) {
    std::uint64_t& word = words[static_cast<std::size_t>(bank)][static_cast<std::size_t>(record / 64)];
    const std::uint64_t bit = std::uint64_t{1} << (record % 64);
    word = on ? word | bit : word & ~bit;
  }
  // The banks with a flag set.
  ImageBankSet Banks() const {
    ImageBankSet banks = 0;
    for (int bank = 0; bank < kImageBankCount; ++bank)
      for (const std::uint64_t word : words[static_cast<std::size_t>(bank)])
        if (word != 0) banks |= ImageBankBit(bank);
    return banks;
  }
  bool operator==(const SImageRecordFlags&) const = default;
};

}  // namespace Z6200
