#pragma once
// The Tessel program's pitch page. Target mode 3. Both oscillators, the three-source mixer, pitch,
// portamento and the eight virtual patches. OSC1's two wave-dependent controls are named by the
// wave and modulation type, and the OSC Mod and Audio In lists apply only to some waves; the page
// follows those two parameters from the section's notification itself, before the idle replay
// refreshes the bound controls. Which of control 2's bar and the VTRX wave selector shows (they
// share one spot) is the section's hidden flags, never the page.
//
// Main (GUI) thread only.

#include <list>
#include <string>

#include "editor/shell/ProgEditLayer.h"

class CXBCtrlHorizontalValueBar;
class XEDropdownList;
class XESoundSelector;
class XEStaticText;

class TesselProgPitchLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);

  static constexpr int kWaveId = 0x2600;
  static constexpr int kModTypeId = 0x2601;
  static constexpr int kAudioInId = 0x2602;
  static constexpr int kControl1Id = 0x2603;
  static constexpr int kControl2Id = 0x2604;
  static constexpr int kVTRXWaveId = static_cast<int>(0xFC000000u);
  static constexpr int kWaveVTRX = 6;
  static constexpr int kWaveAudioIn = 7;
  // What a wave or modulation type without a name shows.
  static constexpr const char* kNoLabel = "---";

  explicit TesselProgPitchLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  void OnSectionReinitialized(Z6200::ISection* section) override;
  void OnSectionParamChanged(Z6200::ISection* section, int id) override;

  // The names of OSC1's controls 1 and 2 for a wave (0-7) and modulation type (0-3); kNoLabel
  // outside them.
  static std::string GetCtrl1Label(int wave, int modType);
  static std::string GetCtrl2Label(int wave, int modType);

  XEStaticText* GetCtrl1NameLabel() const { return m_pCtrl1Label; }
  XEStaticText* GetCtrl2NameLabel() const { return m_pCtrl2Label; }
  XESoundSelector* GetVTRXSelector() const { return m_pVTRXSelector; }
  XEDropdownList* GetOSCModList() const { return m_pOSCModList; }
  XEDropdownList* GetAudioInList() const { return m_pAudioInList; }

private:
  void CreateSetupControls();
  void UpdateControls(int id);
  void UpdateOSCMod();
  void UpdateOSCCtrlLabel();
  void UpdateAudioInDropDownList();

  XEStaticText* m_pCtrl1Label = nullptr;
  XEStaticText* m_pCtrl2Label = nullptr;
  XESoundSelector* m_pVTRXSelector = nullptr;
  CXBCtrlHorizontalValueBar* m_pCtrl1Bar = nullptr;
  CXBCtrlHorizontalValueBar* m_pCtrl2Bar = nullptr;
  XEDropdownList* m_pOSCModList = nullptr;
  XEDropdownList* m_pAudioInList = nullptr;
};
