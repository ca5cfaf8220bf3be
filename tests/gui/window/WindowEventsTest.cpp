// Input and presenting through a window system: the same sequences on the headless backend and,
// under Xvfb, on X11 with XTest. A test "host" window holds our child windows, as a plug-in
// host's editor area does.

#include <gtest/gtest.h>

#include <X11/X.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "InputDriver.h"
#include "KeyRecorder.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/window/CHfcDrag.h"
#include "gui/window/CHfcKeyFocus.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/HfcWindowSystemHeadless.h"
#include "gui/window/HfcXInput.h"

namespace {

using Lines = std::vector<std::string>;

// Records what a window reports: mouse events as copies, drags as one text line per message,
// bounds as rectangles, close requests as a count. The hooks onMouse and onDrag run inside the
// callback, after the recording, so a test can read the screen or start a drag of its own from
// there.
class RecordingSink : public IHfcSystemWindowSink {
public:
  int OnSystemMouse(const tagHfcMouseEvent& event) override {
    // Plain moves are dropped unless keepMoves is set, so that tests can address presses, drags,
    // releases and wheel steps by a fixed index in events.
    if (event.kind != EHfcMouseKind::kMoved || keepMoves) events.push_back(event);
    if (onMouse) onMouse(event);
    return kHfcEventNotHandled;
  }
  void OnSystemDrag(EHfcDragMessage message, CHfcDragFlavor* payload, int x, int y, int modifiers,
                    int* effect) override {
    // Indexed by the numeric value of the message, so the order of these names has to match the
    // order of the enum's values.
    static const char* const kNames[] = {"enter", "in", "leave", "receive"};
    std::string line = kNames[static_cast<int>(message)];
    // The payload is read for a receive alone; the other messages leave just their name as the
    // line.
    if (message == EHfcDragMessage::kReceive) {
      line += payload->IsReceived() ? " received" : " not received";
      for (int i = 0; i < payload->GetCount(); ++i) {
        const CHfcDragFlavor::tagFlavorData* record = payload->GetRecord(i);
        line += " [" + std::to_string(record->index) + " ";
        // A file record is written by its path. Other data is copied by its size, since it need
        // not end in a zero byte: the text "hello" is added with size 5.
        if (record->type == kHfcFlavorFile)
          line += "FILE " + record->fileRef.path;
        else
          line += std::string(static_cast<const char*>(record->data), static_cast<size_t>(record->size));
        line += "]";
      }
      line += " mod " + std::to_string(modifiers);
    }
    drags.push_back(line);
    // The effect is answered for enter, in and receive. On a leave it stays untouched, as there is
    // no drop to answer for.
    if (message != EHfcDragMessage::kLeave) *effect = dropEffect;
    if (onDrag) onDrag(message, x, y);
  }

