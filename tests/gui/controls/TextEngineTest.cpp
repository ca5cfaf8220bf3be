// The single-line text engine: editing keys, typing, selection, mouse positions, blink and drawing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/HfcBmpFont.h"
#include "gui/controls/CHfcEditTextEngine.h"
#include "GlyphCells.h"

namespace {

// Records the engine's notifications as short words: M modified, C<p> cursor, S<s>,<e> selection,
// R redraw, Ret, Esc.
class Journal : public CHfcEditTextEngineListener {
public:
  void OnHfcEditTextEngineBufferIsModified(CHfcEditTextEngine*) override { Add("M"); }
  void OnHfcEditTextEngineCursorPositionIsChanged(CHfcEditTextEngine*, int p) override { Add("C" + std::to_string(p)); }
  void OnHfcEditTextEngineSelectionIsChanged(CHfcEditTextEngine*, int s, int e) override {
    Add("S" + std::to_string(s) + "," + std::to_string(e));
  }
  void OnHfcEditTextEngineNeedRedrawn(CHfcEditTextEngine*) override { Add("R"); }
  void OnHfcEditTextEngineReturn(CHfcEditTextEngine*) override { Add("Ret"); }
  void OnHfcEditTextEngineEsc(CHfcEditTextEngine*) override { Add("Esc"); }
  // Words are joined by single spaces, so one string comparison checks both the order and the
  // number of notifications.
  void Add(const std::string& word) { text += (text.empty() ? "" : " ") + word; }
  std::string text;
};

constexpr int kShift = 1;
constexpr int kLeft = 28, kRight = 29, kUp = 30, kDown = 31, kBack = 8, kDel = 127;

struct EngineState {
  std::string text;
  int cursor, start, end;
};

// Starts from "abcdef" with the cursor at `cursor` and the selection [start, end).
void Prepare(CHfcEditTextEngine& engine, Journal& journal, const EngineState& from) {
  engine.SetText(from.text.c_str());
  engine.SetCursorPosition(from.cursor);
  // An empty range is skipped because SetSelection ignores it anyway. A start state with 6, 6
  // therefore describes what SetText leaves behind for six letters, and a different empty pair in
  // the table would not take effect.
  if (from.end > from.start) engine.SetSelection(from.start, from.end);
  journal.text.clear();
}

struct KeyCase {
  const char* name;
  EngineState from;
  int key, modifiers;
  EngineState to;
  const char* notifications;
};

TEST(TextEngine, EditingKeysMoveCursorAndSelectionAndNotify) {
  // Plain moves without a selection set both fields to the new cursor and write no S word: Left
  // from 3 gives 2, 2 and a lone R. With a selection, S reports the collapse, as in S1,1. Shift+Up
  // from cursor 3 with fields 6, 6 selects 0 to 6, not 0 to 3, because it keeps the old end field
  // even though nothing was selected.
  const KeyCase cases[] = {
      // Left
      {"left in text", {"abcdef", 3, 6, 6}, kLeft, 0, {"abcdef", 2, 2, 2}, "R"},
      {"left at start", {"abcdef", 0, 6, 6}, kLeft, 0, {"abcdef", 0, 6, 6}, "R"},
      {"shift left starts selection", {"abcdef", 3, 6, 6}, kLeft, kShift, {"abcdef", 2, 2, 3}, "S2,3 R R"},
      {"left collapses to start", {"abcdef", 3, 1, 4}, kLeft, 0, {"abcdef", 1, 1, 1}, "S1,1 R R"},
      {"shift left grows at start", {"abcdef", 1, 1, 4}, kLeft, kShift, {"abcdef", 0, 0, 4}, "S0,4 R R"},
      {"shift left at 0 does nothing", {"abcdef", 0, 0, 4}, kLeft, kShift, {"abcdef", 0, 0, 4}, "R"},
      {"shift left shrinks end", {"abcdef", 4, 1, 4}, kLeft, kShift, {"abcdef", 3, 1, 3}, "S1,3 R R"},
      // Right
      {"right in text", {"abcdef", 3, 6, 6}, kRight, 0, {"abcdef", 4, 4, 4}, "R"},
      {"right at end", {"abcdef", 6, 6, 6}, kRight, 0, {"abcdef", 6, 6, 6}, "R"},
      {"shift right starts selection", {"abcdef", 3, 6, 6}, kRight, kShift, {"abcdef", 4, 3, 4}, "S3,4 R R"},
      {"right collapses to end", {"abcdef", 1, 1, 4}, kRight, 0, {"abcdef", 4, 4, 4}, "S4,4 R R"},
      {"shift right grows at end", {"abcdef", 4, 1, 4}, kRight, kShift, {"abcdef", 5, 1, 5}, "S1,5 R R"},
      {"shift right at length does nothing", {"abcdef", 6, 1, 6}, kRight, kShift, {"abcdef", 6, 1, 6}, "R"},
      {"shift right shrinks start", {"abcdef", 1, 1, 4}, kRight, kShift, {"abcdef", 2, 2, 4}, "S2,4 R R"},
      // Up and down: start and end of the text
      {"up", {"abcdef", 3, 6, 6}, kUp, 0, {"abcdef", 0, 0, 0}, "R"},
      {"up with selection", {"abcdef", 3, 1, 4}, kUp, 0, {"abcdef", 0, 0, 0}, "S0,0 R R"},
      {"shift up keeps far end", {"abcdef", 3, 6, 6}, kUp, kShift, {"abcdef", 0, 0, 6}, "S0,6 R R"},
      {"down", {"abcdef", 3, 6, 6}, kDown, 0, {"abcdef", 6, 6, 6}, "R"},
      {"down with selection", {"abcdef", 3, 1, 4}, kDown, 0, {"abcdef", 6, 6, 6}, "S6,6 R R"},
      {"shift down keeps start", {"abcdef", 3, 1, 4}, kDown, kShift, {"abcdef", 6, 1, 6}, "S1,6 R R"},
      // Deleting
      {"backspace", {"abcdef", 3, 6, 6}, kBack, 0, {"abdef", 2, 6, 6}, "M R R R"},
      {"backspace at 0", {"abcdef", 0, 6, 6}, kBack, 0, {"abcdef", 0, 6, 6}, "R R"},
      {"backspace deletes selection", {"abcdef", 4, 1, 4}, kBack, 0, {"aef", 1, 1, 1}, "R M R S1,1 R R"},
      {"delete", {"abcdef", 3, 6, 6}, kDel, 0, {"abcef", 3, 6, 6}, "M R R"},
      {"delete at end still reports", {"abcdef", 6, 6, 6}, kDel, 0, {"abcdef", 6, 6, 6}, "M R R"},
      {"delete selection", {"abcdef", 1, 1, 4}, kDel, 0, {"aef", 1, 1, 1}, "R M R S1,1 R R"},
      // Return and escape only tell the listener
      {"return", {"abcdef", 3, 1, 4}, 13, 0, {"abcdef", 3, 1, 4}, "Ret"},
      {"escape", {"abcdef", 3, 1, 4}, 27, 0, {"abcdef", 3, 1, 4}, "Esc"},
      {"other key", {"abcdef", 3, 1, 4}, 65, 0, {"abcdef", 3, 1, 4}, ""},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Journal journal;
    // The engine gets a raw pointer to the journal, so the journal is declared first and destroyed
    // last. A new pair per case keeps state from leaking into the next.
    CHfcEditTextEngine engine(&journal, 0);
    Prepare(engine, journal, c.from);
    engine.KeyDown(c.key, c.modifiers);
    EXPECT_EQ(engine.GetText(), c.to.text);
    EXPECT_EQ(engine.GetCursor(), c.to.cursor);
    EXPECT_EQ(engine.GetSelectionStart(), c.to.start);
    EXPECT_EQ(engine.GetSelectionEnd(), c.to.end);
    EXPECT_EQ(journal.text, c.notifications);
  }
}

TEST(TextEngine, TypingInsertsAtCursorAndKeepsTheSelectionFields) {
  Journal journal;
  CHfcEditTextEngine engine(&journal, 16);
  EXPECT_EQ(engine.GetCapacity(), 1024u);
  engine.Input('a');
  engine.Input('b');
  EXPECT_EQ(engine.GetText(), std::string("ab"));
  EXPECT_EQ(engine.GetCursor(), 2);
  EXPECT_EQ(engine.GetSelectionStart(), 0);
  EXPECT_EQ(engine.GetSelectionEnd(), 0);
  // Each typed character reports M and R; the cursor's way from 0 to 2 gives no C word.
  EXPECT_EQ(journal.text, "M R M R");
  // The kept (0, 0) is the far end of a shifted cursor-up: nothing gets selected.
  journal.text.clear();
  engine.KeyDown(kUp, kShift);
  EXPECT_EQ(engine.GetCursor(), 0);
  EXPECT_FALSE(engine.HasSelection());
  EXPECT_EQ(journal.text, "S0,0 R R");
}

TEST(TextEngine, TypingReplacesSelectionAndDropsWhatCannotBeShown) {
  Journal journal;
  CHfcEditTextEngine engine(&journal, 0);
  engine.SetText("abcdef");
  engine.SetSelection(1, 5);
  journal.text.clear();
  engine.Input('X');
  EXPECT_EQ(engine.GetText(), std::string("aXf"));
  EXPECT_EQ(engine.GetCursor(), 2);
  // The selection is deleted first, giving R M R S1,1 R, and the insertion adds M R. Deleting bcde
  // takes the cursor from 6, where SetText left it, to 1, so it stands at 2 after the X.
  EXPECT_EQ(journal.text, "R M R S1,1 R M R");
  // Control characters, codes without a glyph and the negative bytes of Latin-1 keys.
  journal.text.clear();
  // -23 is what the Latin-1 byte 233 becomes in a signed char, so negative codes have to be
  // refused as well as those from 128 up.
  for (int code : {9, 13, 128, 200, -23}) engine.Input(code);
  EXPECT_EQ(engine.GetText(), std::string("aXf"));
  EXPECT_EQ(journal.text, "");
}

TEST(TextEngine, InputFilterLetsOnlyItsCharactersThrough) {
  Journal journal;
  CHfcEditTextEngine engine(&journal, 0);
  engine.SetInputFilter("0123456789");
  engine.Input('a');
  EXPECT_EQ(journal.text, "");
  engine.Input('7');
  EXPECT_EQ(engine.GetText(), std::string("7"));
  EXPECT_EQ(journal.text, "M R");
  engine.SetInputFilter("");
  engine.Input('a');
  EXPECT_EQ(engine.GetText(), std::string("7a"));
}

TEST(TextEngine, LongTextsGrowTheBuffer) {
  Journal journal;
  CHfcEditTextEngine engine(&journal, 0);
  const std::string text(3000, 'x');
  engine.SetText(text.c_str());
  EXPECT_EQ(engine.GetCapacity(), 4096u);
  EXPECT_EQ(engine.GetText(), text);
  EXPECT_EQ(engine.GetCursor(), 3000);
  // Typing past the capacity grows it again.
  for (int i = 0; i < 1200; ++i) engine.Input('y');
  // 3000 + 1200 = 4200 characters no longer fit in 4096, so the buffer has to grow in the middle
  // of the typing.
  EXPECT_EQ(engine.GetLength(), 4200);
  EXPECT_EQ(engine.GetCapacity(), 8192u);
}

TEST(TextEngine, SetTextSetCursorAndSetSelectionRules) {
  Journal journal;
  CHfcEditTextEngine engine(&journal, 0);
  engine.SetText("hello");
  EXPECT_EQ(journal.text, "M R");
  EXPECT_EQ(engine.GetCursor(), 5);
  journal.text.clear();
  // With five characters, 6 and -1 lie outside the text. Such positions are ignored, not clamped,
  // so neither C nor R appears.
  engine.SetCursorPosition(6);
  engine.SetCursorPosition(-1);
  EXPECT_EQ(journal.text, "");
  engine.SetCursorPosition(2);
  EXPECT_EQ(journal.text, "C2 R");
  journal.text.clear();
  // The pairs are empty, reversed, below 0 and past the length of 5. The first one names std::pair
  // because the element type is deduced from it; the bare braces then convert to that type.
  for (auto [s, e] : {std::pair{2, 2}, {3, 1}, {-1, 2}, {0, 6}}) engine.SetSelection(s, e);
  EXPECT_EQ(journal.text, "");
  engine.SetSelection(1, 3);
  engine.SetSelection(1, 3);
  EXPECT_EQ(journal.text, "S1,3 R");
  EXPECT_EQ(engine.GetCursor(), 2);
  // Replacing the text over a selection also reports the selection gone.
  journal.text.clear();
  engine.SetText("ab");
  // SetText moves both selection fields to the new end, 2. S2,2 R is added because a selection
  // existed; the first SetText above, without one, gave just M R.
  EXPECT_EQ(journal.text, "M R S2,2 R");
}

TEST(TextEngine, MousePositionRoundsToTheNearestBoundary) {
  CHfcBmp strip;
  // The font strip stacks 128 cells of 6 by 8 pixels. The zero cell sizes passed below leave the
  // cell size to be taken from this bitmap.
  ASSERT_TRUE(strip.Create(6, 8 * 128));
  CHfcEditTextEngine engine(nullptr, 0);
  engine.SetDrawParameters(&strip, 0, 0, 0, 0, 10);
  engine.SetText("abcd");
  // With 6-pixel cells the expected position is (x + 3) / 6, limited to 0 and the text length: x =
  // 2 gives 0, 3 gives 1, 8 still gives 1 and 9 gives 2. x = 500 stops at 4, the length of the
  // text, although the field has 10 columns.
  const std::pair<int, int> cases[] = {{-20, 0}, {0, 0}, {2, 0}, {3, 1}, {8, 1}, {9, 2}, {23, 4}, {500, 4}};
  for (auto [x, position] : cases) EXPECT_EQ(engine.MousePositionToCursorPosition(x), position) << "x " << x;
}

TEST(TextEngine, ProportionalPositionsFollowTheAdvancesAndAlignment) {
  CHfcBmp strip;
  ASSERT_TRUE(strip.Create(8, 10 * 128));
  tagHfcBmpFontInfo font;
  font.strip = &strip;
  font.advances[size_t('a')] = 4;
  font.advances[size_t('b')] = 6;
  CHfcEditTextEngine engine(nullptr, 0);
  engine.SetDrawParameters(&strip, 0, 0, 8, 10, 5);  // field 40 wide
  engine.m_bProportional = true;
  engine.m_pFont = &font;
  engine.SetText("ab\xC1");  // a byte without a glyph has no width
  // The boundaries lie at 0, 4 and 10. Unlike with fixed cells nothing is rounded: x = 3 stays at
  // 0 and x = 9 at 1, while x = 10 passes b and the zero-width byte together and gives 3.
  // Alignment 2 starts the text at 40 - 10 = 30, so x = 34 is position 1; alignment 1 starts it at
  // 30 / 2 = 15, so x = 19 is.
  struct Case {
    int alignment, x, position;
  } cases[] = {{0, 0, 0},  {0, 3, 0},  {0, 4, 1},  {0, 9, 1},  {0, 10, 3},
               {2, 30, 0}, {2, 34, 1}, {2, 39, 1}, {1, 15, 0}, {1, 19, 1}};
  for (const Case& c : cases) {
    engine.m_iAlignment = c.alignment;
    EXPECT_EQ(engine.MousePositionToCursorPosition(c.x), c.position) << c.alignment << " " << c.x;
  }
}

TEST(TextEngine, MouseDragKeepsTheLastNonEmptySelection) {
  CHfcBmp strip;
  ASSERT_TRUE(strip.Create(6, 8 * 128));
  Journal journal;
  CHfcEditTextEngine engine(&journal, 0);
  engine.SetDrawParameters(&strip, 0, 0, 6, 8, 10);
  engine.SetText("abcdefgh");
  engine.SetSelection(0, 8);
  journal.text.clear();
  engine.MouseLButtonDown(nullptr, 12, 0, 0);
  // x = 12 is position 2. The press moves the cursor there and collapses the old selection, 0 to
  // 8, to that point, from which the drag then selects.
  EXPECT_EQ(journal.text, "C2 R S2,2 R");
  engine.MouseMove(nullptr, 30, 0, 0);
  engine.MouseMove(nullptr, 18, 0, 0);
  // The three moves reach positions 5, 3 and 2. Back at the press position the range would be
  // empty, and an empty range is not taken over, so the cursor goes to 2 while the selection stays
  // 2 to 3 from the move before.
  engine.MouseMove(nullptr, 12, 0, 0);
  EXPECT_EQ(engine.GetCursor(), 2);
  EXPECT_EQ(engine.GetSelectionStart(), 2);
  EXPECT_EQ(engine.GetSelectionEnd(), 3);
  // Without a press in progress, moves change nothing.
  engine.MouseLostCapture(nullptr);
  journal.text.clear();
  engine.MouseMove(nullptr, 40, 0, 0);
  EXPECT_EQ(journal.text, "");
}

TEST(TextEngine, BlinkRunsDownBy20AndRedrawsWhenCrossingHalf) {
  Journal journal;
  CHfcEditTextEngine engine(&journal, 0);
  std::vector<int> phases, redraws;
  for (int call = 1; call <= 26; ++call) {
    journal.text.clear();
    // The phase falls by 20 per call, not by the 1000 passed in. It starts at 0, so call 1 wraps
    // to 480, call 13 reaches 240, call 25 reaches 0 and call 26 wraps again. The redraws fall
    // where the cursor line switches on (480) and off (240).
    engine.Idle(1000);
    phases.push_back(engine.GetBlinkPhase());
    if (journal.text == "R")
      redraws.push_back(engine.GetBlinkPhase());
    else
      EXPECT_EQ(journal.text, "");
  }
  EXPECT_EQ(phases.front(), 480);
  EXPECT_EQ(phases[1], 460);
  EXPECT_EQ(phases[24], 0);
  EXPECT_EQ(phases[25], 480);
  EXPECT_EQ(redraws, (std::vector<int>{480, 240, 480}));
}

TEST(TextEngine, DrawsCellsSelectionAndCursorInsideTheField) {
  // A strip whose cell c is filled with colour 0xFF0000nn, nn = c.
  CHfcBmp strip;
  ASSERT_TRUE(strip.Create(4, 2 * 128));
  FillGlyphCells(strip, 4, 2);
  CHfcEditTextEngine engine(nullptr, 0);
  engine.SetDrawParameters(&strip, 0xFF00FF00u, 0xFFFFFFFFu, 0, 0, 3);
  engine.SetText("AB\xC3");  // 0xC3 draws the cell of 0x43 ('C')
  CHfcOffscreenContext buffer(40, 10);
  engine.Draw(&buffer, 10, 2, 10, 2);  // 2.5 cells wide: the third cell is cut to 2 pixels
  CHfcBmp* out = buffer.GetBmp();
  EXPECT_EQ(out->GetPixel(10, 2), 0xFF000041u);
  EXPECT_EQ(out->GetPixel(14, 3), 0xFF000042u);
  EXPECT_EQ(out->GetPixel(19, 2), 0xFF000043u);
  EXPECT_EQ(out->GetPixel(20, 2), 0u);
  // A selection is filled under the text up to the field's width.
  engine.SetSelection(1, 3);
  CHfcOffscreenContext selected(40, 10);
  engine.SetText("  ");  // spaces: cell 32 over the selection
  // SetText has dropped the selection, so it is set again. The field covers columns 10 to 15:
  // column 15 lies in the second space and shows its cell over the fill, and column 16 is reached
  // by neither.
  engine.SetSelection(0, 2);
  engine.Draw(&selected, 10, 2, 6, 2);
  EXPECT_EQ(selected.GetBmp()->GetPixel(15, 2), 0xFF000020u);
  EXPECT_EQ(selected.GetBmp()->GetPixel(16, 2), 0u);
}

TEST(TextEngine, CursorLineShowsLeftOfItsCharacterWhileTheBlinkIsOn) {
  CHfcBmp strip;
  ASSERT_TRUE(strip.Create(6, 8 * 128));
  FillGlyphCells(strip, 6, 8);
  CHfcEditTextEngine engine(nullptr, 0);
  engine.SetDrawParameters(&strip, 0xFF00FF00u, 0xFFFF0000u, 0, 0, 4);
  engine.SetText("ab");
  engine.SetCursorPosition(1);
  const auto pixelAt = [&engine](int x) {
    // A new buffer per call keeps the cursor line of one drawing from showing up in the next. Row
    // 9 lies inside the text, which covers rows 5 to 12.
    CHfcOffscreenContext buffer(40, 20);
    engine.Draw(&buffer, 10, 5, 24, 8);
    return buffer.GetBmp()->GetPixel(x, 9);
  };
  EXPECT_EQ(pixelAt(15), 0xFF000061u);  // phase 0: the cursor is off
  engine.Idle(0);
  EXPECT_EQ(pixelAt(15), 0xFFFF0000u);  // x + 1 x 6 - 1, over the last column of 'a'
  EXPECT_EQ(pixelAt(16), 0xFF000062u);
  // The phase is still 480, so it is the selection that hides the line here and not the blink.
  engine.SetSelection(0, 1);  // no cursor while there is a selection
  EXPECT_EQ(pixelAt(15), 0xFF000061u);
}

}  // namespace
