// The combination and multi EQ, common and key/velocity zone pages drawn in a real window on the
// page bench: headless (label gui) and on an X server (label x11). Each page is drawn and kept as a
// screenshot; a drag through the window system of timbre 1's top key end writes its top key.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CombiMultiBenchValues.h"
#include "PageBench.h"
#include "editor/controls/Z62ZoneSlopeBar.h"
#include "editor/pages/combimulti/CombiCommonLayer.h"
#include "editor/pages/combimulti/CombiEQLayer.h"
#include "editor/pages/combimulti/CombiKeyVelZoneLayer.h"
#include "editor/pages/combimulti/MultiCommonLayer.h"
#include "editor/pages/combimulti/MultiEQLayer.h"
#include "editor/pages/combimulti/MultiKeyVelZoneLayer.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/menus/ModalScript.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/CHfcWindow.h"
#include "gui/window/InputDriver.h"

namespace Z6200::test {
namespace {

constexpr int kWidth = PageBench::kWidth, kHeight = PageBench::kHeight;

class Window : public CHfcWindow {
public:
  using CHfcWindow::SetSystemWindow;
};

// Draws the page, waits until the screen shows its first container and keeps a picture.
void Picture(PageBench& bench, InputDriver& driver, IHfcSystemWindow* system, CombiMultiLayerBase& page,
             tagHfcPoint origin, const std::string& name) {
  page.SetRedrawFlag(true);
  bench.Idle();
  XEControlContainer* first = page.GetContainerByIndex(0);
  ASSERT_NE(first, nullptr);
  const int x = origin.x + PageBench::kPageX + first->x + 2, y = origin.y + PageBench::kPageY + first->y + 2;
  ASSERT_TRUE(driver.Pump([&] {
    bench.Idle();
    return driver.ScreenRgbAt(x, y) != 0;
  }));
  SaveScreenshot(driver, system, kWidth, kHeight, name);
}

TEST(CombiMultiZonePagesInAWindow, AllSixPagesReachTheScreenAndATopKeyEndTakesADrag) {
  PageBench bench({}, false);
  std::string whyNot;
  std::unique_ptr<InputDriver> driver = InputDriver::Make(&bench.Loop(), &whyNot);
  if (!driver) GTEST_SKIP() << whyNot;
  HfcSetWindowSystem(driver->System());
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  {
    std::unique_ptr<IHfcSystemWindow> systemWindow(
        driver->System()->CreateTopLevel("combination and multi zone pages", 40, 40, kWidth, kHeight));
    Window window;
    window.SetSystemWindow(systemWindow.get());
    systemWindow->SetSink(&window);
    systemWindow->Show();
    ASSERT_TRUE(driver->Pump([&] { return systemWindow->IsOnScreen(); }));
    tagHfcPoint origin{0, 0};
    systemWindow->LocalToScreen(&origin);
    bench.UseWindow(&window);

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
      Picture(bench, *driver, systemWindow.get(), page, origin, shot.name);
      page.Hide(false);
    }

    // Timbre 1's zone 0-100 with a top slope of 4 keys, so that the top end stands alone.
    PutInEditBuffer(bench, 0, 0x2439, 4);
    PutInEditBuffer(bench, 0, 0x243A, 0);
    PutInEditBuffer(bench, 0, 0x2438, 100);
    PutInEditBuffer(bench, 0, 0x243B, 0);
    CombiKeyVelZoneLayer& zones = bench.Open(new CombiKeyVelZoneLayer(&bench.Synth()));
    Picture(bench, *driver, systemWindow.get(), zones, origin, "combi_zone_page");
    Z62ZoneSlopeBar* bar = zones.GetKeyBar(0);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetZoneHigh(), 100);
    const tagHfcRect& r = bar->GetControlRect();
    const float step = static_cast<float>(r.right - r.left) / 128.0f;
    const int x = origin.x + PageBench::kPageX + r.left + static_cast<int>(step * 100) + 1;
    const int y = origin.y + PageBench::kPageY + r.top + 2;
    bench.Mark();
    driver->Move(x, y);
    driver->Button(1, true);
    driver->Move(x - 20, y);
    driver->Move(x - 40, y);
    driver->Button(1, false);
    ASSERT_TRUE(driver->Pump([&] {
      bench.Idle();
      return zones.GetParamValue(eMode(0), 0x2438) < 100;
    }));
    bool sent = false;
    for (const auto& change : bench.ReceivedSinceMark()) sent |= change.id == 0x2438 && change.value < 100;
    EXPECT_TRUE(sent);
    // The top keeps clear of the bottom and its slope; the slope index stays.
    EXPECT_GE(zones.GetParamValue(eMode(0), 0x2438), 4);
    EXPECT_EQ(zones.GetParamValue(eMode(0), 0x2439), 4);
    EXPECT_TRUE(driver->Pump([&] {
      bench.Idle();
      return bar->GetZoneHigh() == zones.GetParamValue(eMode(0), 0x2438);
    }));
    SaveScreenshot(*driver, systemWindow.get(), kWidth, kHeight, "combi_zone_page_dragged");
  }
  while (CHfcMouse::Uninitialize()) {
  }
  HfcSetWindowSystem(nullptr);
}

}  // namespace
}  // namespace Z6200::test
