// The pop-up menu's items and its tracking contract, answered by the scripted presenter.

#include <gtest/gtest.h>

#include "gui/menus/CHfcPopupMenu.h"
#include "gui/menus/CHfcPopupMenuScripted.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/HfcWindowSystemHeadless.h"
#include "platform/RunLoop.h"

namespace {

// Checks the pop-up menu's list of items and what its tracking calls return, with a scripted
// presenter standing in for a menu on the screen. The item tests work on a bare menu, while the
// tracking fixture installs the presenter, and a test queues a choice before the call that is to
// answer with it. Tracking by id gives the item's id or 0, and tracking by position gives a
// position from 0 or -1 when nothing is chosen. The presenter is shared by the whole process, so
// the previous one is put back afterwards.
std::string Text(const CHfcPopupMenu& menu, int position) {
  char buffer[64] = {};
  return menu.GetItemText(position, buffer, sizeof buffer) ? buffer : "<none>";
}

TEST(PopupMenuItems, InsertPlacesByPositionAndKeepsFlags) {
  CHfcPopupMenu menu;
  ASSERT_TRUE(menu.Create(0, false));
  EXPECT_FALSE(menu.Create(0, false));  // one menu per object until Destroy
  ASSERT_TRUE(menu.InsertItem(0, 10, "B", 0));
  ASSERT_TRUE(menu.InsertItem(1, 11, "-", CHfcPopupMenu::kItemSeparator));
  ASSERT_TRUE(menu.InsertItem(2, 12, "C (off)", CHfcPopupMenu::kItemDisabled));
  // Inserting at 0 moves the others down, giving A, B, separator, C. Position 4 then equals the
  // count, so D goes last, and 99 is treated the same way for E.
  ASSERT_TRUE(menu.InsertItem(0, 9, "A", 0));    // becomes the first
  ASSERT_TRUE(menu.InsertItem(4, 13, "D", 0));   // appends
  ASSERT_TRUE(menu.InsertItem(99, 14, "E", 0));  // past the end appends too
  EXPECT_FALSE(menu.InsertItem(-1, 15, "X", 0));
  EXPECT_FALSE(menu.InsertItem(0, 15, nullptr, 0));
  // The two refused inserts left nothing behind: six items, not eight.
  ASSERT_EQ(menu.GetNumItems(), 6);

  struct Row {
    int position;
    const char* text;
    int id;
    bool enabled;
  };
  // The separator was inserted with the text "-" but gives none back, while it keeps its id, 11.
  const Row rows[] = {{0, "A", 9, true},         {1, "B", 10, true}, {2, "<none>", 11, false},
                      {3, "C (off)", 12, false}, {4, "D", 13, true}, {5, "E", 14, true}};
  for (const Row& row : rows) {
    EXPECT_EQ(Text(menu, row.position), row.text) << row.position;
    EXPECT_EQ(menu.GetItemId(row.position), row.id) << row.position;
    EXPECT_EQ(menu.IsItemEnabled(row.position), row.enabled) << row.position;
  }
  // An id of 0 stands for no such item, so a real item with id 0 cannot be told from a missing one
  // by this call.
  EXPECT_EQ(menu.GetItemId(6), 0);
  EXPECT_EQ(menu.GetItemId(-1), 0);
  // A separator cannot be enabled.
  menu.EnableAllItems(true);
  EXPECT_FALSE(menu.IsItemEnabled(2));
  // Position 3 was inserted disabled, so this shows that enabling all items reached the ordinary
  // ones.
  EXPECT_TRUE(menu.IsItemEnabled(3));

  char small[2];
  EXPECT_FALSE(menu.GetItemText(3, small, sizeof small));  // "C (off)" does not fit
  EXPECT_TRUE(menu.RenameItem(0, "a"));
  EXPECT_EQ(Text(menu, 0), "a");
  EXPECT_TRUE(menu.CheckItem(1, true));
  EXPECT_TRUE(menu.IsItemChecked(1));
  menu.CheckAllItems(false);
  EXPECT_FALSE(menu.IsItemChecked(1));
  EXPECT_TRUE(menu.SetItemId(0, 77));
  EXPECT_EQ(menu.GetItemId(0), 77);
  EXPECT_TRUE(menu.DeleteItem(0));
  EXPECT_EQ(Text(menu, 0), "B");
  // Deleting the first item left five, at positions 0 to 4, so position 5 is now past the end.
  EXPECT_FALSE(menu.DeleteItem(5));
  EXPECT_FALSE(menu.SetSubMenu(0, &menu));  // a menu never opens inside itself
  EXPECT_EQ(menu.GetSubMenu(0), nullptr);

  EXPECT_TRUE(menu.Destroy());
  EXPECT_FALSE(menu.Destroy());
  EXPECT_TRUE(menu.Create(5, false));
}

TEST(PopupMenuItems, WithoutAMenuEverythingFails) {
  CHfcPopupMenu menu;
  EXPECT_FALSE(menu.InsertItem(0, 1, "A", 0));
  EXPECT_FALSE(menu.DeleteItem(0));
  EXPECT_FALSE(menu.RenameItem(0, "A"));
  EXPECT_FALSE(menu.EnableItem(0, true));
  EXPECT_FALSE(menu.CheckItem(0, true));
  EXPECT_FALSE(menu.IsItemEnabled(0));
  EXPECT_EQ(menu.GetItemId(0), 0);
  EXPECT_EQ(menu.GetNumItems(), 0);
  EXPECT_EQ(menu.TrackPopupById(0, 0, nullptr, 0), 0);
  // The casts choose between the two overloads, since a bare nullptr would fit both. Without a
  // menu the result is 0, whereas a created menu from which nothing is chosen gives -1.
  EXPECT_EQ(menu.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), 0), 0);
  EXPECT_EQ(menu.TrackPopup(0, 0, static_cast<void*>(nullptr), 0), 0);
}

