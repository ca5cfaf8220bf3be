// The program's insert- and master-effect pages drawn in a real window on the page bench, headless
// (label gui) and on an X server (label x11): each page and each of its sub-pages, with
// screenshots.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "PageWindowBench.h"
#include "editor/pages/program/EffectEditLayer.h"
#include "editor/pages/program/ProgInsertFXLayer.h"
#include "editor/pages/program/ProgMasterFXLayer.h"
#include "editor/shell/CTabControl.h"
#include "model/Section.h"

namespace Z6200::test {
namespace {

class EffectPagesInAWindow : public PageWindowBench {
protected:
  EffectPagesInAWindow() : PageWindowBench("effect pages") {}

  // Shows every sub-page of the page in turn and keeps a screenshot of each; the first sub-page
  // stays active afterwards.
  void ShootSubPages(EditTabPageLayerBase& page, const std::string& prefix, const char* const names[], int count) {
    CTabControl* strip = page.GetSubTabControl();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetTabPageCount(), count);
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(names[i]);
      page.SetActiveSublevelTabIndex(i, false);
      bench.Idle();
      CTabPageLayer* sub = strip->GetTabPageLayer(i);
      ASSERT_TRUE(sub->IsShown());
      sub->SetRedrawFlag(true);
      bench.Idle();
      EXPECT_EQ(strip->GetActiveIndex(), i);
      EXPECT_GT(sub->GetControlCount(), 0);
      // A pixel of the sub-page's panel reaches the screen.
      const int x = origin.x + PageBench::kPageX + 40, y = origin.y + PageBench::kPageY + 130 + 32 + 40;
      ASSERT_TRUE(driver->Pump([&] { return driver->ScreenRgbAt(x, y) != 0; }));
      Shoot(prefix + "_" + names[i]);
    }
    page.SetActiveSublevelTabIndex(0, false);
    bench.Idle();
  }
};

TEST_F(EffectPagesInAWindow, TheInsertAndMasterEffectPagesAndEachSubPageReachTheScreen) {
  bench.EnterMode(2);
  bench.PrepareProgram({{0x0, 1}});
  // Every insert and master effect holds a type, the oscillators feed insert effects 1 and 2, and
  // the master effects are chained.
  const std::map<int, int> play{{0x1C00, 1}, {0x1C01, 12}, {0x1C02, 30}, {0x1C03, 60}, {0x1C04, 90}, {0x1C05, 1},
                                {0x1C06, 1}, {0x1C28, 1},  {0x2200, 20}, {0x2201, 40}, {0x2500, 5},  {0x2202, 1},
                                {0x2206, 1}, {0x2207, 1},  {0x204, 1},   {0x304, 2},   {3, 1}};
  for (const auto& [id, value] : play) {
    ISection* section = nullptr;
    ASSERT_TRUE(bench.Synth().GetEditBuffer(2)->FindSectionByPID(id, &section));
    section->PutParamI(id, value);
  }
  auto* insert = new ProgInsertFXLayer(&bench.Synth());
  insert->mPCMMode = true;
  bench.Open(insert);
  Draw(*insert, 200, 40);
  Shoot("program_ifx_page");
  const char* const insertNames[] = {"bus", "routing", "ifx1", "ifx2", "ifx3", "ifx4", "ifx5", "fx_lfo"};
  ShootSubPages(*insert, "program_ifx", insertNames, 8);
  insert->Hide(false);

  auto* master = new ProgMasterFXLayer(&bench.Synth());
  bench.Open(master);
  Draw(*master, 200, 40);
  Shoot("program_mfx_page");
  const char* const masterNames[] = {"chain", "mfx1", "mfx2", "tfx"};
  ShootSubPages(*master, "program_mfx", masterNames, 4);
}

}  // namespace
}  // namespace Z6200::test
