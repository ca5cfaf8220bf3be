#pragma once
// Shared test doubles of the control tests: a listener that records what controls report, a
// clock the drag-speed queries read, and a window with one layer for controls to live in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlyphCells.h"
#include "WindowFixtures.h"
#include "gui/controls/CHfcControl.h"
#include "gui/window/CHfcKeyFocus.h"

// Records the control listener's traffic as short lines; answers as told.
class ControlJournal : public CHfcControlListener {
public:
  void OnHfcCtrlIntValueChanged(CHfcControl*, int v) override { Add("int " + std::to_string(v)); }
  void OnHfcCtrlPtrValueChanged(CHfcControl*, void* p) override { Add(std::string("text ") + static_cast<char*>(p)); }
  void OnHfcCtrlBeginEdit(CHfcControl*) override { Add("begin"); }
  void OnHfcCtrlEndEdit(CHfcControl*) override { Add("end"); }
  bool OnHfcCtrlMouseLButtonDown(CHfcControl*, int x, int y, int) override {
    return Add("down " + At(x, y)), consumeMouse;
  }
  bool OnHfcCtrlMouseLButtonLongDown(CHfcControl*, int, int, int) override { return Add("long"), false; }
  bool OnHfcCtrlMouseMove(CHfcControl*, int x, int y, int) override { return Add("move " + At(x, y)), consumeMouse; }
  bool OnHfcCtrlMouseLostCapture(CHfcControl*) override { return Add("lost capture"), false; }
  void OnHfcCtrlKeySetFocus(CHfcControl*) override { Add("focus"); }
  void OnHfcCtrlKeyLostFocus(CHfcControl*) override { Add("lost focus"); }
  bool OnHfcCtrlKeyDown(CHfcControl*, int c, int, int) override { return Add("key " + std::to_string(c)), consumeKeys; }
  bool OnHfcCtrlKeyChar(CHfcControl*, int c) override { return Add("char " + std::to_string(c)), consumeKeys; }

  void Add(const std::string& line) { lines.push_back(line); }
  std::vector<std::string> lines;
  bool consumeMouse = false, consumeKeys = false;
};

// A control type with a settable clock.
template <typename Base>
class Clocked : public Base {
public:
  uint32_t now = 100000;

protected:
  uint32_t CurrentTimeMs() const override { return now; }
};

// A window with one shown 200 x 100 layer at (10, 20), and the key object.
class ControlFixture : public WindowFixture {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    ASSERT_TRUE(CHfcKey::Initialize());
    layer = AddShownLayer("layer", 10, 20, 200, 100);
  }
  void TearDown() override {
    while (CHfcKey::Uninitialize()) {
    }
    WindowFixture::TearDown();
  }
  // A key press as the window's key-focus object delivers it (down, then char when printable).
  void Key(int character, int modifiers = 0) {
    tagHfcKeyEvent event;
    event.character = character;
    event.modifiers = modifiers;
    window->GetKeyFocus()->OnHostKey(event);
  }
  // Gives the control the window's key focus and lets the system confirm it.
  void Focus(CHfcControl& control, int index = 0) {
    control.SetFocus(index);
    while (loop.RunOnce()) {
    }
  }
  uint32_t BackPixel(int x, int y) { return layer->GetBackBuffer()->GetBmp()->GetPixel(x, y); }

  RecordingLayer* layer = nullptr;
};
