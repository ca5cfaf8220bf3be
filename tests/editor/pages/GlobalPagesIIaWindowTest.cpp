// The User Scale and Category Name pages drawn in a real window on the page bench, headless (label
// gui) and on an X server (label x11), with a screenshot of each; clicks on the octave selector
// through the window system move its outline and rebind the all-notes fields.

#include <gtest/gtest.h>

#include <cstdint>

#include "PageWindowBench.h"
#include "editor/pages/global/GlobalCategoryNameLayer.h"
#include "editor/pages/global/GlobalUserScaleLayer.h"
#include "editor/pages/global/XEOctaveSelector.h"
#include "model/Section.h"

namespace Z6200::test {
namespace {

class GlobalPagesIIaInAWindow : public PageWindowBench {
protected:
  GlobalPagesIIaInAWindow() : PageWindowBench("global pages II") {}
};

bool IsRed(std::uint32_t rgb) { return (rgb & 0xFFFFFFu) == 0xFF0000u; }

TEST_F(GlobalPagesIIaInAWindow, BothPagesReachTheScreenAndTheOctaveSelectorAnswersClicks) {
  const int pageX = origin.x + PageBench::kPageX, pageY = origin.y + PageBench::kPageY;

  // The user scale page: both keyboards and the selector on octave 0.
  GlobalUserScaleLayer& scales = bench.Open(new GlobalUserScaleLayer(&bench.Synth()));
  scales.SetRedrawFlag(true);
  bench.Idle();
  CHfcControl* selector = scales.GetControlById(GlobalUserScaleLayer::kOctaveSelectorId, 0);
  ASSERT_NE(selector, nullptr);
  const tagHfcRect r = selector->GetControlRect();
  const int selectorX = pageX + r.left, selectorY = pageY + r.top;
  ASSERT_TRUE(IdleUntil([&] { return IsRed(driver->ScreenRgbAt(selectorX, selectorY + 12)); }))
      << "the outline around octave 0";
  driver->Pump([] { return true; });
  Shoot("global_user_scale_page");

  struct Click {
    int localX, octave, outlineWidth;
  };
  for (const Click& click : {Click{49 * 4 + 20, 4, 51}, Click{500, 10, 37}, Click{49 * 9 + 3, 9, 51}}) {
    SCOPED_TRACE(click.octave);
    const int left = selectorX + 49 * click.octave;
    ASSERT_TRUE(ClickAt(r.left + click.localX, r.top + 12, [&] {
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
      Shoot("global_user_scale_page_octave10");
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
  Draw(names, 20, 40);
  Shoot("global_category_name_page");
  names.Hide(false);
}

}  // namespace
}  // namespace Z6200::test
