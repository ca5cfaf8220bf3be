// The program LFO page on the page bench: its panels and columns, bindings and forms, an edit
// reaching the synthesizer, and the start phase's random setting.

#include <string>

#include "BindingAudit.h"
#include "ProgEditPageFixture.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/pages/program/ProgLFOsLayer.h"
#include "editor/shell/XEControlContainer.h"

namespace Z6200::test {
namespace {

class LFOsPage : public ProgEditPageFixture {
protected:
  // Two oscillators: the model takes no edits of OSC2 parameters otherwise.
  ProgLFOsLayer& Open(std::map<int, int> program = {}) {
    program[0x0] = 1;
    return OpenPage<ProgLFOsLayer>(program);
  }
};

TEST_F(LFOsPage, PanelsAndColumnsAndEveryBindingAndFormItemResolves) {
  ProgLFOsLayer& page = Open();
  // Panels at 6, 313 and 620; columns 119 apart from 70 in each, one in the common panel.
  const int columnX[5] = {76, 195, 383, 502, 690};
  for (int c = 0; c < 5; ++c) {
    SCOPED_TRACE(c);
    auto* selector = dynamic_cast<XESoundSelector*>(page.GetControlById(ProgLFOsLayer::kColumnIds[c][0], 0));
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->GetKind(), ProgLFOsLayer::kWaveformSelector);
    ExpectAt(page, ProgLFOsLayer::kColumnIds[c][0], columnX[c], 43);
    for (int r = 1; r < 4; ++r) ExpectAt(page, ProgLFOsLayer::kColumnIds[c][r], columnX[c], 43 + 18 * r);
  }
  const int widths[3] = {304, 304, 184};
  for (int i = 0; i < 3; ++i) {
    const XEControlContainer* body = page.GetContainerByIndex(2 * i + 1);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->x, 6 + 307 * i);
    EXPECT_EQ(body->width, widths[i]);
  }
  const BindingAudit audit{{}};
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
  ASSERT_EQ(page.GetSubTabControl()->GetTabPageCount(), 5);
  const int items[5] = {43, 43, 43, 43, 34};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    CTabPageLayer* sub = SubPage(page, i);
    const UI_FORMINFO* form = Form(ProgLFOsLayer::kSubPageForms[i]);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->childCount, items[i]);
    EXPECT_EQ(audit.Check(*sub), std::vector<std::string>{});
    EXPECT_EQ(audit.CheckForm(*sub, *form), std::vector<std::string>{});
  }
  // One layout per LFO base: the OSC2 LFO2 form's tempo sync.
  EXPECT_NE(SubPage(page, 3)->GetControlById(0x1511, 0), nullptr);
  EXPECT_NE(SubPage(page, 4)->GetControlById(0x20D, 0), nullptr);
}

TEST_F(LFOsPage, AnEditReachesTheSynthesizerAndStartPhase37ShowsRandom) {
  ProgLFOsLayer& page = Open({{0x404, 37}, {0x1504, 10}});
  CHfcControl* phase = page.GetControlById(0x404, 0);
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(phase->GetPtrValue())), "RND");
  Bench().Mark();
  page.OnHfcCtrlIntValueChanged(page.GetControlById(0x1503, 0), 42);
  EXPECT_EQ(Value(page, 0x1503), 42);
  EXPECT_EQ(ReceivedValues(0x1503), std::vector<int>{42});
  Bench().SendFromSynth(kProgramEdit, 0x1504, 37);
  Bench().Idle();
  EXPECT_EQ(std::string(static_cast<const char*>(page.GetControlById(0x1504, 0)->GetPtrValue())), "RND");
  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  EXPECT_EQ(menu.size(), 16u);
}

}  // namespace
}  // namespace Z6200::test
