// The program basic page on the page bench: its controls, bindings and forms, the key-zone pair
// rule from the text fields and from the zone bars, the bars following the keys, the OSC2 zone
// by the oscillator mode, and the slide switch's reversed positions.

#include <string>

#include "BindingAudit.h"
#include "ProgEditPageFixture.h"
#include "editor/controls/Z62ZoneSlopeBar.h"
#include "editor/pages/program/CProgBasicDrumTrackTabPageLayer.h"
#include "editor/pages/program/ProgBasicLayer.h"
#include "gui/controls/CHfcCtrlCharEditText.h"

namespace Z6200::test {
namespace {

class BasicPage : public ProgEditPageFixture {
protected:
  ProgBasicLayer& Open(std::map<int, int> changes = {}) {
    std::map<int, int> values{{0x0, 1}, {0x12, 36}, {0x13, 84}, {0x14, 48}, {0x15, 96}, {0xD, 24}, {0xE, 60}, {0x1, 1}};
    for (const auto& [id, value] : changes) values[id] = value;
    return OpenPage<ProgBasicLayer>(values);
  }
  // A zone bar's report of one of its handles.
  void BarReports(ProgBasicLayer& page, int row, int handle, int value) {
    int report[2] = {handle, value};
    page.OnHfcCtrlPtrValueChanged(page.GetZoneBar(row), report);
  }
  void Type(ProgBasicLayer& page, int id, const char* text) {
    page.OnHfcCtrlPtrValueChanged(page.GetControlById(id, 0), const_cast<char*>(text));
  }
};

TEST_F(BasicPage, ControlsSitInTheirPanelsAndEveryBindingAndFormItemResolves) {
  ProgBasicLayer& page = Open();
  // The title bars are 20 high: the OSC Mode body starts at y 25.
  ExpectAt(page, 0x0, 17, 31);
  ExpectAt(page, 0x1B0B, 17, 107);
  ExpectAt(page, 0x1B0C, 61, 107);
  ExpectAt(page, 0xF, 152, 29);
  ExpectAt(page, 0x10, 152, 45);
  ExpectAt(page, 0x11, 152, 61);
  ExpectAt(page, 0xC, 110, 107);
  // A text field's text area lies 2 pixels inside its skin.
  ExpectAt(page, 0x12, 334, 47);
  ExpectAt(page, 0x13, 424, 47);
  ExpectAt(page, 0x14, 334, 62);
  ExpectAt(page, 0x15, 424, 62);
  ExpectAt(page, 0x1, 532, 45);
  ExpectAt(page, 0xD, 584, 47);
  ExpectAt(page, 0xE, 674, 47);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ExpectAt(page, 0x40000 + i, 277, 78 + 6 * i);
    Z62ZoneSlopeBar* bar = page.GetZoneBar(i);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetWidth(), 525);
    EXPECT_EQ(bar->GetMinIntValue(), 0);
    EXPECT_EQ(bar->GetMaxIntValue(), 127);
    EXPECT_FALSE(page.GetParameterIdByControl(bar).Counts()) << "the bars stand for two keys each";
  }
  EXPECT_EQ(page.GetParameterIdByControl(page.GetControlById(0x1B0B, 0)).section,
            page.GetParamSection(eMode(2), 0x1B0B));

  const BindingAudit audit{{0x40000, 0x40001, 0x40002}};
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
  CTabControl* strip = page.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->GetTabPageCount(), 4);
  const int modes[4] = {3, 2, 2, 2};
  const int items[4] = {29, -1, 55, 167};  // the drum track's form is its own class's
  BindingAudit formAudit{{0x12700}};
  EXPECT_NE(dynamic_cast<CProgBasicDrumTrackTabPageLayer*>(SubPage(page, 1)), nullptr);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    CTabPageLayer* sub = SubPage(page, i);
    EXPECT_EQ(sub->GetTargetMode(), eMode(modes[i]));
    if (items[i] < 0) continue;
    const UI_FORMINFO* form = Form(ProgBasicLayer::kSubPageForms[i]);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->childCount, items[i]);
    EXPECT_EQ(formAudit.Check(*sub), std::vector<std::string>{});
    EXPECT_EQ(formAudit.CheckForm(*sub, *form), std::vector<std::string>{});
  }
}

TEST_F(BasicPage, AKeyEditNeverCrossesTheOtherEndAndIsAlwaysWritten) {
  ProgBasicLayer& page = Open();
  struct Case {
    const char* how;
    int id, value, written;
  };
  const Case cases[] = {
      {"list", 0x12, 90, 84},  // OSC1 bottom above the top: the top
      {"list", 0x13, 20, 84},  // OSC1 top below the bottom (84 since the case before)
      {"list", 0x14, 40, 40},  // in order
      {"list", 0xE, 60, 60},   // unchanged, and written all the same
      {"text", 0x14, 99, 96},  // typed above OSC2's top
      {"text", 0xD, 12, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.how << " " << std::hex << c.id << std::dec << " " << c.value);
    Bench().Mark();
    if (std::string(c.how) == "text")
      Type(page, c.id, std::to_string(c.value).c_str());
    else
      page.OnHfcCtrlIntValueChanged(page.GetControlById(c.id, 0), c.value);
    EXPECT_EQ(Value(page, c.id), c.written);
    EXPECT_EQ(ReceivedValues(c.id), std::vector<int>{c.written});
  }
}

