// The conversions of X input into the framework's terms: buttons, wheel, keys, click counts.

#include <gtest/gtest.h>

#include <X11/X.h>
#include <X11/keysym.h>

#include "gui/window/HfcXInput.h"

namespace {

// Checks stateless conversions from X codes to button, wheel and key values, then two trackers
// that remember earlier calls. Rows of the conversion tables stand alone, but the click and repeat
// tests feed one object a sequence, so each expected result there depends on the presses before
// it.
TEST(XInputTest, ButtonsAndWheel) {
  EXPECT_EQ(HfcXButtonToHfc(1), 1);  // left
  EXPECT_EQ(HfcXButtonToHfc(2), 3);  // middle
  EXPECT_EQ(HfcXButtonToHfc(3), 2);  // right
  EXPECT_EQ(HfcXButtonToHfc(4), 0);
  EXPECT_EQ(HfcXButtonToHfc(8), 0);
  struct Row {
    unsigned button;
    bool wheel;
    int axis;
    int delta;
  };
  for (const Row& row : {Row{4, true, 1, 1}, Row{5, true, 1, -1}, Row{6, true, 0, 1}, Row{7, true, 0, -1},
                         Row{1, false, 9, 9}, Row{8, false, 9, 9}}) {
    // No wheel row expects 9, so buttons 1 and 8 getting 9 back shows that a refused button leaves
    // both outputs untouched.
    int axis = 9, delta = 9;
    EXPECT_EQ(HfcXButtonToWheel(row.button, &axis, &delta), row.wheel) << row.button;
    EXPECT_EQ(axis, row.axis) << row.button;
    EXPECT_EQ(delta, row.delta) << row.button;
  }
}

TEST(XInputTest, KeysymsGiveCharacterAndKeyCode) {
  struct Row {
    unsigned long keysym;
    bool delivered;
    int character;
    int keyCode;
  };
  // Characters are signed 8-bit values: XK_eacute is 0xE9, or 233, and 233 - 256 gives -23. Return
  // and keypad Enter share character 13 but differ in key code, 0 against 13.
  const Row rows[] = {
      {XK_Left, true, 28, 37},         {XK_Right, true, 29, 39},   {XK_Up, true, 30, 38},     {XK_Down, true, 31, 40},
      {XK_BackSpace, true, 8, 8},      {XK_Delete, true, 127, 46}, {XK_Escape, true, 27, 27}, {XK_Return, true, 13, 0},
      {XK_KP_Enter, true, 13, 13},     {XK_a, true, 'a', 0},       {XK_A, true, 'A', 0},      {XK_space, true, ' ', 0},
      {XK_asciitilde, true, '~', 0},   {XK_KP_5, true, '5', 0},    {XK_Tab, true, 9, 0},      {XK_eacute, true, -23, 0},
      {XK_nobreakspace, true, -96, 0}, {XK_Shift_L, false, 0, 0},  {XK_F1, false, 0, 0},      {XK_Super_L, false, 0, 0},
  };
  for (const Row& row : rows) {
    int character = 99, keyCode = 99;
    EXPECT_EQ(HfcXKeysymToKey(row.keysym, &character, &keyCode), row.delivered) << row.keysym;
    if (!row.delivered) continue;
    EXPECT_EQ(character, row.character) << row.keysym;
    EXPECT_EQ(keyCode, row.keyCode) << row.keysym;
  }
}

TEST(XInputTest, ClickCountFollowsTimePlaceButtonAndWindow) {
  struct Row {
    unsigned long window;
    int button;
    int x;
    int y;
    uint32_t time;
    int count;
  };
  // The time limit runs from the previous press, not from the start of the series: the triple
  // click comes 500 ms after the first press but 100 ms after the second.
  const Row rows[] = {
      {1, 1, 10, 10, 1000, 1},  // first
      {1, 1, 12, 9, 1400, 2},   // 400 ms and 2 pixels away: a double click
      {1, 1, 10, 10, 1500, 3},  // and a triple
      {1, 1, 10, 10, 1901, 1},  // 401 ms later: a new series
      {1, 1, 15, 10, 2000, 1},  // 5 pixels away
      {1, 2, 15, 10, 2100, 1},  // another button
      {2, 2, 15, 10, 2200, 1},  // another window
      {2, 2, 15, 10, 2300, 2},
  };
  CHfcClickCounter counter;
  for (const Row& row : rows)
    EXPECT_EQ(counter.Press(row.window, row.button, row.x, row.y, row.time), row.count) << row.time;
  counter.Reset();
  EXPECT_EQ(counter.Press(2, 2, 15, 10, 2350), 1);  // the first press after a reset
  counter.Reset(1);                                 // another window lost the focus
  EXPECT_EQ(counter.Press(2, 2, 15, 10, 2360), 2);
  counter.Reset(2);  // this one did
  EXPECT_EQ(counter.Press(2, 2, 15, 10, 2370), 1);
  // Event times wrap around after 49 days.
  counter.Reset();
  counter.Press(1, 1, 0, 0, 0xFFFFFF00u);
  // In unsigned 32-bit arithmetic 0x00000010 - 0xFFFFFF00 is 0x110, or 272 ms, which is inside the
  // limit.
  EXPECT_EQ(counter.Press(1, 1, 0, 0, 0x00000010u), 2);
}

TEST(XInputTest, KeyPressOfAKeyAlreadyDownIsARepeat) {
  CHfcKeyRepeatTracker keys;
  EXPECT_EQ(keys.Press(38), EHfcKeyKind::kDown);
  EXPECT_EQ(keys.Press(38), EHfcKeyKind::kRepeat);
  EXPECT_EQ(keys.Press(39), EHfcKeyKind::kDown);
  // Release tells whether the key was down, so a second release gives false; key 39, still held,
  // plays no part.
  EXPECT_TRUE(keys.Release(38));
  EXPECT_FALSE(keys.Release(38));
  EXPECT_EQ(keys.Press(38), EHfcKeyKind::kDown);
}

}  // namespace