  std::vector<tagHfcMouseEvent> events;
  bool keepMoves = false;
  std::function<void(const tagHfcMouseEvent&)> onMouse;
  std::function<void(EHfcDragMessage, int, int)> onDrag;
  void OnSystemBoundsChanged(int x, int y, int width, int height) override {
    bounds.push_back({x, y, x + width, y + height});
  }
  bool OnSystemClose() override {
    ++closeRequests;
    // False refuses the close, so the window stays and the test can check that it does.
    return false;
  }
  std::vector<tagHfcRect> bounds;
  int closeRequests = 0;
  Lines drags;
  int dropEffect = 0;
};

// Builds a host of 320 x 200 with two children that don't overlap: the first covers columns 20 to
// 219 of the host, the second starts at column 230. A press or drag aimed at one therefore can't
// land in the other by accident.
class WindowEventsTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string whyNot;
    m_driver = InputDriver::Make(&m_loop, &whyNot);
    // A skip leaves SetUp here with the windows still null. TearDown runs even so, and resetting
    // null pointers does nothing.
    if (!m_driver) GTEST_SKIP() << whyNot;
    m_system = m_driver->System();
    // Installed before the tests use the key focus, mouse and drag objects, which are given no
    // window system in their calls.
    HfcSetWindowSystem(m_system);
    m_host.reset(m_system->CreateTopLevel("Test host", 50, 40, 320, 200));
    ASSERT_NE(m_host, nullptr);
    m_child.reset(m_system->CreateChild(m_host->GetNativeId(), 20, 10, 200, 120));
    m_second.reset(m_system->CreateChild(m_host->GetNativeId(), 230, 10, 80, 80));
    ASSERT_NE(m_child, nullptr);
    ASSERT_NE(m_second, nullptr);
    m_child->SetSink(&m_sink);
    m_second->SetSink(&m_secondSink);
    m_child->Show();
    m_second->Show();
    m_host->Show();
    // Showing a window is a request that an X server answers later. The screen position is read
    // after both children are up, because it would not be reliable before.
    ASSERT_TRUE(Pump([&] { return m_child->IsOnScreen() && m_second->IsOnScreen(); }));
    // Read once per test. MoveInChild aims by this rectangle, so it holds as long as the child
    // stays where it was put.
    m_child->GetScreenRect(&m_rect);
  }
  // The windows go here, children before host, while the system is still installed. Left to the
  // destructor, members would go in reverse order of declaration, and the sinks would end before
  // the windows that point to them.
  void TearDown() override {
    m_child.reset();
    m_second.reset();
    m_host.reset();
    HfcSetWindowSystem(nullptr);
  }

  bool Pump(const std::function<bool()>& done) { return m_driver->Pump(done); }
  // Sends a press and a release at the pointer's present place and does not wait for them to
  // arrive; callers pump for the events.
  void Click(unsigned button) {
    m_driver->Button(button, true);
    m_driver->Button(button, false);
  }
  // Waits for n recorded events besides moves.
  bool PumpEvents(size_t n) {
    // Ends at n or more events, so a test that needs an exact number has to check the size itself.
    return Pump([&] { return m_sink.events.size() >= n; });
  }
  // Takes the child's own coordinates and may aim outside it: (250, -5) is right of and above the
  // child of 200 x 120.
  void MoveInChild(int x, int y) { m_driver->Move(m_rect.left + x, m_rect.top + y); }

  // Declared before the driver, which is given its address, so the loop is destroyed after it.
  RunLoop m_loop;
  std::unique_ptr<InputDriver> m_driver;
  IHfcWindowSystem* m_system = nullptr;
  std::unique_ptr<IHfcSystemWindow> m_host;
  std::unique_ptr<IHfcSystemWindow> m_child;
  std::unique_ptr<IHfcSystemWindow> m_second;
  RecordingSink m_sink;
  RecordingSink m_secondSink;
  tagHfcRect m_rect{};
};

TEST_F(WindowEventsTest, PressDragAndReleaseCarryButtonPointsAndClickCount) {
  MoveInChild(30, 40);
  m_driver->Button(Button1, true);
  MoveInChild(35, 47);
  m_driver->Button(Button1, false);
  ASSERT_TRUE(PumpEvents(3));
  // While the button is down the pressed window keeps the pointer, even outside.
  m_driver->Button(Button1, true);
  MoveInChild(250, -5);
  m_driver->Button(Button1, false);
  // Events 0 to 2 are the first press, drag and release, 3 to 5 the second. Index 4 is thus the
  // drag outside the child, and its point is reported unclipped.
  ASSERT_TRUE(PumpEvents(6));
  EXPECT_EQ(m_sink.events[4].kind, EHfcMouseKind::kDragged);
  EXPECT_EQ(m_sink.events[4].x, 250);
  EXPECT_EQ(m_sink.events[4].y, -5);
  EXPECT_EQ(m_sink.events[5].kind, EHfcMouseKind::kUp);
  // Cuts the second sequence off, leaving the three events that the table below describes.
  m_sink.events.resize(3);
  struct Row {
    EHfcMouseKind kind;
    int button;
    int x;
    int y;
    int clickCount;
  };
  // Only the press carries a click count, and the drag names no button. The release reports the
  // point the drag went to, not that of the press.
  const Row rows[] = {{EHfcMouseKind::kDown, 1, 30, 40, 1},
                      {EHfcMouseKind::kDragged, 0, 35, 47, 0},
                      {EHfcMouseKind::kUp, 1, 35, 47, 0}};
  for (size_t i = 0; i < 3; ++i) {
    const tagHfcMouseEvent& event = m_sink.events[i];
    EXPECT_EQ(event.kind, rows[i].kind) << i;
    EXPECT_EQ(event.button, rows[i].button) << i;
    EXPECT_EQ(event.x, rows[i].x) << i;
    EXPECT_EQ(event.y, rows[i].y) << i;
    EXPECT_EQ(event.screenX, m_rect.left + rows[i].x) << i;
    EXPECT_EQ(event.screenY, m_rect.top + rows[i].y) << i;
    EXPECT_EQ(event.clickCount, rows[i].clickCount) << i;
    EXPECT_EQ(event.modifiers, 0) << i;
    EXPECT_EQ(event.window, m_child.get()) << i;
  }
}

