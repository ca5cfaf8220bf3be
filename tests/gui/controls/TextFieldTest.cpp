// The bitmap-font text field: creation, in-place editing, value keys, the two mouse modes.

#include "ControlFixtures.h"
#include "gui/controls/CHfcCtrlCharEditText.h"

namespace {

constexpr int kUp = 30, kDown = 31, kLeft = 28, kReturn = 13, kEscape = 27;

using Field = Clocked<CHfcCtrlCharEditText>;

class TextField : public ControlFixture {
protected:
  void SetUp() override {
    ControlFixture::SetUp();
    ASSERT_TRUE(font.Create(6, 8 * 128));
  }
  // An extended field of 8 columns at (20, 30) in the layer, shown, with the listener.
  std::unique_ptr<Field> MakeField(int intMin = 0, int intMax = 100, double coarse = 1.0, double fine = 0.1) {
    // The caller owns the field and the layer gets a plain pointer. The field also points at the
    // fixture's font and listener; as a local of the test it is destroyed before those members.
    auto field = std::make_unique<Field>();
    tagHfcCtrlCharEditTextParamEx2 param;
    param.x = 20;
    param.y = 30;
    param.fontBmp = &font;
    param.columns = 8;
    param.intMin = intMin;
    param.intMax = intMax;
    param.coarseStep = coarse;
    param.fineStep = fine;
    // This is EXPECT because ASSERT returns without a value, which does not compile in a function
    // that returns a field.
    EXPECT_TRUE(field->CreateEx2(&param, 5, 6));
    field->m_pListener = &listener;
    layer->AddControl(field.get(), false);
    field->Show(false);
    return field;
  }
  CHfcMouse* Mouse() { return CHfcMouse::sm_pInstance; }
  // Keys through the window's key focus, as typed.
  void Type(const char* text) {
    for (; *text; ++text) Key(*text);
  }

