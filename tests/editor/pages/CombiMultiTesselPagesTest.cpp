// The combination and multi Tessel pages on the page bench: the ids by type and index, the panels
// with their framing and titles, the bindings, the carrier "Source 1" enable flags with and without
// the Tessel option board and as timbres switch their Tessel part, the switch press and release,
// and the page menus.

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "BindingAudit.h"
#include "CombiMultiBenchValues.h"
#include "PageBench.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/combimulti/CombiTesselLayer.h"
#include "editor/pages/combimulti/MultiTesselLayer.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/CHfcControl.h"

namespace Z6200::test {
namespace {

using T = CombiMultiTesselLayer;

CombiMultiTesselLayer& OpenPage(PageBench& bench, int mode) {
  bench.EnterMode(mode);
  if (mode == 0) return bench.Open(new CombiTesselLayer(&bench.Synth()));
  return bench.Open(new MultiTesselLayer(&bench.Synth()));
}

std::vector<int> MenuIds(EditTabPageLayerBase& page) {
  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  std::vector<int> ids;
  for (const MenuItemInfo& item : menu) ids.push_back(item.id);
  return ids;
}

// The entries of the carrier list's enable flags that are set.
std::vector<int> Offered(const CombiMultiTesselLayer& page) {
  std::vector<int> on;
  for (int i = 0; i < T::kEnableEntries; ++i)
    if (page.GetEnableCarriorInputSrc()[i]) on.push_back(i);
  return on;
}

int TesselSwitchId(int mode, int t) { return (mode == 0 ? 0x242B : 0x232B) + 0x100 * t; }

TEST(TesselTimbrePageIds, EveryTypeAndIndexEdgeInBothModes) {
  PageBench bench;
  CombiTesselLayer combi(&bench.Synth());
  MultiTesselLayer multi(&bench.Synth());
  struct Case {
    int type, index, combi, multi;
  };
  const Case cases[] = {
      {T::kTesselSwitch, 0, 0x242B, 0x232B},
      {T::kTesselSwitch, 15, 0x332B, 0x322B},
      {T::kAudioInputs, 0, 0x0103, 0x0000},
      {T::kAuxBus, 0, 0x0104, 0x0001},
      {T::kVocoderSwitch, 0, 0x2100, 0x2000},
      {T::kThreshold, 0, 0x210A, 0x200A},
      {T::kFormantShift, 0, 0x2300, 0x2200},
      {T::kResonance, 0, 0x2304, 0x2204},
      {T::kFreqOffset, 0, 0x2301, 0x2201},
      {T::kModIntensity, 0, 0x2303, 0x2203},
      {T::kVocoderOutput, 0, 0x210B, 0x200B},
      {T::kHPFGate, 0, 0x210D, 0x200D},
      {T::kHighMix, 0, 0x210C, 0x200C},
      {T::kChannelPan, 0, 0x2200, 0x2100},
      {T::kChannelPan, 15, 0x221E, 0x211E},
      {T::kChannelLevel, 15, 0x221F, 0x211F},
      {T::kFormantHold, 0, 0x2306, 0x2206},
      {27, 0, -1, -1},
      {-1, 0, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(combi.GetParamId(c.type, c.index), c.combi) << c.type << "/" << c.index;
    EXPECT_EQ(multi.GetParamId(c.type, c.index), c.multi) << c.type << "/" << c.index;
  }
  // Before creation only the first carrier item is offered.
  EXPECT_EQ(Offered(combi), std::vector<int>{0});
  EXPECT_EQ(MenuIds(combi), (std::vector<int>{1025, 1032, -1, 1003, 1004, -1, 1005, 1059, -1, 1007, 1008, 1015, 1016,
                                              1019, 1020, 1017, 1018}));
  EXPECT_EQ(MenuIds(multi), (std::vector<int>{1030, 1031, 1032, -1, 1003, 1004, -1, 1005, 1060, -1, 1007, 1008, 1021,
                                              1022, 1023, 1024}));
}

TEST(TesselTimbrePages, PanelsTitlesFramingAndBindingsInBothModes) {
  PageBench bench;
  const int h = SoundPage::ImageHeight(SoundPage::kTitleBarImage);
  ASSERT_GT(h, 0);
  for (int mode : {0, 4}) {
    SCOPED_TRACE(mode);
    CombiMultiTesselLayer& page = OpenPage(bench, mode);
    ASSERT_EQ(page.GetContainerCount(), 45);
    ASSERT_EQ(page.GetMIDIIndicators().size(), 16u);
    for (int t = 0; t < 16; ++t) {
      XEControlContainer* timbre = page.GetContainerByIndex(t);
      EXPECT_EQ(timbre->x, 9 + 28 * t);
      EXPECT_EQ(timbre->y, h + 5);
      EXPECT_NE(page.GetControlById(TesselSwitchId(mode, t), 0), nullptr);
    }
    EXPECT_EQ(page.GetTrackShiftContainers(1).size(), 8u);
    // Formant hold data (panel 28) below the filter; the first channel strip below the title at 240.
    EXPECT_EQ(page.GetContainerByIndex(27)->y, 2 * h + 33 + 117);
    EXPECT_EQ(page.GetContainerByIndex(29)->y, h + 240);
    EXPECT_EQ(page.GetContainerByIndex(44)->x, 6 + 50 * 15);
    for (int i = 0; i < 45; ++i) EXPECT_EQ(page.GetContainerByIndex(i)->framed, mode == 4 && i != 27) << i;

    auto* title = dynamic_cast<XEStaticText*>(page.GetContainerByIndex(18)->controls.at(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(title->GetPtrValue())),
              mode == 0 ? "Enable TESSEL Timbres" : "Enable TESSEL Tracks");

    XEDropdownList* source1 = page.GetCarriorInputSrcDropdownList();
    ASSERT_NE(source1, nullptr);
    EXPECT_EQ(source1->GetControlId(), page.GetParamId(T::kSource1, 0));
    EXPECT_EQ(source1->GetEnableParameterList(), page.GetEnableCarriorInputSrc());
    EXPECT_EQ(source1->GetEnableParameterCount(), 17);
    // Only channel 0's formant hold value is shown.
    EXPECT_NE(page.GetControlById(page.GetParamId(T::kFormantHold, 0), 0), nullptr);
    EXPECT_EQ(page.GetControlById(page.GetParamId(T::kFormantHold, 1), 0), nullptr);
    BindingAudit audit;
    EXPECT_EQ(audit.Check(page), std::vector<std::string>());
    page.Hide(false);
  }
  // The multi setup's current track frames its panel.
  auto& multi = static_cast<CombiMultiTesselLayer&>(bench.Page());
  multi.Show(false);
  PutInEditBuffer(bench, 4, 0x5900, 5);
  EXPECT_EQ(multi.GetActiveContainerIndex(), 5);
}

TEST(TesselTimbrePages, CarrierItemsFollowTheTesselSwitchesOnlyWithTheOptionBoard) {
  for (bool board : {true, false}) {
    SCOPED_TRACE(board);
    sim::CSimSynth::Setup setup;
    setup.options = board ? 0x01 : 0x00;
    PageBench bench({}, true, setup);
    ASSERT_EQ(bench.Synth().HasOPBTessel() > 0, board);
    for (int mode : {0, 4}) {
      SCOPED_TRACE(mode);
      bench.EnterMode(mode);
      // Timbres 1 and 16 play their Tessel part before the page opens, the others not.
      for (int t = 0; t < 16; ++t) PutInEditBuffer(bench, mode, TesselSwitchId(mode, t), t == 0 || t == 15 ? 1 : 0);
      CombiMultiTesselLayer& page = OpenPage(bench, mode);
      EXPECT_EQ(Offered(page), board ? (std::vector<int>{0, 1, 16}) : std::vector<int>{0});
      // Timbre 3 switched on and off by the model, and by a press on its check box.
      PutInEditBuffer(bench, mode, TesselSwitchId(mode, 2), 1);
      EXPECT_EQ(Offered(page), board ? (std::vector<int>{0, 1, 3, 16}) : std::vector<int>{0});
      PutInEditBuffer(bench, mode, TesselSwitchId(mode, 2), 0);
      EXPECT_EQ(Offered(page), board ? (std::vector<int>{0, 1, 16}) : std::vector<int>{0});
      // A press toggles and writes once, its release writes nothing. Without the board the model
      // refuses the switch, so nothing is written at all.
      CHfcControl* box = page.GetControlById(TesselSwitchId(mode, 2), 0);
      ASSERT_NE(box, nullptr);
      bench.Mark();
      page.OnHfcCtrlIntValueChanged(box, static_cast<int>(0x80000000u));
      EXPECT_EQ(page.GetParamValue(eMode(mode), TesselSwitchId(mode, 2)), board ? 1 : 0);
      EXPECT_EQ(Offered(page), board ? (std::vector<int>{0, 1, 3, 16}) : std::vector<int>{0});
      page.OnHfcCtrlIntValueChanged(box, 1);
      bench.Idle();
      int writes = 0;
      for (const auto& change : bench.ReceivedSinceMark()) writes += change.id == TesselSwitchId(mode, 2);
      EXPECT_EQ(writes, board ? 1 : 0);
      EXPECT_EQ(page.GetParamValue(eMode(mode), TesselSwitchId(mode, 2)), board ? 1 : 0);
      // A press on a set box clears it.
      page.OnHfcCtrlIntValueChanged(box, static_cast<int>(0x80000001u));
      EXPECT_EQ(page.GetParamValue(eMode(mode), TesselSwitchId(mode, 2)), 0);
      EXPECT_EQ(Offered(page), board ? (std::vector<int>{0, 1, 16}) : std::vector<int>{0});
      // Restored to the construction state, a refresh reads the switches again.
      page.ClearCarriorInputSrcDropdownList();
      EXPECT_EQ(Offered(page), std::vector<int>{0});
      page.OnRefresh();
      EXPECT_EQ(Offered(page), board ? (std::vector<int>{0, 1, 16}) : std::vector<int>{0});
      page.Hide(false);
    }
  }
}

}  // namespace
}  // namespace Z6200::test
