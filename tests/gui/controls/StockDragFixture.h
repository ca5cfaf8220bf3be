#pragma once
// What the list, knob, wheel, slide switch and scroll bar tests add to the stock-control
// fixture: an owner that can write proposed values back (as a real owner does) and answer double
// clicks, a plain bitmap of one colour, and mouse events with their modifier mask handed to the
// window as the system delivers them, so routing, capture and release run for real.

#include <memory>

#include "StockControlFixture.h"
#include "gui/window/HfcInputEvents.h"

// A bitmap of one colour.
inline std::unique_ptr<CHfcBmp> MakeFilled(int width, int height, uint32_t argb) {
  auto bmp = std::make_unique<CHfcBmp>();
  bmp->Create(width, height);
  CHfcOffscreenContext fill(bmp.get());
  fill.SetBrushColor(argb);
  fill.FillRect(0, 0, width, height);
  return bmp;
}

// The owner; presses and releases are offered silently unless logged.
class OwnerJournal : public StockJournal {
public:
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int v) override {
    StockJournal::OnHfcCtrlIntValueChanged(control, v);
    if (writeBack) control->SetIntValue(v, true);
  }
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* c, int x, int y, int m) override {
    return logPresses ? ControlJournal::OnHfcCtrlMouseLButtonDown(c, x, y, m) : consumeMouse;
  }
  bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int x, int y, int) override {
    if (logPresses) Add("up " + At(x, y));
    return consumeMouse;
  }
  bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int x, int y, int) override {
    Add("double " + At(x, y));
    return consumeDouble;
  }

  bool writeBack = false;  // write each proposed value back
  bool logPresses = false;
  bool consumeDouble = false;
};

// Mouse events in layer coordinates (the layer sits at (10, 20) in a window at (100, 200)).
class StockDragFixture : public StockControlFixture {
protected:
  int Send(EHfcMouseKind kind, int button, int x, int y, int modifiers, int clicks = 1) {
    tagHfcMouseEvent event;
    event.kind = kind;
    event.window = systemWindow.get();
    event.x = x + 10;
    event.y = y + 20;
    event.screenX = x + 110;
    event.screenY = y + 220;
    event.button = button;
    event.modifiers = modifiers;
    event.clickCount = clicks;
    return window->OnSystemMouse(event);
  }
  // True when a control (or the layer) took the press.
  bool Down(int x, int y, int modifiers = 0) {
    return Send(EHfcMouseKind::kDown, 1, x, y, modifiers) == kHfcEventHandled;
  }
  // A second click; the window counts it only once a first press armed it.
  bool DoubleClick(int x, int y, int modifiers = 0) {
    Send(EHfcMouseKind::kUp, 1, x, y, modifiers);
    return Send(EHfcMouseKind::kDown, 1, x, y, modifiers, 2) == kHfcEventHandled;
  }
  void Drag(int x, int y, int modifiers = 0) { Send(EHfcMouseKind::kDragged, 0, x, y, modifiers); }
  void Up(int x, int y, int modifiers = 0) { Send(EHfcMouseKind::kUp, 1, x, y, modifiers); }
  bool RightDown(int x, int y, int modifiers = 0) {
    return Send(EHfcMouseKind::kDown, 2, x, y, modifiers) == kHfcEventHandled;
  }
  void RightUp(int x, int y, int modifiers = 0) { Send(EHfcMouseKind::kUp, 2, x, y, modifiers); }
  CHfcMouse* Mouse() { return CHfcMouse::sm_pInstance; }
};
