// The program's insert- and master-effect pages on the page bench, against a program received from
// the simulated synthesizer: their controls, bindings and forms, edits reaching the program and the
// synthesizer, the enabling of the oscillator send bars, the Tessel strip's form of the send panel,
// which effect editors each type change rebuilds, and the master effects' routing diagram.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BindingAudit.h"
#include "PageBench.h"
#include "editor/base/ResourceManager.h"
#include "editor/pages/program/EffectEditLayer.h"
#include "editor/pages/program/ProgInsertFXLayer.h"
#include "editor/pages/program/ProgMasterFXLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/UIFormManager.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "editor/shell/UIFormUtils.h"
#include "gui/controls/CHfcControl.h"
#include "model/RemoteImage.h"

namespace Z6200::test {
namespace {

constexpr eMode kPlay = eMode(2), kEdit = eMode(3);
constexpr int kLabel = XESynthLayer::kLabelIdOffset;

struct Place {
  int id, x, y;
};

class EffectPages : public ::testing::Test {
protected:
  // A PCM program with both oscillators.
  std::map<int, int> Program(std::map<int, int> changes = {}) {
    std::map<int, int> values{{0x0, 1}, {0xF03, 10}, {0x1F03, 20}};
    for (const auto& [id, value] : changes) values[id] = value;
    return values;
  }
  // With the program's edit values changed, then the play values put (bus routing and the like:
  // program play parameters that the program edit section does not hold).
  ProgInsertFXLayer& OpenInsert(bool pcm = true, std::map<int, int> changes = {}, std::map<int, int> play = {}) {
    bench.EnterMode(2);
    bench.PrepareProgram(Program(changes));
    if (!pcm) MakeTessel();
    PutPlay(play);
    auto* page = new ProgInsertFXLayer(&bench.Synth());
    page->mPCMMode = pcm;
    return bench.Open(page);
  }
  // Program play values (bus routing, effects), by default through L/R with insert effect 1 and
  // master effect 1 of type 1.
  void PutPlay(std::map<int, int> play) {
    for (const auto& [id, value] : std::map<int, int>{{3, 0}, {5, 0}, {0x1C00, 1}, {0x2200, 1}})
      play.emplace(id, value);
    for (const auto& [id, value] : play) {
      ISection* section = nullptr;
      ASSERT_TRUE(bench.Synth().GetEditBuffer(2)->FindSectionByPID(id, &section)) << id;
      section->PutParamI(id, value);
    }
  }
  // A program of the Tessel bank made current.
  void MakeTessel() {
    bench.Synth().PutCurSound(SOUNDINDEX{static_cast<std::uint8_t>(eBankIF), 0});
    bench.ReceiveCurrentProgram();
    ASSERT_EQ(bench.Synth().GetRawChunk()->currentProgram.raw[kProgOscArea] & 7, 3);
  }
  ProgMasterFXLayer& OpenMaster() {
    bench.EnterMode(2);
    bench.PrepareProgram(Program());
    PutPlay({});
    return bench.Open(new ProgMasterFXLayer(&bench.Synth()));
  }

