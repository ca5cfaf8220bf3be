// The editor's scroll bar: thumb geometry, press areas, auto-repeat from the idle clock, paging
// that stops at the pointer, thumb drags, and the faded look of a bar that has nothing to scroll.

#include "ListControlsFixtures.h"
#include "editor/controls/CMMPCtrlScrollBar.h"

namespace {

constexpr uint32_t kThumb = 0xFF00FF00u, kTrack = 0xFF101010u;
constexpr uint32_t kDec = 0xFF0000A0u, kDecPressed = 0xFF0000A1u, kInc = 0xFF0000A2u, kIncPressed = 0xFF0000A3u;

class ScrollBar : public ControlFixture {
protected:
  void SetUp() override {
    ControlFixture::SetUp();
    FillBands(switches, 16, 64, 16, {kDec, kDecPressed, kInc, kIncPressed});
  }
  // A vertical bar at (0, 0) in the layer, shown, with the writing-back listener.
  std::unique_ptr<CMMPCtrlScrollBar> MakeBar(int height, int maximum, int page, bool vertical = true,
                                             uint32_t track = kTrack) {
    auto bar = std::make_unique<CMMPCtrlScrollBar>();
    tagMMPCtrlScrollBarParam param;
    param.width = vertical ? 16 : height;
    param.height = vertical ? height : 16;
    param.switchBmp = &switches;
    param.vertical = vertical ? 1 : 0;
    param.thumbColor = kThumb;
    param.trackColor = track;
    param.maximum = maximum;
    param.pageSize = page;
    EXPECT_TRUE(bar->Create(&param, 3, 4));
    bar->m_pListener = &listener;
    layer->AddControl(bar.get(), false);
    bar->Show(true);
    return bar;
  }
  CHfcMouse* Mouse() { return CHfcMouse::sm_pInstance; }
  void Press(CMMPCtrlScrollBar& bar, int along) {
    bar.OnHfcMouseLButtonDown(Mouse(), bar.IsVertical() ? 5 : along, bar.IsVertical() ? along : 5, 0);
  }
  void Move(CMMPCtrlScrollBar& bar, int along) {
    bar.OnHfcMouseMove(Mouse(), bar.IsVertical() ? 5 : along, bar.IsVertical() ? along : 5, 0);
  }
  // Idles of `ms` each until `count` have run.
  void Idle(CMMPCtrlScrollBar& bar, int count, int ms) {
    for (int i = 0; i < count; ++i) bar.OnIdle(ms);
  }

