// The plug-in editor window on the headless window system: opening into the host's window and
// closing without leftovers, the idle timer, host clicks and pointer events, the host calls, and
// the artwork that the editor registers.

#include <gtest/gtest.h>

#include <X11/X.h>

#include <chrono>
#include <memory>
#include <vector>

#include "editor/TestEditor.h"
#include "gui/CHfcBmp.h"
#include "gui/window/CHfcKeyFocus.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/HfcWindowSystemHeadless.h"
#include "plugin/AudioEffectX.h"
#include "plugin/HfcEditorResources.h"

namespace {

struct HostCall {
  int32_t opcode;
  int32_t index;
  std::vector<uint8_t> midi;  // the first event's bytes for process-events calls
  int32_t type = 0, byteSize = 0, deltaFrames = 0;
};
// The host callback is a plain function without a pointer to the fixture, so its record has to be
// global; SetUp empties it for each test.
std::vector<HostCall> g_calls;

intptr_t Host(AEffect*, int32_t opcode, int32_t index, intptr_t, void* ptr, float) {
  HostCall call{opcode, index, {}};
  if (opcode == audioMasterProcessEvents && ptr) {
    auto* events = static_cast<VstEvents*>(ptr);
    auto* event = reinterpret_cast<VstMidiEvent*>(events->events[0]);
    call.type = event->type;
    call.byteSize = event->byteSize;
    call.deltaFrames = event->deltaFrames;
    // The bytes are copied out so that the record does not depend on the caller's event after the
    // callback returns.
    for (int i = 0; i < 4; ++i) call.midi.push_back(static_cast<uint8_t>(event->midiData[i]));
  }
  g_calls.push_back(call);
  return opcode == audioMasterProcessEvents ? 1 : 0;
}

class EditorWindow : public ::testing::Test {
protected:
  void SetUp() override {
    g_calls.clear();
    // The fixture's members, the editor among them, are already constructed at this point, but the
    // editor is not opened until a test asks for it.
    HfcSetWindowSystem(&system);
    host.reset(system.CreateTopLevel("host", 50, 60, 400, 300));
    host->Show();
  }
  void TearDown() override {
    // The editor goes first, while the host window it opened into still exists. The global window
    // system pointer is cleared last, before the system member it refers to is destroyed.
    editor.reset();
    host.reset();
    HfcSetWindowSystem(nullptr);
  }
  void* HostWindow() { return reinterpret_cast<void*>(static_cast<uintptr_t>(host->GetNativeId())); }
  // Time moves only here, so timer tests are exact to the millisecond and do not depend on the
  // machine's speed.
  void Advance(int ms) {
    clock.Advance(std::chrono::milliseconds(ms));
    loop.RunOnce();
  }
  // Takes screen coordinates: callers add the host window's origin, (50, 60), to a point in the
  // editor.
  void Click(int x, int y) {
    system.InjectMotion(x, y);
    system.InjectButton(Button1, true);
    system.InjectButton(Button1, false);
    loop.RunUntilIdle();
  }

  // The order of declaration matters: the loop points to the clock, the system to the loop and the
  // editor to the effect, and members are destroyed in reverse.
  CManualClock clock;
  RunLoop loop{&clock};
  CHfcHeadlessWindowSystem system{&loop};
  std::unique_ptr<IHfcSystemWindow> host;
  AudioEffectX effect{Host, 1, 1};
  std::unique_ptr<CTestEditor> editor = std::make_unique<CTestEditor>(&effect);
};

// The editor shell sets the client rectangle before the host asks.
struct ShellEditor : CTestEditor {
  ShellEditor(AudioEffect* effect, const tagHfcRect& client) : CTestEditor(effect) { m_rcClient = client; }
};

TEST_F(EditorWindow, GetRectHandsOutTheClientRectangleAsSixteenBitSides) {
  struct Case {
    tagHfcRect client;
    // The second case overflows 16 bits: 65540 - 65536 = 4 for the bottom and 40000 - 65536 =
    // -25536 for the right side.
    ERect expected;  // top, left, bottom, right
  } cases[] = {{{0, 0, 780, 460}, {0, 0, 460, 780}}, {{5, 7, 40000, 65540}, {7, 5, 4, -25536}}};
  for (const Case& test : cases) {
    ShellEditor shell(&effect, test.client);
    ERect* rect = nullptr;
    ASSERT_TRUE(shell.getRect(&rect));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, test.expected.top);
    EXPECT_EQ(rect->left, test.expected.left);
    EXPECT_EQ(rect->bottom, test.expected.bottom);
    EXPECT_EQ(rect->right, test.expected.right);
  }
}

