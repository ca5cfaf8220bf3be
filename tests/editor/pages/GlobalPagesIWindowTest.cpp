// The System, MIDI (with its external-control sub-page), Controllers and Software Setup pages drawn
// in a real window on the page bench, headless (label gui) and on an X server (label x11), with a
// screenshot of each; a click on the System page's dump switch through the window system asks for
// confirmation.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "PageBench.h"
#include "editor/pages/global/GlobalControllersLayer.h"
#include "editor/pages/global/GlobalMIDILayer.h"
#include "editor/pages/global/GlobalSoftwareSetupLayer.h"
#include "editor/pages/global/GlobalSystemLayer.h"
#include "editor/shell/CTabControl.h"
#include "gui/menus/ModalScript.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/CHfcWindow.h"
#include "gui/window/InputDriver.h"
#include "platform/services/HfcAlertScripted.h"

namespace Z6200::test {
namespace {

constexpr int kWidth = PageBench::kWidth, kHeight = PageBench::kHeight;

class Window : public CHfcWindow {
public:
  using CHfcWindow::SetSystemWindow;
};

TEST(GlobalPagesInAWindow, FourPagesReachTheScreenAndTheDumpSwitchAsksFirst) {
  PageBench bench({}, false);
  std::string whyNot;
  std::unique_ptr<InputDriver> driver = InputDriver::Make(&bench.Loop(), &whyNot);
  if (!driver) GTEST_SKIP() << whyNot;
  HfcSetWindowSystem(driver->System());
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  {
    CHfcScriptedAlertView alerts;
    std::unique_ptr<IHfcSystemWindow> systemWindow(
        driver->System()->CreateTopLevel("global pages", 40, 40, kWidth, kHeight));
    Window window;
    window.SetSystemWindow(systemWindow.get());
    systemWindow->SetSink(&window);
    systemWindow->Show();
    ASSERT_TRUE(driver->Pump([&] { return systemWindow->IsOnScreen(); }));
    tagHfcPoint origin{0, 0};
    systemWindow->LocalToScreen(&origin);
    bench.UseWindow(&window);

    struct Shot {
      const char* name;
      std::function<CTabPageLayer*()> make;
    };
    IRemoteSynth* synth = &bench.Synth();
    const Shot shots[] = {
        {"global_system_page", [&] { return new GlobalSystemLayer(synth); }},
        {"global_midi_page_external_control", [&] { return new GlobalMIDILayer(synth); }},
        {"global_controllers_page", [&] { return new GlobalControllersLayer(synth); }},
        {"global_software_setup_page", [&] { return new GlobalSoftwareSetupLayer(synth); }},
    };
    for (const Shot& shot : shots) {
      SCOPED_TRACE(shot.name);
      CTabPageLayer& page = bench.Open(shot.make());
      page.SetRedrawFlag(true);
      bench.Idle();
      // A point inside the first group's body, and for the MIDI page one inside its sub-page.
      const int x = origin.x + PageBench::kPageX + 20, y = origin.y + PageBench::kPageY + 40;
      ASSERT_TRUE(driver->Pump([&] {
        bench.Idle();
        return driver->ScreenRgbAt(x, y) != 0;
      }));
      if (CTabControl* strip = page.GetSubTabControl()) {
        CTabPageLayer* sub = strip->GetTabPageLayer(0);
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->IsShown());
        const int subX = origin.x + sub->GetRect().left + 30, subY = origin.y + sub->GetRect().top + 70;
        ASSERT_TRUE(driver->Pump([&] {
          bench.Idle();
          return driver->ScreenRgbAt(subX, subY) != 0;
        }));
      }
      driver->Pump([] { return true; });
      SaveScreenshot(*driver, systemWindow.get(), kWidth, kHeight, shot.name);

      if (CHfcControl* dump = page.GetControlById(GlobalPageLayerBase::kDumpSwitchId, 0);
          dump && dynamic_cast<GlobalSystemLayer*>(&page)) {
        alerts.Answer(kHfcAlertCancel);
        const tagHfcRect& r = dump->GetControlRect();
        const int dx = origin.x + PageBench::kPageX + (r.left + r.right) / 2;
        const int dy = origin.y + PageBench::kPageY + (r.top + r.bottom) / 2;
        driver->Move(dx, dy);
        driver->Button(1, true);
        driver->Button(1, false);
        ASSERT_TRUE(driver->Pump([&] { return !alerts.Shown().empty(); }));
        EXPECT_EQ(alerts.Shown()[0].text, "Dump Global Setting");
        EXPECT_EQ(alerts.Shown().size(), 1u);
      }
      page.Hide(false);
    }
  }
  while (CHfcMouse::Uninitialize()) {
  }
  HfcSetWindowSystem(nullptr);
}

}  // namespace
}  // namespace Z6200::test