  CHfcBmp font;
  ControlJournal listener;
};

TEST_F(TextField, CreationChecksItsRecordAndFillsDefaults) {
  Field field;
  tagHfcCtrlCharEditTextParamEx2 param;
  EXPECT_FALSE(field.CreateEx2(nullptr, 1, 2));
  EXPECT_FALSE(field.CreateEx2(&param, 1, 2));  // no font bitmap
  param.fontBmp = &font;
  param.columns = 0;
  EXPECT_FALSE(field.CreateEx2(&param, 1, 2));
  EXPECT_FALSE(field.IsCreated());
  param.columns = 8;
  ASSERT_TRUE(field.CreateEx2(&param, 1, 2));
  // Eight columns of 6 pixels make 48, the width Create gives below; CreateEx2 adds one pixel and
  // a focus margin of 3.
  EXPECT_EQ(field.GetWidth(), 6 * 8 + 1);
  EXPECT_EQ(field.GetHeight(), 8);
  EXPECT_EQ(field.GetFocusMergin(), 3);
  EXPECT_TRUE(field.IsEnabled());
  EXPECT_FALSE(field.IsShown());
  Field plain;
  ASSERT_TRUE(plain.Create(&param, 1, 2));
  EXPECT_EQ(plain.GetWidth(), 6 * 8);
  EXPECT_EQ(plain.GetFocusMergin(), 0);
}

TEST_F(TextField, SetPtrValueKeepsTheFirstColumns) {
  auto field = MakeField();
  field->SetPtrValue(const_cast<char*>("ABCDEFGHIJKL"), true);
  EXPECT_STREQ(static_cast<char*>(field->GetPtrValue()), "ABCDEFGH");
  field->SetPtrValue(nullptr, true);
  EXPECT_STREQ(static_cast<char*>(field->GetPtrValue()), "");
}

TEST_F(TextField, DoubleClickEditsWithAllSelectedAndReturnSendsTheTextOnce) {
  auto field = MakeField();
  field->SetPtrValue(const_cast<char*>("Piano"), false);
  EXPECT_TRUE(field->OnHfcMouseLButtonDoubleClick(Mouse(), 3, 3, 0));
  while (loop.RunOnce()) {
  }
  ASSERT_TRUE(field->IsEditing());
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(field->GetEngine()->GetSelectionStart(), 0);
  EXPECT_EQ(field->GetEngine()->GetSelectionEnd(), 5);
  listener.lines.clear();
  Type("Ok");
  EXPECT_STREQ(field->GetEngine()->GetText(), "Ok");
  Key(kReturn);
  // All five letters are selected, so O replaces them and k follows it. Both codes are 32 or above
  // and give a key and a char line, while Return gives just key 13. The text goes out before the
  // focus is lost, and that loss must not send it again.
  EXPECT_EQ(listener.lines,
            (std::vector<std::string>{"key 79", "char 79", "key 107", "char 107", "key 13", "text Ok", "lost focus"}));
  EXPECT_FALSE(field->IsEditing());
  EXPECT_FALSE(field->IsFocused());
  // The shown value waits for the owner.
  EXPECT_STREQ(static_cast<char*>(field->GetPtrValue()), "Piano");
}

TEST_F(TextField, EscapeAndFocusLossEndEditingAsConfigured) {
  auto field = MakeField();
  field->SetPtrValue(const_cast<char*>("Piano"), false);
  field->EnterEdit(nullptr);
  while (loop.RunOnce()) {
  }
  EXPECT_FALSE(field->EnterEdit(nullptr));  // already editing
  Type("x");
  Key(kEscape);
  EXPECT_FALSE(field->IsEditing());
  // Searching backwards from index 0 can match at the start alone, so this is a prefix test. No
  // line may begin with "text", because Escape discards the typed x.
  for (const std::string& line : listener.lines) EXPECT_NE(line.rfind("text", 0), 0u) << line;

  // With lost focus handing the text over, a focus loss sends it once.
  field->SetLostFocusCancels(false);
  field->EnterEdit("abc");
  while (loop.RunOnce()) {
  }
  listener.lines.clear();
  field->ReleaseFocus();
  EXPECT_FALSE(field->IsEditing());
  // The loss is reported first and the text second, the reverse of Return, where the text goes out
  // before the focus does.
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"lost focus", "text abc"}));
}

// A single click starts no edit: the field holds the window's key focus for the value keys a host forwards, but asks
// for no keyboard and lets every other key go on (the host's shortcuts); the double click's edit takes the keyboard.
TEST_F(TextField, ASingleClickTakesNoKeyboardAndLeavesOtherKeysToTheHost) {
  auto field = MakeField(0, 10);
  field->SetIntValue(5, false);
  ASSERT_TRUE(field->OnHfcMouseLButtonDown(Mouse(), 3, 3, 0));
  field->OnHfcMouseLButtonUp(Mouse(), 3, 3, 0);
  while (loop.RunOnce()) {
  }
  EXPECT_EQ(window->GetKeyFocus()->GetHolder(), static_cast<CHfcKeyFocusListener*>(field.get()));
  EXPECT_FALSE(systemWindow->HasInputFocus());
  EXPECT_FALSE(field->IsFocused()) << "framed without the keyboard";
  struct Case {
    int key;
    // Up has to stay last: the check after the loop expects its proposal, 5 + 1 = 6, as the
    // journal's last line. The other keys must come back unhandled, so that the host can use them.
    bool handled;
  } cases[] = {{'a', false}, {'Z', false}, {' ', false}, {kReturn, false}, {kEscape, false}, {kUp, true}};
  for (const Case& c : cases) {
    tagHfcKeyEvent event;
    event.character = c.key;
    EXPECT_EQ(window->GetKeyFocus()->OnHostKey(event) == kHfcEventHandled, c.handled) << c.key;
  }
  EXPECT_FALSE(field->IsEditing());
  EXPECT_EQ(listener.lines.back(), "int 6");

  // A press elsewhere in the window while the field holds the focus brings no keyboard either.
  system->InjectMotion(100 + 150, 200 + 90);
  system->InjectButton(1, true);
  system->InjectButton(1, false);
  while (loop.RunOnce()) {
  }
  EXPECT_FALSE(systemWindow->HasInputFocus());

  EXPECT_TRUE(field->OnHfcMouseLButtonDoubleClick(Mouse(), 3, 3, 0));
  while (loop.RunOnce()) {
  }
  EXPECT_TRUE(field->IsEditing());
  EXPECT_TRUE(systemWindow->HasInputFocus());
  EXPECT_TRUE(field->IsFocused());
}