// X numbers the middle button 2 and the right one 3, while our events use 3 for middle and 2 for
// right. Buttons 4 to 7 are wheel steps that report on the press and not on the release, so seven
// clicks make 3 * 2 + 4 = 10 events.
TEST_F(WindowEventsTest, ButtonsAreLeftRightMiddleAndTheWheelTurnsOneStepPerPress) {
  MoveInChild(10, 10);
  for (unsigned button : {1u, 2u, 3u, 4u, 5u, 6u, 7u}) Click(button);
  ASSERT_TRUE(PumpEvents(10));

  Lines seen;
  for (const tagHfcMouseEvent& event : m_sink.events) {
    if (event.kind == EHfcMouseKind::kWheel)
      seen.push_back("wheel " + std::to_string(event.wheelAxis) + " " + std::to_string(event.wheelDelta));
    else
      seen.push_back((event.kind == EHfcMouseKind::kDown ? "down " : "up ") + std::to_string(event.button));
  }
  EXPECT_EQ(seen, (Lines{"down 1", "up 1", "down 3", "up 3", "down 2", "up 2", "wheel 1 1", "wheel 1 -1", "wheel 0 1",
                         "wheel 0 -1"}));
}

TEST_F(WindowEventsTest, ModifierKeysHeldDuringAPressAreItsModifiers) {
  MoveInChild(10, 10);
  struct Row {
    std::vector<unsigned long> keys;
    int modifiers;
  };
  // The modifiers are bits that add up: Shift 1, Control 2, Alt 4, so Shift with Control gives 3.
  const Row rows[] = {{{XK_Shift_L}, 1}, {{XK_Control_L}, 2}, {{XK_Alt_L}, 4}, {{XK_Shift_L, XK_Control_L}, 3}};
  size_t expected = 0;
  for (const Row& row : rows) {
    for (unsigned long key : row.keys) ASSERT_TRUE(m_driver->Key(key, true));
    Click(Button1);
    // The keys are up again before the events are pumped, so the value checked has to come from
    // the moment of the press and not from the keyboard's state when it is handled.
    for (unsigned long key : row.keys) m_driver->Key(key, false);
    expected += 2;
    ASSERT_TRUE(PumpEvents(expected));
    // Each click adds a press and a release, so the press of this row is the one before the last:
    // index 0 for the first row, 2 for the second.
    EXPECT_EQ(m_sink.events[expected - 2].modifiers, row.modifiers);
    // Modifier keys alone reach no key sink and are no clicks.
    EXPECT_EQ(m_sink.events.size(), expected);
  }
}

TEST_F(WindowEventsTest, AQuickSecondPressIsADoubleClickButNotTheFirstAfterTheFocusLeft) {
  m_child->SetInputFocus();
  ASSERT_TRUE(Pump([&] { return m_child->HasInputFocus(); }));
  MoveInChild(60, 60);
  Click(Button1);
  Click(Button1);
  ASSERT_TRUE(PumpEvents(4));
  EXPECT_EQ(m_sink.events[0].clickCount, 1);
  EXPECT_EQ(m_sink.events[2].clickCount, 2);

  // The focus going to the other window ends the run of clicks. The next press counts as 1
  // although the pointer has not moved, and the one after it as 2 again.
  m_second->SetInputFocus();
  ASSERT_TRUE(Pump([&] { return m_second->HasInputFocus() && !m_child->HasInputFocus(); }));
  Click(Button1);
  Click(Button1);
  ASSERT_TRUE(PumpEvents(8));
  EXPECT_EQ(m_sink.events[4].clickCount, 1);
  EXPECT_EQ(m_sink.events[6].clickCount, 2);

  // Runs only with a driver that can move the clock on. After the pause the press starts a new
  // count.
  if (m_driver->AdvanceTime(401)) {
    Click(Button1);
    ASSERT_TRUE(PumpEvents(10));
    EXPECT_EQ(m_sink.events[8].clickCount, 1);
  }
}

