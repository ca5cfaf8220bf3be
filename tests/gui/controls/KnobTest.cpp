// The knobs: the three drags (linear with its snap to the step grid and unclamped accumulator,
// absolute circular with the gap split and pinning, relative circular), the press and release
// protocol with the owner, the frame shown for a value, the amount knob's arcs and the select
// knob's positions.

#include <cmath>
#include <numbers>

#include "StockDragFixture.h"
#include "gui/controls/CHfcCtrlAmtKnob.h"
#include "gui/controls/CHfcCtrlKnob.h"
#include "gui/controls/CHfcCtrlSelectKnob.h"

namespace {

constexpr int kKnobX = 20, kKnobY = 10;  // the knob's place in the layer
constexpr int kSize = 41;                // 41 x 41: the pivot is (20, 20)

class Knob : public StockDragFixture {
protected:
  void SetUp() override {
    StockDragFixture::SetUp();
    CHfcControl::sm_iGlobalKnobMode = 2;
  }
  void TearDown() override {
    CHfcControl::sm_iGlobalKnobMode = 2;
    StockDragFixture::TearDown();
  }
  void Make(int value, int step = 1, int frames = 64, int maximum = 127) {
    MakeStrip(strip, kSize, kSize, frames);
    tagHfcCtrlKnobParam param;
    param.x = kKnobX;
    param.y = kKnobY;
    param.stripBmp = &strip;
    param.frames = frames;
    param.minValue = 0;
    param.maxValue = maximum;
    param.step = step;
    ASSERT_TRUE(knob.Create(&param, 1, 2));
    knob.SetIntValue(value, false);
    knob.m_pListener = &owner;
    layer->AddControl(&knob, false);
    knob.Show(true);
  }
  // A point at `degrees` (counterclockwise from 3 o'clock) and radius 15 around the pivot, in
  // layer coordinates.
  static tagHfcPoint OnDial(float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return {kKnobX + 20 + static_cast<int>(std::lround(15.0f * std::cos(a))),
            kKnobY + 20 - static_cast<int>(std::lround(15.0f * std::sin(a)))};
  }
  void PressAt(tagHfcPoint p, int modifiers = 0) { ASSERT_TRUE(Down(p.x, p.y, modifiers)); }
  void DragTo(tagHfcPoint p) { Drag(p.x, p.y); }

