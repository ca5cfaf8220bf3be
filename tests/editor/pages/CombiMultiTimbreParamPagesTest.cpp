// The combination timbre parameter page and the multi track parameter page on the page bench: the
// scale ids by type, the Scale box editing the setup's scale, the four form sub-pages with their
// bindings, item counts and classes, the re-synchronisation of the shown multi sub-page when the
// sequencer starts or stops, and the page menus.

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "BindingAudit.h"
#include "PageBench.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/pages/combimulti/CMultiTrackParamTabPageLayer.h"
#include "editor/pages/combimulti/CombiTimbreParamLayer.h"
#include "editor/pages/combimulti/MultiTimbreParamLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/UIFormInfo.h"
#include "editor/shell/UIFormManager.h"
#include "gui/controls/CHfcControl.h"

namespace Z6200::test {
namespace {

std::vector<int> MenuIds(EditTabPageLayerBase& page) {
  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  std::vector<int> ids;
  for (const MenuItemInfo& item : menu) ids.push_back(item.id);
  return ids;
}

CombiMultiTrackParamLayer& OpenPage(PageBench& bench, int mode) {
  bench.EnterMode(mode);
  if (mode == 0) return bench.Open(new CombiTimbreParamLayer(&bench.Synth()));
  return bench.Open(new MultiTimbreParamLayer(&bench.Synth()));
}

class TimbreParamPages : public ::testing::Test {
protected:
  PageBench bench;
};

TEST_F(TimbreParamPages, ScaleIdsByTypeInBothModes) {
  CombiTimbreParamLayer combi(&bench.Synth());
  MultiTimbreParamLayer multi(&bench.Synth());
  struct Case {
    int type, combi, multi;
  };
  const Case cases[] = {{0, 0x105, 2}, {1, 0x106, 3}, {2, 0x107, 4}, {3, -1, -1}, {-1, -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(combi.GetParamId(c.type), c.combi) << c.type;
    EXPECT_EQ(multi.GetParamId(c.type), c.multi) << c.type;
  }
  EXPECT_EQ(combi.GetBaseId(15), 0x3300);
  EXPECT_EQ(multi.GetBaseId(15), 0x3200);
  EXPECT_FALSE(combi.HasTwoGroups());
  EXPECT_TRUE(multi.HasTwoGroups());
}

TEST_F(TimbreParamPages, TheScaleBoxEditsTheSetupsScaleAndEveryBindingResolves) {
  struct Case {
    int mode, type, key, random;
  };
  for (const Case& c : {Case{0, 0x105, 0x106, 0x107}, Case{4, 2, 3, 4}}) {
    SCOPED_TRACE(c.mode);
    CombiMultiTrackParamLayer& page = OpenPage(bench, c.mode);
    EXPECT_EQ(page.GetContainerCount(), 2);
    EXPECT_TRUE(page.GetMIDIIndicators().empty());
    for (int id : {c.type, c.key, c.random}) {
      auto* list = dynamic_cast<XEDropdownList*>(page.GetControlById(id, 0));
      ASSERT_NE(list, nullptr) << id;
      EXPECT_EQ(list->m_pListener, &page);
      EXPECT_EQ(page.GetParameterIdByControlId(id, 0).paramId, id);
    }
    // The first scale type and the last key, as the model names them.
    auto* type = static_cast<XEDropdownList*>(page.GetControlById(c.type, 0));
    std::string text;
    ASSERT_TRUE(type->GetItemText(text, 0));
    EXPECT_EQ(text, "Equal Temperament");
    auto* key = static_cast<XEDropdownList*>(page.GetControlById(c.key, 0));
    ASSERT_TRUE(key->GetItemText(text, 11));
    EXPECT_EQ(text, "B");

    const int before = page.GetParamValue(eMode(c.mode), c.key);
    const int chosen = before == 5 ? 6 : 5;
    bench.Mark();
    page.OnHfcCtrlIntValueChanged(key, chosen);
    bench.Idle();
    EXPECT_EQ(page.GetParamValue(eMode(c.mode), c.key), chosen);
    bool sent = false;
    for (const auto& change : bench.ReceivedSinceMark()) sent |= change.id == c.key && change.value == chosen;
    EXPECT_TRUE(sent);

    BindingAudit audit;
    EXPECT_EQ(audit.Check(page), std::vector<std::string>());
    page.Hide(false);
  }
}

TEST_F(TimbreParamPages, FormSubPagesHaveTheirItemsClassesAndTrackBindings) {
  struct Case {
    int mode;
    const int* forms;
    int midiChannel16;  // track 16's "MIDI Ch"
  };
  const int items[4] = {175, 228, 273, 171};
  for (const Case& c :
       {Case{0, CombiTimbreParamLayer::kSubPageForms, 0x3304}, Case{4, MultiTimbreParamLayer::kSubPageForms, 0x3204}}) {
    SCOPED_TRACE(c.mode);
    CombiMultiTrackParamLayer& page = OpenPage(bench, c.mode);
    CTabControl* strip = page.GetSubTabControl();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetTabPageCount(), 4);
    BindingAudit audit;
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      CTabPageLayer* sub = strip->GetTabPageLayer(i);
      const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(c.forms[i]);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->childCount, items[i]);
      int bottom = 0;
      for (int j = 0; j < form->childCount; ++j)
        bottom = std::max(bottom, form->children[j].y + form->children[j].height);
      EXPECT_EQ(bottom, (std::vector<int>{239, 275, 275, 167}[i]));
      EXPECT_EQ(sub->GetTargetMode(), eMode(c.mode));
      const bool tracksSequencer = c.mode == 4 && i != 1;
      EXPECT_EQ(dynamic_cast<CMultiTrackParamTabPageLayer*>(sub) != nullptr, tracksSequencer);
      EXPECT_EQ(audit.Check(*sub), std::vector<std::string>());
      EXPECT_EQ(audit.CheckForm(*sub, *form), std::vector<std::string>());
    }
    // One control per track and row: the 16th column sits at 100 + 43 * 15 (check boxes 12 further).
    CHfcControl* channel = strip->GetTabPageLayer(0)->GetControlById(c.midiChannel16, 0);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetControlRect().left, 745);
    EXPECT_EQ(channel->GetControlRect().top, 64);
    CHfcControl* sysex = strip->GetTabPageLayer(2)->GetControlById(c.midiChannel16 - 4 + 0x28, 0);
    ASSERT_NE(sysex, nullptr);
    EXPECT_EQ(sysex->GetControlRect().left, 757);
    EXPECT_EQ(sysex->GetControlRect().top, 262);
    page.Hide(false);
  }
}

