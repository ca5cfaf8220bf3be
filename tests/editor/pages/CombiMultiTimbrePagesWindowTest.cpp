// The combination and multi timbre (track) parameter pages and Tessel pages drawn in a real window
// on the page bench: headless (label gui) and on an X server (label x11). Each page and each
// sub-page of the parameter pages is drawn and kept as a screenshot; a click through the window
// system on a timbre's Tessel check box switches its Tessel part once and offers its carrier item.

#include <gtest/gtest.h>

#include <string>

#include "PageWindowBench.h"
#include "editor/pages/combimulti/CombiTesselLayer.h"
#include "editor/pages/combimulti/CombiTimbreParamLayer.h"
#include "editor/pages/combimulti/MultiTesselLayer.h"
#include "editor/pages/combimulti/MultiTimbreParamLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/CHfcControl.h"

namespace Z6200::test {
namespace {

class CombiMultiTimbrePagesInAWindow : public PageWindowBench {
protected:
  CombiMultiTimbrePagesInAWindow() : PageWindowBench("timbre and Tessel pages") {}

  void ShowEachSubPage(CombiMultiLayerBase& page, const std::string& name) {
    CTabControl* strip = page.GetSubTabControl();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetTabPageCount(), 4);
    for (int i = 0; i < strip->GetTabPageCount(); ++i) {
      page.SetActiveSublevelTabIndex(i, true);
      bench.Idle();
      CTabPageLayer* sub = strip->GetTabPageLayer(i);
      ASSERT_TRUE(IdleUntil([&] { return sub->IsShown(); }));
      sub->SetRedrawFlag(true);
      // Track 16's column of the sub-page's last row.
      const tagHfcRect& sub16 = sub->GetRect();
      Draw(page, sub16.left - PageBench::kPageX + 750,
           sub16.top - PageBench::kPageY +
               (i == 3   ? 158
                : i == 0 ? 230
                         : 266));
      Shoot(name + "_" + std::to_string(i));
    }
  }
};

TEST_F(CombiMultiTimbrePagesInAWindow, EveryPageAndSubPageReachesTheScreenAndAClickSwitchesATesselPart) {
  bench.EnterMode(0);
  CombiTimbreParamLayer& combi = bench.Open(new CombiTimbreParamLayer(&bench.Synth()));
  ShowEachSubPage(combi, "combi_timbre_param_page");
  combi.Hide(false);
  bench.EnterMode(4);
  MultiTimbreParamLayer& multi = bench.Open(new MultiTimbreParamLayer(&bench.Synth()));
  ShowEachSubPage(multi, "multi_track_param_page");
  multi.Hide(false);

  for (int mode : {0, 4}) {
    SCOPED_TRACE(mode);
    bench.EnterMode(mode);
    CombiMultiTesselLayer& tessel =
        mode == 0 ? static_cast<CombiMultiTesselLayer&>(bench.Open(new CombiTesselLayer(&bench.Synth())))
                  : bench.Open(new MultiTesselLayer(&bench.Synth()));
    // The last vocoder channel's panel, at the page's bottom right.
    XEControlContainer* lastChannel = tessel.GetContainerByIndex(44);
    Draw(tessel, lastChannel->x + 24, lastChannel->y + 60);
    Shoot(mode == 0 ? "combi_tessel_page" : "multi_tessel_page");

    // Timbre 5's check box, clicked on the screen: one press, one release, one toggle.
    const int id = tessel.GetParamId(CombiMultiTesselLayer::kTesselSwitch, 4);
    CHfcControl* box = tessel.GetControlById(id, 0);
    ASSERT_NE(box, nullptr);
    const int before = tessel.GetParamValue(eMode(mode), id);
    ASSERT_TRUE(Click(box, [&] { return tessel.GetParamValue(eMode(mode), id) != before; }));
    EXPECT_EQ(tessel.GetEnableCarriorInputSrc()[5], before == 0);
    // Another round of idles changes nothing more: the release wrote nothing.
    bench.Idle();
    EXPECT_EQ(tessel.GetParamValue(eMode(mode), id), before == 0 ? 1 : 0);
    Draw(tessel, box->GetControlRect().left, box->GetControlRect().top);
    Shoot(mode == 0 ? "combi_tessel_page_timbre5" : "multi_tessel_page_track5");
    tessel.Hide(false);
  }
}

}  // namespace
}  // namespace Z6200::test
