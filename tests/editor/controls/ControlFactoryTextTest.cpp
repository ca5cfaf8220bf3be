// The control factory's labels and text entry fields: fonts and colours by kind, skins and
// lengths by size, the focus frame around the inner field, alignment rules and read-only fields.

#include <cstring>
#include <memory>

#include "ControlFactoryFixture.h"
#include "editor/controls/XEStaticText.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/window/CHfcKeyFocus.h"
#include "gui/window/CHfcWindow.h"
#include "gui/window/CHfcWindowLayer.h"

namespace {

using FactoryText = ControlFactoryFixture;

// The kind is the only thing that changes between the rows, so font and colour must both follow
// from it. Kinds 0 and 5 share a font and differ in colour, which shows that the two are chosen
// separately.
TEST_F(FactoryText, LabelsTakeTheirKindsFontAndColour) {
  struct Case {
    int kind;
    const char* font;
    uint32_t colour;
  };
  const Case cases[] = {
      {0, "FontGeneva9", 0xFF808080u},          {1, "FontArialB12", 0xFF666666u}, {2, "FontHelvB11", 0xFF666666u},
      {3, "FontGeneva10ForLabel", 0xFF666666u}, {4, "FontHelvB11", 0xFF808080u},  {5, "FontGeneva9", 0xFF666666u},
      {6, "FontGeneva9", 0xFF666666u},
  };
  for (const Case& c : cases) {
    // The name alone does not prove that the label uses this font. The rectangle check below does
    // part of that, since the label's height must equal the cell height of the same font.
    EXPECT_STREQ(XEControlCreaterRecords::LabelFontName(c.kind), c.font) << c.kind;
    std::unique_ptr<XEStaticText> label(factory.CreateLabel(10, 20, "Cutoff", 50, 0, c.kind, 2, 1, 300 + c.kind));
    ASSERT_TRUE(label) << c.kind;
    EXPECT_TRUE(label->IsCreated());
    EXPECT_TRUE(label->IsEnabled()) << "the factory enables labels";
    EXPECT_EQ(label->GetTextColor(), c.colour) << c.kind;
    EXPECT_STREQ(static_cast<const char*>(label->GetPtrValue()), "Cutoff");
    // Height 0: the font's cell height.
    ExpectRect(*label, kOriginX + 10, kOriginY + 20, 50, Font(c.font)->cellHeight, c.font);
    ExpectIds(*label, 300 + c.kind, 0);
    EXPECT_EQ(label->GetDisabledAlpha(), 0.35f);
  }
}

// A label needs a font to be built. Kinds run from 0 to 6, so 7 and -1 are the nearest values
// outside on either side, and both give nullptr just as an unknown font name does.
TEST_F(FactoryText, LabelsWithoutAFontAreNotBuilt) {
  EXPECT_EQ(factory.CreateStaticText(0, 0, 40, 12, "x", "FontNobodyHas", 0xFF000000u, 0, 0, 1), nullptr);
  EXPECT_EQ(factory.CreateLabel(0, 0, "x", 40, 12, 7, 0, 0, 1), nullptr);
  EXPECT_EQ(factory.CreateLabel(0, 0, "x", 40, 12, -1, 0, 0, 1), nullptr);
  // The colour lookup does not refuse an unknown kind but falls back to a grey that no known kind
  // uses, so a returned colour says nothing about whether the kind is valid.
  EXPECT_EQ(XEControlCreaterRecords::LabelColor(7), 0xFF909090u);
}

// The two labels differ only in their alignments, 0 for one and 2 for the other on both axes, so
// the difference in placement comes from the alignments alone.
TEST_F(FactoryText, StaticTextPlacesItsTextByTheAlignments) {
  tagHfcBmpFontInfo* font = Font("FontHelvB11");
  std::unique_ptr<XEStaticText> left(factory.CreateStaticText(0, 0, 80, 20, "AB", font, 0xFF123456u, 0, 0, 1));
  std::unique_ptr<XEStaticText> right(factory.CreateStaticText(0, 0, 80, 20, "AB", font, 0xFF123456u, 2, 2, 1));
  int lx = 0, ly = 0, lw = 0, rx = 0, ry = 0, rw = 0;
  left->TextPlacement(&lx, &ly, &lw);
  right->TextPlacement(&rx, &ry, &rw);
  EXPECT_EQ(lx, 0);  // no horizontal offset
  // With the left text at 0, the right one must start at the room that is left over: a text 14
  // pixels wide in the 80 pixel box would start at 66.
  EXPECT_EQ(rx - lx, 80 - HfcGetBmpTextWidth(font, "AB"));
  // Only the order is checked on this axis, so the test does not depend on the exact height of the
  // font.
  EXPECT_GT(ry, ly);
  EXPECT_EQ(right->GetTextColor(), 0xFF123456u);
}

// A label keeps its box: a text wider than the room is set closer, a pixel less after as many glyphs as it takes
// (blanks first), never more than one after each; a text that fits keeps its font's spacing.
TEST_F(FactoryText, ATextWiderThanItsRoomIsSetCloserToShowWhole) {
  struct Case {
    const char* text;
    int width, kind, hAlign;
    // True means that the text can be brought down to the room by taking at most one pixel after
    // each glyph, not that it fits at its natural spacing. It is consulted only once the natural
    // width has turned out too large.
    bool fits;
  };
  const Case cases[] = {
      {"Master Tune [440.00Hz]", 110, 3, 0, true},
      {"L/R Bus Indv.Out Assign", 110, 3, 0, true},
      {"High Gain", 46, 0, 1, true},
      {"Key Transpose", 110, 3, 0, true},
      {"WWWWWWWWWW", 40, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::unique_ptr<XEStaticText> label(factory.CreateLabel(0, 0, c.text, c.width, 13, c.kind, c.hAlign, 1, -1));
    ASSERT_NE(label, nullptr);
    // Measured in the font of the label's own kind; any other font would give a width that says
    // nothing about whether the label had to tighten its text.
    const int natural = HfcGetBmpTextWidth(Font(XEControlCreaterRecords::LabelFontName(c.kind)), c.text);
    const int glyphs = static_cast<int>(std::string(c.text).size());
    EXPECT_EQ(label->Room(), c.width);
    // Comparing the measured width first keeps the rows independent of the font's exact widths. A
    // text of 115 pixels in a room of 110 would have to give up five pixels and end at exactly
    // 110.
    if (natural <= c.width) {
      EXPECT_EQ(label->TextWidth(), natural);
    } else if (c.fits) {
      EXPECT_EQ(label->TextWidth(), c.width);
    } else {
      // Ten glyphs have nine gaps between them, so the narrowest this text can get is its natural
      // width less nine, even where that is still wider than the label.
      EXPECT_EQ(label->TextWidth(), natural - (glyphs - 1));
    }
    int x = 0, y = 0, room = 0;
    label->TextPlacement(&x, &y, &room);
    // A text that fits must end inside the label. For the one that cannot, the limit is raised by
    // its natural width, since it is expected to hang out.
    EXPECT_LE(x + label->TextWidth(), c.width + (c.fits ? 0 : natural));
  }
}

// The size picks everything else, and each row is checked on the record and on the built field.
// The record is handed its length by the test, while the field has to find the length itself,
// which the overlong text at the end brings out.
TEST_F(FactoryText, TextEntryTakesItsSkinLengthAndAlignmentBySize) {
  struct Case {
    int w, h;
    const char* skin;
    // Equal to the asked width except for 70, which is narrowed to 64.
    int recordWidth;
    const char* font;
    int maxChars;
    // The short form of the call names no alignment and is taken to ask for right. Widths 23, 37,
    // 40 and 96 keep that; the other rows are forced to left, including the one that was narrowed
    // to 64.
    int alignment;  // asked for right (2)
  };
  const Case cases[] = {
      {23, 13, "EditText_23X13", 23, "FontGeneva9", 1, 2},     {37, 13, "EditText_37X13", 37, "FontGeneva9", 5, 2},
      {40, 13, "EditText_40X13", 40, "FontGeneva9", 6, 2},     {48, 13, "EditText_48X13", 48, "FontGeneva9", 10, 0},
      {53, 13, "EditText_53X13", 53, "FontGeneva9", 11, 0},    {70, 13, "EditText_70X14", 64, "FontGeneva9", 14, 0},
      {96, 13, "EditText_96X13", 96, "FontGeneva9", 16, 2},    {114, 13, "EditText_114X13", 114, "FontGeneva9", 19, 0},
      {154, 13, "EditText_154X13", 154, "FontGeneva9", 25, 0}, {164, 16, "EditText_164X16", 164, "FontHelvB11", 27, 0},
  };
  for (const Case& c : cases) {
    tagHfcCtrlCharEditTextParamEx2 p;
    ASSERT_TRUE(XEControlCreaterRecords::TextEdit(factory, 10, 20, c.w, c.h, c.maxChars, p)) << c.skin;
    EXPECT_EQ(p.frameBmp, Image(c.skin)) << c.skin;
    EXPECT_EQ(p.font, Font(c.font)) << c.skin;
    EXPECT_EQ(p.fontBmp, Font(c.font)->strip);
    EXPECT_EQ(p.width, c.recordWidth) << c.skin;
    EXPECT_EQ(p.height, Image(c.skin)->m_height) << c.skin;
    EXPECT_EQ(p.x, kOriginX + 10);
    EXPECT_EQ(p.y, kOriginY + 20);
    EXPECT_EQ(p.backBmp, &background);
    // The switch records carry the asked position as their background source. Here it is 2, 2
    // although the field is asked for at 10, 20, the same distance by which the inner field is set
    // in from its frame.
    EXPECT_EQ(p.backSrcX, 2);
    EXPECT_EQ(p.backSrcY, 2);
    EXPECT_EQ(p.columns, c.maxChars);
    EXPECT_EQ(p.rows, 1);
    EXPECT_TRUE(p.proportional);
    EXPECT_EQ(p.textColor, 0xFFFF0000u);
    EXPECT_EQ(p.cursorColor, 0xFF666666u);
    EXPECT_EQ(p.selectionColor, 0x2B0000FFu);
    EXPECT_EQ(p.backFillColor, 0u);
    EXPECT_EQ(p.coarseStep, 1.0);
    EXPECT_EQ(p.fineStep, 0.10000000149011612);  // the single-precision tenth, widened
    EXPECT_EQ(p.reserved2, 1);

    std::unique_ptr<CHfcCtrlCharEditText> field(factory.CreateTextEdit(10, 20, c.w, c.h, 500, false));
    ASSERT_TRUE(field) << c.skin;
    EXPECT_TRUE(field->IsCreated());
    // The control is the inner field, two pixels in from the frame on each side. The field asked
    // for as 70 by 13 becomes 64 wide and ends as 60 by 9 at 18, 27. The height comes from the
    // asked size, whereas the record's height comes from the skin.
    ExpectRect(*field, kOriginX + 12, kOriginY + 22, c.recordWidth - 4, c.h - 4, c.skin);
    EXPECT_EQ(field->GetFocusMergin(), 2);
    EXPECT_EQ(field->GetFocusColor(), 0xFFFF0000u);
    EXPECT_EQ(field->GetEngine()->m_iAlignment, c.alignment) << c.skin;
    EXPECT_EQ(field->GetDisabledAlpha(), 0.35f);
    ExpectIds(*field, 500, 0);
    // The field keeps at most its length of characters.
    char text[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij";
    // The text has 36 characters, more than the longest field's 27, so every row has to cut it.
    field->SetPtrValue(text, false);
    EXPECT_EQ(std::strlen(static_cast<const char*>(field->GetPtrValue())), static_cast<size_t>(c.maxChars)) << c.skin;
  }
}

// The long form passes the alignment as its last argument. Centred is kept at width 40, while
// right is turned into left at 70, because the rule looks at the width after narrowing and not at
// the one asked for.
TEST_F(FactoryText, TextEntryKeepsTheAskedAlignmentWhereNoRuleForcesLeft) {
  std::unique_ptr<CHfcCtrlCharEditText> centred(factory.CreateTextEdit(0, 0, 40, 13, 6, 1, false, 1));
  std::unique_ptr<CHfcCtrlCharEditText> narrowed(factory.CreateTextEdit(0, 0, 70, 13, 6, 1, false, 2));
  EXPECT_EQ(centred->GetEngine()->m_iAlignment, 1);
  EXPECT_EQ(narrowed->GetEngine()->m_iAlignment, 0);  // 64 after narrowing
}

// The numbers are written out so that the sums can be followed: 18 is origin 6 plus 10 plus the
// margin of 2, 27 is 5 plus 20 plus 2, and 33 by 9 is 37 by 13 less the margin on both sides.
TEST_F(FactoryText, ShortFieldInsideAPanelSitsInsideItsFocusFrame) {
  std::unique_ptr<CHfcCtrlCharEditText> field(factory.CreateTextEdit(10, 20, 37, 13, 9, false));
  ExpectRect(*field, 18, 27, 33, 9);
  EXPECT_EQ(field->GetFocusMergin(), 2);
  EXPECT_EQ(field->GetEngine()->m_iAlignment, 2);
  EXPECT_EQ(field->GetFocusColor(), 0xFFFF0000u);
  // The area to redraw takes the focus margin back in: 18 less 2 gives 16, and 33 plus 2 on each
  // side gives 37. Were it only the inner field, the frame would be left out of the redraw.
  const tagHfcRect& update = field->GetUpdateRect();
  EXPECT_EQ(update.left, 16);
  EXPECT_EQ(update.right - update.left, 37);
}

// Width and height must both match a skin: 50 is no known width, and 37 is known but not with a
// height of 0.
TEST_F(FactoryText, TextEntryOfASizeWithoutASkinIsNotBuilt) {
  EXPECT_EQ(factory.CreateTextEdit(0, 0, 50, 13, 1, false), nullptr);
  EXPECT_EQ(factory.CreateTextEdit(0, 0, 37, 0, 1, false), nullptr);
  // The length lookup gives 1 for an unknown size, the same as for the valid 23 by 13 field, so it
  // cannot be used to tell whether a size exists.
  EXPECT_EQ(XEControlCreaterRecords::TextEditMaxChars(50, 13), 1);
}

// The same clicks are sent to an editable and a read-only field, and each expectation is written
// in terms of readOnly, so the editable pass proves that the clicks really reach the field.
TEST_F(FactoryText, ReadOnlyFieldsNeitherTakeTheFocusNorStartEntry) {
  for (bool readOnly : {false, true}) {
    std::unique_ptr<CHfcCtrlCharEditText> field(factory.CreateTextEdit(10, 20, 96, 13, 2, readOnly));
    // Declared after the field and so destroyed before it. The field holds a plain pointer to it,
    // which is why LeaveEdit and Destroy are called at the end of the pass, while the listener
    // still exists.
    EditorJournal listener;
    field->m_pListener = &listener;
    layer->AddControl(field.get(), false);
    field->Show(false);
    // The point is 36, 30. The inner field covers 18 to 110 across and 27 to 36 down, so the click
    // falls inside it and clear of the frame.
    const int x = kOriginX + 10 + 20, y = kOriginY + 20 + 5;
    Click(x, y);
    // A click holds the window's key focus, without the keyboard: that comes with the edit.
    EXPECT_EQ(field->GetParentLayer()->GetParentWindow()->GetKeyFocus()->GetHolder() ==
                  static_cast<CHfcKeyFocusListener*>(field.get()),
              !readOnly)
        << readOnly;
    EXPECT_FALSE(field->IsFocused()) << readOnly;
    DoubleClick(x, y);
    EXPECT_EQ(field->IsEditing(), !readOnly) << readOnly;
    field->LeaveEdit();
    field->Destroy();
  }
}

}  // namespace
