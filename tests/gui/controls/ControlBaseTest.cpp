// The control base: redraw and erase, focus marks, geometry, drag speed, long press, key routing,
// captured mouse input and the release of focus and capture.

#include "ControlFixtures.h"

namespace {

// A control that records its own handlers and fills its rectangle when drawn.
class ProbeControl : public Clocked<CHfcControl> {
public:
  // The comma expression logs the call and then returns true, so the caller sees the event as
  // handled. The position is logged as received, which lets the tests check the conversion to
  // control coordinates.
  bool OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) override { return log.push_back("down " + At(x, y)), true; }
  bool OnHfcMouseMove(CHfcMouse*, int x, int y, int) override { return log.push_back("move " + At(x, y)), true; }
  bool OnKeyDown(int c, int, int) override { return log.push_back("own key " + std::to_string(c)), true; }
  void OnKeySetFocus() override { log.push_back("own focus"); }
  // Counting the calls shows whether Update really drew, and the fixed opaque colour lets a test
  // find the result in the back buffer.
  void Draw(CHfcDrawContext* context) override {
    ++draws;
    context->SetBrushColor(0xFF102030u);
    context->FillRect(&m_rcControl);
  }
  // Clearing leaves pixels at 0, which tells an erased control from a drawn one.
  void Erase(CHfcDrawContext* context) override {
    ++erases;
    context->ClearRect(&m_rcControl);
  }
  int draws = 0, erases = 0;
  std::vector<std::string> log;
};

using ControlBase = ControlFixture;

TEST_F(ControlBase, CreateLeavesTheControlHiddenAndDisabled) {
  ProbeControl control;
  EXPECT_TRUE(control.Create(5, 6, 20, 10, 77));
  EXPECT_TRUE(control.IsCreated());
  EXPECT_FALSE(control.IsShown());
  EXPECT_FALSE(control.IsEnabled());
  EXPECT_TRUE(control.IsDirty());
  const tagHfcRect& r = control.GetControlRect();
  // Right and bottom are exclusive: 5 + 20 = 25 and 6 + 10 = 16.
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{5, 6, 25, 16}));
  EXPECT_EQ(control.GetControlId(), 77);
}

TEST_F(ControlBase, UpdateDrawsOnlyWhenDirtyOrForcedAndErasesAfterHide) {
  ProbeControl control;
  control.Create(5, 6, 20, 10, 1);
  layer->AddControl(&control, false);
  control.Update(false, false);
  EXPECT_EQ(control.draws, 0);  // never shown, never drawn
  control.Show(true);
  control.Update(false, false);
  // Showing the control made it due for drawing. The first update uses that up, so the next
  // unforced one leaves the count at 1.
  EXPECT_EQ(control.draws, 1);
  EXPECT_EQ(BackPixel(5, 6), 0xFF102030u);
  control.Update(false, false);
  EXPECT_EQ(control.draws, 1);
  // Forcing draws even though nothing has changed.
  control.Update(true, false);
  EXPECT_EQ(control.draws, 2);
  control.Hide(false);
  control.Update(false, false);
  // Hiding does not erase by itself here; the next update does, and just once.
  EXPECT_EQ(control.erases, 1);
  EXPECT_EQ(BackPixel(5, 6), 0u);
  control.Update(false, false);
  EXPECT_EQ(control.erases, 1);
}

