#pragma once
// The process-wide catalogue of generated effects (GEs): 2176 preset GEs compiled in, and 1024
// user GEs (8 banks of 128) that the synthesizer sends on request. GE numbers 0-2175 are preset,
// 2176-3199 user (user index = number - 2176 = bank * 128 + slot).
//
// Threads: received user GEs are stored by the MIDI read thread while pages and browsers read on
// the main thread, so every access to the user records goes through one process-wide lock; the
// catalogue's getters hand out copies.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Z6200 {

// The PCM set of the synthesizer's sample data: 0 or 1; the GE records differ between them.
enum ePCMSET : std::int32_t;

// Every byte from 0x80 up and every control character becomes a space; the length is kept.
void replaceNonAsciiCharToSpace(std::string& text);
// Drops trailing spaces.
void deleteBackSpaceChar(std::string& text);

// One real-time parameter of a user GE.
struct GEIndex {
  std::string name;
  std::int16_t minimum = 0;
  std::int16_t maximum = 0;
};

class UserGE {
public:
  static constexpr int kParamCount = 32;

  explicit UserGE(std::string name = {});

  // Makes the 1024 records ("User-A 000" to "User-H 127") once. Any thread.
  static void initialize();
  // 1024, whether the records have been made or not. Any thread.
  static int numberOfUserGEs();
  // Record i; throws std::out_of_range outside the records. The caller holds Lock() while it uses
  // the reference.
  static UserGE& get(int i);
  // The lock of the records.
  static std::recursive_mutex& Lock();

  void getValueRange(int j, int& min, int& max) const;
  void setValueRange(int j, int min, int max);
  void getParameterName(int j, std::string& name) const;
  void setParameterName(int j, const std::string& name);

  std::string m_name;
  std::vector<GEIndex> m_parameters;
  std::uint8_t m_category = 0;
  std::uint8_t m_subCategory = 0;
};

class PlexaGE {
public:
  static constexpr int kUserGERecordSize = 1316;
  static constexpr int kUserGEBankSize = 128 * kUserGERecordSize;  // 168,448

  static int GetNumberOfPreloadGE() { return 2176; }
  static int GetNumberOfUserGEBank() { return 8; }
  static int GetNumberOfUserGEInBank() { return 128; }
  static int GetNumberOfUserGE();
  static int GetNumberOfGE();

  // Empty for a preset GE of an unknown set and for numbers out of range.
  static void GetGEName(ePCMSET set, int ge, std::string& name);
  static void GetGECategory(ePCMSET set, int ge, int& category, int& subCategory);
  static int GetNumberOfGECatgory(ePCMSET set);
  static int GetNumberOfGESubCatgory(ePCMSET set, int category);
  // Whether GE ge has real-time parameter j (its name is not empty); min and max are 0 unless a
  // record was found.
  static bool GetGEParamValueRange(ePCMSET set, int ge, int j, int& min, int& max);
  static void GetGEParameterName(ePCMSET set, int ge, int j, std::string& name);
  // The same in the form the stored-data converters take a name source.
  static std::string ParameterName(int set, int ge, int j);

  // Store a received record (exactly 1316 bytes, index below 1024) or bank (exactly 168,448 bytes,
  // bank 0-7); anything else is ignored. Any thread.
  static void SetUserGE(int userIndex, const std::vector<std::uint8_t>& data);
  static void SetUserGEBank(int bank, const std::vector<std::uint8_t>& data);
};

}  // namespace Z6200
