#pragma once
// The section of Combination mode over the current combination: effect routing, master and total
// effects, audio inputs, pads, drum track, vocoder, controllers and the whole Plexa setup, with
// the eight effect slots, the sixteen timbres and their tone-adjust blocks as children. Beyond
// the rules it shares with the multi section it keeps solo switches of the audio inputs and the
// timbres that live only in the editor, and names the global channel in its channel rows.
//
// Threads: main thread; OnRcvMIDIParam and the rules it starts on the MIDI read thread.

#include "model/StringConverterEnumLive.h"
#include "sections/SoundPlaySection.h"

namespace Z6200 {

class CCombiPlaySectionImpl;
extern template class CSoundPlaySectionT<CCombiPlaySectionImpl, CCombiTimbreSectionImpl, CCombiToneAdjustSectionImpl>;

class CCombiPlaySectionImpl
    : public CSoundPlaySectionT<CCombiPlaySectionImpl, CCombiTimbreSectionImpl, CCombiToneAdjustSectionImpl> {
public:
  static const SPlayLayout kLayout;
  static constexpr unsigned kCombinationOffset = 23462188;

  // image: the whole data image. Main thread, once, after the real-time-control, global and
  // program sections are bound.
  void Init(IHostProxy* host, CRTCSectionImpl* rtc, ISection* combiEdit, void* image, ISection* progPlay,
            ISection* progEdit);

  // Clears the solo switches of the audio inputs and the timbres; posts nothing. Any thread (the
  // MIDI read thread after a received program change or dump).
  void InitSolo();
  // A global section's parameter, through the real-time-control section's global section. Any
  // thread.
  int GetGlobalParameter(int id) const;

  // ---- hooks of the shared play rules (any thread, model lock held) ----
  void InitTimbre(int n, IHostProxy* host, const TABLEDESC& table, void* image, void* data, const void* initImage,
                  ISection* progEdit, CRTCSectionImpl* rtc);
  void PrepareOwnRows(PARAMDESC* desc) const;
  void PrepareModuleChannel(PARAMDESC* desc) const;
  void OnOwnParamChanged(int /*id*/, eChgSource /*source*/) {}

private:
  ISection* m_pCombiEdit = nullptr;
  // Channel 16 named "Gch", "Global Ch" and "Global Channel".
  CStringConverterEnumCombiMIDICh m_channelGch;
  CStringConverterEnumCombiMIDICh m_channelGlobalCh;
  CStringConverterEnumCombiMIDICh m_channelGlobalChannel;
  // Solo switches of the six audio inputs, bits 0-5.
  mutable std::uint8_t m_solo = 0;
};

}  // namespace Z6200
