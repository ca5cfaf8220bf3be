// The multi-tap graph: tap geometry on the half circle, which tap a press takes, drags (shift,
// below the diameter, outside the control), capture loss, commands and the drawn taps.

#include <cmath>

#include "PointerScript.h"
#include "gui/controls/CHfcCtrlMTap.h"

namespace {

using Command = tagHfcCtrlMTapCommand;

// Pan and time of a local point worked out independently, in double precision, for the default
// geometry: centre (50, 47), radii 10 and 45; points on or below the diameter count as just
// above it.
void ExpectedPanAndTime(double x, double y, double* pan, double* time) {
  const double dx = x - 50.0, dy = std::max(47.0 - y, 1e-7);
  *pan = std::clamp(1.0 - std::atan2(dy, dx) / M_PI, 0.0, 1.0);
  *time = std::clamp((std::hypot(dx, dy) - 10.0) / 35.0, 0.0, 1.0);
}

class MTap : public PointerScript {
protected:
  // The default record at (20, 10) in the layer with `taps` taps, shown, with the owner.
  std::unique_ptr<CHfcCtrlMTap> MakeGraph(int taps = 1) {
    auto graph = std::make_unique<CHfcCtrlMTap>();
    tagHfcCtrlMTapParam param = CHfcCtrlMTap::sm_mInitParam;
    param.x = 20;
    param.y = 10;
    param.tapCount = taps;
    EXPECT_TRUE(graph->Create(&param, 3, 4));
    graph->m_pListener = &owner;
    layer->AddControl(graph.get(), false);
    graph->Show(false);
    return graph;
  }
  static void Set(CHfcCtrlMTap& graph, int tap, float pan, float time) {
    Command command{CHfcCtrlMTap::kSetPanAndTime, tap, pan, time};
    graph.SetPtrValue(&command, false);
  }
  // The last proposal is for `tap` at the pan and time of local (x, y).
  void ExpectProposal(int tap, double x, double y) {
    ASSERT_FALSE(owner.records.empty());
    const Command& c = owner.records.back();
    double pan = 0, time = 0;
    ExpectedPanAndTime(x, y, &pan, &time);
    EXPECT_EQ(c.type, CHfcCtrlMTap::kSetPanAndTime);
    EXPECT_EQ(c.tap, tap);
    EXPECT_NEAR(c.a, pan, 1e-5) << x << "," << y;
    EXPECT_NEAR(c.b, time, 1e-5) << x << "," << y;
  }

