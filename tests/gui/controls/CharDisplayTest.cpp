// The character displays: static text cells, the LCD's drawing, editing, blink, mouse and keys,
// and the string display's values.

#include "ControlFixtures.h"
#include "gui/controls/CHfcCtrlCharLcd.h"
#include "gui/controls/CHfcCtrlCharStaticText.h"
#include "gui/controls/CHfcCtrlStringDisplay.h"

namespace {

// A 6 x 8 glyph strip whose cell c is filled with 0xFF0000nn, nn = c.
class CharDisplay : public ControlFixture {
protected:
  void SetUp() override {
    ControlFixture::SetUp();
    ASSERT_TRUE(glyphs.Create(6, 8 * 128));
    FillGlyphCells(glyphs, 6, 8);
  }
  // The cell codes drawn on the row at y for n columns from x (0 where nothing was drawn).
  std::string Cells(int x, int y, int n) {
    std::string codes;
    for (int i = 0; i < n; ++i) {
      const uint32_t pixel = BackPixel(x + i * 6 + 2, y + 2);
      codes += pixel ? static_cast<char>(pixel & 0x7F) : '_';
    }
    return codes;
  }
  std::unique_ptr<CHfcCtrlCharLcd> MakeLcd(int columns = 8) {
    auto lcd = std::make_unique<CHfcCtrlCharLcd>();
    tagHfcCtrlCharLcdParam param;
    param.x = 10;
    param.y = 10;
    param.width = columns * 6;
    param.height = 0;
    param.glyphBmp = &glyphs;
    param.columns = columns;
    param.intMin = 0;
    param.intMax = 1000;
    param.dragStep = 10;
    param.dragStepShift = 1;
    EXPECT_TRUE(lcd->Create(&param, 1, 2));
    lcd->m_pListener = &listener;
    layer->AddControl(lcd.get(), false);
    lcd->Show(true);
    return lcd;
  }
  void Redraw(CHfcControl& control) { control.Update(true, false); }

