#pragma once
// A row of eight lamps that shows which of eight scenes (0..7) is selected; a click on a lamp
// selects its scene. The scene is the control's int value. The lamp picture is the image
// "SceneSelectIndicator" of the editor's image cache: one 20 x 10 lamp, lit above unlit.
//
// Main (GUI) thread only.

#include "gui/controls/CHfcControl.h"

class CHfcCtrlSceneSelect : public CHfcControl {
public:
  static constexpr int kScenes = 8;
  static constexpr int kWidth = 176, kHeight = 10;
  static constexpr int kLampWidth = 20, kLampPitch = 22;
  static constexpr const char* kImageName = "SceneSelectIndicator";

  CHfcCtrlSceneSelect() = default;
  ~CHfcCtrlSceneSelect() override;

  // False when the lamp picture cannot be loaded. Created and enabled, hidden until shown.
  bool Create(int x, int y, int id1, int id2);
  void Initialize() override { m_pLampBmp = nullptr; }
  void Destroy() override;

  void GetSwitchRect(int lamp, tagHfcRect& rect) const;
  // Clamped to the range; marks dirty (with redraw) only on a change.
  void SetIntValue(int value, bool redraw) override;
  void Draw(CHfcDrawContext* context) override;
  // A press on an unlit lamp selects it, tells the listener and is consumed; anything else is not.
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // Moves go to the listener, also while disabled.
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;

private:
  CHfcBmp* m_pLampBmp = nullptr;  // owned by the image cache
};
