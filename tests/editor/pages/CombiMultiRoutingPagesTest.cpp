// The combination and multi insert-effect pages on the page bench, against the simulated
// synthesizer's current combination and multi setup: the routing rows and graph with their
// bindings, the eight sub-pages and their forms, edits reaching the image and the synthesizer, the
// routing graph following its parameters, which effect editors each change rebuilds, a hidden
// effect's row label, and the timbre routing sub-page's "DKit" entries, which follow each timbre's
// program.

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>
#include <vector>

#include "BindingAudit.h"
#include "CombiMultiBenchValues.h"
#include "PageBench.h"
#include "editor/controls/CXBCtrlFxRoutingGraph.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/pages/combimulti/CCombiTrackRoutingPageLayer.h"
#include "editor/pages/combimulti/CombiInsertFXLayer.h"
#include "editor/pages/combimulti/MultiInsertFXLayer.h"
#include "editor/pages/program/EffectEditLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/UIFormInfo.h"
#include "editor/shell/UIFormManager.h"
#include "editor/shell/UIFormUtils.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/CHfcControl.h"
#include "gui/menus/CHfcPopupMenuScripted.h"
#include "model/RemoteImage.h"
#include "model/Section.h"

namespace Z6200::test {
namespace {

constexpr int kLabel = XESynthLayer::kLabelIdOffset;
// Where the drum kits lie in the data image, and each key's bus (low four bits: 1-5 IFX1-5).
constexpr int kImageKits = 144, kDrumKitsOffset = 27452, kDrumKitSize = 12824, kKeyBus = 117, kKeySize = 100;

// What differs between the two pages.
struct ModeIds {
  int mode;
  int fx;      // IFX1's effect type; the page's other effect parameters follow it
  int timbre;  // timbre 1's base
  int input;   // audio input 1's bus select
  int lfo;     // common effect LFO 1's first field
  int graphId;
  int forms[3];  // timbre routing, insert-effect routing, effect LFOs
  int menuSize;
  const char* title;  // of the timbre routing sub-page
};
const ModeIds kCombi{0, 0x4A00, 0x2400, 0x4404, 0xB00, 0x14831, {1112, 1113, 1114}, 17, "Timbre"};
const ModeIds kMulti{4, 0x8300, 0x2300, 0x5304, 0xA00, 0x14832, {1140, 1141, 1142}, 15, "Track"};

class RoutingPages : public ::testing::Test {
protected:
  void Put(int mode, int id, int value) { PutInEditBuffer(bench, mode, id, value); }

  CombiMultiInsertFXLayerBase& Open(const ModeIds& m) {
    bench.EnterMode(m.mode);
    if (m.mode == 0) return bench.Open(new CombiInsertFXLayer(&bench.Synth()));
    return bench.Open(new MultiInsertFXLayer(&bench.Synth()));
  }
  static CTabPageLayer& Sub(CombiMultiInsertFXLayerBase& page, int index) {
    return *page.GetSubTabControl()->GetTabPageLayer(index);
  }
  static CCombiTrackRoutingPageLayer& Routing(CombiMultiInsertFXLayerBase& page) {
    return dynamic_cast<CCombiTrackRoutingPageLayer&>(Sub(page, 0));
  }
  std::vector<int> ReceivedValues(int id) {
    std::vector<int> values;
    for (const auto& change : bench.ReceivedSinceMark())
      if (change.id == id) values.push_back(change.value);
    return values;
  }
  static void SettleEditors(CombiMultiInsertFXLayerBase& page) {
    for (int n = 0; n < 5; ++n) page.GetEffectEditor(n)->OnRefresh();
  }
  static std::vector<bool> Requested(CombiMultiInsertFXLayerBase& page) {
    std::vector<bool> requested;
    for (int n = 0; n < 5; ++n) requested.push_back(page.GetEffectEditor(n)->IsRebuildRequested());
    return requested;
  }
  // The control whose place starts at (x, y) on the page.
  static CHfcControl* ControlAt(CTabPageLayer& page, int x, int y) {
    std::vector<CHfcControl*> controls;
    page.GetControlVec(controls);
    for (CHfcControl* control : controls)
      if (control->GetControlRect().left == x && control->GetControlRect().top == y) return control;
    return nullptr;
  }
  static tagFxRoutingValue Record(CombiMultiInsertFXLayerBase& page, int slot) {
    auto* graph = static_cast<CXBCtrlFxRoutingGraph*>(page.GetControlById(page.GetRoutingGraphId(), 0));
    tagFxRoutingValue record;
    EXPECT_NE(graph, nullptr);
    if (graph) {
      EXPECT_TRUE(graph->GetFxRoutingValue(&record, slot));
    }
    return record;
  }