// Gives each tracking test the same four rows: two items that can be chosen, with a separator and
// a disabled item between them. The ids differ from the positions, so a result shows which of the
// two was returned.
class PopupTracking : public ::testing::Test {
protected:
  void SetUp() override {
    m_previous = HfcSetPopupMenuPresenter(&m_script);
    ASSERT_TRUE(m_menu.Create(0, false));
    m_menu.InsertItem(0, 101, "One", 0);
    // The separator has an empty text here, yet the presenter records it as "-".
    m_menu.InsertItem(1, 0, "", CHfcPopupMenu::kItemSeparator);
    m_menu.InsertItem(2, 103, "Three", CHfcPopupMenu::kItemDisabled);
    m_menu.InsertItem(3, 104, "Four", 0);
    m_menu.CheckItem(3, true);
  }
  // The script is a member of the fixture and goes away with it, so it must not stay installed.
  void TearDown() override { HfcSetPopupMenuPresenter(m_previous); }

  CHfcPopupMenuScripted m_script;
  IHfcPopupMenuPresenter* m_previous = nullptr;
  CHfcPopupMenu m_menu;
};

TEST_F(PopupTracking, ChoicesAndCancelsByEachForm) {
  struct Row {
    int position;    // scripted choice, -1 cancel
    int byId;        // TrackPopupById
    int byPosition;  // TrackPopup
  };
  // Position 3 gives id 104 by id and 3 by position. Position 9 is past the last item and counts
  // as nothing chosen, like a cancel.
  const Row rows[] = {
      {0, 101, 0}, {3, 104, 3}, {-1, 0, -1}, {1, 0, -1},  // a separator cannot be chosen
      {2, 0, -1},                                         // nor a disabled item
      {9, 0, -1},
  };
  for (const Row& row : rows) {
    // Every tracking call gets its own queued choice, so the three forms are compared on the same
    // answer.
    m_script.QueueChoice(row.position);
    EXPECT_EQ(m_menu.TrackPopupById(10, 20, nullptr, 0), row.byId) << row.position;
    m_script.QueueChoice(row.position);
    EXPECT_EQ(m_menu.TrackPopup(10, 20, static_cast<CHfcWindow*>(nullptr), 0), row.byPosition) << row.position;
    m_script.QueueChoice(row.position);
    EXPECT_EQ(m_menu.TrackPopup(10, 20, static_cast<void*>(nullptr), 0), row.byPosition) << row.position;
  }
}

