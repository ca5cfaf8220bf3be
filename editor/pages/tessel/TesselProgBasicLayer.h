#pragma once
// The Tessel program's basic page. Target mode 3: scale, audio-input source, voice assign and
// unison of the program; the oscillator mode shows as the Tessel logo and is not edited here. The
// X-Y mode and hold switches and the three sub-pages (drum track, X-Y setup with the panel
// controllers, pads) edit the program play section (mode 2). No value rules of its own.
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/ProgEditLayer.h"

class TesselProgBasicLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);
  static constexpr Z6200::eMode kPlayMode = Z6200::eMode(2);
  static constexpr int kScaleIds[2] = {0x2300, 0x2301};
  static constexpr int kXYModeId = 0x1B0B;
  static constexpr int kXYHoldId = 0x1B0C;
  static constexpr int kSubPageForms[3] = {1035, 1080, 1038};

  explicit TesselProgBasicLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) override;

  // The mode a sub-page of the form edits in: the play section's for the three Tessel basic forms.
  static Z6200::eMode SubPageMode(int formId);

private:
  void CreateControls();
  void CreateSublevelTab();
};
