// Mouse and drag routing: the window's walk over its layers, the layer's pre-dispatch to its
// controls, and the system's events that enter the window.

#include "WindowFixtures.h"
#include "gui/window/CHfcDrag.h"

namespace {

// The controls and layers of these tests write what they receive into one shared journal, so
// comparing it with an expected list checks who was asked, in which order and with which local
// coordinates.
class LayerRouting : public WindowFixture {
protected:
  CHfcMouse* Mouse() { return CHfcMouse::sm_pInstance; }
  // A fresh layer at (10, 20) of 200 x 100 with the controls, in order of addition.
  RecordingLayer* LayerWith(std::vector<FakeControl*> list) {
    // The offset of (10, 20) makes window and layer coordinates differ, so a missed conversion
    // shows in the journal.
    RecordingLayer* layer = AddShownLayer("layer", 10, 20, 200, 100);
    for (FakeControl* control : list) layer->AddControl(control, false);
    return layer;
  }
  // Builds the event the system would hand to the window. The point is in screen coordinates, and
  // the window's origin is at screen (100, 200), so a press at (110, 210) is (10, 10) in the
  // window.
  tagHfcMouseEvent Press(int screenX, int screenY, int clicks = 1) {
    tagHfcMouseEvent event;
    event.kind = EHfcMouseKind::kDown;
    event.window = systemWindow.get();
    event.screenX = screenX;
    event.screenY = screenY;
    event.button = 1;
    event.clickCount = clicks;
    event.modifiers = kHfcModShift;
    return event;
  }
};

// Rectangles are left, top, right, bottom, with right and bottom outside the control. Each control
// sees the point relative to its own corner: (30, 30) is (10, 10) for the second, which starts at
// (20, 20).
TEST_F(LayerRouting, PressReachesControlsUnderThePointInOrderOfAddition) {
  FakeControl first(journal, "first", {0, 0, 50, 50});
  FakeControl second(journal, "second", {20, 20, 60, 60});
  FakeControl hidden(journal, "hidden", {0, 0, 100, 100});
  FakeControl disabled(journal, "disabled", {0, 0, 100, 100});
  // Both cover every tested point, so they would appear in each expected journal if being hidden
  // or disabled did not exclude them.
  hidden.shown = false;
  disabled.enabled = false;
  RecordingLayer* layer = LayerWith({&first, &second, &hidden, &disabled});
  struct Case {
    int x, y;
    bool firstConsumes;
    Journal expected;
  } cases[] = {
      {30, 30, false, {"first down 30,30", "second down 10,10", "layer down 30,30"}},
      {30, 30, true, {"first down 30,30"}},
      {50, 30, false, {"second down 30,10", "layer down 50,30"}},  // x = right of the first
      {30, 50, false, {"second down 10,30", "layer down 30,50"}},  // y = bottom of the first
      {90, 90, false, {"layer down 90,90"}},
  };
  for (const Case& test : cases) {
    journal.clear();
    // A control that consumes the press ends the walk: neither the second control nor the layer
    // itself hears of it.
    first.consume = test.firstConsumes;
    // Called on the layer directly, so the points are already in layer coordinates and its place
    // in the window does not matter.
    layer->PreMouseLButtonDown(Mouse(), test.x, test.y, 0);
    EXPECT_EQ(journal, test.expected) << test.x << "," << test.y;
  }
}

TEST_F(LayerRouting, ALayerHoldingTheCaptureSkipsItsControls) {
  FakeControl control(journal, "control", {0, 0, 100, 100});
  RecordingLayer* layer = LayerWith({&control});
  Mouse()->SetCapture(layer, nullptr);
  journal.clear();
  layer->PreMouseMove(Mouse(), 5, 6, 0);
  // The journal entry shows the second of the two wheel values, -1.
  layer->PreMouseWheelMoved(Mouse(), 5, 6, 1, -1, 0);
  EXPECT_EQ(journal, (Journal{"layer move 5,6", "layer wheel 5,6 -1"}));
  // The mouse object is shared, so the capture is given back before the test ends.
  Mouse()->ReleaseCapture();
}

// The point (30, 30) lies in both controls and the later one wins, the reverse of the order in
// which presses are offered.
TEST_F(LayerRouting, FindControlByPositionSearchesFromTheLastAdded) {
  FakeControl first(journal, "first", {0, 0, 50, 50});
  FakeControl second(journal, "second", {20, 20, 60, 60});
  RecordingLayer* layer = LayerWith({&first, &second});
  EXPECT_EQ(layer->FindControlByPosition(30, 30, true), &second);
  second.shown = false;
  EXPECT_EQ(layer->FindControlByPosition(30, 30, true), &first);
  // With false as the last argument, a hidden control is found as well.
  EXPECT_EQ(layer->FindControlByPosition(30, 30, false), &second);
  EXPECT_EQ(layer->FindControlByPosition(150, 90, false), nullptr);
}

// Adding a control twice makes two entries, and each removal takes one. The third removal
// therefore fails, like that of a control that was never added.
TEST_F(LayerRouting, ControlsAreRemovedOneEntryAtATime) {
  FakeControl twice(journal, "twice", {0, 0, 10, 10});
  FakeControl stray(journal, "stray", {0, 0, 10, 10});
  RecordingLayer* layer = LayerWith({&twice, &twice});
  EXPECT_EQ(twice.parent, layer);
  EXPECT_TRUE(twice.dirty);
  EXPECT_FALSE(layer->AddControl(nullptr, false));
  EXPECT_FALSE(layer->RemoveControl(&stray, false));
  journal.clear();
  EXPECT_TRUE(layer->RemoveControl(&twice, false));
  EXPECT_EQ(layer->GetControlCount(), 1);
  // The control gives up the focus and is told of its removal although one entry for it remains.
  EXPECT_EQ(journal, (Journal{"twice release focus", "twice removed"}));
  EXPECT_TRUE(layer->RemoveControl(&twice, false));
  EXPECT_EQ(layer->GetControlCount(), 0);
  EXPECT_FALSE(layer->RemoveControl(&twice, false));
}

// Layers added later lie above earlier ones. A press at (150, 60) reaches the upper layer at (100,
// 50) as (50, 10), and goes on to the lower one only if not consumed.
TEST_F(LayerRouting, WindowOffersPressesToShownLayersTopDown) {
  RecordingLayer* lower = AddShownLayer("lower", 0, 0, 300, 200);
  RecordingLayer* upper = AddShownLayer("upper", 100, 50, 100, 100);
  RecordingLayer* hidden = AddShownLayer("hidden", 0, 0, 400, 300);
  // This layer was added last and covers all the points; the empty journal for (350, 250) shows
  // that it is skipped.
  hidden->Hide(false);
  struct Case {
    int x, y;
    bool upperConsumes;
    Journal expected;
  } cases[] = {
      {150, 60, false, {"upper down 50,10", "lower down 150,60"}},
      {150, 60, true, {"upper down 50,10"}},
      {200, 60, false, {"lower down 200,60"}},    // x = right of the upper layer
      {150, 150, false, {"lower down 150,150"}},  // y = bottom of the upper layer
      {350, 250, false, {}},
  };
  for (const Case& test : cases) {
    journal.clear();
    upper->consume = test.upperConsumes;
    window->OnHfcMouseLButtonDown(Mouse(), test.x, test.y, 0);
    EXPECT_EQ(journal, test.expected) << test.x << "," << test.y;
  }
  (void)lower;
}

TEST_F(LayerRouting, ScreenHandlersRecordTheEventBeforeConverting) {
  AddShownLayer("layer", 0, 0, 400, 300);
  journal.clear();
  // Screen (130, 250) less the origin (100, 200) gives (30, 50). The mouse object keeps both the
  // screen point and the window point.
  window->OnHfcMouseMoveGlobal(Mouse(), 130, 250, kHfcModOption);
  EXPECT_EQ(journal, (Journal{"layer move 30,50"}));
  EXPECT_EQ(Mouse()->m_pLastWindow, window.get());
  EXPECT_EQ(Mouse()->m_ptLastScreen.x, 130);
  EXPECT_EQ(Mouse()->m_ptLastWindow.y, 50);
  EXPECT_EQ(Mouse()->m_iLastModifiers, kHfcModOption);
  // The wheel leaves the record alone.
  window->OnHfcMouseWheelMovedGlobal(Mouse(), 140, 260, 1, 3, 0);
  EXPECT_EQ(journal.back(), "layer wheel 40,60 3");
  EXPECT_EQ(Mouse()->m_ptLastScreen.x, 130);
}

TEST_F(LayerRouting, SystemPressesGoToTheCaptureHolderAndDoubleClicksNeedAnArmedClick) {
  AddShownLayer("layer", 0, 0, 400, 300);
  journal.clear();
  // The first press after an activation never counts as a double click.
  window->OnSystemActivated(false);
  // The click count is 2, but the layer gets a plain press, which arms the next one: the same
  // event then arrives as a double click.
  EXPECT_EQ(window->OnSystemMouse(Press(110, 210, 2)), kHfcEventNotHandled);
  window->OnSystemMouse(Press(110, 210, 2));
  EXPECT_EQ(journal, (Journal{"layer down 10,10", "layer double 10,10"}));

  // This layer belongs to no window, and the press lies far outside its 10 x 10 area. It still
  // gets the press, and the window's own layer gets nothing.
  RecordingLayer holder(journal, "holder");
  ASSERT_TRUE(holder.Create(50, 50, 10, 10, nullptr));
  Mouse()->SetCapture(&holder, nullptr);
  journal.clear();
  window->OnSystemMouse(Press(110, 210));
  EXPECT_EQ(journal, (Journal{"holder down 60,160"}));  // no window: screen point minus its place
  // The holder is a local object, so the capture must end before it is destroyed.
  Mouse()->ReleaseCapture();
}

// Screen (120, 230) is (20, 30) in the window and (10, 10) in the layer, inside the left control.
// At (170, 230) the layer point is (60, 10), so the left control is left before the right one is
// entered.
TEST_F(LayerRouting, DragsMoveBetweenControlsAndADropLeavesNoControlInside) {
  FakeControl left(journal, "left", {0, 0, 50, 50});
  FakeControl right(journal, "right", {50, 0, 100, 50});
  right.enabled = false;  // drags need the control shown only
  LayerWith({&left, &right});
  CHfcDrag::Initialize();
  int effect = 0;
  journal.clear();
  // Screen (100, 200) is the window's origin; the layer sits at (10, 20) in it.
  window->OnHfcDragTrackingEnterWindowGlobal(CHfcDrag::sm_pInstance, nullptr, 120, 230, 0, &effect);
  window->OnHfcDragTrackingInWindowGlobal(CHfcDrag::sm_pInstance, nullptr, 170, 230, 0, &effect);
  window->OnHfcDragTrackingInWindowGlobal(CHfcDrag::sm_pInstance, nullptr, 171, 230, 0, &effect);
  // Set only for the drop. Until now the controls consumed nothing, so the layer was told of each
  // step too; the consumed drop does not reach it.
  right.consumeDrag = true;
  EXPECT_TRUE(window->OnHfcDragReceiveGlobal(CHfcDrag::sm_pInstance, nullptr, 171, 230, 0, &effect));
  EXPECT_EQ(journal, (Journal{"left enter 10,10", "layer enter 10,10", "left leave", "right enter 10,10",
                              "layer in 60,10", "right in 11,10", "layer in 61,10", "right drop 11,10"}));
  EXPECT_FALSE(left.dragInside);
  // The drop ends the stay in the control by itself: the journal has no leave entry for the right
  // one.
  EXPECT_FALSE(right.dragInside);
  EXPECT_EQ(effect, 2);
  // The next test begins by relying on there being no drag object.
  CHfcDrag::Uninitialize();
}

// Both layers cover the point and would consume the drag, so the single journal entry names the
// one asked first. Presses go the other way, from the top.
TEST_F(LayerRouting, DragsAskTheBottomLayerFirst) {
  RecordingLayer* lower = AddShownLayer("lower", 0, 0, 400, 300);
  RecordingLayer* upper = AddShownLayer("upper", 0, 0, 400, 300);
  lower->consumeDrag = true;
  upper->consumeDrag = true;
  journal.clear();
  int effect = 0;
  window->OnSystemDrag(EHfcDragMessage::kEnter, nullptr, 105, 205, 0, &effect);  // without the drag object
  EXPECT_TRUE(journal.empty());
  CHfcDrag::Initialize();
  window->OnSystemDrag(EHfcDragMessage::kEnter, nullptr, 105, 205, 0, &effect);
  EXPECT_EQ(journal, (Journal{"lower enter 5,5"}));
  CHfcDrag::Uninitialize();
}

}  // namespace
