#pragma once
// The section of Program play mode over the current program: common play settings, the audio
// inputs, drum track, controllers, Plexa settings and the effect routing. It owns the eight effect
// slots and the program's tone-adjust block as children and routes ids to them by id & 0xFF00.
//
// Beyond the template: dependency rules (event 2), descriptions that follow other values and the
// option boards, effect-type changes that load the type's initial block, three chain targets
// whose wire value is relative to the first possible target, the Plexa random seed kept as one
// word beside its four bytes, and solo switches that live only in the section.
//
// Threads: main thread; OnRcvMIDIParam and the rules it starts on the MIDI read thread.

#include <array>
#include <cstdint>

#include "model/SectionImplBase.h"
#include "model/StringConverterEnumLive.h"
#include "sections/FXSection.h"
#include "sections/ProgToneAdjustSection.h"

namespace Z6200 {

class CRTCSectionImpl;

class CProgPlaySectionImpl : public CSectionImplBaseT<CProgPlaySectionImpl, ISoundSection> {
public:
  static constexpr unsigned kCurrentProgramOffset = 23457980;
  static constexpr unsigned kProgramSize = 4208;
  static constexpr unsigned kSelectionOffset = 23477172;
  static constexpr unsigned kDrumKitOffset = 27452;
  static constexpr unsigned kDrumKitSize = 12824;

  // image: the whole data image; editSection: the program edit section (the partner). The host
  // should be the remote synthesizer (Plexa names, stored programs and preset kits). Main thread,
  // once, before the partner's Init.
  void Init(IHostProxy* host, CRTCSectionImpl* rtc, ISection* editSection, void* image);

  void UpdateFXType();
  void UpdatePLEXARandomSeedStorage();
  void SendToneAdjustValues() { m_toneAdjust.SendToneAdjustValues(); }
  void InitToneAdjust() { m_toneAdjust.InitToneAdjust(); }
  void InitSolo();

  IHostProxy* GetHostProxy() const { return m_pHostProxy; }
  CProgToneAdjustSectionImpl& ToneAdjust() { return m_toneAdjust; }

  int GetParamI(int id) const override;
  bool FindSectionByPID(int id, ISection** out) override;
  ISection* GetIFX1() override { return &m_fx[0]; }
  ISection* GetIFX2() override { return &m_fx[1]; }
  ISection* GetIFX3() override { return &m_fx[2]; }
  ISection* GetIFX4() override { return &m_fx[3]; }
  ISection* GetIFX5() override { return &m_fx[4]; }
  ISection* GetMFX1() override { return &m_fx[5]; }
  ISection* GetMFX2() override { return &m_fx[6]; }
  ISection* GetTFX() override { return &m_fx[7]; }
  ISection* GetOSC() override { return nullptr; }
  ISectionList* GetTrack() override { return nullptr; }
  int GetOSCMode() override;
  using ISoundSection::GetOSCMode;

  // MIDI read thread.
  void OnRcvMIDIParam(int id, int raw, eChgSource source);

  // Hooks of the section template. Any thread, model lock held.
  void SendMIDIParam(const PARAMDESC& desc) const;
  bool PrepareParamDesc(unsigned index, PARAMDESC* desc) const;
  void OnParamChanged(int id, eChgSource source);
  void OnParamChangedForIFX(int typeId, eChgSource source);
  void DisableIFXParamByChainTo(int chainTo, PARAMDESC* desc) const;
  void OnReinitialized(SModeChangeInfo* info);

private:
  int OscMode() const;
  int Raw(int id) const { return GetParamI_AvoidToCallISectionsPrepareParamDesc(id); }
  bool Wide(int typeId) const { return Raw(typeId) >= 154; }
  // The effect child a type row drives, -1 for none.
  static int FXChildOfType(int typeId);
  // The effect child that serves ids of this id & 0xFF00, -1 for none.
  static int FXChildOfBlock(int block);
  void ChangeFXType(int child, int typeId);
  bool IsDrumTrackProgramDrums() const;
  bool DrumKitRoutesToEffect(int effect) const;
  void PrepareConditions(PARAMDESC* desc) const;
  void PrepareRouting(PARAMDESC* desc) const;
  void PreparePlexa(PARAMDESC* desc) const;

  CStringConverterEnumPresetDrumPattern m_presetPatterns;
  CStringConverterEnumUserDrumPattern m_userPatterns;
  IStringConverter* m_pPlexaRTCName = nullptr;
  mutable std::array<CFXSectionImpl, 8> m_fx;
  CRTCSectionImpl* m_pRTC = nullptr;
  ISection* m_pPartner = nullptr;
  CProgToneAdjustSectionImpl m_toneAdjust;
  mutable std::array<std::uint8_t, 2> m_solo{};
  mutable std::int32_t m_seed = 0;
  mutable std::uint8_t m_drumKitFXSwitch = 0;
  std::uint8_t* m_pImage = nullptr;
};

}  // namespace Z6200
