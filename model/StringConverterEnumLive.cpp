/*
 * Builds the display pairs of name lists at the moment they are asked for, from static tables,
 * drum kit records, user names and expansion banks. The base template supplies Format, Parse and
 * Range and reaches each list only through count and getat. Most getat methods index without a
 * check of their own, so a direct caller must keep i below count. A converter with an Init that
 * binds a table or pointer has an empty list, or default banks only, until it is called. The PCM
 * version and the global channel are shared by all instances.
 */
#include "model/StringConverterEnumLive.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "model/ExBank.h"
#include "model/UserPatternName.h"

namespace Z6200 {

// Starts at -1, which like every value but 1 selects the V1 tables.
std::atomic<int> CPCMVersionHolder::m_version{-1};
std::atomic<int> CStringConverterEnumCombiMIDICh::s_globalChannel{0};

namespace {

// A number in a printf form followed by a text, as both forms of a display pair.
std::string Prefixed(const char* format, unsigned number, std::string_view text) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, format, number);
  const std::string full = prefix + std::string(text);
  return makemultisz(full, full);
}

// A stored record's name: the bytes from 0x20 to 0x7F up to the first other one, at most 24.
std::string_view RecordName(const std::uint8_t* record) {
  // The length test comes first, so a name filling all 24 bytes needs no terminator. The returned
  // view points into the record and must be copied before the record changes.
  unsigned n = 0;
  while (n < 24 && record[n] >= 0x20 && record[n] <= 0x7F) ++n;
  return {reinterpret_cast<const char*>(record), n};
}

}  // namespace

// Parse passes the full text of each pair, which begins with its number prefix in most lists.
// Typing "0012" therefore ranks 3 against "0012:Name", while "12" ranks 0. An empty text ranks 3
// against any nonempty name, so it selects the first one.
int strcmprank(const char* a, const char* b) {
  const std::string_view x = a != nullptr ? a : "", y = b != nullptr ? b : "";
  const auto equalNoCase = [](std::string_view p, std::string_view q) {
    if (p.size() != q.size()) return false;
    for (size_t i = 0; i < p.size(); ++i) {
      // tolower is undefined for negative values other than EOF, so characters from 0x80 up need
      // the cast.
      if (std::tolower(static_cast<unsigned char>(p[i])) != std::tolower(static_cast<unsigned char>(q[i])))
        return false;
    }
    return true;
  };
  const size_t n = std::min(x.size(), y.size());
  if (x == y) return 5;
  if (equalNoCase(x, y)) return 4;
  if (x.substr(0, n) == y.substr(0, n)) return 3;
  if (equalNoCase(x.substr(0, n), y.substr(0, n))) return 2;
  return 0;
}

// ---- ROM samples ----

template <class T>
std::string TStringConverterEnumROMT<T>::getat(unsigned i) const {
  return Prefixed("%04u:", i, m_pTable[i].name);
}

// getat is defined in this source file, so these instantiations provide it to the rest of the
// program. Another class built on the template needs its own line here.
template class TStringConverterEnumROMT<CStringConverterEnumMSDSROMMono>;
template class TStringConverterEnumROMT<CStringConverterEnumMSDSROMStereo>;

void CStringConverterEnumMSDSROMMono::Bind(bool drumSamples) {
  // The version is read only here: after it changes, the old table stays bound until Init or
  // RefreshPCM runs again.
  const bool v2 = CPCMVersionHolder::m_version.load() == 1;
  if (drumSamples) {
    v2 ? Set(SAMPLENAMES_DS_Z6200_MONO_V2, 1609) : Set(SAMPLENAMES_DS_Z6200_MONO_V1, 1606);
  } else {
    // Each count belongs to its own table and is the only bound on reading it. The V1 and V2
    // lengths differ, so pointer and count must change together.
    v2 ? Set(SAMPLENAMES_MS_Z6200_MONO_V2, 1077) : Set(SAMPLENAMES_MS_Z6200_MONO_V1, 1032);
  }
}

void CStringConverterEnumMSDSROMStereo::Bind(bool drumSamples) {
  const bool v2 = CPCMVersionHolder::m_version.load() == 1;
  if (drumSamples) {
    v2 ? Set(SAMPLENAMES_DS_Z6200_STEREO_V2, 116) : Set(SAMPLENAMES_DS_Z6200_STEREO_V1, 116);
  } else {
    v2 ? Set(SAMPLENAMES_MS_Z6200_STEREO_V2, 7) : Set(SAMPLENAMES_MS_Z6200_STEREO_V1, 7);
  }
}

// ---- drum kits ----

void CStringConverterEnumDKit::Init(const void* kits, unsigned kitCount, int /*pcmSet*/, const void* fixedKits) {
  // Only the pointers are kept, so both blocks must outlive their use here. A null block gets a
  // count of 0, which keeps getat from reaching it.
  m_pKits = static_cast<const std::uint8_t*>(kits);
  m_kitCount = kits != nullptr ? kitCount : 0;
  m_pFixedKits = static_cast<const std::uint8_t*>(fixedKits);
  m_fixedCount = fixedKits != nullptr ? kFixedDrumKitCount : 0;
}

std::string CStringConverterEnumDKit::getat(unsigned i) const {
  char prefix[32];
  const std::uint8_t* record;
  if (i >= m_kitCount) {
    // The label keeps the overall number while the record index restarts: with 100 kits, i = 102
    // shows "102:(GM)" and reads fixed record 2.
    std::snprintf(prefix, sizeof prefix, "%03u:(GM)", i);
    record = m_pFixedKits + std::size_t(i - m_kitCount) * kDrumKitRecordSize;
  } else {
    if (i < 32) {
      std::snprintf(prefix, sizeof prefix, "%03u:(INT)", i);
    } else {
      // Letters change every 16 kits from number 32 on: 32 to 47 give A, and 50 gives (50 - 32) /
      // 16 = 1, so B.
      std::snprintf(prefix, sizeof prefix, "%03u:(U-%c)", i, char('A' + (i - 32) / 16));
    }
    record = m_pKits + std::size_t(i) * kDrumKitRecordSize;
  }
  const std::string full = prefix + std::string(RecordName(record));
  return makemultisz(full, full);
}

