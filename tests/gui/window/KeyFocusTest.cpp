// The key-focus object over a headless window: focus transitions and confirmation, the listener
// calls of each kind of key, the second key source, and the key singleton.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <memory>

#include "KeyRecorder.h"
#include "gui/window/HfcHostKeys.h"
#include "gui/window/HfcWindowSystemHeadless.h"

namespace {

using Lines = std::vector<std::string>;

// Injected keys wait in the headless window system until the loop runs, then pass through the
// focused window's key sink to the focus holder, whose calls are recorded as text lines. Tests
// compare whole line lists, so a missing, extra or misplaced call fails. Later tests leave out
// that path: they feed OnHostKey, the CHfcKey singleton or the CHfcHostKeys translation directly,
// with no loop to run.
class KeyFocusTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_window.reset(m_system.CreateTopLevel("w", 0, 0, 40, 40));
    m_other.reset(m_system.CreateTopLevel("other", 100, 0, 40, 40));
    m_window->Show();
    m_other->Show();
  }
  void Pump() { m_loop.RunUntilIdle(); }
  void Type(unsigned long keysym) {
    m_system.InjectKey(keysym, true);
    m_system.InjectKey(keysym, false);
    Pump();
  }

  // Order matters here: members are destroyed in reverse, so the focus object goes first, then the
  // windows it was attached to, then their system, and last the loop that the system points to.
  RunLoop m_loop;
  CHfcHeadlessWindowSystem m_system{&m_loop};
  std::unique_ptr<IHfcSystemWindow> m_window;
  std::unique_ptr<IHfcSystemWindow> m_other;
  CHfcKeyFocus m_focus;
};

TEST_F(KeyFocusTest, FocusIsConfirmedOnlyWhenTheWindowReceivesIt) {
  KeyRecorder a("a");
  // Both a listener and a window are required; a refused call leaves no holder behind.
  EXPECT_FALSE(m_focus.SetFocus(nullptr, m_window.get()));
  EXPECT_FALSE(m_focus.SetFocus(&a, nullptr));
  EXPECT_EQ(m_focus.GetHolder(), nullptr);

  // The holder is recorded at once, but the focus becomes active, and the listener hears of it,
  // only when the loop has delivered the window's focus event.
  ASSERT_TRUE(m_focus.SetFocus(&a, m_window.get()));
  EXPECT_EQ(m_focus.GetHolder(), &a);
  EXPECT_FALSE(m_focus.IsActive());
  EXPECT_TRUE(a.lines.empty());
  Pump();
  EXPECT_TRUE(m_focus.IsActive());
  EXPECT_EQ(a.lines, Lines{"a set"});

  // The window losing the keyboard loses the holder's focus; getting it back restores it.
  m_other->SetInputFocus();
  Pump();
  EXPECT_FALSE(m_focus.IsActive());
  m_window->SetInputFocus();
  Pump();
  EXPECT_EQ(a.lines, (Lines{"a set", "a lost", "a set"}));
}

TEST_F(KeyFocusTest, MovingTheFocusTellsTheOldHolderThenTheNewOne) {
  KeyRecorder a("a"), b("b");
  m_focus.SetFocus(&a, m_window.get());
  Pump();
  // The current holder again: nothing is recreated or lost.
  m_focus.SetFocus(&a, m_window.get());
  Pump();
  EXPECT_EQ(a.lines, Lines{"a set"});

  m_focus.SetFocus(&b, m_window.get());
  Pump();
  EXPECT_EQ(a.lines, (Lines{"a set", "a lost"}));
  EXPECT_EQ(b.lines, Lines{"b set"});
  EXPECT_EQ(m_focus.GetHolder(), &b);

  // One stroke gives down, char and up, with x as 120. The old holder still has its two lines, so
  // none of it went there.
  Type(XK_x);
  EXPECT_EQ(a.lines.size(), 2u);
  EXPECT_EQ(b.lines, (Lines{"b set", "b down 120 0 0", "b char 120", "b up 120 0 0"}));

  // The loss is reported inside ReleaseFocus itself: the line is there before the loop runs again.
  // The window is left with no sink, so the y typed next reaches nobody.
  m_focus.ReleaseFocus();
  m_focus.ReleaseFocus();  // nobody holds it: nothing
  EXPECT_EQ(b.lines.back(), "b lost");
  EXPECT_EQ(m_window->GetKeySink(), nullptr);
  Type(XK_y);
  EXPECT_EQ(b.lines.back(), "b lost");
}

