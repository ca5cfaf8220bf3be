#pragma once
// The octave chooser of the user all-notes scale: the 128-note keyboard picture with a red outline
// around the chosen octave. Octaves 0 to 9 are 49 pixels wide from the picture's left edge; octave
// 10 holds only the notes 120 to 127. A press always reports the octave under it, even the chosen
// one, so that the page can rebind its fields again; a drag reports each change of octave once.
// The control's value is the octave; the page sets it back after it has rebound its fields.
//
// Main (GUI) thread only.

#include "gui/controls/CHfcControl.h"

class XEOctaveSelector : public CHfcControl {
public:
  static constexpr const char* kKeyboardImage = "Image_Keyboard";
  static constexpr int kOctaveWidth = 49;
  static constexpr int kLastOctave = 10;
  static constexpr int kLastOctaveWidth = 37;
  static constexpr int kOutlineHeight = 26;
  // The picture lies this far in from the control's corner, on every side.
  static constexpr int kMargin = 2;
  static constexpr unsigned kOutlineColour = 0xFFFF0000u;

  XEOctaveSelector() = default;
  ~XEOctaveSelector() override;

  // At (x, y) in the owner's coordinates, as large as the keyboard picture plus the margins, value
  // 0 of 0..10, enabled. The background (may be null) is copied from (backgroundX, backgroundY)
  // under the whole control. False, and nothing created, without the keyboard picture.
  bool Create(int x, int y, CHfcBmp* background, int backgroundX, int backgroundY, int id);

  // The octave under a local x; left of the control counts as 0, right of it as 10.
  static int OctaveAt(int x);

  // Clipped to 0..10.
  void SetIntValue(int octave, bool redraw) override;
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // The window system turns a quick second press near the first into a double click; it is a press
  // all the same (two quick clicks may lie in neighbouring octaves).
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  void Draw(CHfcDrawContext* context) override;

private:
  CHfcBmp* mKeyboardImage = nullptr;  // the image cache's
  CHfcBmp* mBackground = nullptr;     // the owner's
  int mBackgroundX = 0, mBackgroundY = 0;
};