// ---- drum patterns and assigns ----

void CStringConverterEnumPresetDrumPattern::Init() {
  m_pNames = PRESETPATTERNNAMES;
  m_count = 672;
}

std::string CStringConverterEnumPresetDrumPattern::getat(unsigned i) const {
  return Prefixed("P%03u:", i, m_pNames[i]);
}

std::string CStringConverterEnumUserDrumPattern::getat(unsigned i) const {
  // Loaded once, so the null test and the indexing use the same pointer. The count stays 1000 even
  // while there are no names.
  const CUserPatternName* names = CUserPatternNameHolder::theInstance.load();
  if (names == nullptr) return emptymultisz();
  return Prefixed("U%03u:", i, names[i].GetString());
}

std::string CStringConverterEnumPlexaRTCName::getat(unsigned i) const {
  std::string name;
  PlexaUtility::GetRTCAssignName(int(i), name);
  return Prefixed("%03u: ", i, name);
}

// ---- MIDI channels ----

void CStringConverterEnumCombiMIDICh::Init(const char* text) {
  // Shown as it reads: a constant label, never a format with arguments.
  m_globalShort.clear();
  for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
    // Skips the first sign of a doubled pair and stores the second, so "50%%" becomes "50%". A
    // single sign is kept. Reading p[1] is valid because at worst it is the terminator.
    if (p[0] == '%' && p[1] == '%') ++p;
    m_globalShort.push_back(*p);
  }
}

std::string CStringConverterEnumCombiMIDICh::getat(unsigned i) const {
  // If the short text is empty, makemultisz repeats the long one in its place.
  if (i == 16) return makemultisz("Global Channel", m_globalShort);
  char text[16];
  // Values count from 0 and labels from 1: value 2 shows "3", or "3G" while the global channel is
  // 2.
  std::snprintf(text, sizeof text, int(i) == s_globalChannel.load() ? "%dG" : "%d", int(i) + 1);
  return makemultisz(text, text);
}

// ---- sample banks ----

unsigned CStringConverterEnumBankList::count() const {
  return NUM_OF_DEFAULTBANKS + (m_pList != nullptr ? unsigned(m_pList->GetNumOfBanks()) : 0u);
}

std::string CStringConverterEnumBankList::getat(unsigned i) const {
  if (i < 4) return makemultisz(DEFAULTBANKNAMES[i], DEFAULTBANKNAMES[i]);
  const int position = int(i) - NUM_OF_DEFAULTBANKS;
  const char* shortName = m_pList->GetBankShortNameFromIndex(position);
  const char* longName = m_pList->GetBankLongNameFromIndex(position);
  char laidOut[8];
  // The buffer cuts the laid-out short name to 7 characters, and the full text below starts with
  // that same cut form.
  std::snprintf(laidOut, sizeof laidOut, FMT_EXBANK_SHORTNAME, shortName != nullptr ? shortName : "");
  return makemultisz(std::string(laidOut) + " " + (longName != nullptr ? longName : ""), laidOut);
}

unsigned CStringConverterEnumExBankSampleName::count() const {
  return m_pBank != nullptr ? m_pBank->GetNumOfEntries() : 0;
}

std::string CStringConverterEnumExBankSampleName::getat(unsigned i) const {
  const SExBankNameEntry* entry = m_pBank != nullptr ? m_pBank->GetSampleNameEntry(i) : nullptr;
  const int declared = m_pBank != nullptr ? m_pBank->m_sampleCount : 0;
  // The widths are minimums: with 500 declared samples number 7 prints as "007:", and a longer
  // number is not cut. A missing entry shows number 0 and dashes.
  const char* format = declared > 1000 ? "%04u:" : declared > 100 ? "%03u:" : "%02u:";
  // Sample numbers are stored 16-bit; the prefix shows them as the synthesizer numbers them.
  const unsigned number = entry != nullptr ? unsigned(std::uint16_t(entry->m_sampleNumber)) : 0u;
  return Prefixed(format, number, entry != nullptr ? std::string_view(entry->m_name, 24) : "----");
}

int CStringConverterEnumExBankSampleName::Use2ndStart(unsigned i) const {
  const SExBankNameEntry* entry = m_pBank != nullptr ? m_pBank->GetSampleNameEntry(i) : nullptr;
  return entry != nullptr ? entry->m_secondStart : 0;
}

bool CStringConverterEnumExBankSampleName::IsCompressSample(unsigned i) const {
  const SExBankNameEntry* entry = m_pBank != nullptr ? m_pBank->GetSampleNameEntry(i) : nullptr;
  return entry != nullptr && entry->m_compressed;
}

}  // namespace Z6200

namespace PlexaUtility {

unsigned GetNumberOfRTCAssignName() { return 572; }

void GetRTCAssignName(int index, std::string& name) {
  // The unsigned conversion turns a negative index into a huge one, so one comparison rejects both
  // ends.
  if (unsigned(index) > 571) {
    name = "Invalid";
    return;
  }
  name = RTCASSIGNNAMES[index];
  for (char& c : name) {
    const auto b = static_cast<unsigned char>(c);
    // Replaces instead of removing, so the name keeps its length.
    if (b < 0x20 || b >= 0x7F) c = ' ';
  }
}

}  // namespace PlexaUtility
