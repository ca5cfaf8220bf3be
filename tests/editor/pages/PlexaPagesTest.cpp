// The combination and multi Plexa pages (twins over their modes' Plexa blocks) and the program
// Plexa page on the page bench, against the simulated synthesizer's current sounds: the module
// strip and its bindings, the sixteen sub-pages with their forms, scene lamps and GE real-time
// pages, which pages rename their rows on which notification, edits through the module strip and
// the sub-pages reaching the synthesizer with the Plexa repairs, the menus, and the generated forms.

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "BindingAudit.h"
#include "CombiMultiBenchValues.h"
#include "PageBench.h"
#include "editor/controls/CHfcCtrlSceneSelect.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/combimulti/CombiPlexaLayer.h"
#include "editor/pages/combimulti/MultiPlexaLayer.h"
#include "editor/pages/plexa/CPlexaModeTabPageLayers.h"
#include "editor/pages/program/ProgPlexaLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/UIFormInfo.h"
#include "editor/shell/UIFormManager.h"
#include "gui/controls/CHfcControl.h"
#include "model/Section.h"
#include "sections/PlexaGE.h"

namespace Z6200::test {
namespace {

constexpr int kModuleStep = 0x400;
constexpr const char* kStale = "stale";

std::string Text(XEStaticText* label) { return static_cast<const char*>(label->GetPtrValue()); }

std::string GEName(int ge, int parameter) {
  std::string name;
  PlexaGE::GetGEParameterName(ePCMSET(CPCMVersionHolder::m_version.load()), ge, parameter, name);
  return name;
}

// Two GEs whose first parameters have different names, so that a rename shows.
void TwoDistinctGEs(int* first, int* second) {
  *first = 1;
  for (*second = 2; *second < 3072 && GEName(*second, 0) == GEName(*first, 0); ++*second) {
  }
  ASSERT_LT(*second, 3072);
}

// A GE that names fewer than 32 parameters.
int GEWithUnnamedParameters() {
  for (int ge = 0; ge < 3072; ++ge)
    if (!GEName(ge, 0).empty() && GEName(ge, 31).empty()) return ge;
  return -1;
}

// The count of scene lamps on a page, with their ids and places.
struct Lamp {
  int id, x, y;
  bool operator==(const Lamp&) const = default;
};
std::vector<Lamp> Lamps(CTabPageLayer& page) {
  std::vector<Lamp> lamps;
  std::vector<CHfcControl*> controls;
  page.GetControlVec(controls);
  for (CHfcControl* control : controls)
    if (auto* lamp = dynamic_cast<CHfcCtrlSceneSelect*>(control))
      lamps.push_back({lamp->GetControlId(), lamp->GetControlRect().left, lamp->GetControlRect().top});
  return lamps;
}

// One of the twin pages: its mode, where its module blocks lie and how it is made.
struct TwinCase {
  const char* name;
  int mode;
  int firstModule;
  int masterScene;
  std::function<CombiMultiPlexaLayer*(IRemoteSynth*)> make;
};

std::vector<TwinCase> TwinCases() {
  return {
      {"combination", 0, 0x1000, 0xD02,
       [](IRemoteSynth* s) -> CombiMultiPlexaLayer* { return new CombiPlexaLayer(s); }},
      {"multi", 4, 0x0F00, 0xC02, [](IRemoteSynth* s) -> CombiMultiPlexaLayer* { return new MultiPlexaLayer(s); }},
  };
}

class PlexaPages : public ::testing::Test {
protected:
  void Put(int mode, int id, int value) { PutInEditBuffer(bench, mode, id, value); }

  CombiMultiPlexaLayer& OpenTwin(const TwinCase& c) {
    bench.EnterMode(c.mode);
    return bench.Open(c.make(&bench.Synth()));
  }

