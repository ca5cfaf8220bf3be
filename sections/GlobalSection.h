#pragma once
// The section of the synthesizer's Global mode over the global data (the first 27,452 bytes of the
// data image). Besides serving its rows it keeps the MIDI clock source, the bank map and the global
// MIDI channel of the owner in step with the data, decides which rows the editor may edit, and owns
// the external-control section, which it reinitialises with itself.
//
// Only the option-board rows (ids 0x400-0x908) are exchanged as parameter changes; every other row
// has a negative id and reaches the synthesizer inside a global dump.

#include "sections/ExternalControlSection.h"

namespace Z6200 {

class CRTCSectionImpl;

class CGlobalSectionImpl : public CSectionImplBaseT<CGlobalSectionImpl, ISection> {
public:
  static constexpr unsigned kSize = 27452;
  static constexpr unsigned kExtControlOffset = 12;
  static constexpr unsigned kGlobalChannelOffset = 27394;
  static constexpr unsigned kClockAndBankMapOffset = 27396;

  CGlobalSectionImpl() = default;

  // image: the data image, whose first bytes are the global data. The third section is not kept.
  // Main thread, once.
  void Init(IHostProxy* host, CRTCSectionImpl* rtc, ISection* third, ISection* progPlay, ISection* progEdit,
            ISection* combiPlay, ISection* combiEdit, ISection* multi, void* image);

  IGlobalArraySection* GetExtControls() { return &m_extControls; }
  // The global data; null before Init. Any thread.
  std::uint8_t* GetGlobalData() const { return static_cast<std::uint8_t*>(m_pData); }

  // Hooks of the section template. Any thread that changes the global data (the MIDI read thread
  // for received changes and dumps), model lock held.
  void OnReinitialized(SModeChangeInfo* info);
  void OnParamChanged(int id, eChgSource source);
  bool PrepareParamDesc(unsigned index, PARAMDESC* desc) const;

private:
  void PushClockSource();
  void PushBankMap();

  CRTCSectionImpl* m_pRTC = nullptr;
  CExternalControlSectionImpl m_extControls;
  ISection* m_pProgPlay = nullptr;
  ISection* m_pProgEdit = nullptr;
  ISection* m_pCombiPlay = nullptr;
  ISection* m_pCombiEdit = nullptr;
  ISection* m_pMulti = nullptr;
  IHostProxy* m_pRemoteHost = nullptr;
  std::uint8_t* m_pImage = nullptr;
  // The category type the editor's category page shows: the editor's own view, kept out of the
  // global data so that it neither changes a setting of the synthesizer nor reaches it.
  mutable std::uint8_t m_categoryView = 0;
};

}  // namespace Z6200
