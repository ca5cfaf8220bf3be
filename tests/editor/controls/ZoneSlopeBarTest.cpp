// The zone slope bar: which handle a press takes, what it proposes, drags with and without Shift
// against the drag clock, and what it draws of zone, slope and needles.

#include "ListControlsFixtures.h"
#include "editor/controls/Z62ZoneSlopeBar.h"

namespace {

constexpr uint32_t kBack = 0xFF202020u, kZone = 0xFFFF0000u, kSlope = 0xFF0000FFu;
constexpr uint32_t kInside = 0xFF00FF00u, kOutside = 0xFFFFFF00u;
constexpr int kBarX = 4, kBarY = 2, kRowY = 4;

using Bar = Clocked<Z62ZoneSlopeBar>;

class ZoneSlopeBar : public ControlFixture {
protected:
  void SetUp() override {
    ControlFixture::SetUp();
    FillBands(back, 140, 14, 14, {kBack});
    FillBands(zone, 128, 8, 8, {kZone});
    FillBands(slope, 128, 8, 8, {kSlope});
    param.backBmp = &back;
    param.barX = kBarX;
    param.barY = kBarY;
    param.zoneBmp = &zone;
    param.slopeBmp = &slope;
    param.needleColorInside = kInside;
    param.needleColorOutside = kOutside;
    param.dragUnit = 10.0f;
  }
  // Range 0..127 on a 128-pixel bar (one pixel per value), zone 20..100, slopes 0..127, shown.
  std::unique_ptr<Bar> MakeBar() {
    auto bar = std::make_unique<Bar>();
    EXPECT_TRUE(bar->Create(&param, 7, 8));
    bar->SetParamZoneMin(20, false);
    bar->SetParamZoneMax(100, false);
    bar->m_pListener = &listener;
    layer->AddControl(bar.get(), false);
    bar->Show(true);
    return bar;
  }
  CHfcMouse* Mouse() { return CHfcMouse::sm_pInstance; }
  // A press at offset d from the bar's left edge.
  bool PressAt(Bar& bar, int d, int modifiers = 0) {
    return bar.OnHfcMouseLButtonDown(Mouse(), kBarX + d, kRowY, modifiers);
  }
  bool MoveTo(Bar& bar, int d, int modifiers = 0) { return bar.OnHfcMouseMove(Mouse(), kBarX + d, kRowY, modifiers); }
  uint32_t BarPixel(int d) { return BackPixel(kBarX + d, kBarY + 1); }

