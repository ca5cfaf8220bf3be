// The front panel keyboard's generated tables: strips that tile the picture, every key drawn and
// hit where it lies.

#include <gtest/gtest.h>

#include <set>

#include "editor/main/FrontPanelKeyboardTables.h"

namespace {

// The remainder by 12 gives the place in the octave, with 0 for C: note 22 leaves 10 and is black,
// note 21 leaves 9 and is white.
bool IsBlack(int note) { return std::set<int>{1, 3, 6, 8, 10}.count(note % 12) != 0; }

TEST(FrontPanelKeyboard, StripsTileThePictureWithoutGaps) {
  EXPECT_EQ(kFrontPanelKeyStrips[0].left, 0);
  EXPECT_EQ(kFrontPanelKeyStrips[kFrontPanelKeyStripCount - 1].right, kFrontPanelKeyboardWidth);
  for (int s = 0; s < kFrontPanelKeyStripCount; ++s) {
    EXPECT_LT(kFrontPanelKeyStrips[s].left, kFrontPanelKeyStrips[s].right) << s;
    EXPECT_EQ(kFrontPanelKeyStrips[s].bottom, kFrontPanelKeyboardHeight) << s;
    if (s > 0) {
      EXPECT_EQ(kFrontPanelKeyStrips[s].left, kFrontPanelKeyStrips[s - 1].right) << s;
    }
  }
}

TEST(FrontPanelKeyboard, KeysUseTheirStripsWithOneBitEach) {
  // Index of the last white key passed, so a black key still sees the white key to its left.
  int white = -1;
  for (int i = 0; i < kFrontPanelKeyCount; ++i) {
    const tagHfcCtrlKeyboardNote& key = kFrontPanelKeyPairs[i];
    const int note = kFrontPanelLowestNote + i;
    if (IsBlack(note)) {
      // Neighbouring white keys share the strip between them, and a black key there lies wholly
      // inside it. Notes 21, 22 and 23 all use strip 1, with bits 2, 4 and 1, so one strip can
      // tell its three keys apart.
      EXPECT_EQ(key.strip1, white + 1) << note;
      EXPECT_EQ(key.strip2, -1) << note;
      EXPECT_EQ(key.bits, 4) << note;
      continue;
    }
    ++white;
    EXPECT_EQ(key.strip1, white) << note;
    EXPECT_EQ(key.strip2, white == 51 ? -1 : white + 1) << note;
    EXPECT_EQ(key.bits, white == 51 || white % 2 ? 1 : 2) << note;
  }
  EXPECT_EQ(white, 51);
}

TEST(FrontPanelKeyboard, HitMapFindsTheKeyUnderEveryPixel) {
  const std::uint8_t* map = FrontPanelKeyMap();
  // Every pixel holds a key.
  for (int i = 0; i < kFrontPanelKeyboardWidth * kFrontPanelKeyboardHeight; ++i) ASSERT_LT(map[i], kFrontPanelKeyCount);
  // The map is stored row by row and holds key indexes counted from the lowest note.
  auto at = [&](int x, int y) { return kFrontPanelLowestNote + map[y * kFrontPanelKeyboardWidth + x]; };
  struct Case {
    int x, y, note;
  } cases[] = {
      {0, 0, 21},     {10, 0, 21}, {11, 0, 22},  {18, 0, 22},  {19, 0, 23},    {675, 0, 108},
      {663, 46, 108}, {0, 47, 21}, {13, 60, 23}, {12, 69, 21}, {675, 69, 108}, {13 * 51, 50, 108},
  };
  // The cases sit on edges: in the top row note 22 covers pixels 11 to 18, and 675 and 69 are the
  // last column and row.
  for (const Case& c : cases) EXPECT_EQ(at(c.x, c.y), c.note) << c.x << "," << c.y;
  // Below the black keys pixel x lies on white key x / 13.
  int white = 0;
  for (int i = 0; i < kFrontPanelKeyCount; ++i) {
    if (IsBlack(kFrontPanelLowestNote + i)) continue;
    EXPECT_EQ(at(13 * white, 60), kFrontPanelLowestNote + i) << white;
    ++white;
  }
}

}  // namespace
