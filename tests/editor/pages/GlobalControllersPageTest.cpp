// The Global controllers page on the page bench: its selectors and lists bound to the global
// section both ways, the texts of controller and pad assignments, the groups' bodies holding their
// controls, and the menu.

#include <string>
#include <vector>

#include "BindingAudit.h"
#include "GlobalPageTestSupport.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/pages/global/GlobalControllersLayer.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/XEControlContainer.h"

namespace Z6200::test {
namespace {

// Each test opens a fresh page through the fixture, drives it from the global section or the
// synthesizer side, and compares what the controls then report. Values put into the section reach
// the selectors through an idle, so the helper that writes a value also runs one, and the texts
// can be read straight afterwards. The layout test walks the page's containers by index and relies
// on each body listing its controls as alternating pairs. The pad assignments start at the
// constant below and use a wider value range than the other assignments.
constexpr int kFirstPad = Id(0x80000513);

class ControllersPage : public GlobalPageTest {
protected:
  GlobalControllersLayer& Open() { return Bench().Open(new GlobalControllersLayer(&Bench().Synth())); }
  // A missing control and one of another class both give the placeholder text, so the comparison
  // fails with a readable message instead of a null dereference.
  std::string Shown(CTabPageLayer& page, int id) {
    auto* selector = dynamic_cast<XESoundSelector*>(Control(page, id));
    return selector ? selector->GetShownText() : "(no selector)";
  }
  // The put is marked as coming from the remote side, and the idle lets the page refresh before
  // the caller reads a text.
  void Put(CTabPageLayer& page, int id, int value) {
    Section(page, 6, id)->PutParamIEx(id, value, kPutForce | kPutNotify, eChgSourceRemote);
    Bench().Idle();
  }
};

TEST_F(ControllersPage, EveryAssignmentIsBoundToItsGlobalParameterBothWays) {
  GlobalControllersLayer& page = Open();
  std::vector<int> ids;
  for (int id = Id(0x80000500); id <= Id(0x8000051C); ++id) ids.push_back(id);
  // These four lie outside the contiguous run of 29 ids above; they are the rows of the body with
  // index 9 in the layout test.
  for (int id : {Id(0x8000010B), Id(0x8000010C), Id(0x80000105), Id(0x80000104)}) ids.push_back(id);
  CheckBoundBothWays(page, 6, ids);
  // The dump switch is named to the audit and then looked up on its own, so a page without it
  // still fails.
  BindingAudit audit{{GlobalPageLayerBase::kDumpSwitchId}};
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
  EXPECT_NE(page.GetControlById(GlobalPageLayerBase::kDumpSwitchId, 0), nullptr);
}

TEST_F(ControllersPage, PadsShowNotesOrControllersAndTheOtherAssignmentsControllers) {
  GlobalControllersLayer& page = Open();
  struct Case {
    int id, value;
    const char* text;
  };
  // A pad value from 0 to 127 is a note, with the octave being value / 12 - 1, so 60 gives C4;
  // from 128 on it is a controller, so 130 gives CC#002. Other assignments hold the controller
  // number itself, so 0 is CC#000 there but C-1 on a pad.
  const Case cases[] = {
      {kFirstPad, -1, "Off"},          {kFirstPad, 0, "C-1"},         {kFirstPad + 3, 60, "C4"},
      {kFirstPad + 7, 127, "G9"},      {kFirstPad, 128, "CC#000"},    {kFirstPad + 1, 130, "CC#002"},
      {kFirstPad + 2, 247, "CC#119"},  {Id(0x80000503), -1, "Off"},   {Id(0x80000503), 0, "CC#000"},
      {Id(0x80000512), 119, "CC#119"}, {Id(0x8000051C), 7, "CC#007"}, {Id(0x80000500), -1, "Off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id << std::dec << " " << c.value);
    Put(page, c.id, c.value);
    EXPECT_EQ(Shown(page, c.id), c.text);
  }
  // A change made on the synthesizer reaches its selector on the next idle.
  ReceiveGlobal({{Id(0x80000505), 17}});
  Bench().Idle();
  EXPECT_EQ(Shown(page, Id(0x80000505)), "CC#017");
}

TEST_F(ControllersPage, EachGroupsBodyHoldsItsSelectorsAndLabelsAndShowsAndHidesThem) {
  GlobalControllersLayer& page = Open();
  const int w = SoundPage::ImageWidth(SoundPage::kTitleBarImage), b = SoundPage::ImageWidth(SoundPage::kBodyImage);
  // Integer division: up to three pixels of the title bar's width are lost, and the expected
  // positions below must round the same way.
  const int q = w / 4;
  ASSERT_GT(q, 0);
  struct Body {
    int index, x, y, width, height, rows, firstId;
  };
  const Body bodies[] = {
      {1, 6, 25, q - 1, 165, 3, Id(0x80000500)},
      {2, q + 6, 25, q - 1, 165, 8, Id(0x80000503)},
      {3, 2 * q + 6, 25, w / 2 + 1, 165, 8, Id(0x8000050B)},
      {5, 6, 214, q - 2, 176, 8, kFirstPad},
      {7, q + 7, 214, q - 3, 176, 2, Id(0x8000051B)},
      {9, 2 * q + 7, 214, b / 2, 176, 4, Id(0x8000010B)},
  };
  // Six bodies plus the four strips checked at the end; asserting the count first keeps the
  // indexed lookups within range.
  ASSERT_EQ(page.GetContainerCount(), 10);
  for (const Body& body : bodies) {
    SCOPED_TRACE(body.index);
    XEControlContainer* c = page.GetContainerByIndex(body.index);
    EXPECT_EQ(c->x, body.x);
    EXPECT_EQ(c->y, body.y);
    EXPECT_EQ(c->width, body.width);
    EXPECT_EQ(c->height, body.height);
    ASSERT_EQ(c->controls.size(), 2u * static_cast<std::size_t>(body.rows)) << "a selector and a label per row";
    // Rows are 18 pixels apart, so the eighth row starts 7 + 126 = 133 below the body's top,
    // inside its height.
    for (int r = 0; r < body.rows; ++r) {
      CHfcControl* control = c->controls[2 * static_cast<std::size_t>(r)];
      CHfcControl* label = c->controls[2 * static_cast<std::size_t>(r) + 1];
      EXPECT_EQ(control->GetControlRect().top, c->y + 7 + 18 * r);
      EXPECT_EQ(label->GetControlRect().left, c->x + 10);
      const bool foot = body.index == 9;
      EXPECT_EQ(control->GetControlRect().left, c->x + (foot ? 120 : 80));
      if (auto* selector = dynamic_cast<XESoundSelector*>(control)) {
        EXPECT_EQ(selector->GetKind(), 12);
        EXPECT_EQ(selector->GetControlRect().right - selector->GetControlRect().left, foot ? 154 : 96);
      } else {
        EXPECT_TRUE(foot && r >= 2) << "only the polarities are lists";
        EXPECT_NE(dynamic_cast<XEDropdownList*>(control), nullptr);
      }
    }
    if (body.firstId != Id(0x8000010B)) {
      EXPECT_EQ(c->controls[0], page.GetControlById(body.firstId, 0));
    }
    // Hidden first and shown last, so the checks see both changes and the body is left visible for
    // the next pass.
    c->Hide(false);
    for (CHfcControl* control : c->controls) EXPECT_FALSE(control->IsShown());
    c->Show(false);
    for (CHfcControl* control : c->controls) EXPECT_TRUE(control->IsShown());
  }
  for (int strip : {0, 4, 6, 8}) EXPECT_TRUE(page.GetContainerByIndex(strip)->controls.empty()) << strip;
}

TEST_F(ControllersPage, TheMenuIsTheSystemPagesMenu) {
  GlobalControllersLayer& page = Open();
  EXPECT_EQ(MenuIds(page), (std::vector<int>{1043, -1, 1003, 1004, -1, 1005, -1, 1007, 1008, 1033, 1034}));
}

}  // namespace
}  // namespace Z6200::test