  CHfcBmp glyphs;
  ControlJournal listener;
};

TEST_F(CharDisplay, StaticTextFillsItsLinesInOrder) {
  CHfcCtrlCharStaticText text;
  tagHfcCtrlCharStaticTextParam param;
  EXPECT_FALSE(text.Create(&param, 1, 2));  // no glyph bitmap
  param.m_pBmpChar = &glyphs;
  param.m_iColumns = 4;
  EXPECT_FALSE(text.Create(&param, 1, 2));  // no lines
  param.m_iLines = 2;
  param.x = 10;
  param.y = 10;
  ASSERT_TRUE(text.Create(&param, 1, 2));
  EXPECT_EQ(text.GetWidth(), 24);
  EXPECT_EQ(text.GetHeight(), 16);
  layer->AddControl(&text, false);
  text.Show(true);
  text.SetPtrValue(const_cast<char*>("ABCDEFGHIJ"), true);
  Redraw(text);
  EXPECT_EQ(Cells(10, 10, 4), "ABCD");
  EXPECT_EQ(Cells(10, 18, 4), "EFGH");
  text.SetPtrValue(const_cast<char*>("xy"), true);
  Redraw(text);
  EXPECT_EQ(BackPixel(24, 12), 0xFF000000u);  // a zero byte draws cell 0
}

TEST_F(CharDisplay, LcdDrawsUntilTheFirstZero) {
  auto lcd = MakeLcd();
  lcd->SetPtrValue(const_cast<char*>("1234"), true);
  Redraw(*lcd);
  EXPECT_EQ(Cells(10, 10, 8), "1234____");
  lcd->SetIntValue(-12, true);
  Redraw(*lcd);
  EXPECT_EQ(Cells(10, 10, 8), "-12_____");
  lcd->SetPtrValue(const_cast<char*>("ABCDEFGHIJK"), true);
  EXPECT_STREQ(static_cast<char*>(lcd->GetPtrValue()), "ABCDEFGH");
}

TEST_F(CharDisplay, LcdEditRangeAndCursorCell) {
  auto lcd = MakeLcd();
  lcd->SetPtrValue(const_cast<char*>("ABCDEFGH"), true);
  struct Case {
    int start, end, editStart, editEnd;
  } cases[] = {{2, 20, 2, 7}, {0, -1, 0, 7}, {-3, 3, 0, 3}, {20, 5, 5, 5}};
  for (const Case& c : cases) {
    EXPECT_FALSE(lcd->EnterEdit(c.start, c.end, false));
    EXPECT_EQ(lcd->GetEditStart(), c.editStart) << c.start << " " << c.end;
    EXPECT_EQ(lcd->GetEditEnd(), c.editEnd);
    EXPECT_EQ(lcd->GetEditCursor(), c.editEnd);
    lcd->ExitEdit();
  }
  lcd->EnterEdit(2, 20, false);
  EXPECT_STREQ(lcd->GetEditBuf(), "CDEFGH");
  lcd->SetEditBuf(const_cast<char*>("xyz"));
  lcd->SetEditCursor(3);
  Redraw(*lcd);
  // Columns before the range from the text, the range from the edit buffer (up to its end), the
  // block cursor (cell 1) on column 3.
  EXPECT_EQ(Cells(10, 10, 8), std::string("AB") + "x\x01z___");
}

TEST_F(CharDisplay, LcdEditingOperations) {
  auto lcd = MakeLcd();
  lcd->SetPtrValue(const_cast<char*>("ABCDEFGH"), true);
  lcd->EnterEdit(0, 7, false);
  lcd->SetEditSelect(2, 3);
  int s = 0, e = 0;
  ASSERT_TRUE(lcd->GetEditSelect(&s, &e));
  EXPECT_EQ(s, 2);
  EXPECT_EQ(e, 3);
  lcd->EditDelete();
  EXPECT_STREQ(lcd->GetEditBuf(), "ABEFGH");
  EXPECT_EQ(lcd->GetEditCursor(), 2);
  lcd->EditBackSpace();
  EXPECT_STREQ(lcd->GetEditBuf(), "AEFGH");
  EXPECT_EQ(lcd->GetEditCursor(), 1);
  lcd->EditSetCursorEnd();
  EXPECT_EQ(lcd->GetEditCursor(), 5);
  lcd->EditDelete();  // past the text: nothing to remove
  EXPECT_STREQ(lcd->GetEditBuf(), "AEFGH");
  lcd->EditSetCursorStart();
  lcd->EditDecrementCursor();
  EXPECT_EQ(lcd->GetEditCursor(), 0);
  for (int i = 0; i < 12; ++i) lcd->EditIncrementCursor();
  EXPECT_EQ(lcd->GetEditCursor(), 8);  // one past the range at most
  lcd->ConfirmEdit();
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"text AEFGH"}));
  EXPECT_TRUE(lcd->IsEditing());
  // A long text is cut to the buffer with its terminator.
  const std::string longText(3000, 'q');
  lcd->SetEditBuf(const_cast<char*>(longText.c_str()));
  EXPECT_EQ(std::string(lcd->GetEditBuf()).size(), 1023u);
}

TEST_F(CharDisplay, LcdTypingOverwritesFromTheGlobalKeyObject) {
  auto lcd = MakeLcd();
  lcd->SetPtrValue(const_cast<char*>("ABCDEFGH"), true);
  EXPECT_FALSE(CHfcKey::sm_pInstance->OnKeyChar('x', 0));  // not editing: nobody holds the key focus
  lcd->EnterEdit(2, 5, true);
  ASSERT_EQ(CHfcKey::sm_pInstance->GetHolder(), static_cast<CHfcKeyListener*>(lcd.get()));
  CHfcKey::sm_pInstance->OnKeyChar('x', 0);  // with the range selected: the range goes, x is dropped
  EXPECT_STREQ(lcd->GetEditBuf(), "GH");
  EXPECT_EQ(lcd->GetEditCursor(), 2);
  for (int c : {int{'1'}, 128 + '2', 128, int{'4'}, int{'5'}}) CHfcKey::sm_pInstance->OnKeyChar(c, 0);
  // Overwrite mode, codes taken modulo 128 (one that would end the text shows '?'), nothing
  // beyond the range.
  EXPECT_STREQ(lcd->GetEditBuf(), "12?4");
  EXPECT_EQ(lcd->GetEditCursor(), 6);
  // Losing the key focus ends editing.
  CHfcKey::sm_pInstance->OnKeyLostFocus();
  EXPECT_FALSE(lcd->IsEditing());
}

