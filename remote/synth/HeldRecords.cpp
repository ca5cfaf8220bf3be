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

int FirstSet(const std::vector<bool>& flags) {
  return static_cast<int>(std::find(flags.begin(), flags.end(), true) - flags.begin());
}

// "program I-B 000", "formant motion 02" (the digits as the editor numbers the records).
std::string Numbered(const std::string& what, const std::string& bank, int number, int width = 3) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%0*d", width, number);
  return what + " " + bank + (bank.empty() ? "" : " ") + digits;
}

// The partly held banks of a kind (the program slots or the combination banks): "program I-B 000", "12 combinations of
// bank I-C", more than namedMax banks "programs of 5 banks"; namedMax below 0, or with whole banks named already,
// the kind alone unless the whole banks named it.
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
    parts.push_back(std::string(kind) + "s of " + std::to_string(partial.size()) + " banks");
    return;
  }
  for (int i : partial) {
    const std::vector<bool>& flags = held.parts[static_cast<std::size_t>(first + i)];
    const int records = Count(flags);
    parts.push_back(records == 1 ? Numbered(kind, label(i), FirstSet(flags))
                                 : std::to_string(records) + " " + kind + "s of bank " + label(i));
  }
}

// The songs, kits or motions: all, or kinds alone, "drum kits"; in part "drum kit 004" or "12 drum kits".
void NameRecords(std::vector<std::string>& parts, const SHeldRecords& held, int bank, const char* kind, int width,
                 bool kindsAlone) {
  if ((held.banks & ImageBankBit(bank)) == 0) return;
  const std::vector<bool>& flags = held.parts[static_cast<std::size_t>(bank)];
  const int records = Count(flags);
  if (flags.empty() || kindsAlone)
    parts.push_back(std::string(kind) + "s");
  else if (records == 1)
    parts.push_back(Numbered(kind, "", FirstSet(flags), width));
  else
    parts.push_back(std::to_string(records) + " " + kind + "s");
}

std::string ProgramSlotName(int slot) { return ProgramBankLabel(bulktables::kProgramBankIds[slot]); }
std::string CombiBankName(int bank) { return CombiBankLabel(bank); }

}  // namespace

void SHeldRecords::Drop(ImageBankSet dropped) {
  banks &= ~dropped;
  for (int bank = 0; bank < kImageBankCount; ++bank)
    if (dropped & ImageBankBit(bank)) parts[static_cast<std::size_t>(bank)].clear();
}

SHeldRecords HeldRecordsOf(const CHUNK_REMOTESYNTH& image, const SImageInitRecords& records,
                           const CRecordOrigins* origins) {
  SHeldRecords held;
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    std::vector<bool> flags = InitialRecordsOf(image, bank, records);
    if (bank == kImageBankSongs && !InitialCurrentSounds(image, records).song) {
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

std::string DescribeHeldRecords(const SHeldRecords& held, int namedMax) {
  ImageBankSet whole = 0;
  for (int bank = 0; bank < kImageBankCount; ++bank)
    if (held.Whole(bank)) whole |= ImageBankBit(bank);
  std::vector<std::string> parts;
  const auto wholeBanks = [&](ImageBankSet kind) {
    std::string named = DescribeImageBanks(whole & kind, namedMax);
    if (!named.empty()) parts.push_back(std::move(named));
    return (whole & kind) != 0;
  };
  bool named = wholeBanks(kAllProgramSlots);
  NameParts(parts, held, "program", kImageBankProgramSlot0, kImageProgBankCount, namedMax, named, ProgramSlotName);
  named = wholeBanks(kAllCombiBanks);
  NameParts(parts, held, "combination", kImageBankCombi0, kCombiBankCount, namedMax, named, CombiBankName);
  const bool kinds = namedMax < 0;
  NameRecords(parts, held, kImageBankSongs, "song", 3, kinds);
  NameRecords(parts, held, kImageBankDrumKits, "drum kit", 3, kinds);
  NameRecords(parts, held, kImageBankFormantMotions, "formant motion", 2, kinds);
  if (held.banks & ImageBankBit(kImageBankGlobal)) parts.emplace_back("global data");
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i)
    text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text;
}

}  // namespace Z6200
