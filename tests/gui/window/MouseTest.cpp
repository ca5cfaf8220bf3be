// The mouse object: its reference count, the capture hand-over, the raw-event listeners and
// the cursor and modifier tables.

#include <gtest/gtest.h>

#include <X11/X.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "gui/window/CHfcMouse.h"
#include "gui/window/HfcWindowSystemHeadless.h"

namespace {

// Listeners write into one shared list of lines, which keeps the order of calls between them as
// well as within each. The first tests call the mouse singleton directly for its count, capture,
// cursors and modifiers; the later ones inject input through a headless window system and run the
// loop to deliver it. Initialize chooses how that input is served: false walks the added
// listeners, true serves the capture holder.
struct Journal {
  std::vector<std::string> lines;
};

class RecordingListener : public CHfcMouseListener {
public:
  // The journal is held by reference and has to outlive the listener, so tests declare it first.
  RecordingListener(Journal& journal, std::string name, bool consume = false)
      : m_journal(journal), m_name(std::move(name)), m_consume(consume) {}

  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override {
    // Who holds the capture while the old holder hears of the loss.
    const CHfcMouseListener* holder = mouse->GetCapture();
    m_journal.lines.push_back(m_name + " lost, holder " + (holder == this ? "self" : holder ? "other" : "none"));
    return false;
  }
  bool OnHfcMouseMacMouseMove(CHfcMouse*, const tagHfcMouseEvent* event) override {
    m_journal.lines.push_back(m_name + " move " + std::to_string(event->screenX));
    return m_consume;
  }
  bool OnHfcMouseMacMouseWheelMove(CHfcMouse*, const tagHfcMouseEvent* event) override {
    m_journal.lines.push_back(m_name + " wheel " + std::to_string(event->wheelDelta));
    return m_consume;
  }
  // A release is answered with true whatever the consume flag says.
  bool OnHfcMouseLButtonUpGlobal(CHfcMouse*, int x, int y, int modifiers) override {
    m_journal.lines.push_back(m_name + " up " + std::to_string(x) + "," + std::to_string(y) + " " +
                              std::to_string(modifiers));
    return true;
  }
  bool OnHfcMouseMoveGlobal(CHfcMouse*, int x, int, int) override {
    m_journal.lines.push_back(m_name + " global move " + std::to_string(x));
    return m_consume;
  }

private:
  Journal& m_journal;
  std::string m_name;
  bool m_consume;
};

class MouseTest : public ::testing::Test {
protected:
  void TearDown() override {
    // The count is static and outlasts a test, so every reference a test left is dropped here
    // until Uninitialize returns false. Otherwise the next test would start with an old instance.
    while (CHfcMouse::Uninitialize()) {
    }
    HfcSetWindowSystem(nullptr);
  }
};

TEST_F(MouseTest, ReferenceCountKeepsTheInstanceUntilTheLastRelease) {
  EXPECT_FALSE(CHfcMouse::Uninitialize());
  EXPECT_TRUE(CHfcMouse::Initialize(false));
  CHfcMouse* first = CHfcMouse::sm_pInstance;
  // The second call only adds a reference: the instance stays the same even though the argument
  // differs.
  EXPECT_TRUE(CHfcMouse::Initialize(true));
  EXPECT_EQ(CHfcMouse::sm_pInstance, first);
  EXPECT_EQ(CHfcMouse::sm_iRefCount, 2);
  EXPECT_TRUE(CHfcMouse::Uninitialize());
  EXPECT_EQ(CHfcMouse::sm_pInstance, first);
  EXPECT_TRUE(CHfcMouse::Uninitialize());
  EXPECT_EQ(CHfcMouse::sm_pInstance, nullptr);
  EXPECT_FALSE(CHfcMouse::Uninitialize());
  EXPECT_TRUE(CHfcMouse::Initialize(false));
  EXPECT_NE(CHfcMouse::sm_pInstance, nullptr);
}

TEST_F(MouseTest, SetCaptureMakesTheNewHolderFirstThenTellsTheOldOne) {
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  Journal journal;
  RecordingListener a(journal, "a"), b(journal, "b");

  mouse->ReleaseCapture();  // nobody to tell
  mouse->SetCapture(&a, nullptr);
  // The old holder a is told once b is in place, so it sees another holder.
  mouse->SetCapture(&b, nullptr);
  mouse->SetCapture(&b, nullptr);  // the same holder is still told
  // On a plain release the holder is told before it is cleared, so it still sees itself. The
  // second release has nobody to tell. A loss reported by the system, further down, follows the
  // same order.
  mouse->ReleaseCapture();
  mouse->ReleaseCapture();
  mouse->SetCapture(&a, nullptr);
  mouse->OnLostCaptureBySystem();

  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a lost, holder other", "b lost, holder self",
                                                     "b lost, holder self", "a lost, holder self"}));
  EXPECT_EQ(mouse->GetCapture(), nullptr);
}