// After working elsewhere (in the host), a double click on a window that wants keys: its first
// press asks for the focus, which arrives between the two presses and must not split them.
TEST_F(WindowEventsTest, TheClickThatBringsTheFocusIsTheFirstOfADoubleClick) {
  CHfcKeyFocus focus;
  KeyRecorder holder;
  ASSERT_TRUE(focus.SetFocus(&holder, m_child.get()));
  ASSERT_TRUE(Pump([&] { return focus.IsActive(); }));
  m_second->SetInputFocus();  // the host's own work takes the keyboard
  ASSERT_TRUE(Pump([&] { return m_second->HasInputFocus() && !m_child->HasInputFocus(); }));

  MoveInChild(60, 60);
  Click(Button1);
  // Waits for the focus as well as for both events, so that it surely arrives between the two
  // presses, which is the case under test.
  ASSERT_TRUE(Pump([&] { return m_sink.events.size() >= 2 && m_child->HasInputFocus(); }));
  Click(Button1);
  ASSERT_TRUE(PumpEvents(4));
  EXPECT_EQ(m_sink.events[0].clickCount, 1);
  // Unsigned subtraction gives the right gap even where the 32-bit time wraps round between the
  // presses.
  const uint32_t gap = m_sink.events[2].time - m_sink.events[0].time;
  // A real server's clock runs on while we wait for the focus; a slow round trip is no double click.
  if (gap > CHfcClickCounter::kDoubleClickMs) GTEST_SKIP() << "presses " << gap << " ms apart";
  EXPECT_EQ(m_sink.events[2].clickCount, 2);
}

