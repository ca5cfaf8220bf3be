// The Tessel basic page on the page bench, against a Tessel program received from the simulated
// synthesizer: its panels, controls and bindings, the play-section X-Y switches, and the three
// sub-pages with the X-Y setup form.

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BindingAudit.h"
#include "PageBench.h"
#include "editor/controls/CXBCtrlXYSetupGraph.h"
#include "editor/pages/program/CProgBasicDrumTrackTabPageLayer.h"
#include "editor/pages/tessel/TesselProgBasicLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/UIFormManager.h"
#include "gui/controls/CHfcControl.h"

namespace Z6200::test {
namespace {

using Page = TesselProgBasicLayer;

class TesselBasicPage : public ::testing::Test {
protected:
  // Mode and program come first, so that the page is created on a Tessel program already received.
  Page& Open() {
    bench.EnterMode(3);
    bench.PrepareTesselProgram({{0x2300, 2}, {0x2400, 1}, {0x2403, 1}});
    return bench.Open(new Page(&bench.Synth()));
  }
  // Picks one id out of all changes since the last Mark(), in order and with repeats, so a
  // parameter written twice would not pass for one write.
  std::vector<int> ReceivedValues(int id) {
    std::vector<int> values;
    for (const auto& change : bench.ReceivedSinceMark())
      if (change.id == id) values.push_back(change.value);
    return values;
  }

  PageBench bench;
};

TEST_F(TesselBasicPage, ControlsSitInTheirPanelsAndEveryBindingResolves) {
  Page& page = Open();
  EXPECT_EQ(page.GetContainerCount(), 14);
  struct Place {
    int id, x, y, w;  // w 0: not checked
  };
  const Place places[] = {
      {0x2300, 170, 30, 115}, {0x2301, 170, 47, 65}, {0x2304, 170, 92, 115}, {0x2305, 170, 109, 115},
      {0x2400, 422, 30, 96},  {0x2401, 677, 30, 96}, {0x2402, 677, 47, 96},  {0x2403, 302, 92, 0},
      {0x2404, 422, 109, 96}, {0x2405, 677, 92, 96}, {0x2406, 677, 109, 96}, {0x1B0B, 17, 100, 0},
      {0x1B0C, 61, 100, 0},
  };
  for (const Place& p : places) {
    CHfcControl* control = page.GetControlById(p.id, 0);
    ASSERT_NE(control, nullptr) << std::hex << p.id;
    EXPECT_EQ(control->GetControlRect().left, p.x) << std::hex << p.id;
    EXPECT_EQ(control->GetControlRect().top, p.y) << std::hex << p.id;
    if (p.w) {
      EXPECT_EQ(control->GetControlRect().right - control->GetControlRect().left, p.w) << std::hex << p.id;
    }
  }
  // The oscillator mode is shown, never edited here.
  EXPECT_EQ(page.GetControlById(0x0, 0), nullptr);
  EXPECT_EQ(BindingAudit{}.Check(page), std::vector<std::string>{});
  // The page is opened in mode 3, but these two switches must be bound to the section of mode 2,
  // the play section.
  for (int id : {0x1B0B, 0x1B0C})
    EXPECT_EQ(page.GetParameterIdByControl(page.GetControlById(id, 0)).section, page.GetParamSection(eMode(2), id))
        << std::hex << id;
  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  // The count includes the separators; it equals the length of the standard program list, three
  // entries of its own and fifteen common ones.
  EXPECT_EQ(menu.size(), 18u);
}

TEST_F(TesselBasicPage, TheXYSwitchesWriteThePlaySectionAndTheRestTheProgram) {
  Page& page = Open();
  struct Edit {
    int id, value;
    eMode mode;
  };
  // Each row names the mode that owns its parameter. The value is read back in that mode, and the
  // one-element comparison shows the synthesizer got it exactly once.
  for (const Edit& e :
       {Edit{0x1B0B, 1, eMode(2)}, Edit{0x1B0C, 1, eMode(2)}, Edit{0x2301, 7, eMode(3)}, Edit{0x2405, 50, eMode(3)}}) {
    SCOPED_TRACE(testing::Message() << std::hex << e.id);
    // Marking inside the loop keeps one edit's messages out of the next one's count.
    bench.Mark();
    page.OnHfcCtrlIntValueChanged(page.GetControlById(e.id, 0), e.value);
    bench.Idle();
    EXPECT_EQ(page.GetParamValue(e.mode, e.id), e.value);
    EXPECT_EQ(ReceivedValues(e.id), std::vector<int>{e.value});
  }
}

TEST_F(TesselBasicPage, TheThreeSubPagesEditThePlaySection) {
  Page& page = Open();
  CTabControl* strip = page.GetSubTabControl();
  // The code below indexes the strip from 0 to 2, so a missing strip or a wrong page count has to
  // end the test here.
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->GetTabPageCount(), 3);
  EXPECT_NE(dynamic_cast<CProgBasicDrumTrackTabPageLayer*>(strip->GetTabPageLayer(0)), nullptr);
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    // The mode is checked twice: on the sub-page as built and through SubPageMode() for its form.
    // Form 1036 below is the counterexample with mode 3, so a rule that gave mode 2 for every form
    // would fail.
    EXPECT_EQ(strip->GetTabPageLayer(n)->GetTargetMode(), eMode(2));
    EXPECT_EQ(Page::SubPageMode(Page::kSubPageForms[n]), eMode(2));
  }
  EXPECT_EQ(Page::SubPageMode(1036), eMode(3));

  const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(1080);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->childCount, 53);
  CTabPageLayer& xy = *strip->GetTabPageLayer(1);
  // The graph's id 0x12700 is named to the audit, and the graph is then looked up on its own below
  // to check that the form produced the right control class.
  BindingAudit audit{{0x12700}};
  EXPECT_EQ(audit.Check(xy), std::vector<std::string>{});
  EXPECT_EQ(audit.CheckForm(xy, *form), std::vector<std::string>{});
  EXPECT_NE(dynamic_cast<CXBCtrlXYSetupGraph*>(xy.GetControlById(0x12700, 0)), nullptr);
  struct Place {
    int id, x, y;
  };
  for (const Place& p : {Place{0x1B00, 20, 46}, Place{0x1B02, 120, 82}, Place{0x1B0A, 286, 154}, Place{0x9, 412, 46},
                         Place{0xC, 471, 136}, Place{0x10, 652, 100}}) {
    CHfcControl* control = xy.GetControlById(p.id, 0);
    ASSERT_NE(control, nullptr) << std::hex << p.id;
    EXPECT_EQ(control->GetControlRect().left, p.x) << std::hex << p.id;
    EXPECT_EQ(control->GetControlRect().top, p.y) << std::hex << p.id;
  }
  // An edit on the X-Y setup sub-page reaches the play section.
  bench.Mark();
  // The change goes to the sub-page's own handler, not to the page that holds the strip, so it
  // shows that the sub-page writes by itself.
  xy.OnHfcCtrlIntValueChanged(xy.GetControlById(0x1B05, 0), 1);
  bench.Idle();
  EXPECT_EQ(xy.GetParamValue(eMode(2), 0x1B05), 1);
  EXPECT_EQ(ReceivedValues(0x1B05), std::vector<int>{1});
}

}  // namespace
}  // namespace Z6200::test
