// The combination and multi master-effect pages on the page bench, against the simulated
// synthesizer's current combination and multi setup: their ids, controls, bindings, chain form and
// effect editors in both modes, edits reaching the synthesizer, which editors each change rebuilds,
// the routing diagram in the page's own back buffer, and the menus (with the X-Y pages' menus as the
// main window shows them).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "BindingAudit.h"
#include "CombiMultiBenchValues.h"
#include "PageBench.h"
#include "editor/base/ResourceManager.h"
#include "editor/controls/XEStaticText.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/pages/combimulti/CombiMasterFXLayer.h"
#include "editor/pages/combimulti/CombiXYLayer.h"
#include "editor/pages/combimulti/MultiMasterFXLayer.h"
#include "editor/pages/combimulti/MultiXYLayer.h"
#include "editor/pages/program/EffectEditLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/UIFormInfo.h"
#include "editor/shell/UIFormManager.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/controls/CHfcControl.h"

namespace Z6200::test {
namespace {

using P = CombiMultiMasterFXLayer;

class MasterFXPages : public ::testing::Test {
protected:
  // The page of the mode (0 combination, 4 multi) on the synthesizer in that mode.
  CombiMultiMasterFXLayer& Open(int mode, CombiMultiMasterFXLayer* page = nullptr) {
    bench.EnterMode(mode);
    if (!page)
      page =
          mode == 0 ? static_cast<P*>(new CombiMasterFXLayer(&bench.Synth())) : new MultiMasterFXLayer(&bench.Synth());
    return bench.Open(page);
  }
  void Put(CombiMultiMasterFXLayer& page, int index, int value) {
    PutInEditBuffer(bench, page.GetTargetMode(), page.GetParamId(index), value);
  }
  // Every editor's pending rebuild served, so that the next request shows.
  static void SettleEditors(CombiMultiMasterFXLayer& page) {
    for (int i = 0; i < 3; ++i) page.GetEffectEditor(i)->OnRefresh();
  }
  static std::vector<bool> Requested(CombiMultiMasterFXLayer& page) {
    std::vector<bool> requested;
    for (int i = 0; i < 3; ++i) requested.push_back(page.GetEffectEditor(i)->IsRebuildRequested());
    return requested;
  }
  static std::vector<int> MenuIds(CombiMultiMasterFXLayer& page) {
    std::list<MenuItemInfo> menu;
    page.GetMenuItemInfoList(menu);
    std::vector<int> ids;
    for (const MenuItemInfo& entry : menu) ids.push_back(entry.id);
    return ids;
  }

