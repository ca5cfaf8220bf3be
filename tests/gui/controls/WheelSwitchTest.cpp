// The wheel (stepped drag with its snap, the unclamped accumulator, spring-back at the end of the
// drag, a fresh start at each press) and the vertical slide switch (bands of the control's
// height, reports against the value, disabled look).

#include "StockDragFixture.h"
#include "gui/controls/CHfcCtrlSlideSwitch.h"
#include "gui/controls/CHfcCtrlWheel.h"

namespace {

class Wheel : public StockDragFixture {
protected:
  // The front panel's wheel: 128 frames over 0 .. 1270 in steps of 10, at (20, 10), 16 x 40.
  void Make(int value, bool springBack, uint8_t frames = 128) {
    MakeStrip(strip, 16, 40, frames);
    tagHfcCtrlWheelParam param;
    param.x = 20;
    param.y = 10;
    param.stripBmp = &strip;
    param.frames = frames;
    param.minValue = 0;
    param.maxValue = 1270;
    param.step = 10;
    param.restValue = 640;
    param.springBack = springBack ? 1 : 0;
    ASSERT_TRUE(wheel.Create(&param, 1, 2));
    wheel.SetIntValue(value, false);
    wheel.m_pListener = &owner;
    layer->AddControl(&wheel, false);
    wheel.Show(true);
  }
  // A press at (28, 30), moves to the given heights, and the release.
  void DragThrough(const std::vector<int>& ys, int modifiers = 0) {
    ASSERT_TRUE(Down(28, 30, modifiers));
    for (int y : ys) Drag(28, y, modifiers);
    Up(28, ys.empty() ? 30 : ys.back());
  }