  PageBench bench;
};

// --- The page and its sub-pages ------------------------------------------------------------------

TEST_F(RoutingPages, BothPagesPlaceAndBindTheirRowsAndGraphAndBuildTheirEightSubPagesFromTheirForms) {
  for (const ModeIds& m : {kCombi, kMulti}) {
    SCOPED_TRACE(m.mode);
    CombiMultiInsertFXLayerBase& page = Open(m);
    EXPECT_EQ(page.GetTargetMode(), eMode(m.mode));
    EXPECT_EQ(page.GetParamId(0), m.fx);
    EXPECT_EQ(page.GetParamId(1), m.fx + 5);
    EXPECT_EQ(page.GetParamId(2), m.timbre);
    EXPECT_EQ(page.GetParamId(3), -1);
    EXPECT_EQ(page.GetBaseId(15), m.timbre + 0xF00);
    for (int r = 0; r < 5; ++r) {
      const int y = 27 + 18 * r;
      struct Place {
        int id, x, y;
      };
      for (const Place& p :
           {Place{m.fx + 5 + r + kLabel, 452, y + 3}, Place{m.fx + 5 + r, 476, y + 2}, Place{m.fx + r, 491, y + 2}}) {
        CHfcControl* control = page.GetControlById(p.id, 0);
        ASSERT_NE(control, nullptr) << std::hex << p.id;
        EXPECT_EQ(control->GetControlRect().left, p.x) << std::hex << p.id;
        EXPECT_EQ(control->GetControlRect().top, p.y) << std::hex << p.id;
      }
    }
    CHfcControl* graph = page.GetControlById(m.graphId, 0);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetControlRect().left, 96);
    EXPECT_EQ(graph->GetControlRect().top, 27);
    EXPECT_EQ(graph->GetWidth(), 650);
    EXPECT_EQ(page.GetParameterIdByControl(graph).paramId, m.graphId);
    PARAMDESC none{};
    EXPECT_FALSE(page.GetParamDesc(&none, eMode(m.mode), m.graphId)) << "the graph's id names no parameter";
    // The panels only carry images.
    ASSERT_EQ(page.GetContainerCount(), 7);
    for (int i = 0; i < page.GetContainerCount(); ++i) EXPECT_TRUE(page.GetContainerByIndex(i)->controls.empty()) << i;
    EXPECT_EQ(BindingAudit{{m.graphId}}.Check(page), std::vector<std::string>{});

    CTabControl* strip = page.GetSubTabControl();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetTabPageCount(), 8);
    const int formPages[3] = {0, 1, 7};
    const int itemCounts[3] = {224, 66, 38};
    for (int f = 0; f < 3; ++f) {
      SCOPED_TRACE(m.forms[f]);
      CTabPageLayer& sub = Sub(page, formPages[f]);
      EXPECT_EQ(sub.GetTargetMode(), eMode(m.mode));
      EXPECT_EQ(dynamic_cast<CCombiTrackRoutingPageLayer*>(&sub) != nullptr, f == 0);
      const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(m.forms[f]);
      ASSERT_NE(form, nullptr);
      ASSERT_EQ(form->childCount, itemCounts[f]);
      BindingAudit audit;
      EXPECT_EQ(audit.Check(sub), std::vector<std::string>{});
      EXPECT_EQ(audit.CheckForm(sub, *form), std::vector<std::string>{});
      for (int i = 0; i < form->childCount; ++i) {
        const UI_FORMINFO& item = form->children[i];
        if (item.paramId < 0) continue;
        const bool edit = UI_FORM_Utils::GetItemClassInt(item) == UI_FORM_Utils::kClassEditText;
        CHfcControl* control = sub.GetControlById(item.paramId, 0);
        ASSERT_NE(control, nullptr) << std::hex << item.paramId;
        if (item.paramId < kLabel) {
          EXPECT_EQ(sub.GetParameterIdByControl(control).paramId, item.paramId);
        }
        // A text field's own frame lies 2 pixels inside its place.
        EXPECT_EQ(control->GetControlRect().left, item.x + (edit ? 2 : 0)) << std::hex << item.paramId;
        EXPECT_EQ(control->GetControlRect().top, item.y + (edit ? 2 : 0)) << std::hex << item.paramId;
      }
    }
    for (int n = 0; n < 5; ++n) {
      auto* editor = dynamic_cast<EffectEditLayer*>(&Sub(page, 2 + n));
      ASSERT_NE(editor, nullptr) << n;
      EXPECT_EQ(editor, page.GetEffectEditor(n));
      EXPECT_EQ(editor->GetSlot(), n);
      EXPECT_EQ(editor->GetTargetMode(), eMode(m.mode));
    }
    EXPECT_EQ(page.GetEffectEditor(5), nullptr);

