#pragma once
// The Tessel program play page. Target mode 2. An overview of the whole program as small panels
// (oscillators, mixer, filters with their response graphs, amplifier, envelopes, LFOs, modulation
// sequences, vocoder, EQ), a Plexa GE box and an effect box; a press on a panel opens the edit page
// and sub-page that edits what it shows. Below, the play mixer, tone adjust and Plexa RTC
// sub-pages. The graphs and the filter-type pictures are the page's own: it keeps them in step with
// the envelopes, the filters and the routing.
//
// The type pictures are strips of many states: a press on one would write 1 or 0 and change the
// sound, so such presses are dropped and the picture put back.
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/EditTabPageLayerBase.h"

class CHfcMouse;
class CProgToneAdjustTabPageLayer;
class XEControlContainer;

class TesselProgPlayLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(2);
  static constexpr Z6200::eMode kTesselMode = Z6200::eMode(3);

  // The page's display controls.
  static constexpr int kFilterAGraphId = 80220;
  static constexpr int kFilterBGraphId = 80221;
  static constexpr int kEGGraphIds[3] = {80222, 80223, 80239};
  static constexpr int kEGBases[3] = {0x2D00, 0x2E00, 0x2F00};
  static constexpr int kWaveIds[2] = {0x2600, 0x2700};
  static constexpr int kModIds[2] = {0x2601, 0x2701};
  static constexpr int kFilterTypeIds[2] = {0x2902, 0x2903};
  static constexpr int kRoutingId = 0x2900;
  static constexpr int kLinkId = 0x2901;
  static constexpr int kSubPageForms[3] = {1032, 1033, 1034};
  // Panel indexes of the Plexa GE and effect boxes.
  static constexpr int kPlexaPanel = 18;
  static constexpr int kEffectPanel = 19;

  explicit TesselProgPlayLayer(Z6200::IRemoteSynth* synth);

  // The parameter (or label control) id of a kind and index; -1 for an unknown kind.
  virtual int GetParamId(int kind, int index);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnCreate() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  // A refresh of a filter-type picture shows it; the routing decides whether it stays.
  void OnPostSynchronizeControlWithParam(CHfcControl* control, Z6200::ISection* section, int id) override;
  void OnIdleRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) override;
  void OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                        const Z6200::SOUNDINDEX& sound) override;
  void OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth, bool auditioning) override;
  void OnIdleSectionReinitialized(Z6200::ISection* section) override;
  void OnIdleSectionParamChanged(Z6200::ISection* section, int id) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;

  // The edit page and sub-page of the Tessel strip that a press on the panel opens, d pixels below
  // the panel's top.
  struct Target {
    int page, subPage;
  };
  static Target PressTarget(int panelIndex, int d);

  XEControlContainer* GetFilterPanel() const { return m_pFilterPanel; }
  CProgToneAdjustTabPageLayer* GetToneAdjustSubPage() const { return m_pToneAdjust; }

private:
  void CreateOverViewControls();
  void CreatePlexaGeNameBox();
  void CreateFxNameBox();
  void CreateSublevelTab();
  void UpdateOverViewControls();
  void UpdateEnvelopeGraphs();
  void UpdateFilterTypeSwitches();
  void UpdateFilterGraphA();
  void UpdateFilterGraphB();
  void UpdateTonAdjustSubTab();

  XEControlContainer* m_pFilterPanel = nullptr;          // owned by the page's container list
  CProgToneAdjustTabPageLayer* m_pToneAdjust = nullptr;  // owned by the sub-level strip
};
