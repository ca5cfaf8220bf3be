// The multi-document frame and its document windows switching the application's menu bar: on the
// headless screen (label gui) and on an X server (label x11, J7_WINDOW_BACKEND=x11).

#include <gtest/gtest.h>

#include <string>

#include "gui/appframe/CHfcMdiChildWindow.h"
#include "gui/appframe/CHfcMdiFrameWindow.h"
#include "gui/menus/CHfcAppBase.h"
#include "gui/menus/CHfcMenuBar.h"
#include "menus/ModalScript.h"
#include "platform/services/HfcEmbeddedResources.h"

namespace {

const char kFrameBar[] = "menu 1 App \"Application\"\n item 'quit' \"Quit\"\nend\nmenubar 300 Frame\n use 1\nend\n";
const char kSongBar[] = "menu 2 Song \"Song\"\n item 'save' \"Save\"\nend\nmenubar 301 Song\n use 2\nend\n";
const char kKitBar[] = "menu 3 Kit \"Kit\"\n item 'save' \"Save\"\nend\nmenubar 302 Kit\n use 3\nend\n";
const tagHfcEmbeddedResource kResources[] = {
    {"MBAR/300", reinterpret_cast<const unsigned char*>(kFrameBar), sizeof kFrameBar - 1},
    {"MBAR/301", reinterpret_cast<const unsigned char*>(kSongBar), sizeof kSongBar - 1},
    {"MBAR/302", reinterpret_cast<const unsigned char*>(kKitBar), sizeof kKitBar - 1},
};
const bool kRegistered = HfcRegisterEmbeddedResources(kResources, std::size(kResources));

// The title of the installed bar's first menu: which bar is the application's.
std::string CurrentBar() {
  const auto menus = CHfcMenuBar::GetCurrentMenus();
  return menus && !menus->empty() ? menus->front()->GetTitle() : std::string();
}

class MdiWindows : public ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    if (!m_driver) return;
    ASSERT_TRUE(kRegistered);
    ASSERT_TRUE(m_frameBar.Load(300));
    ASSERT_TRUE(m_songBar.Load(301));
    ASSERT_TRUE(m_kitBar.Load(302));
  }
  void TearDown() override {
    if (!m_driver) return;
    CHfcMenuBar::ClearMenuBar();
    ModalWindowTest::TearDown();
  }

  // A shown document window of the frame (deleted when it is destroyed).
  CHfcMdiChildWindow* Document(const char* title, CHfcMenuBar* bar, int x) {
    auto* child = new CHfcMdiChildWindow;
    EXPECT_TRUE(child->Create(title, x, 40, 200, 120, 0, bar, &m_frame));
    child->Show();
    return child;
  }
  bool OnScreen(CHfcMdiChildWindow* child) {
    return m_driver->Pump([child] { return child->GetSystemWindow()->IsOnScreen(); });
  }

  CHfcMenuBar m_frameBar, m_songBar, m_kitBar;
  CHfcMdiFrameWindow m_frame;
};

