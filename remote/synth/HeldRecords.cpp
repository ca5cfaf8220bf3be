#include "remote/synth/HeldRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "remote/synth/BankLabels.h"
#include "remote/synth/RefusedDumps.h"
#include "remote/synth/RemoteSynthBulkTables.h"

namespace Z6200 {
namespace {

int Count(const std::vector<bool>& flags) { return static_cast<int>(std::count(flags.begin(), flags.end(), true)); }

// A bank with this many records or fewer names each; more are counted.
constexpr int kNamedPerBank = 2;

// The kinds in the order they are named; those from kindsFrom on are named alone.
enum { kKindPrograms, kKindCombinations, kKindSongs, kKindDrumKits, kKindFormantMotions, kKindCount };

// "program I-B 000", "formant motion 02" (the digits as the editor numbers the records).
std::string Numbered(const std::string& what, const std::string& bank, int number, int width = 3) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%0*d", width, number);
  return what + " " + bank + (bank.empty() ? "" : " ") + digits;
}

// The partly held banks of a kind (the program slots or the combination banks): "program I-B 000", "combination I-C
// 000, combination I-C 005" (two of a bank), "12 combinations of bank I-C", more than namedMax banks "programs of 5
// banks"; namedMax below 0, or with whole banks named already, the kind alone unless the whole banks named it.
void NameParts(std::vector<std::string>& parts, const SHeldRecords& held, const char* kind, int first, int count,
               int namedMax, bool kindNamed, std::string (*label)(int)) {
  std::vector<int> partial;
  for (int i = 0; i < count; ++i)
    if (!held.parts[static_cast<std::size_t>(first + i)].empty()) partial.push_back(i);
  if (partial.empty()) return;
  if (namedMax < 0) {
    if (!kindNamed) parts.push_back(std::string(kind) + "s");
    return;
  }
  if (static_cast<int>(partial.size()) > namedMax) {
    parts.push_back(std::string(kind) + "s of " +
                    (partial.size() == 1 ? "bank " + label(partial[0]) : std::to_string(partial.size()) + " banks"));
    return;
  }
  for (int i : partial) {
    const std::vector<bool>& flags = held.parts[static_cast<std::size_t>(first + i)];
    const int records = Count(flags);
    if (records > kNamedPerBank) {
      parts.push_back(std::to_string(records) + " " + kind + "s of bank " + label(i));
      continue;
    }
    for (std::size_t number = 0; number < flags.size(); ++number)
      if (flags[number]) parts.push_back(Numbered(kind, label(i), static_cast<int>(number)));
  }
}

// The songs, kits or motions: all, or kinds alone, "drum kits"; in part "drum kit 004", "drum kit 004, drum kit 009"
// or "12 drum kits".
void NameRecords(std::vector<std::string>& parts, const SHeldRecords& held, int bank, const char* kind, int width,
                 bool kindsAlone) {
  if ((held.banks & ImageBankBit(bank)) == 0) return;
  const std::vector<bool>& flags = held.parts[static_cast<std::size_t>(bank)];
  const int records = Count(flags);
  if (flags.empty() || kindsAlone) {
    parts.push_back(std::string(kind) + "s");
  } else if (records <= kNamedPerBank) {
    for (std::size_t number = 0; number < flags.size(); ++number)
      if (flags[number]) parts.push_back(Numbered(kind, "", static_cast<int>(number), width));
  } else {
    parts.push_back(std::to_string(records) + " " + kind + "s");
  }
}

std::string ProgramSlotName(int slot) { return ProgramBankLabel(bulktables::kProgramBankIds[slot]); }
std::string CombiBankName(int bank) { return CombiBankLabel(bank); }

}  // namespace

void SHeldRecords::Drop(ImageBankSet dropped) {
  banks &= ~dropped;
  for (int bank = 0; bank < kImageBankCount; ++bank)
    if (dropped & ImageBankBit(bank)) parts[static_cast<std::size_t>(bank)].clear();
}

