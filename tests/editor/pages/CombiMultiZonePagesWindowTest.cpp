// The combination and multi EQ, common and key/velocity zone pages drawn in a real window on the
// page bench: headless (label gui) and on an X server (label x11). Each page is drawn and kept as a
// screenshot; a drag through the window system of timbre 1's top key end writes its top key.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CombiMultiBenchValues.h"
#include "PageWindowBench.h"
#include "editor/controls/Z62ZoneSlopeBar.h"
#include "editor/pages/combimulti/CombiCommonLayer.h"
#include "editor/pages/combimulti/CombiEQLayer.h"
#include "editor/pages/combimulti/CombiKeyVelZoneLayer.h"
#include "editor/pages/combimulti/MultiCommonLayer.h"
#include "editor/pages/combimulti/MultiEQLayer.h"
#include "editor/pages/combimulti/MultiKeyVelZoneLayer.h"
#include "editor/shell/XEControlContainer.h"

namespace Z6200::test {
namespace {

class CombiMultiZonePagesInAWindow : public PageWindowBench {
protected:
  CombiMultiZonePagesInAWindow() : PageWindowBench("combination and multi zone pages") {}

  // The page drawn until its first container shows on the screen, and kept.
  void Picture(CombiMultiLayerBase& page, const std::string& name) {
    XEControlContainer* first = page.GetContainerByIndex(0);
    ASSERT_NE(first, nullptr);
    Draw(page, first->x + 2, first->y + 2);
    Shoot(name);
  }
};

TEST_F(CombiMultiZonePagesInAWindow, AllSixPagesReachTheScreenAndATopKeyEndTakesADrag) {
  struct Shot {
    int mode;
    std::function<CombiMultiLayerBase*()> make;
    const char* name;
  };
  IRemoteSynth* synth = &bench.Synth();
  const Shot shots[] = {
      {4, [&] { return new MultiEQLayer(synth); }, "multi_eq_page"},
      {4, [&] { return new MultiCommonLayer(synth); }, "multi_common_page"},
      {4, [&] { return new MultiKeyVelZoneLayer(synth); }, "multi_zone_page"},
      {0, [&] { return new CombiEQLayer(synth); }, "combi_eq_page"},
      {0, [&] { return new CombiCommonLayer(synth); }, "combi_common_page"},
  };
  for (const Shot& shot : shots) {
    bench.EnterMode(shot.mode);
    CombiMultiLayerBase& page = bench.Open(shot.make());
    Picture(page, shot.name);
    page.Hide(false);
  }

  // Timbre 1's zone 0-100 with a top slope of 4 keys, so that the top end stands alone.
  PutInEditBuffer(bench, 0, 0x2439, 4);
  PutInEditBuffer(bench, 0, 0x243A, 0);
  PutInEditBuffer(bench, 0, 0x2438, 100);
  PutInEditBuffer(bench, 0, 0x243B, 0);
  CombiKeyVelZoneLayer& zones = bench.Open(new CombiKeyVelZoneLayer(&bench.Synth()));
  Picture(zones, "combi_zone_page");
  Z62ZoneSlopeBar* bar = zones.GetKeyBar(0);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->GetZoneHigh(), 100);
  const tagHfcRect& r = bar->GetControlRect();
  const float step = static_cast<float>(r.right - r.left) / 128.0f;
  bench.Mark();
  Drag(r.left + static_cast<int>(step * 100) + 1, r.top + 2, -40, 0);
  ASSERT_TRUE(IdleUntil([&] { return zones.GetParamValue(eMode(0), 0x2438) < 100; }));
  bool sent = false;
  for (const auto& change : bench.ReceivedSinceMark()) sent |= change.id == 0x2438 && change.value < 100;
  EXPECT_TRUE(sent);
  // The top keeps clear of the bottom and its slope; the slope index stays.
  EXPECT_GE(zones.GetParamValue(eMode(0), 0x2438), 4);
  EXPECT_EQ(zones.GetParamValue(eMode(0), 0x2439), 4);
  EXPECT_TRUE(IdleUntil([&] { return bar->GetZoneHigh() == zones.GetParamValue(eMode(0), 0x2438); }));
  Shoot("combi_zone_page_dragged");
}

}  // namespace
}  // namespace Z6200::test
