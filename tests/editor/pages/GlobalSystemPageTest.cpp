// The Global page base and the System page on the page bench: the dump switch's confirmation, the
// dump it sends and the alert when the synthesizer does not take it; the master-tune read-out; the
// page's bindings, written from the controls and refreshed from the model; its layout and menu.

#include <cmath>
#include <string>
#include <vector>

#include "BindingAudit.h"
#include "ClippedLabels.h"
#include "GlobalPageTestSupport.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/global/GlobalDrumKitLayer.h"
#include "editor/pages/global/GlobalFormantMotionLayer.h"
#include "editor/pages/global/GlobalSoftwareSetupLayer.h"
#include "editor/pages/global/GlobalSystemLayer.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XEUtils.h"
#include "model/RemoteImage.h"
#include "remote/link/SysExWire.h"
#include "tools/simsynth/SimMessages.h"

namespace Z6200::test {
namespace {

class SystemPage : public GlobalPageTest {
protected:
  GlobalSystemLayer& Open() { return Bench().Open(new GlobalSystemLayer(&Bench().Synth())); }
  // The global dump the editor's data image makes, as it reaches the synthesizer.
  sim::Bytes ExpectedDump() {
    return sim::Dump(Bench().Synth().GetGlobalChannel(), kTypeGlobal, 0, 0, 0, 0x10,
                     Bench().Synth().GetRawChunk()->global, kGlobalSize);
  }
  std::size_t Dumps() {
    Bench().Received();
    const sim::Bytes expected = ExpectedDump();
    std::size_t count = 0;
    for (const sim::Bytes& request : Bench().Sim().Requests()) count += request == expected ? 1 : 0;
    return count;
  }
  std::string ReadOut(GlobalSystemLayer& page) {
    CHfcControl* label = Control(page, GlobalSystemLayer::kMasterTuneLabelId);
    return label ? static_cast<const char*>(label->GetPtrValue()) : "";
  }
};

// The row names keep their 110 pixels before the controls: the longest ("Master Tune [440.00Hz]", "L/R Bus
// Indv.Out Assign") are set closer to show whole.
TEST_F(SystemPage, EveryLabelShowsItsWholeText) {
  GlobalSystemLayer& page = Open();
  EXPECT_EQ(ClippedLabels(page), std::vector<std::string>());
}

TEST_F(SystemPage, TheDumpSwitchAsksFirstSendsTheWholeGlobalDataOnOKAndDoesNothingOnRelease) {
  GlobalSystemLayer& page = Open();
  CHfcControl* dump = Control(page, GlobalPageLayerBase::kDumpSwitchId);
  ASSERT_NE(dump, nullptr);
  EXPECT_EQ(dump->GetControlRect().left, 698);
  EXPECT_EQ(dump->GetControlRect().top, 6);
  EXPECT_EQ(dump->GetMaxIntValue(), 0) << "one state";
  // Something of the editor's own that only a dump can bring over.
  Bench().Synth().GetRawChunk()->global[100] ^= 0x5A;
  const std::size_t requests = Bench().Sim().Requests().size();

  // Cancel: nothing leaves.
  alerts->Answer(kHfcAlertCancel);
  Click(dump);
  ASSERT_EQ(alerts->Shown().size(), 1u);
  const tagHfcAlert& question = alerts->Shown()[0];
  EXPECT_EQ(question.text, "Dump Global Setting");
  EXPECT_EQ(question.caption, XEUtils::mProductName);
  EXPECT_EQ(question.buttonsCode, 1);
  EXPECT_EQ(question.iconCode, 5);
  Bench().Received();
  EXPECT_EQ(Bench().Sim().Requests().size(), requests);

  // OK: one dump of the 27,452 bytes, taken by the synthesizer; the release adds nothing.
  alerts->Answer(kHfcAlertDefault);
  int x = 0, y = 0;
  PageBench::CentreOf(dump, &x, &y);
  Bench().Press(x, y);
  EXPECT_EQ(alerts->Shown().size(), 2u);
  EXPECT_EQ(Dumps(), 1u);
  EXPECT_EQ(std::vector<std::uint8_t>(Bench().Sim().Image().global, Bench().Sim().Image().global + kGlobalSize),
            std::vector<std::uint8_t>(Bench().Synth().GetRawChunk()->global,
                                      Bench().Synth().GetRawChunk()->global + kGlobalSize));
  Bench().Release(x, y);
  Bench().Idle();
  EXPECT_EQ(alerts->Shown().size(), 2u);
  EXPECT_EQ(Dumps(), 1u);
}

TEST_F(SystemPage, ADumpTheSynthesizerDoesNotTakeIsReportedAsTheUtilityMenuReportsIt) {
  GlobalSystemLayer& page = Open();
  Bench().Synth().Disconnect();
  Bench().Editor().Pump();
  alerts->Answer(kHfcAlertDefault);
  page.OnHfcCtrlIntValueChanged(Control(page, GlobalPageLayerBase::kDumpSwitchId), static_cast<int>(0x80000000u));
  ASSERT_EQ(alerts->Shown().size(), 2u);
  const tagHfcAlert& error = alerts->Shown()[1];
  EXPECT_EQ(error.text, "Dump Global Setting Error");
  EXPECT_EQ(error.caption, XEUtils::mProductName);
  EXPECT_EQ(error.buttonsCode, 0);
  EXPECT_EQ(error.iconCode, 4);
}

TEST_F(SystemPage, OnlyTheSynthesizerDataPagesHaveADumpSwitch) {
  struct Case {
    GlobalPageLayerBase* page;
    bool dump;
  };
  Bench();
  const Case cases[] = {
      {new GlobalSystemLayer(&Bench().Synth()), true},
      {new GlobalSoftwareSetupLayer(&Bench().Synth()), false},
  };
  for (const Case& c : cases) {
    Bench().Open(c.page);
    EXPECT_EQ(c.page->HasDumpSwitch(), c.dump);
    EXPECT_EQ(c.page->GetDumpSwitchId(), c.dump ? 0x100000 : -1);
    EXPECT_EQ(c.page->GetControlById(0x100000, 0) != nullptr, c.dump);
  }
}

TEST_F(SystemPage, TheReadOutShowsTheFrequencyOfA4ForTheMasterTuneAndFollowsTheSynthesizer) {
  // Every entry of the table follows the rule it was made by.
  for (int i = 0; i <= 100; ++i) {
    const double hz = std::round(440.0 * std::pow(2.0, (i - 50) / 1200.0) * 100.0) / 100.0;
    EXPECT_EQ(GlobalSystemLayer::kMasterTuneTable[i], static_cast<float>(hz)) << i;
  }
  GlobalSystemLayer& page = Open();
  CHfcControl* bar = Control(page, GlobalSystemLayer::kMasterTuneId);
  ASSERT_NE(bar, nullptr);
  struct Case {
    int cents;
    const char* text;
  };
  const Case cases[] = {{-50, "Master Tune [427.47Hz]"},
                        {0, "Master Tune [440.00Hz]"},
                        {1, "Master Tune [440.25Hz]"},
                        {50, "Master Tune [452.89Hz]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cents);
    page.OnHfcCtrlIntValueChanged(bar, c.cents);
    Bench().Idle();
    EXPECT_EQ(Value(page, 6, GlobalSystemLayer::kMasterTuneId), c.cents);
    EXPECT_EQ(ReadOut(page), c.text);
  }
  // A change made on the synthesizer: the bar and the read-out on the next idle.
  ReceiveGlobal({{GlobalSystemLayer::kMasterTuneId, -13}});
  Bench().Idle();
  EXPECT_EQ(bar->GetIntValue(), -13);
  EXPECT_EQ(ReadOut(page), "Master Tune [436.71Hz]");
  // Another parameter's change recomputes the read-out to the same text.
  page.OnHfcCtrlIntValueChanged(Control(page, Id(0x80000101)), 3);
  Bench().Idle();
  EXPECT_EQ(ReadOut(page), "Master Tune [436.71Hz]");
}

// Every bound control of the page: written from the control, refreshed from the model.
TEST_F(SystemPage, EveryControlIsBoundToItsGlobalParameterBothWays) {
  sim::CSimSynth::Setup board;
  board.options = 0x03;  // the FireWire board unlocks the FireWire input rows
  Bench(board);
  GlobalSystemLayer& page = Open();
  std::vector<int> ids = {Id(0x80000100), Id(0x80000101), Id(0x80000102), Id(0x80000103), Id(0x80000109),
                          Id(0x80000107), Id(0x80000108), Id(0x80000200), Id(0x80000201), Id(0x80000202),
                          Id(0x80000203), Id(0x80000204), Id(0x80000205), Id(0x80000206), Id(0x80000209),
                          Id(0x80000207), Id(0x80000208), Id(0x80001600)};
  for (int r = 0; r < 6; ++r)
    for (int k = 0; k < 8; ++k) ids.push_back(0x400 + 0x100 * r + k);
  CheckBoundBothWays(page, 6, ids);
  BindingAudit audit{{GlobalPageLayerBase::kDumpSwitchId, GlobalSystemLayer::kMasterTuneLabelId}};
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
}

TEST_F(SystemPage, TheGroupsFollowTheTitleImageAndSongIsProtectedBeforeDrumKits) {
  GlobalSystemLayer& page = Open();
  const int w = SoundPage::ImageWidth(SoundPage::kTitleBarImage), q = w / 4, n = (w / 2 - 10) / 2;
  ASSERT_GT(w, 0);
  struct Box {
    int x, y, width, height;
  };
  const int h = SoundPage::ImageHeight(SoundPage::kTitleBarImage);
  const Box boxes[] = {{6, 5, q + 28, h},
                       {6, 25, q + 28, 122},
                       {q + 37, 5, q - 22, h},
                       {q + 37, 25, q - 22, 122},
                       {2 * q + 18, 5, w / 2 - 11, h},
                       {2 * q + 18, 25, n + 19, 122},
                       {2 * q + n + 38, 25, n - 20, 122},
                       {6, 151, w, h},
                       {6, 171, w, 160},
                       {6, 332, w, 58}};
  ASSERT_EQ(page.GetContainerCount(), 10);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const XEControlContainer* c = page.GetContainerByIndex(i);
    EXPECT_EQ(c->x, boxes[i].x);
    EXPECT_EQ(c->y, boxes[i].y);
    EXPECT_EQ(c->width, boxes[i].width);
    EXPECT_EQ(c->height, boxes[i].height);
    EXPECT_TRUE(c->controls.empty()) << "the controls belong to the page only";
  }
  // Memory protect: Song on the third row, Drum Kit on the fourth.
  const XEControlContainer* protect = page.GetContainerByIndex(6);
  EXPECT_EQ(Control(page, Id(0x80000209))->GetControlRect().top, protect->y + 61);
  EXPECT_EQ(Control(page, Id(0x80000207))->GetControlRect().top, protect->y + 79);
  // Audio input row 2 (S/P DIF L): its play/mute switch and its sends.
  const XEControlContainer* mixer = page.GetContainerByIndex(8);
  EXPECT_EQ(Control(page, 0x607)->GetControlRect().left, mixer->x + 80);
  EXPECT_EQ(Control(page, 0x607)->GetControlRect().top, mixer->y + 43 + 36);
  EXPECT_EQ(Control(page, 0x602)->GetControlRect().left, mixer->x + 542);
  EXPECT_EQ(Control(page, 0x603)->GetControlRect().left, mixer->x + 653);
}

TEST_F(SystemPage, TheMenuWritesAndTransfersTheGlobalData) {
  GlobalSystemLayer& page = Open();
  EXPECT_EQ(MenuIds(page), (std::vector<int>{1043, -1, 1003, 1004, -1, 1005, -1, 1007, 1008, 1033, 1034}));
}

}  // namespace
}  // namespace Z6200::test
