#pragma once
// The input side of the window event tests: the same sequences go to the headless window system
// as injected input, or to an X server through XTest, chosen by J7_WINDOW_BACKEND=x11.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/window/IHfcWindowSystem.h"
#include "platform/RunLoop.h"

class InputDriver {
public:
  virtual ~InputDriver() = default;

  // The headless driver, or the X11 one when the environment asks for it; null (with the reason)
  // when X11 was asked for and no display or no XTest is there.
  static std::unique_ptr<InputDriver> Make(RunLoop* loop, std::string* whyNot);

  virtual IHfcWindowSystem* System() = 0;
  virtual void Move(int screenX, int screenY) = 0;
  virtual void Button(unsigned xButton, bool press) = 0;
  // False when the keyboard has no key for the keysym.
  virtual bool Key(unsigned long keysym, bool press) = 0;
  // Presses a key and holds it until the server repeats it (done() tells); the caller releases it.
  virtual bool HoldKey(unsigned long keysym, const std::function<bool()>& repeated) = 0;
  // The user's request to close a top-level window, as a window manager sends it.
  virtual void Close(IHfcSystemWindow* window) = 0;
  // Moves the event clock; false where it cannot (a real server's clock).
  virtual bool AdvanceTime(uint32_t ms) = 0;
  // The RGB of a window's pixels as the screen shows them, row by row.
  virtual std::vector<uint32_t> ScreenRgb(IHfcSystemWindow* window, int width, int height) = 0;
  // The RGB of a screen pixel.
  virtual uint32_t ScreenRgbAt(int screenX, int screenY) = 0;
  // Runs the loop until done(), or until a minute has passed without it; returns done().
  virtual bool Pump(const std::function<bool()>& done) = 0;
  // Dispatches every event that the input sent so far has caused, and what handling those caused
  // in turn: input still on its way cannot reach what the test does next.
  virtual void Drain() = 0;
};