TEST_F(CharDisplay, LcdCursorBlinksEvery250Milliseconds) {
  auto lcd = MakeLcd();
  lcd->EnterEdit(0, 7, false);
  std::string states;
  for (int i = 0; i < 12; ++i) {
    lcd->OnIdle(50);
    states += lcd->IsCursorShown() ? '1' : '0';
  }
  EXPECT_EQ(states, "111110000011");
  // Outside editing the state stays, however long the idle.
  lcd->ExitEdit();
  for (int i = 0; i < 100; ++i) lcd->OnIdle(INT32_MAX);
  EXPECT_TRUE(lcd->IsCursorShown());
}

TEST_F(CharDisplay, LcdMouseDragsTheValueAndPlacesTheCursor) {
  auto lcd = MakeLcd();
  lcd->SetIntValue(100, false);
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  lcd->OnHfcMouseLButtonDown(mouse, 3, 3, 0);
  lcd->OnHfcMouseMove(mouse, 3, 1, 0);
  lcd->OnHfcMouseMove(mouse, 3, 2, kHfcModShift);
  lcd->OnHfcMouseMove(mouse, 3, -200, 0);
  lcd->OnHfcMouseLButtonUp(mouse, 3, -200, 0);
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"down 3,3", "begin", "int -2147483648", "move 3,1", "int 120",
                                                      "move 3,2", "int 119", "move 3,-200", "int 1000", "end"}));
  // Columns under the pointer with glyph width 6: x = 8 is column 1, x = 9 column 2.
  lcd->EnterEdit(0, 7, false);
  for (auto [x, column] : {std::pair{8, 1}, {9, 2}, {2, 0}, {200, 7}}) {
    lcd->OnHfcMouseLButtonDown(mouse, x, 3, 0);
    lcd->OnHfcMouseLButtonUp(mouse, x, 3, 0);
    if (x < 48)
      EXPECT_EQ(lcd->GetEditCursor(), column) << x;
    else
      EXPECT_FALSE(lcd->IsEditing());  // a press beside the range ends editing
  }
}

TEST_F(CharDisplay, LcdMouseSelectsWithinTheRange) {
  auto lcd = MakeLcd();
  lcd->SetPtrValue(const_cast<char*>("ABCDEFGH"), true);
  lcd->EnterEdit(2, 6, false);
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  lcd->OnHfcMouseLButtonDown(mouse, 24, 3, 0);  // column 4
  lcd->OnHfcMouseMove(mouse, 0, 3, 0);          // limited to column 2
  lcd->OnHfcMouseLButtonUp(mouse, 0, 3, 0);
  int s = 0, e = 0;
  ASSERT_TRUE(lcd->GetEditSelect(&s, &e));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 2);
  EXPECT_EQ(lcd->GetEditCursor(), 4);
}

TEST_F(CharDisplay, StringDisplayShowsValuesAsText) {
  CHfcCtrlStringDisplay display;
  tagHfcCtrlStringDisplayParam param;
  param.width = 60;
  param.height = 12;
  param.capacity = 0;
  EXPECT_FALSE(display.Create(&param, 1, 2));
  param.capacity = 6;
  param.backColor = 0xFF00FF00u;
  ASSERT_TRUE(display.Create(&param, 1, 2));
  display.SetIntValue(-12, true);
  EXPECT_STREQ(static_cast<char*>(display.GetPtrValue()), "-12");
  display.SetFloatValue(0.5f, true);
  EXPECT_STREQ(static_cast<char*>(display.GetPtrValue()), "0.500");  // capacity 6: five characters
  display.SetPtrValue(const_cast<char*>("abcdefgh"), true);
  EXPECT_STREQ(static_cast<char*>(display.GetPtrValue()), "abcde");
  EXPECT_TRUE(display.IsDirty());
}

}  // namespace
