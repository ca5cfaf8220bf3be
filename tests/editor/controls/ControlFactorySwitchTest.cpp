// The control factory's switches: picture switches and check boxes, labelled switches, the two
// slide switches, and the drop-down lists and drop-down switch with their styles.

#include <memory>

#include "ControlFactoryFixture.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEDropdownListSwitch.h"
#include "gui/controls/CHfcCtrlHorizontalSlideSwitch.h"
#include "gui/controls/CHfcCtrlSlideSwitch.h"
#include "gui/controls/CHfcCtrlTextSwitch.h"

namespace {

using FactorySwitch = ControlFactoryFixture;

// Three ways of asking for a switch go through one set of expectations. The two short calls name
// no skin and no state count, yet must come out as a two-state Switch_CheckBox; the long call
// passes both, and its 127 states show that nothing is fixed at two.
TEST_F(FactorySwitch, SwitchesHaveOnePicturePerStateAndTheirStateRange) {
  struct Case {
    const char* what;
    // The row owns its control, so rows cannot be copied and the loop below has to take them by
    // reference.
    std::unique_ptr<CHfcCtrlSwitch> control;
    const char* skin;
    int states;
  };
  Case cases[] = {
      {"check box", std::unique_ptr<CHfcCtrlSwitch>(factory.CreateCheckBox(10, 20, 41, 42)), "Switch_CheckBox", 2},
      {"default switch", std::unique_ptr<CHfcCtrlSwitch>(factory.CreateSwitch(10, 20, 41, 42)), "Switch_CheckBox", 2},
      {"skinned switch",
       std::unique_ptr<CHfcCtrlSwitch>(factory.CreateSwitch(10, 20, "Knob_RealTimeKnob", 127, 41, 42)),
       "Knob_RealTimeKnob", 127},
  };
  for (Case& c : cases) {
    ASSERT_TRUE(c.control) << c.what;
    CHfcBmp* skin = Image(c.skin);
    EXPECT_TRUE(c.control->IsCreated()) << c.what;
    // The pictures are stacked downwards in the skin, so the control is as wide as the image and
    // one state high. Asked for at 10, 20 it lands at 16, 25, because the fixture's origin of 6, 5
    // is added.
    ExpectRect(*c.control, kOriginX + 10, kOriginY + 20, skin->m_width, skin->m_height / c.states, c.what);
    EXPECT_EQ(c.control->GetStateCount(), c.states) << c.what;
    EXPECT_EQ(c.control->GetFrameCount(), c.states) << c.what << ": one picture per state";
    EXPECT_EQ(c.control->GetMinIntValue(), 0);
    // Values count from zero: 127 states give 0 to 126, and the check box gives 0 and 1.
    EXPECT_EQ(c.control->GetMaxIntValue(), c.states - 1) << c.what;
    ExpectIds(*c.control, 41, 42, c.what);
    EXPECT_EQ(c.control->GetDisabledAlpha(), 0.35f);
  }
  // The record is checked apart from the built control because the two differ in position: the
  // control moves by the origin, while the background source stays at 10, 20.
  tagHfcCtrlSwitchParamEx p;
  ASSERT_TRUE(XEControlCreaterRecords::Switch(factory, 10, 20, "Switch_CheckBox", 2, p));
  EXPECT_EQ(p.backBmp, &background);
  EXPECT_EQ(p.backSrcX, 10);  // the background is read without the origin
  EXPECT_EQ(p.backSrcY, 20);
  // A width of zero goes with a control that still measures the skin's full width above, so the
  // size is not expected from the record.
  EXPECT_EQ(p.width, 0);
  EXPECT_TRUE(p.onePerState);
  EXPECT_FALSE(p.hasDisabledFrame);
}

// Each call has one bad argument. A skin that cannot be found and a state count of zero both give
// nullptr, and since the state count divides the skin's height, zero leaves no height to compute.
// Callers of these creators have to test the pointer before using it.
TEST_F(FactorySwitch, SwitchesWithoutASkinOrAStateAreNotBuilt) {
  EXPECT_EQ(factory.CreateSwitch(0, 0, "NoSuchSkin", 2, 1, 0), nullptr);
  EXPECT_EQ(factory.CreateSwitch(0, 0, "Switch_CheckBox", 0, 1, 0), nullptr);
  EXPECT_EQ(factory.CreateTextSwitch(0, 0, "NoSuchSkin", 2, 0xFF000000u, 1, 0), nullptr);
  EXPECT_EQ(factory.CreateSlideSwitch(0, 0, "Switch_CheckBox", 0, 1), nullptr);
  EXPECT_EQ(factory.CreateHorizontalSlideSwitch(0, 0, "NoSuchSkin", 3, 1), nullptr);
}

// The short form is given a colour but neither a font nor an alignment, so it must settle on
// FontHelvB11 by itself. Its last argument, 3, is not a second id: the sub id is expected to stay
// 0.
TEST_F(FactorySwitch, TextSwitchesLabelInTheirFontColourAndPlace) {
  std::unique_ptr<CHfcCtrlTextSwitch> plain(factory.CreateTextSwitch(10, 20, "Switch_CheckBox", 2, 0xFF112233u, 51, 3));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->GetFont(), Font("FontHelvB11"));
  EXPECT_EQ(plain->GetTextColor(), 0xFF112233u);
  EXPECT_STREQ(plain->GetText(), "");
  EXPECT_EQ(plain->GetMaxIntValue(), 1);
  ExpectIds(*plain, 51, 0);
  EXPECT_EQ(plain->GetDisabledAlpha(), 0.35f);
  // The size is written out here instead of being read from the skin, so this line also pins the
  // artwork: a Switch_CheckBox redrawn in another size fails here, while the first test, which
  // measures the image, can still pass.
  ExpectRect(*plain, kOriginX + 10, kOriginY + 20, 11, 11);

