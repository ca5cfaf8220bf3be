// The program pitch page on the page bench: its layer rows, bindings and forms, the pitch EG's
// drags, and the multisample selectors' browser fixed by the oscillator mode at build time.

#include <string>

#include "BindingAudit.h"
#include "ProgEditPageFixture.h"
#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/pages/program/ProgPitchLayer.h"
#include "editor/shell/SelectorCommand.h"
#include "editor/shell/XECommandTarget.h"

namespace Z6200::test {
namespace {

struct RecordingTarget : IXECommandTarget {
  void PostCommand(const XECommand& command) override { commands.push_back(command); }
  std::vector<XECommand> commands;
};

class PitchPage : public ProgEditPageFixture {
protected:
  ProgPitchLayer& Open(int oscMode = 1) {
    return OpenPage<ProgPitchLayer>({{0x0, oscMode}, {0x100, 10}, {0x101, 20}, {0x102, 30}, {0x103, 40}});
  }
};

TEST_F(PitchPage, LayerRowsLieSixIdsApartAndEveryBindingAndFormItemResolves) {
  ProgPitchLayer& page = Open();
  for (int o = 0; o < 2; ++o) {
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << o << " " << i);
      const int offset = 6 * i + 0x1000 * o, x = 6 + 312 * o, y = 25 + 18 + 18 * i;
      ExpectAt(page, 0x300 + offset, x + 54, y);
      ExpectAt(page, 0x301 + offset, x + 70, y);
      ExpectAt(page, 0x302 + offset, x + 153, y);
    }
  }
  // A graph reaches 2 pixels beyond its picture, for its focus frame.
  ExpectAt(page, ProgPitchLayer::kPitchEGId, 648, 42);
  const BindingAudit audit{{ProgPitchLayer::kPitchEGId}};
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
  ASSERT_EQ(page.GetSubTabControl()->GetTabPageCount(), 6);
  const int items[6] = {57, 57, 57, 57, 51, 66};
  const BindingAudit formAudit{{0x12600, 0x12601}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    CTabPageLayer* sub = SubPage(page, i);
    const UI_FORMINFO* form = Form(ProgPitchLayer::kSubPageForms[i]);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->childCount, items[i]);
    EXPECT_EQ(sub->GetTargetMode(), eMode(3));
    EXPECT_EQ(formAudit.Check(*sub), std::vector<std::string>{});
    EXPECT_EQ(formAudit.CheckForm(*sub, *form), std::vector<std::string>{});
  }
  // OSC2's forms are OSC1's with every id 0x1000 higher.
  EXPECT_NE(SubPage(page, 2)->GetControlById(0x1304, 0), nullptr);
  EXPECT_NE(SubPage(page, 3)->GetControlById(0x1605, 0), nullptr);
}

TEST_F(PitchPage, AnAttackPointDragWritesTheAttackLevelAndTimeOnly) {
  ProgPitchLayer& page = Open();
  auto* graph = dynamic_cast<CXBCtrlEnvelopeGraph*>(page.GetControlById(ProgPitchLayer::kPitchEGId, 0));
  ASSERT_NE(graph, nullptr);
  tagEnvelopeValue attack;
  ASSERT_TRUE(graph->GetEnvelopeValue(&attack, 1));
  // The graph's scale: levels + 99, times doubled.
  EXPECT_EQ(attack.level, 30 + 99);
  EXPECT_EQ(attack.time, 2 * 20);
  Bench().Mark();
  attack.level = -45 + 99;
  attack.time = 2 * 66;
  page.OnHfcCtrlPtrValueChanged(graph, &attack);
  std::set<int> written;
  for (const auto& change : Bench().ReceivedSinceMark()) written.insert(change.id);
  EXPECT_EQ(written, (std::set<int>{0x101, 0x102}));
  EXPECT_EQ(Value(page, 0x102), -45);
  EXPECT_EQ(Value(page, 0x101), 66);
  // And a change from the synthesizer moves the point.
  Bench().SendFromSynth(kProgramEdit, 0x104, 12);
  Bench().Idle();
  tagEnvelopeValue breakPoint;
  ASSERT_TRUE(graph->GetEnvelopeValue(&breakPoint, 2));
  EXPECT_EQ(breakPoint.level, 12 + 99);
}

TEST_F(PitchPage, TheSelectorsOpenTheBrowserOfTheOscillatorModeTheyWereBuiltWith) {
  struct Case {
    int oscMode, browser;
  };
  // Browser kinds: 4 the drum-kit browser, 2 the multisample browser.
  for (const Case& c : {Case{2, 4}, Case{1, 2}, Case{0, 2}}) {
    SCOPED_TRACE(c.oscMode);
    bench.reset();
    ProgPitchLayer& page = Open(c.oscMode);
    for (int id : {0x302, 0x1314}) {
      auto* selector = dynamic_cast<XESoundSelector*>(page.GetControlById(id, 0));
      ASSERT_NE(selector, nullptr);
      RecordingTarget target;
      ASSERT_TRUE(SelectorCommand::Post(page, *selector, &target));
      ASSERT_EQ(target.commands.size(), 1u);
      EXPECT_EQ(target.commands[0].a, c.browser);
      EXPECT_EQ(target.commands[0].b, 3);
      EXPECT_EQ(target.commands[0].c, id);
    }
    // A later change of the mode keeps the kind the page was built with.
    page.PutParamValue(eMode(3), 0x0, c.oscMode == 2 ? 1 : 2);
    Bench().Idle();
    auto* selector = dynamic_cast<XESoundSelector*>(page.GetControlById(0x302, 0));
    RecordingTarget target;
    SelectorCommand::Post(page, *selector, &target);
    ASSERT_EQ(target.commands.size(), 1u);
    EXPECT_EQ(target.commands[0].a, c.browser);
  }
}

TEST_F(PitchPage, BuildsWithEveryImageHidden) {
  PageBench bare(PageBench::kAllImages);
  bare.EnterMode(3);
  ProgPitchLayer& page = bare.Open(new ProgPitchLayer(&bare.Synth()));
  page.SetRedrawFlag(true);
  bare.Idle();
  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  EXPECT_EQ(menu.size(), 18u);
}

}  // namespace
}  // namespace Z6200::test
