// Our pop-up menu window, driven through the window system: on the headless screen (label gui)
// and on an X server with XTest input (label x11, J7_WINDOW_BACKEND=x11).

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <memory>

#include "gui/menus/CHfcPanel.h"
#include "gui/menus/CHfcPopupMenu.h"
#include "gui/menus/CHfcPopupMenuWindow.h"
#include "gui/CHfcDrawContext.h"
#include "menus/ModalScript.h"

namespace {

// The window the menu pops up from; it records the presses that reach it.
class HostPanel : public CHfcPanel {
public:
  int OnSystemMouse(const tagHfcMouseEvent& event) override {
    if (event.kind == EHfcMouseKind::kDown) ++presses;
    return kHfcEventHandled;
  }
  int presses = 0;

protected:
  void Paint(CHfcDrawContext& dc) override {
    dc.SetBrushColor(0xFF406080);
    dc.FillRect(0, 0, GetWidth(), GetHeight());
  }
};

class PopupMenuWindow : public ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    if (!m_driver) return;
    m_previous = HfcSetPopupMenuPresenter(&m_presenter);
    ASSERT_TRUE(m_host.CreateTopLevel("host", 100, 100, 320, 240));
    m_host.Show();
    ASSERT_TRUE(m_driver->Pump([&] { return m_host.IsOnScreen(); }));

    m_menu.Create(0, false);
    m_menu.InsertItem(0, 101, "One", 0);
    m_menu.InsertItem(1, 0, "", CHfcPopupMenu::kItemSeparator);
    m_menu.InsertItem(2, 103, "Three (disabled)", CHfcPopupMenu::kItemDisabled);
    m_menu.InsertItem(3, 104, "Four", 0);
    m_menu.InsertItem(4, 105, "More", 0);
    m_menu.CheckItem(3, true);
    m_sub.Create(9, false);
    m_sub.InsertItem(0, 201, "Deeper A", 0);
    m_sub.InsertItem(1, 202, "Deeper B", 0);
    m_menu.SetSubMenu(4, &m_sub);
  }
  void TearDown() override {
    if (!m_driver) return;
    HfcSetPopupMenuPresenter(m_previous);
    m_host.DestroyWindow();
    ModalWindowTest::TearDown();
  }

  // Top of a row of m_menu in its window.
  static int RowTop(int position) {
    const int heights[] = {CHfcPopupMenuWindow::ItemHeight(), CHfcPopupMenuWindow::kSeparatorHeight,
                           CHfcPopupMenuWindow::ItemHeight(), CHfcPopupMenuWindow::ItemHeight()};
    int top = CHfcPopupMenuWindow::kBorder;
    for (int p = 0; p < position; ++p) top += heights[p];
    return top;
  }
  tagHfcRect MenuRect(int level) {
    tagHfcRect rect{0, 0, 0, 0};
    if (IHfcSystemWindow* window = m_presenter.GetOpenWindow(level)) window->GetScreenRect(&rect);
    return rect;
  }
  // The screen point in the middle of a row of the open menu at level.
  tagHfcPoint RowCentre(int level, int position) {
    const tagHfcRect rect = MenuRect(level);
    return {rect.left + 20, rect.top + RowTop(position) + CHfcPopupMenuWindow::ItemHeight() / 2};
  }
  // On the screen, and (the menu) holding the input, so that synthetic input reaches it.
  bool MenuShown(int level = 0) {
    IHfcSystemWindow* window = m_presenter.GetOpenWindow(level);
    return window && window->IsOnScreen() && m_presenter.IsHoldingInput();
  }
  tagHfcPoint Anchor(int x, int y) {
    tagHfcPoint point{x, y};
    m_host.GetSystemWindow()->LocalToScreen(&point);
    return point;
  }

  CHfcPopupMenuWindow m_presenter;
  IHfcPopupMenuPresenter* m_previous = nullptr;
  HostPanel m_host;
  CHfcPopupMenu m_menu;
  CHfcPopupMenu m_sub;
};

TEST_F(PopupMenuWindow, OpensAlignedToTheAnchorAndAClickReturnsTheItemsId) {
  const tagHfcPoint anchor = Anchor(40, 60);
  tagHfcRect opened{};
  int ticks = 0;
  const RunLoop::TimerId timer = m_loop.AddTimer(std::chrono::milliseconds(2), [&] { ++ticks; });
  ModalScript script(m_loop, *m_driver);
  script.Then(
      [&] {
        opened = MenuRect(0);
        SaveScreenshot(*m_driver, m_presenter.GetOpenWindow(0), opened.right - opened.left, opened.bottom - opened.top,
                       "popup_menu_open");
        const tagHfcPoint four = RowCentre(0, 3);
        script.Click(four.x, four.y);
      },
      [&] { return MenuShown() && ticks > 3; });
  script.Start();
  // Item 4 ("Four", 1-based) is placed at the anchor; screen coordinates without a window.
  EXPECT_EQ(m_menu.TrackPopupById(anchor.x, anchor.y, nullptr, 4), 104);
  script.Stop();
  m_loop.RemoveTimer(timer);
  EXPECT_FALSE(script.TimedOut());
  EXPECT_EQ(opened.left, anchor.x);
  EXPECT_EQ(opened.top, anchor.y - RowTop(3));
  EXPECT_EQ(m_presenter.GetOpenCount(), 0);  // the menu is gone
  EXPECT_EQ(m_host.presses, 0);              // and the click was the menu's only
}

