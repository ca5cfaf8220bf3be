// The combination, multi and program Plexa pages drawn in a real window on the page bench: headless
// (label gui) and on an X server (label x11). Each page is drawn with a GE real-time sub-page and
// kept as a screenshot; a click through the window system on the combination strip's page-select
// switch brings its last four tabs into view.

#include <gtest/gtest.h>

#include "PageWindowBench.h"
#include "editor/pages/combimulti/CombiPlexaLayer.h"
#include "editor/pages/combimulti/MultiPlexaLayer.h"
#include "editor/pages/program/ProgPlexaLayer.h"
#include "editor/shell/CTabControl.h"

namespace Z6200::test {
namespace {

class PlexaPagesInAWindow : public PageWindowBench {
protected:
  PlexaPagesInAWindow() : PageWindowBench("Plexa pages") {}
};

TEST_F(PlexaPagesInAWindow, ThePagesReachTheScreenAndThePageSelectSwitchShowsTheLastTabs) {
  bench.EnterMode(0);
  CombiPlexaLayer& combi = bench.Open(new CombiPlexaLayer(&bench.Synth()));
  combi.SetRedrawFlag(true);
  bench.Idle();
  ShootSubPage(combi, 1, "combi_plexa_page_scenes");
  ShootSubPage(combi, 8, "combi_plexa_page_ge_rtp_master_a");

  // The strip shows twelve tabs at a time; its right-hand switch steps to the last four.
  CTabControl* strip = combi.GetSubTabControl();
  ASSERT_EQ(strip->GetGroup(), 0);
  const tagHfcRect r = strip->GetIncPageSwitchRect();
  ASSERT_LT(r.left, r.right);
  ASSERT_TRUE(ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2, [&] { return strip->GetGroup() == 1; }));
  combi.SetRedrawFlag(true);
  bench.Idle();
  Shoot("combi_plexa_page_last_tabs");
  combi.Hide(false);

  bench.EnterMode(4);
  MultiPlexaLayer& multi = bench.Open(new MultiPlexaLayer(&bench.Synth()));
  multi.SetRedrawFlag(true);
  bench.Idle();
  ShootSubPage(multi, 0, "multi_plexa_page_key_zone");
  ShootSubPage(multi, 14, "multi_plexa_page_ge_rtp_module_c");
  multi.Hide(false);

  bench.EnterMode(2);
  ProgPlexaLayer& program = bench.Open(new ProgPlexaLayer(&bench.Synth()));
  program.SetRedrawFlag(true);
  bench.Idle();
  ShootSubPage(program, 0, "program_plexa_page_setup");
  ShootSubPage(program, 2, "program_plexa_page_ge_rtp");
}

}  // namespace
}  // namespace Z6200::test