TEST_F(WindowEventsTest, KeysReachTheFocusHolderAsCharactersAndKeyCodes) {
  CHfcKeyFocus focus;
  KeyRecorder holder;
  ASSERT_TRUE(focus.SetFocus(&holder, m_child.get()));
  EXPECT_FALSE(focus.IsActive());  // not before the window has the keyboard
  ASSERT_TRUE(Pump([&] { return focus.IsActive(); }));
  EXPECT_EQ(holder.lines, Lines{"set"});

  struct Row {
    std::vector<unsigned long> held;
    unsigned long key;
    Lines lines;
  };
  // After "down" and "up" stand the character, the key code and the modifiers: Shift with the left
  // arrow is 28 37 1. Keys that type text add a "char" line, while Return, the arrows and the
  // deleting keys don't. Return and the keypad's Enter share character 13 and differ in the key
  // code. The é is 233 in Latin-1, which as a signed byte is 233 - 256 = -23.
  const Row rows[] = {
      {{XK_Shift_L}, XK_Left, {"down 28 37 1", "up 28 37 1"}},
      {{}, XK_a, {"down 97 0 0", "char 97", "up 97 0 0"}},
      {{XK_Shift_L}, XK_a, {"down 65 0 1", "char 65", "up 65 0 1"}},
      {{XK_Control_L}, XK_a, {"down 97 0 2", "char 97", "up 97 0 2"}},
      {{}, XK_space, {"down 32 0 0", "char 32", "up 32 0 0"}},
      {{}, XK_Return, {"down 13 0 0", "up 13 0 0"}},
      {{}, XK_KP_Enter, {"down 13 13 0", "up 13 13 0"}},
      {{}, XK_BackSpace, {"down 8 8 0", "up 8 8 0"}},
      {{}, XK_Delete, {"down 127 46 0", "up 127 46 0"}},
      {{}, XK_Escape, {"down 27 27 0", "up 27 27 0"}},
      {{}, XK_Right, {"down 29 39 0", "up 29 39 0"}},
      {{}, XK_Up, {"down 30 38 0", "up 30 38 0"}},
      {{}, XK_Down, {"down 31 40 0", "up 31 40 0"}},
      {{}, XK_eacute, {"down -23 0 0", "up -23 0 0"}},
  };
  for (const Row& row : rows) {
    holder.lines.clear();
    for (unsigned long key : row.held) m_driver->Key(key, true);
    const bool typed = m_driver->Key(row.key, true);
    if (typed) m_driver->Key(row.key, false);
    // Released before the row may be skipped; a modifier left down would change the rows that
    // follow.
    for (unsigned long key : row.held) m_driver->Key(key, false);
    if (!typed) continue;  // this keyboard has no such key
    EXPECT_TRUE(Pump([&] { return holder.lines.size() >= row.lines.size(); }));
    EXPECT_EQ(holder.lines, row.lines) << "keysym " << row.key;
  }

  // A held key: one press, the server's repeats, one release.
  holder.lines.clear();
  // Four lines are the press, its character, one repeat and that repeat's character. The release
  // then makes at least five.
  EXPECT_TRUE(m_driver->HoldKey(XK_b, [&] { return holder.lines.size() >= 4; }));
  m_driver->Key(XK_b, false);
  EXPECT_TRUE(Pump([&] { return !holder.lines.empty() && holder.lines.back() == "up 98 0 0"; }));
  ASSERT_GE(holder.lines.size(), 5u);
  EXPECT_EQ(holder.lines[0], "down 98 0 0");
  EXPECT_EQ(holder.lines[1], "char 98");
  // Walks the repeats in pairs and stops before the last line, the release: with five lines it
  // checks 2 and 3 and leaves 4.
  for (size_t i = 2; i + 1 < holder.lines.size(); i += 2) {
    EXPECT_EQ(holder.lines[i], "repeat 98 0 0");
    EXPECT_EQ(holder.lines[i + 1], "char 98");
  }

  // The window losing the keyboard takes the holder's focus, a click in it brings it back.
  m_host->SetInputFocus();
  ASSERT_TRUE(Pump([&] { return !focus.IsActive(); }));
  MoveInChild(5, 5);
  // SetFocus is not called again: the click alone has to bring the keyboard back to the holder set
  // before.
  Click(Button1);
  ASSERT_TRUE(Pump([&] { return focus.IsActive(); }));
  EXPECT_EQ(holder.lines.back(), "set");
}

// The child has the keyboard here but no focus holder, so what is typed has to turn up at the
// holder of the host window, with its character and once.
TEST_F(WindowEventsTest, KeysNobodyTakesGoOnToTheHostWindow) {
  CHfcKeyFocus hostFocus;
  KeyRecorder host;
  ASSERT_TRUE(hostFocus.SetFocus(&host, m_host.get()));
  ASSERT_TRUE(Pump([&] { return hostFocus.IsActive(); }));
  m_child->SetInputFocus();
  ASSERT_TRUE(Pump([&] { return m_child->HasInputFocus(); }));
  host.lines.clear();
  ASSERT_TRUE(m_driver->Key(XK_k, true));
  m_driver->Key(XK_k, false);
  ASSERT_TRUE(Pump([&] { return !host.lines.empty() && host.lines.back().rfind("up", 0) == 0; }));
  Lines keys;
  // Lines about the focus coming and going may fall between the keys and are left out; rfind at
  // position 0 tests for a prefix.
  for (const std::string& line : host.lines)
    if (line.rfind("set", 0) != 0 && line.rfind("lost", 0) != 0) keys.push_back(line);
  EXPECT_EQ(keys, (Lines{"down 107 0 0", "char 107", "up 107 0 0"}));
}