  tagHfcCtrlTextSwitchParam p;
  ASSERT_TRUE(XEControlCreaterRecords::TextSwitch(factory, 10, 20, "Switch_CheckBox", 2, Font("FontGeneva9"),
                                                  0xFF112233u, 2, 5, 3, p));
  // Of the trailing numbers 2, 5, 3, the first two become the horizontal alignment and offset and
  // the last the vertical offset. The vertical alignment is not passed in and must come out as 1.
  EXPECT_EQ(p.alignH, 2);
  EXPECT_EQ(p.offsetH, 5);
  EXPECT_EQ(p.alignV, 1);
  EXPECT_EQ(p.offsetV, 3);

  // An unknown font leaves the label without one; the switch is built all the same.
  std::unique_ptr<CHfcCtrlTextSwitch> named(
      factory.CreateTextSwitch(10, 20, "Switch_CheckBox", 2, "FontGeneva9", 0xFF445566u, 52, 1, 2, 0));
  std::unique_ptr<CHfcCtrlTextSwitch> unknown(
      factory.CreateTextSwitch(10, 20, "Switch_CheckBox", 2, "NoSuchFont", 0xFF445566u, 53, 1, 2, 0));
  // The font is compared by pointer, which works because the font manager gives the same record
  // for the same name on both lookups.
  EXPECT_EQ(named->GetFont(), Font("FontGeneva9"));
  ASSERT_TRUE(unknown);
  EXPECT_TRUE(unknown->IsCreated());
  EXPECT_EQ(unknown->GetFont(), nullptr);
}

// Both slide switches are built from the same strip, so that any difference between them comes
// from the control and not the artwork. The horizontal one is also cut by height: its frames lie
// below each other like those of the vertical one.
TEST_F(FactorySwitch, SlideSwitchesAreCutFromTheirStrip) {
  CHfcBmp* strip = Image("Knob_RealTimeKnob");
  std::unique_ptr<CHfcCtrlSlideSwitch> vertical(factory.CreateSlideSwitch(10, 20, "Knob_RealTimeKnob", 127, 61));
  std::unique_ptr<CHfcCtrlHorizontalSlideSwitch> horizontal(
      factory.CreateHorizontalSlideSwitch(10, 20, "Knob_RealTimeKnob", 127, 62));
  ASSERT_TRUE(vertical && horizontal);
  // These are references into the controls, so they are good only while the two owners above are
  // alive.
  const tagHfcCtrlSlideSwitchParam& v = vertical->GetParam();
  const tagHfcCtrlHorizontalSlideSwitchParam& h = horizontal->GetParam();
  EXPECT_EQ(v.stripBmp, strip);
  EXPECT_EQ(h.stripBmp, strip);
  EXPECT_EQ(v.positions, 127);
  EXPECT_EQ(h.positions, 127);
  EXPECT_EQ(v.backBmp, &background);
  EXPECT_EQ(h.backBmp, &background);
  // One axis is checked on each control. Both expect the asked position, 10 or 20, and not the 16
  // or 25 at which the control itself sits.
  EXPECT_EQ(v.backX, 10);
  EXPECT_EQ(h.backY, 20);
  EXPECT_EQ(h.unused, 0);
  ExpectRect(*vertical, kOriginX + 10, kOriginY + 20, strip->m_width, strip->m_height / 127, "vertical");
  ExpectRect(*horizontal, kOriginX + 10, kOriginY + 20, strip->m_width, strip->m_height / 127, "horizontal");
  ExpectIds(*vertical, 61, 0);
  ExpectIds(*horizontal, 62, 0);
  EXPECT_EQ(vertical->GetDisabledAlpha(), 0.35f);
  EXPECT_EQ(horizontal->GetDisabledAlpha(), 0.35f);
}