TEST_F(MouseTest, CursorIdsOutsideTheTableAreIgnored) {
  RunLoop loop;
  CHfcHeadlessWindowSystem system(&loop);
  HfcSetWindowSystem(&system);
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  struct Row {
    int id;
    int cursor;  // the cursor afterwards, starting from 5
  };
  for (const Row& row : {Row{0, 0}, Row{17, 17}, Row{18, 5}, Row{-1, 5}, Row{127, 5}, Row{200, 5}}) {
    // Set again for each row, since an ignored id leaves the cursor alone: without this, id 18
    // would show the 17 of the row before it.
    system.SetCursor(5);
    CHfcMouse::SetCursorById(row.id);
    EXPECT_EQ(system.GetCursor(), row.cursor) << "id " << row.id;
  }
  // A fresh instance builds a fresh table.
  CHfcMouse::Uninitialize();
  CHfcMouse::Initialize(true);
  CHfcMouse::SetCursorById(17);
  EXPECT_EQ(system.GetCursor(), 17);
}

TEST_F(MouseTest, ModifierConversion) {
  struct Row {
    unsigned state;
    int modifiers;
  };
  // The bits add up: Control 2 and Mod4 8 give 10, and all four give 1 + 2 + 4 + 8 = 15. Lock,
  // Mod2, Mod5 and button bits add nothing.
  for (const Row& row : {Row{0, 0}, Row{ShiftMask, 1}, Row{ControlMask, 2}, Row{Mod1Mask, 4}, Row{Mod4Mask, 8},
                         Row{ControlMask | Mod4Mask, 10}, Row{LockMask | Mod2Mask | Mod5Mask, 0},
                         Row{ShiftMask | ControlMask | Mod1Mask | Mod4Mask | Button1Mask, 15}}) {
    EXPECT_EQ(CHfcMouse::MacConvertKeyModifiers(static_cast<int>(row.state)), row.modifiers) << row.state;
  }
}

class MouseEventsTest : public MouseTest {
protected:
  void SetUp() override {
    HfcSetWindowSystem(&m_system);
    m_window.reset(m_system.CreateTopLevel("w", 100, 100, 50, 50));
    m_window->Show();
  }
  void TearDown() override {
    // The window is destroyed while its window system is still installed; the base class then ends
    // the mouse and uninstalls the system.
    m_window.reset();
    MouseTest::TearDown();
  }
  void Pump() { m_loop.RunUntilIdle(); }

  RunLoop m_loop;
  CHfcHeadlessWindowSystem m_system{&m_loop};
  std::unique_ptr<IHfcSystemWindow> m_window;
};

TEST_F(MouseEventsTest, ListenerModeWalksRawMovesAndWheelUntilOneConsumes) {
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  Journal journal;
  RecordingListener first(journal, "first"), consumer(journal, "consumer", true), hidden(journal, "hidden");
  mouse->MacAddEventListener(&first);
  mouse->MacAddEventListener(&consumer);
  mouse->MacAddEventListener(&hidden);
  mouse->SetCapture(&first, nullptr);  // listener mode does not serve the capture

  // The window starts at 100,100, so this point is inside it. The expected 110 is the screen
  // position, not the 10 within the window.
  m_system.InjectMotion(110, 110);
  m_system.InjectButton(Button1, true);
  m_system.InjectButton(Button1, false);
  // Button 5 is the wheel turned down. Its press gives one step of -1 and its release gives none.
  m_system.InjectButton(5, true);
  m_system.InjectButton(5, false);
  Pump();
  // With the consumer gone, the next move reaches the hidden listener for the first time.
  mouse->MacRemoveEventListener(&consumer);
  mouse->MacRemoveEventListener(&consumer);  // absent: nothing
  m_system.InjectMotion(111, 110);
  Pump();

  EXPECT_EQ(journal.lines, (std::vector<std::string>{"first move 110", "consumer move 110", "first wheel -1",
                                                     "consumer wheel -1", "first move 111", "hidden move 111"}));
  // The mouse lives until TearDown but the listener does not, so the capture is dropped while it
  // still exists. The lost line this adds comes after the comparison.
  mouse->SetCapture(nullptr, nullptr);
}

TEST_F(MouseEventsTest, FullModeGivesTheHolderPrimaryReleasesAndMoves) {
  ASSERT_TRUE(CHfcMouse::Initialize(true));
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  Journal journal;
  RecordingListener holder(journal, "holder");
  mouse->SetCapture(&holder, nullptr);

  m_system.InjectMotion(120, 110);
  // Shift stays down for the rest of the test, which is why the release is logged with modifier 1.
  m_system.InjectKey(XK_Shift_L, true);
  m_system.InjectButton(Button3, true);  // the right button's release reaches no holder
  m_system.InjectButton(Button3, false);
  m_system.InjectButton(Button1, true);
  m_system.InjectMotion(121, 110);
  m_system.InjectButton(Button1, false);
  Pump();

  // Moves arrive with and without a button down, and presses leave no line. The release is given
  // at 121,110, the place of the last move.
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"holder global move 120", "holder global move 121", "holder up 121,110 1"}));
}

}  // namespace
