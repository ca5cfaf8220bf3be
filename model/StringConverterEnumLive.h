#pragma once
// The name-list converters whose lists live outside the description tables: ROM samples (by PCM
// version), drum kits of the data image, preset and user drum patterns, real-time-control assigns,
// MIDI channels with the global channel marked, sample banks and the samples of one expansion bank.
//
// Threads: the converters of fixed tables may run on any thread. Those over the data image, the
// user pattern names or the expansion bank lists read memory that the MIDI read thread changes:
// call them with the owning remote synthesizer's model lock held (section operations do).

#include <atomic>
#include <cstdint>
#include <string>

#include "model/FactoryNames.h"
#include "model/StringConverterEnumImplBase.h"

namespace Z6200 {

class CExBank;
class CExBankList;

inline constexpr unsigned kDrumKitRecordSize = 12824;
inline constexpr unsigned kFixedDrumKitCount = 9;

// The PCM version of the connected synthesizer, set by the link (MIDI read thread or main thread).
// Version 1 selects the V2 ROM name tables, any other the V1 tables.
struct CPCMVersionHolder {
  static std::atomic<int> m_version;
};

// Shared by the two ROM sample converters: a bound name table.
template <class T>
class TStringConverterEnumROMT : public CStringConverterEnumImplBaseT<T> {
public:
  // Binds the table chosen by the argument and the PCM version now. Main thread, model lock held.
  void Init(bool drumSamples) { static_cast<T*>(this)->Bind(drumSamples); }
  void RefreshPCM(bool drumSamples) { Init(drumSamples); }

  unsigned count() const { return m_count; }
  std::string getat(unsigned i) const;
  // 0 past the end.
  int Use2ndStart(unsigned i) const { return i < m_count ? m_pTable[i].secondStart : 0; }
  // True past the end.
  bool IsCompressSample(unsigned i) const { return i < m_count ? m_pTable[i].compressed : true; }

protected:
  void Set(const SSampleNameEntry* table, unsigned count) {
    m_pTable = table;
    m_count = count;
  }

private:
  const SSampleNameEntry* m_pTable = nullptr;
  unsigned m_count = 0;
};

class CStringConverterEnumMSDSROMMono : public TStringConverterEnumROMT<CStringConverterEnumMSDSROMMono> {
public:
  void Bind(bool drumSamples);
};

class CStringConverterEnumMSDSROMStereo : public TStringConverterEnumROMT<CStringConverterEnumMSDSROMStereo> {
public:
  void Bind(bool drumSamples);
};

// Drum kits of the data image ("%03u:(INT)", "%03u:(U-A)".."(U-G)"), then the fixed kits ("(GM)").
class CStringConverterEnumDKit : public CStringConverterEnumImplBaseT<CStringConverterEnumDKit> {
public:
  // kits: kitCount records of kDrumKitRecordSize bytes; fixedKits: kFixedDrumKitCount records of
  // the same size, or null for none. The PCM set is not used. Main thread.
  void Init(const void* kits, unsigned kitCount, int pcmSet, const void* fixedKits);
  unsigned count() const { return m_fixedCount + m_kitCount; }
  std::string getat(unsigned i) const;

private:
  const std::uint8_t* m_pFixedKits = nullptr;
  unsigned m_fixedCount = 0;
  const std::uint8_t* m_pKits = nullptr;
  unsigned m_kitCount = 0;
};

class CStringConverterEnumPresetDrumPattern
    : public CStringConverterEnumImplBaseT<CStringConverterEnumPresetDrumPattern> {
public:
  void Init();
  unsigned count() const { return m_count; }
  std::string getat(unsigned i) const;

private:
  const char* const* m_pNames = nullptr;
  unsigned m_count = 0;
};

// 1,000 user patterns; empty texts while the link has not made the user pattern names.
class CStringConverterEnumUserDrumPattern : public CStringConverterEnumImplBaseT<CStringConverterEnumUserDrumPattern> {
public:
  void Init() {}
  unsigned count() const { return 1000; }
  std::string getat(unsigned i) const;
};

class CStringConverterEnumPlexaRTCName : public CStringConverterEnumImplBaseT<CStringConverterEnumPlexaRTCName> {
public:
  void Init() {}
  unsigned count() const { return PlexaUtility::GetNumberOfRTCAssignName(); }
  std::string getat(unsigned i) const;
};

// Channels 1 to 16 ("3G" marks the global channel) and value 16, "Global Channel".
class CStringConverterEnumCombiMIDICh : public CStringConverterEnumImplBaseT<CStringConverterEnumCombiMIDICh> {
public:
  // The short text of value 16; "%%" stands for "%", nothing else is interpreted. Main thread.
  void Init(const char* text);
  // The global channel of every instance, masked to 0-15. Any thread.
  static void SetGlobalChannel(int channel) { s_globalChannel.store(channel & 15); }
  unsigned count() const { return 17; }
  std::string getat(unsigned i) const;

private:
  static std::atomic<int> s_globalChannel;
  std::string m_globalShort;
};

// ROM and RAM banks by their default names, then the expansion banks of a list.
class CStringConverterEnumBankList : public CStringConverterEnumImplBaseT<CStringConverterEnumBankList> {
public:
  void Init(CExBankList* list) { m_pList = list; }
  unsigned count() const;
  std::string getat(unsigned i) const;

private:
  CExBankList* m_pList = nullptr;
};

// The samples of one expansion bank, numbered with as many digits as its declared count needs.
class CStringConverterEnumExBankSampleName
    : public CStringConverterEnumImplBaseT<CStringConverterEnumExBankSampleName> {
public:
  void Init(CExBank* bank) { m_pBank = bank; }
  unsigned count() const;
  std::string getat(unsigned i) const;
  // 0 when there is no such entry.
  int Use2ndStart(unsigned i) const;
  // False when there is no such entry.
  bool IsCompressSample(unsigned i) const;

private:
  CExBank* m_pBank = nullptr;
};

}  // namespace Z6200
