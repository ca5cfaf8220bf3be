// The stock list: clicks, range and toggle selection through the owner, the click slop and the
// drag start, context clicks, keys, scrolling, item bookkeeping and incremental redraws.

#include <algorithm>

#include "StockDragFixture.h"
#include "gui/controls/CHfcCtrlList.h"
#include "gui/window/CHfcKeyFocus.h"

namespace {

// Feeds presses, moves, keys and direct calls to a list control and compares the owner's journal,
// the selected indexes, item data and drawn pixels with expected values. Under mouse and key input
// the list does not change its own selection: it sends a request to its listener, which writes a
// line and sets the item's state in return. The fixture creates and fills the list first, then
// attaches the owner and shows it in the layer. Loops over cases destroy the list before making it
// again, and clear the journal before input whose lines they compare.
constexpr uint32_t kSelect = 0xFF00FF00u, kHold = 0xFF0000FFu, kDrop = 0xFFFF0000u;

// Transparent cells composited over a cleared buffer keep an alpha of at most 1.
uint32_t Cleared(uint32_t pixel) { return (pixel >> 24) <= 1 ? 0u : pixel; }

// An owner that applies the list's selection requests, as the editor's browsers do, and records
// every event as a short line.
class ListOwner : public OwnerJournal {
public:
  // The meaning of value and pointer depends on the code: an item with a select flag, an item
  // index with a drag record or a point, or an index with a pair of ints. The downcast requires
  // that this owner listens to lists alone.
  bool OnHfcCtrlEvent(CHfcControl* control, int code, int value, void* pointer) override {
    auto* list = static_cast<CHfcCtrlList*>(control);
    switch (code) {
      case kHfcCtrlListEvent_Select: {
        auto* item = static_cast<CHfcCtrlListItem*>(pointer);
        Add((value ? "sel " : "desel ") + std::to_string(item->GetIndex()));
        if (apply) item->SetSelected(value != 0);
        // The index is read before the deletion, and the item pointer is dead afterwards. Later
        // items move down by one while the list is still inside its own selection loop.
        if (!value && deleteOnDeselect) list->DeleteItem(item->GetIndex());
        break;
      }
      case kHfcCtrlListEvent_SelectFinish: Add("finish"); break;
      case kHfcCtrlListEvent_Execute: Add("exec " + std::to_string(value)); break;
      case kHfcCtrlListEvent_ScrollRequest: Add("scroll " + std::to_string(value)); break;
      // Here value is the item under the press, x,y the pointer on the screen, and dx,dy the way
      // from the pointer to the corner of the item's cell.
      case kHfcCtrlListEvent_BeginDrag: {
        const auto* info = static_cast<tagHfcCtrlListDragInfo*>(pointer);
        Add("drag " + std::to_string(value) + " " + At(info->x, info->y) + " " + At(info->dx, info->dy));
        break;
      }
      case kHfcCtrlListEvent_ContextClick: {
        const auto* point = static_cast<tagHfcPoint*>(pointer);
        Add("context " + std::to_string(value) + " " + At(point->x, point->y));
        break;
      }
      // Here value is the selected item or -1, pair[0] the key code and pair[1] the extra argument
      // given to OnKeyChar.
      case kHfcCtrlListEvent_KeyChar: {
        const int* pair = static_cast<int*>(pointer);
        Add("key " + std::to_string(value) + " " + std::to_string(pair[0]) + " " + std::to_string(pair[1]));
        break;
      }
      default: Add("event " + std::to_string(code)); break;
    }
    // False tells the list that the owner did not consume the event, so a key passed on this way
    // comes back from OnKeyChar as unhandled.
    return false;
  }
  bool apply = true;
  bool deleteOnDeselect = false;
};

// A list whose item table can be made to run out of memory.
class StarvedList : public CHfcCtrlList {
public:
  bool starve = false, starveShrink = false;

protected:
  // The requested size is compared with the current count to tell growth from shrinking. A request
  // for 0 entries passes both tests and reaches the base class, so the table can still be released
  // while either flag is set.
  bool ReallocItemTable(int entries) override {
    if (entries > m_iNumItems && starve) return false;
    if (entries > 0 && entries <= m_iNumItems && starveShrink) return false;
    return CHfcCtrlList::ReallocItemTable(entries);
  }
};

// A row-major list at (10, 10) of 100 x 40: 2 columns x 2 rows of 50 x 20 cells, 4 x 4 glyphs.
class List : public StockDragFixture {
protected:
  // The font is one column of 128 glyph cells, each 4 x 4. The drawing tests read a glyph pixel as
  // 0xFF000000 plus the character code, so a pixel tells which letter was drawn.
  void SetUp() override {
    StockDragFixture::SetUp();
    font.Create(4, 4 * 128);
    FillGlyphCells(font, 4, 4);
  }
  // The size follows the grid, which keeps a cell at 50 x 20 for whatever columns and rows are
  // asked: Param(5, 4) gives a list of 250 x 80.
  tagHfcCtrlListParam Param(int columns = 2, int rows = 2) {
    tagHfcCtrlListParam param;
    param.x = 10;
    param.y = 10;
    param.width = 50 * columns;
    param.height = 20 * rows;
    param.fontBmp = &font;
    param.columns = columns;
    param.rows = rows;
    param.columnMajor = 0;
    param.multiSelect = 1;
    param.marginX = 1;
    param.marginY = 1;
    param.selectColor = kSelect;
    param.holdColor = kHold;
    param.dropTargetColor = kDrop;
    return param;
  }
  // The list must not be created yet, or must have been destroyed since. Captions run from 'A', so
  // item 2 shows 'C'. A failed assertion here leaves this helper but not the calling test.
  void Make(int items, const tagHfcCtrlListParam& param) {
    ASSERT_TRUE(list.Create(&param, 1, 2));
    for (int i = 0; i < items; ++i) list.AddItem()->SetCaption(std::string(1, static_cast<char>('A' + i)).c_str());
    list.m_pListener = &owner;
    layer->AddControl(&list, false);
    list.Show(true);
  }
  void Make(int items) { Make(items, Param()); }
  // Sets the states on the list directly, past the owner, so no journal line is written.
  // Everything is deselected first, which makes the result exactly the given indexes.
  void Select(const std::vector<int>& indexes) {
    for (int i = 0; i < list.GetNumItems(); ++i) list.SetItemSelected(i, false);
    for (int i : indexes) list.SetItemSelected(i, true);
  }
  // The indexes come out in ascending order, whatever order they were selected in, so expected
  // vectors must be sorted.
  std::vector<int> Selection() {
    std::vector<int> out;
    for (int i = 0; i < list.GetNumItems(); ++i)
      if (list.GetItemSelected(i)) out.push_back(i);
    return out;
  }
  // The centre of item cell v (row-major, 2 columns) in layer coordinates.
  static tagHfcPoint Cell(int v) { return {10 + 25 + 50 * (v % 2), 10 + 10 + 20 * (v / 2)}; }
  void Key(int code, int extra = 0) { CHfcKey::sm_pInstance->OnKeyChar(code, extra); }