    // The timbre routing form's title and the effect routing form's labels by mode.
    const UI_FORMINFO* routing = UIFormManager::GetInstance()->GetLayerFormInfoById(m.forms[0]);
    EXPECT_STREQ(routing->children[1].text, m.title);
    CTabPageLayer& effects = Sub(page, 1);
    for (int c = 0; c < 5; ++c) EXPECT_NE(effects.GetControlById(m.fx + 0x1E + c + kLabel, 0), nullptr) << c;
    for (int c = 0; c < 4; ++c) EXPECT_NE(effects.GetControlById(m.fx + 0x28 + c + kLabel, 0), nullptr) << c;
    // IFX1-3 chain to a later effect, IFX1-4 chain at all: IFX4's column has a chain switch but no
    // destination, IFX5's neither.
    for (int c = 0; c < 5; ++c) {
      const int x = 97 + 140 * c;
      EXPECT_EQ(ControlAt(effects, x, 28) != nullptr, c < 3) << c;
      EXPECT_EQ(ControlAt(effects, x, 46) != nullptr, c < 4) << c;
      EXPECT_NE(ControlAt(effects, x, 190), nullptr) << "control channel " << c;
    }
    EXPECT_EQ(ControlAt(effects, 97 + 140 * 4, 190), effects.GetControlById(m.fx + 0x33, 0));

    std::list<MenuItemInfo> menu;
    page.GetMenuItemInfoList(menu);
    ASSERT_EQ(static_cast<int>(menu.size()), m.menuSize);
    EXPECT_EQ(std::next(menu.begin())->id, MenuItemInfo::kMenuItemInfo_CopyInsertEffect.id);
    EXPECT_EQ(menu.front().id,
              (m.mode == 0 ? MenuItemInfo::kMenuItemInfo_WriteCombination : MenuItemInfo::kMenuItemInfo_WriteMulti).id);
    page.Hide(false);
  }
}

TEST_F(RoutingPages, EditsOnThePageAndItsSubPagesReachTheImageAndTheSynthesizer) {
  for (const ModeIds& m : {kCombi, kMulti}) {
    SCOPED_TRACE(m.mode);
    CombiMultiInsertFXLayerBase& page = Open(m);
    struct Edit {
      CTabPageLayer* on;
      int id, value;
    };
    const Edit edits[] = {
        {&page, m.fx + 5, 1},                   // IFX1 on
        {&page, m.fx + 2, 7},                   // IFX3's type
        {&Sub(page, 0), m.timbre + 0xF40, 12},  // timbre 16's bus select: 3/4
        {&Sub(page, 0), m.timbre + 0x343, 99},  // timbre 4's send 1
        {&Sub(page, 0), m.timbre + 0x142, 3},   // timbre 2's AUX bus
        {&Sub(page, 1), m.fx + 0x14, 64},       // IFX1 send 1
        {&Sub(page, 1), m.fx + 0x33, 17},       // IFX5 control channel
        {&Sub(page, 7), m.lfo + 0x101, 1},      // common LFO2 reset
    };
    for (const Edit& e : edits) {
      SCOPED_TRACE(testing::Message() << std::hex << e.id);
      bench.Mark();
      CHfcControl* control = e.on->GetControlById(e.id, 0);
      ASSERT_NE(control, nullptr);
      e.on->OnHfcCtrlIntValueChanged(control, e.value);
      bench.Idle();
      EXPECT_EQ(page.GetParamValue(eMode(m.mode), e.id), e.value);
      EXPECT_EQ(ReceivedValues(e.id), std::vector<int>{e.value});
    }
    page.Hide(false);
  }
}