  ApplyingOwner<Command> owner;
};

TEST_F(MTap, TapsSitOnTheHalfCircleByPanAndTime) {
  auto graph = MakeGraph();
  ASSERT_EQ(graph->GetTaps().size(), 1u);
  EXPECT_EQ(graph->GetTaps()[0].pan, 0.5f);
  EXPECT_EQ(graph->GetTaps()[0].time, 0.5f);
  struct Case {
    float pan, time, x, y;
  };
  const Case cases[] = {{0.5f, 0.0f, 50, 37},
                        {1.0f, 1.0f, 95, 47},
                        {0.0f, 1.0f, 5, 47},
                        {0.5f, 1.0f, 50, 2},
                        {0.75f, 0.0f, float(50 + 10 * std::cos(0.25 * M_PI)), float(47 - 10 * std::sin(0.25 * M_PI))}};
  for (const Case& c : cases) {
    Set(*graph, 0, c.pan, c.time);
    float x = 0, y = 0;
    ASSERT_TRUE(graph->GetTapPosition(0, &x, &y));
    EXPECT_NEAR(x, c.x, 1e-4) << c.pan << "," << c.time;
    EXPECT_NEAR(y, c.y, 1e-4) << c.pan << "," << c.time;
  }
  float x = 0, y = 0;
  EXPECT_FALSE(graph->GetTapPosition(1, &x, &y));
  // The inverse mapping, points on and below the diameter included.
  for (const auto& [px, py] : {std::pair{54.0f, 37.0f},
                               {20.0f, 30.0f},
                               {95.0f, 47.0f},
                               {80.0f, 60.0f},
                               {20.0f, 60.0f},
                               {50.0f, 47.0f},
                               {200.0f, -100.0f}}) {
    float pan = 0, time = 0;
    graph->GetPanAndDelayTime(px, py, &pan, &time);
    double expectPan = 0, expectTime = 0;
    ExpectedPanAndTime(px, py, &expectPan, &expectTime);
    EXPECT_NEAR(pan, expectPan, 1e-5) << px << "," << py;
    EXPECT_NEAR(time, expectTime, 1e-5) << px << "," << py;
  }
}

TEST_F(MTap, APressTakesTheNearestTapWithinTheHitDistance) {
  auto graph = MakeGraph(3);
  Set(*graph, 0, 0.5f, 0.0f);  // (50, 37)
  Set(*graph, 1, 1.0f, 1.0f);  // (95, 47)
  Set(*graph, 2, 1.0f, 1.0f);  // on tap 1: the lower index wins
  struct Case {
    int x, y;
    int tap;  // -1: nothing taken
  };
  for (const Case c : {Case{54, 37, 0}, Case{50, 32, 0}, Case{56, 37, -1}, Case{50, 43, -1}, Case{91, 47, 1}}) {
    SCOPED_TRACE(At(c.x, c.y));
    owner.records.clear();
    Press(20 + c.x, 10 + c.y);
    EXPECT_TRUE(Holds(*graph));  // taken or not, the press holds the capture until the release
    if (c.tap < 0) {
      EXPECT_TRUE(owner.records.empty());
      EXPECT_EQ(graph->GetDraggedTap(), -1);
    } else {
      ASSERT_EQ(owner.records.size(), 1u);
      ExpectProposal(c.tap, c.x, c.y);
      EXPECT_EQ(graph->GetDraggedTap(), c.tap);
    }
    Release();
    EXPECT_FALSE(Holds(*graph));
    EXPECT_EQ(graph->GetDraggedTap(), -1);
  }
  // GetPositionTap looks only as far as the point size.
  EXPECT_EQ(graph->GetPositionTap(52.0f, 37.0f), 0);
  EXPECT_EQ(graph->GetPositionTap(53.0f, 37.0f), -1);
  EXPECT_EQ(graph->GetPositionTap(95.0f, 48.0f), 1);
}

TEST_F(MTap, DraggingBelowTheDiameterPinsThePanToTheEnds) {
  auto graph = MakeGraph();
  owner.apply = true;
  Set(*graph, 0, 1.0f, 1.0f);
  Press(20 + 95, 10 + 47);
  ExpectProposal(0, 95, 47);  // on the diameter: just above it
  MoveTo(20 + 80, 10 + 60);
  ExpectProposal(0, 80, 60);
  EXPECT_NEAR(owner.records.back().a, 1.0, 1e-6);
  EXPECT_NEAR(owner.records.back().b, 20.0 / 35.0, 1e-5);  // the horizontal distance alone
  MoveTo(20 + 20, 10 + 60);
  EXPECT_NEAR(owner.records.back().a, 0.0, 1e-6);
  EXPECT_NEAR(owner.records.back().b, 20.0 / 35.0, 1e-5);
  Release();
  EXPECT_NEAR(graph->GetTaps()[0].pan, 0.0f, 1e-6);
}

TEST_F(MTap, ShiftDragsATenthAndTheDragPointOutlivesTheControl) {
  auto graph = MakeGraph();
  Set(*graph, 0, 0.5f, 0.0f);
  Press(20 + 50, 10 + 37);
  Hold(XK_Shift_L);
  MoveTo(20 + 60, 10 + 37);
  ExpectProposal(0, 51, 37);
  MoveTo(20 + 150, 10 + 37);  // the pointer has left the control
  ExpectProposal(0, 60, 37);
  Hold(XK_Shift_L, false);
  MoveTo(20 + 140, 10 + 27);
  ExpectProposal(0, 50, 27);
  Release();
  EXPECT_EQ(owner.records.size(), 4u);
}

TEST_F(MTap, AnIntValueMakesEveryCaptureLossReportOne) {
  auto graph = MakeGraph();
  Click(20 + 5, 10 + 5);  // takes no tap
  EXPECT_EQ(std::count(owner.lines.begin(), owner.lines.end(), "int 1"), 0);
  graph->SetIntValue(1, false);
  Click(20 + 5, 10 + 5);
  Click(20 + 50, 10 + 20);  // takes the tap at (50, 19.5)
  EXPECT_EQ(owner.records.size(), 1u);
  EXPECT_EQ(std::count(owner.lines.begin(), owner.lines.end(), "int 1"), 2);
  // The release outside a capture is not the graph's.
  EXPECT_FALSE(graph->OnHfcMouseLButtonUp(Mouse(), 5, 5, 0));
  // A listener that takes the press keeps the graph out of it.
  owner.consumeMouse = true;
  owner.records.clear();
  Press(20 + 50, 10 + 20);
  EXPECT_FALSE(Holds(*graph));
  EXPECT_TRUE(owner.records.empty());
  Release();
}

TEST_F(MTap, CommandsApplyOnlyToTapsThatExist) {
  auto graph = MakeGraph(2);
  struct Case {
    Command command;
    float pan0, time0;
    int selected;
  };
  const Case cases[] = {
      {{CHfcCtrlMTap::kSetPan, 0, 0.25f, 0}, 0.25f, 0.5f, -1},
      {{CHfcCtrlMTap::kSetDelayTime, 0, 0.75f, 0}, 0.25f, 0.75f, -1},
      {{CHfcCtrlMTap::kSetPanAndTime, 2, 0.1f, 0.1f}, 0.25f, 0.75f, -1},  // tap index = tap count
      {{CHfcCtrlMTap::kSetPanAndTime, -1, 0.1f, 0.1f}, 0.25f, 0.75f, -1},
      {{4, 0, 0.1f, 0.1f}, 0.25f, 0.75f, -1},
      {{CHfcCtrlMTap::kSelect, 1, 0, 0}, 0.25f, 0.75f, 1},
      {{CHfcCtrlMTap::kSelect, 5, 0, 0}, 0.25f, 0.75f, 1},  // nothing clears the selection
  };
  for (const Case& c : cases) {
    graph->SetDirty(false);
    Command command = c.command;
    graph->SetPtrValue(&command, true);
    EXPECT_TRUE(graph->IsDirty());
    EXPECT_EQ(graph->GetTaps()[0].pan, c.pan0);
    EXPECT_EQ(graph->GetTaps()[0].time, c.time0);
    EXPECT_EQ(graph->GetSelectedTap(), c.selected);
  }
  graph->SetDirty(false);
  graph->SetPtrValue(nullptr, false);
  EXPECT_FALSE(graph->IsDirty());
}

TEST_F(MTap, TheSelectedTapIsDrawnInItsOwnColoursAndPenWidth) {
  auto graph = std::make_unique<CHfcCtrlMTap>();
  tagHfcCtrlMTapParam param = CHfcCtrlMTap::sm_mInitParam;
  param.x = 20;
  param.y = 10;
  param.tapCount = 2;
  param.pointSize = 10.0f;
  param.selectedPenColor = 0xFFFF0000u;
  param.penColor = 0xFF00FF00u;
  ASSERT_TRUE(graph->Create(&param, 1, 2));
  layer->AddControl(graph.get(), false);
  Set(*graph, 0, 0.5f, 0.0f);  // (50, 37)
  Set(*graph, 1, 1.0f, 1.0f);  // (95, 47)
  Command select{CHfcCtrlMTap::kSelect, 1, 0, 0};
  graph->SetPtrValue(&select, true);
  layer->Fill(0xFF000010u);
  Redraw(*graph);
  EXPECT_EQ(BackPixel(20 + 50, 10 + 37), 0xFF000010u);  // hidden: not drawn
  graph->Show(true);
  Redraw(*graph);
  // Tap 0: a ring of radius 5 in the pen colour, the centre left clear.
  EXPECT_EQ(BackPixel(20 + 55, 10 + 37), 0xFF00FF00u);
  EXPECT_EQ(BackPixel(20 + 50, 10 + 32), 0xFF00FF00u);
  EXPECT_EQ(BackPixel(20 + 50, 10 + 37), 0u);
  EXPECT_EQ(BackPixel(20 + 50, 10 + 30), 0u);
  // Tap 1, selected: radius 3 with a pen as wide as the point reaches 8 pixels out.
  EXPECT_EQ(BackPixel(20 + 91, 10 + 47), 0xFFFF0000u);
  EXPECT_EQ(BackPixel(20 + 95, 10 + 40), 0xFFFF0000u);
  EXPECT_EQ(BackPixel(20 + 10, 10 + 10), 0u);  // the rest is cleared
  EXPECT_EQ(BackPixel(19, 10), 0xFF000010u);   // outside the control
}

TEST_F(MTap, DestroyRestoresTheDefaultRecord) {
  auto graph = MakeGraph(3);
  Press(20 + 50, 10 + 20);
  EXPECT_EQ(graph->GetDraggedTap(), 0);
  graph->Destroy();
  EXPECT_FALSE(graph->IsCreated());
  EXPECT_FALSE(Holds(*graph));
  EXPECT_TRUE(graph->GetTaps().empty());
  EXPECT_EQ(graph->GetParam().tapCount, 1);
  EXPECT_EQ(graph->GetParam().x, 0);
  EXPECT_EQ(graph->GetDraggedTap(), -1);
  Release();
  CHfcCtrlMTap fresh;
  EXPECT_FALSE(fresh.Create(nullptr, 1, 2));
  EXPECT_EQ(fresh.GetParam().centerY, 47.0f);
}

}  // namespace