TEST_F(ControlBase, FocusMarginsGrowTheUpdateRectangle) {
  ProbeControl control;
  control.Create(10, 10, 20, 10, 1);
  control.SetFocusMergin(-5);
  // A negative margin is taken as 0, so the update rectangle equals the control's own.
  EXPECT_EQ(control.GetFocusMergin(), 0);
  // This is a reference, so the later checks see the rectangle change without fetching it again.
  const tagHfcRect& u = control.GetUpdateRect();
  EXPECT_EQ((std::vector<int>{u.left, u.top, u.right, u.bottom}), (std::vector<int>{10, 10, 30, 20}));
  control.SetFocusMergin(3);
  // The margin is added on all four sides: 10 - 3 = 7, 30 + 3 = 33 and 20 + 3 = 23.
  EXPECT_EQ((std::vector<int>{u.left, u.top, u.right, u.bottom}), (std::vector<int>{7, 7, 33, 23}));
  // Move without a layer still moves, with the margin, but reports false.
  EXPECT_FALSE(control.Move(50, 60, true));
  // The size is kept and the margin applied again: 50 - 3 = 47 and 50 + 20 + 3 = 73.
  EXPECT_EQ((std::vector<int>{u.left, u.top, u.right, u.bottom}), (std::vector<int>{47, 57, 73, 73}));
  layer->AddControl(&control, false);
  EXPECT_TRUE(control.Resize(4, 5, true));
  // The control stays at x = 50 after the move, so a width of 4 ends at 54.
  EXPECT_EQ(control.GetControlRect().right, 54);
}

TEST_F(ControlBase, FocusRingsFadeInwardAndCanBeOpenAtTheBottom) {
  for (bool openBottom : {false, true}) {
    SCOPED_TRACE(openBottom);
    CHfcOffscreenContext buffer(40, 40);
    ProbeControl control;
    control.Create(10, 10, 8, 6, 1);
    // A hidden control draws no focus, so it has to be shown first.
    control.Show(false);
    control.SetFocusMergin(3);
    control.SetFocusOpenBottom(openBottom);
    control.SetFocusColor(0xFF123456u);
    control.DrawFocus(&buffer);
    CHfcBmp* out = buffer.GetBmp();
    // Rings 0, 1, 2 at x = 9, 8, 7 on the control's top row.
    EXPECT_EQ(out->GetPixel(9, 10), 0x55123456u);
    EXPECT_EQ(out->GetPixel(8, 10), 0xAA123456u);
    EXPECT_EQ(out->GetPixel(7, 10), 0xFF123456u);
    // The rings stay outside the control's own area.
    EXPECT_EQ(out->GetPixel(10, 10), 0u);
    // Bottom edges: closed rings lie below the control, open ones end on its last row.
    if (openBottom) {
      // All three bottom edges lie on the control's last row; the outermost is drawn last.
      EXPECT_EQ(out->GetPixel(12, 15), 0xFF123456u);
      EXPECT_EQ(out->GetPixel(12, 16), 0u);
      EXPECT_EQ(out->GetPixel(7, 16), 0u);
    } else {
      EXPECT_EQ(out->GetPixel(12, 16), 0x55123456u);
      // The control's last row is 10 + 6 - 1 = 15, so the closed rings have their bottom edges on
      // rows 16, 17 and 18.
      EXPECT_EQ(out->GetPixel(12, 18), 0xFF123456u);
    }
  }
}

TEST_F(ControlBase, FocusCornerMarksWithoutMargin) {
  CHfcOffscreenContext buffer(40, 40);
  ProbeControl control;
  control.Create(10, 10, 12, 10, 1);
  control.Show(false);
  control.DrawFocus(&buffer);
  CHfcBmp* out = buffer.GetBmp();
  // Alpha is masked off so that just the colour is compared. No colour was set, so this is the
  // default one.
  auto lit = [out](int x, int y) { return (out->GetPixel(x, y) & 0x00FFFFFFu) == 0xBDFF00u; };
  // The control covers x 10 to 21 and y 10 to 19. Each corner is marked one pixel along both of
  // its edges: (11, 10) and (10, 11) at the top left.
  for (auto [x, y] : {std::pair{11, 10}, {10, 11}, {20, 10}, {21, 11}, {11, 19}, {10, 18}, {20, 19}, {21, 18}})
    EXPECT_TRUE(lit(x, y)) << At(x, y);
  // The middles of the edges and the pixels just outside the control stay unmarked.
  for (auto [x, y] : {std::pair{15, 10}, {10, 15}, {15, 19}, {21, 15}, {9, 10}, {22, 10}})
    EXPECT_FALSE(lit(x, y)) << At(x, y);
  // Colour 0 draws nothing; neither does a hidden control.
  CHfcOffscreenContext none(40, 40);
  control.SetFocusColor(0);
  control.DrawFocus(&none);
  // The visible colour is restored so that being hidden is the sole reason for drawing nothing.
  control.SetFocusColor(0xFFBDFF00u);
  control.Hide(false);
  control.DrawFocus(&none);
  EXPECT_EQ(none.GetBmp()->GetPixel(11, 10), 0u);
}