TEST_F(EditorWindow, OpenShowsTheLayersInTheHostWindowAndCloseLeavesNothing) {
  // The fixture's own editor is already alive, so the count is compared with this starting value
  // rather than with zero.
  const int liveEditors = CHfcVstEditor::sm_iRefCount;
  for (int cycle = 0; cycle < 3; ++cycle) {
    ASSERT_TRUE(editor->open(HostWindow()));
    EXPECT_TRUE(editor->isOpen());
    ASSERT_NE(CHfcMouse::sm_pInstance, nullptr);
    ASSERT_NE(CHfcKey::sm_pInstance, nullptr);
    // Paints what is pending now, so that the screen can be read without running the loop.
    editor->FlushUpdateRect();
    // The child sits at the host window's origin on the screen.
    EXPECT_EQ(system.GetScreenPixel(50 + 10, 60 + 10) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(system.GetScreenPixel(50 + 150, 60 + 80) & 0xFFFFFFu, 0x0000FFu);
    editor->close();
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(editor->GetLayerCount(), 0);
    EXPECT_EQ(CHfcMouse::sm_pInstance, nullptr);
    EXPECT_EQ(CHfcKey::sm_pInstance, nullptr);
    EXPECT_EQ(HfcGetWindowSystem(), &system);  // borrowed, not deleted
  }
  EXPECT_EQ(editor->creates, 3);
  EXPECT_EQ(CHfcVstEditor::sm_iRefCount, liveEditors);
}

TEST_F(EditorWindow, OpenFailsAndLeavesNothingWhenTheEditorCannotBeBuilt) {
  editor->refuseCreate = true;
  EXPECT_FALSE(editor->open(HostWindow()));
  EXPECT_FALSE(editor->isOpen());
  // The refused open must also take down the mouse object, as a successful open leaves one behind
  // until close.
  EXPECT_EQ(CHfcMouse::sm_pInstance, nullptr);
  EXPECT_FALSE(editor->open(nullptr));
}

TEST_F(EditorWindow, IdleTimerFiresAfterASixthOfASecondThenAtSixtyHertz) {
  ASSERT_TRUE(editor->open(HostWindow()));
  ASSERT_TRUE(editor->IsIdleTimerInstalled());
  // Stops one millisecond short of the first delay, so the single millisecond added below has to
  // be the one that fires the timer.
  Advance(CHfcVstEditor::kIdleFirstDelayMs - 1);
  EXPECT_EQ(editor->idles, 0);
  editor->idle();  // the host's idle does no idle work while the timer runs
  EXPECT_EQ(editor->idles, 0);
  Advance(1);
  EXPECT_EQ(editor->idles, 1);
  Advance(CHfcVstEditor::kIdleIntervalMs);
  EXPECT_EQ(editor->idles, 2);
  Advance(CHfcVstEditor::kIdleIntervalMs);
  EXPECT_EQ(editor->idles, 3);
  editor->close();
  Advance(1000);
  EXPECT_EQ(editor->idles, 3);

  // A host that drives the idle itself: no timer, every host idle runs the editor's idle.
  editor->SetIdleTimerWanted(false);
  ASSERT_TRUE(editor->open(HostWindow()));
  EXPECT_FALSE(editor->IsIdleTimerInstalled());
  editor->idle();
  editor->idle();
  // The count carries on from the 3 timer idles above, plus the 2 host calls.
  EXPECT_EQ(editor->idles, 5);
  editor->close();
}

TEST_F(EditorWindow, PointerEventsOfTheWindowReachTheLayersOnce) {
  ASSERT_TRUE(editor->open(HostWindow()));
  Click(50 + 120, 60 + 70);
  CTestButtonLayer& button = *editor->button;
  EXPECT_EQ(button.presses, 1);
  EXPECT_EQ(button.releases, 1);
  // The layer receives its own coordinates: the click at (120, 70) in the editor arrives as (20,
  // 20).
  EXPECT_EQ(button.lastX, 20);
  EXPECT_EQ(button.lastY, 20);
  EXPECT_EQ(button.moves, 1);  // the raw move alone, not the window's copy of it as well
  EXPECT_EQ(CHfcMouse::sm_pInstance->m_pLastWindow, editor.get());
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].opcode, audioMasterBeginEdit);
  EXPECT_EQ(g_calls[0].index, 7);
  EXPECT_EQ(g_calls[1].opcode, audioMasterEndEdit);
  editor->close();
}