  // Every label of the eight GE pages marked stale; then which pages were renamed, as
  // "master C" / "module A".
  static void MarkStale(const PlexaPage::GEPages& pages) {
    for (const auto* list : {&pages.master, &pages.module})
      for (CPlexaTabPageLayer* page : *list)
        for (XEStaticText* label : page->GetGEParamLabels()) label->SetPtrValue(const_cast<char*>(kStale), false);
  }
  static std::vector<std::string> Renamed(const PlexaPage::GEPages& pages) {
    std::vector<std::string> renamed;
    for (int m = 0; m < 4; ++m) {
      if (Text(pages.master[m]->GetGEParamLabels()[0]) != kStale) renamed.push_back(std::string("master ") + "ABCD"[m]);
      if (Text(pages.module[m]->GetGEParamLabels()[0]) != kStale) renamed.push_back(std::string("module ") + "ABCD"[m]);
    }
    return renamed;
  }

  PageBench bench;
};

TEST_F(PlexaPages, TwinPagesBuildTheModuleStripAndSixteenBoundSubPages) {
  for (const TwinCase& c : TwinCases()) {
    SCOPED_TRACE(c.name);
    CombiMultiPlexaLayer& page = OpenTwin(c);
    const int rowY = 5 + 20 + 3;  // under the title bar, in the module row
    for (int m = 0; m < 4; ++m) {
      const int ge = c.firstModule + kModuleStep * m;
      CHfcControl* selector = page.GetControlById(ge, 0);
      CHfcControl* run = page.GetControlById(ge + 2, 0);
      ASSERT_NE(selector, nullptr) << m;
      ASSERT_NE(run, nullptr) << m;
      EXPECT_EQ(selector->GetControlRect().left, 6 + 16 + 200 * m);
      EXPECT_EQ(selector->GetControlRect().top, rowY);
      EXPECT_EQ(selector->GetWidth(), 139);
      EXPECT_EQ(run->GetControlRect().left, 6 + 16 + 200 * m + 142);
      EXPECT_EQ(page.GetParameterIdByControl(selector).paramId, ge);
      EXPECT_EQ(page.GetParameterIdByControl(run).paramId, ge + 2);
    }
    BindingAudit audit;
    EXPECT_EQ(audit.Check(page), std::vector<std::string>());

    CTabControl* strip = page.GetSubTabControl();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetTabPageCount(), 16);
    EXPECT_EQ(strip->GetControlRect().right - strip->GetControlRect().left, 800);  // 832 capped
    EXPECT_EQ(strip->GetControlRect().top, 45);
    const PlexaPage::GEPages pages = page.GetGEPages();
    for (int i = 0; i < 16; ++i) {
      SCOPED_TRACE(i);
      auto* sub = dynamic_cast<CPlexaTabPageLayer*>(strip->GetTabPageLayer(i));
      ASSERT_NE(sub, nullptr);
      EXPECT_EQ(sub->GetTargetMode(), eMode(c.mode));
      EXPECT_EQ(audit.Check(*sub), std::vector<std::string>());
      // Positions 8-11 are the modules' master GE pages, 12-15 their module GE pages; only they
      // name their rows.
      const int module = i >= 8 ? (i - 8) % 4 : -1;
      EXPECT_EQ(sub->GetModule(), module);
      EXPECT_EQ(sub->GetGEParamLabels().size(), module < 0 ? 0u : 32u);
      if (module >= 0) {
        EXPECT_EQ((i < 12 ? pages.master : pages.module)[module], sub);
      }
      // Only the scene page carries the lamps: master, then modules A-D.
      std::vector<Lamp> lamps;
      if (i == 1) {
        lamps.push_back({c.masterScene, 467, 45});
        for (int m = 0; m < 4; ++m) lamps.push_back({c.firstModule + kModuleStep * m + 0x63, 467, 45 + 18 * (m + 1)});
      }
      EXPECT_EQ(Lamps(*sub), lamps);
      for (const Lamp& lamp : Lamps(*sub))
        EXPECT_EQ(sub->GetParameterIdByControl(sub->GetControlById(lamp.id, 0)).paramId, lamp.id);
    }
  }
}

TEST_F(PlexaPages, TwinPagesRenameOnlyTheGEPagesOfTheModuleWhoseGEChanged) {
  int first = 0, second = 0;
  TwoDistinctGEs(&first, &second);
  for (const TwinCase& c : TwinCases()) {
    SCOPED_TRACE(c.name);
    for (int m = 0; m < 4; ++m) Put(c.mode, c.firstModule + kModuleStep * m, first);
    CombiMultiPlexaLayer& page = OpenTwin(c);
    const PlexaPage::GEPages pages = page.GetGEPages();
    for (int m = 0; m < 4; ++m) EXPECT_EQ(Text(pages.master[m]->GetGEParamLabels()[0]), GEName(first, 0));

    // Module C's GE: its two pages at once, before any idle; the other modules' stay.
    const int moduleC = c.firstModule + kModuleStep * 2;
    MarkStale(pages);
    ISection* section = nullptr;
    ASSERT_TRUE(bench.Synth().GetEditBuffer(c.mode)->FindSectionByPID(moduleC, &section));
    section->PutParamIEx(moduleC, second, 0x80FF, eChgSourceEditor);
    EXPECT_EQ(Renamed(pages), (std::vector<std::string>{"master C", "module C"}));
    EXPECT_EQ(Text(pages.module[2]->GetGEParamLabels()[0]), GEName(second, 0));
    for (int k = 1; k < 32; ++k) EXPECT_EQ(Text(pages.module[2]->GetGEParamLabels()[k]), GEName(second, k)) << k;
    bench.Idle();

    // Module C's run switch is not its GE.
    MarkStale(pages);
    Put(c.mode, moduleC + 1, 1);
    EXPECT_EQ(Renamed(pages), std::vector<std::string>());

    // Another sound, and a reinitialised section: all eight.
    const std::vector<std::string> all{"master A", "module A", "master B", "module B",
                                       "master C", "module C", "master D", "module D"};
    MarkStale(pages);
    page.OnRemoteSynthCurSoundChanged(&bench.Synth(), bench.Synth().GetCurSound());
    EXPECT_EQ(Renamed(pages), all);
    MarkStale(pages);
    page.OnSectionReinitialized(section);
    EXPECT_EQ(Renamed(pages), all);
    bench.Idle();
    page.Hide(false);
  }
}

TEST_F(PlexaPages, TwinPagesSendStripAndSubPageEditsWithThePlexaRepairs) {
  for (const TwinCase& c : TwinCases()) {
    SCOPED_TRACE(c.name);
    const int common = c.mode == 0 ? 0x0D00 : 0x0C00;
    Put(c.mode, c.firstModule + 2, 0);
    Put(c.mode, common + 0x56, 1);  // the first row's fifth dynamic-MIDI switch
    CombiMultiPlexaLayer& page = OpenTwin(c);
    bench.Mark();
    CHfcControl* run = page.GetControlById(c.firstModule + 2, 0);
    ASSERT_NE(run, nullptr);
    page.OnHfcCtrlIntValueChanged(run, 1);
    bench.Idle();
    bool sent = false;
    for (const auto& change : bench.ReceivedSinceMark()) sent |= change.id == c.firstModule + 2 && change.value == 1;
    EXPECT_TRUE(sent);
    EXPECT_EQ(page.GetParamValue(eMode(c.mode), c.firstModule + 2), 1);

    // On the dynamic-MIDI sub-page a press switches module A on and the repair clears the fifth.
    auto* dynamic = static_cast<CPlexaTabPageLayer*>(page.GetSubTabControl()->GetTabPageLayer(6));
    CHfcControl* moduleA = dynamic->GetControlById(common + 0x36, 0);
    ASSERT_NE(moduleA, nullptr);
    dynamic->OnHfcCtrlIntValueChanged(moduleA, static_cast<int>(0x80000000u));
    EXPECT_EQ(dynamic->GetParamValue(eMode(c.mode), common + 0x36), 1);
    EXPECT_EQ(dynamic->GetParamValue(eMode(c.mode), common + 0x56), 0);
    bench.Idle();
    page.Hide(false);
  }
}

TEST_F(PlexaPages, ProgramPageBuildsItsModuleRowAndSixBoundSubPages) {
  bench.EnterMode(2);
  ProgPlexaLayer& page = bench.Open(new ProgPlexaLayer(&bench.Synth()));
  // Page coordinates: the row lies at (6, 25); labels end 15 pixels left of their controls.
  struct Place {
    int id, x;
  };
  for (const Place& p : {Place{0x1400, 6 + 33}, Place{0x1101, 6 + 313}, Place{0x1403, 6 + 490}}) {
    CHfcControl* control = page.GetControlById(p.id, 0);
    ASSERT_NE(control, nullptr) << std::hex << p.id;
    EXPECT_EQ(control->GetControlRect().left, p.x) << std::hex << p.id;
    EXPECT_EQ(control->GetControlRect().top, 28) << std::hex << p.id;
    EXPECT_EQ(page.GetParameterIdByControl(control).paramId, p.id);
  }
  EXPECT_EQ(page.GetControlById(0x1400, 0)->GetWidth(), 139);
  EXPECT_EQ(page.GetControlById(0x1101, 0)->GetWidth(), 65);
  BindingAudit audit;
  EXPECT_EQ(audit.Check(page), std::vector<std::string>());
  CTabControl* strip = page.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->GetTabPageCount(), 6);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    auto* sub = dynamic_cast<CProgramPlexaTabPageLayer*>(strip->GetTabPageLayer(k));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetTargetMode(), eMode(2));
    EXPECT_EQ(audit.Check(*sub), std::vector<std::string>());
    EXPECT_EQ(sub->GetModule(), k == 2 ? 0 : -1);
    EXPECT_EQ(sub->GetGEParamLabels().size(), k == 2 ? 32u : 0u);
  }
  EXPECT_EQ(page.GetGEPage(), strip->GetTabPageLayer(2));
}

