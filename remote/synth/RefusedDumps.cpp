#include "remote/synth/RefusedDumps.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "remote/synth/BankLabels.h"

namespace Z6200 {
namespace {

constexpr int kUserProgramSlot0 = 6;  // slots 6-12 are banks U-A to U-G

std::string ProgramSlotLabel(int slot) {
  return ProgramBankLabel(slot < kUserProgramSlot0 ? slot : eBankUA + slot - kUserProgramSlot0);
}

// The editor's alert holds a short text only.
constexpr std::size_t kNoticeMax = 255;
constexpr int kNamedBanksMax = 3;

// "program bank I-A", "program banks I-A, U-B", "5 program banks", "all programs".
std::string KindOfBanks(const char* kind, const char* all, ImageBankSet banks, ImageBankSet every, int first, int count,
                        std::string (*label)(int)) {
  if ((banks & every) == 0) return {};
  if ((banks & every) == every) return all;
  std::string labels;
  int named = 0;
  for (int i = 0; i < count; ++i) {
    if ((banks & ImageBankBit(first + i)) == 0) continue;
    labels += (named++ == 0 ? "" : ", ") + label(i);
  }
  if (named > kNamedBanksMax) return std::to_string(named) + " " + kind + " banks";
  return std::string(kind) + (named == 1 ? " bank " : " banks ") + labels;
}

// "program I-B 000", "song 003".
std::string Numbered(const char* what, const std::string& bank, long number) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03ld", number);
  return std::string(what) + " " + bank + (bank.empty() ? "" : " ") + digits;
}

// One dump's record or bank, from its code; the banks when the code names none.
std::string NameOfDump(ImageBankSet banks, long code) {
  if (code < 0) return DescribeImageBanks(banks);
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
  if (kind == 4 && (code & 0xFFFF) != 0xFFFF) return Numbered("song", "", code & 0xFFFF);
  return DescribeImageBanks(banks);
}

}  // namespace

std::string DescribeImageBanks(ImageBankSet banks) {
  std::vector<std::string> parts;
  for (std::string part : {KindOfBanks("program", "all programs", banks, kAllProgramSlots, kImageBankProgramSlot0,
                                       kImageProgBankCount, [](int slot) { return ProgramSlotLabel(slot); }),
                           KindOfBanks("combination", "all combinations", banks, kAllCombiBanks, kImageBankCombi0,
                                       kCombiBankCount, [](int bank) { return std::string(CombiBankLabel(bank)); })})
    if (!part.empty()) parts.push_back(std::move(part));
  if (banks & ImageBankBit(kImageBankSongs)) parts.emplace_back("songs");
  if (banks & ImageBankBit(kImageBankDrumKits)) parts.emplace_back("drum kits");
  if (banks & ImageBankBit(kImageBankFormantMotions)) parts.emplace_back("formant motions");
  if (banks & ImageBankBit(kImageBankGlobal)) parts.emplace_back("global data");
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i)
    text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text;
}

std::string CRefusedDumps::Refused(ImageBankSet banks, long code, Clock::time_point now, bool* notify) {
  std::lock_guard guard(m_lock);
  const bool begins = !m_refusedBefore || now - m_lastRefused >= kBurstGap;
  m_refusedBefore = true;
  m_lastRefused = now;
  if (!m_told) {
    if (m_count++ == 0) m_firstCode = code;
    m_oneRecord = m_oneRecord && code == m_firstCode;
    m_banks |= banks;
  }
  if (notify != nullptr) *notify = !m_told && m_count == 1;
  if (!begins) return {};
  return "J7: data the synthesizer sent, beginning with " + NameOfDump(banks, code) +
         ", was not taken over the restored project, which waits to be sent; Receive All takes the synthesizer's "
         "data instead.";
}

bool CRefusedDumps::HasNotice() {
  std::lock_guard guard(m_lock);
  return !m_told && m_count > 0;
}

std::string CRefusedDumps::TakeNotice() {
  std::lock_guard guard(m_lock);
  if (m_told || m_count == 0) return {};
  m_told = true;
  const auto notice = [](const std::string& what) {
    return "The synthesizer sent " + what +
           ", which was not taken: the restored project waits to be sent. Transmit All or reopening the project "
           "replaces it there; receiving it (Utility menu) keeps it.";
  };
  const std::string text = notice(m_oneRecord ? NameOfDump(m_banks, m_firstCode) : DescribeImageBanks(m_banks));
  return text.size() <= kNoticeMax ? text : notice("data of several banks");
}

void CRefusedDumps::Reset() {
  std::lock_guard guard(m_lock);
  m_banks = 0;
  m_count = 0;
  m_firstCode = -1;
  m_oneRecord = true;
  m_told = false;
}

}  // namespace Z6200
