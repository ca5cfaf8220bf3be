/*
 * Stores banks in list order and each bank's samples in the order they were added, and translates
 * between positions and ids or sample numbers. Banks are found by a linear search, samples through
 * a hash map from number to position. That map and the entry vector must change together, because
 * lookups index the vector with the mapped position unchecked. Adding refuses an id or sample
 * number that is already found, which keeps the translation reversible.
 */
#include "model/ExBank.h"

#include <cstdio>

#include "model/StringConverterEnumLive.h"

namespace Z6200 {

const char* const DEFAULTBANKNAMES[4] = {"ROM Mono", "ROM Stereo", "RAM Mono", "RAM Stereo"};

namespace {
const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }
}  // namespace

CExBank::CExBank() : m_id(0), m_sampleCount(0) { Init("EX__", "EX_Bank_Dummy"); }

CExBank::CExBank(long id, const char* shortName, const char* longName, int sampleCount)
    : m_id(int32_t(id)), m_sampleCount(sampleCount) {
  Init(shortName, longName);
}

// Defined here because the header only forward-declares IStringConverter, and deleting it through
// the unique_ptr needs the complete type.
CExBank::~CExBank() {
  ClearSampleNameList();
  m_pConverter.reset();
}

void CExBank::Init(const char* shortName, const char* longName) {
  // The format pads and cuts to four characters: "AB" gets two trailing spaces and "ABCDE" becomes
  // "ABCD". OrEmpty is needed because passing null for %s is undefined.
  std::snprintf(m_shortName, sizeof m_shortName, FMT_EXBANK_SHORTNAME, OrEmpty(shortName));
  std::snprintf(m_longName, sizeof m_longName, FMT_EXBANK_LONGNAME, OrEmpty(longName));
  auto converter = std::make_unique<CStringConverterEnumExBankSampleName>();
  // Runs inside the constructor, before any shared_ptr owns the bank, so shared_from_this cannot
  // be used during this call. The bank cannot be copied or moved, so the address stays right for
  // its lifetime.
  converter->Init(this);
  m_pConverter = std::move(converter);
}

void CExBank::ClearSampleNameList() {
  while (!m_entries.empty()) m_entries.pop_back();
  // Positions left behind here would point past the emptied vector.
  m_indexOfNumber.clear();
}

bool CExBank::AddSampleEntry(int sampleNumber, int secondStart, bool compressed, const char* name) {
  if (GetSampleNameEntryFromSampleNumber(sampleNumber) != nullptr) return false;
  auto entry = std::make_unique<SExBankNameEntry>();
  entry->m_sampleNumber = int16_t(sampleNumber);
  std::snprintf(entry->m_name, sizeof entry->m_name, "%-24.24s", OrEmpty(name));
  entry->m_secondStart = secondStart;
  entry->m_compressed = compressed;
  // Must come before the push_back: the size at this moment is the position the new entry will
  // take.
  m_indexOfNumber.emplace(int(entry->m_sampleNumber), unsigned(m_entries.size()));
  m_entries.push_back(std::move(entry));
  return true;
}

SExBankNameEntry* CExBank::GetSampleNameEntryFromSampleNumber(int sampleNumber) const {
  const int index = GetSampleIndexFromSampleNumber(sampleNumber);
  return index < 0 ? nullptr : m_entries[size_t(index)].get();
}

SExBankNameEntry* CExBank::GetSampleNameEntry(unsigned index) const {
  return index < m_entries.size() ? m_entries[index].get() : nullptr;
}

int CExBank::GetSampleIndexFromSampleNumber(int sampleNumber) const {
  const auto found = m_indexOfNumber.find(sampleNumber);
  return found == m_indexOfNumber.end() ? -1 : int(found->second);
}

CExBankList::~CExBankList() { ClearList(true); }

void CExBankList::ClearList(bool all) {
  // The two kept are the first two added; a list of two or fewer is left as it is.
  const size_t keep = all ? 0 : 2;
  while (m_banks.size() > keep) m_banks.pop_back();
}

bool CExBankList::AddExBank(long id, const char* shortName, const char* longName, int sampleCount) {
  if (GetExBankFromExId(id) != nullptr) return false;
  // Creation through make_shared is what lets shared_from_this work on a listed bank.
  m_banks.push_back(std::make_shared<CExBank>(id, shortName, longName, sampleCount));
  return true;
}

CExBank* CExBankList::GetExBankFromExId(long id) const {
  for (const auto& bank : m_banks) {
    if (bank->m_id == id) return bank.get();
  }
  return nullptr;
}

// Returns the plain list position, without the offset of NUM_OF_DEFAULTBANKS that parameter values
// carry; the accessors add it.
int CExBankList::GetBankIndexFromExId(int id) const {
  for (size_t i = 0; i < m_banks.size(); ++i) {
    if (m_banks[i]->m_id == id) return int(i);
  }
  return -1;
}

int CExBankList::GetExIdFromBankIndex(int position) const {
  // The cast turns a negative position into a huge number (-1 becomes 4294967295), so one
  // comparison rejects both ends.
  return unsigned(position) < m_banks.size() ? m_banks[unsigned(position)]->m_id : 0;
}

CExBank* CExBankList::GetExBankFromBankIndex(int position) const {
  // An out-of-range position searches for id 0 and so gives null unless a bank with id 0 is
  // listed.
  return GetExBankFromExId(GetExIdFromBankIndex(position));
}

const char* CExBankList::GetBankLongNameFromIndex(int position) const {
  const CExBank* bank = GetExBankFromBankIndex(position);
  // The text lies inside the bank itself, so the pointer is good only while that bank exists.
  return bank != nullptr ? bank->m_longName : "---";
}

const char* CExBankList::GetBankShortNameFromIndex(int position) const {
  const CExBank* bank = GetExBankFromBankIndex(position);
  return bank != nullptr ? bank->m_shortName : "---";
}

}  // namespace Z6200
