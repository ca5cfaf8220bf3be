// The sound side of the editor's helpers: categories, banks, sound names and numbers, assignments.

#include <cstdio>
#include <cstdlib>

#include "editor/shell/XEUtils.h"
#include "editor/shell/XEUtilsModel.h"
#include "model/ParamDesc.h"
#include "model/Section.h"
#include "model/Sound.h"
#include "model/StringConverter.h"
#include "remote/synth/BankLabels.h"
#include "remote/synth/IRemoteSynth.h"

using Z6200::IRemoteSynth;
using Z6200::ISection;
using Z6200::ISound;

// Each thread has its own copy, which is empty until it is set on that thread; a value set on one
// thread is not seen from another.
thread_local std::string XEUtils::mProductName;

namespace {

constexpr const char* kNoName = "-----";
// Marks an absent bank or number in arguments, and is also the category answer for a mode that has
// no categories.
constexpr int kNone = 255;
// The category byte of a stored sound: category in bits 0-4, sub-category in bits 5-7.
constexpr unsigned kProgCategoryByte = 3266;
constexpr unsigned kCombiCategoryByte = 5608;
// Edit-buffer parameters of the current sound's category and sub-category.
constexpr int kProgCategoryParam = 0;
constexpr int kCombiCategoryParam = 256;
// Global-section text parameters of the category names.
constexpr int kProgCategoryNames = static_cast<int>(0x90000000u);
// These ids lie above the largest int, so they are negative once cast. Adding a category still
// steps through them one by one: category 5 of mode 0 is 0x90000105.
constexpr int kCombiCategoryNames = static_cast<int>(0x90000100u);
constexpr int kCategoryCount = 18;

// The first sub-category name of each category.
constexpr auto SubCategoryPids(std::uint32_t first) {
  // Each category owns eight consecutive ids. With the program base 0x90000020, category 2 starts
  // at 0x90000020 + 16 = 0x90000030, and its sub-category 3 is 0x90000033. The sum is done
  // unsigned because the base does not fit an int.
  struct Table {
    int ids[kCategoryCount];
  } table{};
  for (int c = 0; c < kCategoryCount; ++c) table.ids[c] = static_cast<int>(first + 8u * static_cast<unsigned>(c));
  return table;
}
constexpr auto ProgSubCategoryPids = SubCategoryPids(0x90000020u);
constexpr auto CombiSubCategoryPids = SubCategoryPids(0x90000120u);

// Assignments by sound mode: the edit buffer read and the first switch and knob parameters.
struct AssignRow {
  int soundMode;
  // Differs from soundMode in the first two rows: sound mode 0 reads edit buffer 1 and sound mode
  // 2 reads edit buffer 3, while mode 4 reads its own.
  int editBufferMode;
  int firstSwitch;
  int firstKnob;
};
// In each row the knob parameters start six ids after the switches, so a switch index must stay
// below 6 or it reaches the knobs.
constexpr AssignRow kAssignRows[] = {{0, 1, 264, 270}, {2, 3, 7, 13}, {4, 4, 5, 11}};

// Points into the constant table, so the row never expires; modes without a row, such as 1 and 3,
// give null.
const AssignRow* AssignRowOf(int mode) {
  for (const AssignRow& row : kAssignRows)
    if (row.soundMode == mode) return &row;
  return nullptr;
}

// The current sound's category parameter (offset 0) or sub-category parameter (offset 1).
int CurSoundParam(IRemoteSynth* synth, int mode, int offset) {
  // This test comes before the mode test, so a missing synthesizer answers 0 even for a mode that
  // would otherwise give -1.
  if (!synth) return 0;
  if (mode != 2 && mode != 0) return -1;
  ISection* section = synth->GetEditBuffer(mode);
  if (!section) return -1;
  // The sub-category directly follows the category: in mode 0 they are parameters 256 and 257, in
  // mode 2 parameters 0 and 1.
  return section->GetParamI((mode == 2 ? kProgCategoryParam : kCombiCategoryParam) + offset);
}

// True does not prove that a value was written: another mode and a missing edit buffer also answer
// true. Only a missing synthesizer gives false.
bool PutCurSoundParam(IRemoteSynth* synth, int mode, int offset, int value) {
  if (!synth) return false;
  if (mode != 2 && mode != 0) return true;
  if (ISection* section = synth->GetEditBuffer(mode))
    section->PutParamI((mode == 2 ? kProgCategoryParam : kCombiCategoryParam) + offset, value);
  return true;
}

// The category byte, or -1 / 255 as GetCategory answers.
int CategoryByte(IRemoteSynth* synth, int mode, int bank, int number) {
  // The result is an int so that -1 can stand apart from every byte value. The mode is judged
  // before bank and number, so a wrong mode gives 255 even when the bank is 255 too.
  if (!synth) return -1;
  if (mode != 0 && mode != 2) return kNone;
  if (bank == kNone || number == kNone) return -1;
  std::uint8_t byte = 0;
  const unsigned offset = mode == 2 ? kProgCategoryByte : kCombiCategoryByte;
  if (!XEReadStoredBytes(synth, mode, bank, number, offset, &byte, 1)) return -1;
  return byte;
}

// Cuts at the first zero byte and, with trim, drops trailing blanks unless only blanks are left.
std::string NameText(std::string text, bool trim) {
  // Going through the C string drops the first zero byte and whatever follows it, so padding after
  // a short name does not reach the trimming below.
  text = text.c_str();
  if (trim) {
    // With trim, "Piano  " becomes "Piano"; a text of blanks alone finds no last character and
    // stays as it is.
    const std::size_t last = text.find_last_not_of(' ');
    if (last != std::string::npos) text.erase(last + 1);
  }
  return text;
}

// Three digits are a minimum, not a limit: 7 gives "007" and 1000 gives "1000". The buffer has
// room for the longest int with its sign and the closing zero.
std::string NumberText(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", number);
  return text;
}

}  // namespace