TEST_F(RoutingPages, TheRoutingGraphFollowsTheEffectTimbreAndInputParameters) {
  for (const ModeIds& m : {kCombi, kMulti}) {
    SCOPED_TRACE(m.mode);
    CombiMultiInsertFXLayerBase& page = Open(m);
    Put(m.mode, m.fx + 1, 9);          // IFX2's type
    Put(m.mode, m.fx + 5 + 3, 1);      // IFX4 on
    Put(m.mode, m.fx + 0x28, 1);       // IFX1 chained
    Put(m.mode, m.fx + 0x0F + 4, 2);   // IFX5's bus
    Put(m.mode, m.timbre + 0x740, 4);  // timbre 8 to IFX3
    Put(m.mode, m.timbre + 0x245, 3);  // timbre 3's drum-kit patch 1 to IFX3
    Put(m.mode, m.input + 0x200, 5);   // S/P DIF L to IFX4
    EXPECT_EQ(Record(page, 1).effectType, 9);
    EXPECT_EQ(Record(page, 3).stored, 1);
    EXPECT_EQ(Record(page, 0).chain, 1);
    EXPECT_EQ(Record(page, 4).outputIcon, 2);
    EXPECT_EQ(Record(page, 7).timbreBus, 4);
    EXPECT_EQ(Record(page, 2).sourceBus, 5);
    // Its own id names no list: the graph shows all sixteen timbres.
    EXPECT_EQ(Record(page, 0).mode, -1);

    // Every list is bound: the timbres' bus selects and kit patches, the mode's audio inputs, the
    // global ones in the global settings, and the switch to use those.
    const eMode mode = eMode(m.mode);
    auto boundTo = [&](int id, int secondId, eMode in) {
      const SParamIdInfo info = page.GetParameterIdByControlId(id, secondId);
      return info.paramId == id && info.section != nullptr && info.section == page.GetParamSection(in, id);
    };
    for (int t = 0; t < 16; ++t) {
      EXPECT_TRUE(boundTo(m.timbre + 0x100 * t + 0x40, 100 + t, mode)) << t;
      for (int k = 0; k < 5; ++k) EXPECT_TRUE(boundTo(m.timbre + 0x100 * t + 0x45 + k, 100 + t, mode)) << t << k;
    }
    for (int a = 0; a < 6; ++a) {
      EXPECT_TRUE(boundTo(m.input + 0x100 * a, 200 + a, mode)) << a;
      EXPECT_TRUE(boundTo(0x404 + 0x100 * a, 300 + a, eMode(6))) << a;
    }
    EXPECT_TRUE(boundTo(m.mode == 0 ? 0x120 : 0x1D, 101, mode));
    page.Hide(false);
  }
}

// --- Effect editors ------------------------------------------------------------------------------

