// The synth page's refresh rules, its registrations with sections and its catch-up when shown.
// A table section gives exact control over flags and ranges; the received program's edit section
// shows what a real section refuses and sends.

#include "SynthPageFixture.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEKnob.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "editor/controls/XEStaticText.h"
#include "gui/controls/CHfcCtrlSlideSwitch.h"
#include "gui/controls/CHfcCtrlSwitch.h"

namespace Z6200::test {
namespace {

class SynthPageRefresh : public SynthPageTest {
protected:
  // A value bar with the given control id, bound to the table's parameter.
  CHfcControl* Bar(int controlId, int paramId, int secondId = 0) {
    CXBCtrlHorizontalValueBar* bar = factory.CreateHorizontalValueBar(0, 0, 0, 100, 0, controlId, false);
    if (bar) bar->SetSubId(secondId);
    Add(bar);
    page->LinkControlWithParam(bar, &table, paramId);
    return bar;
  }
  TableSection table;
};

TEST_F(SynthPageRefresh, AReadOnlyRowDisablesItsControlAndRefusesTheEdit) {
  constexpr int kReadOnly = 0x1600;  // read-only in a PCM program
  page->Show(false);
  CHfcControl* bar = Add(factory.CreateHorizontalValueBar(0, 0, 0, 100, 0, kReadOnly, false));
  page->LinkControlWithParam(bar, eMode(3), kReadOnly);
  page->SynchronizeControlWithParam(bar, true);
  EXPECT_FALSE(bar->IsEnabled());
  const int before = ProgramEdit(kReadOnly)->GetParamI(kReadOnly);
  page->OnHfcCtrlIntValueChanged(bar, before + 1);
  EXPECT_EQ(ProgramEdit(kReadOnly)->GetParamI(kReadOnly), before);
  EXPECT_TRUE(Received().empty());
}

TEST_F(SynthPageRefresh, TypedTextIsANumberWhereTheParameterTakesOneElseTheConvertersParsing) {
  struct Case {
    std::uint32_t flags;
    const char* typed;
    int written;
  };
  const Case cases[] = {
      {0x100, "0", 0},        // exactly "0"
      {0x100, "42", 42},      // a number in range
      {0x300, "60", 61},      // one is added
      {0x100, "abc", -1000},  // no number: below the range, so the converter parses
      {0x100, "v7", 7},       // likewise, and the converter reads it
      {0x100, "500", -1000},  // out of range: parsed
      {0x000, "12", -1000},   // no number flag: always parsed
      {0x000, "v12", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    table.Add(1, -2000, 127, 5, c.flags);
    CHfcControl* entry = Add(factory.CreateTextEdit(0, 0, 48, 13, 1, false));
    page->LinkControlWithParam(entry, &table, 1);
    page->OnHfcCtrlPtrValueChanged(entry, const_cast<char*>(c.typed));
    EXPECT_EQ(table.GetParamI(1), c.written);
    page->UnlinkControlWithParam(entry);
    page->RemoveControl(entry, false);
    entry->Destroy();
    delete entry;
  }
  // A text parameter takes the text itself.
  table.Add(2, 0, 0, 0, 0, kPTypeText);
  CHfcControl* name = Add(factory.CreateTextEdit(0, 20, 96, 13, 2, false));
  page->LinkControlWithParam(name, &table, 2);
  page->OnHfcCtrlPtrValueChanged(name, const_cast<char*>("New Name"));
  EXPECT_EQ(table.GetParamS(2), "New Name");
}

TEST_F(SynthPageRefresh, SwitchesToggleOnTheirPressAndSlideSwitchesRunOpposite) {
  table.Add(1, 0, 1, 0);
  CHfcCtrlSwitch* box = Add(factory.CreateCheckBox(0, 0, 1, 0));
  page->LinkControlWithParam(box, &table, 1);
  page->SynchronizeControlWithParam(box, true);
  for (int expected : {1, 0, 1}) {
    page->OnHfcCtrlIntValueChanged(box, static_cast<int>(0x80000000u) | box->GetIntValue());
    EXPECT_EQ(table.GetParamI(1), expected);
    Idle();  // the switch shows the new value before the button comes up
    page->OnHfcCtrlIntValueChanged(box, box->GetIntValue());  // the release writes the plain value
    EXPECT_EQ(table.GetParamI(1), expected);
  }
  table.Add(2, 0, 10, 3);
  CHfcControl* slide = Add(factory.CreateSlideSwitch(40, 0, "Knob_RealTimeKnob", 11, 2));
  page->LinkControlWithParam(slide, &table, 2);
  page->SynchronizeControlWithParam(slide, true);
  EXPECT_EQ(slide->GetIntValue(), 7);
  page->OnHfcCtrlIntValueChanged(slide, 8);
  EXPECT_EQ(table.GetParamI(2), 2);
}

TEST_F(SynthPageRefresh, PropertiesHideAndDisableWithTheLabelAndRangesRefillOnlyWhenTheyChange) {
  page->Show(false);
  table.Add(1, 0, 3, 1);
  CHfcControl* bar = Bar(1, 1);
  CHfcControl* label = Add(factory.CreateLabel(0, 30, "Label", 60, 12, 0, 0, 0, 1 + XESynthLayer::kLabelIdOffset));
  auto* list = Add(factory.CreateDropdownList(0, 50, 0, 2));
  page->LinkControlWithParam(list, &table, 1);
  EXPECT_EQ(list->GetItemCount(), 4) << "filled when linked";
  std::string second;
  ASSERT_TRUE(list->GetItemText(second, 0));
  EXPECT_EQ(second, "v0");
  page->SynchronizeAllControlWithParam(nullptr, true);
  EXPECT_EQ(list->GetIntValue(), 1);

  // Hidden: the control and its label; disabled (read-only); the page asks for a repaint.
  page->SetRedrawFlag(false);
  table.SetProps(1, 0, 3, kParamFlagHidden | kParamFlagReadOnly);
  EXPECT_TRUE(bar->IsShown()) << "not before the idle";
  bench.Pump();
  page->OnIdle(16);  // the replay alone, so the redraw flag is still there to see
  EXPECT_FALSE(bar->IsShown());
  EXPECT_FALSE(label->IsShown());
  EXPECT_FALSE(bar->IsEnabled());
  EXPECT_TRUE(page->GetRedrawFlag());
  table.SetProps(1, 0, 3, 0);
  Idle();
  EXPECT_TRUE(bar->IsShown());
  EXPECT_TRUE(label->IsShown());
  EXPECT_TRUE(bar->IsEnabled());

  // A plain change moves the selection; the items stay (a mark shows they were not rebuilt).
  list->SetEnableIndex(0, false);
  table.PutParamI(1, 2);
  Idle();
  EXPECT_EQ(list->GetIntValue(), 2);
  EXPECT_EQ(bar->GetIntValue(), 2);
  EXPECT_EQ(Text(bar), "v2");
  EXPECT_EQ(list->GetItemCount(), 4);
  // A changed range refills the list (item k is minimum + k) and gives the bar its new origin.
  table.At(1).desc.minValue = 1;
  table.At(1).desc.maxValue = 6;
  table.At(1).desc.defaultValue = 4;
  table.PutParamI(1, 3);
  Idle();
  EXPECT_EQ(list->GetItemCount(), 6);
  ASSERT_TRUE(list->GetItemText(second, 0));
  EXPECT_EQ(second, "v1");
  EXPECT_EQ(list->GetIntValue(), 3);
  EXPECT_EQ(static_cast<CXBCtrlHorizontalValueBar*>(bar)->GetOriginValue(), 4);
}

TEST_F(SynthPageRefresh, AKnobsDisplayIsSizedForTheLongestTextOfItsRange) {
  struct Case {
    int min, max;
    int length;
  };
  // Texts are "v" and the number: "v0" .. "v98" is 3 long, "v-1000" 6; an empty range 0.
  for (const Case& c : {Case{0, 99, 3}, Case{-1000, 5, 6}, Case{4, 4, 0}}) {
    SCOPED_TRACE(c.max);
    table.Add(1, c.min, c.max, c.min);
    XEKnob* knob = Add(factory.CreateKnob(0, 0, 0, 100, 0, false, 3, 1));
    page->LinkControlWithParam(knob, &table, 1);
    page->SynchronizeControlWithParam(knob, true);
    EXPECT_EQ(knob->GetTextLength(), c.length);
    EXPECT_EQ(knob->GetTextX(), 19 - 3 * c.length);
    EXPECT_EQ(knob->GetTextY(), c.length < 5 ? 15 : 16);
    EXPECT_EQ(knob->GetFontInfo(),
              FontManager::mInstance->GetBmpFontInfo(c.length < 5 ? "FontGeneva9ForControls" : "TextW4H9"));
    page->UnlinkControlWithParam(knob);
    page->RemoveControl(knob, false);
    knob->Destroy();
    delete knob;
  }
}

TEST_F(SynthPageRefresh, OneRegistrationPerSectionOutlivesUnlinkingOneOfItsControls) {
  page->Show(false);
  table.Add(1, 0, 99, 0);
  table.Add(2, 0, 99, 0);
  CHfcControl* first = Add(factory.CreateHorizontalValueBar(0, 0, 0, 100, 0, 1, false));
  CHfcControl* second = Add(factory.CreateHorizontalValueBar(0, 20, 0, 100, 0, 2, false));
  EXPECT_TRUE(page->LinkControlWithParam(first, &table, 1));
  EXPECT_FALSE(page->LinkControlWithParam(second, &table, 2)) << "the page was registered already";
  EXPECT_EQ(table.Sinks().size(), 1u);

  // Unlinking or relinking the first leaves the second refreshing.
  page->UnlinkControlWithParam(first);
  table.PutParamI(2, 11);
  Idle();
  EXPECT_EQ(second->GetIntValue(), 11);
  page->LinkControlWithParam(first, &table, 1);
  TableSection other;
  other.Add(1, 0, 99, 0);
  page->RelinkControlWithParam(first, eMode(3), 0x101);  // to the program, away from the table
  table.PutParamI(2, 12);
  Idle();
  EXPECT_EQ(second->GetIntValue(), 12);
  // Relinking within the section keeps the page registered throughout.
  EXPECT_FALSE(page->LinkControlWithParam(second, &table, 1));
  EXPECT_TRUE(page->IsLinkedWithSection(&table));
  // An explicit link counts like a binding.
  EXPECT_FALSE(page->LinkWithParameter(&table, 0));
  page->UnlinkControlWithParam(second);
  EXPECT_EQ(table.Sinks().size(), 1u);
  EXPECT_TRUE(page->UnlinkWithParameter(&table));
  EXPECT_TRUE(table.Sinks().empty()) << "the last registration withdraws the sink";
  EXPECT_FALSE(page->UnlinkWithParameter(&table));
}

TEST_F(SynthPageRefresh, OnlyMinusOneIsNoParameter) {
  page->Show(false);
  table.Add(-1, 0, 99, 50);
  table.Add(static_cast<int>(0x80000402u), 0, 99, 50);
  CHfcControl* none = Bar(1, -1);
  CHfcControl* setup = Bar(2, static_cast<int>(0x80000402u));
  page->SynchronizeAllControlWithParam(nullptr, true);
  EXPECT_EQ(none->GetIntValue(), 0);
  EXPECT_EQ(setup->GetIntValue(), 50);
  page->OnHfcCtrlIntValueChanged(none, 7);
  page->OnHfcCtrlIntValueChanged(setup, 9);
  EXPECT_EQ(table.puts, (std::vector<std::pair<int, int>>{{static_cast<int>(0x80000402u), 9}}));
  EXPECT_EQ(page->GetParameterIdByControlId(3, 0), SParamIdInfo{});
}

TEST_F(SynthPageRefresh, AHiddenPageCatchesUpWhenShown) {
  table.Add(1, 0, 99, 0);
  CHfcControl* bar = Bar(1, 1);
  page->Show(false);
  page->Hide(false);
  // Hidden pages are not idled: the change waits in the queue, Show re-synchronises.
  table.PutParamI(1, 33);
  table.Reinitialize();
  table.Reinitialize();
  EXPECT_EQ(bar->GetIntValue(), 0);
  page->Idle(16);  // even an idle while hidden only lists the section
  EXPECT_EQ(page->GetSectionsReinitializedWhileHidden(), std::vector<ISection*>{&table});
  page->SetRedrawFlag(false);
  page->Show(false);
  EXPECT_EQ(bar->GetIntValue(), 33);
  EXPECT_TRUE(page->GetRedrawFlag());
  // The list is never emptied: every later Show repaints completely.
  page->Idle(16);
  page->Hide(false);
  page->Show(false);
  EXPECT_TRUE(page->GetRedrawFlag());

  // Two reinitialisations while shown cost one full re-synchronisation.
  page->Idle(16);
  page->refreshes = 0;
  table.Reinitialize();
  table.Reinitialize();
  Idle();
  EXPECT_EQ(page->refreshes, 1);
}

TEST_F(SynthPageRefresh, ContainersAreOwnedAndOneIsActive) {
  for (int i = 0; i < 3; ++i) page->AddContainer(new XEControlContainer());
  page->AddContainer(nullptr);
  EXPECT_EQ(page->GetContainerCount(), 3);
  EXPECT_EQ(page->GetActiveContainerIndex(), -1);
  page->SetActiveContainerIndex(1);
  EXPECT_EQ(page->GetActiveContainerIndex(), 1);
  EXPECT_TRUE(page->GetRedrawFlag());
  page->SetActiveContainerIndex(7);
  EXPECT_EQ(page->GetActiveContainerIndex(), -1);
  EXPECT_EQ(page->GetContainerByIndex(3), nullptr);
}

}  // namespace
}  // namespace Z6200::test