int XEUtils::GetCurSoundCategory(IRemoteSynth* synth, int mode) { return CurSoundParam(synth, mode, 0); }
int XEUtils::GetCurSoundSubCategory(IRemoteSynth* synth, int mode) { return CurSoundParam(synth, mode, 1); }
bool XEUtils::SetCurSoundCategory(IRemoteSynth* synth, int mode, int value) {
  return PutCurSoundParam(synth, mode, 0, value);
}
bool XEUtils::SetCurSoundSubCategory(IRemoteSynth* synth, int mode, int value) {
  return PutCurSoundParam(synth, mode, 1, value);
}

int XEUtils::GetCategory(IRemoteSynth* synth, int mode, int bank, int number) {
  const int byte = CategoryByte(synth, mode, bank, number);
  // The two special answers must skip the mask, which would turn both -1 and 255 into category 31.
  // A stored byte of 0x45 gives category 5.
  return byte < 0 || byte == kNone ? byte : byte & 0x1F;
}

int XEUtils::GetSubCategory(IRemoteSynth* synth, int mode, int bank, int number) {
  const int byte = CategoryByte(synth, mode, bank, number);
  // Here 255 must skip the shift, or it would come out as sub-category 7. A stored byte of 0x45
  // gives 0x45 >> 5 = 2.
  return byte < 0 || byte == kNone ? byte : byte >> 5;
}

bool XEUtils::GetCategoryName(std::string& name, IRemoteSynth* synth, int mode, int category, bool trim) {
  // The placeholder is stored before the checks, so each early return leaves the caller with text
  // that can be shown.
  name = kNoName;
  if (mode != 2 && mode != 0) return false;
  ISection* global = synth ? synth->GetGlobal() : nullptr;
  if (!global) return false;
  if (category < 0) return true;
  name = NameText(global->GetParamS((mode == 2 ? kProgCategoryNames : kCombiCategoryNames) + category), trim);
  return true;
}

bool XEUtils::GetSubCategoryName(std::string& name, IRemoteSynth* synth, int mode, int category, int subCategory,
                                 bool trim) {
  name = kNoName;
  if (mode != 2 && mode != 0) return false;
  ISection* global = synth ? synth->GetGlobal() : nullptr;
  if (!global) return false;
  // The category must be checked before it indexes the tables of 18 entries. An out-of-range
  // category is not a failure: the answer is true with the placeholder kept.
  if (subCategory < 0 || category < 0 || category >= kCategoryCount) return true;
  const int first = mode == 2 ? ProgSubCategoryPids.ids[category] : CombiSubCategoryPids.ids[category];
  // The sum stays inside the category's own block only for sub-categories 0 to 7, the range of the
  // three stored bits.
  name = NameText(global->GetParamS(first + subCategory), trim);
  return true;
}

int XEUtils::GetBankCount(IRemoteSynth* synth, int mode) {
  Z6200::IBankList* banks = synth ? synth->GetAllSounds(mode) : nullptr;
  return banks ? static_cast<int>(banks->GetCount()) : 0;
}

std::string XEUtils::GetBankName(IRemoteSynth* synth, int mode, int bank) {
  Z6200::IBank* found = XEFindBank(synth, mode, bank);
  return found ? found->GetName() : "-";
}

bool XEUtils::IsGMBank(IRemoteSynth* synth, int mode, int bank) {
  if (mode != 2) return false;
  const std::string name = GetBankName(synth, mode, bank);
  if (name == "G" || name == "g(d)") return true;
  // The length test comes first and keeps the accesses up to name[3] in range. "g(5)" passes,
  // while "g(0)" and "g(10)" do not.
  return name.size() == 4 && name.compare(0, 2, "g(") == 0 && name[2] >= '1' && name[2] <= '9' && name[3] == ')';
}