TEST_F(RoutingPages, AnEffectTypeChangeRebuildsItsEditorAndTheNextOneAndANewSoundAllFive) {
  for (const ModeIds& m : {kCombi, kMulti}) {
    SCOPED_TRACE(m.mode);
    CombiMultiInsertFXLayerBase& page = Open(m);
    for (int n = 0; n < 5; ++n) {
      SCOPED_TRACE(n);
      SettleEditors(page);
      page.SetRedrawFlag(false);
      page.PutParamValue(eMode(m.mode), m.fx + n, 20 + n);
      std::vector<bool> expected(5, false);
      expected[n] = true;
      if (n < 4) expected[n + 1] = true;
      EXPECT_EQ(Requested(page), expected);
      EXPECT_TRUE(page.GetRedrawFlag());
    }
    // Other parameters rebuild nothing: the on/off switches, the sends, a timbre's bus select.
    for (int id : {m.fx + 5, m.fx + 0x14, m.timbre + 0x40}) {
      SettleEditors(page);
      page.SetRedrawFlag(false);
      page.PutParamValue(eMode(m.mode), id, 1);
      EXPECT_EQ(Requested(page), std::vector<bool>(5, false)) << std::hex << id;
      EXPECT_FALSE(page.GetRedrawFlag()) << std::hex << id;
    }
    // Either mode's type ids rebuild, whichever page hears them.
    const int other = m.mode == 0 ? kMulti.fx : kCombi.fx;
    SettleEditors(page);
    page.OnSectionParamChanged(nullptr, other + 4);
    EXPECT_EQ(Requested(page), (std::vector<bool>{false, false, false, false, true}));
    SettleEditors(page);
    page.OnSectionParamChanged(nullptr, other + 5);
    EXPECT_EQ(Requested(page), std::vector<bool>(5, false));

    SettleEditors(page);
    page.OnRemoteSynthCurSoundChanged(&bench.Synth(), bench.Synth().GetCurSound());
    EXPECT_EQ(Requested(page), std::vector<bool>(5, true));
    bench.Idle();

    // A reinitialised section repaints the page.
    page.SetRedrawFlag(false);
    page.OnSectionReinitialized(page.GetParamSection(eMode(m.mode), m.fx));
    EXPECT_TRUE(page.GetRedrawFlag());
    bench.Idle();
    page.Hide(false);
  }
}

TEST_F(RoutingPages, ANewCombinationFromTheSynthesizerRebuildsEveryEditor) {
  CombiMultiInsertFXLayerBase& page = Open(kCombi);
  SettleEditors(page);
  SOUNDINDEX next = bench.Synth().GetCurSound();
  next.number = static_cast<std::uint8_t>((next.number + 1) % 128);
  ASSERT_EQ(bench.Synth().PutCurSound(next).number, next.number);
  bench.Idle();
  EXPECT_EQ(Requested(page), std::vector<bool>(5, true));
}

TEST_F(RoutingPages, AnEffectHiddenBehindADoubleSizeTypeHidesItsRowLabel) {
  for (const ModeIds& m : {kCombi, kMulti}) {
    SCOPED_TRACE(m.mode);
    CombiMultiInsertFXLayerBase& page = Open(m);
    auto shown = [&](int id) { return page.GetControlById(id, 0)->IsShown(); };
    Put(m.mode, m.fx, EffectEditLayer::kFirstDoubleSizeType);
    for (int id : {m.fx + 6, m.fx + 6 + kLabel}) EXPECT_FALSE(shown(id)) << std::hex << id;
    for (int id : {m.fx + 5, m.fx + 5 + kLabel, m.fx + 7 + kLabel}) EXPECT_TRUE(shown(id)) << std::hex << id;
    Put(m.mode, m.fx, 1);
    for (int id : {m.fx + 6, m.fx + 6 + kLabel}) EXPECT_TRUE(shown(id)) << std::hex << id;
    page.Hide(false);
  }
}

// --- Timbre routing ------------------------------------------------------------------------------

class TimbreRouting : public RoutingPages {
protected:
  void SetUp() override {
    // The current program becomes a drum program; the one after it is not one.
    bench.EnterMode(2);
    bench.PrepareProgram({{0x0, 2}});
    const SOUNDINDEX current = bench.Synth().GetCurSound();
    drums = current.bank * 128 + current.number;
    other = drums + 1;
    ASSERT_EQ(bench.Synth().GetProgramMode(current.bank, current.number), 2);
    ASSERT_NE(bench.Synth().GetProgramMode(other / 128, other % 128), 2);
  }
  // Timbres 1, 4 and 16 play the drum program, the others another one.
  void SetPrograms(const ModeIds& m) {
    bench.EnterMode(m.mode);
    for (int t = 0; t < 16; ++t) Put(m.mode, m.timbre + 0x100 * t, t == 0 || t == 3 || t == 15 ? drums : other);
  }
  static std::vector<bool> Offered(CCombiTrackRoutingPageLayer& page) {
    std::vector<bool> flags;
    for (int t = 0; t < 16; ++t) flags.push_back(page.IsDrumKitEnabled(t));
    return flags;
  }
  static std::vector<bool> Kits(std::initializer_list<int> timbres) {
    std::vector<bool> flags(16, false);
    for (int t : timbres) flags[static_cast<std::size_t>(t)] = true;
    return flags;
  }