  static void ExpectPlaces(CTabPageLayer& page, const std::vector<Place>& places) {
    for (const Place& p : places) {
      CHfcControl* control = page.GetControlById(p.id, 0);
      ASSERT_NE(control, nullptr) << std::hex << p.id;
      EXPECT_EQ(control->GetControlRect().left, p.x) << std::hex << p.id;
      EXPECT_EQ(control->GetControlRect().top, p.y) << std::hex << p.id;
    }
  }
  // A form page's faults, less the items that carry a label id: those name no parameter and are
  // checked for their partner control instead.
  static std::vector<std::string> FormFaults(const BindingAudit& audit, CTabPageLayer& page, const UI_FORMINFO& form) {
    std::vector<std::string> faults = audit.Check(page);
    for (const std::string& fault : audit.CheckForm(page, form)) {
      bool labelItem = false;
      for (int i = 0; i < form.childCount; ++i)
        if (form.children[i].paramId >= kLabel && fault.find(" id ") != std::string::npos &&
            fault.find("item " + std::to_string(i) + " ") == 0)
          labelItem = true;
      if (!labelItem) faults.push_back(fault);
    }
    return faults;
  }
  // The sub-page at `index` is a form page built from `formId` with `items` items in the play mode.
  static void ExpectFormPage(CTabControl& strip, int index, int formId, int items) {
    SCOPED_TRACE(formId);
    CTabPageLayer* sub = strip.GetTabPageLayer(index);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(dynamic_cast<EffectEditLayer*>(sub), nullptr);
    const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(formId);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->childCount, items);
    EXPECT_EQ(sub->GetTargetMode(), kPlay);
    EXPECT_EQ(FormFaults(BindingAudit{}, *sub, *form), std::vector<std::string>{});
    // Every bound item is linked on the sub-page.
    for (int i = 0; i < form->childCount; ++i) {
      const UI_FORMINFO& item = form->children[i];
      if (item.paramId < 0 || item.paramId >= kLabel) continue;
      const bool edit = UI_FORM_Utils::GetItemClassInt(item) == UI_FORM_Utils::kClassEditText;
      CHfcControl* control = sub->GetControlById(item.paramId, 0);
      ASSERT_NE(control, nullptr) << std::hex << item.paramId;
      EXPECT_EQ(sub->GetParameterIdByControl(control).paramId, item.paramId);
      // A text field's own frame lies 2 pixels inside its place.
      EXPECT_EQ(control->GetControlRect().left, item.x + (edit ? 2 : 0)) << std::hex << item.paramId;
      EXPECT_EQ(control->GetControlRect().top, item.y + (edit ? 2 : 0)) << std::hex << item.paramId;
    }
  }
  static void ExpectEditorPage(CTabControl& strip, int index, int slot, EffectEditLayer* held) {
    auto* editor = dynamic_cast<EffectEditLayer*>(strip.GetTabPageLayer(index));
    ASSERT_NE(editor, nullptr) << index;
    EXPECT_EQ(editor->GetSlot(), slot);
    EXPECT_EQ(editor->GetTargetMode(), kPlay);
    EXPECT_EQ(editor, held);
  }
  std::vector<int> ReceivedValues(int id) {
    std::vector<int> values;
    for (const auto& change : bench.ReceivedSinceMark())
      if (change.id == id) values.push_back(change.value);
    return values;
  }
  static bool Enabled(CTabPageLayer& page, int id) {
    CHfcControl* control = page.GetControlById(id, 0);
    EXPECT_NE(control, nullptr) << std::hex << id;
    return control && control->IsEnabled();
  }
  // Every editor's pending rebuild served, so that the next request shows.
  template <typename Page>
  static void SettleEditors(Page& page, int count) {
    for (int i = 0; i < count; ++i)
      if (EffectEditLayer* editor = page.GetEffectEditor(i)) editor->OnRefresh();
  }
  template <typename Page>
  static std::vector<bool> Requested(Page& page, int count) {
    std::vector<bool> requested;
    for (int i = 0; i < count; ++i) requested.push_back(page.GetEffectEditor(i)->IsRebuildRequested());
    return requested;
  }

  PageBench bench;
};

// --- Insert effects ------------------------------------------------------------------------------

TEST_F(EffectPages, TheInsertEffectPagePlacesAndBindsItsControlsAndBuildsItsEightSubPages) {
  ProgInsertFXLayer& page = OpenInsert();
  std::vector<Place> places{{0xF03, 566, 45}, {0x1F03, 566, 63}, {0xF04, 676, 45}, {0x1F04, 676, 63}, {5, 536, 104}};
  for (int n = 0; n < 5; ++n) {
    const int y = 27 + 18 * n;
    places.push_back({0x28905 + n, 177, y + 3});
    places.push_back({0x1C05 + n, 207, y + 2});
    places.push_back({0x1C00 + n, 222, y + 2});
  }
  ExpectPlaces(page, places);
  CHfcControl* graph = page.GetControlById(ProgInsertFXLayer::kRoutingGraphId, 0);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->GetControlRect().left, 31);
  EXPECT_EQ(graph->GetControlRect().top, 27);
  EXPECT_EQ(graph->GetWidth(), 440);
  // The send bars and the oscillator mode are the program edit section's.
  for (int id : {0xF03, 0x1F03, 0xF04, 0x1F04})
    EXPECT_EQ(page.GetParameterIdByControl(page.GetControlById(id, 0)).section, page.GetParamSection(kEdit, id));
  // The routing graph's oscillator-mode list follows the program edit section and its second source
  // list the global one, whatever the page's mode.
  EXPECT_EQ(page.GetParameterIdByControl(page.GetControlById(0, 990)).section, page.GetParamSection(kEdit, 0));
  ASSERT_NE(page.GetParamSection(eMode(6), 0x404), nullptr);
  ASSERT_NE(page.GetParamSection(kPlay, 0x404), nullptr);
  EXPECT_EQ(page.GetParameterIdByControl(page.GetControlById(0x404, 300)).section,
            page.GetParamSection(eMode(6), 0x404));
  EXPECT_EQ(page.GetParameterIdByControl(page.GetControlById(0x404, 202)).section, page.GetParamSection(kPlay, 0x404));
  EXPECT_EQ(page.GetControlById(0x2302, 0), nullptr);
  EXPECT_EQ(BindingAudit{{ProgInsertFXLayer::kRoutingGraphId}}.Check(page), std::vector<std::string>{});

