#pragma once
// The bank tables the bulk transfers share, in bank order: the progress entries (a bank's label is its entry
// followed by the title), the bank numbers and the drum-kit banks' first kits and sizes.

#include "model/RemoteImage.h"

namespace Z6200::bulktables {

inline constexpr int kProgramBanks = kImageProgBankCount;
inline constexpr int kDrumKitBanks = 8;

inline constexpr const char* kProgramBankEntries[kProgramBanks] = {
    "PROGRAM I-A ", "PROGRAM I-B ", "PROGRAM I-C ", "PROGRAM I-D ", "PROGRAM I-E ", "PROGRAM I-F ", "PROGRAM U-A ",
    "PROGRAM U-B ", "PROGRAM U-C ", "PROGRAM U-D ", "PROGRAM U-E ", "PROGRAM U-F ", "PROGRAM U-G "};
inline constexpr int kProgramBankIds[kProgramBanks] = {0, 1, 2, 3, 4, 5, 17, 18, 19, 20, 21, 22, 23};
inline constexpr const char* kCombiBankEntries[kCombiBankCount] = {
    "COMBI I-A ", "COMBI I-B ", "COMBI I-C ", "COMBI I-D ", "COMBI I-E ", "COMBI I-F ", "COMBI I-G ",
    "COMBI U-A ", "COMBI U-B ", "COMBI U-C ", "COMBI U-D ", "COMBI U-E ", "COMBI U-F ", "COMBI U-G "};
inline constexpr const char* kDrumKitEntries[kDrumKitBanks] = {"DRUMKIT INT ", "DRUMKIT U-A ", "DRUMKIT U-B ",
                                                               "DRUMKIT U-C ", "DRUMKIT U-D ", "DRUMKIT U-E ",
                                                               "DRUMKIT U-F ", "DRUMKIT U-G "};
inline constexpr int kDrumKitBankTops[kDrumKitBanks] = {0, 32, 48, 64, 80, 96, 112, 128};
inline constexpr int kDrumKitBankSizes[kDrumKitBanks] = {32, 16, 16, 16, 16, 16, 16, 16};

// The setup's filter switches: programs, their banks in table order, combinations, their banks, songs, drum kits,
// formant motions ("Filter.AllSw" is setupid::kAllSw).
inline constexpr int kFilterProgSw = static_cast<int>(0x80008200u);
inline constexpr int kFilterProgBankSw = static_cast<int>(0x80008300u);
inline constexpr int kFilterCombiSw = static_cast<int>(0x80009100u);
inline constexpr int kFilterCombiBankSw = static_cast<int>(0x80009200u);
inline constexpr int kFilterMultiSw = static_cast<int>(0x8000A100u);
inline constexpr int kFilterDrumkitSw = static_cast<int>(0x8000A300u);
inline constexpr int kFilterFormantMotionSw = static_cast<int>(0x8000A500u);
inline constexpr int kFilterBankStep = 0x100;

}  // namespace Z6200::bulktables