  CHfcBmp switches;
  PairJournal listener;
};

TEST_F(ScrollBar, CreationNeedsARecordWithItsSwitchBitmap) {
  CMMPCtrlScrollBar bar;
  EXPECT_FALSE(bar.Create(nullptr, 1, 2));
  tagMMPCtrlScrollBarParam param;
  param.width = 16;
  param.height = 100;
  EXPECT_FALSE(bar.Create(&param, 1, 2));
  param.switchBmp = &switches;
  param.minimum = 5;
  param.maximum = 50;
  param.pageSize = 0;
  ASSERT_TRUE(bar.Create(&param, 1, 2));
  EXPECT_EQ(bar.GetIntValue(), 5);
  EXPECT_EQ(bar.GetPageSize(), 1);
  EXPECT_TRUE(bar.IsEnabled());
  EXPECT_EQ(bar.GetSubId(), 2);
}

TEST_F(ScrollBar, ThumbFollowsThePageWithinItsLimits) {
  struct Case {
    int length, maximum, page;
    bool vertical;
    int track, thumb;
  } cases[] = {
      {200, 99, 10, true, 168, 15},    // 168 x 10 / 109
      {200, 9999, 10, true, 168, 10},  // held at the minimum length
      {200, 5, 10, true, 168, 112},    // 168 x 10 / 15
      {200, 0, 10, true, 168, 168},    // everything visible: the whole track
      {100, 99, 50, false, 68, 22},    // horizontal: the switches take the bitmap's width
      {40, 99, 10, true, 8, 8},        // a track shorter than the minimum thumb
  };
  for (const Case& c : cases) {
    auto bar = MakeBar(c.length, c.maximum, c.page, c.vertical);
    EXPECT_EQ(bar->GetTrackLength(), c.track) << c.length << " " << c.maximum;
    EXPECT_EQ(bar->GetThumbLength(), c.thumb) << c.length << " " << c.maximum;
    EXPECT_EQ(bar->GetTravel(), c.track - c.thumb);
  }
  // A range reversed by more than a page shows the whole track instead of dividing by zero.
  auto bar = MakeBar(200, 0, 5);
  bar->SetMinIntValue(5, true);
  EXPECT_EQ(bar->GetThumbLength(), 168);
}

TEST_F(ScrollBar, PressAreasAlongTheBar) {
  auto bar = MakeBar(200, 99, 10);  // thumb 15 at 16 for value 0; increment switch from 184
  bar->SetIntValue(50, false);      // thumb at 16 + 50 x 153 / 99 = 93
  struct Case {
    int position, area;
  } cases[] = {{0, 3}, {15, 3}, {16, 4}, {92, 4}, {93, 1}, {107, 1}, {108, 5}, {183, 5}, {184, 2}, {199, 2}};
  for (const Case& c : cases) EXPECT_EQ(bar->GetMouseDownArea(c.position), c.area) << c.position;
}

TEST_F(ScrollBar, HeldIncrementRepeatsAfterHalfASecondThenEveryThirtyMilliseconds) {
  auto bar = MakeBar(200, 99, 10);
  Press(*bar, 190);
  EXPECT_EQ(bar->GetPressState(), CMMPCtrlScrollBar::kPressInc);
  EXPECT_EQ(bar->GetIntValue(), 1);  // one step at the press
  Idle(*bar, 1, 499);
  EXPECT_EQ(bar->GetIntValue(), 1);
  Idle(*bar, 1, 1);
  EXPECT_EQ(bar->GetIntValue(), 2);  // 500 ms after the press
  Idle(*bar, 1, 29);
  EXPECT_EQ(bar->GetIntValue(), 2);
  Idle(*bar, 1, 1);
  EXPECT_EQ(bar->GetIntValue(), 3);
  Idle(*bar, 1, 1000);  // a long idle still gives one step
  EXPECT_EQ(bar->GetIntValue(), 4);
  Idle(*bar, 3, 30);
  EXPECT_EQ(bar->GetIntValue(), 7);
  bar->OnHfcMouseLButtonUp(Mouse(), 5, 190, 0);
  EXPECT_EQ(Mouse()->GetCapture(), nullptr);
  EXPECT_EQ(bar->GetPressState(), CMMPCtrlScrollBar::kPressNone);
  Idle(*bar, 5, 100);
  EXPECT_EQ(bar->GetIntValue(), 7);
}

TEST_F(ScrollBar, StepsBeyondTheRangeAreNotProposed) {
  auto bar = MakeBar(200, 99, 10);
  Press(*bar, 3);  // decrement at the minimum
  EXPECT_EQ(bar->GetPressState(), CMMPCtrlScrollBar::kPressDec);
  Idle(*bar, 20, 100);
  EXPECT_TRUE(listener.Values().empty());
  EXPECT_FALSE(bar->ChangeValue(-7));  // clamps to 0, the current value
  EXPECT_TRUE(bar->ChangeValue(500));
  EXPECT_EQ(listener.Last(), "int 99");
}

TEST_F(ScrollBar, HeldTrackPagesUntilTheThumbCoversThePointer) {
  auto bar = MakeBar(200, 99, 10);
  Press(*bar, 150);
  EXPECT_EQ(bar->GetPressState(), CMMPCtrlScrollBar::kPressPageUp);
  EXPECT_EQ(bar->GetIntValue(), 10);
  Idle(*bar, 200, 30);
  // The thumb of 80 lies at 139..153 and covers the pointer: paging stopped there.
  EXPECT_EQ(bar->GetIntValue(), 80);
  EXPECT_EQ(bar->GetMouseDownArea(150), CMMPCtrlScrollBar::kPressThumb);
  EXPECT_EQ(bar->GetPressState(), CMMPCtrlScrollBar::kPressPageUp);  // still held
  // Moving the pointer further down lets it go on.
  Move(*bar, 180);
  Idle(*bar, 1, 30);
  EXPECT_EQ(bar->GetIntValue(), 90);
}

TEST_F(ScrollBar, ThumbDragFollowsThePointerAndNeverRepeats) {
  auto bar = MakeBar(200, 99, 10);
  Press(*bar, 20);  // on the thumb (16..30)
  EXPECT_EQ(bar->GetPressState(), CMMPCtrlScrollBar::kPressThumb);
  Idle(*bar, 10, 600);
  EXPECT_TRUE(listener.Values().empty());
  Move(*bar, 300);  // far past the track's end
  EXPECT_EQ(bar->GetIntValue(), 99);
  listener.lines.clear();
  Move(*bar, 200);  // back, but still beyond where the pointer left the thumb's range
  EXPECT_TRUE(listener.Values().empty());
  Move(*bar, 173);  // the thumb's end again
  EXPECT_TRUE(listener.Values().empty());
  Move(*bar, 172);
  EXPECT_EQ(listener.Last(), "int 98");
}

TEST_F(ScrollBar, ListenerMayTakeThePress) {
  auto bar = MakeBar(200, 99, 10);
  listener.consumeMouse = true;
  Press(*bar, 190);
  EXPECT_EQ(bar->GetPressState(), CMMPCtrlScrollBar::kPressNone);
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"down 5,190"}));
}