  CTabControl* strip = page.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->GetTabPageCount(), 8);
  ExpectFormPage(*strip, 0, 1074, 9);
  ExpectFormPage(*strip, 1, 1075, 60);
  for (int k = 0; k < 5; ++k) ExpectEditorPage(*strip, 2 + k, k, page.GetEffectEditor(k));
  ExpectFormPage(*strip, 7, 1076, 34);
  // The column titles and chain texts hide with their parameters.
  CTabPageLayer* routing = strip->GetTabPageLayer(1);
  for (int n = 0; n < 5; ++n) EXPECT_NE(routing->GetControlById(0x2891E + n, 0), nullptr) << n;
  for (int n = 0; n < 4; ++n) EXPECT_NE(routing->GetControlById(0x28928 + n, 0), nullptr) << n;
  EXPECT_EQ(routing->GetControlById(0x1C2F, 0), nullptr) << "three chain-to lists only";
  EXPECT_EQ(routing->GetControlById(0x1C2C, 0)->GetControlRect().left, 97);
  EXPECT_EQ(routing->GetControlById(0x1C19 + 4, 0)->GetControlRect().left, 97 + 560);

  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  ASSERT_EQ(menu.size(), 17u);
  EXPECT_EQ(std::next(menu.begin())->id, MenuItemInfo::kMenuItemInfo_CopyInsertEffect.id);
}

TEST_F(EffectPages, InsertEffectEditsReachTheProgramAndTheSynthesizer) {
  ProgInsertFXLayer& page = OpenInsert();
  struct Edit {
    CTabPageLayer* on;
    int id;
    eMode mode;
    int value;
  };
  CTabControl* strip = page.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  const Edit edits[] = {
      {&page, 0x1C05, kPlay, 1},                       // IFX1 on
      {&page, 0x1C02, kPlay, 7},                       // IFX3's type
      {&page, 0xF04, kEdit, 90},                       // OSC1 send 2
      {strip->GetTabPageLayer(0), 3, kPlay, 12},       // bus select Off
      {strip->GetTabPageLayer(1), 0x1C14, kPlay, 64},  // IFX1 send 1
      {strip->GetTabPageLayer(7), 0x1801, kPlay, 1},   // common LFO2 reset
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(testing::Message() << std::hex << e.id);
    bench.Mark();
    CHfcControl* control = e.on->GetControlById(e.id, 0);
    ASSERT_NE(control, nullptr);
    e.on->OnHfcCtrlIntValueChanged(control, e.value);
    bench.Idle();
    EXPECT_EQ(page.GetParamValue(e.mode, e.id), e.value);
    EXPECT_EQ(ReceivedValues(e.id), std::vector<int>{e.value});
  }
}