TEST_F(ControlBase, DragSpeedRatioFollowsTheTimeBetweenQueries) {
  ProbeControl control;
  // Starts the clock at the current time, so the first case measures a gap of 0.
  control.ResetMouseMoveTime();
  struct Case {
    uint32_t gap;
    float ratio;
  } cases[] = {{0, 1.0f}, {100, 1.0f}, {101, 50.0f / 101}, {400, 0.125f}, {1600, 50.0f / 1600}, {60000, 50.0f / 1600}};
  for (const Case& c : cases) {
    // Each query restarts the clock, so the gaps are added one after another and not measured from
    // the start.
    control.now += c.gap;
    EXPECT_FLOAT_EQ(control.GetMouseDeltaRatio(), c.ratio) << c.gap;
  }
  // A clock that went backwards counts as no time at all.
  control.now -= 5000;
  EXPECT_FLOAT_EQ(control.GetMouseDeltaRatio(), 1.0f);
  // Shift gives a tenth whatever the timing, and still restarts the clock.
  control.now += 2000;
  EXPECT_FLOAT_EQ(control.GetMouseDelta(10, kHfcModShift), 1.0f);
  control.now += 50;
  // The gap is 50 ms because the Shift query restarted the clock. Otherwise it would be 2050 ms
  // and the result 10 * 50 / 1600 = 0.3125.
  EXPECT_FLOAT_EQ(control.GetMouseDelta(10, 0), 10.0f);
}

TEST_F(ControlBase, LongPressIsReportedOnce) {
  ProbeControl control;
  ControlJournal listener;
  control.m_pListener = &listener;
  for (int i = 1; i <= 7; ++i) {
    control.UpdateMouseDownCounter(100);
    // Steps of 100 ms reach the limit on the fifth call, at 500 ms. Calls six and seven add no
    // second report.
    EXPECT_EQ(listener.lines.size(), i >= 5 ? 1u : 0u) << i;
  }
  // The reset allows a new report, which again takes five calls.
  control.ResetMouseDownCounter();
  for (int i = 0; i < 5; ++i) control.UpdateMouseDownCounter(100);
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"long", "long"}));
}

TEST_F(ControlBase, KeysGoToTheListenerFirstThenTheControl) {
  ProbeControl control;
  ControlJournal listener;
  control.m_pListener = &listener;
  control.Create(0, 0, 20, 20, 1);
  layer->AddControl(&control, false);
  Focus(control);
  EXPECT_TRUE(control.IsFocused());
  EXPECT_EQ(control.GetFocusIndex(), 0);
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"focus"}));
  EXPECT_EQ(control.log, (std::vector<std::string>{"own focus"}));
  listener.lines.clear();
  control.log.clear();
  Key('a');
  // One key gives the listener both a key and a character. The control logs the key alone, as it
  // overrides no character handler.
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"key 97", "char 97"}));
  EXPECT_EQ(control.log, (std::vector<std::string>{"own key 97"}));
  // Once the listener consumes keys, they no longer reach the control.
  listener.consumeKeys = true;
  control.log.clear();
  Key(28);
  EXPECT_TRUE(control.log.empty());
  // Losing the focus resets the index and tells the listener once.
  listener.lines.clear();
  // Index -1 gives up the focus.
  control.SetFocus(-1);
  EXPECT_FALSE(control.IsFocused());
  EXPECT_EQ(control.GetFocusIndex(), -1);
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"lost focus"}));
}

