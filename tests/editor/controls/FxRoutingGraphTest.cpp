// The effect routing graph: source routes, slot chains and exits, unusable slots, timbre routes in
// both modes and the disabled veil, checked on the drawn lines.

#include "editor/controls/CXBCtrlFxRoutingGraph.h"
#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/controls/ControlFixtures.h"
#include "plugin/HfcEditorResources.h"

namespace {

constexpr uint32_t kGreen = CXBCtrlFxRoutingGraph::kGreen;
constexpr uint32_t kGrey = CXBCtrlFxRoutingGraph::kGrey;
constexpr uint32_t kBlue = CXBCtrlFxRoutingGraph::kBlue;
// The graph's rectangle in the page: L = 100, T = 10, 600 x 140, so L + W = 700.
constexpr int L = 100, T = 10, W = 600;

class FxRouting : public ControlFixture {
protected:
  void SetUp() override {
    ControlFixture::SetUp();
    ASSERT_TRUE(HfcRegisterArtworkResources());
    ASSERT_TRUE(ResourceManager::Initialize());
    page = AddShownLayer("page", 0, 0, 720, 200);
    ASSERT_TRUE(sources.Create(60, 20));
    graph = std::make_unique<CXBCtrlFxRoutingGraph>();
    tagXBCtrlFxRoutingGraphParam param;
    param.x = L;
    param.y = T;
    param.width = W;
    param.height = 140;
    param.sourceBmp = &sources;
    ASSERT_TRUE(graph->Create(&param, 1, 0));
    page->AddControl(graph.get(), false);
    graph->Show(false);
  }
  void TearDown() override {
    graph.reset();
    ResourceManager::Uninitialize();
    ControlFixture::TearDown();
  }
  // Changes some fields of one record, as the graph manager does.
  template <typename Change>
  void Edit(int index, Change change) {
    tagFxRoutingValue value;
    ASSERT_TRUE(graph->GetFxRoutingValue(&value, index));
    change(value);
    graph->SetFxRoutingValue(value, false);
  }
  uint32_t Pixel(int x, int y) {
    graph->Update(true, false);
    return page->GetBackBuffer()->GetBmp()->GetPixel(x, y);
  }
  // Source i's route column and slot row r's route and exit rows.
  static int SourceX(int i) { return L - 75 + 60 + 14 * i; }
  static int RouteY(int r) { return T + 12 + 18 * r; }
  static int ExitY(int s) { return T + 13 + 18 * s; }