TEST_F(PopupTracking, TheAlignedItemAndTheMenuAsShown) {
  // No choice is queued in this test, because only what the presenter was shown matters.
  m_menu.TrackPopupById(30, 40, nullptr, 4);                     // 1-based: "Four"
  m_menu.TrackPopupById(30, 40, nullptr, 0);                     // none
  m_menu.TrackPopup(-5, 70000, static_cast<void*>(nullptr), 2);  // 0-based; the point is 16-bit
  const auto& shown = m_script.GetShown();
  ASSERT_EQ(shown.size(), 3u);
  // Tracking by id counts the aligned item from 1, so 4 becomes position 3, and 0, meaning none,
  // becomes -1.
  EXPECT_EQ(shown[0].alignPosition, 3);
  EXPECT_EQ(shown[1].alignPosition, -1);
  EXPECT_EQ(shown[2].alignPosition, 2);
  EXPECT_EQ(shown[2].x, -5);
  // The conversion to 16 bits wraps: 70000 - 65536 = 4464.
  EXPECT_EQ(shown[2].y, static_cast<int16_t>(70000));
  EXPECT_EQ(shown[0].texts, (std::vector<std::string>{"One", "-", "Three", "Four"}));
  EXPECT_EQ(shown[0].enabled, (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(shown[0].checked, (std::vector<bool>{false, false, false, true}));
}

TEST_F(PopupTracking, ASubmenuChoiceGivesItsIdAndMenuNumber) {
  CHfcPopupMenu sub;
  ASSERT_TRUE(sub.Create(7, false));
  sub.InsertItem(0, 201, "Sub A", 0);
  sub.InsertItem(1, 202, "Sub B", 0);
  ASSERT_TRUE(m_menu.SetSubMenu(0, &sub));
  // The first number is the position in the main menu and the second the position in the submenu,
  // so this picks "Sub B".
  m_script.QueueChoice(0, 1);
  EXPECT_EQ(m_menu.TrackPopupById(0, 0, nullptr, 0), 202);
  // Tracking by position takes one off the whole result: 7 << 16 | 1 is 458753, which gives
  // 458752. The menu number 7 stays in the high half and the low half holds position 0.
  m_script.QueueChoice(0, 0);
  // The presenter's result is the menu's id in the high half and the item in the low one.
  EXPECT_EQ(m_menu.TrackPopup(0, 0, static_cast<void*>(nullptr), 0), (7 << 16 | 1) - 1);
  m_script.QueueChoice(0);  // the submenu's own item chooses nothing
  EXPECT_EQ(m_menu.TrackPopupById(0, 0, nullptr, 0), 0);
}

TEST_F(PopupTracking, TheMouseCaptureIsReleasedForTracking) {
  RunLoop loop;
  CHfcHeadlessWindowSystem system(&loop);
  HfcSetWindowSystem(&system);
  ASSERT_TRUE(CHfcMouse::Initialize(true));
  CHfcMouseListener holder;
  // The capture is taken before tracking, so the null found afterwards shows that tracking itself
  // let it go.
  CHfcMouse::sm_pInstance->SetCapture(&holder, nullptr);
  m_menu.TrackPopupById(0, 0, nullptr, 0);
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
  // The mouse is shut down while the window system it was set up with is still installed.
  CHfcMouse::Uninitialize();
  HfcSetWindowSystem(nullptr);
}

TEST(PopupWithoutPresenter, AnswersNothingChosenAtOnce) {
  // With neither a window system nor a presenter there is nothing to show the menu. Tracking must
  // then return at once, with the same values as a cancel: 0 by id and -1 by position.
  HfcSetWindowSystem(nullptr);
  IHfcPopupMenuPresenter* previous = HfcSetPopupMenuPresenter(nullptr);
  CHfcPopupMenu menu;
  menu.Create(0, false);
  menu.InsertItem(0, 5, "Only", 0);
  EXPECT_EQ(menu.TrackPopupById(0, 0, nullptr, 1), 0);
  EXPECT_EQ(menu.TrackPopup(0, 0, static_cast<void*>(nullptr), 0), -1);
  HfcSetPopupMenuPresenter(previous);
}

}  // namespace
