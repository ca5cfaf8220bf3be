// The combination and multi play pages drawn in a real window on the page bench: headless (label
// gui) and on an X server (label x11). Each page and each of its sub-pages is drawn and kept as a
// screenshot; a click through the window system on track 11's light makes it the multi setup's
// current track and frames its row in red.

#include <gtest/gtest.h>

#include "PageWindowBench.h"
#include "editor/controls/CMMPCtrlFlash.h"
#include "editor/pages/combimulti/CombiPlayLayer.h"
#include "editor/pages/combimulti/MultiPlayLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/XEControlContainer.h"

namespace Z6200::test {
namespace {

class CombiMultiPagesInAWindow : public PageWindowBench {
protected:
  CombiMultiPagesInAWindow() : PageWindowBench("combination and multi pages") {}
};

TEST_F(CombiMultiPagesInAWindow, BothPlayPagesAndTheirSubPagesReachTheScreenAndAClickFramesATrack) {
  bench.EnterMode(0);
  CombiPlayLayer& combi = bench.Open(new CombiPlayLayer(&bench.Synth()));
  combi.SetRedrawFlag(true);
  bench.Idle();
  XEControlContainer* fx = combi.GetContainerByIndex(17);
  const int fxX = origin.x + PageBench::kPageX + fx->x + 5, fxY = origin.y + PageBench::kPageY + fx->y + 5;
  ASSERT_TRUE(driver->Pump([&] { return driver->ScreenRgbAt(fxX, fxY) != 0; }));
  ShootEachSubPage(combi, "combi_play_page", 4);
  combi.Hide(false);

  bench.EnterMode(4);
  MultiPlayLayer& multi = bench.Open(new MultiPlayLayer(&bench.Synth()));
  multi.SetRedrawFlag(true);
  bench.Idle();
  ShootEachSubPage(multi, "multi_play_page", 4);

  // Track 11's light, clicked on the screen: the current track follows and its row is framed.
  ASSERT_TRUE(Click(multi.GetMIDIIndicators()[10], [&] {
    return multi.GetActiveContainerIndex() == 10 && multi.GetParamValue(eMode(4), 0x5900) == 10;
  }));
  XEControlContainer* row = multi.GetContainerByIndex(10);
  const int frameX = origin.x + PageBench::kPageX + row->x;
  const int frameY = origin.y + PageBench::kPageY + row->y + row->height / 2;
  EXPECT_TRUE(IdleUntil([&] { return (driver->ScreenRgbAt(frameX, frameY) & 0xFFFFFF) == 0xFF0000; }));
  Shoot("multi_play_page_track11");
}

}  // namespace
}  // namespace Z6200::test
