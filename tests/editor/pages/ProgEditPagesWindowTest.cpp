// The program basic, pitch, amp, LFO and AMS mixer pages drawn in a real window on the page bench,
// headless (label gui) and on an X server (label x11): every page and each of its sub-pages as a
// screenshot, and a drag of the OSC1 zone bar's top through the window system.

#include <gtest/gtest.h>

#include <string>

#include "PageWindowBench.h"
#include "editor/controls/Z62ZoneSlopeBar.h"
#include "editor/pages/program/ProgAMSMixKTrkLayer.h"
#include "editor/pages/program/ProgAmpLayer.h"
#include "editor/pages/program/ProgBasicLayer.h"
#include "editor/pages/program/ProgLFOsLayer.h"
#include "editor/pages/program/ProgPitchLayer.h"
#include "editor/shell/CTabControl.h"

namespace Z6200::test {
namespace {

class ProgramEditPagesInAWindow : public PageWindowBench {
protected:
  ProgramEditPagesInAWindow() : PageWindowBench("program edit pages") {}

  // The page and then each of its sub-pages, each drawn and saved.
  void ShootPageAndSubPages(CTabPageLayer& page, const std::string& name) {
    page.SetRedrawFlag(true);
    bench.Idle();
    Save(name);
    CTabControl* strip = page.GetSubTabControl();
    ASSERT_NE(strip, nullptr);
    for (int i = 0; i < strip->GetTabPageCount(); ++i) {
      strip->SetActivePageByIndex(i, false);
      strip->OnIdle(16);
      bench.Idle();
      EXPECT_EQ(strip->GetActiveIndex(), i);
      Save(name + "_sub" + std::to_string(i + 1));
    }
    page.Hide(false);
  }

  void Save(const std::string& name) {
    window->FlushUpdateRect();
    driver->Pump([] { return true; });
    Shoot(name);
  }
};

TEST_F(ProgramEditPagesInAWindow, EveryPageAndSubPageIsDrawnAndZoneBarZeroTakesADrag) {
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
  // The keyboard under the zone bars reaches the screen.
  Draw(basic, ProgBasicLayer::kKeyboardX + 3, ProgBasicLayer::kKeyboardY + 20);

  // The top of OSC1's zone dragged 40 pixels to the left: a lower top key, at the synthesizer too.
  Z62ZoneSlopeBar* bar = basic.GetZoneBar(0);
  ASSERT_NE(bar, nullptr);
  const float step = 525.0f / 128.0f;
  bench.Mark();
  Drag(bar->GetControlRect().left + static_cast<int>(step * 84) + 1, bar->GetControlRect().top + 2, -40, 0);
  ASSERT_TRUE(IdleUntil([&] { return basic.GetParamValue(eMode(3), 0x13) < 84; }));
  bool sent = false;
  for (const auto& change : bench.ReceivedSinceMark()) sent |= change.id == 0x13 && change.value < 84;
  EXPECT_TRUE(sent);
  EXPECT_GE(basic.GetParamValue(eMode(3), 0x13), 36);
  EXPECT_EQ(bar->GetZoneHigh(), basic.GetParamValue(eMode(3), 0x13));
  ShootPageAndSubPages(basic, "program_basic_page");

  ShootPageAndSubPages(bench.Open(new ProgPitchLayer(&bench.Synth())), "program_pitch_page");
  ShootPageAndSubPages(bench.Open(new ProgAmpLayer(&bench.Synth())), "program_amp_page");
  ShootPageAndSubPages(bench.Open(new ProgLFOsLayer(&bench.Synth())), "program_lfo_page");
  ShootPageAndSubPages(bench.Open(new ProgAMSMixKTrkLayer(&bench.Synth())), "program_ams_page");
}

}  // namespace
}  // namespace Z6200::test
