// The stock scroll bar: thumb size and travel, the parts under the pointer, stepping and paging
// with the press repeat on the idle, thumb drags, and the drawn buttons and thumb.

#include "StockDragFixture.h"
#include "gui/controls/CHfcCtrlScrollBar.h"

namespace {

constexpr uint32_t kFrame = 0xFFFFFFFFu;

class ScrollBar : public StockDragFixture {
protected:
  void SetUp() override {
    StockDragFixture::SetUp();
    MakeStrip(buttons, 10, 10, 8);  // buttons of 10 x 10
  }
  // A vertical bar of 10 x 100 at (150, 0), or a horizontal one of 100 x 10 at (0, 80).
  void Make(bool vertical, int minimum, int maximum, int view, int value) {
    tagHfcCtrlScrollBarParam param;
    param.x = vertical ? 150 : 0;
    param.y = vertical ? 0 : 80;
    param.width = vertical ? 10 : 100;
    param.height = vertical ? 100 : 10;
    param.buttonBmp = &buttons;
    param.vertical = vertical ? 1 : 0;
    param.minValue = minimum;
    param.maxValue = maximum;
    param.viewSize = view;
    param.frameColor = kFrame;
    ASSERT_TRUE(bar.Create(&param, 1, 2));
    bar.SetIntValue(value, true);
    bar.m_pListener = &owner;
    layer->AddControl(&bar, false);
    bar.Show(true);
  }
  // Layer coordinates of a point of the bar.
  int X(int x) const { return bar.GetControlRect().left + x; }
  int Y(int y) const { return bar.GetControlRect().top + y; }