TEST_F(WindowEventsTest, TheScreenShowsThePortByteForByte) {
  cairo_surface_t* port = m_child->GetPort();
  ASSERT_EQ(cairo_image_surface_get_width(port), 200);
  ASSERT_EQ(cairo_image_surface_get_height(port), 120);
  // Gives each place its own colour, so a shifted or swapped copy shows up: red is x * 7, green y
  // * 5, blue (x + y) ^ salt, each cut to a byte. At (10, 20) that is 70, 100, 30, and with salt
  // 0xFF the blue is 225. Cairo needs the flush before and the mark after memory is written
  // directly.
  auto paint = [&](uint32_t salt) {
    cairo_surface_flush(port);
    uint8_t* data = cairo_image_surface_get_data(port);
    const int stride = cairo_image_surface_get_stride(port);
    for (int y = 0; y < 120; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
      for (int x = 0; x < 200; ++x)
        row[x] = 0xFF000000u | ((static_cast<uint32_t>(x * 7) & 0xFF) << 16) |
                 ((static_cast<uint32_t>(y * 5) & 0xFF) << 8) | ((static_cast<uint32_t>(x + y) ^ salt) & 0xFF);
    }
    cairo_surface_mark_dirty(port);
  };
  auto expected = [](int x, int y, uint32_t salt) {
    return ((static_cast<uint32_t>(x * 7) & 0xFF) << 16) | ((static_cast<uint32_t>(y * 5) & 0xFF) << 8) |
           ((static_cast<uint32_t>(x + y) ^ salt) & 0xFF);
  };
  // Counts the wrong pixels in a rectangle whose right and bottom edges are excluded.
  auto mismatches = [&](uint32_t salt, int left, int top, int right, int bottom) {
    const std::vector<uint32_t> screen = m_driver->ScreenRgb(m_child.get(), 200, 120);
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (screen[static_cast<size_t>(y * 200 + x)] != expected(x, y, salt)) ++count;
    return count;
  };

  paint(0);
  m_child->Present(nullptr);
  EXPECT_EQ(mismatches(0, 0, 0, 200, 120), 0);

  // A rectangle presents only itself.
  paint(0xFF);
  const tagHfcRect part{10, 20, 30, 25};
  m_child->Present(&part);
  EXPECT_EQ(mismatches(0xFF, 10, 20, 30, 25), 0);
  // The strip just right of the presented part must still show the old salt, though the port
  // already holds the new one there.
  EXPECT_EQ(mismatches(0, 30, 20, 40, 25), 0);

  // An exposed window is put back from the port.
  m_child->Hide();
  m_child->Show();
  // Nothing is presented after the second paint but the small part, so the new salt over the whole
  // window can only have come from the port. The repainting may take a while to arrive, hence the
  // pump.
  EXPECT_TRUE(Pump([&] { return mismatches(0xFF, 0, 0, 200, 120) == 0; }));
}

TEST_F(WindowEventsTest, ChildWindowsOutlivingTheHostWindowAreHarmless) {
  // The host closes its window before it closes the editor: ours go with it on the server.
  m_host.reset();
  m_child->Present(nullptr);  // may reach the server before we hear of the destruction
  // The result is ignored on purpose: the calls below have to be harmless whether or not the
  // window has heard of its end yet.
  Pump([&] { return !m_child->IsOnScreen(); });
  m_child->Show();
  m_child->SetInputFocus();
  m_child->Resize(50, 50);
  m_child->Present(nullptr);
  m_child.reset();
  m_second.reset();
  // The connection still works.
  std::unique_ptr<IHfcSystemWindow> window(m_system->CreateTopLevel("after", 0, 0, 20, 20));
  ASSERT_NE(window, nullptr);
  window->Show();
  EXPECT_TRUE(Pump([&] { return window->IsOnScreen(); }));
}

