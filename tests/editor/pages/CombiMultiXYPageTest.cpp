// The combination and multi X-Y pages on the page bench, against the simulated synthesizer's current
// combination and multi setup: their id tables, the timbre and common panels with their bindings,
// lights and graphs, the controls that "Equal Amount", "X Mode" and "Y Mode" enable, the graphs
// following their timbre's parameters, edits reaching the synthesizer, and the menus.

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "BindingAudit.h"
#include "CombiMultiBenchValues.h"
#include "PageBench.h"
#include "editor/base/ResourceManager.h"
#include "editor/controls/CMMPCtrlFlash.h"
#include "editor/controls/CXBCtrlXYSetupGraph.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/combimulti/CombiXYLayer.h"
#include "editor/pages/combimulti/MultiXYLayer.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/CHfcBmp.h"
#include "gui/controls/CHfcControl.h"

namespace Z6200::test {
namespace {

using P = CombiMultiXYLayer;

// Tests run each page against a simulated synthesizer owned by the fixture, mostly doing the same
// steps for mode 0 and then mode 4. A page is opened through the bench, parameters are changed
// either in the edit buffer or through the page, and then the page's controls, graphs or the
// synthesizer's received changes are read back. Parameter ids come from the page's own id table,
// which lets one test body serve both modes; the table itself is checked against literal numbers.
// A page opened on the bench is hidden again before the next mode's page takes its place, since
// both share one bench.
class XYPages : public ::testing::Test {
protected:
  // Mode 0 gives the combination page and any other value the multi page, so callers pass 0 or 4.
  // The bench enters the mode before the page is constructed. The page is handed to the bench and
  // is not deleted here.
  CombiMultiXYLayer& Open(int mode) {
    bench.EnterMode(mode);
    if (mode == 0) return bench.Open(new CombiXYLayer(&bench.Synth()));
    return bench.Open(new MultiXYLayer(&bench.Synth()));
  }
  // Writes to the edit buffer rather than through the page's PutParamValue, so the page has to
  // follow a change it did not make itself.
  void Put(CombiMultiXYLayer& page, int type, int index, int value) {
    PutInEditBuffer(bench, page.GetTargetMode(), page.GetParamId(type, index), value);
  }
  // A missing control records a failure and then counts as disabled. Without that record, a check
  // for a disabled control would pass when the control does not exist.
  static bool Enabled(CombiMultiXYLayer& page, int type, int index = 0) {
    CHfcControl* control = page.GetControlById(page.GetParamId(type, index), 0);
    EXPECT_NE(control, nullptr) << type << " " << index;
    return control && control->IsEnabled();
  }
  // All sixteen states are compared as one vector, so a single timbre that differs fails the check
  // and its position shows in the output.
  static std::vector<bool> CenterVolumesEnabled(CombiMultiXYLayer& page) {
    std::vector<bool> enabled;
    for (int t = 0; t < 16; ++t) enabled.push_back(Enabled(page, P::kCenterVolume, t));
    return enabled;
  }
  // Null when no control has the id or when the control is of another class.
  static CXBCtrlXYSetupGraph* Graph(CombiMultiXYLayer& page, int t) {
    return dynamic_cast<CXBCtrlXYSetupGraph*>(page.GetControlById(page.GetParamId(P::kGraph, t), 0));
  }
  // Anything that is not a label, a null pointer included, gives an empty string, so a text
  // comparison fails instead of crashing.
  static std::string Text(CHfcControl* control) {
    auto* label = dynamic_cast<XEStaticText*>(control);
    return label ? static_cast<const char*>(label->GetPtrValue()) : "";
  }

