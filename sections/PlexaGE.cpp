/*
 * Answers questions about generated effects by one running number, whether the effect is compiled
 * in or received. A getter first decides which kind the number is: preset numbers index constant
 * tables, and the numbers after them index the user records. Those records are made together on
 * first use and are replaced in place by SetUserGE, which SetUserGEBank calls for the slots of a
 * bank. Access to a user record happens under the one process-wide lock, and results leave as
 * copies. Numbers that fit neither kind give empty names and zeros.
 */
#include "sections/PlexaGE.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "sections/PlexaGETables.h"

namespace Z6200 {

namespace {

constexpr int kUserGECount = 1024;
constexpr int kUserGEBanks = 8;
constexpr int kUserGEsInBank = 128;

// The records, made on first use and never destroyed: threads of an instance a host left running read them while
// the process exits.
std::vector<UserGE>& Records() {
  // The reference to a heap object means that no destructor is run for the vector at exit.
  static auto& records = *new std::vector<UserGE>;
  return records;
}

bool IsPresetSet(ePCMSET set) { return set == 0 || set == 1; }

// The record of parameter j of preset GE ge for the set, or null when the GE has none.
const SGEIndexRec* PresetRecord(ePCMSET set, int ge, int j) {
  // The first table is flat, with kGEParamCount entries for a GE, and holds record numbers shared
  // by both sets. The set merely selects the record table that the number is looked up in. A
  // record number or name number outside its table counts as no parameter.
  const int r = sGEParam_Ovarel[ge * kGEParamCount + j];
  if (r < 0 || r >= kGEIndexRecCount) return nullptr;
  const SGEIndexRec& rec = set == 0 ? sGEIndexRecTable_V1[r] : sGEIndexRecTable_Ovarel[r];
  if (rec.nameNumber < 0 || rec.nameNumber >= kGEIndexNameCount) return nullptr;
  return &rec;
}

bool IsPresetGE(int ge) { return ge >= 0 && ge < kPresetGECount; }

// The user index of ge, or -1 when ge is not a user GE.
int UserIndexOf(int ge) {
  // With 2176 presets, GE 2200 is user index 24, while 3200 gives 1024, one past the last record,
  // and so -1.
  const int i = ge - kPresetGECount;
  return i >= 0 && i < UserGE::numberOfUserGEs() ? i : -1;
}

// A received text: up to size bytes, to the first zero byte, trailing spaces dropped.
std::string ReceivedText(const std::uint8_t* bytes, std::size_t size) {
  // When there is no zero byte, find returns the end and the full field is taken.
  const auto* end = std::find(bytes, bytes + size, std::uint8_t{0});
  std::string text(bytes, end);
  deleteBackSpaceChar(text);
  return text;
}

// The cast through 16 unsigned bits brings back the sign: bytes FF 9C give 0xFF9C, which is -100.
std::int16_t BigEndian16(const std::uint8_t* bytes) { return std::int16_t(std::uint16_t(bytes[0] << 8 | bytes[1])); }

}  // namespace

void replaceNonAsciiCharToSpace(std::string& text) {
  for (char& c : text) {
    // std::iscntrl is undefined for negative values, which a plain char may hold, hence the
    // unsigned copy. A two-byte UTF-8 character turns into two spaces.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 || std::iscntrl(b)) c = ' ';
  }
}

void deleteBackSpaceChar(std::string& text) {
  // A text of nothing but spaces has no last character to keep and is erased from position 0.
  const auto last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
}

// The parameter list gets its full 32 entries here, so the accessors need to check j against
// kParamCount alone.
UserGE::UserGE(std::string name) : m_name(std::move(name)), m_parameters(kParamCount) {}

std::recursive_mutex& UserGE::Lock() {
  // Recursive because the getters hold it while they call get, which locks again itself and
  // through initialize.
  static std::recursive_mutex lock;
  return lock;
}

void UserGE::initialize() {
  std::lock_guard guard(Lock());
  std::vector<UserGE>& records = Records();
  // Checked under the lock, so two threads arriving together cannot both fill the list, and a
  // later call leaves received records alone.
  if (!records.empty()) return;
  records.reserve(kUserGECount);
  for (int i = 0; i < kUserGECount; ++i) {
    char name[16];
    // Record 300 is in bank 300 / 128 = 2 at slot 300 % 128 = 44, so it is named "User-C 044".
    std::snprintf(name, sizeof name, "User-%c %03d", 'A' + i / kUserGEsInBank, i % kUserGEsInBank);
    records.emplace_back(name);
  }
}

// The records are made as a whole and never added to or removed: their number needs none of them made (a page
// that sets a GE number's range asks for it, and making them costs thousands of allocations).
int UserGE::numberOfUserGEs() { return kUserGECount; }

UserGE& UserGE::get(int i) {
  initialize();
  std::lock_guard guard(Lock());
  return Records().at(std::size_t(i));
}

// An index out of range leaves both results at 0.
void UserGE::getValueRange(int j, int& min, int& max) const {
  min = max = 0;
  if (j < 0 || j >= kParamCount) return;
  min = m_parameters[std::size_t(j)].minimum;
  max = m_parameters[std::size_t(j)].maximum;
}

void UserGE::setValueRange(int j, int min, int max) {
  if (j < 0 || j >= kParamCount) return;
  m_parameters[std::size_t(j)].minimum = std::int16_t(min);
  m_parameters[std::size_t(j)].maximum = std::int16_t(max);
}

void UserGE::getParameterName(int j, std::string& name) const {
  name.clear();
  if (j >= 0 && j < kParamCount) name = m_parameters[std::size_t(j)].name;
}

void UserGE::setParameterName(int j, const std::string& name) {
  if (j >= 0 && j < kParamCount) m_parameters[std::size_t(j)].name = name;
}

int PlexaGE::GetNumberOfUserGE() { return UserGE::numberOfUserGEs(); }

int PlexaGE::GetNumberOfGE() { return kPresetGECount + GetNumberOfUserGE(); }

void PlexaGE::GetGEName(ePCMSET set, int ge, std::string& name) {
  name.clear();
  if (IsPresetGE(ge)) {
    if (IsPresetSet(set)) name = sGETable_Ovarel[ge].name;
  } else if (const int i = UserIndexOf(ge); i >= 0) {
    std::lock_guard guard(UserGE::Lock());
    name = UserGE::get(i).m_name;
  }
  // Works on the caller's copy after the lock is released; the stored name keeps its bytes.
  replaceNonAsciiCharToSpace(name);
}

void PlexaGE::GetGECategory(ePCMSET set, int ge, int& category, int& subCategory) {
  category = subCategory = 0;
  if (IsPresetGE(ge)) {
    // For an unknown set the presets stay in category 0, subcategory 0.
    if (!IsPresetSet(set)) return;
    category = sGETable_Ovarel[ge].category;
    subCategory = sGETable_Ovarel[ge].subCategory;
  } else if (const int i = UserIndexOf(ge); i >= 0) {
    std::lock_guard guard(UserGE::Lock());
    const UserGE& record = UserGE::get(i);
    category = record.m_category;
    subCategory = record.m_subCategory;
  }
}

int PlexaGE::GetNumberOfGECatgory(ePCMSET set) {
  int count = 0;
  for (int ge = 0, total = GetNumberOfGE(); ge < total; ++ge) {
    int category = 0, sub = 0;
    GetGECategory(set, ge, category, sub);
    // The result is the highest category number plus one, not the number of different categories:
    // 0, 2 and 5 give 6.
    count = std::max(count, category + 1);
  }
  return count;
}

int PlexaGE::GetNumberOfGESubCatgory(ePCMSET set, int category) {
  int count = 0;
  for (int ge = 0, total = GetNumberOfGE(); ge < total; ++ge) {
    int c = 0, sub = 0;
    GetGECategory(set, ge, c, sub);
    // A category that no GE belongs to gives 0.
    if (c == category) count = std::max(count, sub + 1);
  }
  return count;
}

bool PlexaGE::GetGEParamValueRange(ePCMSET set, int ge, int j, int& min, int& max) {
  min = max = 0;
  if (j < 0 || j >= kGEParamCount) return false;
  if (IsPresetGE(ge)) {
    if (!IsPresetSet(set)) return false;
    const SGEIndexRec* rec = PresetRecord(set, ge, j);
    if (rec == nullptr) return false;
    min = rec->minimum;
    max = rec->maximum;
    // The range is already filled in here, so a record with an empty name returns false with min
    // and max set. Callers must go by the result, not by the range.
    return sGEIndexNameTable_Ovarel[rec->nameNumber][0] != '\0';
  }
  const int i = UserIndexOf(ge);
  if (i < 0) return false;
  std::lock_guard guard(UserGE::Lock());
  const UserGE& record = UserGE::get(i);
  record.getValueRange(j, min, max);
  return !record.m_parameters[std::size_t(j)].name.empty();
}

void PlexaGE::GetGEParameterName(ePCMSET set, int ge, int j, std::string& name) {
  name.clear();
  if (j < 0 || j >= kGEParamCount) return;
  if (IsPresetGE(ge)) {
    if (!IsPresetSet(set)) return;
    if (const SGEIndexRec* rec = PresetRecord(set, ge, j)) name = sGEIndexNameTable_Ovarel[rec->nameNumber];
  } else if (const int i = UserIndexOf(ge); i >= 0) {
    std::lock_guard guard(UserGE::Lock());
    UserGE::get(i).getParameterName(j, name);
  }
  replaceNonAsciiCharToSpace(name);
}

std::string PlexaGE::ParameterName(int set, int ge, int j) {
  std::string name;
  GetGEParameterName(ePCMSET(set), ge, j, name);
  return name;
}

// Record layout: 32 bytes of name, category at 32, subcategory at 33, two bytes not read, then
// from 36 on 32 entries of 40 bytes, which ends at 36 + 1280 = 1316. An entry is 36 bytes of name
// followed by minimum and maximum, high byte first. The exact size check is what keeps these
// offsets inside the data.
void PlexaGE::SetUserGE(int userIndex, const std::vector<std::uint8_t>& data) {
  if (userIndex < 0 || userIndex >= kUserGECount || data.size() != std::size_t(kUserGERecordSize)) return;
  // The record is parsed into a local object first, so the lock is held just for the final move
  // and readers do not wait for the parsing.
  UserGE received(ReceivedText(data.data(), 32));
  received.m_category = data[32];
  received.m_subCategory = data[33];
  for (int j = 0; j < UserGE::kParamCount; ++j) {
    const std::uint8_t* entry = data.data() + 36 + 40 * j;
    received.setParameterName(j, ReceivedText(entry, 36));
    received.setValueRange(j, BigEndian16(entry + 36), BigEndian16(entry + 38));
  }
  UserGE::initialize();
  std::lock_guard guard(UserGE::Lock());
  UserGE::get(userIndex) = std::move(received);
}

void PlexaGE::SetUserGEBank(int bank, const std::vector<std::uint8_t>& data) {
  if (bank < 0 || bank >= kUserGEBanks || data.size() != std::size_t(kUserGEBankSize)) return;
  for (int i = 0; i < kUserGEsInBank; ++i) {
    const auto first = data.begin() + std::ptrdiff_t(i) * kUserGERecordSize;
    // Bank 2, slot 5 becomes user index 261. The size check above makes the slices whole records,
    // which SetUserGE insists on.
    SetUserGE(bank * kUserGEsInBank + i, std::vector<std::uint8_t>(first, first + kUserGERecordSize));
  }
}

}  // namespace Z6200