TEST_F(ScrollBar, BarWithNothingToScrollIgnoresPressesAndDrawsFaded) {
  auto bar = MakeBar(90, 0, 10, true, 0);  // track 58, thumb 58; no track fill under the thumb
  Press(*bar, 80);
  EXPECT_EQ(bar->GetPressState(), CMMPCtrlScrollBar::kPressNone);
  EXPECT_TRUE(listener.Values().empty());
  bar->Update(true, false);
  EXPECT_EQ(AlphaOf(BackPixel(8, 40)), 0x7Fu);  // thumb at half alpha
  EXPECT_EQ(RgbOf(BackPixel(8, 40)), RgbOf(kThumb));
  EXPECT_NEAR(static_cast<int>(AlphaOf(BackPixel(8, 5))), 0x80, 1);  // switches at alpha 0.5
}

TEST_F(ScrollBar, DrawsTrackThumbAndPressedSwitchFrames) {
  auto bar = MakeBar(90, 99, 10);  // track 58 from 16, thumb 10
  bar->SetIntValue(99, false);     // thumb at 16 + 48 = 64..73
  bar->Update(true, false);
  EXPECT_EQ(BackPixel(8, 5), kDec);
  EXPECT_EQ(BackPixel(8, 85), kInc);
  EXPECT_EQ(BackPixel(8, 30), kTrack);
  EXPECT_EQ(BackPixel(8, 64), kThumb);
  EXPECT_EQ(BackPixel(8, 73), kThumb);
  Press(*bar, 85);  // increment at the maximum: pressed frame, no value
  bar->Update(false, false);
  EXPECT_EQ(BackPixel(8, 85), kIncPressed);
  Press(*bar, 5);
  bar->Update(false, false);
  EXPECT_EQ(BackPixel(8, 5), kDecPressed);
  EXPECT_EQ(BackPixel(8, 85), kInc);
}

TEST_F(ScrollBar, DisabledBarDrawsFaded) {
  auto bar = MakeBar(90, 99, 10, true, 0);
  bar->Disable(true);
  bar->Update(false, false);
  EXPECT_EQ(BackPixel(8, 16), (0x7Fu << 24) | RgbOf(kThumb));
  EXPECT_NEAR(static_cast<int>(AlphaOf(BackPixel(8, 85))), 0x80, 1);
}

TEST_F(ScrollBar, ValueAndRangeSettersRecalculate) {
  auto bar = MakeBar(200, 99, 10);
  bar->SetIntValue(150, true);
  EXPECT_EQ(bar->GetIntValue(), 99);
  bar->SetIntValue(-4, true);
  EXPECT_EQ(bar->GetIntValue(), 0);
  bar->SetMaxIntValue(9, true);
  EXPECT_EQ(bar->GetThumbLength(), 88);  // 168 x 10 / 19
  bar->SetPageSize(0, true);
  EXPECT_EQ(bar->GetPageSize(), 1);
  EXPECT_EQ(bar->GetThumbLength(), 16);  // 168 / 10
  EXPECT_EQ(bar->PositionToValue(16 + 152), 9);
  EXPECT_EQ(bar->ValueToPosition(9), 16 + 152);
}

}  // namespace