  // GoogleTest builds a new fixture for each test, so edits from one test do not carry over to
  // another.
  PageBench bench;
};

TEST_F(XYPages, TheIdTablesOfBothModesAndTheirEdges) {
  CombiXYLayer combi(&bench.Synth());
  MultiXYLayer multi(&bench.Synth());
  struct Case {
    int type, index, combi, multi;
  };
  // Timbre ids step by 0x100 per index: center volume 1 of the combination is 0x2434 + 0x100 =
  // 0x2534, and index 15 adds 0xF00. Graph ids step by 1 instead. Between the modes, the common
  // ids listed here differ by 0x103 and the timbre ids by 0x100, so neither table can be had from
  // the other with one offset. Types outside the table give -1.
  const Case cases[] = {
      {P::kVolumeControl, 0, 0x119, 0x16},
      {P::kEqualAmount, 0, 0x11A, 0x17},
      {P::kXMode, 0, 0x116, 0x13},
      {P::kPlusXAssign, 0, 0x112, 0x0F},
      {P::kMinusYAssign, 0, 0x115, 0x12},
      {P::kXYAssign, 0, 0x2433, 0x2333},
      {P::kCenterVolume, 1, 0x2534, 0x2434},
      {P::kProgXYCC, 15, 0x2437 + 0xF00, 0x2337 + 0xF00},
      {P::kXYMode, 0, 0x11B, 0x18},
      {P::kHold, 0, 0x11C, 0x19},
      {P::kGraph, 0, 0x12710, 0x12720},
      {P::kGraph, 15, 0x12710 + 15, 0x12720 + 15},
      {17, 0, -1, -1},
      {-1, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.index);
    EXPECT_EQ(combi.GetParamId(c.type, c.index), c.combi);
    EXPECT_EQ(multi.GetParamId(c.type, c.index), c.multi);
  }
  EXPECT_EQ(combi.GetTargetMode(), eMode(0));
  EXPECT_FALSE(combi.HasTwoGroups());
  EXPECT_EQ(multi.GetTargetMode(), eMode(4));
  EXPECT_TRUE(multi.HasTwoGroups());
}

TEST_F(XYPages, BothPagesLayOutSixteenTimbrePanelsAndThreeCommonOnesAndBindEverything) {
  // Expected positions are worked out from the size of the timbre image, so they follow the bitmap
  // if it changes.
  CHfcBmp* timbre = ResourceManager::LoadImageFromCache(P::kTimbreImage);
  ASSERT_NE(timbre, nullptr);
  const int w = timbre->m_width, h = timbre->m_height;
  struct Case {
    int mode, lightWidth;
    const char* ccText;
  };
  for (const Case& c : {Case{0, 13, "Combi X-Y CC"}, Case{4, 16, "Seq X-Y CC"}}) {
    SCOPED_TRACE(c.mode);
    CombiMultiXYLayer& page = Open(c.mode);
    // Containers 0 to 15 are the timbre panels and 16 to 18 the common ones; the indices used
    // below depend on this order.
    ASSERT_EQ(page.GetContainerCount(), 19);
    ASSERT_EQ(page.GetMIDIIndicators().size(), 16u);
    std::vector<int> graphIds;
    for (int t = 0; t < 16; ++t) {
      SCOPED_TRACE(t);
      XEControlContainer* box = page.GetContainerByIndex(t);
      // Two rows of eight: index 10 is column 2 of row 1, so x is 110 + 87 * 2 = 284 and y is 5 +
      // h + 4.
      EXPECT_EQ(box->x, 110 + 87 * (t % 8));
      EXPECT_EQ(box->y, 5 + (h + 4) * (t / 8));
      EXPECT_EQ(box->width, w);
      EXPECT_EQ(box->framed, c.mode == 4);
      // Both modes must give two groups of eight, although HasTwoGroups is false for the
      // combination. Index 10 is place 2 of group 1.
      const std::vector<XEControlContainer*>& group = page.GetTrackShiftContainers(t / 8);
      ASSERT_EQ(group.size(), 8u);
      EXPECT_EQ(group[static_cast<std::size_t>(t % 8)], box);
      // The full-size light, centred by the mode's light width.
      CMMPCtrlFlash* light = page.GetMIDIIndicators()[static_cast<std::size_t>(t)];
      EXPECT_EQ(light->GetControlRect().left, box->x + (w - c.lightWidth) / 2);
      EXPECT_EQ(light->GetControlRect().top, box->y + 3);
      EXPECT_EQ(light->GetWidth(), 16);
      CXBCtrlXYSetupGraph* graph = Graph(page, t);
      ASSERT_NE(graph, nullptr);
      EXPECT_EQ(graph->GetControlRect().left, box->x + 3);
      EXPECT_EQ(graph->GetControlRect().top, box->y + 119);
      graphIds.push_back(graph->GetControlId());
      // The container holds light, five labels, five controls and the graph.
      EXPECT_EQ(box->controls.size(), 12u);
      // Depends on the order in which the panel's controls were added; inserting one before the CC
      // label moves this index.
      EXPECT_EQ(Text(box->controls[7]), c.ccText);
      for (int type : {P::kXYAssign, P::kCenterVolume, P::kProgXYVolume, P::kXYCC, P::kProgXYCC})
        EXPECT_NE(
            std::find(box->controls.begin(), box->controls.end(), page.GetControlById(page.GetParamId(type, t), 0)),
            box->controls.end())
            << type;
    }
    struct Common {
      int y, height;
      const char* title;
      std::vector<int> types;
    };
    // The panels stand 3 pixels apart: 5 + 60 + 3 = 68 and 68 + 60 + 3 = 131. The last height
    // makes the column end level with the second timbre row: 131 + 2h - 122 = 2h + 9, the same as
    // 5 + (h + 4) + h.
    const Common commons[] = {
        {5, 60, "X-Y Mode", {P::kXYMode, P::kHold}},
        {68, 60, "Volume Control", {P::kVolumeControl, P::kEqualAmount}},
        {131,
         2 * h - 122,
         "CC Control",
         {P::kCCControl, P::kXMode, P::kPlusXAssign, P::kMinusXAssign, P::kYMode, P::kPlusYAssign, P::kMinusYAssign}},
    };
    for (int i = 0; i < 3; ++i) {
      const Common& k = commons[i];
      XEControlContainer* box = page.GetContainerByIndex(16 + i);
      EXPECT_EQ(box->x, 6);
      EXPECT_EQ(box->y, k.y);
      EXPECT_EQ(box->height, k.height);
      EXPECT_EQ(box->framed, c.mode == 4);
      EXPECT_EQ(Text(box->controls.front()), k.title);
      for (int type : k.types) {
        CHfcControl* control = page.GetControlById(page.GetParamId(type, 0), 0);
        ASSERT_NE(control, nullptr) << type;
        EXPECT_NE(std::find(box->controls.begin(), box->controls.end(), control), box->controls.end()) << type;
      }
    }
    CHfcControl* plusY = page.GetControlById(page.GetParamId(P::kPlusYAssign, 0), 0);
    EXPECT_EQ(plusY->GetControlRect().left, 8);
    EXPECT_EQ(plusY->GetControlRect().top, 131 + 191);
    EXPECT_EQ(page.GetSubTabControl(), nullptr);
    // A press on timbre 11's light selects its panel, and in Multi mode the current track.
    page.OnHfcCtrlMouseLButtonDown(page.GetMIDIIndicators()[10], 1, 1, 0);
    bench.Idle();
    EXPECT_EQ(page.GetActiveContainerIndex(), 10);
    if (c.mode == 4) {
      EXPECT_EQ(page.GetParamValue(eMode(4), CombiMultiLayerBase::kCurrentTrackId), 10);
    }
    // The audit is given the graphs' ids and returns its complaints as strings, so a failure
    // prints them; an empty list means it found none.
    EXPECT_EQ(BindingAudit{std::set<int>(graphIds.begin(), graphIds.end())}.Check(page), std::vector<std::string>{});
    page.Hide(false);
  }
}

TEST_F(XYPages, EqualAmountAndTheXAndYModesEnableTheirDependentControlsAtOnce) {
  struct ModeCase {
    int value;
    bool plus, minus;
  };
  // Value 0 enables the plus control only, 1 the minus control only and 2 both. Going back to 0
  // after 2 checks that the minus control is disabled again.
  const ModeCase modes[] = {{0, true, false}, {1, false, true}, {2, true, true}, {0, true, false}};
  for (int mode : {0, 4}) {
    SCOPED_TRACE(mode);
    CombiMultiXYLayer& page = Open(mode);
    const eMode m = page.GetTargetMode();
    // No idle is run between this write and the check, so the controls must change during the
    // write itself.
    page.PutParamValue(m, page.GetParamId(P::kEqualAmount, 0), 1);
    EXPECT_EQ(CenterVolumesEnabled(page), std::vector<bool>(16, false));
    // A center volume that changes meanwhile stays disabled.
    Put(page, P::kCenterVolume, 2, 3);
    EXPECT_FALSE(Enabled(page, P::kCenterVolume, 2));
    page.PutParamValue(m, page.GetParamId(P::kEqualAmount, 0), 0);
    EXPECT_EQ(CenterVolumesEnabled(page), std::vector<bool>(16, true));

    for (const ModeCase& c : modes) {
      SCOPED_TRACE(c.value);
      page.PutParamValue(m, page.GetParamId(P::kXMode, 0), c.value);
      EXPECT_EQ(Enabled(page, P::kPlusXAssign), c.plus);
      EXPECT_EQ(Enabled(page, P::kMinusXAssign), c.minus);
      page.PutParamValue(m, page.GetParamId(P::kYMode, 0), c.value);
      EXPECT_EQ(Enabled(page, P::kPlusYAssign), c.plus);
      EXPECT_EQ(Enabled(page, P::kMinusYAssign), c.minus);
    }
    // Each mode rules only its own pair.
    page.PutParamValue(m, page.GetParamId(P::kXMode, 0), 1);
    // The loop gave both modes the same value, so a Y mode that also ruled the X pair would have
    // gone unnoticed. Here Y mode 2 would wrongly enable the plus X control, which X mode 1 keeps
    // disabled.
    page.PutParamValue(m, page.GetParamId(P::kYMode, 0), 2);
    EXPECT_FALSE(Enabled(page, P::kPlusXAssign));
    EXPECT_TRUE(Enabled(page, P::kPlusYAssign));
    EXPECT_TRUE(Enabled(page, P::kMinusYAssign));

    // A page shown again, or after the whole sound was received, starts from the values.
    page.PutParamValue(m, page.GetParamId(P::kEqualAmount, 0), 1);
    bench.Idle();
    page.Hide(false);
    page.Show(false);
    bench.Idle();
    // Equal amount 1 and X mode 1 were set before the page was hidden, and showing it must bring
    // back the states that belong to them.
    EXPECT_EQ(CenterVolumesEnabled(page), std::vector<bool>(16, false));
    EXPECT_FALSE(Enabled(page, P::kPlusXAssign));
    EXPECT_TRUE(Enabled(page, P::kMinusXAssign));
    page.PutParamValue(m, page.GetParamId(P::kEqualAmount, 0), 0);
    page.Hide(false);
  }
}

TEST_F(XYPages, EachGraphFollowsItsTimbresAssignAndCenterVolumeAndTheEqualAmount) {
  struct Case {
    int equal, assign, centre;
    const char* picture;  // null: none
    int cell;
  };
  // Assign 1 to 4 chooses the picture and the center volume its cell: assign 3 with volume 4 gives
  // cell 4 of the PY picture. Equal amount overrides both, so its row expects cell 0 although the
  // volume is 1. The last row checks that the assignment's picture returns afterwards.
  const Case cases[] = {
      {0, 0, 2, nullptr, 0},
      {0, 1, 2, "Image_BackCombiPX", 2},
      {0, 2, 0, "Image_BackCombiMX", 0},
      {0, 3, 4, "Image_BackCombiPY", 4},
      {0, 4, 1, "Image_BackCombiMY", 1},
      {1, 4, 1, "Image_BackCombiEqualAmount", 0},
      {0, 1, 3, "Image_BackCombiPX", 3},
  };
  for (int mode : {0, 4}) {
    CombiMultiXYLayer& page = Open(mode);
    // Timbre 12's parameters; timbre 3 keeps "no assignment" and only shares the equal amount.
    Put(page, P::kXYAssign, 3, 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << mode << ": " << c.equal << " " << c.assign << " " << c.centre);
      Put(page, P::kEqualAmount, 0, c.equal);
      // The 12 here is a zero-based index, as is the 3 of the other graph.
      Put(page, P::kXYAssign, 12, c.assign);
      Put(page, P::kCenterVolume, 12, c.centre);
      const CXBCtrlXYSetupGraph::Picture picture = Graph(page, 12)->SelectPicture();
      if (!c.picture) {
        EXPECT_EQ(picture.name, nullptr);
      } else {
        ASSERT_NE(picture.name, nullptr);
        EXPECT_STREQ(picture.name, c.picture);
        EXPECT_EQ(picture.cell, c.cell);
      }
      // The second graph shows that the equal amount reaches a timbre without an assignment, and
      // that the edits to index 12 do not.
      const CXBCtrlXYSetupGraph::Picture other = Graph(page, 3)->SelectPicture();
      if (c.equal)
        EXPECT_STREQ(other.name, "Image_BackCombiEqualAmount");
      else
        EXPECT_EQ(other.name, nullptr);
    }
    page.Hide(false);
  }
}

TEST_F(XYPages, EditsOnThePageReachTheEditBufferAndTheSynthesizer) {
  struct Edit {
    int type, index, value;
  };
  // Order matters little to the checks, but X mode 1 disables the plus X control before its own
  // edit comes. That edit must still arrive, because the page's handler is called directly.
  const Edit edits[] = {{P::kXYAssign, 5, 3}, {P::kCenterVolume, 9, 4}, {P::kProgXYVolume, 0, 1},
                        {P::kXYCC, 15, 1},    {P::kXYMode, 0, 1},       {P::kHold, 0, 1},
                        {P::kXMode, 0, 1},    {P::kPlusXAssign, 0, 7},  {P::kVolumeControl, 0, 1}};
  for (int mode : {0, 4}) {
    CombiMultiXYLayer& page = Open(mode);
    for (const Edit& e : edits) {
      const int id = page.GetParamId(e.type, e.index);
      SCOPED_TRACE(testing::Message() << mode << ": " << std::hex << id);
      // Changes received before the mark, such as those of the previous edit, are left out of the
      // count below.
      bench.Mark();
      CHfcControl* control = page.GetControlById(id, 0);
      ASSERT_NE(control, nullptr);
      // Calls the page's handler as if the control had reported a new value; nothing is clicked or
      // typed.
      page.OnHfcCtrlIntValueChanged(control, e.value);
      bench.Idle();
      EXPECT_EQ(page.GetParamValue(page.GetTargetMode(), id), e.value);
      int received = 0;
      for (const auto& change : bench.ReceivedSinceMark())
        if (change.id == id && change.value == e.value) ++received;
      // Exactly one matching change is wanted, so an edit that is sent twice fails just like one
      // that is lost.
      EXPECT_EQ(received, 1);
    }
    page.Hide(false);
  }
}

TEST_F(XYPages, TheMenusListTheModesEntries) {
  CombiXYLayer combi(&bench.Synth());
  MultiXYLayer multi(&bench.Synth());
  // Takes the base class, so one lambda reads both menus; the pages need not be opened for it.
  auto ids = [](CombiMultiXYLayer& page) {
    std::list<MenuItemInfo> menu;
    page.GetMenuItemInfoList(menu);
    std::vector<int> out;
    for (const MenuItemInfo& entry : menu) out.push_back(entry.id);
    return out;
  };
  // Whole lists are compared in order, the -1 entries included, so an added, missing or moved
  // entry fails. The modes share some ids and differ in others, such as 1059 here and 1060 in the
  // multi menu.
  EXPECT_EQ(ids(combi), (std::vector<int>{1025, 1032, -1, 1003, 1004, -1, 1005, 1059, -1, 1007, 1008, 1015, 1016, 1019,
                                          1020, 1017, 1018}));
  EXPECT_EQ(ids(multi), (std::vector<int>{1030, 1031, 1032, -1, 1003, 1004, -1, 1005, 1060, -1, 1007, 1008, 1021, 1022,
                                          1023, 1024}));
}

}  // namespace
}  // namespace Z6200::test