// Each style is checked twice, first in the record and then on the finished list, so a failure
// tells whether the style table or the creation step went wrong.
TEST_F(FactorySwitch, DropdownListsTakeTheirStylesLook) {
  struct Case {
    int style;
    const char* skin;
    const char* font;
    uint32_t colour;
    int hAlign, hOffset, margin;
    // Set for the two skins that the drop-down switch further down uses with two states. A list
    // has a single state, so without the halving it would be as high as both pictures together.
    bool halfHeight;
  };
  // Styles 0 to 9 differ from each other only in their skin. 13 and 14 keep that layout with
  // another text colour, while 10 to 12 change font, offset and right margin as well.
  const Case cases[] = {
      {0, "DropdownList_154X13", "FontGeneva9", 0xFFFF0000u, 0, 13, 0, false},
      {1, "DropdownList_129X13", "FontGeneva9", 0xFFFF0000u, 0, 13, 0, false},
      {2, "DropdownList_115X13", "FontGeneva9", 0xFFFF0000u, 0, 13, 0, false},
      {3, "DropdownList_108X13", "FontGeneva9", 0xFFFF0000u, 0, 13, 0, false},
      {4, "DropdownList_96X13", "FontGeneva9", 0xFFFF0000u, 0, 13, 0, false},
      {5, "DropdownList_80X13", "FontGeneva9", 0xFFFF0000u, 0, 13, 0, false},
      {6, "DropdownList_65X13", "FontGeneva9", 0xFFFF0000u, 0, 13, 0, false},
      {7, "DropdownList_40X13", "FontGeneva9", 0xFFFF0000u, 0, 13, 0, false},
      {8, "DropdownList_37X13", "FontGeneva9", 0xFFFF0000u, 0, 13, 0, false},
      {9, "DropdownList_31X13", "FontGeneva9", 0xFFFF0000u, 0, 13, 0, false},
      {10, "DropdownList_BlueBrowser", "FontHelvB11", 0xFF6178C2u, 0, 3, 22, false},
      {11, "DropdownSwitch_BlueBrowser", "FontHelvB11", 0xFF6178C2u, 1, 2, 22, true},
      {12, "DropdownSwitch_RedBrowser", "FontHelvB11", 0xFFC0543Eu, 1, 2, 22, true},
      {13, "DropdownList_Cat_137X13", "FontGeneva9", 0xFF0000FFu, 0, 13, 0, false},
      {14, "DropdownList_Bank_25X13", "FontGeneva9", 0xFF0000FFu, 0, 13, 0, false},
  };
  for (const Case& c : cases) {
    SXEDropdownListParam p;
    ASSERT_TRUE(XEControlCreaterRecords::DropdownList(factory, 10, 20, c.style, p)) << c.style;
    CHfcBmp* skin = Image(c.skin);
    EXPECT_EQ(p.bmp, skin) << c.style;
    EXPECT_EQ(p.font, Font(c.font)) << c.style;
    EXPECT_EQ(p.color, c.colour) << c.style;
    EXPECT_EQ(p.alignH, c.hAlign) << c.style;
    EXPECT_EQ(p.offsetH, c.hOffset) << c.style;
    EXPECT_EQ(p.alignV, 1);
    EXPECT_EQ(p.offsetV, 0);
    EXPECT_EQ(p.textRightMargin, c.margin) << c.style;
    EXPECT_EQ(p.states, 1);
    EXPECT_TRUE(p.onePerState);
    EXPECT_EQ(p.backSrcX, 10);
    // Zero leaves the height to the skin, as the full-height rectangle below shows; styles 11 and
    // 12 have to state half of it explicitly.
    EXPECT_EQ(p.height, c.halfHeight ? skin->m_height / 2 : 0) << c.style;

    // The id follows the style, from 70 to 84, so each list is checked against an id of its own.
    std::unique_ptr<XEDropdownList> list(factory.CreateDropdownList(10, 20, c.style, 70 + c.style));
    ASSERT_TRUE(list) << c.style;
    EXPECT_TRUE(list->IsCreated()) << c.style;
    ExpectRect(*list, kOriginX + 10, kOriginY + 20, skin->m_width, c.halfHeight ? skin->m_height / 2 : skin->m_height,
               c.skin);
    EXPECT_EQ(list->GetTextColor(), c.colour);
    EXPECT_EQ(list->GetFocusColor(), 0u);
    EXPECT_EQ(list->GetDisabledAlpha(), 0.35f);
    EXPECT_EQ(list->GetShownText(), "");
    ExpectIds(*list, 70 + c.style, 0);
  }
}