TEST_F(PlexaPages, ProgramPageRenamesItsGERowsOnTheGENumberAnotherProgramOrAReinitialisation) {
  int first = 0, second = 0;
  TwoDistinctGEs(&first, &second);
  bench.EnterMode(2);
  Put(2, 0x1400, first);
  ProgPlexaLayer& page = bench.Open(new ProgPlexaLayer(&bench.Synth()));
  ASSERT_NE(page.GetGEPage(), nullptr);
  const std::vector<XEStaticText*>& labels = page.GetGEPage()->GetGEParamLabels();
  EXPECT_EQ(Text(labels[0]), GEName(first, 0));
  auto stale = [&] {
    for (XEStaticText* label : labels) label->SetPtrValue(const_cast<char*>(kStale), false);
  };
  ISection* section = nullptr;
  ASSERT_TRUE(bench.Synth().GetEditBuffer(2)->FindSectionByPID(0x1400, &section));

  stale();
  section->PutParamIEx(0x1101, 3, 0x80FF, eChgSourceEditor);  // the time signature leaves them
  EXPECT_EQ(Text(labels[0]), kStale);
  section->PutParamIEx(0x1400, second, 0x80FF, eChgSourceEditor);  // the GE renames them at once
  for (int k = 0; k < 32; ++k) EXPECT_EQ(Text(labels[k]), GEName(second, k)) << k;
  bench.Idle();

  stale();
  page.OnRemoteSynthCurSoundChanged(&bench.Synth(), bench.Synth().GetCurSound());
  EXPECT_EQ(Text(labels[0]), GEName(second, 0));
  stale();
  page.OnSectionReinitialized(section);
  EXPECT_EQ(Text(labels[0]), GEName(second, 0));
  bench.Idle();

  // Rows past the GE's named parameters are left empty.
  const int few = GEWithUnnamedParameters();
  ASSERT_NE(few, -1);
  stale();
  section->PutParamIEx(0x1400, few, 0x80FF, eChgSourceEditor);
  EXPECT_FALSE(Text(labels[0]).empty());
  EXPECT_EQ(Text(labels[31]), "");
  bench.Idle();
}

