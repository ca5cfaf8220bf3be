#pragma once
// The section of Program edit mode: a thin shell over the program oscillator section. Every
// description, read and received change of a program parameter goes to the child, and the child
// is what pages get for any id; the shell's own table holds only the program name.
//
// A put on the shell writes the child's field and sends it with section byte 3, but notifies only
// the shell (the child's rules do not run); a received change runs the child's rules and is
// notified on both sections.
//
// Threads: main thread; OnRcvMIDIParam on the MIDI read thread.

#include "model/SectionImplBase.h"
#include "sections/ProgEditOSCSection.h"

namespace Z6200 {

class CRTCSectionImpl;

class CProgEditSectionImpl : public CSectionImplBaseT<CProgEditSectionImpl, ISoundSection> {
public:
  static constexpr unsigned kSize = 3256;

  // image: the whole data image; banks as for the oscillator section. Main thread, once, after
  // the play section's Init.
  void Init(IHostProxy* host, CRTCSectionImpl* rtc, ISection* playSection, void* image, CExBankList* banks);

  unsigned GetIndexByParamID(int id) const override { return m_osc.GetIndexByParamID(id); }
  bool GetParamDesc(int id, PARAMDESC* out) const override { return m_osc.GetParamDesc(id, out); }
  int GetParamI(int id) const override { return m_osc.GetParamI(id); }
  std::string GetParamS(int id) const override { return m_osc.GetParamS(id); }

  bool FindSectionByPID(int id, ISection** out) override;
  ISection* GetIFX1() override { return nullptr; }
  ISection* GetIFX2() override { return nullptr; }
  ISection* GetIFX3() override { return nullptr; }
  ISection* GetIFX4() override { return nullptr; }
  ISection* GetIFX5() override { return nullptr; }
  ISection* GetMFX1() override { return nullptr; }
  ISection* GetMFX2() override { return nullptr; }
  ISection* GetTFX() override { return nullptr; }
  ISection* GetOSC() override { return &m_osc; }
  ISectionList* GetTrack() override { return nullptr; }
  int GetOSCMode() override { return m_osc.GetOSCMode(); }
  using ISoundSection::GetOSCMode;

  CProgEditOSCSectionImpl& Osc() { return m_osc; }

  // Hooks of the section template. Any thread, model lock held.
  void OnReinitialized(SModeChangeInfo* info);
  void OnParamChanged(int id, eChgSource source);
  // MIDI read thread.
  void OnRcvMIDIParam(int id, int raw, eChgSource source);

private:
  CRTCSectionImpl* m_pRTC = nullptr;
  CProgEditOSCSectionImpl m_osc;
};

}  // namespace Z6200