TEST_F(ControlBase, CapturedMouseArrivesInControlCoordinates) {
  ProbeControl control;
  control.Create(30, 40, 20, 20, 1);
  layer->AddControl(&control, false);
  ASSERT_TRUE(control.SetMouseCapture());
  EXPECT_FALSE(control.SetMouseCapture());  // already the holder
  // Window at screen (100, 200), layer at (10, 20), control at (30, 40).
  EXPECT_FALSE(control.OnHfcMouseLButtonDownGlobal(CHfcMouse::sm_pInstance, 145, 265, 0));  // disabled
  EXPECT_TRUE(control.OnHfcMouseMoveGlobal(CHfcMouse::sm_pInstance, 145, 265, 0));          // moves always
  control.Enable(false);
  EXPECT_TRUE(control.OnHfcMouseLButtonDownGlobal(CHfcMouse::sm_pInstance, 141, 261, 0));
  // Window, layer and control offsets are all subtracted: 145 - 100 - 10 - 30 = 5 and 265 - 200 -
  // 20 - 40 = 5. The press made while disabled left no entry.
  EXPECT_EQ(control.log, (std::vector<std::string>{"move 5,5", "down 1,1"}));
  EXPECT_TRUE(control.OnHfcKeyIsPointInside(nullptr, 140, 260));
  // x = 160 is 20 in control coordinates, one past the last column, while 140 above is column 0.
  EXPECT_FALSE(control.OnHfcKeyIsPointInside(nullptr, 160, 260));
}

TEST_F(ControlBase, DestroyReleasesFocusKeyFocusCaptureAndLayer) {
  auto control = std::make_unique<ProbeControl>();
  control->Create(0, 0, 20, 20, 1);
  layer->AddControl(control.get(), false);
  // The control now holds the focus, the mouse capture and the key focus. Each holder must let go
  // of it, or it would keep a pointer to a control that is gone.
  control->SetFocus(0);
  control->SetMouseCapture();
  ASSERT_TRUE(control->SetKeyFocus());
  control->Destroy();
  EXPECT_FALSE(control->IsCreated());
  EXPECT_EQ(window->GetKeyFocus()->GetHolder(), nullptr);
  EXPECT_EQ(CHfcKey::sm_pInstance->GetHolder(), nullptr);
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
  EXPECT_EQ(layer->GetControlCount(), 0);
  // The rectangle is reset as well, so its right edge is 0.
  EXPECT_EQ(control->GetControlRect().right, 0);
  // A deleted control that was never destroyed leaves the same way.
  auto other = std::make_unique<ProbeControl>();
  other->Create(0, 0, 20, 20, 1);
  layer->AddControl(other.get(), false);
  other->SetMouseCapture();
  // The destructor has to do the clean-up here, since the layer was given a plain pointer.
  other.reset();
  EXPECT_EQ(layer->GetControlCount(), 0);
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
}

TEST_F(ControlBase, LayerRoutesPressesToEnabledControlsInControlCoordinates) {
  ProbeControl control;
  control.Create(30, 40, 20, 20, 1);
  layer->AddControl(&control, false);
  control.Show(false);
  // Being shown is not enough: the layer passes the press by until the control is enabled.
  EXPECT_FALSE(layer->PreMouseLButtonDown(CHfcMouse::sm_pInstance, 35, 45, 0));
  control.Enable(false);
  EXPECT_TRUE(layer->PreMouseLButtonDown(CHfcMouse::sm_pInstance, 35, 45, 0));
  // The layer takes its own coordinates and subtracts the control's corner: 35 - 30 = 5 and 45 -
  // 40 = 5. The single entry shows that the first press did not get through.
  EXPECT_EQ(control.log, (std::vector<std::string>{"down 5,5"}));
}

}  // namespace
