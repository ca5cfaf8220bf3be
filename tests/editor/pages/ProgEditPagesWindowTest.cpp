// The program basic, pitch, amp, LFO and AMS mixer pages drawn in a real window on the page bench,
// headless (label gui) and on an X server (label x11): every page and each of its sub-pages as a
// screenshot, and a drag of the OSC1 zone bar's top through the window system.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PageBench.h"
#include "editor/controls/Z62ZoneSlopeBar.h"
#include "editor/pages/program/ProgAMSMixKTrkLayer.h"
#include "editor/pages/program/ProgAmpLayer.h"
#include "editor/pages/program/ProgBasicLayer.h"
#include "editor/pages/program/ProgLFOsLayer.h"
#include "editor/pages/program/ProgPitchLayer.h"
#include "editor/shell/CTabControl.h"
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

class Screen {
public:
  Screen(PageBench& bench, InputDriver& driver, Window& window, IHfcSystemWindow* system)
      : m_bench(bench), m_driver(driver), m_window(window), m_system(system) {}

  // The page and then each of its sub-pages, each drawn and saved.
  void ShootPageAndSubPages(CTabPageLayer& page, const std::string& name) {
    page.SetRedrawFlag(true);
    m_bench.Idle();
    Save(name);
    CTabControl* strip = page.GetSubTabControl();
    ASSERT_NE(strip, nullptr);
    for (int i = 0; i < strip->GetTabPageCount(); ++i) {
      strip->SetActivePageByIndex(i, false);
      strip->OnIdle(16);
      m_bench.Idle();
      EXPECT_EQ(strip->GetActiveIndex(), i);
      Save(name + "_sub" + std::to_string(i + 1));
    }
    page.Hide(false);
  }

  void Save(const std::string& name) {
    m_window.FlushUpdateRect();
    m_driver.Pump([] { return true; });
    SaveScreenshot(m_driver, m_system, kWidth, kHeight, name);
  }

private:
  PageBench& m_bench;
  InputDriver& m_driver;
  Window& m_window;
  IHfcSystemWindow* m_system;
};

TEST(ProgramEditPagesInAWindow, EveryPageAndSubPageIsDrawnAndZoneBarZeroTakesADrag) {
  PageBench bench({}, false);
  std::string whyNot;
  std::unique_ptr<InputDriver> driver = InputDriver::Make(&bench.Loop(), &whyNot);
  if (!driver) GTEST_SKIP() << whyNot;
  HfcSetWindowSystem(driver->System());
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  {
    std::unique_ptr<IHfcSystemWindow> systemWindow(
        driver->System()->CreateTopLevel("program edit pages", 40, 40, kWidth, kHeight));
    Window window;
    window.SetSystemWindow(systemWindow.get());
    systemWindow->SetSink(&window);
    systemWindow->Show();
    ASSERT_TRUE(driver->Pump([&] { return systemWindow->IsOnScreen(); }));
    tagHfcPoint origin{0, 0};
    systemWindow->LocalToScreen(&origin);
    bench.UseWindow(&window);
    Screen screen(bench, *driver, window, systemWindow.get());

    bench.EnterMode(3);
    bench.PrepareProgram({{0x0, 1},
                          {0x12, 36},
                          {0x13, 84},
                          {0x14, 48},
                          {0x15, 96},
                          {0xD, 24},
                          {0xE, 60},
                          {0x1, 1},
                          {0x1100, 6},
                          {0x2000, 3},
                          {0x404, 37}});
    ProgBasicLayer& basic = bench.Open(new ProgBasicLayer(&bench.Synth()));
    basic.SetRedrawFlag(true);
    bench.Idle();
    // The keyboard under the zone bars reaches the screen.
    const int keysX = origin.x + PageBench::kPageX + ProgBasicLayer::kKeyboardX + 3;
    const int keysY = origin.y + PageBench::kPageY + ProgBasicLayer::kKeyboardY + 20;
    ASSERT_TRUE(driver->Pump([&] { return driver->ScreenRgbAt(keysX, keysY) != 0; }));

    // The top of OSC1's zone dragged 40 pixels to the left: a lower top key, at the synthesizer too.
    Z62ZoneSlopeBar* bar = basic.GetZoneBar(0);
    ASSERT_NE(bar, nullptr);
    const float step = 525.0f / 128.0f;
    const int x = origin.x + PageBench::kPageX + bar->GetControlRect().left + static_cast<int>(step * 84) + 1;
    const int y = origin.y + PageBench::kPageY + bar->GetControlRect().top + 2;
    bench.Mark();
    driver->Move(x, y);
    driver->Button(1, true);
    driver->Move(x - 20, y);
    driver->Move(x - 40, y);
    driver->Button(1, false);
    ASSERT_TRUE(driver->Pump([&] {
      bench.Idle();
      return basic.GetParamValue(eMode(3), 0x13) < 84;
    }));
    bool sent = false;
    for (const auto& change : bench.ReceivedSinceMark()) sent |= change.id == 0x13 && change.value < 84;
    EXPECT_TRUE(sent);
    EXPECT_GE(basic.GetParamValue(eMode(3), 0x13), 36);
    EXPECT_EQ(bar->GetZoneHigh(), basic.GetParamValue(eMode(3), 0x13));
    screen.ShootPageAndSubPages(basic, "program_basic_page");

    screen.ShootPageAndSubPages(bench.Open(new ProgPitchLayer(&bench.Synth())), "program_pitch_page");
    screen.ShootPageAndSubPages(bench.Open(new ProgAmpLayer(&bench.Synth())), "program_amp_page");
    screen.ShootPageAndSubPages(bench.Open(new ProgLFOsLayer(&bench.Synth())), "program_lfo_page");
    screen.ShootPageAndSubPages(bench.Open(new ProgAMSMixKTrkLayer(&bench.Synth())), "program_ams_page");
  }
  while (CHfcMouse::Uninitialize()) {
  }
  HfcSetWindowSystem(nullptr);
}

}  // namespace
}  // namespace Z6200::test