  CHfcBmp buttons;
  CHfcCtrlScrollBar bar;
  OwnerJournal owner;
};

TEST_F(ScrollBar, ThumbLengthFollowsTheViewAndNeverFallsBelowEight) {
  struct Case {
    int height, minimum, maximum, view, value;
    int length, travel, position;
  };
  const Case cases[] = {
      {130, 0, 100, 10, 50, 10, 100, 50},     // a track of 110
      {130, 0, 100, 1, 0, 8, 102, 0},         // the thumb would be 1 pixel
      {130, 100, 200, 10, 150, 10, 100, 50},  // a range away from 0 keeps the thumb on the track
      {130, 5, 5, 10, 5, 1, 1, 0},            // nothing to scroll
      {24, 0, 100, 10, 100, 8, 0, 0},         // a track shorter than the thumb
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    tagHfcCtrlScrollBarParam param;
    param.width = 10;
    param.height = c.height;
    param.buttonBmp = &buttons;
    param.minValue = c.minimum;
    param.maxValue = c.maximum;
    param.viewSize = c.view;
    CHfcCtrlScrollBar free;
    ASSERT_TRUE(free.Create(&param, 1, 2));
    free.SetIntValue(c.value, true);
    EXPECT_EQ(free.GetThumbLength(), c.length);
    EXPECT_EQ(free.GetTravel(), c.travel);
    EXPECT_EQ(free.GetThumbPosition(), c.position);
  }
}

TEST_F(ScrollBar, PartsUnderThePointer) {
  // Track 80, view 25 of 0 .. 100: a thumb of 16 over a travel of 64; value 50 puts it at 32.
  for (bool vertical : {true, false}) {
    SCOPED_TRACE(vertical);
    Make(vertical, 0, 100, 25, 50);
    struct Case {
      int along, across, part;
    };
    for (Case c : {Case{5, 5, 1}, Case{95, 5, 2}, Case{41, 5, 3}, Case{42, 5, 5}, Case{58, 5, 5}, Case{59, 5, 4},
                   Case{50, 10, 0}, Case{50, -1, 0}}) {
      const int part = vertical ? bar.GetPartCode(c.across, c.along) : bar.GetPartCode(c.along, c.across);
      EXPECT_EQ(part, c.part) << c.along << " " << c.across;
    }
    bar.Destroy();
  }
}

TEST_F(ScrollBar, HoldingAnArrowRepeatsAfterHalfASecondThenOnEveryIdle) {
  Make(true, 0, 100, 10, 3);
  owner.writeBack = true;
  ASSERT_TRUE(Down(X(5), Y(5)));
  EXPECT_EQ(owner.lines, (Journal{"int 2"}));
  bar.Idle(500);  // exactly 500 ms: not yet
  EXPECT_EQ(owner.lines.size(), 1u);
  bar.Idle(1);
  EXPECT_EQ(owner.lines, (Journal{"int 2", "int 1"}));
  bar.Idle(16);  // 16 ms: not yet
  bar.Idle(1);
  bar.Idle(17);  // at the minimum: nothing more, though the bar is marked for redraw
  bar.Idle(17);
  EXPECT_EQ(owner.lines, (Journal{"int 2", "int 1", "int 0"}));
  EXPECT_EQ(bar.GetPressedPart(), CHfcCtrlScrollBar::kPartFirstButton);
  Up(X(5), Y(5));
  EXPECT_EQ(bar.GetPressedPart(), CHfcCtrlScrollBar::kPartNone);
  bar.Idle(1000);
  EXPECT_EQ(owner.lines.size(), 3u);
}

TEST_F(ScrollBar, PagingRepeatsEvenPastThePointer) {
  Make(true, 0, 100, 25, 0);
  owner.writeBack = true;
  ASSERT_TRUE(Down(X(5), Y(80)));  // below the thumb
  bar.Idle(501);
  bar.Idle(17);
  bar.Idle(17);
  bar.Idle(17);
  Up(X(5), Y(80));
  EXPECT_EQ(owner.lines, (Journal{"int 9", "int 18", "int 27", "int 36", "int 45"}));
}

TEST_F(ScrollBar, DraggingTheThumbReportsEveryMoveAndStopsAtTheEnds) {
  for (bool vertical : {true, false}) {
    SCOPED_TRACE(vertical);
    Make(vertical, 0, 100, 25, 0);
    owner.lines.clear();
    auto point = [&](int along) { return vertical ? tagHfcPoint{X(5), Y(along)} : tagHfcPoint{X(along), Y(5)}; };
    tagHfcPoint p = point(12);
    ASSERT_TRUE(Down(p.x, p.y));  // on the thumb: nothing at the press
    for (int along : {44, 200, 201, -50}) {
      p = point(along);
      Drag(p.x, p.y);
    }
    Up(p.x, p.y);
    EXPECT_EQ(owner.lines, (Journal{"int 50", "int 100", "int 100", "int 0"}));
    bar.Destroy();
  }
}

TEST_F(ScrollBar, ThumbDragsMapOntoARangeAwayFromZero) {
  Make(true, 100, 200, 25, 100);
  ASSERT_TRUE(Down(X(5), Y(12)));
  Drag(X(5), Y(44));
  Drag(X(5), Y(300));
  Up(X(5), Y(300));
  EXPECT_EQ(owner.lines, (Journal{"int 150", "int 200"}));
}

TEST_F(ScrollBar, AnEmptyRangeIgnoresPressesAndShowsDisabledButtons) {
  Make(true, 5, 5, 10, 5);
  EXPECT_FALSE(bar.OnHfcMouseLButtonDown(Mouse(), 5, 5, 0));
  EXPECT_FALSE(bar.OnHfcMouseLButtonDown(Mouse(), 5, 50, 0));
  EXPECT_TRUE(owner.lines.empty());
  bar.Update(true, false);
  EXPECT_EQ(BackPixel(X(5), Y(5)), FrameColor(2));
  EXPECT_EQ(BackPixel(X(5), Y(95)), FrameColor(6));
  EXPECT_EQ(BackPixel(X(5), Y(50)), 0u);  // no thumb
}

TEST_F(ScrollBar, DrawsTrackThumbAndPressedButtons) {
  Make(true, 0, 100, 25, 50);  // thumb at 32, 16 long
  owner.consumeMouse = false;
  ASSERT_TRUE(Down(X(5), Y(95)));
  bar.Update(false, false);
  EXPECT_EQ(BackPixel(X(5), Y(5)), FrameColor(0));
  EXPECT_EQ(BackPixel(X(5), Y(95)), FrameColor(5));  // pressed
  EXPECT_EQ(BackPixel(X(0), Y(20)), kFrame);         // the track's lines
  EXPECT_EQ(BackPixel(X(9), Y(20)), kFrame);
  EXPECT_EQ(BackPixel(X(5), Y(20)), 0u);
  EXPECT_EQ(BackPixel(X(5), Y(10 + 32)), kFrame);  // the thumb
  EXPECT_EQ(BackPixel(X(5), Y(10 + 47)), kFrame);
  EXPECT_EQ(BackPixel(X(5), Y(10 + 48)), 0u);
  Up(X(5), Y(95));
  bar.Update(false, false);
  EXPECT_EQ(BackPixel(X(5), Y(95)), FrameColor(4));
}

TEST_F(ScrollBar, CreateNeedsAButtonStrip) {
  CHfcCtrlScrollBar bare;
  EXPECT_FALSE(bare.Create(nullptr, 1, 2));
  EXPECT_FALSE(bare.Create(&CHfcCtrlScrollBar::sm_mInitParam, 1, 2));
  EXPECT_FALSE(bare.IsCreated());
}

}  // namespace
