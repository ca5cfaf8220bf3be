#pragma once
// Test doubles of the stock-control tests: a journal that writes presses (bit 31) as "press v",
// frame strips whose frames tell themselves apart by colour, and a user who presses, drags and
// releases through the headless window system, so capture, routing and modifiers are real.

#include <cstdint>
#include <string>

#include "ControlFixtures.h"
#include "gui/window/HfcWindowSystemHeadless.h"

// X button numbers and keysyms of the injected input (the X headers' macros clash with gtest).
constexpr unsigned kButtonLeft = 1, kButtonRight = 3;
constexpr unsigned long kKeyShift = 0xFFE1, kKeyControl = 0xFFE3;

class StockJournal : public ControlJournal {
public:
  void OnHfcCtrlIntValueChanged(CHfcControl*, int v) override {
    if (v < 0)
      Add("press " + std::to_string(v & 0x7FFFFFFF));
    else
      Add("int " + std::to_string(v));
  }
  void OnHfcCtrlFloatValueChanged(CHfcControl*, float v) override { Add("float " + std::to_string(v)); }
  bool OnHfcCtrlMouseRButtonDown(CHfcControl*, int x, int y, int) override { return Add("right " + At(x, y)), false; }
  bool OnHfcCtrlDefaultIntValueRequired(CHfcControl*, int* value) override {
    Add("default?");
    if (!supplyDefault) return false;
    *value = defaultValue;
    return true;
  }
  // Hover moves reach a control before every press; most tests leave them out.
  bool OnHfcCtrlMouseMove(CHfcControl* c, int x, int y, int m) override {
    return logMoves ? ControlJournal::OnHfcCtrlMouseMove(c, x, y, m) : consumeMouse;
  }
  bool logMoves = false;
  bool supplyDefault = false;
  int defaultValue = 0;
};

// Frame k of a strip is filled with FrameColor(k).
inline uint32_t FrameColor(int k) { return 0xFF100000u | static_cast<uint32_t>(k + 1); }

class StockControlFixture : public ControlFixture {
protected:
  // A strip of `frames` frames of width x frameHeight.
  static void MakeStrip(CHfcBmp& strip, int width, int frameHeight, int frames) {
    ASSERT_TRUE(strip.Create(width, frameHeight * frames));
    CHfcOffscreenContext paint(&strip);
    for (int k = 0; k < frames; ++k) {
      paint.SetBrushColor(FrameColor(k));
      paint.FillRect(0, k * frameHeight, width, frameHeight);
    }
  }
  // The frame drawn at a point of the back buffer (from its colour), -1 for anything else.
  int FrameAt(int x, int y) {
    const uint32_t pixel = BackPixel(x, y);
    if ((pixel & 0x00FFFF00u) != 0x00100000u || (pixel & 0xFFu) == 0) return -1;
    return static_cast<int>(pixel & 0xFFu) - 1;
  }
  // The user's hand, in layer coordinates (the layer sits at 10, 20 in a window at 100, 200).
  void MoveTo(int x, int y) {
    system->InjectMotion(110 + x, 220 + y);
    loop.RunUntilIdle();
  }
  void Press(int x, int y) {
    MoveTo(x, y);
    system->InjectButton(kButtonLeft, true);
    loop.RunUntilIdle();
  }
  void Release() {
    system->InjectButton(kButtonLeft, false);
    loop.RunUntilIdle();
  }
  void Click(int x, int y) {
    Press(x, y);
    Release();
  }
  void RightClick(int x, int y) {
    MoveTo(x, y);
    system->InjectButton(kButtonRight, true);
    system->InjectButton(kButtonRight, false);
    loop.RunUntilIdle();
  }
  // Holds or lets go of a modifier key (kKeyShift gives shift, kKeyControl command).
  void Hold(unsigned long keysym, bool down) {
    system->InjectKey(keysym, down);
    loop.RunUntilIdle();
  }
  // A control redraws on the idle when it is dirty.
  static void Idle(CHfcControl& control, int ms = 16) { control.Idle(ms); }
  static std::vector<std::string> Take(StockJournal& journal) {
    std::vector<std::string> lines;
    lines.swap(journal.lines);
    return lines;
  }
  using Lines = std::vector<std::string>;
};