// Style 15 is one past the last row of the table above. Unlike the switch creators, which give
// nullptr, this call gives an object that was not created, so a caller must ask IsCreated as well
// as test the pointer, and still has to delete the object.
TEST_F(FactorySwitch, DropdownListOfAnUnknownStyleIsReturnedUncreated) {
  std::unique_ptr<XEDropdownList> list(factory.CreateDropdownList(10, 20, 15, 1));
  ASSERT_TRUE(list);
  EXPECT_FALSE(list->IsCreated());
  EXPECT_EQ(list->GetTextColor(), 0u);
}

// In contrast to the drop-down list, this control is placed without the factory's origin, so a
// caller has to pass the final position.
TEST_F(FactorySwitch, DropdownSwitchSitsWhereAskedInItsBrowsersColours) {
  struct Case {
    int type;
    const char* skin;
    uint32_t colour;
  };
  const Case cases[] = {{0, "DropdownSwitch_BlueBrowser", 0xFF6178C2u},
                        {1, "DropdownSwitch_RedBrowser", 0xFFC0543Eu},
                        {2, "DropdownSwitch_ParamBrowser", 0xFF89AD51u}};
  for (const Case& c : cases) {
    SXEDropdownListSwitchParam p;
    ASSERT_TRUE(XEControlCreaterRecords::DropdownListSwitch(factory, 10, 20, c.type, 2, p));
    EXPECT_EQ(p.bmp, Image(c.skin));
    EXPECT_EQ(p.states, 2);
    // This is the 2 passed after the type. The offsets of 4, the vertical alignment of 0 and the
    // arrow width of 22 are the same for the three types.
    EXPECT_EQ(p.alignH, 2);
    EXPECT_EQ(p.offsetH, 4);
    EXPECT_EQ(p.alignV, 0);
    EXPECT_EQ(p.offsetV, 4);
    EXPECT_EQ(p.arrowWidth, 22);
    EXPECT_EQ(p.backSrcX, 10);

    std::unique_ptr<XEDropdownListSwitch> control(factory.CreateDropdownListSwitch(10, 20, c.type, 2, 90));
    ASSERT_TRUE(control);
    // The left edge is 10 and not 16, which would be the value with the origin added. The height
    // is halved because the skin holds one picture for each of its two states.
    ExpectRect(*control, 10, 20, Image(c.skin)->m_width, Image(c.skin)->m_height / 2, c.skin);
    EXPECT_EQ(control->GetFont(), Font("FontHelvB11"));
    EXPECT_EQ(control->GetTextColor(), c.colour);
    EXPECT_EQ(control->GetMaxIntValue(), 1);
    EXPECT_EQ(control->GetDisabledAlpha(), 0.35f);
    ExpectIds(*control, 90, 0);
  }
  // Type 3 follows the last known one and is refused with nullptr, whereas the drop-down list
  // answers an unknown style with an uncreated object.
  EXPECT_EQ(factory.CreateDropdownListSwitch(10, 20, 3, 0, 90), nullptr);
}

}  // namespace
