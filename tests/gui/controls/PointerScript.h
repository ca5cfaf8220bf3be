#pragma once
// Scripted pointer and modifier input for control tests: presses, drags and releases are injected
// into the headless window system at layer coordinates, so they reach a control the way a user's
// would (through the layer's routing, then as captured input), and a listener that keeps the
// records a control proposes through OnHfcCtrlPtrValueChanged.

#include <optional>
#include <string>
#include <vector>

#include "ControlFixtures.h"

// After gtest: the X headers' macros would clash with its names.
#include <X11/keysym.h>

// The X server's button numbers.
constexpr unsigned kLeftButton = 1, kRightButton = 3;

template <typename Record>
class RecordJournal : public ControlJournal {
public:
  void OnHfcCtrlPtrValueChanged(CHfcControl*, void* record) override {
    records.push_back(*static_cast<const Record*>(record));
    Add("ptr");
  }
  bool OnHfcCtrlMouseRButtonDown(CHfcControl*, int x, int y, int) override { return Add("right " + At(x, y)), false; }
  bool OnHfcCtrlDefaultIntValueRequired(CHfcControl*, int* value) override {
    Add("default?");
    if (!defaultValue) return false;
    *value = *defaultValue;
    return true;
  }

  std::vector<Record> records;
  std::optional<int> defaultValue;
};

// An owner that, when asked to, applies every proposed record back, as a page would.
template <typename Record>
class ApplyingOwner : public RecordJournal<Record> {
public:
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* record) override {
    RecordJournal<Record>::OnHfcCtrlPtrValueChanged(control, record);
    if (apply) control->SetPtrValue(record, true);
  }
  bool apply = false;
};

class PointerScript : public ControlFixture {
protected:
  // The fixture's layer sits at (10, 20) in a window at (100, 200) on the screen.
  static constexpr int kLayerScreenX = 110, kLayerScreenY = 220;

  void MoveTo(int x, int y) {
    system->InjectMotion(kLayerScreenX + x, kLayerScreenY + y);
    Pump();
  }
  // Each press comes a second after the last, so two are never one double click.
  void Press(int x, int y, unsigned button = kLeftButton) {
    system->AdvanceTime(1000);
    MoveTo(x, y);
    system->InjectButton(button, true);
    Pump();
  }
  void Release(unsigned button = kLeftButton) {
    system->InjectButton(button, false);
    Pump();
  }
  void Click(int x, int y) {
    Press(x, y);
    Release();
  }
  // Two clicks in quick succession: a press, then a double click.
  void DoubleClick(int x, int y) {
    Click(x, y);
    system->InjectButton(kLeftButton, true);
    Release();
  }
  // Holds or lets go of a modifier key (XK_Shift_L shift, XK_Control_L command, XK_Alt_L option).
  void Hold(unsigned long keysym, bool down = true) {
    system->InjectKey(keysym, down);
    Pump();
  }
  void Pump() {
    while (loop.RunOnce()) {
    }
  }
  CHfcMouse* Mouse() { return CHfcMouse::sm_pInstance; }
  bool Holds(CHfcControl& control) { return Mouse()->GetCapture() == static_cast<CHfcMouseListener*>(&control); }
  // Redraws a control into the layer's back buffer.
  void Redraw(CHfcControl& control) { control.Update(true, false); }
};
