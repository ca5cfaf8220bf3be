#pragma once
// The 144 drum kits of the data image, one kit and one key selected at a time. Unlike the other
// array sections it talks to the synthesizer parameter by parameter: edits go out as drum-kit
// parameter changes addressed by kit, key and parameter; received changes are applied to the kit
// they name; selecting a key tells the synthesizer which key is being edited. It also keeps the four
// sample layers of every key consistent with the sample bank each layer plays.
//
// Ids: 0xFFFF0000 the kit's name; key * 256 + sub (sub 1-89) the key's parameters. Subs 1 and 2 are
// the kit and key selectors, held in the section rather than in the kit.

#include "model/StringConverterEnumLive.h"
#include "sections/GlobalArraySection.h"

namespace Z6200 {

class CGlobalSectionImpl;

class CDrumKitSectionImpl : public CGlobalArraySectionT<CDrumKitSectionImpl> {
public:
  static constexpr unsigned kKitCount = 144;
  static constexpr unsigned kKeyCount = 128;
  static constexpr unsigned kImageOffset = 27452;

  // data: the first kit. The host should be the remote synthesizer (for its kit-name converter);
  // the list belongs to it and outlives the section. Main thread, once.
  void Init(IHostProxy* host, void* data, CGlobalSectionImpl* global, CExBankList* list);

  // Clamps kit and key, tells the synthesizer the key when the pair differs from the last one
  // told, and posts event 1. Main thread.
  std::uint64_t Select(unsigned kit, unsigned key) override;

  // A change received from the synthesizer (id = key * 256 + parameter): switches to the kit it
  // names (key 0), writes it raw and notifies. MIDI read thread.
  void OnRcvMIDIGlobalArrayParam(int id, int kit, int value, eChgSource source);

  // Binds the ROM drum-sample names of the PCM version now in force. Any thread, model lock held.
  void InitROMSampleNames() {
    m_romMono.Init(true);
    m_romStereo.Init(true);
  }

  // Hooks of the section template. Any thread, model lock held.
  bool PrepareParamDesc(unsigned index, PARAMDESC* desc) const;
  void SendMIDIParam(const PARAMDESC& desc) const;
  void OnParamChanged(int id, eChgSource source);

private:
  // Layer rules by sub-id (bank, sample number, second start, compression).
  void PrepareBankRow(PARAMDESC* desc) const;
  void PrepareSampleRow(PARAMDESC* desc) const;
  void PrepareSecondStartRow(PARAMDESC* desc) const;
  void PrepareCompressRow(PARAMDESC* desc) const;
  IStringConverter* SampleConverter(int bank, const PARAMDESC& desc) const;
  ISectionMIDI* Midi() const;
  // The kit and key lists show the selection, whoever made it.
  void FollowSelection() {
    m_kitSelector = std::uint8_t(m_item);
    m_keySelector = std::uint8_t(m_sub);
  }

  unsigned m_lastSentKit = 0;
  unsigned m_lastSentKey = 1;
  CGlobalSectionImpl* m_pGlobal = nullptr;
  CStringConverterEnumMSDSROMMono m_romMono;
  CStringConverterEnumMSDSROMStereo m_romStereo;
  IStringConverter* m_pKitNames = nullptr;
  mutable std::uint8_t m_keySelector = 0;
  mutable std::uint8_t m_kitSelector = 0;
  CExBankList* m_pBankList = nullptr;
  CStringConverterEnumBankList m_bankNames;
};

}  // namespace Z6200