void SHeldRecords::Leave(const SImageRecordFlags& records) {
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    if ((banks & ImageBankBit(bank)) == 0) continue;
    std::vector<bool>& flags = parts[static_cast<std::size_t>(bank)];
    const int count = ImageBankRecordCount(bank);
    for (int record = 0; record < count; ++record) {
      if (!records.Get(bank, record)) continue;
      if (flags.empty()) flags.assign(static_cast<std::size_t>(count), true);
      flags[static_cast<std::size_t>(record)] = false;
    }
    if (!flags.empty() && Count(flags) == 0) Drop(ImageBankBit(bank));
  }
}

SHeldRecords HeldRecordsOf(const CHUNK_REMOTESYNTH& image, const SImageInitRecords& records,
                           const CRecordOrigins* origins, bool withCurrentSong) {
  SHeldRecords held;
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    std::vector<bool> flags = InitialRecordsOf(image, bank, records);
    if (bank == kImageBankSongs && withCurrentSong && !InitialCurrentSounds(image, records).song) {
      const int current = image.songSelection.number & 0x7F;
      const CHUNK_SONG& song = image.songs[current];
      flags[static_cast<std::size_t>(current)] =
          HoldsInitialSong(image.currentSongTimbre, song.empty, current, records);
    }
    // A record of initial bytes that came from data (set so on purpose, or the synthesizer's own) holds data.
    for (std::size_t i = 0; origins != nullptr && i < flags.size(); ++i)
      if (flags[i] && origins->Marked(bank, static_cast<int>(i))) flags[i] = false;
    flags.flip();  // from now on: the records with data
    const int withData = Count(flags);
    if (withData == 0) continue;
    held.banks |= ImageBankBit(bank);
    if (withData < static_cast<int>(flags.size())) held.parts[static_cast<std::size_t>(bank)] = std::move(flags);
  }
  return held;
}

std::vector<std::string> NameHeldRecords(const SHeldRecords& held, int namedMax, int kindsFrom) {
  ImageBankSet whole = 0;
  for (int bank = 0; bank < kImageBankCount; ++bank)
    if (held.Whole(bank)) whole |= ImageBankBit(bank);
  std::vector<std::string> parts;
  const auto named = [&](int kind) { return namedMax < 0 || kind >= kindsFrom ? -1 : namedMax; };
  const auto wholeBanks = [&](ImageBankSet kind, int max) {
    std::string banks = DescribeImageBanks(whole & kind, max);
    if (!banks.empty()) parts.push_back(std::move(banks));
    return (whole & kind) != 0;
  };
  const int programs = named(kKindPrograms);
  bool kindNamed = wholeBanks(kAllProgramSlots, programs);
  NameParts(parts, held, "program", kImageBankProgramSlot0, kImageProgBankCount, programs, kindNamed, ProgramSlotName);
  const int combinations = named(kKindCombinations);
  kindNamed = wholeBanks(kAllCombiBanks, combinations);
  NameParts(parts, held, "combination", kImageBankCombi0, kCombiBankCount, combinations, kindNamed, CombiBankName);
  NameRecords(parts, held, kImageBankSongs, "song", 3, named(kKindSongs) < 0);
  NameRecords(parts, held, kImageBankDrumKits, "drum kit", 3, named(kKindDrumKits) < 0);
  NameRecords(parts, held, kImageBankFormantMotions, "formant motion", 2, named(kKindFormantMotions) < 0);
  if (held.banks & ImageBankBit(kImageBankGlobal)) parts.emplace_back("global data");
  return parts;
}

std::string DescribeHeldRecords(const SHeldRecords& held, int namedMax) {
  return JoinNames(NameHeldRecords(held, namedMax));
}

std::string DescribeHeldRecordsWithin(const SHeldRecords& held, std::size_t room) {
  // Bank by bank, the last kinds named alone first, until it fits; then the banks of a kind counted.
  for (const int namedMax : {3, 0})
    for (int kindsFrom = kKindCount; kindsFrom > 0; --kindsFrom)
      if (std::string text = JoinNames(NameHeldRecords(held, namedMax, kindsFrom)); text.size() <= room) return text;
  if (std::string text = DescribeHeldRecords(held, -1); text.size() <= room) return text;
  return {};
}

}  // namespace Z6200
