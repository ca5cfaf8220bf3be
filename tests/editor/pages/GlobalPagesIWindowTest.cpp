// The System, MIDI (with its external-control sub-page), Controllers and Software Setup pages drawn
// in a real window on the page bench, headless (label gui) and on an X server (label x11), with a
// screenshot of each; a click on the System page's dump switch through the window system asks for
// confirmation.

#include <gtest/gtest.h>

#include <functional>

#include "PageWindowBench.h"
#include "editor/pages/global/GlobalControllersLayer.h"
#include "editor/pages/global/GlobalMIDILayer.h"
#include "editor/pages/global/GlobalSoftwareSetupLayer.h"
#include "editor/pages/global/GlobalSystemLayer.h"
#include "editor/shell/CTabControl.h"
#include "platform/services/HfcAlertScripted.h"

namespace Z6200::test {
namespace {

class GlobalPagesInAWindow : public PageWindowBench {
protected:
  GlobalPagesInAWindow() : PageWindowBench("global pages") {}
};

TEST_F(GlobalPagesInAWindow, FourPagesReachTheScreenAndTheDumpSwitchAsksFirst) {
  CHfcScriptedAlertView alerts;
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
    // A point inside the first group's body, and for the MIDI page one inside its sub-page.
    Draw(page, 20, 40);
    if (CTabControl* strip = page.GetSubTabControl()) {
      CTabPageLayer* sub = strip->GetTabPageLayer(0);
      ASSERT_NE(sub, nullptr);
      EXPECT_TRUE(sub->IsShown());
      const int subX = origin.x + sub->GetRect().left + 30, subY = origin.y + sub->GetRect().top + 70;
      ASSERT_TRUE(IdleUntil([&] { return driver->ScreenRgbAt(subX, subY) != 0; }));
    }
    driver->Pump([] { return true; });
    Shoot(shot.name);

    if (CHfcControl* dump = page.GetControlById(GlobalPageLayerBase::kDumpSwitchId, 0);
        dump && dynamic_cast<GlobalSystemLayer*>(&page)) {
      alerts.Answer(kHfcAlertCancel);
      ASSERT_TRUE(Click(dump, [&] { return !alerts.Shown().empty(); }));
      EXPECT_EQ(alerts.Shown()[0].text, "Dump Global Setting");
      EXPECT_EQ(alerts.Shown().size(), 1u);
    }
    page.Hide(false);
  }
}

}  // namespace
}  // namespace Z6200::test
