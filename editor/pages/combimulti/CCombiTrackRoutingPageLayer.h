#pragma once
// The timbre (track) routing sub-page of the combination and multi insert-effect pages, built from
// its page form: for each of the 16 timbres its bus select, effect-control and AUX buses, the two
// master-effect sends and the drum-kit insert-effect patch. The page adds one rule: a bus select's
// "DKit" entry routes through the drum kit's own buses, so it is offered only while the timbre
// plays a drum program. Each list holds a pointer to its timbre's flag, which it reads when it
// opens; the page re-evaluates all sixteen flags on every refresh and notification it hears, and
// never changes a bus select's value.
//
// Main (GUI) thread only.

#include <string>

#include "editor/shell/CTabPageLayer.h"

class CCombiTrackRoutingPageLayer : public CTabPageLayer {
public:
  static constexpr int kTimbres = 16;
  static constexpr int kCombiFormId = 1112;
  static constexpr int kMultiFormId = 1140;
  // Offsets from a timbre's base id.
  static constexpr int kProgramOffset = 0x00;  // bank x 128 + number
  static constexpr int kBusSelectOffset = 0x40;
  static constexpr int kDrumsOscMode = 2;

  CCombiTrackRoutingPageLayer(Z6200::IRemoteSynth* synth, std::string caption);

  // 0x2400 + 256t in a combination (target mode 0), 0x2300 + 256t in a multi setup (mode 4), -1 in
  // any other mode or for a timbre outside 0 to 15.
  int GetTimbreBaseId(int timbre) const;
  // Whether timbre t's "DKit" entry may be chosen.
  bool IsDrumKitEnabled(int timbre) const;

  void OnRefresh() override;
  void OnIdleRemoteSynthProgOSCModeChanged(Z6200::IRemoteSynth* synth, int oscMode) override;
  void OnIdleRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) override;
  void OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                        const Z6200::SOUNDINDEX& sound) override;
  void OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth, bool auditioning) override;
  void OnIdleSectionReinitialized(Z6200::ISection* section) override;
  void OnIdleSectionParamChanged(Z6200::ISection* section, int id) override;

  // Hands each bus-select list that has no enabling yet its timbre's flag, then brings the flags up
  // to date.
  void InitBusSelectDropdownList();
  // Every flag set, then cleared for each timbre whose program is not a drum program; a timbre
  // whose section is missing keeps "DKit".
  void UpdateBusSelectDropdownList();

private:
  bool m_drumKit[kTimbres];
};
