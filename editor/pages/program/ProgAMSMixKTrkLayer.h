#pragma once
// The PCM program's AMS mixer and key-track page. Target mode 3. Each oscillator's two AMS mixers
// with their type as a list and as a picture; sub-pages hold the mixers' parameters (one per
// oscillator) and both keyboard tracks, whose three keys the page keeps in order whenever one of
// them changes, wherever it was edited. Oscillator 2's pictures apply only to two oscillators.
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/ProgEditLayer.h"

class ProgAMSMixKTrkLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);

  static constexpr int kOscModeId = 0x0;
  // Mixer k of oscillator o: type id and picture id at index 2 o + k.
  static constexpr int kTypeIds[4] = {0x1000, 0x1100, 0x2000, 0x2100};
  static constexpr int kPictureId = 0x10840;
  static constexpr const char* kPictureImage = "Image_AMSMixerType";
  static constexpr int kPictureFrames = 7;
  static constexpr int kKeyTrackIds[2][3] = {{0x1200, 0x1201, 0x1202}, {0x2200, 0x2201, 0x2202}};
  static constexpr int kSubPageForms[3] = {1058, 1059, 1060};

  explicit ProgAMSMixKTrkLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  void UpdateControlStatus() override;
  void OnSectionParamChanged(Z6200::ISection* section, int id) override;

private:
  void UpdateMixerType(int id);
  void ApplyKeyValueChange(int id, int value);
  void CraeteControls();
  void CreateSublevelTab();
};