  CHfcBmp back, zone, slope;
  tagQ5CtrlZoneSlopeBarParam param;
  PairJournal listener;
};

TEST_F(ZoneSlopeBar, CreationNeedsItsSkinsABarWidthAndARange) {
  Bar bar;
  EXPECT_FALSE(bar.Create(nullptr, 1, 2));
  tagQ5CtrlZoneSlopeBarParam p = param;
  p.backBmp = nullptr;
  EXPECT_FALSE(bar.Create(&p, 1, 2));
  p = param;
  p.zoneBmp = nullptr;
  EXPECT_FALSE(bar.Create(&p, 1, 2));
  p = param;
  p.barWidth = -3;
  EXPECT_FALSE(bar.Create(&p, 1, 2));
  p = param;
  p.minimum = 10;
  p.maximum = 9;
  EXPECT_FALSE(bar.Create(&p, 1, 2));
  EXPECT_FALSE(bar.IsCreated());
  ASSERT_TRUE(bar.Create(&param, 1, 2));
  EXPECT_EQ(bar.GetWidth(), 140);  // the background's size
  EXPECT_EQ(bar.GetHeight(), 14);
  EXPECT_EQ(bar.GetZoneLow(), 0);
  EXPECT_EQ(bar.GetZoneHigh(), 127);
  EXPECT_EQ(bar.GetSlopeLow(), 0);
  EXPECT_EQ(bar.GetSlopeHigh(), 127);
  EXPECT_TRUE(bar.IsEnabled());
}

TEST_F(ZoneSlopeBar, PressTakesTheNearestHandleAndProposesTheValueUnderIt) {
  struct Case {
    int zoneLow, zoneHigh, slopeLow, slopeHigh, d;
    const char* report;
  } cases[] = {
      {20, 100, 0, 127, 22, "pair 0,22"},                                        // within reach of zone low
      {20, 100, 0, 127, 59, "pair 0,59"},                                        // below the zone's middle
      {20, 100, 0, 127, 60, "pair 1,60"},                                        // (20 + 100) / 2 = 60 is not above 60
      {20, 100, 0, 127, 98, "pair 1,98"},                                        // within reach of zone high
      {18, 20, 0, 127, 19, "pair 1,19"},                                         // both within reach: zone high wins
      {50, 70, 30, 110, 31, "pair 2,31"},                                        // slope low by its handle
      {50, 70, 30, 110, 107, "pair 3,107"},                                      // slope high by its handle
      {50, 70, 30, 110, 26, "pair 0,26"},                                        // reach is strict: 30 - 4 < 26 fails
      {50, 70, 30, 110, 27, "pair 2,27"},   {50, 70, 30, 110, 40, "pair 0,40"},  // away from every handle: a zone end
      {50, 70, 30, 110, 100, "pair 1,100"},
  };
  auto bar = MakeBar();
  for (const Case& c : cases) {
    bar->SetParamZoneMin(c.zoneLow, false);
    bar->SetParamZoneMax(c.zoneHigh, false);
    bar->SetParamSlopeMin(c.slopeLow, false);
    bar->SetParamSlopeMax(c.slopeHigh, false);
    listener.lines.clear();
    EXPECT_TRUE(PressAt(*bar, c.d));
    EXPECT_EQ(listener.Last(), c.report) << c.d;
    bar->OnHfcMouseLButtonUp(Mouse(), kBarX + c.d, kRowY, 0);
    EXPECT_EQ(bar->GetDragTarget(), Z62ZoneSlopeBar::kDragNone);
  }
}

TEST_F(ZoneSlopeBar, ShiftDragStartsInTheMiddleOfTheStep) {
  auto bar = MakeBar();
  PressAt(*bar, 50);  // zone low, accumulator 10 x 50 + 5
  listener.lines.clear();
  MoveTo(*bar, 54, kHfcModShift);
  EXPECT_TRUE(listener.Values().empty());
  MoveTo(*bar, 55, kHfcModShift);
  EXPECT_EQ(listener.Last(), "pair 0,51");
  MoveTo(*bar, 64, kHfcModShift);
  EXPECT_EQ(listener.Last(), "pair 0,51");
  MoveTo(*bar, 65, kHfcModShift);
  EXPECT_EQ(listener.Last(), "pair 0,52");
  // Values are not clamped while dragging: the page's write clamps them.
  MoveTo(*bar, 65 + 800, kHfcModShift);
  EXPECT_EQ(listener.Last(), "pair 0,132");
}

TEST_F(ZoneSlopeBar, DragUnitOfZeroCountsAsOne) {
  param.dragUnit = 0.0f;  // values are the accumulator divided by the unit
  auto bar = MakeBar();
  PressAt(*bar, 50);
  MoveTo(*bar, 51, kHfcModShift);
  EXPECT_EQ(listener.Last(), "pair 0,51");
}

TEST_F(ZoneSlopeBar, PlainDragScalesWithTheTimeBetweenMoves) {
  auto bar = MakeBar();
  PressAt(*bar, 98);  // zone high at 98
  listener.lines.clear();
  bar->now += 50;  // quick: one value per pixel
  MoveTo(*bar, 101);
  EXPECT_EQ(listener.Last(), "pair 1,101");
  bar->now += 1000;  // slow: 50 / 1000 of that
  MoveTo(*bar, 121);
  EXPECT_EQ(listener.Last(), "pair 1,102");
  bar->now += 10;
  MoveTo(*bar, 121);  // no movement, nothing
  EXPECT_EQ(listener.Values().size(), 2u);
  bar->OnHfcMouseLostCapture(Mouse());
  listener.lines.clear();
  MoveTo(*bar, 140);  // outside the bar and no drag any more
  EXPECT_TRUE(listener.Values().empty());
}

TEST_F(ZoneSlopeBar, PressOutsideTheBarOrOnADisabledBarIsNotHandled) {
  auto bar = MakeBar();
  EXPECT_FALSE(bar->OnHfcMouseLButtonDown(Mouse(), kBarX - 1, kRowY, 0));
  EXPECT_FALSE(bar->OnHfcMouseLButtonDown(Mouse(), kBarX + 10, kBarY + 8 + 4, 0));
  EXPECT_TRUE(bar->IsBarArea(kBarX + 127, kBarY - 2));
  EXPECT_TRUE(bar->IsBarArea(kBarX, kBarY + 8 + 3));
  // A double click outside is a press; inside it goes to the listener.
  EXPECT_FALSE(bar->OnHfcMouseLButtonDoubleClick(Mouse(), 0, 0, 0));
  EXPECT_FALSE(bar->OnHfcMouseLButtonDoubleClick(Mouse(), kBarX + 5, kRowY, 0));
  EXPECT_EQ(listener.lines.back(), "double 9,4");
  bar->Disable(true);
  listener.lines.clear();
  EXPECT_FALSE(PressAt(*bar, 30));
  EXPECT_TRUE(listener.lines.empty());
  // A listener that takes the press stops the drag.
  bar->Enable(true);
  listener.consumeMouse = true;
  EXPECT_TRUE(PressAt(*bar, 30));
  EXPECT_EQ(listener.lines.back(), "down 34,4");
  EXPECT_EQ(bar->GetDragTarget(), Z62ZoneSlopeBar::kDragNone);
}

TEST_F(ZoneSlopeBar, PressTakesTheCaptureAndReleasesTheKeyFocus) {
  auto bar = MakeBar();
  CHfcControl other;
  other.Create(150, 50, 10, 10, 9);
  layer->AddControl(&other, false);
  Focus(other);
  ASSERT_TRUE(other.IsFocused());
  PressAt(*bar, 30);
  EXPECT_FALSE(other.IsFocused());
  EXPECT_EQ(Mouse()->GetCapture(), static_cast<CHfcMouseListener*>(bar.get()));
  EXPECT_TRUE(bar->OnHfcMouseLButtonUp(Mouse(), 0, 0, 0));
  EXPECT_EQ(Mouse()->GetCapture(), nullptr);
  EXPECT_FALSE(bar->OnHfcMouseLButtonUp(Mouse(), 0, 0, 0));
}

TEST_F(ZoneSlopeBar, DrawsTheZoneFromItsLowEndToTheEndOfItsHighEnd) {
  auto bar = MakeBar();
  bar->SetParamSlopeMin(100, false);  // slope low above slope high: no slope
  bar->SetParamSlopeMax(20, false);
  bar->Update(true, false);
  EXPECT_EQ(BarPixel(19), kBack);
  EXPECT_EQ(BarPixel(20), kZone);
  EXPECT_EQ(BarPixel(101), kZone);  // one pixel beyond the high end's own pixel
  EXPECT_EQ(BarPixel(102), kBack);
  bar->SetParamZoneMin(101, true);  // zone low above zone high: no zone
  bar->Update(false, false);
  EXPECT_EQ(BarPixel(50), kBack);
  // The slope lies over the zone at 0.7.
  bar->SetParamZoneMin(20, false);
  bar->SetParamSlopeMin(0, false);
  bar->SetParamSlopeMax(127, true);
  bar->Update(false, false);
  const uint32_t mixed = BarPixel(50);
  EXPECT_EQ(AlphaOf(mixed), 0xFFu);
  EXPECT_GT(mixed & 0xFFu, 0xA0u);
  EXPECT_GT((mixed >> 16) & 0xFFu, 0x40u);
}

TEST_F(ZoneSlopeBar, NeedlesShowOnlyWhileOn) {
  auto bar = MakeBar();
  bar->SetParamSlopeMin(127, false);
  bar->SetParamSlopeMax(0, false);
  bar->SetParamNeedleOn(10, true);   // outside the zone
  bar->SetParamNeedleOn(60, true);   // inside
  bar->SetParamNeedleOn(500, true);  // out of range: ignored
  bar->Update(true, false);
  EXPECT_EQ(BarPixel(10), kOutside);
  EXPECT_EQ(BarPixel(60), kInside);
  const uint32_t halo = BarPixel(9);  // half-alpha halo over the background
  EXPECT_NE(halo, kBack);
  EXPECT_NE(halo, kOutside);
  EXPECT_EQ(BarPixel(8), kBack);
  bar->SetParamNeedleOff(10, true);
  EXPECT_EQ(bar->GetNeedle(10), -1);
  bar->Update(false, false);
  EXPECT_EQ(BarPixel(10), kBack);
  int clear[2] = {Z62ZoneSlopeBar::kClearAllNeedles, 0};
  bar->SetPtrValue(clear, true);
  EXPECT_EQ(bar->GetNeedle(60), 0);
  bar->Update(false, false);
  EXPECT_EQ(BarPixel(60), kZone);
}

TEST_F(ZoneSlopeBar, DisabledBarShowsOnlyItsBackground) {
  auto bar = MakeBar();
  bar->SetParamNeedleOn(60, false);
  bar->Disable(true);
  bar->Update(true, false);
  for (int d : {0, 20, 60, 100, 127}) EXPECT_EQ(BarPixel(d), kBack) << d;
}

TEST_F(ZoneSlopeBar, SettersClampEachEndToTheRange) {
  auto bar = MakeBar();
  struct Case {
    int kind, value, low, high, slopeLow, slopeHigh;
  } cases[] = {
      {0, -5, 0, 100, 0, 127},  {1, 300, 0, 127, 0, 127},
      {2, 64, 0, 127, 64, 127}, {3, 10, 0, 127, 64, 10},  // no comparison with the other end
      {9, 50, 0, 127, 64, 10},                            // unknown kind
  };
  for (const Case& c : cases) {
    int pair[2] = {c.kind, c.value};
    bar->SetPtrValue(pair, false);
    EXPECT_EQ(bar->GetZoneLow(), c.low) << c.kind;
    EXPECT_EQ(bar->GetZoneHigh(), c.high) << c.kind;
    EXPECT_EQ(bar->GetSlopeLow(), c.slopeLow) << c.kind;
    EXPECT_EQ(bar->GetSlopeHigh(), c.slopeHigh) << c.kind;
  }
  EXPECT_EQ(bar->GetValueOnTheBar(-50), 0);
  EXPECT_EQ(bar->GetValueOnTheBar(kBarX + 64), 64);
  EXPECT_EQ(bar->GetValueOnTheBar(kBarX + 900), 127);
}

}  // namespace