TEST_F(PopupMenuWindow, CancelsAndChoicesByMouseAndKeys) {
  struct Row {
    const char* what;
    int expected;  // TrackPopup: the position, -1 for a cancel
  };
  const Row rows[] = {
      {"press outside every window", -1},
      {"press on the host window", -1},
      {"escape", -1},
      {"disabled item, then escape", -1},
      {"down, return", 0},  // from "Four" at the anchor, past "More", around to "One"
      {"submenu by pointer", (9 << 16 | 2) - 1},
  };
  const bool headless = std::string(m_driver->System()->GetName()) == "headless";
  for (const Row& row : rows) {
    const std::string what = row.what;
    // The headless screen has nothing outside our windows to press on.
    if (headless && what == "press outside every window") continue;
    ModalScript script(m_loop, *m_driver);
    script.Then(
        [&] {
          if (what == "press outside every window") {
            script.Click(700, 600);
          } else if (what == "press on the host window") {
            const tagHfcPoint inHost = Anchor(300, 220);
            script.Click(inHost.x, inHost.y);
          } else if (what == "escape") {
            script.Stroke(XK_Escape);
          } else if (what == "disabled item, then escape") {
            const tagHfcPoint three = RowCentre(0, 2);
            script.Click(three.x, three.y);
            script.Then([&] { script.Stroke(XK_Escape); }, [&] { return MenuShown(); });
          } else if (what == "down, return") {
            script.Stroke(XK_Down);
            script.Stroke(XK_Down);
            script.Stroke(XK_Return);
          } else {
            const tagHfcPoint more = RowCentre(0, 4);
            m_driver->Move(more.x, more.y);
            m_driver->Move(more.x + 1, more.y);
            script.Then(
                [&] {
                  const tagHfcPoint deeper = RowCentre(1, 1);
                  const tagHfcRect sub = MenuRect(1);
                  SaveScreenshot(*m_driver, m_presenter.GetOpenWindow(1), sub.right - sub.left, sub.bottom - sub.top,
                                 "popup_submenu_open");
                  m_driver->Move(deeper.x, deeper.y);
                  script.Click(deeper.x, deeper.y);
                },
                [&] { return MenuShown(1); });
          }
        },
        [&] { return MenuShown(); });
    script.Start();
    const tagHfcPoint anchor = Anchor(20, 30);
    EXPECT_EQ(m_menu.TrackPopup(anchor.x, anchor.y, static_cast<void*>(nullptr), 3), row.expected) << what;
    script.Stop();
    EXPECT_FALSE(script.TimedOut()) << what;
    EXPECT_TRUE(script.Finished()) << what;
    // A release still on its way must not reach the next tracking.
    script.Settle();
  }
  EXPECT_EQ(m_host.presses, 0);
}

TEST_F(PopupMenuWindow, TheQuickReleaseOfTheOpeningClickLeavesTheMenuUp) {
  // The press that opens the menu (a drop-down list opens on the press) is still down.
  const tagHfcPoint anchor = Anchor(60, 80);
  m_driver->Move(anchor.x, anchor.y);
  m_driver->Button(1, true);
  ASSERT_TRUE(m_driver->Pump([&] { return m_host.presses == 1; }));
  int open = 0;
  ModalScript script(m_loop, *m_driver);
  script.Then([&] { m_driver->Button(1, false); }, [&] { return MenuShown(); });
  int waited = 0;
  script.Then(
      [&] {
        open = m_presenter.GetOpenCount();
        const tagHfcPoint one = RowCentre(0, 0);
        script.Click(one.x, one.y);
      },
      [&] { return ++waited > 20; });
  script.Start();
  EXPECT_EQ(m_menu.TrackPopupById(anchor.x, anchor.y, nullptr, 4), 101);
  script.Stop();
  EXPECT_FALSE(script.TimedOut());
  EXPECT_EQ(open, 1);  // the release over "Four", where it opened, chose nothing
}

TEST_F(PopupMenuWindow, StaysOnTheScreen) {
  int screenWidth = 0, screenHeight = 0;
  m_driver->System()->GetScreenSize(&screenWidth, &screenHeight);
  tagHfcRect opened{};
  ModalScript script(m_loop, *m_driver);
  script.Then(
      [&] {
        opened = MenuRect(0);
        script.Stroke(XK_Escape);
      },
      [&] { return MenuShown(); });
  script.Start();
  EXPECT_EQ(m_menu.TrackPopupById(screenWidth - 5, screenHeight - 5, nullptr, 1), 0);
  script.Stop();
  EXPECT_GT(opened.right, opened.left);
  EXPECT_LE(opened.right, screenWidth);
  EXPECT_LE(opened.bottom, screenHeight);
  EXPECT_GE(opened.left, 0);
}

}  // namespace
