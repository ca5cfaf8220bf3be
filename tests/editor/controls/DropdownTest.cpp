// The drop-down lists with a scripted menu presenter, and the real-time control slider.

#include <climits>

#include "EditorControlFixtures.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEDropdownListSwitch.h"
#include "editor/controls/XERTCSlider.h"
#include "gui/menus/CHfcPopupMenuScripted.h"
#include "gui/window/HfcInputEvents.h"

namespace {

class DropdownTest : public EditorControlFixture {
protected:
  void SetUp() override {
    EditorControlFixture::SetUp();
    previous = HfcSetPopupMenuPresenter(&menus);
    skin = SolidBmp(120, 2 * 14, 0xFF000000u);  // one state, normal and pressed pictures
  }
  void TearDown() override {
    HfcSetPopupMenuPresenter(previous);
    EditorControlFixture::TearDown();
  }
  // A 120 x 14 list at (20, 30) in the layer, left-aligned 3 px in, right margin 22.
  std::unique_ptr<XEDropdownList> Make(std::initializer_list<const char*> items) {
    SXEDropdownListParam param;
    param.x = 20;
    param.y = 30;
    param.bmp = skin.get();
    param.states = 1;
    param.font = &font.info;
    param.color = 0xFFFFFFFFu;
    param.alignH = 0;
    param.offsetH = 3;
    param.alignV = 1;
    param.textRightMargin = 22;
    auto list = std::make_unique<XEDropdownList>();
    EXPECT_TRUE(list->Create(&param, 1, 2));
    for (const char* item : items) list->AddItem(item, false);
    list->m_pListener = &listener;
    layer->AddControl(list.get(), false);
    list->Show(false);
    return list;
  }
  // What the page framework does when it binds a list to a parameter of range 3..6.
  void InitFromParameter(XEDropdownList& list) {
    list.DeleteAllItems();
    list.AddItem("Three", "3", false);
    list.AddItem("Four", "4", false);
    list.AddItem("Five", "5", false);
    list.AddItem("Six", "6", false);
    list.SetMinIntValue(3, false);
    list.SetMaxIntValue(6, false);
  }
  // The columns of the list's row that differ from the skin.
  std::string TextColumns(int row) {
    int first = -1, last = -1;
    for (int x = 20; x < 140; ++x) {
      if (BackPixel(x, row) == 0xFF000000u) continue;
      if (first < 0) first = x - 20;
      last = x - 20;
    }
    return first < 0 ? "" : std::to_string(first) + ".." + std::to_string(last);
  }

  CHfcPopupMenuScripted menus;
  IHfcPopupMenuPresenter* previous = nullptr;
  std::unique_ptr<CHfcBmp> skin;
  TestFont font{4, 6, 6};
  EditorJournal listener;
};

TEST_F(DropdownTest, APressOpensTheMenuBelowTheListAndAChoiceIsReported) {
  auto list = Make({"A", "B", "C"});
  list->SetIntValue(2, false);
  menus.QueueChoice(0);
  Click(25, 35);
  ASSERT_EQ(menus.GetShown().size(), 1u);
  const auto& shown = menus.GetShown()[0];
  EXPECT_EQ(shown.texts, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(shown.checked, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(shown.alignPosition, 1);  // B at the anchor
  // The list's bottom-left corner: window (100, 200) + layer (10, 20) + control (20, 30 + 14).
  EXPECT_EQ(shown.x, 130);
  EXPECT_EQ(shown.y, 264);
  EXPECT_EQ(list->GetIntValue(), 0);
  // Not offered to the page first, no capture; the list took the key focus (which the window
  // confirms once the loop runs again).
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"int 0", "focus"}));
  EXPECT_TRUE(list->IsFocused());
  Key(' ');  // the space key does not work a list
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"int 0"}));

  // A dismissed menu changes nothing; without a selection nothing is aligned or checked.
  listener.lines.clear();
  list->SetIntValue(INT_MAX, false);
  Click(25, 35);
  EXPECT_EQ(menus.GetShown()[1].alignPosition, -1);
  EXPECT_EQ(menus.GetShown()[1].checked, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(list->GetIntValue(), XEDropdownList::kNoSelection);
  EXPECT_TRUE(listener.Values().empty());
}