TEST_F(BasicPage, TypedTextOutsideOneTo127GoesToTheKeysConverter) {
  ProgBasicLayer& page = Open();
  PARAMDESC desc{};
  ASSERT_TRUE(page.GetParamDesc(&desc, eMode(3), 0x12));
  ASSERT_NE(desc.converter, nullptr);
  // "0" is no note number here: the converter reads it, and the pair rule keeps it below the top.
  for (const char* text : {"0", "C2", "-5", "200"}) {
    SCOPED_TRACE(text);
    Bench().Mark();
    Type(page, 0x12, text);
    const int expected = std::min(std::clamp(desc.converter->Parse(text), desc.minValue, desc.maxValue), 84);
    EXPECT_EQ(Value(page, 0x12), expected);
    EXPECT_EQ(ReceivedValues(0x12).size(), 1u);
  }
  // A number from 1 to 127 is the note number itself, whatever the converter would make of it.
  Type(page, 0x12, "61");
  EXPECT_EQ(Value(page, 0x12), 61);
}

TEST_F(BasicPage, ZoneBarReportsMoveOnlyTheZoneEnds) {
  ProgBasicLayer& page = Open();
  struct Case {
    int row, handle, value;
    int id, written;  // id -1: nothing is written
  };
  const Case cases[] = {
      {0, 1, 20, 0x13, 36},  // OSC1's top dragged below its bottom: the bottom
      {0, 0, 50, 0x12, 36},  // the bottom above the top (36 now): the top
      {1, 1, 100, 0x15, 100}, {2, 0, 30, 0xD, 30}, {0, 2, 10, -1, 0},  // the slope handles are not this page's
      {2, 3, 90, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << " " << c.handle << " " << c.value);
    Bench().Mark();
    BarReports(page, c.row, c.handle, c.value);
    if (c.id < 0) {
      EXPECT_TRUE(Bench().ReceivedSinceMark().empty());
      continue;
    }
    EXPECT_EQ(Value(page, c.id), c.written);
    EXPECT_EQ(ReceivedValues(c.id), std::vector<int>{c.written});
    Bench().Idle();
    Z62ZoneSlopeBar* bar = page.GetZoneBar(c.row);
    EXPECT_EQ(c.handle ? bar->GetZoneHigh() : bar->GetZoneLow(), c.written);
  }
}

TEST_F(BasicPage, BarsShowTheKeysAndFollowKeysReceivedFromTheSynthesizer) {
  ProgBasicLayer& page = Open();
  const int lows[3] = {36, 48, 24}, highs[3] = {84, 96, 60};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(page.GetZoneBar(i)->GetZoneLow(), lows[i]) << i;
    EXPECT_EQ(page.GetZoneBar(i)->GetZoneHigh(), highs[i]) << i;
  }
  Bench().SendFromSynth(kProgramEdit, 0x14, 50);
  Bench().SendFromSynth(kProgramEdit, 0xE, 70);
  Bench().Idle();
  EXPECT_EQ(page.GetZoneBar(1)->GetZoneLow(), 50);
  EXPECT_EQ(page.GetZoneBar(2)->GetZoneHigh(), 70);
  EXPECT_EQ(page.GetZoneBar(0)->GetZoneLow(), 36);
  auto* field = dynamic_cast<CHfcCtrlCharEditText*>(page.GetControlById(0x14, 0));
  ASSERT_NE(field, nullptr);
}

TEST_F(BasicPage, TheOSC2ZoneAppliesOnlyToTwoOscillators) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    bench.reset();
    ProgBasicLayer& page = Open({{0x0, mode}});
    for (int id : {0x14, 0x15, 0x40001}) EXPECT_EQ(Enabled(page, id), mode == 1) << std::hex << id;
    for (int id : {0x12, 0x13, 0x40000, 0x40002, 0xD}) EXPECT_TRUE(Enabled(page, id)) << std::hex << id;
  }
  ProgBasicLayer& page = *static_cast<ProgBasicLayer*>(&Bench().Page());
  page.OnHfcCtrlIntValueChanged(page.GetControlById(0x0, 0), 1);  // the middle position: Double
  Bench().Idle();
  EXPECT_EQ(Value(page, 0x0), 1);
  EXPECT_TRUE(Enabled(page, 0x40001));
}

TEST_F(BasicPage, TheOscillatorSwitchsTopPositionIsDrums) {
  ProgBasicLayer& page = Open();
  CHfcControl* slide = page.GetControlById(0x0, 0);
  ASSERT_NE(slide, nullptr);
  page.OnHfcCtrlIntValueChanged(slide, 0);
  EXPECT_EQ(Value(page, 0x0), 2);
  page.OnHfcCtrlIntValueChanged(slide, 2);
  EXPECT_EQ(Value(page, 0x0), 0);
  Bench().Idle();
  EXPECT_FALSE(Enabled(page, 0x15));
}

TEST_F(BasicPage, TheMenuHasTheDrumPatternEntriesOnlyWhereTheSynthesizerSupportsThem) {
  ProgBasicLayer& page = Open();
  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  const bool sync = Bench().Synth().IsEnableSyncDrumPatternNames();
  ASSERT_EQ(menu.size(), sync ? 20u : 18u);
  EXPECT_EQ(menu.front().id, MenuItemInfo::kMenuItemInfo_WriteProgram.id);
  if (sync) {
    EXPECT_EQ(menu.back().id, MenuItemInfo::kMenuItemInfo_SyncUserDrumName.id);
  }
}

TEST_F(BasicPage, BuildsAndDrawsWithEveryImageHidden) {
  PageBench bare(PageBench::kAllImages);
  bare.EnterMode(3);
  ProgBasicLayer& page = bare.Open(new ProgBasicLayer(&bare.Synth()));
  page.PutParamValue(eMode(3), 0x12, 10);
  page.SetRedrawFlag(true);
  bare.Idle();
  EXPECT_EQ(page.GetParamValue(eMode(3), 0x12), 10);
}

}  // namespace
}  // namespace Z6200::test