  CHfcBmp strip;
  CHfcCtrlKnob knob;
  OwnerJournal owner;
};

TEST_F(Knob, LinearDragStepsAndSnapsToTheStepGrid) {
  struct Case {
    const char* name;
    int value, step;
    std::vector<int> moves;  // y offsets from the press, in order
    int modifiers;
    Journal expected;
  };
  const Case cases[] = {
      {"one per pixel", 10, 1, {-1, -2, -3}, 0, {"begin", "int 10", "int 11", "int 12", "int 13", "end"}},
      {"first pixel up lands on the grid", 7, 5, {-1}, 0, {"begin", "int 7", "int 10", "end"}},
      {"first pixel down lands on the grid", 7, 5, {1}, 0, {"begin", "int 7", "int 5", "end"}},
      {"on the grid already", 10, 5, {-1, 0}, 0, {"begin", "int 10", "int 15", "int 10", "end"}},
      {"shift steps by one whatever the step",
       7,
       5,
       {-1, -2},
       kHfcModShift,
       {"begin", "int 7", "int 8", "int 9", "end"}},
      {"no move no value", 40, 1, {0}, 0, {"begin", "int 40", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.value, c.step);
    owner.lines.clear();
    PressAt({40, 40});
    for (int dy : c.moves) Drag(40, 40 + dy, c.modifiers);
    Up(40, 40 + c.moves.back());
    EXPECT_EQ(owner.lines, c.expected);
    EXPECT_EQ(Mouse()->GetCapture(), nullptr);
    knob.Destroy();
  }
}

TEST_F(Knob, LinearDragKeepsAccumulatingPastTheEnds) {
  Make(120);
  PressAt({40, 40});
  Drag(40, 13);   // 27 px up: the accumulator stands at 147
  Drag(40, 23);   // back 10: 137, still beyond the top
  Drag(40, 34);   // back 11 more: 126
  Drag(40, 200);  // far below the bottom
  Up(40, 200);
  EXPECT_EQ(owner.lines, (Journal{"begin", "int 120", "int 127", "int 126", "int 0", "end"}));
}

TEST_F(Knob, OptionSwapsLinearAndAbsoluteCircular) {
  struct Case {
    int globalMode, modifiers, expected;
  };
  for (Case c : {Case{2, 0, 2}, Case{2, kHfcModOption, 0}, Case{0, kHfcModOption, 2}, Case{1, kHfcModOption, 2},
                 Case{1, 0, 1}, Case{0, 0, 0}}) {
    EXPECT_EQ(HfcKnobDragMode(c.globalMode, c.modifiers), c.expected) << c.globalMode << " " << c.modifiers;
  }
  EXPECT_EQ(CHfcControl::sm_iGlobalKnobMode, 2);
}

TEST_F(Knob, CircularPositionSplitsTheGapBelowThePivot) {
  Make(0);
  struct Case {
    int x, y;
    float fraction;
  };
  // The travel starts at 246 degrees and runs clockwise over the top through 312 degrees.
  const Case cases[] = {
      {19, 35, 0.0f},                             // just left of 6 o'clock: the minimum's half of the gap
      {21, 35, 1.0f},                             // just right of it: the maximum's half
      {20, 5, 0.5f},                              // 12 o'clock: the middle of the travel
      {5, 20, 156.0f / 312.0f - 90.0f / 312.0f},  // 9 o'clock
  };
  for (const Case& c : cases) EXPECT_NEAR(knob.ValueFromPoint(c.x, c.y), c.fraction, 1e-4f) << At(c.x, c.y);
}

TEST_F(Knob, AbsoluteDragPinsAcrossTheGapUntilThePointerComesBack) {
  Make(10);
  PressAt(OnDial(90.0f), kHfcModOption);  // the press reports the value under the pointer
  for (float degrees : {300.0f, 285.0f, 260.0f, 250.0f, 240.0f, 290.0f, 0.0f}) DragTo(OnDial(degrees));
  Up(0, 0);
  // 300: 306/312 of the travel; 285: the maximum's half of the gap; 260 .. 240: across the gap,
  // pinned; 290: back in the maximum's half; 0: 246/312 of the travel.
  EXPECT_EQ(owner.lines, (Journal{"begin", "int 63", "int 123", "int 127", "int 100", "end"}));
}

TEST_F(Knob, AbsoluteDragReportsValuesInsideARangeThatDoesNotStartAtZero) {
  Make(0);
  knob.SetMinIntValue(100, false);
  knob.SetMaxIntValue(227, false);
  PressAt(OnDial(90.0f), kHfcModOption);
  Up(0, 0);
  EXPECT_EQ(owner.lines, (Journal{"begin", "int 163", "end"}));
}

TEST_F(Knob, RelativeDragTurnsThreeHundredDegreesForTheRange) {
  CHfcControl::sm_iGlobalKnobMode = 1;
  Make(50);
  PressAt({kKnobX + 20, kKnobY + 5});  // 12 o'clock
  DragTo({kKnobX + 35, kKnobY + 20});  // a quarter turn clockwise: 127 x 90 / 300
  DragTo({kKnobX + 20, kKnobY + 5});   // and back
  DragTo({kKnobX + 5, kKnobY + 20});   // a quarter turn the other way
  Up(0, 0);
  EXPECT_EQ(owner.lines, (Journal{"begin", "int 88", "int 50", "int 12", "end"}));
}

TEST_F(Knob, RelativeDragPastAnEndMustBeTurnedBack) {
  CHfcControl::sm_iGlobalKnobMode = 1;
  Make(120);
  PressAt({kKnobX + 20, kKnobY + 5});
  DragTo({kKnobX + 35, kKnobY + 20});  // +38: 158, shown as 127
  DragTo({kKnobX + 34, kKnobY + 14});  // a little back, still beyond the top
  Up(0, 0);
  ASSERT_EQ(owner.lines.size(), 4u);
  EXPECT_EQ(owner.lines[1], "int 127");
  EXPECT_EQ(owner.lines[2], "int 127");
}

TEST_F(Knob, PressProtocolWithTheOwner) {
  struct Case {
    const char* name;
    int modifiers;
    bool supplyDefault, consume;
    Journal expected;
    bool captured;
  };
  const Case cases[] = {
      {"command takes the owner's default and still drags",
       kHfcModCommand,
       true,
       false,
       {"default?", "begin", "int 30", "end"},
       true},
      {"command without a default", kHfcModCommand, false, false, {"default?", "begin", "int 5", "end"}, true},
      {"an owner that takes the press", 0, false, true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(5);
    owner.lines.clear();
    owner.supplyDefault = c.supplyDefault;
    owner.defaultValue = 30;
    owner.consumeMouse = c.consume;
    PressAt({40, 40}, c.modifiers);
    EXPECT_EQ(Mouse()->GetCapture() == &knob, c.captured);
    Up(40, 40);
    EXPECT_EQ(owner.lines, c.expected);
    knob.Destroy();
  }
}

TEST_F(Knob, DoubleClickIsOfferedFirstAndRightPressGoesToTheOwner) {
  Make(5);
  PressAt({40, 40});
  Up(40, 40);
  owner.lines.clear();
  owner.consumeDouble = true;
  EXPECT_TRUE(DoubleClick(40, 40));
  EXPECT_EQ(owner.lines, (Journal{"double 20,30"}));
  owner.consumeDouble = false;
  owner.lines.clear();
  EXPECT_TRUE(DoubleClick(40, 40));
  Up(40, 40);
  EXPECT_EQ(owner.lines, (Journal{"double 20,30", "begin", "int 5", "end"}));
  owner.lines.clear();
  EXPECT_TRUE(RightDown(41, 42));
  EXPECT_EQ(owner.lines, (Journal{"right 21,32"}));
}

TEST_F(Knob, ACaptureTakenAwayEndsTheEdit) {
  Make(5);
  PressAt({40, 40});
  RecordingLayer thief(journal, "thief");
  Mouse()->SetCapture(&thief, nullptr);
  EXPECT_EQ(owner.lines, (Journal{"begin", "int 5", "end"}));
  Mouse()->ReleaseCapture();
  // Moves after the loss reach the knob no more as a drag.
  knob.OnHfcMouseMove(Mouse(), 20, 0, 0);
  EXPECT_EQ(owner.lines.size(), 3u);
}

TEST_F(Knob, FrameFollowsTheValue) {
  struct Case {
    const char* name;
    int frames, maximum, value, offsetMode;
    bool enabled;
    int frame;
  };
  const Case cases[] = {
      {"bottom", 64, 127, 0, 0, true, 0},      {"middle", 64, 127, 64, 0, true, 32},
      {"top", 64, 127, 127, 0, true, 63},      {"offset middle", 64, 127, 64, 1, true, 32},
      {"offset top", 4, 127, 127, 1, true, 3}, {"a single frame", 1, 127, 90, 0, true, 0},
      {"a maximum of 0", 8, 0, 0, 0, true, 0}, {"disabled", 4, 127, 127, 0, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.value, 1, c.frames, c.maximum);
    knob.SetOffsetMode(c.offsetMode);
    if (!c.enabled) knob.Disable(false);
    knob.Update(true, false);
    const uint32_t pixel = BackPixel(kKnobX + 3, kKnobY + 3);
    if (c.enabled) {
      EXPECT_EQ(pixel, FrameColor(c.frame));
    } else {
      // The disabled look is the frame at half opacity.
      EXPECT_NE(pixel, FrameColor(c.frame));
      EXPECT_LT(pixel >> 24, 0x90u);
    }
    knob.Destroy();
  }
}

TEST_F(Knob, CreateNeedsARecordAndAStripAndTakesTheSizeFromTheStrip) {
  CHfcCtrlKnob bare;
  EXPECT_FALSE(bare.Create(nullptr, 1, 2));
  tagHfcCtrlKnobParam param;
  EXPECT_FALSE(bare.Create(&param, 1, 2));
  CHfcBmp s;
  MakeStrip(s, 30, 12, 8);
  param.stripBmp = &s;
  param.frames = 8;
  ASSERT_TRUE(bare.Create(&param, 1, 2));
  EXPECT_EQ(bare.GetWidth(), 30);
  EXPECT_EQ(bare.GetHeight(), 12);
  EXPECT_TRUE(bare.IsEnabled());
  EXPECT_FALSE(bare.IsShown());
  EXPECT_EQ(bare.GetSubId(), 2);
}

// --- Amount knob -------------------------------------------------------------------------------

class AmountKnob : public StockDragFixture {
protected:
  static constexpr uint32_t kBack = 0xFF0000FFu, kAmount = 0xFF00FF00u;
  void Make() {
    face = std::make_unique<CHfcBmp>();
    face->Create(20, 20 * 4);  // transparent faces, so the arcs show
    tagHfcCtrlAmtKnobParam param;
    param.stripBmp = face.get();
    param.frames = 4;
    param.minValue = 0;
    param.maxValue = 100;
    param.marginX = 2;
    param.marginY = 2;
    param.backArcColor = kBack;
    param.amountArcColor = kAmount;
    ASSERT_TRUE(knob.Create(&param, 1, 2));
    layer->AddControl(&knob, false);
    knob.Show(true);
  }
  void Set(int which, int value) {
    int pair[2] = {which, value};
    knob.SetPtrValue(pair, true);
  }
  // The arc colour at `degrees` on the arcs' radius (10 around (12, 12)): kBack, kAmount or 0
  // (stroke edges are antialiased, so the colour is read from the strongest channel).
  uint32_t ArcPixel(float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const uint32_t p =
        BackPixel(static_cast<int>(12.0f + 10.0f * std::cos(a)), static_cast<int>(12.0f - 10.0f * std::sin(a)));
    if ((p >> 24) < 0xF0u) return 0;
    if ((p & 0xFFu) >= 0xF0u) return kBack;
    if (((p >> 8) & 0xFFu) >= 0xF0u) return kAmount;
    return p;
  }

  std::unique_ptr<CHfcBmp> face;
  CHfcCtrlAmtKnob knob;
};

TEST_F(AmountKnob, SizeGrowsByTheMarginsAndTheAmountStartsInTheMiddle) {
  Make();
  EXPECT_EQ(knob.GetWidth(), 24);
  EXPECT_EQ(knob.GetHeight(), 24);
  EXPECT_EQ(knob.GetAmountStart(), 50);
  EXPECT_EQ(knob.GetAmountEnd(), 50);
  EXPECT_EQ(knob.GetRangeEnd(), 100);
  Set(7, 3);  // an unknown bound changes nothing
  EXPECT_EQ(knob.GetRangeStart(), 0);
}

TEST_F(AmountKnob, AmountArcRunsClockwiseUpAndCounterclockwiseDown) {
  Make();
  Set(CHfcCtrlAmtKnob::kAmountEnd, 75);  // from 90 degrees clockwise by 75
  knob.Update(true, false);
  EXPECT_EQ(ArcPixel(30.0f), kAmount);
  EXPECT_EQ(ArcPixel(150.0f), kBack);
  EXPECT_EQ(ArcPixel(270.0f), 0u);       // the gap at the bottom
  Set(CHfcCtrlAmtKnob::kAmountEnd, 25);  // from 90 degrees counterclockwise by 75
  knob.Update(true, false);
  EXPECT_EQ(ArcPixel(150.0f), kAmount);
  EXPECT_EQ(ArcPixel(30.0f), kBack);
}

TEST_F(AmountKnob, FailedKnobCreationFails) {
  tagHfcCtrlAmtKnobParam param;
  EXPECT_FALSE(knob.Create(&param, 1, 2));
  EXPECT_FALSE(knob.Create(nullptr, 1, 2));
}

// --- Select knob -------------------------------------------------------------------------------

TEST(SelectKnobMapping, FractionsAndPositions) {
  struct Case {
    float fraction;
    int positions, base, position;
  };
  for (Case c : {Case{0.5f, 4, 0, 1}, Case{1.0f, 4, 0, 3}, Case{0.0f, 4, 0, 0}, Case{-1.0f, 4, 0, 0},
                 Case{2.0f, 4, 10, 13}, Case{0.3f, 1, 0, 0}}) {
    EXPECT_EQ(CHfcCtrlSelectKnob::QuantizeToInt(c.fraction, c.positions, c.base), c.position) << c.fraction;
  }
  EXPECT_FLOAT_EQ(CHfcCtrlSelectKnob::RegulateFromInt(2, 5, 0), 0.5f);
  EXPECT_FLOAT_EQ(CHfcCtrlSelectKnob::RegulateFromInt(9, 5, 0), 1.0f);
  EXPECT_FLOAT_EQ(CHfcCtrlSelectKnob::RegulateFromInt(3, 1, 0), 0.0f);
}

class SelectKnob : public Knob {
protected:
  void MakeSelect(int value) {
    MakeStrip(strip, kSize, kSize, 4);
    tagHfcCtrlSelectKnobParam param;
    param.x = kKnobX;
    param.y = kKnobY;
    param.stripBmp = &strip;
    param.positions = 4;
    param.pixelsPerPosition = 10;
    ASSERT_TRUE(select.Create(&param, 1, 2));
    select.SetIntValue(value, false);
    select.m_pListener = &owner;
    layer->AddControl(&select, false);
    select.Show(true);
  }
  CHfcCtrlSelectKnob select;
};

TEST_F(SelectKnob, LinearDragMovesOnePositionPerStepOfPixels) {
  MakeSelect(1);
  owner.writeBack = true;
  ASSERT_TRUE(Down(40, 40));
  Drag(40, 36);  // 15 + 4 = 19: still position 1
  Drag(40, 35);  // 20: position 2
  Drag(40, 0);   // far above: the last position
  Up(40, 0);
  EXPECT_EQ(owner.lines, (Journal{"begin", "int 2", "int 3", "end"}));
  select.Update(true, false);
  EXPECT_EQ(BackPixel(kKnobX + 1, kKnobY + 1), FrameColor(3));
}

TEST_F(SelectKnob, AbsoluteDragReportsThePositionUnderThePointer) {
  MakeSelect(0);
  // The default travel: 225 degrees clockwise through 270; 12 o'clock is halfway.
  ASSERT_TRUE(Down(kKnobX + 20, kKnobY + 5, kHfcModOption));
  Drag(kKnobX + 35, kKnobY + 20);  // 3 o'clock: 225 / 270 of the travel
  Up(0, 0);
  EXPECT_EQ(owner.lines, (Journal{"begin", "int 1", "int 3", "end"}));
}

}  // namespace