  int drums = 0, other = 0;
};

TEST_F(TimbreRouting, TheBusSelectsOfTrackSixteenAndTheTimbreBasesFollowTheMode) {
  struct Case {
    const ModeIds* m;
    int busSelect, x;
  };
  for (const Case& c : {Case{&kCombi, 0x3340, 745}, Case{&kMulti, 0x3240, 745}}) {
    SCOPED_TRACE(c.m->mode);
    CombiMultiInsertFXLayerBase& page = Open(*c.m);
    CCombiTrackRoutingPageLayer& routing = Routing(page);
    EXPECT_EQ(routing.GetTimbreBaseId(15) + 0x40, c.busSelect);
    auto* list = dynamic_cast<XEDropdownList*>(routing.GetControlById(c.busSelect, 0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetControlRect().left, c.x);
    EXPECT_EQ(list->GetControlRect().top, 28);
    EXPECT_EQ(routing.GetParameterIdByControl(list).section, routing.GetParamSection(eMode(c.m->mode), c.busSelect));
    page.Hide(false);
  }
  // Other modes have no timbres: every "DKit" stays offered.
  CCombiTrackRoutingPageLayer program(&bench.Synth(), "");
  program.SetTargetMode(eMode(2));
  EXPECT_EQ(program.GetTimbreBaseId(0), -1);
  program.UpdateBusSelectDropdownList();
  EXPECT_EQ(Offered(program), std::vector<bool>(16, true));
  EXPECT_EQ(CCombiTrackRoutingPageLayer(&bench.Synth(), "").GetTimbreBaseId(16), -1);
}

TEST_F(TimbreRouting, DKitIsOfferedExactlyToTimbresPlayingADrumProgramFromTheFirstRefreshOn) {
  CHfcPopupMenuScripted menus;
  IHfcPopupMenuPresenter* previous = HfcSetPopupMenuPresenter(&menus);
  for (const ModeIds& m : {kCombi, kMulti}) {
    SCOPED_TRACE(m.mode);
    SetPrograms(m);
    CombiMultiInsertFXLayerBase& page = Open(m);
    CCombiTrackRoutingPageLayer& routing = Routing(page);
    // Refreshed: every list holds its timbre's flag for its first entry only, before any
    // notification.
    routing.SetRedrawFlag(true);
    bench.Idle();
    for (int t = 0; t < 16; ++t) {
      auto* list = dynamic_cast<XEDropdownList*>(routing.GetControlById(m.timbre + 0x100 * t + 0x40, 0));
      ASSERT_NE(list, nullptr) << t;
      EXPECT_EQ(list->GetEnableParameterCount(), 1) << t;
    }
    EXPECT_EQ(Offered(routing), Kits({0, 3, 15}));

    // What the user sees: "DKit" greyed for timbre 2, every other entry offered; a choice of it
    // changes nothing. Timbre 4 may choose it.
    auto open = [&](int t, int choice) {
      int x = 0, y = 0;
      PageBench::CentreOf(routing.GetControlById(m.timbre + 0x100 * t + 0x40, 0), &x, &y);
      menus.QueueChoice(choice);
      bench.Press(x, y);
      bench.Release(x, y);
      bench.Idle();
      return menus.GetShown().back().enabled;
    };
    Put(m.mode, m.timbre + 0x140, 1);
    std::vector<bool> noKit(14, true);
    noKit[0] = false;
    EXPECT_EQ(open(1, 0), noKit);
    EXPECT_EQ(routing.GetParamValue(eMode(m.mode), m.timbre + 0x140), 1);
    EXPECT_EQ(open(3, 0), std::vector<bool>(14, true));
    EXPECT_EQ(routing.GetParamValue(eMode(m.mode), m.timbre + 0x340), 0);

    // Program changes move the flags; the page writes no bus select.
    Put(m.mode, m.timbre + 0x40, 0);
    bench.Mark();
    Put(m.mode, m.timbre, other);
    EXPECT_EQ(Offered(routing), Kits({3, 15}));
    EXPECT_EQ(ReceivedValues(m.timbre + 0x40), std::vector<int>{});
    Put(m.mode, m.timbre + 0x100, drums);
    EXPECT_EQ(Offered(routing), Kits({1, 3, 15}));
    page.Hide(false);
  }
  HfcSetPopupMenuPresenter(previous);
}

TEST_F(TimbreRouting, TheFlagsFollowTheOscillatorModeOfTheProgramsTheTimbresPlay) {
  SetPrograms(kCombi);
  CombiMultiInsertFXLayerBase& page = Open(kCombi);
  CCombiTrackRoutingPageLayer& routing = Routing(page);
  routing.SetRedrawFlag(true);
  bench.Idle();
  ASSERT_EQ(Offered(routing), Kits({0, 3, 15}));
  // The drum program becomes a single one, and back; each arrives as the notification of a new
  // oscillator mode, then of a new sound.
  using Handler = void (*)(CCombiTrackRoutingPageLayer&, IRemoteSynth*);
  const Handler handlers[] = {
      [](CCombiTrackRoutingPageLayer& p, IRemoteSynth* s) { p.OnIdleRemoteSynthProgOSCModeChanged(s, 0); },
      [](CCombiTrackRoutingPageLayer& p, IRemoteSynth* s) { p.OnIdleRemoteSynthCurSoundChanged(s, s->GetCurSound()); },
  };
  for (Handler notify : handlers) {
    bench.PrepareProgram({{0x0, 0}});
    notify(routing, &bench.Synth());
    EXPECT_EQ(Offered(routing), Kits({}));
    bench.PrepareProgram({{0x0, 2}});
    notify(routing, &bench.Synth());
    EXPECT_EQ(Offered(routing), Kits({0, 3, 15}));
  }
}

TEST_F(TimbreRouting, TheGraphShowsAKitsPatchesOnlyWhileTheTimbrePlaysADrumProgram) {
  // Every kit sends key 0 to IFX1 and key 1 to IFX3, on both sides.
  for (auto* image : {reinterpret_cast<std::uint8_t*>(&bench.Sim().Image()),
                      reinterpret_cast<std::uint8_t*>(bench.Synth().GetRawChunk())}) {
    for (int kit = 0; kit < kImageKits; ++kit) {
      std::uint8_t* keys = image + kDrumKitsOffset + kit * kDrumKitSize + kKeyBus;
      keys[0] = std::uint8_t((keys[0] & 0xF0) | 1);
      keys[kKeySize] = std::uint8_t((keys[kKeySize] & 0xF0) | 3);
    }
  }
  const std::vector<int> none{-1, -1, -1, -1, -1}, patched{2, -1, 4, -1, -1};
  auto shown = [](const tagFxRoutingValue& r) { return std::vector<int>(r.destinations, r.destinations + 5); };
  for (const ModeIds& m : {kCombi, kMulti}) {
    SCOPED_TRACE(m.mode);
    SetPrograms(m);
    CombiMultiInsertFXLayerBase& page = Open(m);
    Put(m.mode, m.timbre + 0x40, 0);  // DKit
    Put(m.mode, m.timbre + 0x45, 2);
    Put(m.mode, m.timbre + 0x47, 4);
    bench.Idle();
    EXPECT_EQ(Record(page, 0).timbreBus, 0);
    EXPECT_EQ(shown(Record(page, 0)), patched);

    // Another program plays on "L/R" and has no kit: the graph says so at once.
    Put(m.mode, m.timbre, other);
    bench.Idle();
    EXPECT_EQ(page.GetParamValue(eMode(m.mode), m.timbre + 0x40), 1);
    EXPECT_EQ(Record(page, 0).timbreBus, 1);
    EXPECT_EQ(shown(Record(page, 0)), none);
    Put(m.mode, m.timbre, drums);
    bench.Idle();
    EXPECT_EQ(Record(page, 0).timbreBus, 0);
    EXPECT_EQ(shown(Record(page, 0)), patched);
    page.Hide(false);
  }
}

}  // namespace
}  // namespace Z6200::test