// While editing, a key with Ctrl (the command modifier) is a shortcut, never text: Ctrl+A selects the whole text.
TEST_F(TextField, CommandKeysAreShortcutsNotTextWhileEditing) {
  struct Stroke {
    int key, modifiers;
  };
  // EnterEdit puts the cursor behind "Piano" with nothing selected, as the plain letter shows.
  // Ctrl+A selects the five letters, so x replaces them; with Shift the key arrives as a capital A
  // and must count the same. Ctrl+C leaves text and cursor alone, so x is appended.
  struct Case {
    const char* name;
    std::vector<Stroke> strokes;
    const char* text;
  } cases[] = {
      {"Ctrl+A, then a letter replaces all", {{'a', kHfcModCommand}, {'x', 0}}, "x"},
      {"Ctrl+Shift+A", {{'A', kHfcModCommand | kHfcModShift}, {'x', 0}}, "x"},
      {"Ctrl+C types nothing", {{'c', kHfcModCommand}, {'x', 0}}, "Pianox"},
      {"a plain letter is typed", {{'a', 0}}, "Pianoa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto field = MakeField();
    field->EnterEdit("Piano");
    while (loop.RunOnce()) {
    }
    for (const Stroke& stroke : c.strokes) Key(stroke.key, stroke.modifiers);
    EXPECT_STREQ(field->GetEngine()->GetText(), c.text);
    EXPECT_TRUE(field->IsEditing());
  }
}

// A dialog's OK takes the text being typed, as Return would; outside editing there is nothing to take.
TEST_F(TextField, ConfirmEditHandsTheTypedTextOverOnlyWhileEditing) {
  auto field = MakeField();
  EXPECT_FALSE(field->ConfirmEdit());
  EXPECT_TRUE(listener.lines.empty());
  field->EnterEdit("Pia");
  while (loop.RunOnce()) {
  }
  Type("no");
  listener.lines.clear();
  EXPECT_TRUE(field->ConfirmEdit());
  // "no" was typed at the cursor behind "Pia". The text goes out before the focus is lost, and the
  // second call below finds no edit in progress and returns false.
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"text Piano", "lost focus"}));
  EXPECT_FALSE(field->IsEditing());
  EXPECT_FALSE(field->ConfirmEdit());
}

TEST_F(TextField, ValueKeysOutsideEditingProposeWithinRange) {
  auto field = MakeField(0, 10);
  Focus(*field);
  // Left steps down just as Down does. Up at 10 and Down at 0 would leave the range, so nothing is
  // proposed, not even the limit itself.
  struct Case {
    int value, key, proposed;  // -1: nothing proposed
  } cases[] = {{5, kUp, 6}, {5, kDown, 4}, {5, kLeft, 4}, {10, kUp, -1}, {0, kDown, -1}, {5, 'a', -1}};
  for (const Case& c : cases) {
    field->SetIntValue(c.value, true);
    listener.lines.clear();
    Key(c.key);
    std::vector<std::string> expected{"key " + std::to_string(c.key)};
    // Codes from 32 up also reach the listener as characters: 'a' gives key 97 and char 97, while
    // Up, 30, gives key 30 and then its proposal.
    if (c.key >= 32) expected.push_back("char " + std::to_string(c.key));
    if (c.proposed >= 0) expected.push_back("int " + std::to_string(c.proposed));
    EXPECT_EQ(listener.lines, expected) << c.value << " " << c.key;
    EXPECT_EQ(field->GetIntValue(), c.value);
  }
}

