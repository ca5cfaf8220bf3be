// The editor's pick list: arrow keys through the grid and through hold marks, Return, keys it
// leaves to the owner, clicks that select on the release only when toggling, and the cell look.

#include "ListControlsFixtures.h"
#include "editor/controls/CMMPCtrlList.h"

namespace {

// Drives the pick list through its key and mouse handlers and checks the events it sends, the
// resulting selection and the drawn cells. The list does not select items on its own: it sends a
// select request to its listener, ListOwner marks the item, and a closing "event 1 0" ends the
// gesture. Tests therefore need this owner attached wherever keys or clicks should change the
// selection. Marks set directly on items bypass that exchange and serve as starting states.
constexpr int kLeft = 28, kRight = 29, kUp = 30, kDown = 31, kReturn = 13;
constexpr uint32_t kSelect = 0xFF00C000u, kHold = 0xFF606000u, kDrop = 0xFFFF00FFu;

// Applies the selection requests as an owner does and records every list event.
class ListOwner : public PairJournal {
public:
  bool OnHfcCtrlEvent(CHfcControl* control, int code, int value, void* data) override {
    std::string line = "event " + std::to_string(code) + " " + std::to_string(value);
    // The item is marked inside the callback, so the list finds the new selection when the call
    // returns. The value is a flag, not an index: nonzero selects, 0 deselects. Without this line
    // keys and clicks would leave the selection as it was.
    if (code == kHfcCtrlListEvent_Select) static_cast<CHfcCtrlListItem*>(data)->SetSelected(value != 0);
    if (code == kHfcCtrlListEvent_KeyChar) {
      const int* pair = static_cast<const int*>(data);
      line += " {" + std::to_string(pair[0]) + "," + std::to_string(pair[1]) + "}";
    }
    Add(line);
    (void)control;
    return false;
  }
  // Leaves out the mouse lines that the journal records among the events, so tests can compare
  // exact event sequences.
  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    for (const std::string& line : lines)
      if (line.rfind("event ", 0) == 0) events.push_back(line);
    return events;
  }
};

class PickList : public ControlFixture {
protected:
  void SetUp() override {
    ControlFixture::SetUp();
    // One column of 128 glyph cells, each 6 x 8, indexed by character code.
    ASSERT_TRUE(font.Create(6, 8 * 128));
    FillGlyphCells(font, 6, 8);
  }
  // The cell size follows from the 120 x 60 box: 4 columns and 3 rows give cells of 30 x 20, 3
  // columns give 40 x 20. Click positions and expected pixels in the tests depend on these sizes.
  tagMMPCtrlListParamEx Param(int columns, int rows, bool columnMajor) {
    tagMMPCtrlListParamEx param;
    param.width = 120;
    param.height = 60;
    param.fontBmp = &font;
    param.columns = columns;
    param.rows = rows;
    param.marginX = 2;
    param.marginY = 2;
    param.columnMajor = columnMajor ? 1 : 0;
    param.multiSelect = 1;
    param.selectColor = kSelect;
    param.holdColor = kHold;
    param.dropTargetColor = kDrop;
    return param;
  }
  // A shown list in the layer with `count` items captioned "I0", "I1", ...
  void Make(CMMPCtrlList& list, int count, int columns = 4, int rows = 3, bool columnMajor = false) {
    tagMMPCtrlListParamEx param = Param(columns, rows, columnMajor);
    // A failed ASSERT leaves only this helper; the calling test would carry on with a list that
    // was not created.
    ASSERT_TRUE(list.CreateEx(&param, 1, 2));
    for (int i = 0; i < count; ++i) list.AddItem()->SetCaption(("I" + std::to_string(i)).c_str());
    // Attached after the items are added, so the record starts with an already filled list.
    list.m_pListener = &owner;
    layer->AddControl(&list, false);
    list.Show(true);
  }
  // Marks the item without asking the owner, then empties the record, so that the events seen
  // afterwards belong to the step under test.
  void Select(CMMPCtrlList& list, int index) {
    list.GetItem(index)->SetSelected(true);
    owner.lines.clear();
  }

  CHfcBmp font;
  ListOwner owner;
};

