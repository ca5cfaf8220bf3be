/*
 * Gathers refused dumps into a running transfer and words them for people. Refused adds to
 * m_transfer; once the gap has passed, Ended or the next Refused calls EndTransfer, which makes
 * the output line and merges the transfer into m_untold. TakeNotice or TakeUntold then empties
 * m_untold, so a refusal is handed over once. EndTransfer takes no lock itself: its callers must
 * hold m_lock. The free functions turn bank sets and dump codes into names, and RecordAt ties a
 * code to an image bank and number.
 */
#include "remote/synth/RefusedDumps.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/services/HfcAlert.h"
#include "remote/synth/BankLabels.h"
#include "remote/synth/HeldRecords.h"

namespace Z6200 {
namespace {

constexpr int kUserProgramSlot0 = 6;  // slots 6-12 are banks U-A to U-G

// Slots are image positions, not bank numbers: slots below 6 pass unchanged, while slot 8 becomes
// eBankUA + 2.
std::string ProgramSlotLabel(int slot) {
  return ProgramBankLabel(slot < kUserProgramSlot0 ? slot : eBankUA + slot - kUserProgramSlot0);
}

// "program bank I-A", "program banks I-A, U-B", "5 program banks", "all programs".
std::string KindOfBanks(const char* kind, const char* all, ImageBankSet banks, ImageBankSet every, int first, int count,
                        int namedMax, std::string (*label)(int)) {
  if ((banks & every) == 0) return {};
  // Tested before namedMax, so a complete kind reads "all programs" even in the shortest form.
  if ((banks & every) == every) return all;
  if (namedMax < 0) return std::string(kind) + "s";
  std::string labels;
  int named = 0;
  for (int i = 0; i < count; ++i) {
    if ((banks & ImageBankBit(first + i)) == 0) continue;
    labels += (named++ == 0 ? "" : ", ") + label(i);
  }
  // With namedMax 3, three banks are listed by label and four become "4 program banks".
  if (named > namedMax) return std::to_string(named) + " " + kind + " banks";
  return std::string(kind) + (named == 1 ? " bank " : " banks ") + labels;
}

// "program I-B 000", "song 003", "formant motion 05" (two digits, as the editor numbers them).
std::string Numbered(const char* what, const std::string& bank, long number, int width = 3) {
  // Room for the five digits of 65535, the largest 16-bit number a code carries, and the
  // terminator.
  char digits[8];
  std::snprintf(digits, sizeof digits, "%0*ld", width, number);
  return std::string(what) + " " + bank + (bank.empty() ? "" : " ") + digits;
}

// "the current program"; more than one current sound, "the current sounds". Empty for none.
std::string CurrentSounds(CurrentSoundSet current) {
  std::string sounds;
  // The selections are masked out here, as their bit would send a single current sound to the
  // default case; they are added below.
  switch (current & (kCurrentProgram | kCurrentCombination | kCurrentSong)) {
    case 0: break;
    case kCurrentProgram: sounds = "the current program"; break;
    case kCurrentCombination: sounds = "the current combination"; break;
    case kCurrentSong: sounds = "the current song"; break;
    default: sounds = "the current sounds"; break;
  }
  if ((current & kCurrentSelections) == 0) return sounds;
  return sounds.empty() ? "the current selections" : sounds + " and selections";
}

// One dump's record or bank, from its code; the banks and current sounds when the code names none.
std::string NameOfDump(ImageBankSet banks, CurrentSoundSet current, long code, int namedMax) {
  if (code < 0) return DescribeDumps(banks, current, namedMax);
  // 0x20103 splits into kind 2, bank 1, number 3, a single program; 0x201FF is the whole of bank
  // 1. A bank of 0xFF matches no branch for programs or combinations and is described from banks
  // instead.
  const long kind = code >> 16;
  const long bank = (code >> 8) & 0xFF;
  const long number = code & 0xFF;
  const bool whole = number == 0xFF;
  if (kind == 2 && bank != 0xFF)
    return whole ? std::string("program bank ") + ProgramBankLabel(static_cast<int>(bank))
                 : Numbered("program", ProgramBankLabel(static_cast<int>(bank)), number);
  if (kind == 0 && bank != 0xFF)
    return whole ? std::string("combination bank ") + CombiBankLabel(static_cast<int>(bank))
                 : Numbered("combination", CombiBankLabel(static_cast<int>(bank)), number);
  // Songs use the low 16 bits as one number, so bank and number are not read apart here.
  if (kind == 4 && (code & 0xFFFF) != 0xFFFF) return Numbered("song", "", code & 0xFFFF);
  if (kind == 5) return Numbered("drum kit", "", code & 0xFFFF);
  if (kind == 6) return Numbered("formant motion", "", code & 0xFFFF, 2);
  return DescribeDumps(banks, current, namedMax);
}

// The image bank and the number of a single record's code (NamesOneRecord); bank -1 when the image has none such.
struct SRecordAt {
  int bank = -1;
  long number = 0;
};
SRecordAt RecordAt(long code) {
  const long kind = code >> 16;
  const int bank = static_cast<int>((code >> 8) & 0xFF);
  SRecordAt at;
  at.number = kind == 0 || kind == 2 ? code & 0xFF : code & 0xFFFF;
  if (kind == 2 && ImageSlotOfBank(bank) >= 0) at.bank = kImageBankProgramSlot0 + ImageSlotOfBank(bank);
  if (kind == 0 && bank < kCombiBankCount) at.bank = kImageBankCombi0 + bank;
  if (kind == 4) at.bank = kImageBankSongs;
  if (kind == 5) at.bank = kImageBankDrumKits;
  if (kind == 6) at.bank = kImageBankFormantMotions;
  // A number past the bank's end counts as no record, which keeps SDumps::Name from indexing
  // outside its part list.
  if (at.bank >= 0 && at.number >= ImageBankRecordCount(at.bank)) at.bank = -1;
  return at;
}

}  // namespace

std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  // The first name is tested before the last, so a lone name gets no " and ".
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

std::string DescribeImageBanks(ImageBankSet banks, int namedMax) { return DescribeDumps(banks, 0, namedMax); }

std::string DescribeDumps(ImageBankSet banks, CurrentSoundSet current, int namedMax) {
  std::vector<std::string> parts;
  for (std::string part :
       {KindOfBanks("program", "all programs", banks, kAllProgramSlots, kImageBankProgramSlot0, kImageProgBankCount,
                    namedMax, [](int slot) { return ProgramSlotLabel(slot); }),
        KindOfBanks("combination", "all combinations", banks, kAllCombiBanks, kImageBankCombi0, kCombiBankCount,
                    namedMax, [](int bank) { return std::string(CombiBankLabel(bank)); })})
    if (!part.empty()) parts.push_back(std::move(part));
  if (banks & ImageBankBit(kImageBankSongs)) parts.emplace_back("songs");
  if (banks & ImageBankBit(kImageBankDrumKits)) parts.emplace_back("drum kits");
  if (banks & ImageBankBit(kImageBankFormantMotions)) parts.emplace_back("formant motions");
  if (banks & ImageBankBit(kImageBankGlobal)) parts.emplace_back("global data");
  if (std::string sounds = CurrentSounds(current); !sounds.empty()) parts.push_back(std::move(sounds));
  return JoinNames(parts);
}

// A repeated code does not use up the limit. The 65th different code sets recordsOver, after which
// Name ignores the list and falls back to banks.
void CRefusedDumps::SDumps::AddRecord(long code) {
  if (recordsOver || std::find(records.begin(), records.end(), code) != records.end()) return;
  if (records.size() < kRecordsNamed)
    records.push_back(code);
  else
    recordsOver = true;
}

void CRefusedDumps::SDumps::Add(ImageBankSet more, CurrentSoundSet moreCurrent, long code) {
  ++count;
  banks |= more;
  current |= moreCurrent;
  // Returning here leaves firstCode and oneRecord to stored data, so a current sound does not stop
  // a single record from being named.
  if (more == 0 && code < 0) return;  // a current sound alone
  if (stored++ == 0) firstCode = code;
  // The first stored dump compares equal to itself. A second 0x20103 keeps oneRecord true; a
  // 0x20104 makes it false for good.
  oneRecord = oneRecord && code == firstCode;
  // RecordAt must agree too, because Name uses its bank as an index without checking for -1.
  if (NamesOneRecord(code) && RecordAt(code).bank >= 0)
    AddRecord(code);
  else
    wholeBanks |= more;
}

void CRefusedDumps::SDumps::Add(const SDumps& more) {
  if (more.count == 0) return;
  // With no stored data here yet, firstCode is still -1 and would wrongly differ from the other's,
  // so its values are taken over. When the other has none, both fields stay as they are.
  if (stored == 0) {
    firstCode = more.firstCode;
    oneRecord = more.oneRecord;
  } else if (more.stored != 0) {
    oneRecord = oneRecord && more.oneRecord && more.firstCode == firstCode;
  }
  count += more.count;
  stored += more.stored;
  banks |= more.banks;
  current |= more.current;
  wholeBanks |= more.wholeBanks;
  // Carried over before the codes are added, since AddRecord then ignores them.
  recordsOver = recordsOver || more.recordsOver;
  for (const long code : more.records) AddRecord(code);
}

std::string CRefusedDumps::SDumps::Name(int namedMax, bool withCurrent) const {
  const CurrentSoundSet sounds = withCurrent ? current : 0;
  if (oneRecord && firstCode >= 0) {
    // The current sounds are passed as none and added afterwards, otherwise the fallback inside
    // NameOfDump would name them twice.
    const std::string record = NameOfDump(banks, 0, firstCode, namedMax);
    const std::string after = DescribeDumps(0, sounds, namedMax);
    return after.empty() ? record : record + " and " + after;
  }
  if (records.empty() || recordsOver) return DescribeDumps(banks, sounds, namedMax);
  // The single records by their numbers, unless a dump of their bank came whole.
  SHeldRecords named;
  // All banks go in, and only those with single records get a part list; a bank skipped below
  // keeps an empty one, which means the whole bank.
  named.banks = banks;
  for (const long code : records) {
    const SRecordAt at = RecordAt(code);
    if ((wholeBanks & ImageBankBit(at.bank)) != 0) continue;
    std::vector<bool>& part = named.parts[static_cast<std::size_t>(at.bank)];
    if (part.empty()) part.assign(static_cast<std::size_t>(ImageBankRecordCount(at.bank)), false);
    part[static_cast<std::size_t>(at.number)] = true;
  }
  std::vector<std::string> parts = NameHeldRecords(named, namedMax);
  if (std::string after = DescribeDumps(0, sounds, namedMax); !after.empty()) parts.push_back(std::move(after));
  return JoinNames(parts);
}

std::string CRefusedDumps::EndTransfer() {
  if (m_transfer.count == 0) return {};
  // Allowing as many names as there are banks means that they are never reduced to a count. The
  // line is built before m_transfer is cleared.
  const std::string line = "J7: data the synthesizer sent (" + m_transfer.Name(kImageBankCount) +
                           ") was not taken over the restored project, which waits to be sent; Receive All takes "
                           "the synthesizer's data instead.";
  m_untold.Add(m_transfer);
  m_transfer = {};
  return line;
}

std::string CRefusedDumps::Refused(ImageBankSet banks, CurrentSoundSet current, long code, Clock::time_point now,
                                   bool* notify) {
  std::lock_guard guard(m_lock);
  // The gap runs from the last dump, not from the transfer's start: dumps at 0, 4 and 8 seconds
  // are one transfer, and one at 13 begins another. The flag covers the first dump, when
  // m_lastRefused holds no real time.
  const bool begins = !m_refusedBefore || now - m_lastRefused >= kBurstGap;
  m_refusedBefore = true;
  m_lastRefused = now;
  // The old transfer must end before Add, or this dump would be told as part of it.
  const std::string line = begins ? EndTransfer() : std::string();
  m_transfer.Add(banks, current, code);
  if (notify != nullptr) *notify = !line.empty();
  return line;
}

std::string CRefusedDumps::Ended(Clock::time_point now) {
  std::lock_guard guard(m_lock);
  if (now - m_lastRefused < kBurstGap) return {};
  return EndTransfer();
}

bool CRefusedDumps::Running() {
  std::lock_guard guard(m_lock);
  return m_transfer.count > 0;
}

bool CRefusedDumps::HasNotice() {
  std::lock_guard guard(m_lock);
  return m_untold.count > 0;
}

std::string CRefusedDumps::TakeNotice(ImageBankSet reopenSends, CurrentSoundSet reopenSendsCurrent) {
  std::lock_guard guard(m_lock);
  if (m_untold.count == 0) return {};
  // Emptied as it is read, so a second call returns nothing until another transfer ends.
  const SDumps told = std::exchange(m_untold, SDumps{});
  const char* advice = Advice(told, reopenSends, reopenSendsCurrent);
  const auto notice = [&](const std::string& what) {
    return "The synthesizer sent " + what + ", not taken: the restored project waits to be sent. " + advice +
           "; receiving it (Utility menu) keeps it.";
  };
  // Named bank by bank when the alert holds it (whole: never cut there), else counted by kind, else by kind alone,
  // else without the current sounds, which follow the banks (the line on standard output names them all).
  for (const int namedMax : {3, 0, -1}) {
    std::string text = notice(told.Name(namedMax));
    if (text.size() <= kHfcAlertTextMax) return text;
  }
  // Without banks, leaving out the current sounds would leave nothing to name.
  if (told.banks != 0) {
    std::string text = notice(told.Name(-1, false));
    if (text.size() <= kHfcAlertTextMax) return text;
  }
  return notice("data of several banks");
}

// Masking leaves what was refused but would not be sent: refused banks 101 in binary against sends
// 001 leave 100, so only Transmit All is advised. Both the banks and the current sounds must come
// out as zero for the longer advice.
const char* CRefusedDumps::Advice(const SDumps& told, ImageBankSet reopenSends, CurrentSoundSet reopenSendsCurrent) {
  // Reopening sends the project's banks and current sounds only where the switches select them.
  const bool reopenSendsAll = (told.banks & ~reopenSends) == 0 && (told.current & ~reopenSendsCurrent) == 0;
  return reopenSendsAll ? "Transmit All or reopening the project replaces it there" : "Transmit All replaces it there";
}

// The running transfer is ended first, even within the gap, so that it is part of what is handed
// over. The line pointer is written without a check and must not be null.
CRefusedDumps::SDumps CRefusedDumps::TakeUntold(std::string* line) {
  std::lock_guard guard(m_lock);
  *line = EndTransfer();
  return std::exchange(m_untold, SDumps{});
}

// The time of the last refusal stays, so a dump soon after counts as a continuation, but it joins
// an empty transfer and brings back nothing from before.
void CRefusedDumps::Reset() {
  std::lock_guard guard(m_lock);
  m_transfer = {};
  m_untold = {};
}

}  // namespace Z6200