TEST_F(TextField, ExtremeRangesDoNotOverflowTheValueKeys) {
  auto field = MakeField(INT_MIN, INT_MAX);
  field->SetIntValue(INT_MAX, false);
  // INT_MAX + 1 and INT_MIN - 1 are undefined in int arithmetic, so the limit must be respected
  // without computing them in int. The key still counts as handled although nothing is proposed.
  EXPECT_TRUE(field->OnKeyDown(kUp, 0, 0));
  field->SetIntValue(INT_MIN, false);
  EXPECT_TRUE(field->OnKeyDown(kDown, 0, 0));
  EXPECT_TRUE(listener.lines.empty());
}

TEST_F(TextField, ExtendedDragScalesWithSpeedAndShift) {
  // Each case drags 10 pixels up from 50. At the coarse step of 1.0 a gap of 50 gives 50 + 10 =
  // 60, while after a gap of 200 the same distance yields 52. Shift uses the fine step, 10 x 0.1 =
  // 1, which gives 51; the slow fine drag still proposes 51.
  struct Case {
    const char* name;
    uint32_t gap;
    int modifiers;
    int proposed;
  } cases[] = {
      {"fast", 50, 0, 60}, {"slow", 200, 0, 52}, {"fine", 50, kHfcModShift, 51}, {"fine slow", 900, kHfcModShift, 51}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto field = MakeField();
    field->SetIntValue(50, false);
    ASSERT_TRUE(field->OnHfcMouseLButtonDown(Mouse(), 5, 40, 0));
    listener.lines.clear();
    field->now += c.gap;
    EXPECT_TRUE(field->OnHfcMouseMove(Mouse(), 5, 30, c.modifiers));
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"move 5,30", "int " + std::to_string(c.proposed)}));
    field->OnHfcMouseLButtonUp(Mouse(), 5, 30, 0);
    EXPECT_EQ(Mouse()->GetCapture(), nullptr);
  }
}

TEST_F(TextField, ExtendedDragIsLimitedToTheRange) {
  auto field = MakeField(0, 100, 1e12);
  field->SetIntValue(50, false);
  field->OnHfcMouseLButtonDown(Mouse(), 5, 40, 0);
  listener.lines.clear();
  field->OnHfcMouseMove(Mouse(), 5, 0, 0);
  field->OnHfcMouseMove(Mouse(), 5, -10, 0);
  // 40 pixels at 1e12 each are far beyond int, so the result must be limited before it is
  // converted: an out-of-range conversion from double is undefined. The second move would give 100
  // again, and the same proposal is not repeated.
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"move 5,0", "int 100", "move 5,-10"}));
}

TEST_F(TextField, KeysAreSwallowedWhileTheMouseIsCaptured) {
  auto field = MakeField();
  field->SetIntValue(50, false);
  field->EnterEdit("abc");
  while (loop.RunOnce()) {
  }
  field->OnHfcMouseLButtonDown(Mouse(), 3, 3, 0);
  ASSERT_EQ(Mouse()->GetCapture(), static_cast<CHfcMouseListener*>(field.get()));
  Type("xy");
  Key(8);
  EXPECT_STREQ(field->GetEngine()->GetText(), "abc");
  field->OnHfcMouseLButtonUp(Mouse(), 3, 3, 0);
  Type("z");
  // The press at x = 3, half of a 6-pixel cell, rounded up to position 1, so z lands between a and
  // b. The keys typed during the capture were dropped, not held back for later.
  EXPECT_STREQ(field->GetEngine()->GetText(), "azbc");
}