TEST_F(WindowEventsTest, AResizedPortKeepsWhatFitsAndIsPresentedAtItsNewSize) {
  cairo_t* cr = cairo_create(m_child->GetPort());
  cairo_set_source_rgb(cr, 0.0, 0.0, 1.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  m_child->Resize(100, 60);
  // Fetched anew, because a surface taken before the resize need not be the port any longer.
  cairo_surface_t* port = m_child->GetPort();
  ASSERT_EQ(cairo_image_surface_get_width(port), 100);
  ASSERT_EQ(cairo_image_surface_get_height(port), 60);
  m_child->Present(nullptr);
  EXPECT_TRUE(Pump([&] {
    const std::vector<uint32_t> screen = m_driver->ScreenRgb(m_child.get(), 100, 60);
    return std::all_of(screen.begin(), screen.end(), [](uint32_t rgb) { return rgb == 0x0000FF; });
  }));
  tagHfcRect rect;
  m_child->GetScreenRect(&rect);
  EXPECT_EQ(rect.right - rect.left, 100);
  EXPECT_EQ(rect.bottom - rect.top, 60);
  // The window hears of its new size.
  ASSERT_TRUE(Pump([&] { return !m_sink.bounds.empty(); }));
  // The reported bounds are compared with the screen rectangle, so the sink hears of screen
  // coordinates, not of a place within the host.
  EXPECT_EQ(m_sink.bounds.back().left, rect.left);
  EXPECT_EQ(m_sink.bounds.back().top, rect.top);
  EXPECT_EQ(m_sink.bounds.back().right, rect.right);
  EXPECT_EQ(m_sink.bounds.back().bottom, rect.bottom);
}

TEST_F(WindowEventsTest, AskingToCloseATopLevelWindowReachesItsSink) {
  RecordingSink hostSink;
  m_host->SetSink(&hostSink);
  m_driver->Close(m_host.get());
  ASSERT_TRUE(Pump([&] { return hostSink.closeRequests == 1; }));
  EXPECT_TRUE(m_host->IsOnScreen());  // the sink said no
}

TEST_F(WindowEventsTest, PopupsAppearWhereTheyArePutAndMove) {
  std::unique_ptr<IHfcSystemWindow> popup(m_system->CreatePopup(400, 300, 30, 20));
  ASSERT_NE(popup, nullptr);
  popup->Show();
  ASSERT_TRUE(Pump([&] { return popup->IsOnScreen(); }));
  // Compares all four edges, so a move that altered the size of 30 x 20 would fail as well.
  auto at = [&](int left, int top) {
    tagHfcRect rect;
    popup->GetScreenRect(&rect);
    return rect.left == left && rect.top == top && rect.right == left + 30 && rect.bottom == top + 20;
  };
  EXPECT_TRUE(at(400, 300));
  popup->Move(410, 305);
  EXPECT_TRUE(Pump([&] { return at(410, 305); }));
  // A press in it arrives at its own coordinates.
  RecordingSink sink;
  popup->SetSink(&sink);
  // The popup now stands at (410, 305), so this point is (5, 5) within it.
  m_driver->Move(415, 310);
  Click(Button1);
  ASSERT_TRUE(Pump([&] { return sink.events.size() >= 2; }));
  EXPECT_EQ(sink.events[0].x, 5);
  EXPECT_EQ(sink.events[0].y, 5);
}

class MoveListener : public CHfcMouseListener {
public:
  bool OnHfcMouseMacMouseMove(CHfcMouse*, const tagHfcMouseEvent* event) override {
    moves.push_back(event->screenX);
    return true;
  }
  std::vector<int> moves;
};

TEST_F(WindowEventsTest, TheMouseObjectSeesRawMovesWithoutTakingThemFromTheWindow) {
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  MoveListener listener;
  CHfcMouse::sm_pInstance->MacAddEventListener(&listener);
  // Without this the sink would drop the move and the wait below could not end in success.
  m_sink.keepMoves = true;
  MoveInChild(12, 12);
  EXPECT_TRUE(Pump([&] { return !listener.moves.empty() && !m_sink.events.empty(); }));
  // Taken out while the mouse object still exists and before the listener, a local, goes away.
  CHfcMouse::sm_pInstance->MacRemoveEventListener(&listener);
  CHfcMouse::Uninitialize();
  ASSERT_FALSE(listener.moves.empty());
  // The same move in two systems: the listener gets it in screen coordinates, the window in its
  // own.
  EXPECT_EQ(listener.moves.back(), m_rect.left + 12);
  EXPECT_EQ(m_sink.events.back().x, 12);
}

// The source starts the drag from inside its mouse callback, and TrackDrag returns there once the
// drag is over. The test runs it twice, without and with the drag object, and compares what the
// target hears.
TEST_F(WindowEventsTest, DragBetweenOurWindowsDeliversThePayloadAndTheEffect) {
  char text[] = "hello";
  const HfcFSRef file{"/tmp/bank.J7bankprog"};
  int result = -1;
  bool dragging = false;
  m_sink.onMouse = [&](const tagHfcMouseEvent& event) {
    // One drag per run: further drag events must not start a second one within the first.
    if (event.kind != EHfcMouseKind::kDragged || dragging) return;
    dragging = true;
    CHfcDragFlavor payload;
    payload.Create(8, 8);
    payload.AddData('TEXT', text, 5, -1);
    payload.AddMacFSRef(&file, -1);
    // An opaque red drag image whose top-left corner sits 4 pixels right of and below the pointer.
    CHfcBmp* image = payload.GetDragImage()->GetBmp();
    uint8_t* pixels = image->LockPixels();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) reinterpret_cast<uint32_t*>(pixels + y * image->GetRowBytes())[x] = 0xFFFF0000u;
    image->UnlockPixels();
    result = payload.TrackDrag(4, 4);
  };
  tagHfcRect second;
  m_second->GetScreenRect(&second);
  // Sends the whole gesture first and then pumps. The small move to (104, 52) starts the drag, the
  // next two pass over the target, and the release drops. A result of -1 means that TrackDrag has
  // not returned yet.
  auto drag = [&] {
    dragging = false;
    result = -1;
    MoveInChild(100, 50);
    m_driver->Button(Button1, true);
    MoveInChild(104, 52);
    m_driver->Move(second.left + 10, second.top + 10);
    m_driver->Move(second.left + 12, second.top + 11);
    m_driver->Button(Button1, false);
    return Pump([&] { return result != -1; });
  };

  // Without the drag object, windows hear nothing of drags.
  ASSERT_TRUE(drag());
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(m_secondSink.drags.empty());

  ASSERT_TRUE(CHfcDrag::Initialize());
  m_secondSink.dropEffect = 2;
  std::vector<uint32_t> underImage;  // the screen inside the drag image at each move over the target
  m_secondSink.onDrag = [&](EHfcDragMessage message, int x, int y) {
    // The image starts 4 pixels from the pointer and is 8 wide, covering offsets 4 to 11, so
    // offset 6 lies well inside it and must read red.
    if (message == EHfcDragMessage::kIn) underImage.push_back(m_driver->ScreenRgbAt(x + 6, y + 6));
  };
  m_sink.drags.clear();
  ASSERT_TRUE(drag());
  CHfcDrag::Uninitialize();
  // The effect the target answered with is what TrackDrag returns to the source.
  EXPECT_EQ(result, 2);
  ASSERT_FALSE(underImage.empty());
  EXPECT_EQ(underImage.back(), 0xFF0000u);
  // The least a drop can leave is enter, in, leave and receive. The leave comes before the
  // receive, so a target has to be ready for the drop after it was told that the drag left.
  ASSERT_GE(m_secondSink.drags.size(), 4u);
  EXPECT_EQ(m_secondSink.drags.front(), "enter");
  EXPECT_EQ(m_secondSink.drags[m_secondSink.drags.size() - 2], "leave");
  EXPECT_EQ(m_secondSink.drags.back(), "receive received [0 hello] [1 FILE /tmp/bank.J7bankprog] mod 0");
  // Whether the source window saw the drag depends on where the pointer was when it began; a
  // window that saw it entering saw it leaving.
  EXPECT_EQ(std::count(m_sink.drags.begin(), m_sink.drags.end(), "enter"),
            std::count(m_sink.drags.begin(), m_sink.drags.end(), "leave"));
}

TEST(HeadlessWindows, AChildOfAWindowThatIsNotOursStandsAtTheScreensOrigin) {
  RunLoop loop;
  CHfcHeadlessWindowSystem system(&loop);
  // The host's window belongs to another server; its id may be one this system gives out, even
  // to the child itself.
  for (unsigned long foreign : {1ul, 2ul, 0x2200007ul}) {
    std::unique_ptr<IHfcSystemWindow> child(system.CreateChild(foreign, 5, 7, 10, 10));
    ASSERT_NE(child, nullptr);
    // Made after the child, so it may get the very id the child was given as its parent. Were the
    // child then placed relative to it, its corner would read (105, 107) instead of (5, 7).
    std::unique_ptr<IHfcSystemWindow> next(system.CreateTopLevel("next", 100, 100, 10, 10));
    tagHfcRect rect{};
    child->GetScreenRect(&rect);
    EXPECT_EQ(rect.left, 5) << foreign;
    EXPECT_EQ(rect.top, 7) << foreign;
  }
}

}  // namespace