  CHfcBmp font;
  StarvedList list;
  ListOwner owner;
};

// A press on an unselected item selects it at once, and the release then clears the selection and
// selects the item again, hence two "finish" lines for a plain click. A press on a selected item
// waits for the release, so that a drag can still carry the whole selection.
TEST_F(List, ClicksAskTheOwnerToSelect) {
  struct Case {
    const char* name;
    std::vector<int> before;
    int cell, modifiers;
    Journal expected;
    std::vector<int> after;
  };
  // A range asks only for items not selected yet: with item 3 selected, a shift click on item 1
  // spans 1 to 3 but requests 1 and 2. Command changes the clicked item alone and sends no request
  // for the others.
  const Case cases[] = {
      {"plain click", {}, 1, 0, {"sel 1", "finish", "desel 1", "sel 1", "finish"}, {1}},
      {"click in a selection acts on the release", {0, 1}, 1, 0, {"desel 0", "desel 1", "sel 1", "finish"}, {1}},
      {"command toggles on the release", {0}, 2, kHfcModCommand, {"sel 2", "finish"}, {0, 2}},
      {"command toggles off", {0, 2}, 0, kHfcModCommand, {"desel 0", "finish"}, {2}},
      {"shift with nothing selected starts at item 0",
       {},
       2,
       kHfcModShift,
       {"sel 0", "sel 1", "sel 2", "finish"},
       {0, 1, 2}},
      {"shift runs back to the first selected", {3}, 1, kHfcModShift, {"sel 1", "sel 2", "finish"}, {1, 2, 3}},
      {"empty cell", {0}, 3, 0, {}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With three items the fourth cell, Cell(3), lies inside the list but holds nothing. The press
    // there is still taken, yet it neither clears the selection nor sends "finish".
    Make(c.name == std::string("empty cell") ? 3 : 4);
    Select(c.before);
    owner.lines.clear();
    const tagHfcPoint p = Cell(c.cell);
    EXPECT_TRUE(Down(p.x, p.y, c.modifiers));
    Up(p.x, p.y, c.modifiers);
    EXPECT_EQ(owner.lines, c.expected);
    EXPECT_EQ(Selection(), c.after);
    list.Destroy();
  }
}

// On a multiple selection list, command would leave items 0 and 2 selected and shift items 0 to 2.
// Here the click replaces item 0 by item 2.
TEST_F(List, SingleSelectionListIgnoresShiftAndCommand) {
  tagHfcCtrlListParam param = Param();
  param.multiSelect = 0;
  Make(4, param);
  Select({0});
  const tagHfcPoint p = Cell(2);
  Down(p.x, p.y, kHfcModShift | kHfcModCommand);
  Up(p.x, p.y);
  EXPECT_EQ(Selection(), (std::vector<int>{2}));
}

// The press is consumed in both halves although nothing changes. Without a listener nobody applies
// the request; on a disabled item no request is sent and no press mode is entered.
TEST_F(List, WithoutAnOwnerNothingIsSelectedAndDisabledItemsIgnorePresses) {
  Make(4);
  list.m_pListener = nullptr;
  const tagHfcPoint p = Cell(1);
  EXPECT_TRUE(Down(p.x, p.y));
  Up(p.x, p.y);
  EXPECT_TRUE(Selection().empty());
  list.m_pListener = &owner;
  list.SetItemEnabled(2, false);
  const tagHfcPoint q = Cell(2);
  EXPECT_TRUE(Down(q.x, q.y));
  Up(q.x, q.y);
  EXPECT_TRUE(owner.lines.empty());
  EXPECT_EQ(list.GetPressMode(), CHfcCtrlList::kPressNone);
}

// The distance is the sum of both axes: (2, 1) gives 3 and stays a click, (-2, -2) gives 4 and
// starts a drag, though neither axis moved more than 2.
TEST_F(List, AMoveOfMoreThanThreePixelsTurnsTheClickIntoADrag) {
  struct Case {
    int dx, dy;
    bool dragFlag;
    Journal expected;
  };
  // In the drag line the pointer is at (83, 18) in the layer and the cell of item 1 starts at (60,
  // 10), which gives -23,-8. The layer's origin on the screen is (110, 220), so the pointer is at
  // 193,238 there. With dragging off, passing the slop still cancels the click, so the selection
  // of 0 and 1 stays.
  const Case cases[] = {
      {2, 1, true, {"desel 0", "desel 1", "sel 1", "finish"}},  // 3: still a click
      {-2, -2, true, {"drag 1 193,238 -23,-8"}},                // 4: a drag from item 1, on the screen
      {4, 0, false, {}},                                        // neither click nor drag
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(At(c.dx, c.dy));
    tagHfcCtrlListParam param = Param();
    param.drag = c.dragFlag ? 1 : 0;
    Make(4, param);
    Select({0, 1});
    owner.lines.clear();
    const tagHfcPoint p = Cell(1);
    Down(p.x, p.y);
    Drag(p.x + c.dx, p.y + c.dy);
    Up(p.x + c.dx, p.y + c.dy);
    EXPECT_EQ(owner.lines, c.expected);
    list.Destroy();
  }
}

// The context event is sent on the press, before the item is selected, and its point is in layer
// coordinates. Over the empty cell the index is -1 and the release adds nothing; over an item the
// normal click sequence follows.
TEST_F(List, ControlClickReportsAContextClickEvenOutsideTheItems) {
  Make(3);
  const tagHfcPoint empty = Cell(3);
  EXPECT_TRUE(Down(empty.x, empty.y, kHfcModControl));
  Up(empty.x, empty.y);
  const tagHfcPoint item = Cell(0);
  Down(item.x, item.y, kHfcModControl);
  Up(item.x, item.y);
  EXPECT_EQ(owner.lines,
            (Journal{"context -1 85,40", "context 0 35,20", "sel 0", "finish", "desel 0", "sel 0", "finish"}));
}

TEST_F(List, RightButtonSelectsAnUnselectedItemAndReportsTheContextOnRelease) {
  Make(4);
  Select({1});
  const tagHfcPoint selected = Cell(1), other = Cell(2);
  // The handler is called directly to see its own result, so the point must be relative to the
  // list: (85, 20) less the list's (10, 10) is (75, 10).
  EXPECT_FALSE(list.OnHfcMouseRButtonDown(Mouse(), selected.x - 10, selected.y - 10, 0));
  EXPECT_EQ(owner.lines, (Journal{"right 75,10"}));  // offered, then left alone
  owner.lines.clear();
  // An unselected item is selected on the press, while the context event waits for the release.
  // The "right" line is relative to the list at 25,30; the context line gives the same point in
  // the layer, 35,40.
  EXPECT_TRUE(RightDown(other.x, other.y));
  RightUp(other.x, other.y);
  EXPECT_EQ(owner.lines, (Journal{"right 25,30", "desel 1", "sel 2", "finish", "context 2 35,40"}));
  EXPECT_EQ(Selection(), (std::vector<int>{2}));
}

// A double click clears and selects the item again before it executes, and sends no "finish" after
// it.
TEST_F(List, DoubleClickExecutesAnEnabledItem) {
  Make(4);
  const tagHfcPoint p = Cell(3);
  Down(p.x, p.y);
  Up(p.x, p.y);
  owner.lines.clear();
  EXPECT_TRUE(DoubleClick(p.x, p.y));
  EXPECT_EQ(owner.lines, (Journal{"desel 3", "sel 3", "exec 3"}));
  list.SetItemEnabled(3, false);
  owner.lines.clear();
  EXPECT_TRUE(DoubleClick(p.x, p.y));
  EXPECT_TRUE(owner.lines.empty());  // a disabled item is neither selected nor executed
  // At y = 100 the point is below the list, which is 40 high, so the handler declines it.
  EXPECT_FALSE(list.OnHfcMouseLButtonDoubleClick(Mouse(), 5, 100, 0));
}

// A step across lines is 2 in this grid: down in row-major order, right in column-major order. A
// target beyond the last item leaves the selection where it was, but the requests are still sent:
// from item 3 of 5, index 5 does not exist, so item 3 is deselected and selected again.
TEST_F(List, KeysMoveTheSelectionThroughTheGrid) {
  struct Case {
    const char* name;
    bool columnMajor, hold;
    int items;
    std::vector<int> before, holds;
    int code;
    Journal expected;
    bool handled;
  };
  const Case cases[] = {
      {"first arrow selects item 0", false, false, 6, {}, {}, 40, {"sel 0", "finish"}, true},
      {"empty list", false, false, 0, {}, {}, 40, {"finish"}, true},
      {"right", false, false, 6, {0}, {}, 39, {"desel 0", "sel 1", "finish"}, true},
      {"left stops at 0", false, false, 6, {0}, {}, 37, {"desel 0", "sel 0", "finish"}, true},
      {"down a line, out of view", false, false, 6, {2}, {}, 40, {"desel 2", "sel 4", "scroll 4", "finish"}, true},
      {"down past the end stays", false, false, 5, {3}, {}, 40, {"desel 3", "sel 3", "finish"}, true},
      {"column-major down is the next item", true, false, 6, {0}, {}, 40, {"desel 0", "sel 1", "finish"}, true},
      {"column-major right is a column on", true, false, 6, {1}, {}, 39, {"desel 1", "sel 3", "finish"}, true},
      {"return executes", false, false, 6, {1}, {}, 13, {"desel 1", "sel 1", "exec 1"}, true},
      {"another key goes to the owner", false, false, 6, {1}, {}, 65, {"key 1 65 7"}, false},
      {"another key without a selection", false, false, 6, {}, {}, 65, {"key -1 65 7"}, false},
      {"hold: first held item", false, true, 6, {}, {1, 3}, 40, {"sel 1", "finish"}, true},
      {"hold: next held item", false, true, 6, {1}, {1, 3}, 40, {"desel 1", "sel 3", "finish"}, true},
      {"hold: nothing further", false, true, 6, {3}, {1, 3}, 40, {}, true},
      {"hold: no held items", false, true, 6, {}, {}, 38, {}, true},
      {"hold: sideways is the owner's", false, true, 6, {1}, {1, 3}, 39, {"key 1 39 7"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tagHfcCtrlListParam param = Param();
    param.columnMajor = c.columnMajor ? 1 : 0;
    Make(c.items, param);
    list.SetHoldEnabled(c.hold);
    for (int i : c.holds) list.GetItem(i)->SetHold(true);
    Select(c.before);
    // The key is given to the key singleton and not to the list, so the list must have the focus
    // to receive it.
    ASSERT_TRUE(list.SetKeyFocus());
    owner.lines.clear();
    EXPECT_EQ(CHfcKey::sm_pInstance->OnKeyChar(c.code, 7), c.handled);
    EXPECT_EQ(owner.lines, c.expected);
    list.Destroy();
  }
}

// The owner deletes an item while the list is walking its items. The walk must not touch the item
// after the request, nor rely on the old count or old indexes: deleting item 1 moves items 2 and 3
// down to 1 and 2.
TEST_F(List, ClearingASelectionSurvivesAnOwnerThatDeletesItems) {
  Make(4);
  Select({1, 3});
  owner.deleteOnDeselect = true;
  list.ClearItemSelected();
  EXPECT_EQ(owner.lines, (Journal{"desel 1", "desel 2"}));  // item 3 had moved to 2
  EXPECT_EQ(list.GetNumItems(), 2);
  EXPECT_EQ(list.GetNumSelectedItems(), 0);
}

// The line count is items divided by columns, rounded up: 7 items at 2 a line give 4 lines.
// Rounding down would give 3 and leave item 6 out of reach.
TEST_F(List, LinesRoundUpSoTheLastItemCanBeShown) {
  struct Case {
    int items, columns, rows, lines;
  };
  // Row-major: a line is a row of `columns` items.
  for (Case c : {Case{7, 2, 1, 4}, Case{4, 3, 1, 2}, Case{6, 3, 1, 2}, Case{0, 3, 1, 0}, Case{1, 3, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.items) + " items, " + std::to_string(c.columns) + " a line");
    Make(c.items, Param(c.columns, c.rows));
    EXPECT_EQ(list.GetNumLines(), c.lines);
    // The current line is clamped to the last line, 3 for 7 items at 2 a line, and to 0 when the
    // list is empty and there is no last line.
    list.SetCurrentLine(99);
    EXPECT_EQ(list.GetCurrentLine(), std::max(0, c.lines - 1));
    if (c.items > 0) {
      EXPECT_NE(list.IndexToViewIndex(c.items - 1), -1);  // the last item is in view
    }
    list.SetCurrentLine(-5);
    EXPECT_EQ(list.GetCurrentLine(), 0);
    list.Destroy();
  }
}

TEST_F(List, AutoScrollAndTheNeedToScroll) {
  Make(25, Param(5, 4));  // 5 a line, 4 lines in view
  list.AutoScroll(23, CHfcCtrlList::kScrollPage);
  EXPECT_EQ(list.GetCurrentLine(), 4);
  list.SetCurrentLine(0);
  list.AutoScroll(23, CHfcCtrlList::kScrollMinimal);
  EXPECT_EQ(list.GetCurrentLine(), 1);
  list.AutoScroll(2, CHfcCtrlList::kScrollMinimal);
  EXPECT_EQ(list.GetCurrentLine(), 0);
  list.AutoScroll(23, 7);  // an unknown mode scrolls nothing
  EXPECT_EQ(list.GetCurrentLine(), 0);
  EXPECT_TRUE(list.CheckNeedScroll(20));
  EXPECT_FALSE(list.CheckNeedScroll(19));
  EXPECT_EQ(list.PointToIndex(10, 25), 5);  // second row, first column
  // The same point now yields an index one line higher, 5 + 5 = 10, because the hit test adds the
  // items scrolled out above.
  list.SetCurrentLine(1);
  EXPECT_EQ(list.PointToIndex(10, 25), 10);
  // Five columns of 50 cover x from 0 to 249, so 250 is the first position outside.
  EXPECT_EQ(list.PointToIndex(250, 15), -1);  // beside the grid
}

TEST_F(List, ItemsKeepTheirNumbersThroughInsertionsMovesAndDeletions) {
  Make(0);
  // Besides joining the captions, each call checks that every item's stored index equals its
  // position, so a missed renumbering fails after the step that caused it.
  auto captions = [this] {
    std::string out;
    for (int i = 0; i < list.GetNumItems(); ++i) {
      EXPECT_EQ(list.GetItem(i)->GetIndex(), i);
      out += list.GetItem(i)->GetCaption();
    }
    return out;
  };
  for (const char* c : {"a", "b", "c"}) list.AddItem()->SetCaption(c);
  list.InsertItem(1)->SetCaption("x");
  list.InsertItem(4)->SetCaption("y");   // at the count: appends
  list.InsertItem(99)->SetCaption("z");  // beyond: appends
  EXPECT_EQ(list.InsertItem(-1), nullptr);
  EXPECT_EQ(captions(), "axbcyz");
  // The first argument is the destination and the second the source: "x" leaves index 1 and
  // arrives at 4, and the items between move down by one. Swapped arguments would move "y" forward
  // instead and give "ayxbcz".
  EXPECT_TRUE(list.MoveItem(4, 1));
  EXPECT_EQ(captions(), "abcyxz");
  EXPECT_TRUE(list.MoveItem(0, 5));
  EXPECT_EQ(captions(), "zabcyx");
  // The destination must be an existing index. With six items, 6 is refused, although InsertItem
  // accepts the count as an append.
  EXPECT_FALSE(list.MoveItem(6, 0));
  EXPECT_TRUE(list.DeleteItem(2));
  EXPECT_FALSE(list.DeleteItem(5));
  EXPECT_EQ(captions(), "zacyx");
  list.ClearItems();
  EXPECT_EQ(list.GetNumItems(), 0);
  EXPECT_EQ(list.GetItem(0), nullptr);
}

// A failed growth must return null before it disturbs an item: count, order and captions are
// checked after both a failed append and a failed insertion at the front.
TEST_F(List, AFailedTableGrowthKeepsTheItemsAndTheMaximumHolds) {
  tagHfcCtrlListParam param = Param();
  param.maxItems = 3;
  Make(2, param);
  list.starve = true;
  EXPECT_EQ(list.AddItem(), nullptr);
  EXPECT_EQ(list.InsertItem(0), nullptr);
  ASSERT_EQ(list.GetNumItems(), 2);
  EXPECT_STREQ(list.GetItem(0)->GetCaption(), "A");
  EXPECT_STREQ(list.GetItem(1)->GetCaption(), "B");
  list.starve = false;
  EXPECT_NE(list.AddItem(), nullptr);
  EXPECT_EQ(list.AddItem(), nullptr);  // the maximum
  EXPECT_EQ(list.GetMaxIntValue(), 3);
  // A table that cannot shrink after a deletion keeps the remaining items.
  list.starveShrink = true;
  // The deletion succeeds even though the table keeps its old size. The remaining items still move
  // down and take new numbers, so "B" becomes item 0.
  EXPECT_TRUE(list.DeleteItem(0));
  ASSERT_EQ(list.GetNumItems(), 2);
  EXPECT_STREQ(list.GetItem(0)->GetCaption(), "B");
  EXPECT_EQ(list.GetItem(1)->GetIndex(), 1);
}

// The new caption is compared after it has been cut, so setting the same long text again does not
// mark the item dirty. Setting a state it already has does not either.
TEST_F(List, CaptionsAreCutTo256CharactersAndCopiedTerminated) {
  CHfcCtrlListItem item;
  item.SetDirty(false);
  const std::string longCaption(300, 'q');
  item.SetCaption(longCaption.c_str());
  EXPECT_TRUE(item.IsDirty());
  EXPECT_EQ(std::string(item.GetCaption()).size(), 256u);
  item.SetDirty(false);
  item.SetCaption(longCaption.c_str());  // the first 256 characters are the same
  EXPECT_FALSE(item.IsDirty());
  // The buffer is filled without a terminator, so the comparison depends on the copy writing its
  // own: size 4 leaves room for three characters and the zero.
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_STREQ(item.GetCaption(small, 4), "qqq");
  item.SetSelected(false);
  EXPECT_FALSE(item.IsDirty());
}

TEST_F(List, CreateNeedsAFontAPositiveSizeAndAGrid) {
  CHfcCtrlList bare;
  EXPECT_FALSE(bare.Create(nullptr, 1, 2));
  // The unary plus turns each lambda into a plain function pointer. Without it the lambdas would
  // have different types and could not share one initializer list.
  for (auto change :
       {+[](tagHfcCtrlListParam& p) { p.fontBmp = nullptr; }, +[](tagHfcCtrlListParam& p) { p.width = 0; },
        +[](tagHfcCtrlListParam& p) { p.height = -1; }, +[](tagHfcCtrlListParam& p) { p.columns = 0; }}) {
    tagHfcCtrlListParam param = Param();
    change(param);
    EXPECT_FALSE(bare.Create(&param, 1, 2));
    EXPECT_FALSE(bare.IsCreated());
  }
  tagHfcCtrlListParam param = Param();
  ASSERT_TRUE(bare.Create(&param, 1, 2));
  // The glyph height comes from the bitmap: 512 rows over 128 characters give 4. The caption
  // offset is half the cell height less half a glyph less the margin, 10 - 2 - 1 = 7.
  EXPECT_EQ(bare.GetParam().glyphWidth, 4);
  EXPECT_EQ(bare.GetParam().glyphHeight, 4);
  EXPECT_EQ(bare.GetParam().textY, 10 - 2 - 1);
  bare.Destroy();
  EXPECT_EQ(bare.GetParam().columns, 0);  // back to the default record
  EXPECT_EQ(bare.GetParam().columnMajor, 1);
}

// --- Drawing ------------------------------------------------------------------------------------

TEST_F(List, FewDirtyItemsRepaintTheirCellsAloneAndManyRepaintTheWhole) {
  Make(6, Param(2, 3));  // six cells, all dirty: one full repaint, one copy of the whole list
  list.Update(false, true);
  EXPECT_FALSE(list.IsPartialRedraw());
  ASSERT_EQ(window->updates.size(), 1u);
  // The list at (10, 10) in a layer at (10, 20).
  EXPECT_EQ((std::vector<int>{window->updates[0].left, window->updates[0].top, window->updates[0].right,
                              window->updates[0].bottom}),
            (std::vector<int>{20, 30, 120, 90}));
  // One selection change: its cell alone, copied on its own.
  window->updates.clear();
  // Item 3 is in the second row and second column, so its cell starts 50 right of and 20 below the
  // list's window corner (20, 30), at (70, 50).
  list.SetItemSelected(3, true);
  list.Update(false, true);
  EXPECT_TRUE(list.IsPartialRedraw());
  ASSERT_EQ(window->updates.size(), 1u);
  EXPECT_EQ((std::vector<int>{window->updates[0].left, window->updates[0].top, window->updates[0].right,
                              window->updates[0].bottom}),
            (std::vector<int>{70, 50, 120, 70}));
  // Scrolling marks every item dirty.
  list.AddItem();
  list.AddItem();
  list.SetCurrentLine(1);
  list.Update(false, true);
  EXPECT_FALSE(list.IsPartialRedraw());
}

// Each extra font is a single flat colour, so one pixel inside a caption tells which font was
// used.
TEST_F(List, CellsShowTheirMarks) {
  CHfcBmp selectedFont, disabledFont;
  selectedFont.Create(4, 4 * 128);
  disabledFont.Create(4, 4 * 128);
  {
    CHfcOffscreenContext fill(&selectedFont);
    fill.SetBrushColor(0xFF0A0A0Au);
    fill.FillRect(0, 0, 4, 4 * 128);
    CHfcOffscreenContext grey(&disabledFont);
    grey.SetBrushColor(0xFF808080u);
    grey.FillRect(0, 0, 4, 4 * 128);
  }
  tagHfcCtrlListParam param = Param();
  param.selectedFontBmp = &selectedFont;
  param.disabledFontBmp = &disabledFont;
  Make(4, param);
  list.SetItemSelected(0, true);
  list.GetItem(1)->SetHold(true);
  list.SetItemDropTarget(2, true);
  list.SetItemSelected(3, true);
  // Item 3 is both selected and disabled. The two marks combine: the selection colour fills the
  // cell, while the caption comes from the disabled font and not from the selected one.
  list.SetItemEnabled(3, false);
  list.Update(true, false);
  // Captions are one glyph, centred: x = 48 / 2 - 2 from the inner area at 1; y = 1 + 7.
  const int gx = 1 + 22, gy = 1 + 7;
  struct Probe {
    int cell, x, y;
    uint32_t color;
  };
  // Probe positions are relative to the cell. The drop mark is a frame: cell 2 has its colour at x
  // = 1 and is clear at x = 3. Position (0, 0) lies in the 1 pixel margin and stays clear even in
  // a selected cell.
  for (Probe p : {Probe{0, 3, 3, kSelect}, Probe{0, gx, gy, 0xFF0A0A0Au}, Probe{1, 3, 3, kHold},
                  Probe{1, gx, gy, 0xFF000000u | 'B'}, Probe{2, 1, 5, kDrop}, Probe{2, 3, 5, 0u},
                  Probe{3, 3, 3, kSelect}, Probe{3, gx, gy, 0xFF808080u}, Probe{0, 0, 0, 0u}}) {
    const int left = 10 + 50 * (p.cell % 2), top = 10 + 20 * (p.cell / 2);
    EXPECT_EQ(Cleared(BackPixel(left + p.x, top + p.y)), p.color) << "cell " << p.cell << " at " << At(p.x, p.y);
  }
  EXPECT_EQ(list.GetDropTargetItemIndex(), 2);
  // At most one item is the drop target, so marking item 1 also unmarks item 2.
  list.SetItemDropTarget(1, true);
  EXPECT_EQ(list.GetDropTargetItemIndex(), 1);
  EXPECT_FALSE(list.GetItemDropTarget(2));
}

TEST_F(List, APartialRedrawErasesCellsThatLostTheirItemAndRestoresTheirBackground) {
  auto back = MakeFilled(200, 100, 0xFF203040u);
  tagHfcCtrlListParam param = Param();
  param.backBmp = back.get();
  Make(4, param);
  list.SetItemSelected(1, true);
  list.Update(true, false);
  EXPECT_EQ(BackPixel(10 + 50 + 3, 10 + 3), kSelect);
  // Deleting the last item moves no other, so two cells change, this one and item 1's, few enough
  // for a partial redraw. The vacated cell has no item left to paint it and must be erased
  // separately.
  list.DeleteItem(3);
  list.SetItemSelected(1, false);
  list.Update(false, false);
  EXPECT_TRUE(list.IsPartialRedraw());
  EXPECT_EQ(BackPixel(10 + 50 + 3, 10 + 3), 0xFF203040u);        // deselected: background again
  EXPECT_EQ(BackPixel(10 + 50 + 23, 10 + 20 + 8), 0xFF203040u);  // item 3's caption is gone
}

// With no background to copy, the old selection colour must be wiped before the cell is painted.
// Otherwise an unselected cell, which fills nothing, would keep it.
TEST_F(List, ADeselectedCellWithoutABackBitmapIsCleared) {
  Make(4);
  list.SetItemSelected(0, true);
  list.Update(true, false);
  ASSERT_EQ(BackPixel(10 + 3, 10 + 3), kSelect);
  list.SetItemSelected(0, false);
  list.Update(false, false);
  EXPECT_EQ(Cleared(BackPixel(10 + 3, 10 + 3)), 0u);
}

// Item 2 is selected, yet its image shows the hold colour in place of the selection colour. The
// image is one cell in size, so the cell's corner falls on (0, 0).
TEST_F(List, DragImageIsTheItemWithAHoldMark) {
  Make(4);
  list.SetItemSelected(2, true);
  CHfcOffscreenContext image(50, 20);
  list.DrawDragImage(&image, 2);
  EXPECT_EQ(image.GetBmp()->GetPixel(3, 3), kHold);
  EXPECT_EQ(image.GetBmp()->GetPixel(1 + 22, 1 + 7), 0xFF000000u | 'C');
  EXPECT_TRUE(list.GetItemSelected(2));  // the item itself is untouched
}

}  // namespace

namespace {

// A list with its own cell look, as the editor's list paints: selected cells in one colour,
// the rest in another.
class PaintedList : public CHfcCtrlList {
public:
  using CHfcCtrlList::DrawCell;
  // The context's origin is the cell's corner: filling from (0, 0) for item 1 colours the layer
  // from (60, 10). The margins are painted too, which is why the test can probe the corner pixels.
  void DrawCell(CHfcOffscreenContext* context, CHfcCtrlListItem* item, int, int width, int height) override {
    context->SetBrushColor(item->IsSelected() ? 0xFF111111u : 0xFF222222u);
    context->FillRect(0, 0, width, height);
  }
};

// Overriding the cell painter changes the pixels alone. The journal is the same as for a plain
// click on the stock list, and the painter is not called for the empty fourth cell.
TEST_F(List, ADerivedPainterKeepsTheListsBehaviour) {
  PaintedList painted;
  tagHfcCtrlListParam param = Param();
  ASSERT_TRUE(painted.Create(&param, 1, 2));
  for (int i = 0; i < 3; ++i) painted.AddItem();
  painted.m_pListener = &owner;
  layer->AddControl(&painted, false);
  painted.Show(true);
  const tagHfcPoint p = Cell(1);
  Down(p.x, p.y);
  Up(p.x, p.y);
  EXPECT_EQ(owner.lines, (Journal{"sel 1", "finish", "desel 1", "sel 1", "finish"}));
  painted.Update(false, false);
  EXPECT_EQ(BackPixel(10 + 50, 10), 0xFF111111u);
  EXPECT_EQ(BackPixel(10, 10), 0xFF222222u);
  EXPECT_EQ(Cleared(BackPixel(10 + 50, 10 + 20)), 0u);  // no fourth item
}

}  // namespace