TEST_F(EffectPages, TheOscillatorSendBarsFollowBusSelectTheDrumKitSwitchAndTheOscillatorMode) {
  struct Case {
    int busSelect, useDrumKit, oscMode;
    bool osc1, osc2;  // 0xF03/0xF04 and 0x1F03/0x1F04
  };
  const Case cases[] = {
      {1, 0, 1, false, false},   // IFX1
      {5, 0, 1, false, false},   // IFX5
      {0, 0, 1, true, true},     // L/R, Double
      {12, 0, 1, true, true},    // Off
      {11, 0, 1, false, false},  // 3/4
      {0, 0, 0, true, false},    // Single: OSC2 off
      {0, 1, 0, true, false},    // the drum-kit switch counts only in a drum program
      {0, 1, 2, false, false},   // Drums following the kit
      {12, 0, 2, true, false},   // Drums not following it
  };
  ProgInsertFXLayer& page = OpenInsert();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.busSelect << " " << c.useDrumKit << " " << c.oscMode);
    // The oscillator mode arrives from the synthesizer's panel, the rest is edited on the page.
    bench.SendFromSynth(3, 0, c.oscMode);
    page.PutParamValue(kPlay, 3, c.busSelect);
    page.PutParamValue(kPlay, 5, c.useDrumKit);
    bench.Idle();
    EXPECT_EQ(page.GetParamValue(kEdit, 0), c.oscMode);
    EXPECT_EQ(Enabled(page, 0xF03), c.osc1);
    EXPECT_EQ(Enabled(page, 0xF04), c.osc1);
    EXPECT_EQ(Enabled(page, 0x1F03), c.osc2);
    EXPECT_EQ(Enabled(page, 0x1F04), c.osc2);
  }
  // Whatever the model re-describes after a change of the oscillator mode, the rules still hold.
  for (const Case& c : {Case{1, 0, 0, false, false}, Case{1, 0, 1, false, false}, Case{2, 0, 2, false, false},
                        Case{0, 0, 1, true, true}, Case{0, 0, 0, true, false}}) {
    SCOPED_TRACE(testing::Message() << "received " << c.busSelect << " " << c.oscMode);
    page.PutParamValue(kPlay, 3, c.busSelect);
    bench.SendFromSynth(3, 0, c.oscMode);
    bench.Idle();
    for (int id : {0xF03, 0xF04}) EXPECT_EQ(Enabled(page, id), c.osc1) << std::hex << id;
    for (int id : {0x1F03, 0x1F04}) EXPECT_EQ(Enabled(page, id), c.osc2) << std::hex << id;
  }
  // A page opened on such a program starts right.
  ProgInsertFXLayer& fresh = OpenInsert(true, {{0x0, 2}}, {{3, 0}, {5, 1}});
  for (int id : ProgInsertFXLayer::kSendIds) EXPECT_FALSE(Enabled(fresh, id)) << std::hex << id;
}

TEST_F(EffectPages, TheTesselStripShowsTwoSendBarsThatNoRuleDisables) {
  ProgInsertFXLayer& page = OpenInsert(false, {}, {{3, 1}, {5, 1}});
  ExpectPlaces(page, {{0x2302, 566, 45}, {0x2303, 676, 45}});
  for (int id : {0xF03, 0xF04, 0x1F03, 0x1F04, 5}) EXPECT_EQ(page.GetControlById(id, 0), nullptr) << std::hex << id;
  for (int id : ProgInsertFXLayer::kTesselSendIds) {
    EXPECT_EQ(page.GetParameterIdByControl(page.GetControlById(id, 0)).section, page.GetParamSection(kEdit, id));
    EXPECT_TRUE(Enabled(page, id));
  }
  page.PutParamValue(kPlay, 3, 2);
  page.Hide(false);
  page.Show(false);
  bench.Idle();
  for (int id : ProgInsertFXLayer::kTesselSendIds) EXPECT_TRUE(Enabled(page, id));
  EXPECT_EQ(BindingAudit{{ProgInsertFXLayer::kRoutingGraphId}}.Check(page), std::vector<std::string>{});

  bench.Mark();
  page.OnHfcCtrlIntValueChanged(page.GetControlById(0x2302, 0), 77);
  EXPECT_EQ(page.GetParamValue(kEdit, 0x2302), 77);
  EXPECT_EQ(ReceivedValues(0x2302), std::vector<int>{77});
}

TEST_F(EffectPages, AnInsertEffectTypeChangeRebuildsItsEditorAndTheNextOneAndANewProgramAllFive) {
  ProgInsertFXLayer& page = OpenInsert();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    SettleEditors(page, 5);
    page.SetRedrawFlag(false);
    page.PutParamValue(kPlay, 0x1C00 + k, 20 + k);
    std::vector<bool> expected(5, false);
    expected[k] = true;
    if (k < 4) expected[k + 1] = true;
    EXPECT_EQ(Requested(page, 5), expected);
    EXPECT_TRUE(page.GetRedrawFlag());
  }
  // Other parameters rebuild nothing.
  SettleEditors(page, 5);
  page.PutParamValue(kPlay, 0x1C05, 1);
  page.PutParamValue(kPlay, 3, 4);
  EXPECT_EQ(Requested(page, 5), std::vector<bool>(5, false));

  // A double-size type in IFX2 leaves IFX3's editor empty once it is rebuilt.
  page.PutParamValue(kPlay, 0x1C01, EffectEditLayer::kFirstDoubleSizeType);
  page.GetEffectEditor(2)->OnRefresh();
  EXPECT_EQ(page.GetEffectEditor(2)->GetControlCount(), 0);
  EXPECT_GT(page.GetEffectEditor(1)->GetControlCount(), 0);

  SettleEditors(page, 5);
  page.OnRemoteSynthCurSoundChanged(&bench.Synth(), bench.Synth().GetCurSound());
  EXPECT_EQ(Requested(page, 5), std::vector<bool>(5, true));
  bench.Idle();
}

