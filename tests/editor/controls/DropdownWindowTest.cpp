// A drop-down list in a real window opens our pop-up menu window and returns the choice made in
// it: on the headless screen (label gui) and on an X server with XTest input (label x11,
// J7_WINDOW_BACKEND=x11).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "WindowFixtures.h"
#include "editor/controls/XEDropdownList.h"
#include "gui/menus/CHfcPopupMenuWindow.h"
#include "gui/window/CHfcKeyFocus.h"
#include "menus/ModalScript.h"

namespace {

class Choices : public CHfcControlListener {
public:
  void OnHfcCtrlIntValueChanged(CHfcControl*, int value) override { values.push_back(value); }
  std::vector<int> values;
};

class DropdownWindow : public ::testing::Test {
protected:
  void SetUp() override {
    std::string whyNot;
    m_driver = InputDriver::Make(&m_loop, &whyNot);
    if (!m_driver) GTEST_SKIP() << whyNot;
    HfcSetWindowSystem(m_driver->System());
    ASSERT_TRUE(CHfcMouse::Initialize(false));
    ASSERT_TRUE(CHfcKey::Initialize());
    m_previous = HfcSetPopupMenuPresenter(&m_presenter);
    m_systemWindow.reset(m_driver->System()->CreateTopLevel("dropdown", 120, 140, 300, 200));
    m_window.SetSystemWindow(m_systemWindow.get());
    m_systemWindow->SetSink(&m_window);
    m_systemWindow->Show();
    ASSERT_TRUE(m_driver->Pump([&] { return m_systemWindow->IsOnScreen(); }));
    ASSERT_TRUE(m_layer.Create(10, 20, 280, 160, &m_window));
    m_layer.Show(false);

    m_skin = std::make_unique<CHfcBmp>();
    ASSERT_TRUE(m_skin->Create(120, 28));
    SXEDropdownListParam param;
    param.x = 20;
    param.y = 30;
    param.bmp = m_skin.get();
    ASSERT_TRUE(m_list.Create(&param, 1, 2));
    for (const char* item : {"A", "B", "C"}) m_list.AddItem(item, false);
    m_list.SetIntValue(2, false);
    m_list.m_pListener = &m_choices;
    m_layer.AddControl(&m_list, false);
    m_list.Show(false);
  }
  void TearDown() override {
    if (!m_driver) return;
    m_list.Destroy();
    m_layer.Destroy();
    HfcSetPopupMenuPresenter(m_previous);
    m_systemWindow.reset();
    while (CHfcKey::Uninitialize()) {
    }
    while (CHfcMouse::Uninitialize()) {
    }
    HfcSetWindowSystem(nullptr);
  }
  // A window point on the screen.
  tagHfcPoint Screen(int x, int y) {
    tagHfcPoint point{x, y};
    m_systemWindow->LocalToScreen(&point);
    return point;
  }
  tagHfcRect MenuRect() {
    tagHfcRect rect{0, 0, 0, 0};
    if (IHfcSystemWindow* menu = m_presenter.GetOpenWindow(0)) menu->GetScreenRect(&rect);
    return rect;
  }
  // Runs the loop (timers included) until done() or a few seconds have passed.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) m_loop.RunOnce(std::chrono::milliseconds(5));
    return done();
  }
  bool MenuShown() {
    IHfcSystemWindow* menu = m_presenter.GetOpenWindow(0);
    return menu && menu->IsOnScreen();
  }

  RunLoop m_loop;
  std::unique_ptr<InputDriver> m_driver;
  CHfcPopupMenuWindow m_presenter;
  IHfcPopupMenuPresenter* m_previous = nullptr;
  std::unique_ptr<IHfcSystemWindow> m_systemWindow;
  TestWindow m_window;
  Journal m_journal;
  RecordingLayer m_layer{m_journal, "layer"};
  std::unique_ptr<CHfcBmp> m_skin;
  XEDropdownList m_list;
  Choices m_choices;
};

TEST_F(DropdownWindow, APressOpensTheMenuAtTheListAndAClickOnAnItemChoosesIt) {
  // The list's bottom-left corner in the window: layer (10, 20) + list (20, 30 + 14).
  const tagHfcPoint anchor = Screen(30, 64);
  const tagHfcPoint onList = Screen(40, 57);
  tagHfcRect opened{};
  ModalScript script(m_loop, *m_driver);
  // Press on the list; the menu opens while the button is down.
  script.Then([&] {
    m_driver->Move(onList.x, onList.y);
    m_driver->Button(1, true);
  });
  // Let go beside the menu, then click the first item.
  script.Then(
      [&] {
        opened = MenuRect();
        SaveScreenshot(*m_driver, m_presenter.GetOpenWindow(0), opened.right - opened.left, opened.bottom - opened.top,
                       "dropdown_menu_open");
        m_driver->Move(opened.right + 20, opened.top + 2);
        m_driver->Button(1, false);
        const int rowA = opened.top + CHfcPopupMenuWindow::kBorder + CHfcPopupMenuWindow::ItemHeight() / 2;
        script.Click(opened.left + 10, rowA);
      },
      [&] { return MenuShown() && ShowsPainted(*m_driver, m_presenter.GetOpenWindow(0)); });
  script.Start();
  const bool chosen = RunUntil([&] { return !m_choices.values.empty() && m_presenter.GetOpenCount() == 0; });
  script.Stop();
  EXPECT_TRUE(chosen);
  EXPECT_FALSE(script.TimedOut());
  EXPECT_EQ(m_choices.values, (std::vector<int>{0}));
  EXPECT_EQ(m_list.GetIntValue(), 0);
  // B, the second item, was lined up with the anchor.
  EXPECT_EQ(opened.left, anchor.x);
  EXPECT_EQ(opened.top, anchor.y - CHfcPopupMenuWindow::kBorder - CHfcPopupMenuWindow::ItemHeight());
}

}  // namespace
