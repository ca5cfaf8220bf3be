// The combination and multi insert-effect pages drawn in a real window on the page bench: headless
// (label gui) and on an X server (label x11). Each page and each of its eight sub-pages is drawn and
// kept as a screenshot; a click through the window system on the effect-routing tab brings that
// sub-page up.

#include <gtest/gtest.h>

#include <utility>

#include "CombiMultiBenchValues.h"
#include "PageWindowBench.h"
#include "editor/pages/combimulti/CombiInsertFXLayer.h"
#include "editor/pages/combimulti/MultiInsertFXLayer.h"
#include "editor/shell/CTabControl.h"

namespace Z6200::test {
namespace {

class CombiMultiRoutingPagesInAWindow : public PageWindowBench {
protected:
  CombiMultiRoutingPagesInAWindow() : PageWindowBench("insert-effect pages") {}
};

TEST_F(CombiMultiRoutingPagesInAWindow, BothInsertEffectPagesAndTheirSubPagesReachTheScreenAndATabClickSwitches) {
  // Something to route: timbres 1 and 2 through IFX1 chained to IFX2, timbre 3 through IFX3.
  bench.EnterMode(0);
  for (const auto& [id, value] : {std::pair{0x4A00, 1},
                                  {0x4A01, 7},
                                  {0x4A02, 12},
                                  {0x4A05, 1},
                                  {0x4A06, 1},
                                  {0x4A28, 1},
                                  {0x2440, 2},
                                  {0x2540, 2},
                                  {0x2640, 4}})
    PutInEditBuffer(bench, 0, id, value);
  CombiInsertFXLayer& combi = bench.Open(new CombiInsertFXLayer(&bench.Synth()));
  // The routing graph's area is drawn.
  CHfcControl* graph = combi.GetControlById(combi.GetRoutingGraphId(), 0);
  ASSERT_NE(graph, nullptr);
  Draw(combi, graph->GetControlRect().left + 20, graph->GetControlRect().top + 20);
  ShootEachSubPage(combi, "combi_insert_fx_page", 8);

  // A click on the second tab of the strip (first inset 2, tabs 76 wide and 3 apart).
  combi.SetActiveSublevelTabIndex(0, true);
  bench.Idle();
  CTabControl* strip = combi.GetSubTabControl();
  const tagHfcRect& tabs = strip->GetControlRect();
  EXPECT_TRUE(ClickAt(tabs.left + 2 + 79 + 38, tabs.top + 16,
                      [&] { return strip->GetTabPageLayer(1)->IsShown() && !strip->GetTabPageLayer(0)->IsShown(); }));
  Shoot("combi_insert_fx_page_clicked");
  combi.Hide(false);

  bench.EnterMode(4);
  MultiInsertFXLayer& multi = bench.Open(new MultiInsertFXLayer(&bench.Synth()));
  multi.SetRedrawFlag(true);
  bench.Idle();
  ShootEachSubPage(multi, "multi_insert_fx_page", 8);
}

}  // namespace
}  // namespace Z6200::test
