#pragma once
// The key strip of the drum-kit page: the 128-note keyboard picture with a red arrow above the key
// being edited. Octaves are 49 pixels wide from the picture's left edge, starting on C. The strip
// only shows the key the page gives it: a press offers itself to the listener and otherwise just
// holds the mouse until the release; no key is taken from where the press landed.
//
// Main (GUI) thread only.

#include "gui/controls/CHfcControl.h"

class XEKeySelector : public CHfcControl {
public:
  static constexpr const char* kKeyboardImage = "Image_Keyboard";
  static constexpr const char* kArrowImage = "Image_RedArrow_Down";
  static constexpr int kOctaveWidth = 49;
  // The keyboard lies this far right of the control's left edge and one pixel below the arrow.
  static constexpr int kKeyboardInset = 2;
  // The middle of each semitone of an octave, C to B, from the octave's left edge.
  static constexpr int kSemitoneCentre[12] = {4, 8, 11, 15, 20, 25, 29, 32, 36, 39, 43, 48};
  // The arrow's left edge lies this far left of its key's middle.
  static constexpr int kArrowHalf = 3;

  XEKeySelector() = default;
  ~XEKeySelector() override;

  // At (x, y) in the owner's coordinates, keyboard width + 4 wide and keyboard height + arrow height
  // + 1 high, value 0 of 0..127, enabled. The background (may be null) is copied from
  // (backgroundX, backgroundY) under the whole control. False, and nothing created, without the
  // keyboard picture.
  bool Create(int x, int y, CHfcBmp* background, int backgroundX, int backgroundY, int id);

  // The arrow's left edge for a key 0..127, relative to the control's left edge.
  static int ArrowOffset(int key);

  // Stored as given: the page gives keys 0..127 only.
  void SetIntValue(int key, bool redraw) override;
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  void Draw(CHfcDrawContext* context) override;

private:
  CHfcBmp* mKeyboardImage = nullptr;  // the image cache's
  CHfcBmp* mArrowImage = nullptr;     // the image cache's; may be missing
  CHfcBmp* mBackground = nullptr;     // the owner's
  int mBackgroundX = 0, mBackgroundY = 0;
};