TEST_F(DropdownTest, TheValueIsAnIndexFromTheMinimum) {
  auto list = Make({});
  InitFromParameter(*list);
  EXPECT_EQ(list->GetMaxIntValue(), 4);  // the item count; the stored maximum is 3
  struct Case {
    int minValue, value, stored;
    const char* shown;
  };
  const Case cases[] = {
      {3, 5, 5, "5"},
      {3, 7, XEDropdownList::kNoSelection, ""},  // index 4 = the count
      {3, 2, XEDropdownList::kNoSelection, ""},
      {-10, INT_MAX, XEDropdownList::kNoSelection, ""},  // the distance does not fit an int
      {10, INT_MIN + 1, XEDropdownList::kNoSelection, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    list->SetMinIntValue(c.minValue, false);
    list->SetIntValue(c.value, false);
    EXPECT_EQ(list->GetIntValue(), c.stored);
    EXPECT_EQ(list->GetShownText(), c.shown);
  }
  list->SetMinIntValue(3, false);
  list->SetIntValue(5, false);
  menus.QueueChoice(3);
  Click(25, 35);
  EXPECT_EQ(menus.GetShown()[0].checked, (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"int 6"}));

  // A range wider than the items shows the items there are.
  list->SetMaxIntValue(20, false);
  Click(25, 35);
  EXPECT_EQ(menus.GetShown()[1].texts, (std::vector<std::string>{"Three", "Four", "Five", "Six"}));

  list->DeleteAllItems();
  EXPECT_EQ(list->GetIntValue(), -1);
  EXPECT_EQ(list->GetShownText(), "");
  std::string text = "x";
  EXPECT_FALSE(list->GetItemText(text, 0));
  EXPECT_EQ(text, "");
}

TEST_F(DropdownTest, TheClosedListDrawsTheSecondTextInsideItsMargins) {
  auto list = Make({});
  list->AddItem("menu text", "Tab\there", false);
  list->AddItem("long", "0123456789012345678901234567890123456789", false);
  list->SetIntValue(0, false);
  EXPECT_EQ(list->GetShownText(), "Tab here");
  Redraw(*list);
  EXPECT_EQ(TextColumns(34), "3..34");  // 8 glyphs of 4 px from the offset (the blank too)
  // 40 glyphs: cut at 120 - 22 - 3 = 95 pixels.
  list->SetIntValue(1, false);
  Redraw(*list);
  EXPECT_EQ(TextColumns(34), "3..97");
  list->DeleteAllItems();
  Redraw(*list);
  EXPECT_EQ(TextColumns(34), "");
}

TEST_F(DropdownTest, DisabledEntriesOfTheEnableArrayAreGreyed) {
  auto list = Make({"A", "B", "C"});
  bool flags[] = {true, false, true};
  list->SetEnableParameterList(flags, 3);
  list->SetEnableIndex(7, false);  // beyond the array: ignored
  menus.QueueChoice(1);            // a greyed entry cannot be chosen
  Click(25, 35);
  EXPECT_EQ(menus.GetShown()[0].enabled, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(listener.Values().empty());
  list->SetEnableIndex(1, true);
  EXPECT_TRUE(flags[1]);
}

TEST_F(DropdownTest, TheSwitchWorksLeftOfItsArrowAndReportsMenuChoicesAsEvents) {
  SXEDropdownListSwitchParam param;
  param.x = 20;
  param.y = 30;
  param.bmp = SolidBmp(100, 4 * 14, 0xFF000000u).release();
  param.states = 2;
  param.font = &font.info;
  std::unique_ptr<CHfcBmp> strip(param.bmp);
  XEDropdownListSwitch control;
  ASSERT_TRUE(control.Create(&param, 1, 2));
  control.AddItem("One", false);
  control.AddItem("Two", false);
  control.m_pListener = &listener;
  layer->AddControl(&control, false);
  control.Show(false);
  menus.QueueChoice(1);
  Click(20 + 100 - 22, 35);  // the arrow's first column
  EXPECT_EQ(menus.GetShown().at(0).texts, (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(menus.GetShown()[0].alignPosition, -1);
  EXPECT_EQ(menus.GetShown()[0].x, 100 + 10 + 20 + 100 - 22);
  EXPECT_EQ(menus.GetShown()[0].y, 200 + 20 + 30);
  EXPECT_EQ(control.GetSelectedItemIndex(), 1);
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"event 0 1"}));
  listener.lines.clear();
  Click(20 + 100 - 23, 35);  // the switch part: the stock switch's reports
  EXPECT_EQ(menus.GetShown().size(), 1u);
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"int -2147483648", "int 0"}));
  control.SetSelectedItemIndex(2, false);
  EXPECT_EQ(control.GetSelectedItemIndex(), -1);
}

