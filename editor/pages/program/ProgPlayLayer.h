#pragma once
// The program play page, page 0 of the program strip (target mode 2): an overview of the whole
// program in panels (oscillator mode, pitch EG, drum track, multisamples, filters, EGs, LFOs, EQ,
// the Plexa GE and the effect chain), with the mixer, tone-adjust and Plexa RTC sub-tabs below.
// A press on a panel that no control takes opens, in program edit mode, the edit page and sub-tab
// of that panel.
//
// The overview's graphs, indicators and enabling are computed by the page from the program edit
// section: on a new sound, a reinitialisation, an audition, and whenever one of the parameters
// they are read from changes, wherever it was edited. Its multi-state pictures (waveforms, routing,
// filter types) only show their parameters: a press on one changes nothing.
//
// Main (GUI) thread only.

#include <list>
#include <vector>

#include "editor/shell/EditTabPageLayerBase.h"

class CProgToneAdjustTabPageLayer;
class XEControlContainer;

class ProgPlayLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(2);
  static constexpr Z6200::eMode kEditMode = Z6200::eMode(3);

  // The page's own control ids.
  static constexpr int kOscModeIndicatorId = 0x500000;
  static constexpr int kPitchEGGraphId = 0x500001;
  // + 15 x oscillator.
  static constexpr int kFilterAGraphId = 80220;
  static constexpr int kFilterBGraphId = 80221;
  static constexpr int kFilterEGGraphId = 80222;
  static constexpr int kAmpEGGraphId = 80223;
  static constexpr int kOscStride = 15;
  // The controls that belong to the second oscillator only.
  static constexpr int kOsc2FirstId = 80224;
  static constexpr int kOsc2EndId = 80239;

  static constexpr int kOscModeId = 0x0;
  static constexpr int kMultisampleSwitchIds[2][4] = {{0x300, 0x306, 0x30C, 0x312}, {0x1300, 0x1306, 0x130C, 0x1312}};
  static constexpr int kMultisampleBankIds[2][4] = {{0x301, 0x307, 0x30D, 0x313}, {0x1301, 0x1307, 0x130D, 0x1313}};
  static constexpr int kMultisampleIds[2][4] = {{0x302, 0x308, 0x30E, 0x314}, {0x1302, 0x1308, 0x130E, 0x1314}};
  static constexpr int kRoutingIds[2] = {0x700, 0x1700};
  static constexpr int kFilterTypeIds[2][2] = {{0x800, 0x900}, {0x1800, 0x1900}};
  static constexpr int kFilterFirstValueIds[2][2] = {{0x807, 0x907}, {0x1807, 0x1907}};
  static constexpr int kFilterSecondValueIds[2][2] = {{0x806, 0x906}, {0x1806, 0x1906}};
  static constexpr int kLFOWaveIds[2][2] = {{0x400, 0x500}, {0x1400, 0x1500}};
  static constexpr int kLFOFreqIds[2][2] = {{0x403, 0x503}, {0x1403, 0x1503}};
  // Envelope points 0-5; -1 where a point has no parameter. Oscillator 2: + 0x1000.
  static constexpr int kPitchLevelIds[6] = {0x100, 0x102, 0x104, -1, -1, 0x107};
  static constexpr int kPitchTimeIds[6] = {-1, 0x101, 0x103, 0x105, -1, 0x106};
  static constexpr int kFilterEGLevelIds[6] = {0xA00, 0xA02, 0xA04, 0xA06, 0xA06, 0xA08};
  static constexpr int kFilterEGTimeIds[6] = {-1, 0xA01, 0xA03, 0xA05, -1, 0xA07};
  static constexpr int kAmpEGLevelIds[6] = {0xD00, 0xD02, 0xD04, 0xD06, 0xD06, -1};
  static constexpr int kAmpEGTimeIds[6] = {-1, 0xD01, 0xD03, 0xD05, -1, 0xD07};
  static constexpr int kOsc2Offset = 0x1000;
  static constexpr int kSubPageForms[3] = {1032, 1033, 1034};

  // Panel ordinals (the containers' index).
  enum Panel : int {
    kPanelOscMode = 0,
    kPanelPitchEG = 1,
    kPanelDrumTrack = 2,
    kPanelMultisample = 3,  // + 4 x oscillator + row
    kPanelFilter = 11,      // + oscillator
    kPanelFilterEG = 13,
    kPanelAmpEG = 15,
    kPanelLFOs = 17,
    kPanelCommonLFO = 19,
    kPanelEQ = 20,
    kPanelPlexaGE = 21,
    kPanelEffects = 22,
  };

  explicit ProgPlayLayer(Z6200::IRemoteSynth* synth);

  // The effect box's ids: 0-2 effect types (insert index, master index, total), 3-5 their on/off,
  // 6 and 7 the label ids of the insert and second master on/off switches; -1 otherwise.
  virtual int GetParamId(int type, int index) const;

  bool OnCreate() override;
  // A full synchronisation shows every bound control: the filter-type pictures are placed again.
  bool Show(bool now) override;
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // A selector bound in program edit mode opens its browser there: in play mode its id names
  // another parameter.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  void OnIdleRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) override;
  void OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                        const Z6200::SOUNDINDEX& sound) override;
  void OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth, bool auditioning) override;
  void OnIdleSectionReinitialized(Z6200::ISection* section) override;
  void OnIdleSectionParamChanged(Z6200::ISection* section, int id) override;
  void OnIdleSectionParamPropsChanged(Z6200::ISection* section, int id) override;

  // The edit page and sub-tab a press at page point (x, y) opens: false outside every panel.
  bool FindClickTarget(int x, int y, int* page, int* subTab) const;
  CProgToneAdjustTabPageLayer* GetToneAdjustPage() const { return m_pToneAdjust; }
  const XEControlContainer* GetFilterPanel(int osc) const { return m_filterPanels[osc & 1]; }

private:
  // The parts of the overview the page computes itself.
  enum Part : unsigned {
    kPartOscMode = 1u << 0,
    kPartPitchEG = 1u << 1,
    kPartAmpEG = 1u << 2,
    kPartFilters = 1u << 3,
    kPartFilterEG = 1u << 4,
    kPartIndicators = 1u << 5,
    kPartAll = 0x3Fu,
  };

  void CreateOverViewControls();
  void CreatePlexaGeNameBox();
  void CreateFxNameBox();
  void CreateSublevelTab();
  void UpdateOverViewControls() { UpdateOverView(kPartAll); }
  void UpdateTonAdjustSubTab();
  void UpdateOverView(unsigned parts);
  // The parts that read the program edit parameter, 0 for none.
  static unsigned PartsReading(int id);
  // The page hears the program edit sections it reads without a control bound there.
  void ListenToOverviewSections();

  void UpdateEnvelope(int graphId, const int* levelIds, const int* timeIds, int offset, bool doubledLevels);
  void UpdateFilterGraphs(int osc, int oscMode);
  void UpdateTypeIndicators(int osc);
  int EditValue(int id);

  XEControlContainer* m_filterPanels[2] = {};
  CProgToneAdjustTabPageLayer* m_pToneAdjust = nullptr;  // owned by the sub-level strip
};