TEST_F(EffectPages, AGlobalParameterChangeRebuildsNoInsertEffectEditor) {
  ProgInsertFXLayer& page = OpenInsert();
  SettleEditors(page, 5);
  // Global ids lie at the bottom of the int range, below any effect type id.
  ISection* global = bench.Synth().GetGlobal();
  ASSERT_NE(global, nullptr);
  constexpr int kMasterTune = static_cast<int>(0x80000100u);
  global->PutParamI(kMasterTune, 12);
  bench.Idle();
  EXPECT_EQ(global->GetParamI(kMasterTune), 12);
  EXPECT_EQ(Requested(page, 5), std::vector<bool>(5, false));
}

// --- Master effects ------------------------------------------------------------------------------

TEST_F(EffectPages, TheMasterEffectPagePlacesAndBindsItsControlsAndBuildsItsFourSubPages) {
  ProgMasterFXLayer& page = OpenMaster();
  const int knobWidth = page.GetContainerByIndex(page.GetContainerCount() - 2)->width;
  ASSERT_GT(knobWidth, 0);
  const int knobX = (knobWidth - 36) / 2;
  ExpectPlaces(page, {
                         {0x2202, 135, 30},
                         {0x2200, 150, 30},
                         {0x2203, 135, 59},
                         {0x2201, 150, 59},
                         {0x2501, 480, 58},
                         {0x2500, 495, 58},
                         {0x2203 + kLabel, 105, 60},
                         {0x2204, 320 + knobX, 87},
                         {0x2205, 371 + knobX, 87},
                         {0x2502, 665 + knobX, 51},
                         {0x2205 + kLabel, 371, 76},
                     });
  // Only MFX2's on/off and return level have labels that hide with them.
  for (int id : {0x2202, 0x2501, 0x2204, 0x2502}) EXPECT_EQ(page.GetControlById(id + kLabel, 0), nullptr);
  EXPECT_EQ(BindingAudit{}.Check(page), std::vector<std::string>{});
  // The last container is the routing diagram's frame.
  const XEControlContainer* routing = page.GetContainerByIndex(page.GetContainerCount() - 1);
  EXPECT_EQ(routing->x, 46);
  EXPECT_EQ(routing->y, 17);

  CTabControl* strip = page.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->GetTabPageCount(), 4);
  ExpectFormPage(*strip, 0, 1077, 12);
  for (int i = 0; i < 3; ++i) ExpectEditorPage(*strip, 1 + i, 5 + i, page.GetEffectEditor(i));

  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  ASSERT_EQ(menu.size(), 18u);
  EXPECT_EQ(std::next(menu.begin())->id, MenuItemInfo::kMenuItemInfo_CopyMasterEffect.id);
  EXPECT_EQ(std::next(menu.begin(), 2)->id, MenuItemInfo::kMenuItemInfo_SwapMasterEffect.id);
}

TEST_F(EffectPages, MasterEffectEditsReachTheProgramAndTheSynthesizer) {
  ProgMasterFXLayer& page = OpenMaster();
  CTabPageLayer* chain = page.GetSubTabControl()->GetTabPageLayer(0);
  struct Edit {
    CTabPageLayer* on;
    int id, value;
  };
  for (const Edit& e : {Edit{&page, 0x2203, 1}, Edit{&page, 0x2205, 100}, Edit{&page, 0x2500, 12},
                        Edit{chain, 0x2206, 1}, Edit{chain, 0x2207, 1}, Edit{chain, 0x2208, 55}}) {
    SCOPED_TRACE(testing::Message() << std::hex << e.id);
    bench.Mark();
    e.on->OnHfcCtrlIntValueChanged(e.on->GetControlById(e.id, 0), e.value);
    bench.Idle();
    EXPECT_EQ(page.GetParamValue(kPlay, e.id), e.value);
    EXPECT_EQ(ReceivedValues(e.id), std::vector<int>{e.value});
  }
}

