#pragma once
// The controller assignments of Global mode: the PLEXA on/off, latch and scene switches, the eight
// real-time switches and sliders, the eight pads (a note or a controller each), the X-Y axes, and
// the foot switch, foot pedal and their polarities. Every selector and list is bound to the global
// section; a selector's press opens the parameter browser for its parameter. Each group's controls
// also belong to the group's body, so that the group shows and hides as one. It carries the dump
// switch. Target mode 6.
//
// Main (GUI) thread only.

#include "editor/pages/global/GlobalPageLayerBase.h"

class GlobalControllersLayer : public GlobalPageLayerBase {
public:
  static constexpr int kSelectorKind = 12;  // a choice from the parameter's list
  static constexpr int kSelectorStyle = 13, kFootSelectorStyle = 8;
  static constexpr int kSelectorX = 80, kFootControlX = 120;

  explicit GlobalControllersLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  void OnPostSynchronizeControlWithParam(CHfcControl*, Z6200::ISection*, int) override {}
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;

private:
  void CreateSetupControls();
};
