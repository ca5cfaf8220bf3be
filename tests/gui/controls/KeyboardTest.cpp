// The keyboard control on a small table-driven keyboard: note messages light strips, glides
// report on before off, and only the strips that changed reach the window.

#include <array>

#include "StockControlFixture.h"
#include "gui/controls/CHfcCtrlKeyboard.h"

namespace {

// Five notes from 60 (C, C#, D, D#, E) on a 32 x 16 keyboard at (20, 30). White keys are 10 wide,
// black keys 6 wide in the upper 10 rows; columns 30 and 31 hold no key. Strips are cut so that
// each holds at most one key of each bit: C bit 1, C# bit 4, D bit 2, D# bit 4, E bit 1.
class Keyboard : public StockControlFixture {
protected:
  static constexpr int kWidth = 32, kHeight = 16;

  void SetUp() override {
    StockControlFixture::SetUp();
    MakeStrip(pictures, kWidth, kHeight, 8);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint8_t note = x < 30 ? static_cast<uint8_t>(2 * (x / 10)) : 255;
        if (y < 10 && x >= 7 && x < 13) note = 1;
        if (y < 10 && x >= 17 && x < 23) note = 3;
        map[static_cast<size_t>(x + y * kWidth)] = note;
      }
    tagHfcCtrlKeyboardParam param;
    param.x = 20;
    param.y = 30;
    param.m_pBmpKeys = &pictures;
    param.noteCount = 5;
    param.stripCount = 4;
    param.strips = strips;
    param.notes = notes;
    param.keyMap = map.data();
    param.baseNote = 60;
    ASSERT_TRUE(keyboard.Create(&param, 1, 2));
    keyboard.m_pListener = &listener;
    layer->AddControl(&keyboard, false);
    keyboard.Show(true);
    keyboard.Update(true, false);
  }
  // The picture each strip shows, read from the back buffer.
  std::vector<int> Pictures() {
    std::vector<int> shown;
    for (const tagHfcRect& strip : strips) shown.push_back(FrameAt(20 + strip.left, 30 + 12));
    return shown;
  }
  void Note(int value) { keyboard.SetIntValue(value, true); }

  const tagHfcRect strips[4] = {{0, 0, 10, 16}, {10, 0, 15, 16}, {15, 0, 20, 16}, {20, 0, 30, 16}};
  const tagHfcCtrlKeyboardNote notes[5] = {{0, -1, 1, 0}, {0, 1, 4, 0}, {1, 2, 2, 0}, {2, 3, 4, 0}, {3, -1, 1, 0}};
  std::array<uint8_t, kWidth * kHeight> map{};
  CHfcBmp pictures;
  CHfcCtrlKeyboard keyboard;
  StockJournal listener;
};

constexpr int kOn = static_cast<int>(0x80000000u);

TEST_F(Keyboard, NoteMessagesLightAndClearStrips) {
  EXPECT_EQ(keyboard.GetHeight(), 16);  // the bitmap's height / 8
  EXPECT_EQ(Pictures(), (std::vector<int>{0, 0, 0, 0}));
  Note(60 | kOn);
  Note(61 | kOn);
  keyboard.Update(false, false);
  EXPECT_EQ(Pictures(), (std::vector<int>{5, 4, 0, 0}));
  Note(60);
  keyboard.Update(false, false);
  EXPECT_EQ(Pictures(), (std::vector<int>{4, 4, 0, 0}));
  Note(62 | kOn);
  Note(63 | kOn);
  keyboard.Update(false, false);
  EXPECT_EQ(Pictures(), (std::vector<int>{4, 6, 6, 4}));
  // Outside the keyboard's notes: nothing changes, nothing is marked for drawing.
  for (int value : {59 | kOn, 65 | kOn, 59, 65, 0, kOn}) Note(value);
  EXPECT_FALSE(keyboard.IsDirty());
  EXPECT_EQ(keyboard.GetStripState(0), 4u);
}

TEST_F(Keyboard, OnlyChangedStripsReachTheWindow) {
  window->updates.clear();
  keyboard.Update(false, true);
  EXPECT_TRUE(window->updates.empty());  // nothing changed
  Note(62 | kOn);
  keyboard.Update(false, true);
  ASSERT_EQ(window->updates.size(), 1u);
  const tagHfcRect& span = window->updates.back();  // window coordinates: layer at (10, 20)
  EXPECT_EQ((std::vector<int>{span.left, span.top, span.right, span.bottom}),
            (std::vector<int>{10 + 20 + 10, 20 + 30, 10 + 20 + 20, 20 + 30 + 16}));
  keyboard.Update(true, true);
  const tagHfcRect& all = window->updates.back();
  EXPECT_EQ((std::vector<int>{all.left, all.right}), (std::vector<int>{30, 60}));  // the strips' full width
  EXPECT_EQ(window->updates.size(), 2u);
}

TEST_F(Keyboard, GlideReportsTheNewNoteBeforeTheOldOne) {
  Press(20 + 2, 30 + 12);    // C
  MoveTo(20 + 3, 30 + 13);   // still C: nothing
  MoveTo(20 + 9, 30 + 5);    // C#
  MoveTo(20 + 15, 30 + 12);  // D
  Release();
  EXPECT_EQ(Take(listener),
            (Lines{"down 2,12", "begin", "press 60", "press 61", "int 60", "press 62", "int 61", "int 62", "end"}));
  EXPECT_EQ(Pictures(), (std::vector<int>{0, 0, 0, 0}));  // the mouse lights nothing itself
}

TEST_F(Keyboard, GlidingOffTheKeysStopsTheNoteAndBackOnStartsOne) {
  Press(20 + 25, 30 + 12);   // E
  MoveTo(20 + 31, 30 + 12);  // no key
  MoveTo(20 + 40, 30 + 12);  // outside the control
  MoveTo(20 + 25, 30 + 2);   // E again
  Release();
  EXPECT_EQ(Take(listener), (Lines{"down 25,12", "begin", "press 64", "int 64", "press 64", "int 64", "end"}));
}

TEST_F(Keyboard, PressWithoutAKeyCapturesAndStillEndsTheEdit) {
  Press(20 + 31, 30 + 3);
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), &keyboard);
  Release();
  EXPECT_EQ(Take(listener), (Lines{"down 31,3", "end"}));
  EXPECT_EQ(keyboard.GetNoteByPosition(31, 3), -1);
  EXPECT_EQ(keyboard.GetNoteByPosition(-1, 3), -1);
  EXPECT_EQ(keyboard.GetNoteByPosition(19, 9), 3);
  listener.consumeMouse = true;
  Press(20 + 2, 30 + 12);
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
  Release();
}

TEST_F(Keyboard, CreateNeedsARecordAndTheKeyBitmap) {
  CHfcCtrlKeyboard other;
  EXPECT_FALSE(other.Create(nullptr, 1, 2));
  tagHfcCtrlKeyboardParam param;
  EXPECT_FALSE(other.Create(&param, 1, 2));
  EXPECT_FALSE(other.IsCreated());
  keyboard.Destroy();
  EXPECT_FALSE(keyboard.IsCreated());
  keyboard.Update(true, true);  // no strips left to draw
}

}  // namespace
