#pragma once
// The PCM program's basic page. Target mode 3. The oscillator mode, the X-Y mode switches (program
// play parameters, mode 2), the scale, the half-damper switch and the key zones of both
// oscillators and of the hold range, shown as text fields and as zone bars over a keyboard. A key
// edit, from a field or a bar, never crosses the other end of its zone; the bars follow the keys
// wherever they were changed. The OSC2 zone applies only to a program with two oscillators.
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/ProgEditLayer.h"

class Z62ZoneSlopeBar;

class ProgBasicLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);
  static constexpr Z6200::eMode kPlayMode = Z6200::eMode(2);

  static constexpr int kOscModeId = 0x0;
  static constexpr int kXYModeId = 0x1B0B;  // mode 2
  static constexpr int kXYHoldId = 0x1B0C;  // mode 2
  static constexpr int kHoldId = 0x1;
  static constexpr int kHalfDamperId = 0xC;
  static constexpr int kScaleIds[3] = {0xF, 0x10, 0x11};
  // Per zone row (OSC1, OSC2, hold): the bottom and top keys.
  static constexpr int kBottomIds[3] = {0x12, 0x14, 0xD};
  static constexpr int kTopIds[3] = {0x13, 0x15, 0xE};
  // The zone bars' own ids: + row.
  static constexpr int kZoneBarId = 0x40000;
  static constexpr int kZoneBarWidth = 525;
  static constexpr int kSubPageForms[4] = {1024, 1035, 1036, 1038};
  static constexpr const char* kKeyboardImage = "Image_Keyboard";
  static constexpr int kKeyboardX = 276, kKeyboardY = 97;

  explicit ProgBasicLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  bool OnDestroy() override;
  void OnPostDrawBackground(CHfcOffscreenContext* context) override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) override;
  void OnPostSynchronizeControlWithParam(CHfcControl* control, Z6200::ISection* section, int id) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  void UpdateControlStatus() override;

  Z62ZoneSlopeBar* GetZoneBar(int row) const;

private:
  void CreateControls();
  void CreateKeyZoneControls();
  void CreateSublevelTab();
  void ApplyKeyValueChange(int id, int value);
  void UpdateOSCModeSelector();
  // The key typed text stands for: a note number from 1 to 127 as it is, anything else (0 too) read
  // by the parameter's converter. False when the parameter has no description.
  bool TypedKey(int id, const char* text, int* key);

  Z62ZoneSlopeBar* m_zoneBars[3] = {};
};
