// The tone-adjust sub-pages of the combination and multi play pages on the page bench: the slots
// follow "Timbre Select" and "Track Select", show their assign types, and a two-state assign's value
// follows its on/off switch.

#include <gtest/gtest.h>

#include <string>

#include "CombiMultiBenchValues.h"
#include "PageBench.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/combimulti/CombiPlayLayer.h"
#include "editor/pages/combimulti/MultiPlayLayer.h"
#include "editor/pages/combimulti/TimbreToneAdjustTabPageLayer.h"
#include "editor/shell/CTabControl.h"
#include "gui/controls/CHfcControl.h"
#include "model/Section.h"
#include "sections/ToneAdjustUtil.h"

namespace Z6200::test {
namespace {

constexpr int kAssignSubIds[16] = {0, 3, 6, 9, 12, 15, 18, 21, 24, 26, 28, 30, 32, 34, 36, 38};

class ToneAdjustPages : public ::testing::Test {
protected:
  void Put(int mode, int id, int value) {
    PutInEditBuffer(bench, mode, id, value);
    if (page) page->Idle(16);
  }

  void Idle() {
    bench.Idle();
    if (page) page->Idle(16);
  }
  // The play page of the mode with its tone-adjust sub-page shown.
  CTimbreToneAdjustTabPageLayer& Open(int mode) {
    bench.EnterMode(mode);
    CombiMultiLayerBase* play = mode == 0 ? static_cast<CombiMultiLayerBase*>(new CombiPlayLayer(&bench.Synth()))
                                          : new MultiPlayLayer(&bench.Synth());
    bench.Open(play);
    play->SetActiveSublevelTabIndex(2, true);
    bench.Idle();
    page = dynamic_cast<CTimbreToneAdjustTabPageLayer*>(play->GetSubTabControl()->GetTabPageLayer(2));
    EXPECT_NE(page, nullptr);
    page->SetRedrawFlag(true);
    Idle();
    return *page;
  }
  // How many of the 16 assigns (and 8 switches) are bound to the timbre's ids.
  int SlotsBoundTo(int high, int timbre) {
    int bound = 0;
    for (int s : kAssignSubIds) {
      const int id = ((high + timbre) << 8) + s;
      CHfcControl* control = page->GetControlById(id, 0);
      if (control && page->GetParameterIdByControl(control).paramId == id) ++bound;
    }
    return bound;
  }
  std::string Label(int subId) {
    auto* text = dynamic_cast<XEStaticText*>(page->GetControlById(page->TypeLabelId(subId), 0));
    return text ? std::string(static_cast<const char*>(text->GetPtrValue())) : "(none)";
  }

  PageBench bench;
  CTimbreToneAdjustTabPageLayer* page = nullptr;
};

TEST_F(ToneAdjustPages, KeysGiveTheSlotIdsOfBothModes) {
  CCombiToneAdjustTabPageLayer combi(&bench.Synth(), "");
  CSeqToneAdjustTabPageLayer multi(&bench.Synth(), "");
  for (int t : {0, 5, 15}) {
    EXPECT_EQ(combi.GetParameterId(combi.KeyOfTimbre(t), 26), 0x3400 + 256 * t + 26);
    EXPECT_EQ(multi.GetParameterId(multi.KeyOfTimbre(t), 26), 0x4300 + 256 * t + 26);
    EXPECT_EQ(combi.GetCurTimbre(0x3400 + 256 * t + 3), t);
    EXPECT_EQ(multi.GetCurTimbre(0x4300 + 256 * t + 3), t);
  }
  EXPECT_EQ(combi.TypeLabelId(6), 0x2A106);
  EXPECT_EQ(multi.TypeLabelId(38), 0x2B026);
}

TEST_F(ToneAdjustPages, TimbreSelectRebindsEverySlotAndTheTypesFollowTheAssigns) {
  bench.EnterMode(0);
  Put(0, 0x11E, 1);
  Put(0, 0x3906, 31);
  Open(0);
  EXPECT_EQ(page->GetShownTimbre(), 1);
  EXPECT_EQ(SlotsBoundTo(0x34, 1), 16);

  Put(0, 0x11E, 5);
  EXPECT_EQ(page->GetShownTimbre(), 5);
  EXPECT_EQ(SlotsBoundTo(0x34, 5), 16);
  EXPECT_EQ(SlotsBoundTo(0x34, 1), 0);
  const int osc = page->GetOscMode(5);
  EXPECT_EQ(Label(6), CToneAdjustUtil::GetAssignTypeStr(CToneAdjustUtil::GetAssignType(31, osc)));
  // A change of the shown timbre's assign shows at once; another timbre's leaves the page alone.
  Put(0, 0x3906, 5);
  EXPECT_EQ(Label(6), CToneAdjustUtil::GetAssignTypeStr(CToneAdjustUtil::GetAssignType(5, osc)));
  const std::string before = Label(6);
  Put(0, 0x3706, 31);
  EXPECT_EQ(Label(6), before);
}

TEST_F(ToneAdjustPages, AnOnOffSwitchForcesTheValueOnlyForATwoStateAssign) {
  bench.EnterMode(0);
  Put(0, 0x11E, 2);
  Open(0);
  const int osc = page->GetOscMode(2);
  ASSERT_NE(osc, 3);
  // Switch slot 0 of timbre 2 assigned to a two-state target: its value follows the switch.
  ASSERT_TRUE(CToneAdjustUtil::IsTwoStateAssign(31, osc));
  Put(0, 0x3600, 31);
  Put(0, 0x3601, 1);
  EXPECT_EQ(page->GetParamValue(eMode(0), 0x3602), 1);
  Put(0, 0x3601, 0);
  EXPECT_EQ(page->GetParamValue(eMode(0), 0x3602), 0);
  // 57 is two-state only with a Tessel program.
  ASSERT_FALSE(CToneAdjustUtil::IsTwoStateAssign(57, osc));
  Put(0, 0x3603, 57);
  const int value = page->GetParamValue(eMode(0), 0x3605);
  Put(0, 0x3604, 1);
  EXPECT_EQ(page->GetParamValue(eMode(0), 0x3605), value);
}

TEST_F(ToneAdjustPages, TrackSelectRebindsTheMultiSlotsAndAnEndedAuditionAsksForARebuild) {
  bench.EnterMode(4);
  Put(4, 0x1B, 3);
  Open(4);
  EXPECT_EQ(page->GetShownTimbre(), 3);
  EXPECT_EQ(SlotsBoundTo(0x43, 3), 16);
  Put(4, 0x1B, 12);
  EXPECT_EQ(SlotsBoundTo(0x43, 12), 16);
  EXPECT_EQ(SlotsBoundTo(0x43, 3), 0);

  page->SetRedrawFlag(false);
  page->OnIdleRemoteSynthAuditionStateChanged(&bench.Synth(), true);
  EXPECT_FALSE(page->GetRedrawFlag());
  page->OnIdleRemoteSynthAuditionStateChanged(&bench.Synth(), false);
  EXPECT_TRUE(page->GetRedrawFlag());
  page->Hide(false);
  page->SetRedrawFlag(false);
  page->OnIdleRemoteSynthAuditionStateChanged(&bench.Synth(), false);
  EXPECT_FALSE(page->GetRedrawFlag());
}

}  // namespace
}  // namespace Z6200::test