TEST_F(PlexaPages, PageMenusEndWithTheUserGESynchronisation) {
  struct Case {
    std::function<EditTabPageLayerBase*(IRemoteSynth*)> make;
    std::vector<int> ids;  // -1 for a separator
  };
  const Case cases[] = {
      {[](IRemoteSynth* s) -> EditTabPageLayerBase* { return new CombiPlexaLayer(s); },
       {1025, -1, 1003, 1004, -1, 1005, 1059, -1, 1007, 1008, 1015, 1016, 1019, 1020, 1017, 1018, -1, 1057}},
      {[](IRemoteSynth* s) -> EditTabPageLayerBase* { return new MultiPlexaLayer(s); },
       {1030, -1, 1003, 1004, -1, 1005, 1060, -1, 1007, 1008, 1021, 1022, 1023, 1024, -1, 1057}},
      {[](IRemoteSynth* s) -> EditTabPageLayerBase* { return new ProgPlexaLayer(s); },
       {1000, -1, 1003, 1004, -1, 1005, 1061, -1, 1007, 1008, 1009, 1010, 1013, 1014, 1011, 1012, -1, 1057}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<EditTabPageLayerBase> page(c.make(&bench.Synth()));
    std::list<MenuItemInfo> menu;
    page->GetMenuItemInfoList(menu);
    std::vector<int> ids;
    for (const MenuItemInfo& item : menu) ids.push_back(item.id);
    EXPECT_EQ(ids, c.ids);
  }
}

// The combination's Plexa forms and their multi twins come from one description: the same items
// in the same places, every Plexa id 0x100 lower and the random seeds on the multi setup's own
// local ids.
TEST(PlexaForms, MultiTwinsMirrorTheCombinationFormsAndEveryFormHasItsListedCount) {
  ASSERT_TRUE(UIFormManager::Initialize());
  UIFormManager* forms = UIFormManager::GetInstance();
  for (int f = 1096; f <= 1111; ++f) {
    SCOPED_TRACE(f);
    const UI_FORMINFO* combi = forms->GetLayerFormInfoById(f);
    const UI_FORMINFO* multi = forms->GetLayerFormInfoById(f + 28);
    ASSERT_NE(combi, nullptr);
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(combi->childCount, multi->childCount);
    int seeds = 0;
    for (int k = 0; k < combi->childCount; ++k) {
      const UI_FORMINFO& a = combi->children[k];
      const UI_FORMINFO& b = multi->children[k];
      EXPECT_STREQ(a.className, b.className) << k;
      EXPECT_EQ(a.x, b.x) << k;
      EXPECT_EQ(a.y, b.y) << k;
      if (a.paramId >= 0x100) {
        EXPECT_EQ(b.paramId, a.paramId - 0x100) << k;
      } else if (a.paramId <= -65531 && a.paramId >= -65534) {
        EXPECT_EQ(b.paramId, a.paramId + 21) << k;  // 0xFFFF0002-5 -> 0xFFFF0017-1A
        ++seeds;
      } else {
        EXPECT_EQ(b.paramId, a.paramId) << k;
      }
    }
    EXPECT_EQ(seeds, f == 1098 ? 4 : 0);
  }
  struct Count {
    int form, items;
  };
  const Count counts[] = {{1096, 115}, {1097, 211}, {1098, 80},  {1099, 107}, {1100, 143}, {1101, 206},
                          {1108, 206}, {1109, 110}, {1110, 119}, {1111, 248}, {1061, 112}, {1062, 70},
                          {1063, 206}, {1064, 83},  {1065, 74},  {1066, 184}};
  for (const Count& c : counts) {
    const UI_FORMINFO* form = forms->GetLayerFormInfoById(c.form);
    ASSERT_NE(form, nullptr) << c.form;
    EXPECT_EQ(form->childCount, c.items) << c.form;
  }
  UIFormManager::Uninitialize();
}

}  // namespace
}  // namespace Z6200::test