TEST_F(PickList, CreationChecksItsRecordAndFillsTheTextDefaults) {
  CMMPCtrlList list;
  tagMMPCtrlListParamEx param = Param(3, 3, true);
  EXPECT_FALSE(list.CreateEx(nullptr, 1, 2));
  param.fontBmp = nullptr;
  EXPECT_FALSE(list.CreateEx(&param, 1, 2));
  // The record is built afresh so that the zero height is its only fault.
  param = Param(3, 3, true);
  param.height = 0;
  EXPECT_FALSE(list.CreateEx(&param, 1, 2));
  tagHfcBmpFontInfo proportional;
  param = Param(3, 3, true);
  param.maxItems = 40;
  param.proportionalFont = 1;
  param.fontInfo = &proportional;
  ASSERT_TRUE(list.CreateEx(&param, 1, 2));
  EXPECT_EQ(list.GetParam().glyphWidth, 6);
  EXPECT_EQ(list.GetParam().glyphHeight, 8);
  // The cell is 60 / 3 = 20 high and the glyph 8, so centred text starts at 10 - 4 = 6 in the
  // cell. Less the margin of 2, that is 4 within the inset.
  EXPECT_EQ(list.GetParam().textY, 20 / 2 - 8 / 2 - 2);
  EXPECT_EQ(list.GetMaxIntValue(), 40);
  EXPECT_EQ(proportional.strip, &font);  // the record's font bitmap becomes the font's strip
  EXPECT_TRUE(list.IsEnabled());
}

TEST_F(PickList, ArrowKeysMoveThroughTheGrid) {
  // Row-major, up and down move by the 4 columns and left and right by 1: 5 goes down to 9, while
  // 9 would need item 13. Column-major, up and down move by 1 and left and right by the 3 rows: 4
  // goes right to 7, while 8 would need item 11. A move without a target keeps the selection and
  // does not wrap.
  struct Case {
    bool columnMajor;
    int selected, key, target;
  } cases[] = {
      // Row-major, 4 columns, 10 items.
      {false, 9, kDown, 9},  // no item below: the selection stays
      {false, 5, kDown, 9},
      {false, 5, kUp, 1},
      {false, 1, kUp, 1},
      {false, 5, kLeft, 4},
      {false, 0, kLeft, 0},
      {false, 9, kRight, 9},
      {false, -1, kUp, 0},  // no selection: any arrow selects item 0
      {false, -1, kRight, 0},
      // Column-major, 3 rows, 10 items.
      {true, 4, kDown, 5},
      {true, 9, kDown, 9},
      {true, 4, kRight, 7},
      {true, 8, kRight, 8},
      {true, 1, kLeft, 1},
      {true, 4, kLeft, 1},
  };
  for (const Case& c : cases) {
    CMMPCtrlList list;
    Make(list, 10, c.columnMajor ? 4 : 4, 3, c.columnMajor);
    if (c.selected >= 0) Select(list, c.selected);
    EXPECT_TRUE(list.OnKeyDown(c.key, 0, 0)) << c.selected << " " << c.key;
    EXPECT_EQ(list.GetSelectedItemIndex(), c.target) << c.selected << " " << c.key;
    EXPECT_EQ(list.GetNumSelectedItems(), 1);
    EXPECT_EQ(owner.Events().back(), "event 1 0");  // the selection gesture ended
  }
}

TEST_F(PickList, KeySelectionOutOfViewAsksTheOwnerToScroll) {
  CMMPCtrlList list;
  Make(list, 20, 4, 3, false);  // 12 items in view
  Select(list, 10);
  list.OnKeyDown(kDown, 0, 0);
  // In order: the old item is deselected, the new one selected, the owner asked to bring item 10 +
  // 4 = 14 into view, and the gesture closed. Items 0 to 11 are in view, so 14 lies outside.
  EXPECT_EQ(owner.Events(), (std::vector<std::string>{"event 0 0", "event 0 1", "event 4 14", "event 1 0"}));
}