TEST_F(TextField, PlainDragSnapsToTheStepGridAndReportsTheGesture) {
  struct Move {
    int y, modifiers;
  };
  // Each pixel is one step, and the first step goes to the next grid value: 12 up two pixels is
  // 15, then 20. Later moves go on from the last proposal, so 20 becomes 15 one pixel lower, and
  // two pixels with Shift make it 22. Below zero the grid must not be rounded towards zero as int
  // division does: -12 gives -15 downwards and -10 upwards.
  struct Case {
    const char* name;
    int keyStep, value;
    std::vector<Move> moves;  // from a press at y = 10
    std::vector<int> proposed;
  } cases[] = {
      {"off the grid, up", 5, 12, {{8, 0}}, {20}},
      {"off the grid, down", 5, 12, {{11, 0}}, {10}},
      {"on the grid, down one pixel", 5, 12, {{8, 0}, {9, 0}}, {20, 15}},
      {"shift steps by one", 5, 12, {{8, 0}, {6, kHfcModShift}}, {20, 22}},
      {"negative values, down", 5, -12, {{11, 0}}, {-15}},
      {"negative values, up", 5, -12, {{9, 0}}, {-10}},
      {"limited to the range", 5, 90, {{0, 0}}, {100}},
      {"no step", 0, 12, {{4, 0}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto field = std::make_unique<Field>();
    tagHfcCtrlCharEditTextParam param;
    param.fontBmp = &font;
    param.columns = 4;
    param.intMin = -100;
    param.intMax = 100;
    param.keyStep = c.keyStep;
    ASSERT_TRUE(field->Create(&param, 1, 2));
    field->m_pListener = &listener;
    layer->AddControl(field.get(), false);
    field->SetIntValue(c.value, false);
    listener.lines.clear();
    field->OnHfcMouseLButtonDown(Mouse(), 2, 10, 0);
    for (const Move& move : c.moves) field->OnHfcMouseMove(Mouse(), 2, move.y, move.modifiers);
    field->OnHfcMouseLButtonUp(Mouse(), 2, 0, 0);
    std::vector<std::string> ints;
    for (const std::string& line : listener.lines)
      if (line.rfind("int ", 0) == 0) ints.push_back(line);
    std::vector<std::string> wanted;
    for (int v : c.proposed) wanted.push_back("int " + std::to_string(v));
    EXPECT_EQ(ints, wanted);
    // The gesture is bracketed even when nothing is proposed, as with step 0: down and begin come
    // first, end and lost capture last.
    EXPECT_EQ(listener.lines.front(), "down 2,10");
    EXPECT_EQ(listener.lines[1], "begin");
    EXPECT_EQ(std::vector<std::string>(listener.lines.end() - 2, listener.lines.end()),
              (std::vector<std::string>{"end", "lost capture"}));
  }
}

TEST_F(TextField, DrawsTheTextCellsAndFocusRings) {
  FillGlyphCells(font, 6, 8);
  auto field = MakeField();
  field->SetPtrValue(const_cast<char*>("AB\xC3"), true);
  field->Update(false, false);
  EXPECT_EQ(BackPixel(20, 30), 0xFF000041u);
  EXPECT_EQ(BackPixel(26, 37), 0xFF000042u);
  EXPECT_EQ(BackPixel(32, 30), 0xFF000043u);  // a byte of 128 or more: its low seven bits
  // Cell 0 is drawn as opaque black, which differs from the plain 0 of an undrawn pixel, so this
  // shows that empty columns are painted too.
  EXPECT_EQ(BackPixel(38, 30), 0xFF000000u);  // the empty columns draw cell 0
  EXPECT_EQ(BackPixel(17, 30), 0u);           // no focus, no rings
  Focus(*field);
  field->Update(false, false);
  // Column 17 is 20 minus the focus margin of 3, so the rings lie outside the field's own
  // rectangle.
  EXPECT_EQ(BackPixel(17, 30), 0xFFBDFF00u);
}

}  // namespace