// A form's sections stand on panels one grid row (18 pixels) apart, each under its heading bar: the gap of bare
// background between one section's panel and the next heading bar is that row and the bars' margins, no wider.
TEST_F(TimbreParamPages, SectionsOfTheFormSubPagesArePartedByOneRow) {
  for (const int* forms : {CombiTimbreParamLayer::kSubPageForms, MultiTimbreParamLayer::kSubPageForms}) {
    for (int i = 0; i < 4; ++i) {
      const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(forms[i]);
      ASSERT_NE(form, nullptr);
      SCOPED_TRACE(form->kind);
      int panelBottom = -1;
      for (int j = 0; j < form->childCount; ++j) {
        const UI_FORMINFO& item = form->children[j];
        const std::string image = item.fontOrImage;
        if (image == "Container_Base" && item.x == 10) panelBottom = item.y + item.height;
        if (image == "Container_Horizontal_Sub4" && panelBottom >= 0) {
          EXPECT_LE(item.y - panelBottom, 18 + 3);
        }
      }
    }
  }
}

TEST_F(TimbreParamPages, TheShownMultiSubPageResynchronisesWhenTheSequencerStartsOrStops) {
  auto& page = static_cast<MultiTimbreParamLayer&>(OpenPage(bench, 4));
  CTabControl* strip = page.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  struct Case {
    int subPage, id;
    bool resynchronises;
  };
  // Track 1's "Status" on the MIDI sub-page, its "Transpose" on the pitch sub-page, its
  // "Program Change" filter and its "RTC Slider 8".
  const Case cases[] = {{0, 0x2303, true}, {1, 0x230B, false}, {2, 0x2313, true}, {3, 0x2322, true}};
  for (bool running : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.subPage);
      page.SetActiveSublevelTabIndex(c.subPage, true);
      bench.Idle();
      CTabPageLayer* sub = strip->GetTabPageLayer(c.subPage);
      ASSERT_TRUE(sub->IsShown());
      CHfcControl* control = sub->GetControlById(c.id, 0);
      ASSERT_NE(control, nullptr);
      const int value = page.GetParamValue(eMode(4), c.id);
      // The control shows something else than the model without the page knowing.
      const int stale = value == 0 ? 1 : 0;
      control->SetIntValue(stale, false);
      sub->OnRemoteSynthSeqStateChanged(&bench.Synth(), running);
      bench.Idle();
      EXPECT_EQ(control->GetIntValue(), c.resynchronises ? value : stale);
    }
  }
}

TEST_F(TimbreParamPages, MenusMatchThePlayPagesOfTheirMode) {
  CombiTimbreParamLayer combi(&bench.Synth());
  MultiTimbreParamLayer multi(&bench.Synth());
  EXPECT_EQ(MenuIds(combi), (std::vector<int>{1025, -1, 1003, 1004, -1, 1005, 1059, -1, 1007, 1008, 1015, 1016, 1019,
                                              1020, 1017, 1018}));
  EXPECT_EQ(MenuIds(multi),
            (std::vector<int>{1030, 1031, -1, 1003, 1004, -1, 1005, 1060, -1, 1007, 1008, 1021, 1022, 1023, 1024}));
}

}  // namespace
}  // namespace Z6200::test