TEST_F(PickList, HoldModeStepsFromHoldMarkToHoldMark) {
  CMMPCtrlList list;
  Make(list, 10);
  list.SetHoldEnabled(true);
  for (int i : {2, 5, 7}) list.GetItem(i)->SetHold(true);
  // Only up and down are handled here; left and right return false and change nothing. Without a
  // selection both vertical arrows go to the first mark, item 2. At the first or last mark the
  // selection stays.
  struct Case {
    int selected, key;
    bool consumed;
    int target;
  } cases[] = {
      {-1, kDown, true, 2}, {-1, kUp, true, 2},   {-1, kRight, false, -1},
      {5, kDown, true, 7},  {5, kUp, true, 2},    {7, kDown, true, 7},  // none after: stays
      {2, kUp, true, 2},    {5, kLeft, false, 5},
  };
  for (const Case& c : cases) {
    // Sets all ten items, so a selection left by the case before cannot leak into this one.
    for (int i = 0; i < 10; ++i) list.GetItem(i)->SetSelected(i == c.selected);
    owner.lines.clear();
    EXPECT_EQ(list.OnKeyDown(c.key, 0, 0), c.consumed) << c.selected << " " << c.key;
    EXPECT_EQ(list.GetSelectedItemIndex(), c.target) << c.selected << " " << c.key;
  }
  // Without any hold mark an arrow finds nothing and is still consumed.
  for (int i : {2, 5, 7}) list.GetItem(i)->SetHold(false);
  // The last case left item 5 selected; the search has to start with no selection as well as no
  // marks.
  list.GetItem(5)->SetSelected(false);
  owner.lines.clear();
  EXPECT_TRUE(list.OnKeyDown(kDown, 0, 0));
  EXPECT_TRUE(owner.Events().empty());
}

TEST_F(PickList, ReturnChoosesOnlyAnEnabledItem) {
  CMMPCtrlList list;
  Make(list, 10);
  Select(list, 3);
  EXPECT_TRUE(list.OnKeyDown(kReturn, 0, 0));
  EXPECT_EQ(owner.Events().back(), "event 2 3");
  list.GetItem(3)->SetEnabled(false);
  owner.lines.clear();
  // Return on a disabled item is still consumed, so it is not passed on as an unhandled key; only
  // the choice is withheld.
  EXPECT_TRUE(list.OnKeyDown(kReturn, 0, 0));
  EXPECT_TRUE(owner.Events().empty());
  EXPECT_EQ(list.GetSelectedItemIndex(), 3);
}

TEST_F(PickList, KeysItDoesNotHandleGoToTheOwner) {
  CMMPCtrlList list;
  Make(list, 10);
  Select(list, 4);
  EXPECT_FALSE(list.OnKeyDown('a', 0, 0));
  // The event's value is the selected index, or -1 without a selection; the first number of the
  // pair is the key, 97 for 'a'.
  EXPECT_EQ(owner.Events(), (std::vector<std::string>{"event 7 4 {97,0}"}));
  owner.lines.clear();
  list.GetItem(4)->SetSelected(false);
  EXPECT_FALSE(list.OnKeyDown(kReturn, 0, 0));  // Return without a selection
  EXPECT_EQ(owner.Events(), (std::vector<std::string>{"event 7 -1 {13,0}"}));
  // Repeats are presses.
  Select(list, 4);
  EXPECT_TRUE(list.OnKeyRepeat(kRight, 0, 0));
  EXPECT_EQ(list.GetSelectedItemIndex(), 5);
}

TEST_F(PickList, ReleaseSelectsOnlyAfterATogglingPress) {
  CMMPCtrlList list;
  Make(list, 10);
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  // A plain press on item 1 (row 0, column 1) selects it at once; its release adds nothing.
  EXPECT_TRUE(list.OnHfcMouseLButtonDown(mouse, 35, 5, 0));
  EXPECT_EQ(list.GetSelectedItemIndex(), 1);
  EXPECT_EQ(list.GetFocusIndex(), 0);  // the press took the key focus
  owner.lines.clear();
  EXPECT_TRUE(list.OnHfcMouseLButtonUp(mouse, 35, 5, 0));
  EXPECT_TRUE(owner.Events().empty());
  // A toggling press acts on the release.
  EXPECT_TRUE(list.OnHfcMouseLButtonDown(mouse, 65, 5, kHfcModCommand));
  EXPECT_TRUE(owner.Events().empty());
  // The release carries no modifier: the toggle is remembered from the press, not read again here.
  EXPECT_TRUE(list.OnHfcMouseLButtonUp(mouse, 65, 5, 0));
  // There is no "event 0 0": toggling item 2 keeps item 1 selected, which gives the count of 2.
  EXPECT_EQ(owner.Events(), (std::vector<std::string>{"event 0 1", "event 1 0"}));
  EXPECT_EQ(list.GetNumSelectedItems(), 2);
  EXPECT_EQ(list.GetPressMode(), CMMPCtrlList::kPressNone);
  // In hold mode only held items toggle.
  list.SetHoldEnabled(true);
  owner.lines.clear();
  // Item 3 has no hold mark, so neither the press nor the release may ask for a selection.
  list.OnHfcMouseLButtonDown(mouse, 95, 5, kHfcModCommand);
  list.OnHfcMouseLButtonUp(mouse, 95, 5, 0);
  EXPECT_TRUE(owner.Events().empty());
}