  CHfcBmp strip;
  CHfcCtrlWheel wheel;
  OwnerJournal owner;
};

TEST_F(Wheel, DragStepsAndSnaps) {
  struct Case {
    const char* name;
    int value;
    std::vector<int> ys;
    int modifiers;
    Journal expected;
  };
  const Case cases[] = {
      {"a step per pixel", 640, {29, 28, 27}, 0, {"begin", "int 650", "int 660", "int 670", "end"}},
      {"shift: one per pixel", 640, {29, 28, 27}, kHfcModShift, {"begin", "int 641", "int 642", "int 643", "end"}},
      {"off the grid, up", 645, {29}, 0, {"begin", "int 650", "end"}},
      {"off the grid, down", 645, {31}, 0, {"begin", "int 640", "end"}},
      {"the press reports nothing", 645, {}, 0, {"begin", "end"}},
      {"beyond the top and back", 1260, {25, 27, 30}, 0, {"begin", "int 1270", "int 1260", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.value, false);
    owner.lines.clear();
    DragThrough(c.ys, c.modifiers);
    EXPECT_EQ(owner.lines, c.expected);
    EXPECT_EQ(Mouse()->GetCapture(), nullptr);
    wheel.Destroy();
  }
}

TEST_F(Wheel, ASpringingWheelReportsItsRestValueOnceWhenLetGo) {
  for (bool springBack : {true, false}) {
    SCOPED_TRACE(springBack);
    Make(640, springBack);
    owner.lines.clear();
    DragThrough({20});
    Journal expected{"begin", "int 740"};
    if (springBack) expected.push_back("int 640");
    expected.push_back("end");
    EXPECT_EQ(owner.lines, expected);
    wheel.Destroy();
  }
}

TEST_F(Wheel, EachDragStartsFromTheValueShown) {
  Make(640, false);
  DragThrough({29});  // proposes 650; the owner keeps 640
  DragThrough({29});  // proposes 650 again
  EXPECT_EQ(owner.lines, (Journal{"begin", "int 650", "end", "begin", "int 650", "end"}));
}

TEST_F(Wheel, CommandPressTakesTheOwnersDefault) {
  Make(100, false);
  owner.supplyDefault = true;
  owner.defaultValue = 640;
  DragThrough({29}, kHfcModCommand);
  EXPECT_EQ(owner.lines, (Journal{"begin", "default?", "int 650", "end"}));
  EXPECT_EQ(wheel.GetIntValue(), 640);
}

TEST_F(Wheel, FrameSpreadsTheRangeOverTheStrip) {
  Make(0, false);
  for (auto [value, frame] : {std::pair{0, 0}, {640, 64}, {1270, 127}}) {
    wheel.SetIntValue(value, true);
    wheel.Update(false, false);
    EXPECT_EQ(BackPixel(25, 15), FrameColor(frame)) << value;
  }
  // Without a back bitmap the wheel sits on black.
  auto clear = std::make_unique<CHfcBmp>();
  clear->Create(16, 40 * 4);
  tagHfcCtrlWheelParam param = wheel.GetParam();
  param.stripBmp = clear.get();
  param.frames = 4;
  ASSERT_TRUE(wheel.Create(&param, 1, 2));
  wheel.Show(true);
  wheel.Update(true, false);
  EXPECT_EQ(BackPixel(25, 15), 0xFF000000u);
}

TEST_F(Wheel, CreateNeedsAStrip) {
  CHfcCtrlWheel bare;
  EXPECT_FALSE(bare.Create(nullptr, 1, 2));
  tagHfcCtrlWheelParam param;
  EXPECT_FALSE(bare.Create(&param, 1, 2));
}

// --- Slide switch -------------------------------------------------------------------------------

class SlideSwitch : public StockDragFixture {
protected:
  // Three positions of 10 x 60 at (30, 20).
  void Make(int value) {
    MakeStrip(strip, 10, 60, 3);
    tagHfcCtrlSlideSwitchParam param;
    param.x = 30;
    param.y = 20;
    param.stripBmp = &strip;
    param.positions = 3;
    ASSERT_TRUE(slide.Create(&param, 1, 2));
    slide.SetIntValue(value, false);
    slide.m_pListener = &owner;
    layer->AddControl(&slide, false);
    slide.Show(true);
  }
  CHfcBmp strip;
  CHfcCtrlSlideSwitch slide;
  OwnerJournal owner;
};

TEST_F(SlideSwitch, TheTopBandIsTheHighestPosition) {
  Make(0);
  EXPECT_EQ(slide.GetParam().height, 60);  // the size left to the strip is written back
  for (auto [y, position] : {std::pair{0, 2}, {19, 2}, {20, 1}, {39, 1}, {40, 0}, {59, 0}, {-5, 2}, {70, 0}})
    EXPECT_EQ(slide.PositionOfPoint(y), position) << y;
}

TEST_F(SlideSwitch, ReportsAgainstTheValueUntilTheOwnerWritesItBack) {
  Make(1);
  ASSERT_TRUE(Down(35, 45));  // on the current position: nothing but the begin
  Drag(35, 25);               // the top band
  Drag(35, 26);               // again, as the owner did not write it back
  owner.writeBack = true;
  Drag(35, 70);  // the bottom band, written back
  Drag(35, 71);
  Drag(35, 200);  // below the switch
  Up(35, 200);
  EXPECT_EQ(owner.lines, (Journal{"begin", "int 2", "int 2", "int 0", "end"}));
  EXPECT_EQ(Mouse()->GetCapture(), nullptr);
}

TEST_F(SlideSwitch, ADisabledSwitchIgnoresPressesAndLooksFaded) {
  Make(2);
  slide.Disable(true);
  EXPECT_FALSE(slide.OnHfcMouseLButtonDown(Mouse(), 5, 5, 0));
  EXPECT_TRUE(owner.lines.empty());
  slide.Update(false, false);
  const uint32_t faded = BackPixel(31, 21);
  EXPECT_LT(faded >> 24, 0x90u);
  slide.Enable(true);
  slide.Update(false, false);
  EXPECT_EQ(BackPixel(31, 21), FrameColor(2));
  EXPECT_TRUE(RightDown(31, 21));
  EXPECT_EQ(owner.lines, (Journal{"right 1,1"}));
}

}  // namespace