bool XEUtils::IsTesselOSCBank(IRemoteSynth* synth, int mode, int bank) {
  return synth && synth->IsTesselOSCBank(mode, static_cast<Z6200::eBankID>(bank));
}

std::string XEUtils::GetProgramBankString(int bank) { return Z6200::ProgramBankLabel(bank); }
std::string XEUtils::GetCombiBankString(int bank) { return Z6200::CombiBankLabel(bank); }

std::string XEUtils::GetProgNumberAsString(IRemoteSynth* synth, int mode, int bank, int number) {
  if (number == kNone) return "---";
  // On a General MIDI bank number 0 reads "001", on other banks "000". GetProgramNumberByString
  // undoes this shift.
  return NumberText(number + (IsGMBank(synth, mode, bank) ? 1 : 0));
}

std::string XEUtils::GetBankProgNumberAsString(IRemoteSynth* synth, int mode, int bank, int number) {
  // Number 255 is printed as digits here, and a bank that is not found contributes "-", so number
  // 7 then reads "-007".
  return GetBankName(synth, mode, bank) + NumberText(number + (IsGMBank(synth, mode, bank) ? 1 : 0));
}

std::string XEUtils::GetProgramName(IRemoteSynth* synth, int mode, int bank, int number, bool withNumber,
                                    bool stripMark) {
  // The hyphens are also the answer when the bank exists but the sound does not and no number was
  // asked for. With the number, a missing sound leaves the text ending after ": ".
  std::string result(24, '-');
  Z6200::IBank* found = XEFindBank(synth, mode, bank);
  if (!found) return result;
  std::string name;
  const bool exists = number >= 0 && XEReadStoredName(synth, found, number, &name);
  if (withNumber) {
    result = found->GetName() + GetProgNumberAsString(synth, mode, bank, number) + ": ";
    if (exists) result += name;
  } else if (exists) {
    result = name;
  }
  // Runs last, on the finished text, and removes one character at most: "**Pad" becomes "*Pad".
  if (stripMark && (mode == 2 || mode == 3) && bank >= 7 && bank <= 15 && !result.empty() && result[0] == '*')
    result.erase(0, 1);
  return result;
}

int XEUtils::GetProgramNumberByString(IRemoteSynth* synth, int mode, int bank, const char* text) {
  // Reading stops at the first character that is no digit, so "012 x" is 12. On a General MIDI
  // bank "001" gives 0, but "0" or text without a number gives -1, so callers must check the
  // range.
  const int typed = text ? static_cast<int>(std::strtol(text, nullptr, 10)) : 0;
  return typed - (IsGMBank(synth, mode, bank) ? 1 : 0);
}

namespace {

// The stored byte of a switch (knob) assignment, or -1.
int AssignByte(IRemoteSynth* synth, int mode, int bank, int number, int parameterOffset, bool knob,
               Z6200::IStringConverter** converter) {
  // The edit buffer supplies only the description of the parameter; its byte offset is then used
  // to read the stored sound. This relies on both having the same layout. In mode 2, knob 1 asks
  // for parameter 13 + 1 = 14.
  const AssignRow* row = AssignRowOf(mode);
  if (!synth || !row || bank == kNone || number == kNone) return -1;
  ISection* editBuffer = synth->GetEditBuffer(row->editBufferMode);
  Z6200::PARAMDESC desc{};
  if (!editBuffer || !editBuffer->GetParamDesc((knob ? row->firstKnob : row->firstSwitch) + parameterOffset, &desc) ||
      desc.offset < 0)
    return -1;
  std::uint8_t byte = 0;
  if (!XEReadStoredBytes(synth, mode, bank, number, static_cast<unsigned>(desc.offset), &byte, 1)) return -1;
  // Set only once the byte has been read, so a caller that starts with null can tell from the
  // pointer that there is nothing to format.
  if (converter) *converter = desc.converter;
  return byte;
}

}  // namespace

std::string XEUtils::GetSWAssign(IRemoteSynth* synth, int mode, int bank, int number, int sw) {
  Z6200::IStringConverter* converter = nullptr;
  const int byte = AssignByte(synth, mode, bank, number, sw, false, &converter);
  if (byte < 0 || !converter) return kNoName;
  // The returned string copies the characters before the temporary made by Format is destroyed.
  return converter->Format(byte).c_str();
}

int XEUtils::GetKnobAssign(IRemoteSynth* synth, int mode, int bank, int number, int knob) {
  return AssignByte(synth, mode, bank, number, knob, true, nullptr);
}

int XEUtils::GetCurKnobAssign(IRemoteSynth* synth, int mode, int knob) {
  const AssignRow* row = AssignRowOf(mode);
  ISection* editBuffer = synth && row ? synth->GetEditBuffer(row->editBufferMode) : nullptr;
  // A non-null edit buffer implies that a row was found, so row needs no second check. This reads
  // the live value, whereas GetKnobAssign reads the stored sound.
  return editBuffer ? editBuffer->GetParamI(row->firstKnob + knob) : -1;
}