  PageBench bench;
};

TEST_F(MasterFXPages, TheIdTablesOfBothModesAndTheirEdges) {
  CombiMasterFXLayer combi(&bench.Synth());
  MultiMasterFXLayer multi(&bench.Synth());
  struct Case {
    int index, combi, multi;
  };
  const Case cases[] = {
      {-1, -1, -1},
      {P::kMFX1Type, 0x5000, 0x8900},
      {P::kTFXType, 0x5300, 0x8C00},
      {P::kTFXOnOff, 0x5301, 0x8C01},
      {P::kMasterLevel, 0x5302, 0x8C02},
      {P::kChainDirection, 0x5007, 0x8907},
      {P::kMFX2Label, 0x2BD03, 0x2F603},
      {P::kReturn2Label, 0x2BD05, 0x2F605},
      {13, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(combi.GetParamId(c.index), c.combi) << c.index;
    EXPECT_EQ(multi.GetParamId(c.index), c.multi) << c.index;
  }
  EXPECT_EQ(combi.GetTargetMode(), eMode(0));
  EXPECT_EQ(multi.GetTargetMode(), eMode(4));
}

TEST_F(MasterFXPages, BothPagesPlaceAndBindTheirControlsInTheirModeAndBuildTheChainFormAndThreeEditors) {
  struct Case {
    int mode, form;
    std::vector<int> blocks;  // the high bytes every bound id lies in
  };
  const Case cases[] = {{0, 1115, {0x5000, 0x5300}}, {4, 1143, {0x8900, 0x8C00}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CombiMultiMasterFXLayer& page = Open(c.mode);
    const eMode mode = eMode(c.mode);
    ASSERT_EQ(page.GetContainerCount(), 9);
    const int knobX = (page.GetContainerByIndex(5)->width - 36) / 2;
    struct Place {
      int index, x, y;
    };
    for (const Place& p :
         {Place{P::kMFX1OnOff, 135, 30}, Place{P::kMFX1Type, 150, 30}, Place{P::kMFX2OnOff, 135, 59},
          Place{P::kMFX2Type, 150, 59}, Place{P::kTFXOnOff, 480, 58}, Place{P::kTFXType, 495, 58},
          Place{P::kMFX2Label, 105, 60}, Place{P::kReturn1, 320 + knobX, 87}, Place{P::kReturn2, 371 + knobX, 87},
          Place{P::kMasterLevel, 665 + knobX, 51}, Place{P::kReturn2Label, 371, 76}}) {
      CHfcControl* control = page.GetControlById(page.GetParamId(p.index), 0);
      ASSERT_NE(control, nullptr) << p.index;
      EXPECT_EQ(control->GetControlRect().left, p.x) << p.index;
      EXPECT_EQ(control->GetControlRect().top, p.y) << p.index;
    }
    auto* mfx2 = dynamic_cast<XEStaticText*>(page.GetControlById(page.GetParamId(P::kMFX2Label), 0));
    ASSERT_NE(mfx2, nullptr);
    EXPECT_STREQ(static_cast<const char*>(mfx2->GetPtrValue()), "MFX2");
    const XEControlContainer* routing = page.GetContainerByIndex(8);
    EXPECT_EQ(routing->x, 46);
    EXPECT_EQ(routing->y, 17);
    EXPECT_FALSE(routing->framed);

    // Every control bound in the page's mode, to an id of the mode's master-effect blocks.
    const BindingAudit audit;
    EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
    std::vector<CHfcControl*> controls;
    page.GetControlVec(controls);
    int bound = 0;
    for (CHfcControl* control : controls) {
      const int id = control->GetControlId();
      if (id < 0 || id >= 0x10000) continue;
      ++bound;
      EXPECT_NE(std::find(c.blocks.begin(), c.blocks.end(), id & 0xFF00), c.blocks.end()) << std::hex << id;
      EXPECT_EQ(page.GetParameterIdByControl(control).section, page.GetParamSection(mode, id)) << std::hex << id;
    }
    EXPECT_EQ(bound, 9);

    CTabControl* strip = page.GetSubTabControl();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetTabPageCount(), 4);
    EXPECT_EQ(strip->GetActiveIndex(), 0);
    CTabPageLayer* chain = strip->GetTabPageLayer(0);
    EXPECT_EQ(dynamic_cast<EffectEditLayer*>(chain), nullptr);
    EXPECT_EQ(chain->GetTargetMode(), mode);
    const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(c.form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->childCount, 21);
    EXPECT_EQ(audit.Check(*chain), std::vector<std::string>{});
    EXPECT_EQ(audit.CheckForm(*chain, *form), std::vector<std::string>{});
    int formBound = 0;
    for (int i = 0; i < form->childCount; ++i) {
      const int id = form->children[i].paramId;
      if (id < 0) continue;
      ++formBound;
      EXPECT_NE(std::find(c.blocks.begin(), c.blocks.end(), id & 0xFF00), c.blocks.end()) << std::hex << id;
      EXPECT_NE(chain->GetControlById(id, 0), nullptr) << std::hex << id;
    }
    EXPECT_EQ(formBound, 6);
    for (int i = 0; i < 3; ++i) {
      auto* editor = dynamic_cast<EffectEditLayer*>(strip->GetTabPageLayer(1 + i));
      ASSERT_NE(editor, nullptr) << i;
      EXPECT_EQ(editor, page.GetEffectEditor(i));
      EXPECT_EQ(editor->GetSlot(), 5 + i);
      EXPECT_EQ(editor->GetTargetMode(), mode);
    }
    EXPECT_EQ(page.GetEffectEditor(3), nullptr);
    page.Hide(false);
  }
}

TEST_F(MasterFXPages, EditsOnThePageAndTheChainFormReachTheEditBufferAndTheSynthesizer) {
  for (int mode : {0, 4}) {
    SCOPED_TRACE(mode);
    CombiMultiMasterFXLayer& page = Open(mode);
    CTabPageLayer* chain = page.GetSubTabControl()->GetTabPageLayer(0);
    const int base = mode == 0 ? 0x5000 : 0x8900;
    struct Edit {
      CTabPageLayer* on;
      int id, value;
    };
    for (const Edit& e : {Edit{&page, page.GetParamId(P::kMFX2OnOff), 1}, Edit{&page, page.GetParamId(P::kReturn2), 99},
                          Edit{&page, page.GetParamId(P::kTFXType), 12}, Edit{chain, base + 6, 1},
                          Edit{chain, base + 8, 55}, Edit{chain, base + 0x303, 3}}) {
      SCOPED_TRACE(testing::Message() << std::hex << e.id);
      bench.Mark();
      CHfcControl* control = e.on->GetControlById(e.id, 0);
      ASSERT_NE(control, nullptr);
      e.on->OnHfcCtrlIntValueChanged(control, e.value);
      bench.Idle();
      EXPECT_EQ(page.GetParamValue(eMode(mode), e.id), e.value);
      int received = 0;
      for (const auto& change : bench.ReceivedSinceMark())
        if (change.id == e.id && change.value == e.value) ++received;
      EXPECT_EQ(received, 1);
    }
    page.Hide(false);
  }
}

TEST_F(MasterFXPages, EachChangeRebuildsItsOwnEditorsAndRedrawsOnlyForTheDiagram) {
  struct Case {
    int index, value;
    std::vector<bool> rebuilt;
    bool redraw;
  };
  const Case cases[] = {
      {P::kMFX1Type, 30, {true, true, false}, true},  // MFX2's slot may be taken over
      {P::kMFX2Type, 30, {false, true, false}, false},  {P::kTFXType, 30, {false, false, true}, false},
      {P::kChain, 1, {false, false, false}, true},      {P::kChainDirection, 1, {false, false, false}, true},
      {P::kMFX1OnOff, 1, {false, false, false}, false}, {P::kReturn1, 9, {false, false, false}, false},
  };
  for (int mode : {0, 4}) {
    CombiMultiMasterFXLayer& page = Open(mode);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << mode << ": " << c.index);
      SettleEditors(page);
      page.SetRedrawFlag(false);
      page.PutParamValue(eMode(mode), page.GetParamId(c.index), c.value);
      EXPECT_EQ(Requested(page), c.rebuilt);
      EXPECT_EQ(page.GetRedrawFlag(), c.redraw);
      bench.Idle();
    }
    // Another combination or multi setup: all three, and the diagram.
    SettleEditors(page);
    page.SetRedrawFlag(false);
    page.OnRemoteSynthCurSoundChanged(&bench.Synth(), bench.Synth().GetCurSound());
    EXPECT_EQ(Requested(page), std::vector<bool>(3, true));
    EXPECT_TRUE(page.GetRedrawFlag());
    bench.Idle();

    // A double-size MFX1 leaves MFX2's editor empty once it is rebuilt; the TFX editor keeps its own.
    Put(page, P::kTFXType, 5);
    Put(page, P::kMFX1Type, EffectEditLayer::kFirstDoubleSizeType);
    for (int i = 0; i < 3; ++i) page.GetEffectEditor(i)->OnRefresh();
    EXPECT_GT(page.GetEffectEditor(0)->GetControlCount(), 0);
    EXPECT_EQ(page.GetEffectEditor(1)->GetControlCount(), 0);
    EXPECT_GT(page.GetEffectEditor(2)->GetControlCount(), 0);
    page.Hide(false);
  }
}

// A combination page whose chain direction is read from a parameter that can hold more than the two
// directions (MFX1's control channel), so that a direction the diagram has no arrow for can be shown.
class WideDirectionPage : public CombiMasterFXLayer {
public:
  using CombiMasterFXLayer::CombiMasterFXLayer;
  int GetParamId(int index) const override {
    return index == kChainDirection ? 0x5009 : CombiMasterFXLayer::GetParamId(index);
  }
};

// A copy of a bitmap's pixels.
std::unique_ptr<CHfcBmp> Copy(CHfcBmp* source) {
  auto copy = std::make_unique<CHfcBmp>();
  EXPECT_TRUE(copy->Create(source->m_width, source->m_height));
  std::memcpy(copy->LockPixels(), source->LockPixels(),
              static_cast<std::size_t>(source->GetRowBytes()) * static_cast<std::size_t>(source->m_height));
  copy->UnlockPixels();
  source->UnlockPixels();
  return copy;
}

// The same pixels wherever the page's controls do not lie: they paint their own background over
// the diagram and show values (the MFX1 type's name) that the cases change.
bool SameAroundControls(CHfcBmp* a, CHfcBmp* b, CTabPageLayer& page) {
  std::vector<CHfcControl*> controls;
  page.GetControlVec(controls);
  auto underControl = [&](int x, int y) {
    for (CHfcControl* control : controls) {
      const tagHfcRect& r = control->GetControlRect();
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
  };
  for (int y = 0; y < a->m_height; ++y)
    for (int x = 0; x < a->m_width; ++x)
      if (a->GetPixel(x, y) != b->GetPixel(x, y) && !underControl(x, y)) return false;
  return true;
}

TEST_F(MasterFXPages, TheRoutingDiagramInThePagesBackBufferFollowsTheTypeTheChainAndItsDirection) {
  struct Case {
    int type, chain, direction;
    const char* image;  // null: nothing over the diagram
    int x, y;
  };
  const Case cases[] = {
      {153, 1, 0, "Image_MFX_Routing_MFX1ToMFX2", 88, 35},
      {153, 1, 1, "Image_MFX_Routing_MFX2ToMFX1", 88, 35},
      {153, 0, 1, nullptr, 0, 0},
      {154, 1, 1, "Image_MFX2_Line", 46, 55},  // whatever the chain says
      {154, 0, 0, "Image_MFX2_Line", 46, 55},
      {153, 1, 2, nullptr, 0, 0},  // a direction without an arrow
      {153, 1, 0, "Image_MFX_Routing_MFX1ToMFX2", 88, 35},
  };
  for (int mode : {0, 4}) {
    CombiMultiMasterFXLayer& page =
        Open(mode, mode == 0 ? static_cast<P*>(new WideDirectionPage(&bench.Synth())) : nullptr);
    // The bare diagram: no chain, a single-size MFX1.
    Put(page, P::kMFX1Type, 1);
    Put(page, P::kChain, 0);
    Put(page, P::kChainDirection, 0);
    const std::unique_ptr<CHfcBmp> bare = Copy(page.GetBackBuffer()->GetBmp());
    for (const Case& c : cases) {
      // The multi edit buffer's direction is one bit.
      if (mode == 4 && c.direction > 1) continue;
      SCOPED_TRACE(testing::Message() << mode << ": " << c.type << " " << c.chain << " " << c.direction);
      // Only the page's own reaction to these changes repaints it.
      Put(page, P::kMFX1Type, c.type);
      Put(page, P::kChain, c.chain);
      Put(page, P::kChainDirection, c.direction);
      ASSERT_FALSE(page.GetRedrawFlag());
      std::unique_ptr<CHfcBmp> expected = Copy(bare.get());
      if (c.image) {
        CHfcBmp* image = ResourceManager::LoadImageFromCache(c.image);
        ASSERT_NE(image, nullptr);
        CHfcOffscreenContext(expected.get()).CopyBmp(c.x, c.y, image->m_width, image->m_height, image, 0, 0);
        EXPECT_FALSE(SameAroundControls(expected.get(), bare.get(), page));
      }
      EXPECT_TRUE(SameAroundControls(page.GetBackBuffer()->GetBmp(), expected.get(), page));
    }
    page.Hide(false);
  }
}

TEST_F(MasterFXPages, TheMenusListTheModesEntries) {
  CombiMasterFXLayer combi(&bench.Synth());
  MultiMasterFXLayer multi(&bench.Synth());
  EXPECT_EQ(MenuIds(combi), (std::vector<int>{1025, 1027, 1028, -1, 1003, 1004, -1, 1005, 1059, -1, 1007, 1008, 1015,
                                              1016, 1019, 1020, 1017, 1018}));
  EXPECT_EQ(MenuIds(multi), (std::vector<int>{1030, 1026, 1029, -1, 1003, 1004, -1, 1005, 1060, -1, 1007, 1008, 1021,
                                              1022, 1023, 1024}));
  std::list<MenuItemInfo> menu;
  combi.GetMenuItemInfoList(menu);
  EXPECT_EQ(std::next(menu.begin(), 8)->text, "Convert Preload Program Order V1 -> V2 (Current Combi Bank)");
}

// The master-effect and X-Y pages' copy, swap and patch entries have no command on the main window,
// which leaves them out: each menu as shown opens with the write entry and a separator.
TEST_F(MasterFXPages, TheMainWindowShowsTheMasterEffectAndXYMenusWithoutTheirCopyEntries) {
  std::unique_ptr<EditTabPageLayerBase> pages[] = {
      std::make_unique<CombiMasterFXLayer>(&bench.Synth()), std::make_unique<MultiMasterFXLayer>(&bench.Synth()),
      std::make_unique<CombiXYLayer>(&bench.Synth()), std::make_unique<MultiXYLayer>(&bench.Synth())};
  for (const auto& page : pages) {
    SCOPED_TRACE(page->GetTargetMode());
    std::list<MenuItemInfo> menu;
    page->GetMenuItemInfoList(menu);
    std::vector<int> shown;
    for (const MenuItemInfo& entry : BackgroundLayer::MakeUtilityMenuEntries(menu, false, false, false))
      shown.push_back(entry.id);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], page->GetTargetMode() == 0 ? 1025 : 1030);
    EXPECT_EQ(shown[1], -1);
    EXPECT_EQ(shown[2], 1003);
    for (int dropped : {1026, 1027, 1028, 1029, 1031, 1032})
      EXPECT_EQ(std::find(shown.begin(), shown.end(), dropped), shown.end()) << dropped;
  }
}

}  // namespace
}  // namespace Z6200::test