TEST_F(MdiWindows, TheFrameStandsForTheApplication) {
  CHfcAppBase app;
  m_frame.SetApp(&app);
  ASSERT_TRUE(m_frame.Create(std::string(300, 'F').c_str(), 1, 2, 3, 4, 0, &m_frameBar));
  EXPECT_EQ(std::string(m_frame.GetFrameTitle()), std::string(255, 'F'));
  EXPECT_EQ(CurrentBar(), "Application");
  EXPECT_EQ(m_frame.GetSystemWindow(), nullptr) << "the frame has no window of its own";

  int width = 0, height = 0;
  m_driver->System()->GetScreenSize(&width, &height);
  for (bool client : {false, true}) {
    tagHfcRect rect{9, 9, 9, 9};
    client ? m_frame.GetClientRect(&rect) : m_frame.GetWindowRect(&rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, width);
    EXPECT_EQ(rect.bottom, height);
  }
  m_frame.GetWindowRect(nullptr);
  EXPECT_EQ(m_frame.GetActiveChildWindow(), nullptr);
  EXPECT_FALSE(m_frame.ActivateChildWindow(nullptr));

  // A document window knows its frame and application; a second Create leaves its window alone.
  CHfcMdiChildWindow orphan;
  EXPECT_FALSE(orphan.Create("Orphan", 0, 0, 100, 100, 0, &m_songBar, nullptr));
  EXPECT_EQ(orphan.GetFrame(), nullptr);
  CHfcMdiChildWindow* song = Document(std::string(300, 's').c_str(), &m_songBar, 20);
  EXPECT_EQ(song->GetFrame(), &m_frame);
  EXPECT_EQ(song->GetApp(), &app);
  char title[256];
  ASSERT_TRUE(song->GetTitle(title));
  EXPECT_EQ(std::string(title), std::string(255, 's'));
  IHfcSystemWindow* window = song->GetSystemWindow();
  EXPECT_FALSE(song->Create("Again", 0, 0, 50, 50, 0, &m_kitBar, &m_frame));
  EXPECT_EQ(song->GetSystemWindow(), window);
  EXPECT_EQ(song->GetMenuBar(), &m_songBar);
  EXPECT_EQ(CurrentBar(), "Song");
  EXPECT_TRUE(song->Destroy());
  EXPECT_EQ(CurrentBar(), "Application");

  // Destroying the frame (the application's Quit does) ends the application's loop.
  app.SetMainWindow(&m_frame);
  m_loop.Post([&app] { app.OnCommandFileQuit(); });
  m_loop.Run();
  CHfcAppBase::sm_pInstance = nullptr;
}

TEST_F(MdiWindows, TheDocumentInFrontHasTheMenuBar) {
  ASSERT_TRUE(m_frame.Create("App", 0, 0, 0, 0, 0, &m_frameBar));
  CHfcMdiChildWindow* song = Document("Song", &m_songBar, 20);
  EXPECT_EQ(CurrentBar(), "Song");
  CHfcMdiChildWindow* kit = Document("Kit", &m_kitBar, 260);
  EXPECT_EQ(CurrentBar(), "Kit");
  EXPECT_EQ(m_frame.GetActiveChildWindow(), kit);
  EXPECT_TRUE(m_frame.ActivateChildWindow(song));
  EXPECT_EQ(CurrentBar(), "Song");

  // Hiding the one in front brings the other forward; showing it again activates it.
  EXPECT_TRUE(song->Hide());
  EXPECT_EQ(m_frame.GetActiveChildWindow(), kit);
  EXPECT_EQ(CurrentBar(), "Kit");
  EXPECT_TRUE(song->Show());
  EXPECT_EQ(CurrentBar(), "Song");

  // The system's activation switches too, and a deactivation in favour of another document
  // keeps the document's bar.
  ASSERT_TRUE(OnScreen(song) && OnScreen(kit));
  kit->GetSystemWindow()->SetInputFocus();
  EXPECT_TRUE(m_driver->Pump([] { return CurrentBar() == "Kit"; }));
  EXPECT_EQ(m_frame.GetActiveChildWindow(), kit);
  song->GetSystemWindow()->SetInputFocus();
  EXPECT_TRUE(m_driver->Pump([] { return CurrentBar() == "Song"; }));
  EXPECT_EQ(m_frame.GetActiveChildWindow(), song);

  // Closing one of two leaves the bar of the one that comes to the front; closing the last one
  // brings the frame's bar back.
  m_driver->Close(song->GetSystemWindow());
  EXPECT_TRUE(m_driver->Pump([this, kit] { return m_frame.GetActiveChildWindow() == kit; }));
  EXPECT_EQ(CurrentBar(), "Kit");
  m_driver->Close(kit->GetSystemWindow());
  EXPECT_TRUE(m_driver->Pump([this] { return m_frame.GetActiveChildWindow() == nullptr; }));
  EXPECT_EQ(CurrentBar(), "Application");
}

TEST_F(MdiWindows, ADocumentOutlivingItsFrameForgetsIt) {
  auto frame = std::make_unique<CHfcMdiFrameWindow>();
  ASSERT_TRUE(frame->Create("App", 0, 0, 0, 0, 0, nullptr));
  auto* doc = new CHfcMdiChildWindow;
  ASSERT_TRUE(doc->Create("Doc", 0, 0, 100, 100, 0, nullptr, frame.get()));
  frame.reset();
  EXPECT_EQ(doc->GetFrame(), nullptr);
  EXPECT_TRUE(doc->Show());
  EXPECT_TRUE(doc->Destroy());
}

}  // namespace