class RTCSliderTest : public EditorControlFixture {
protected:
  void SetUp() override {
    EditorControlFixture::SetUp();
    strip = SolidBmp(20, 128, 0xFF000000u);
    savedMode = CHfcControl::sm_iGlobalKnobMode;
    CHfcControl::sm_iGlobalKnobMode = 2;
  }
  void TearDown() override {
    CHfcControl::sm_iGlobalKnobMode = savedMode;
    EditorControlFixture::TearDown();
  }
  // A 20 x 128 slider at (30, 0) of the layer: its rows are the layer's rows.
  std::unique_ptr<XERTCSlider> Make(int maxValue, int value) {
    tagHfcCtrlKnobParam param;
    param.x = 30;
    param.stripBmp = strip.get();
    param.minValue = 0;
    param.maxValue = maxValue;
    auto slider = std::make_unique<XERTCSlider>();
    EXPECT_TRUE(slider->Create(&param, 1, 2));
    slider->SetIntValue(value, false);
    slider->m_pListener = &listener;
    layer->AddControl(slider.get(), false);
    slider->Show(false);
    return slider;
  }
  std::unique_ptr<CHfcBmp> strip;
  int savedMode = 2;
  EditorJournal listener;
};

TEST_F(RTCSliderTest, TheValueFollowsTheHeightOfThePointer) {
  auto slider = Make(127, 10);
  EXPECT_EQ(slider->GetHeight(), 128);
  Press(35, 50);
  struct Step {
    int y, modifiers, value;
  };
  // (128 - y) x 128 / 128, clamped; Shift changes nothing on a range below 128.
  const Step steps[] = {{0, 0, 127}, {64, 0, 64}, {127, 0, 1}, {128, 0, 0}, {100, kHfcModShift, 28}};
  for (const Step& s : steps) {
    MoveTo(35, s.y, s.modifiers);
    EXPECT_EQ(slider->GetIntValue(), s.value) << s.y;  // the slider sets its own value
  }
  Release();
  SetShift(0);
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"int 10", "int 127", "int 64", "int 1", "int 0", "int 28"}));
}

TEST_F(RTCSliderTest, ShiftStepsOnePerPixelOnWideRanges) {
  auto slider = Make(255, 100);
  Press(35, 50);
  MoveTo(35, 45, kHfcModShift);  // five up
  EXPECT_EQ(slider->GetIntValue(), 105);
  MoveTo(35, 47, kHfcModShift);
  EXPECT_EQ(slider->GetIntValue(), 103);
  MoveTo(35, 64);  // (128 - 64) x 256 / 128
  EXPECT_EQ(slider->GetIntValue(), 128);
  Release();
  SetShift(0);
}

TEST_F(RTCSliderTest, CircularModesAreTheStockKnobs) {
  CHfcControl::sm_iGlobalKnobMode = 1;
  auto slider = Make(127, 10);
  Press(35, 50);
  MoveTo(35, 0);
  Release();
  EXPECT_EQ(slider->GetIntValue(), 10);  // the stock knob only proposes
}

}  // namespace
