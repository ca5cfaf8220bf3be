#pragma once
// The settings window on screen: three panes behind tabs (audio, MIDI, options) that draw the
// window's controls and turn clicks into control hits; pop-ups open their menus. The close box
// hides the window without applying or restoring anything. Main thread.

#include <memory>

#include "gui/window/CHfcWindow.h"
#include "host/app/SettingsWindow.h"

class CSettingsPanelLayer;

class CSettingsWindowView : public CHfcWindow {
public:
  static constexpr int kWidth = 470;
  static constexpr int kHeight = 290;

  explicit CSettingsWindowView(CSettingsWindow& window);
  ~CSettingsWindowView() override;

  bool CreateSettingsWindow();
  // Draws the controls as they are now.
  void Redraw();
  // The screen rectangle of a control (window coordinates), for tests that click it; false when
  // it is not on the visible pane.
  bool ControlRect(const SControlId& id, tagHfcRect* rect) const;
  bool TabRect(int pane, tagHfcRect* rect) const;

  bool OnClose() override;
  void OnPostDestroy() override {}

private:
  CSettingsWindow& m_window;
  std::unique_ptr<CSettingsPanelLayer> m_panel;
};