TEST_F(KeyFocusTest, CharFollowsKeyDownEvenWhenConsumedAndRepeatsDefaultToKeyDown) {
  // The third argument turns off the recorder's own repeat handling, so the base class default
  // runs and the second press is logged as another down. Each down returns true here, and its char
  // still follows.
  KeyRecorder consuming("", true, false);
  m_focus.SetFocus(&consuming, m_window.get());
  Pump();
  m_system.InjectKey(XK_q, true);
  m_system.InjectKey(XK_q, true);
  m_system.InjectKey(XK_q, false);
  Pump();
  EXPECT_EQ(consuming.lines, (Lines{"set", "down 113 0 0", "char 113", "down 113 0 0", "char 113", "up 113 0 0"}));
}

TEST_F(KeyFocusTest, HostKeysAreASecondSource) {
  tagHfcKeyEvent event;
  event.character = 'z';
  EXPECT_EQ(m_focus.OnHostKey(event), kHfcEventNotHandled);  // nobody holds the focus

  KeyRecorder consuming("", true);
  m_focus.SetFocus(&consuming, m_window.get());
  // The loop has not run since SetFocus, so the list holds no set line, yet host keys reach the
  // holder already. One down event yields both the down and the char call.
  EXPECT_EQ(m_focus.OnHostKey(event), kHfcEventHandled);
  event.kind = EHfcKeyKind::kUp;
  EXPECT_EQ(m_focus.OnHostKey(event), kHfcEventHandled);
  EXPECT_EQ(consuming.lines, (Lines{"down 122 0 0", "char 122", "up 122 0 0"}));
}

// Records the calls of the CHfcKey singleton, whose listener interface differs from the key-focus
// one. Char lines leave out the modifiers.
class KeyListenerRecorder : public CHfcKeyListener {
public:
  bool OnHfcKeyDown(CHfcKey*, int code, int modifiers) override {
    lines.push_back("down " + std::to_string(code) + " " + std::to_string(modifiers));
    return true;
  }
  bool OnHfcKeyChar(CHfcKey*, int code, int) override {
    lines.push_back("char " + std::to_string(code));
    return true;
  }
  bool OnHfcKeyGetFocus(CHfcKey*) override {
    lines.push_back("get");
    return true;
  }
  bool OnHfcKeyLostFocus(CHfcKey*) override {
    lines.push_back("lost");
    return true;
  }
  std::vector<std::string> lines;
};

// A window's own key sink (an application's shortcuts) hears what the holder leaves while the
// focus is held, and is the window's sink again once the focus goes.
TEST_F(KeyFocusTest, TheWindowsOwnSinkHearsWhatTheHolderLeavesAndComesBack) {
  struct Sink : IHfcSystemKeySink {
    int OnSystemKey(const tagHfcKeyEvent& event) override {
      // Only presses are kept, so a full stroke adds one entry, not two.
      if (event.kind == EHfcKeyKind::kDown) keys.push_back(event.character);
      return kHfcEventHandled;
    }
    void OnSystemKeyFocus(bool) override {}
    std::vector<int> keys;
  } own;
  m_window->SetKeySink(&own);
  KeyRecorder leaves("a"), takes("b", true);
  // Taking the focus puts the focus object in the place of the window's own sink. Keys the holder
  // answers with false are passed on to that sink, as x is here; y is not, because the second
  // holder returns true.
  m_focus.SetFocus(&leaves, m_window.get());
  Pump();
  Type(XK_x);
  EXPECT_EQ(own.keys, std::vector<int>{'x'});
  m_focus.SetFocus(&takes, m_window.get());
  Pump();
  Type(XK_y);
  EXPECT_EQ(own.keys, std::vector<int>{'x'}) << "the holder took y";
  m_focus.ReleaseFocus();
  EXPECT_EQ(m_window->GetKeySink(), &own);
  Type(XK_z);
  EXPECT_EQ(own.keys, (std::vector<int>{'x', 'z'}));
  // The window belongs to the fixture and outlives this local sink, so the pointer has to be taken
  // back before the sink goes out of scope.
  m_window->SetKeySink(nullptr);
}