TEST_F(PickList, RightClickChangesNothing) {
  CMMPCtrlList list;
  Make(list, 10);
  // The press is consumed although it selects nothing and tells the owner nothing.
  EXPECT_TRUE(list.OnHfcMouseRButtonDown(CHfcMouse::sm_pInstance, 35, 5, 0));
  EXPECT_EQ(list.GetSelectedItemIndex(), -1);
  EXPECT_TRUE(owner.lines.empty());
}

TEST_F(PickList, CellsShowSelectionHoldDropTargetAndCaption) {
  CMMPCtrlList list;
  Make(list, 5, 3, 3, false);  // cells 40 x 20
  list.GetItem(0)->SetSelected(true);
  list.GetItem(1)->SetHold(true);
  list.GetItem(2)->SetDropTarget(true);
  list.Update(true, false);
  EXPECT_EQ(BackPixel(2, 2), kSelect);      // inside the inset
  EXPECT_LT(AlphaOf(BackPixel(1, 1)), 2u);  // the inset stays clear
  EXPECT_EQ(BackPixel(40 + 3, 3), kHold);
  EXPECT_EQ(BackPixel(80 + 2, 10), kDrop);  // the frame's left edge
  // A drop target is only outlined: ten pixels into the cell nothing is drawn.
  EXPECT_LT(AlphaOf(BackPixel(80 + 10, 10)), 2u);
  // "I0": two glyphs centred in the 36-pixel inset at x 2 + 18 - 6, y 2 + 4.
  EXPECT_EQ(BackPixel(14, 6), 0xFF000000u | 'I');
  EXPECT_EQ(BackPixel(20, 6), 0xFF000000u | '0');
  // The column just left of the caption still has the selection colour, which fixes the text's
  // start at 14.
  EXPECT_EQ(BackPixel(13, 6), kSelect);
}

TEST_F(PickList, ProportionalCaptionsFadeForDisabledItems) {
  CMMPCtrlList list;
  CHfcBmp white;
  // A white strip lets the text colour come through the tinting unchanged, so the expected pixel
  // is simply `textColor`.
  FillBands(white, 6, 8 * 128, 8 * 128, {0xFFFFFFFFu});
  tagHfcBmpFontInfo proportional;
  for (int c = 0; c < 128; ++c) proportional.widths[c] = proportional.advances[c] = 6;
  proportional.cellHeight = proportional.textHeight = 8;
  tagMMPCtrlListParamEx param = Param(3, 3, false);
  param.fontBmp = &white;
  param.proportionalFont = 1;
  param.fontInfo = &proportional;
  param.textColor = 0xFF2040FFu;
  ASSERT_TRUE(list.CreateEx(&param, 1, 2));
  list.AddItem()->SetCaption("AB");
  list.AddItem()->SetCaption("AB");
  list.GetItem(1)->SetEnabled(false);
  layer->AddControl(&list, false);
  list.Show(true);
  list.Update(true, false);
  EXPECT_TRUE(NearColour(BackPixel(15, 7), 0xFF2040FFu)) << std::hex << BackPixel(15, 7);
  EXPECT_NEAR(static_cast<int>(AlphaOf(BackPixel(40 + 15, 7))), 0x7F, 1);  // the disabled alpha factor 0.5
}

TEST_F(PickList, HiddenListErasesToItsBackground) {
  CHfcBmp back;
  FillBands(back, 200, 100, 100, {0xFF445566u});
  CMMPCtrlList list;
  tagMMPCtrlListParamEx param = Param(3, 3, false);
  param.backBmp = &back;
  ASSERT_TRUE(list.CreateEx(&param, 1, 2));
  // Selected directly on the item, as this list has no listener to apply a request.
  list.AddItem()->SetSelected(true);
  layer->AddControl(&list, false);
  list.Show(true);
  list.Update(true, false);
  EXPECT_EQ(BackPixel(5, 5), kSelect);
  // The selection is still on the layer after Hide(false); the Update that follows replaces it
  // with the matching part of `backBmp`.
  list.Hide(false);
  list.Update(false, false);
  EXPECT_EQ(BackPixel(5, 5), 0xFF445566u);
}

}  // namespace
