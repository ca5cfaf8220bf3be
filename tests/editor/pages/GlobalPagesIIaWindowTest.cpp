// The User Scale and Category Name pages drawn in a real window on the page bench, headless (label
// gui) and on an X server (label x11), with a screenshot of each; clicks on the octave selector
// through the window system move its outline and rebind the all-notes fields.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PageBench.h"
#include "editor/pages/global/GlobalCategoryNameLayer.h"
#include "editor/pages/global/GlobalUserScaleLayer.h"
#include "editor/pages/global/XEOctaveSelector.h"
#include "gui/menus/ModalScript.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/CHfcWindow.h"
#include "gui/window/InputDriver.h"
#include "model/Section.h"

namespace Z6200::test {
namespace {

constexpr int kWidth = PageBench::kWidth, kHeight = PageBench::kHeight;

class Window : public CHfcWindow {
public:
  using CHfcWindow::SetSystemWindow;
};

bool IsRed(std::uint32_t rgb) { return (rgb & 0xFFFFFFu) == 0xFF0000u; }

TEST(GlobalPagesIIaInAWindow, BothPagesReachTheScreenAndTheOctaveSelectorAnswersClicks) {
  PageBench bench({}, false);
  std::string whyNot;
  std::unique_ptr<InputDriver> driver = InputDriver::Make(&bench.Loop(), &whyNot);
  if (!driver) GTEST_SKIP() << whyNot;
  HfcSetWindowSystem(driver->System());
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  {
    std::unique_ptr<IHfcSystemWindow> systemWindow(
        driver->System()->CreateTopLevel("global pages II", 40, 40, kWidth, kHeight));
    Window window;
    window.SetSystemWindow(systemWindow.get());
    systemWindow->SetSink(&window);
    systemWindow->Show();
    ASSERT_TRUE(driver->Pump([&] { return systemWindow->IsOnScreen(); }));
    tagHfcPoint origin{0, 0};
    systemWindow->LocalToScreen(&origin);
    bench.UseWindow(&window);
    const int pageX = origin.x + PageBench::kPageX, pageY = origin.y + PageBench::kPageY;

    // The user scale page: both keyboards and the selector on octave 0.
    GlobalUserScaleLayer& scales = bench.Open(new GlobalUserScaleLayer(&bench.Synth()));
    scales.SetRedrawFlag(true);
    bench.Idle();
    CHfcControl* selector = scales.GetControlById(GlobalUserScaleLayer::kOctaveSelectorId, 0);
    ASSERT_NE(selector, nullptr);
    const tagHfcRect r = selector->GetControlRect();
    const int selectorX = pageX + r.left, selectorY = pageY + r.top;
    ASSERT_TRUE(driver->Pump([&] {
      bench.Idle();
      return IsRed(driver->ScreenRgbAt(selectorX, selectorY + 12));
    })) << "the outline around octave 0";
    driver->Pump([] { return true; });
    SaveScreenshot(*driver, systemWindow.get(), kWidth, kHeight, "global_user_scale_page");

    struct Click {
      int localX, octave, outlineWidth;
    };
    for (const Click& click : {Click{49 * 4 + 20, 4, 51}, Click{500, 10, 37}, Click{49 * 9 + 3, 9, 51}}) {
      SCOPED_TRACE(click.octave);
      driver->Move(selectorX + click.localX, selectorY + 12);
      driver->Button(1, true);
      driver->Button(1, false);
      const int left = selectorX + 49 * click.octave;
      ASSERT_TRUE(driver->Pump([&] {
        bench.Idle();
        return selector->GetIntValue() == click.octave && IsRed(driver->ScreenRgbAt(left, selectorY + 12)) &&
               IsRed(driver->ScreenRgbAt(left + click.outlineWidth, selectorY + 12));
      }));
      EXPECT_FALSE(IsRed(driver->ScreenRgbAt(selectorX + 2, selectorY + 12))) << "octave 0's outline is gone";
      for (int k = 0; k < GlobalUserScaleLayer::kKeys; ++k) {
        const int note = 12 * click.octave + k;
        EXPECT_EQ(scales.GetParameterIdByControlId(GlobalUserScaleLayer::kAllNotesFirstId + k, 0).paramId,
                  GlobalUserScaleLayer::kAllNotesFirstId + note);
        EXPECT_EQ(scales.GetControlById(GlobalUserScaleLayer::kAllNotesFirstId + k, 0)->IsShown(), note < 128);
      }
      if (click.octave == 10) {
        driver->Pump([] { return true; });
        SaveScreenshot(*driver, systemWindow.get(), kWidth, kHeight, "global_user_scale_page_octave10");
      }
    }
    scales.Hide(false);

    // The category names page with a few PLEXA names, that type chosen.
    ISection* global = bench.Synth().GetGlobal();
    const char* const mains[] = {"Keyboard", "Organ", "Bell/Mallet", "Strings", "Lead Synth"};
    for (int m = 0; m < 5; ++m)
      global->PutParamSEx(static_cast<int>(0x90000200u) + m, mains[m], kPutForce, eChgSourceEditor);
    const char* const subs[] = {"Acoustic Piano", "Electric Piano", "Clav", "Toy"};
    for (int s = 0; s < 4; ++s)
      global->PutParamSEx(static_cast<int>(0x90000220u) + s, subs[s], kPutForce, eChgSourceEditor);
    GlobalCategoryNameLayer& names = bench.Open(new GlobalCategoryNameLayer(&bench.Synth()));
    names.OnHfcCtrlIntValueChanged(names.GetControlById(GlobalCategoryNameLayer::kTypeListId, 0), 2);
    names.SetRedrawFlag(true);
    bench.Idle();
    ASSERT_TRUE(driver->Pump([&] {
      bench.Idle();
      return driver->ScreenRgbAt(pageX + 20, pageY + 40) != 0;
    }));
    driver->Pump([] { return true; });
    SaveScreenshot(*driver, systemWindow.get(), kWidth, kHeight, "global_category_name_page");
    names.Hide(false);
  }
  while (CHfcMouse::Uninitialize()) {
  }
  HfcSetWindowSystem(nullptr);
}

}  // namespace
}  // namespace Z6200::test
