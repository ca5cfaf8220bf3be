#pragma once
// The PCM program's pitch page. Target mode 3. The four multisample layers of each oscillator (on,
// bank, multisample) and the pitch EG as an editable envelope; six form sub-pages hold the layer,
// pitch, frequency and pitch EG settings. The multisample selectors open the drum-kit browser when
// the program plays drums as the page is built, the multisample browser otherwise; the kind stays
// as built (the browser itself asks the oscillator mode when it opens).
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/ProgEditLayer.h"

class XEControlCreater;

class ProgPitchLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);

  static constexpr int kOscModeId = 0x0;
  static constexpr int kPitchEGId = 0x10000;
  // Layer row i of oscillator o: the id + 6 i + 0x1000 o.
  static constexpr int kLayerOnId = 0x300;
  static constexpr int kBankId = 0x301;
  static constexpr int kMultisampleId = 0x302;
  static constexpr int kLayerStep = 6;
  static constexpr int kOsc2Offset = 0x1000;
  // Selector kinds: the drum-kit and the multisample browser.
  static constexpr int kDrumKitSelector = 0;
  static constexpr int kMultisampleSelector = 3;
  static constexpr int kSubPageForms[6] = {1039, 1042, 1040, 1043, 1041, 1044};

  explicit ProgPitchLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  void UpdateControlStatus() override {}

private:
  void CreateControls();
  void CreateSublevelTab();
  void CreatePitchEGControl(int x, int y, XEControlCreater& creater);
};