  RecordingLayer* page = nullptr;
  CHfcBmp sources;
  std::unique_ptr<CXBCtrlFxRoutingGraph> graph;
};

TEST_F(FxRouting, FreshRecordsDrawNothingButTheSources) {
  graph->Update(true, false);
  CHfcBmp* back = page->GetBackBuffer()->GetBmp();
  for (int y = T; y < T + 140; ++y)
    for (int x = 0; x < L + W; ++x) {
      const uint32_t p = back->GetPixel(x, y);
      ASSERT_TRUE(p != kGreen && p != kGrey && p != kBlue) << x << ',' << y;
    }
}

TEST_F(FxRouting, ASourceFeedsItsSlotWhichLeavesWithItsOutputIcon) {
  Edit(0, [](tagFxRoutingValue& v) {
    v.sourceBus = 1;
    v.outputIcon = 3;
  });
  EXPECT_EQ(Pixel(SourceX(0), 60), kGreen);        // up from the source box
  EXPECT_EQ(Pixel(200, RouteY(0)), kGreen);        // along the row to the slot
  EXPECT_EQ(Pixel(L + W - 60, ExitY(0)), kGreen);  // out of the slot
  EXPECT_NE(Pixel(L + W - 60, ExitY(1)), kGreen);  // slot 1 is not fed
  CHfcBmp* icons = ResourceManager::GetInstance()->LoadImage("FxBusSelect");
  ASSERT_NE(icons, nullptr);
  const int cell = icons->m_height / 8, iconY = ExitY(0) - 1 - icons->m_height / 16;
  int compared = 0;
  for (int y = 0; y < cell; ++y)
    for (int x = 0; x < icons->m_width; ++x) {
      const uint32_t source = icons->GetPixel(x, 3 * cell + y);
      if ((source >> 24) != 0xFF) continue;
      ASSERT_EQ(Pixel(L + W - 17 + x, iconY + y), source);
      ++compared;
    }
  EXPECT_GT(compared, 10);
}

TEST_F(FxRouting, AChainRunsDownIntoALaterSlotAndContinuesFromThere) {
  Edit(0, [](tagFxRoutingValue& v) {
    v.sourceBus = 1;
    v.chain = 1;
    v.chainDestination = 3;
  });
  EXPECT_EQ(Pixel(L + W - 75, ExitY(0)), kGreen);    // right from slot 0
  EXPECT_EQ(Pixel(L + W - 50, T + 30), kGreen);      // down at L + W - 50
  EXPECT_EQ(Pixel(L + W - 75, T + 4 + 36), kGreen);  // left into slot 2
  EXPECT_EQ(Pixel(L + W - 60, ExitY(2)), kGreen);    // slot 2 leaves
  EXPECT_NE(Pixel(L + W - 30, ExitY(0)), kGreen);    // slot 0 itself does not leave
  EXPECT_NE(Pixel(L + W - 60, ExitY(1)), kGreen);
  // A chain back to an earlier slot counts as leaving.
  Edit(0, [](tagFxRoutingValue& v) { v.chainDestination = 1; });
  EXPECT_EQ(Pixel(L + W - 60, ExitY(0)), kGreen);
}

TEST_F(FxRouting, ASlotAfterAWideEffectCannotBeUsed) {
  Edit(1, [](tagFxRoutingValue& v) {
    v.effectType = 154;
    v.sourceBus = 1;
  });
  Edit(0, [](tagFxRoutingValue& v) {
    v.sourceBus = 3;
    v.chain = 1;
    v.chainDestination = 3;
  });
  EXPECT_EQ(Pixel(SourceX(0), 80), kGrey);         // the route into row 2 is grey
  EXPECT_NE(Pixel(L + W - 60, ExitY(2)), kGreen);  // and feeds nothing
  EXPECT_EQ(Pixel(L + W - 30, ExitY(0)), kGreen);  // the chain into slot 2 leaves instead
  EXPECT_NE(Pixel(L + W - 50, T + 30), kGreen);
  EXPECT_TRUE(graph->IsRowUnusable(2));
  EXPECT_FALSE(graph->IsRowUnusable(0));
}

TEST_F(FxRouting, SingleModeDrawsOnlyTheFirstTimbre) {
  Edit(0, [](tagFxRoutingValue& v) {
    v.mode = 0;
    v.timbreBus = 1;
  });
  Edit(1, [](tagFxRoutingValue& v) {
    v.timbreBus = 2;
    v.mode = 0;
  });
  EXPECT_EQ(Pixel(L + 5, 60), kBlue);
  EXPECT_NE(Pixel(L + 5 + 14, 60), kBlue);
  EXPECT_EQ(Pixel(L + W - 60, ExitY(0)), kBlue);  // the blue path out of slot 0
  // Sixteen-timbre mode: timbre 1's bus 2 is slot row 0.
  Edit(1, [](tagFxRoutingValue& v) { v.mode = -1; });
  EXPECT_EQ(Pixel(L + 5 + 14, 60), kBlue);
  // Bus 0 takes the destination list.
  Edit(2, [](tagFxRoutingValue& v) {
    v.timbreBus = 0;
    v.destinations[0] = 2;
  });
  EXPECT_EQ(Pixel(L + 5 + 28, T + 4 + 18 + 10), kBlue);
  EXPECT_NE(Pixel(L + 5 + 28, T + 4 - 2), kBlue);  // it stops at row 1
}

TEST_F(FxRouting, AReadListInSingleModeSwitchesTheModeToTwo) {
  Edit(0, [](tagFxRoutingValue& v) {
    v.mode = 0;
    v.flag = 1;
    v.destinations[3] = 1;
  });
  EXPECT_EQ(Pixel(L + 5, T + 4 + 54 + 10), kBlue);  // row 3 from the fourth list entry
  tagFxRoutingValue value;
  ASSERT_TRUE(graph->GetFxRoutingValue(&value, 5));
  EXPECT_EQ(value.mode, 2);
  EXPECT_FALSE(graph->GetFxRoutingValue(&value, 16));
}

TEST_F(FxRouting, ADisabledGraphIsVeiled) {
  Edit(0, [](tagFxRoutingValue& v) { v.sourceBus = 1; });
  ASSERT_EQ(Pixel(200, RouteY(0)), kGreen);
  graph->Disable(false);
  const uint32_t veiled = Pixel(200, RouteY(0));
  EXPECT_NE(veiled, kGreen);
  EXPECT_GT((veiled >> 16) & 0xFFu, 0x08u);  // whitened
}

}  // namespace