TEST_F(KeyFocusTest, KeySingletonHasOneHolderAndReleaseFocusDoesNothing) {
  EXPECT_FALSE(CHfcKey::Uninitialize());
  ASSERT_TRUE(CHfcKey::Initialize());
  ASSERT_TRUE(CHfcKey::Initialize());
  CHfcKey* key = CHfcKey::sm_pInstance;
  EXPECT_FALSE(key->OnKeyChar('a', 0));  // no holder

  KeyListenerRecorder a, b;
  // The holder hears get during the call itself. The same listener again adds no second get line.
  key->SetFocus(&a, m_window.get());
  key->SetFocus(&a, m_window.get());  // already focused: nothing
  CHfcKey::ReleaseFocus();
  EXPECT_EQ(key->GetHolder(), &a);
  // The code 0x25 is logged as 37. Reaching the listener at all shows that the ReleaseFocus above
  // left the holder in place.
  EXPECT_TRUE(key->OnKeyDown(0x25, 1));
  EXPECT_TRUE(key->OnKeyChar('a', 0));
  key->SetFocus(&b, m_window.get());  // the old holder is not told
  // The first call tells b and clears the holder, so the second finds nobody and b has a single
  // lost line.
  key->OnKeyLostFocus();
  key->OnKeyLostFocus();
  EXPECT_EQ(a.lines, (Lines{"get", "down 37 1", "char 97"}));
  EXPECT_EQ(b.lines, (Lines{"get", "lost"}));
  EXPECT_EQ(key->GetHolder(), nullptr);

  // Two Initialize calls need two Uninitialize calls; the instance survives the first.
  EXPECT_TRUE(CHfcKey::Uninitialize());
  EXPECT_NE(CHfcKey::sm_pInstance, nullptr);
  EXPECT_TRUE(CHfcKey::Uninitialize());
  EXPECT_EQ(CHfcKey::sm_pInstance, nullptr);
}

}  // namespace

namespace {

TEST(HostKeysTest, HostKeyCallsBecomeFrameworkKeys) {
  struct Row {
    int character;
    int virtualKey;
    int modifiers;
    bool delivered;
    int outCharacter;
    int keyCode;
    int outModifiers;
  };
  // The first three columns go into Translate and the last three are what must come out. Modifier
  // bits change on the way: 8 becomes 2 and 2 becomes 4, while 1 stays 1. The accented letter
  // comes out as a signed byte: 0xE9 is 233, and 233 - 256 = -23.
  const Row rows[] = {
      {0, 11, 1, true, 28, 37, 1},    // shift-left
      {'a', 0, 0, true, 'a', 0, 0},   // a letter
      {'a', 0, 8, true, 'a', 0, 2},   // Ctrl-a: "command"
      {'a', 0, 2, true, 'a', 0, 4},   // Alt-a: "option"
      {0, 4, 0, true, 13, 0, 0},      // return
      {0, 19, 0, true, 13, 13, 0},    // keypad enter
      {0, 1, 0, true, 8, 8, 0},       // backspace
      {0, 22, 0, true, 127, 46, 0},   // delete
      {0, 6, 0, true, 27, 27, 0},     // escape
      {0, 29, 0, true, '5', 0, 0},    // keypad 5
      {0xE9, 0, 0, true, -23, 0, 0},  // an accented letter
      {0, 54, 1, false, 0, 0, 0},     // shift alone
      {0, 40, 0, false, 0, 0, 0},     // F1
  };
  for (const Row& row : rows) {
    // A new translator for each row, because it remembers held keys: the letter a is pressed in
    // three rows and never released, and a shared translator could report the later ones as
    // repeats.
    CHfcHostKeys keys;
    tagHfcKeyEvent event;
    ASSERT_EQ(keys.Translate(row.character, row.virtualKey, row.modifiers, true, &event), row.delivered)
        << row.virtualKey << " " << row.character;
    // An undelivered key has no event to check, so its output columns are placeholders.
    if (!row.delivered) continue;
    EXPECT_EQ(event.kind, EHfcKeyKind::kDown);
    EXPECT_EQ(event.character, row.outCharacter) << row.virtualKey;
    EXPECT_EQ(event.keyCode, row.keyCode) << row.virtualKey;
    EXPECT_EQ(event.modifiers, row.outModifiers) << row.virtualKey;
  }
}

// The translator works out the kind from what is already held: the first press is a down, the same
// press again a repeat, and the release an up. A second release finds nothing held and delivers no
// event.
TEST(HostKeysTest, HeldHostKeysRepeatAndReleaseOnce) {
  CHfcHostKeys keys;
  tagHfcKeyEvent event;
  ASSERT_TRUE(keys.Translate('x', 0, 0, true, &event));
  EXPECT_EQ(event.kind, EHfcKeyKind::kDown);
  ASSERT_TRUE(keys.Translate('x', 0, 0, true, &event));
  EXPECT_EQ(event.kind, EHfcKeyKind::kRepeat);
  ASSERT_TRUE(keys.Translate('x', 0, 0, false, &event));
  EXPECT_EQ(event.kind, EHfcKeyKind::kUp);
  EXPECT_FALSE(keys.Translate('x', 0, 0, false, &event));
}

}  // namespace
