#pragma once
// Expansion sample banks: the RAM banks and the banks the synthesizer loads itself, learnt from it
// after a connection. Bank values seen by parameters: 0 and 1 are the ROM banks (held in no list),
// 2 + i is the bank at list position i, whose id the data image stores.
//
// No lock of its own: the lists are guarded by the owning remote synthesizer's model lock. Banks are
// shared: a list holds each by shared pointer and a caller that keeps a bank's converter in a
// description keeps the bank too (shared_from_this), so clearing a list never leaves it dangling.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Z6200 {

class IStringConverter;

inline constexpr int EXBANK_WITHRAMBANK = 1;
inline constexpr int NUM_OF_DEFAULTBANKS = 2;
inline constexpr const char* FMT_EXBANK_SHORTNAME = "%-4.4s";
inline constexpr const char* FMT_EXBANK_LONGNAME = "%-.32s";

// Names of bank values 0 to 3: "ROM Mono", "ROM Stereo", "RAM Mono", "RAM Stereo".
extern const char* const DEFAULTBANKNAMES[4];

// One sample of a bank.
struct SExBankNameEntry {
  int16_t m_sampleNumber;  // the synthesizer's number; compared with ints as a sign-extended 16-bit value
  char m_name[25];         // 24 characters padded with spaces, then a zero byte
  int32_t m_secondStart;
  bool m_compressed;
};

class CExBank : public std::enable_shared_from_this<CExBank> {
public:
  // Every other operation: the MIDI read thread or the main thread, with the model lock held.
  CExBank();
  CExBank(long id, const char* shortName, const char* longName, int sampleCount);
  ~CExBank();
  CExBank(const CExBank&) = delete;
  CExBank& operator=(const CExBank&) = delete;

  void ClearSampleNameList();
  // False, and nothing added, when an entry with that sample number exists.
  bool AddSampleEntry(int sampleNumber, int secondStart, bool compressed, const char* name);
  SExBankNameEntry* GetSampleNameEntryFromSampleNumber(int sampleNumber) const;
  SExBankNameEntry* GetSampleNameEntry(unsigned index) const;
  int GetSampleIndexFromSampleNumber(int sampleNumber) const;
  unsigned GetNumOfEntries() const { return unsigned(m_entries.size()); }

  int32_t m_id;
  char m_shortName[5];  // exactly four characters
  char m_longName[33];  // up to 32 characters, not padded
  // Names the bank's samples; made with the bank and bound to it.
  std::unique_ptr<IStringConverter> m_pConverter;
  int32_t m_sampleCount;  // declared by the synthesizer; may differ from the entries received so far

private:
  void Init(const char* shortName, const char* longName);

  std::vector<std::unique_ptr<SExBankNameEntry>> m_entries;
  // The position of the first entry with each sample number: a bank holds thousands of samples, and every add
  // and every name shown looks one up.
  std::unordered_map<int, unsigned> m_indexOfNumber;
};

// Filled by the link (its receive handlers run on the MIDI read thread) and read by sections and pages on
// the main thread: every operation runs on either thread, with the model lock held.
class CExBankList {
public:
  CExBankList() = default;
  ~CExBankList();
  CExBankList(const CExBankList&) = delete;
  CExBankList& operator=(const CExBankList&) = delete;

  // Deletes banks from the end; with all false it stops when two remain (the RAM banks).
  void ClearList(bool all);
  int GetNumOfBanks() const { return int(m_banks.size()); }
  // False, and nothing added, when a bank with that id is listed.
  bool AddExBank(long id, const char* shortName, const char* longName, int sampleCount);
  CExBank* GetExBankFromExId(long id) const;
  int GetBankIndexFromExId(int id) const;
  int GetExIdFromBankIndex(int position) const;
  // Goes through the id of the bank at the position (0 when out of range).
  CExBank* GetExBankFromBankIndex(int position) const;
  const char* GetBankLongNameFromIndex(int position) const;
  const char* GetBankShortNameFromIndex(int position) const;

private:
  std::vector<std::shared_ptr<CExBank>> m_banks;
};

}  // namespace Z6200