TEST_F(EffectPages, EachMasterEffectParameterRebuildsItsOwnEditorsAndRedrawsOnlyForTheDiagram) {
  ProgMasterFXLayer& page = OpenMaster();
  struct Case {
    int id, value;
    std::vector<bool> rebuilt;
    bool redraw;
  };
  const Case cases[] = {
      {0x2200, 30, {true, true, false}, true},  // MFX2 may be taken over
      {0x2201, 30, {false, true, false}, false},
      {0x2500, 30, {false, false, true}, false},  // the total effect: its editor only, no redraw
      {0x2206, 1, {false, false, false}, true},
      {0x2207, 1, {false, false, false}, true},
      {0x2204, 9, {false, false, false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id);
    SettleEditors(page, 3);
    page.SetRedrawFlag(false);
    page.PutParamValue(kPlay, c.id, c.value);
    EXPECT_EQ(Requested(page, 3), c.rebuilt);
    EXPECT_EQ(page.GetRedrawFlag(), c.redraw);
    bench.Idle();
  }
  SettleEditors(page, 3);
  page.SetRedrawFlag(false);
  page.OnRemoteSynthCurSoundChanged(&bench.Synth(), bench.Synth().GetCurSound());
  EXPECT_EQ(Requested(page, 3), std::vector<bool>(3, true));
  EXPECT_TRUE(page.GetRedrawFlag());
  bench.Idle();

  // A double-size master effect 1 empties master effect 2's editor.
  page.PutParamValue(kPlay, 0x2200, EffectEditLayer::kFirstDoubleSizeType);
  page.GetEffectEditor(1)->OnRefresh();
  EXPECT_EQ(page.GetEffectEditor(1)->GetControlCount(), 0);
}

// The pixels of a region of an offscreen buffer.
std::vector<std::uint32_t> Region(CHfcOffscreenContext& context, int x, int y, int w, int h) {
  std::vector<std::uint32_t> pixels;
  CHfcBmp* bmp = context.GetBmp();
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) pixels.push_back(bmp->GetPixel(i, j));
  return pixels;
}

TEST_F(EffectPages, TheMasterRoutingDiagramDrawsTheDoubleSizeLineOrTheChainArrowOfItsDirection) {
  ProgMasterFXLayer& page = OpenMaster();
  struct Case {
    int type, chain, direction;
    const char* image;  // null: nothing drawn
    int x, y;
  };
  const Case cases[] = {
      {153, 1, 0, "Image_MFX_Routing_MFX1ToMFX2", 88, 35},
      {153, 1, 1, "Image_MFX_Routing_MFX2ToMFX1", 88, 35},
      {153, 0, 1, nullptr, 0, 0},
      {154, 1, 1, "Image_MFX2_Line", 46, 55},
      {170, 0, 0, "Image_MFX2_Line", 46, 55},
  };
  const int w = page.GetWidth(), h = page.GetHeight();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.chain << " " << c.direction);
    page.PutParamValue(kPlay, 0x2200, c.type);
    page.PutParamValue(kPlay, 0x2206, c.chain);
    page.PutParamValue(kPlay, 0x2207, c.direction);
    CHfcOffscreenContext drawn(w, h), expected(w, h);
    page.OnPostDrawBackground(&drawn);
    if (c.image) {
      CHfcBmp* image = ResourceManager::LoadImageFromCache(c.image);
      ASSERT_NE(image, nullptr);
      expected.CopyBmp(c.x, c.y, image->m_width, image->m_height, image, 0, 0);
    }
    EXPECT_EQ(Region(drawn, 0, 0, w, h), Region(expected, 0, 0, w, h));
  }

  // On the page's own back buffer: the arrow comes with the chain and goes on the next refresh
  // after the chain is switched off.
  CHfcBmp* arrow = ResourceManager::LoadImageFromCache("Image_MFX_Routing_MFX1ToMFX2");
  ASSERT_NE(arrow, nullptr);
  auto area = [&] { return Region(*page.GetBackBuffer(), 88, 35, arrow->m_width, arrow->m_height); };
  page.PutParamValue(kPlay, 0x2200, 1);
  bench.Idle();
  const std::vector<std::uint32_t> off = area();
  page.PutParamValue(kPlay, 0x2206, 1);
  page.PutParamValue(kPlay, 0x2207, 0);
  bench.Idle();
  const std::vector<std::uint32_t> on = area();
  EXPECT_NE(on, off);
  page.PutParamValue(kPlay, 0x2206, 0);
  bench.Idle();
  EXPECT_EQ(area(), off);
}

}  // namespace
}  // namespace Z6200::test
