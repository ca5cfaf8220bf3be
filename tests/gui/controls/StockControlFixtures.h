#pragma once
// Test doubles of the stock control tests: an owner that records what a control proposes (and,
// when asked, writes values back and applies list selections as a real owner does), bitmap
// strips whose frames tell themselves apart by colour, and mouse input that enters through the
// window as the system delivers it, so that routing, capture and release run for real.

#include <memory>
#include <string>
#include <vector>

#include "ControlFixtures.h"
#include "gui/CHfcBmp.h"
#include "gui/window/HfcInputEvents.h"

// The colour of frame f of a test strip.
inline uint32_t FrameColor(int f) { return 0xFF100000u | static_cast<uint32_t>(f); }

// A strip of `frames` frames of width x height, each filled with FrameColor(frame).
inline std::unique_ptr<CHfcBmp> MakeStrip(int frames, int width, int height) {
  auto strip = std::make_unique<CHfcBmp>();
  strip->Create(width, height * frames);
  CHfcOffscreenContext cells(strip.get());
  for (int f = 0; f < frames; ++f) {
    cells.SetBrushColor(FrameColor(f));
    cells.FillRect(0, f * height, width, height);
  }
  return strip;
}

// A bitmap of one colour.
inline std::unique_ptr<CHfcBmp> MakeFilled(int width, int height, uint32_t argb) {
  auto bmp = std::make_unique<CHfcBmp>();
  bmp->Create(width, height);
  CHfcOffscreenContext fill(bmp.get());
  fill.SetBrushColor(argb);
  fill.FillRect(0, 0, width, height);
  return bmp;
}

// The owner: records values, edits and events; the mouse offers only when logMouse is set.
class StockJournal : public ControlJournal {
public:
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int v) override {
    Add("int " + std::to_string(v));
    if (writeBack) control->SetIntValue(v, true);
  }
  bool OnHfcCtrlDefaultIntValueRequired(CHfcControl*, int* value) override {
    Add("default?");
    if (hasDefault) *value = defaultValue;
    return hasDefault;
  }
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* c, int x, int y, int m) override {
    return logMouse ? ControlJournal::OnHfcCtrlMouseLButtonDown(c, x, y, m) : consumeMouse;
  }
  bool OnHfcCtrlMouseMove(CHfcControl* c, int x, int y, int m) override {
    return logMouse ? ControlJournal::OnHfcCtrlMouseMove(c, x, y, m) : consumeMouse;
  }
  bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int x, int y, int) override {
    if (logMouse) Add("up " + At(x, y));
    return consumeMouse;
  }
  bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int x, int y, int) override {
    Add("double " + At(x, y));
    return consumeDouble;
  }
  bool OnHfcCtrlMouseRButtonDown(CHfcControl*, int x, int y, int) override {
    Add("right " + At(x, y));
    return consumeMouse;
  }
  bool OnHfcCtrlMouseRButtonUp(CHfcControl*, int x, int y, int) override {
    if (logMouse) Add("right up " + At(x, y));
    return consumeMouse;
  }
  bool OnHfcCtrlMouseLostCapture(CHfcControl*) override { return false; }

  bool writeBack = false;  // write each proposed value back, as a real owner does
  bool hasDefault = false;
  int defaultValue = 0;
  bool logMouse = false;
  bool consumeDouble = false;
};

// Mouse input in layer coordinates, entering through the window. The layer sits at (10, 20) in
// the window, and the window at (100, 200) on the screen.
class StockFixture : public ControlFixture {
protected:
  static constexpr int kLayerScreenX = 110, kLayerScreenY = 220;

  int Send(EHfcMouseKind kind, int button, int x, int y, int modifiers, int clicks = 1) {
    tagHfcMouseEvent event;
    event.kind = kind;
    event.window = systemWindow.get();
    event.x = x + 10;
    event.y = y + 20;
    event.screenX = x + kLayerScreenX;
    event.screenY = y + kLayerScreenY;
    event.button = button;
    event.modifiers = modifiers;
    event.clickCount = clicks;
    return window->OnSystemMouse(event);
  }
  // True when a control (or the layer) took the press.
  bool Press(int x, int y, int modifiers = 0) {
    return Send(EHfcMouseKind::kDown, 1, x, y, modifiers) == kHfcEventHandled;
  }
  bool DoubleClick(int x, int y, int modifiers = 0) {
    // The window counts a second click only once a first one armed it.
    Send(EHfcMouseKind::kUp, 1, x, y, modifiers);
    return Send(EHfcMouseKind::kDown, 1, x, y, modifiers, 2) == kHfcEventHandled;
  }
  void Drag(int x, int y, int modifiers = 0) { Send(EHfcMouseKind::kDragged, 0, x, y, modifiers); }
  void Release(int x, int y, int modifiers = 0) { Send(EHfcMouseKind::kUp, 1, x, y, modifiers); }
  bool RightPress(int x, int y, int modifiers = 0) {
    return Send(EHfcMouseKind::kDown, 2, x, y, modifiers) == kHfcEventHandled;
  }
  void RightRelease(int x, int y, int modifiers = 0) { Send(EHfcMouseKind::kUp, 2, x, y, modifiers); }
  CHfcMouse* Mouse() { return CHfcMouse::sm_pInstance; }
};
