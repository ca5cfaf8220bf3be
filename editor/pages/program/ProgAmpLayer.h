#pragma once
// The PCM program's amp page. Target mode 3. For each oscillator: drive, low boost, level and pan
// as value bars and the amp EG as an editable envelope; seven form sub-pages hold the rest of the
// amp and the program's equaliser (a program play parameter set, mode 2). The OSC2 column applies
// only to a program with two oscillators; the key-track break points are put back in order
// whenever one of them changes, wherever it was edited.
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/ProgEditLayer.h"

class XEControlCreater;

class ProgAmpLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);

  static constexpr int kOscModeId = 0x0;
  static constexpr int kAmpEGId = 0x19200;  // + oscillator
  static constexpr int kBarIds[2][4] = {{0xC01, 0xC05, 0xC00, 0xF00}, {0x1C01, 0x1C05, 0x1C00, 0x1F00}};
  static constexpr int kOsc2StatusIds[5] = {0x19201, 0x1C01, 0x1C05, 0x1C00, 0x1F00};
  static constexpr int kKeyTrackIds[2][3] = {{0xE00, 0xE01, 0xE02}, {0x1E00, 0x1E01, 0x1E02}};
  static constexpr int kSubPageForms[7] = {1067, 1068, 1069, 1070, 1071, 1072, 1073};
  static constexpr int kEQSubPage = 6;  // edits the program play section
  // Column adjustments per oscillator, in pixels, as on the filter page.
  static constexpr int kPreX[2] = {0, 1};
  static constexpr int kPostX[2] = {2, 1};

  explicit ProgAmpLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  void UpdateControlStatus() override;
  void OnSectionParamChanged(Z6200::ISection* section, int id) override;

private:
  void CreateControls();
  void CreateSublevelTab();
  void CreateAmp1EGControl(int x, int y, XEControlCreater& creater);
  void CreateAmp2EGControl(int x, int y, XEControlCreater& creater);
  void CreateAmpEGControl(int osc, int x, int y, XEControlCreater& creater);
  void ApplyKeyValueChange(int id, int value);
};
