#pragma once
// The section of Combination edit mode over the current combination. Its own table holds only the
// combination's name; the sixteen timbre records are shown through the track children, which
// receive the changes of ids 0x2400 to 0x33FF.
//
// Threads: main thread; OnRcvMIDIParam on the MIDI read thread.

#include "model/SectionImplBase.h"
#include "model/SectionList.h"
#include "sections/TrackSection.h"

namespace Z6200 {

class CRTCSectionImpl;

class CCombiEditSectionImpl : public CSectionImplBaseT<CCombiEditSectionImpl, ISoundSection> {
public:
  static constexpr unsigned kCombinationOffset = 23462188;
  static constexpr unsigned kCombinationSize = 7492;
  static constexpr unsigned kTimbreOffset = 5700;
  static constexpr unsigned kTimbreSize = 112;
  static constexpr int kTimbreCount = 16;
  static constexpr int kTrackIdBase = 0x2400;

  CCombiEditSectionImpl() : m_tracks(kTimbreCount) {}

  // image: the whole data image. Main thread, once.
  void Init(IHostProxy* host, CRTCSectionImpl* rtc, void* image);

  CTrackSectionImpl& Track(int n) { return m_tracks[std::size_t(n)]; }

  bool FindSectionByPID(int id, ISection** out) override;
  ISection* GetIFX1() override { return nullptr; }
  ISection* GetIFX2() override { return nullptr; }
  ISection* GetIFX3() override { return nullptr; }
  ISection* GetIFX4() override { return nullptr; }
  ISection* GetIFX5() override { return nullptr; }
  ISection* GetMFX1() override { return nullptr; }
  ISection* GetMFX2() override { return nullptr; }
  ISection* GetTFX() override { return nullptr; }
  ISection* GetOSC() override { return nullptr; }
  ISectionList* GetTrack() override { return &m_tracks; }
  // The mode has no oscillator of its own.
  int GetOSCMode() override { return -1; }
  using ISoundSection::GetOSCMode;

  // Hooks of the section template. Any thread, model lock held.
  void OnReinitialized(SModeChangeInfo* info);
  void OnParamChanged(int id, eChgSource source);
  // MIDI read thread.
  void OnRcvMIDIParam(int id, int raw, eChgSource source);

private:
  CRTCSectionImpl* m_pRTC = nullptr;
  CSectionListImplBaseT<CTrackSectionImpl> m_tracks;
};

}  // namespace Z6200