TEST_F(EditorWindow, HostClicksDeliverPressAndReleaseAndSleepReleasesTheCapture) {
  ASSERT_TRUE(editor->open(HostWindow()));
  CTestButtonLayer& button = *editor->button;
  // Unlike Click, mouse() takes editor coordinates and delivers press and release in one call. The
  // second call counts as a double click instead of a press, and the third is too far away to be
  // one, hence 2 presses, 1 double click and 3 releases.
  EXPECT_EQ(editor->mouse(110, 60), 1);
  EXPECT_EQ(editor->mouse(110, 60), 1);  // same place, at once: a double click
  EXPECT_EQ(editor->mouse(180, 60), 1);
  EXPECT_EQ(button.presses, 2);
  EXPECT_EQ(button.doubleClicks, 1);
  EXPECT_EQ(button.releases, 3);

  // Takes the capture by hand, as if a drag were in progress when the host puts the editor to
  // sleep.
  CHfcMouse::sm_pInstance->SetCapture(&button, editor.get());
  editor->sleep();
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
  editor->close();
}

TEST_F(EditorWindow, MidiMessagesReachTheHostAsOneMidiEvent) {
  EXPECT_TRUE(editor->SendMidiMessage(0x90, 60, 100));
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].opcode, audioMasterProcessEvents);
  EXPECT_EQ(g_calls[0].type, kVstMidiType);
  // The event is 32 bytes long, and byteSize leaves out the two leading 4-byte fields, type and
  // byteSize itself.
  EXPECT_EQ(g_calls[0].byteSize, 24);
  EXPECT_EQ(g_calls[0].deltaFrames, 0);
  EXPECT_EQ(g_calls[0].midi, (std::vector<uint8_t>{0x90, 60, 100, 0}));
  editor->BeginEdit(3);
  editor->EndEdit(3);
  ASSERT_EQ(g_calls.size(), 3u);
  // Written as numbers, not by name, so the test pins the opcode values that a host actually
  // receives for begin and end edit.
  EXPECT_EQ(g_calls[1].opcode, 43);
  EXPECT_EQ(g_calls[2].opcode, 44);
  EXPECT_EQ(g_calls[2].index, 3);
  EXPECT_EQ(editor->setKnobMode(1), 0);
  EXPECT_EQ(editor->GetKnobMode(), 1);
}

TEST(EditorArtwork, RegisteredArtworkIsFoundByName) {
  ASSERT_TRUE(HfcRegisterArtworkResources());
  // Registering again must succeed too, so callers need not track whether it was done before.
  EXPECT_TRUE(HfcRegisterArtworkResources());
  CHfcBmp bitmap;
  // Looked up by the registered name, without a file extension; an unknown name has to fail.
  ASSERT_TRUE(bitmap.LoadPNG("Background_Base"));
  EXPECT_EQ(bitmap.m_width, 814);
  EXPECT_EQ(bitmap.m_height, 600);
  EXPECT_FALSE(bitmap.LoadPNG("NoSuchImage"));
}

}  // namespace
