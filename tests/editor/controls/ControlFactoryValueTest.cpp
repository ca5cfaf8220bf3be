// The control factory's value controls, selectors, pictures and browser lists: the knob's ring
// geometry, the value bar's widths and ranges, the sound selector styles, the zone slope bar, the
// static picture, the scroll bars and lists placed without the origin, and the MIDI indicator.

#include <bit>
#include <memory>

#include "ControlFactoryFixture.h"
#include "editor/controls/CMMPCtrlFlash.h"
#include "editor/controls/CMMPCtrlList.h"
#include "editor/controls/CMMPCtrlScrollBar.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/Z62ZoneSlopeBar.h"

namespace {

using FactoryValue = ControlFactoryFixture;

// The record is checked field by field first, because the finished knob shows little of its ring
// geometry. Position, range and display are then checked on the knob itself.
TEST_F(FactoryValue, KnobTakesTheRingGeometryAndCentresItsText) {
  tagZ62lKnobParamEx p;
  ASSERT_TRUE(XEControlCreaterRecords::Knob(factory, 10, 20, -64, 63, 0, 3, p));
  CHfcBmp* ring = Image("Knob_Meter");
  EXPECT_EQ(p.ringBmp, ring);
  EXPECT_EQ(p.ringBackBmp, Image("Knob_MeterBack"));
  EXPECT_EQ(p.width, ring->m_width);
  EXPECT_EQ(p.height, ring->m_height);
  EXPECT_EQ(p.backX, 10);
  EXPECT_EQ(p.backY, 20);
  EXPECT_EQ(p.backBmp, &background);
  EXPECT_EQ(p.pixelsPerStep, 0);
  // Centre and radius are all 18, so the ring's outer edge runs from 0 to 36 on both axes.
  EXPECT_EQ(p.centerX, 18.0f);
  EXPECT_EQ(p.centerY, 18.0f);
  EXPECT_EQ(p.radius, 18.0f);
  // The angles are compared by their bits, which allows no rounding at all: a constant that
  // differs in its last place fails, where a comparison with a tolerance would let it through.
  EXPECT_EQ(std::bit_cast<uint32_t>(p.startAngle), 0x407F3CA5u);
  EXPECT_EQ(std::bit_cast<uint32_t>(p.endAngle), 0xBF51FF7Cu);
  EXPECT_EQ(p.halfWidth, 0.05f);
  EXPECT_EQ(p.backColor, 0u);
  EXPECT_EQ(p.secondColor, 0xFFFFFFFFu);
  EXPECT_EQ(p.modColor, 0xFF00FFFFu);
  EXPECT_EQ(p.modMarkColor, 0xFFFFFF00u);
  EXPECT_EQ(p.font, Font("FontGeneva9ForControls"));
  EXPECT_EQ(p.glyphBmp, Font("FontGeneva9ForControls")->strip);
  EXPECT_TRUE(p.proportional);
  EXPECT_EQ(p.textColor, 0xFF666666u);
  EXPECT_EQ(p.textX, 10);
  EXPECT_EQ(p.textY, 15);
  // This is the 3 passed just before the record; the text position next to it is not passed in.
  EXPECT_EQ(p.textLength, 3);
  EXPECT_EQ(p.dragStep, 1.0f);
  EXPECT_EQ(p.fineDragStep, 0.1f);
  EXPECT_EQ(p.keyStep, 1);

  std::unique_ptr<XEKnob> knob(factory.CreateKnob(10, 20, -64, 63, 5, true, 3, 100));
  ASSERT_TRUE(knob);
  EXPECT_TRUE(knob->IsCreated());
  ExpectRect(*knob, kOriginX + 10, kOriginY + 20, ring->m_width, ring->m_height);
  EXPECT_EQ(knob->GetMinIntValue(), -64);
  EXPECT_EQ(knob->GetMaxIntValue(), 63);
  // The knob takes the origin as given, although its range of -64 to 63 crosses zero. The value
  // bar below replaces the caller's origin for some ranges.
  EXPECT_EQ(knob->GetOriginValue(), 5);
  EXPECT_EQ(knob->GetFocusColor(), 0u);
  // Knobs fade to 0.5 when disabled, where most of the factory's other controls use 0.35.
  EXPECT_EQ(knob->GetDisabledAlpha(), 0.5f);
  ExpectIds(*knob, 100, 0);
  // The display's hit area starts at the text x.
  EXPECT_TRUE(knob->IsDisplayArea(10, 16));
  EXPECT_FALSE(knob->IsDisplayArea(9, 16));
}

// The asked width works as a key that selects a frame and a layout. The control then takes its
// size from the frame image and not from the number: 40 selects the frame named 39X6, and 88 one
// named 96X13.
TEST_F(FactoryValue, ValueBarWidthsChooseFrameBarAndDisplay) {
  struct Case {
    int w;
    const char* frame;
    // Where the display is not shown, its digits and both its coordinates are expected to be zero.
    bool shown;
    int digits, dispX;
    const char* bar;
    // Without a display the bar is four pixels narrower than its frame's named width, for example
    // 63 for 67. With one it ends eight pixels before the display: 71 less 8 gives 63. A bar
    // height of 0 is what the full-height frames carry in the record; the three low ones state
    // theirs.
    int barW, barH;
  };
  const Case cases[] = {
      {30, "HorizontalValueBarBack_30X10_0C", false, 0, 0, "HorizontalValueBar_30X10", 26, 8},
      {39, "HorizontalValueBarBack_39X4_0C", false, 0, 0, "HorizontalValueBar_39X4", 35, 3},
      {40, "HorizontalValueBarBack_39X6_0C", false, 0, 0, "HorizontalValueBar_39X4", 35, 4},
      {67, "HorizontalValueBarBack_67X13_0C", false, 0, 0, "HorizontalValueBar", 63, 0},
      {88, "HorizontalValueBarBack_96X13_5C", true, 5, 63, "HorizontalValueBar", 55, 0},
      {96, "HorizontalValueBarBack_96X13_4C", true, 4, 71, "HorizontalValueBar", 63, 0},
      {103, "HorizontalValueBarBack_103X13", true, 5, 71, "HorizontalValueBar", 63, 0},
      {146, "HorizontalValueBarBack_154X13_5C", true, 4, 121, "HorizontalValueBar", 113, 0},
      {154, "HorizontalValueBarBack_154X13_4C", true, 4, 129, "HorizontalValueBar", 121, 0},
  };
  for (const Case& c : cases) {
    tagXBCtrlHorizontalValueBarParamEx2 p;
    ASSERT_TRUE(XEControlCreaterRecords::HorizontalValueBar(factory, 10, 20, c.w, 0, 127, 0, true, p)) << c.w;
    EXPECT_EQ(p.frameBmp, Image(c.frame)) << c.w;
    // Guards the comparison above: if a frame were missing from the resources, both sides would be
    // null and would count as equal.
    EXPECT_NE(p.frameBmp, nullptr) << c.frame;
    EXPECT_EQ(p.barBmp, Image(c.bar)) << c.w;
    EXPECT_EQ(p.dispShown, c.shown) << c.w;
    EXPECT_EQ(p.digits, c.digits) << c.w;
    EXPECT_EQ(p.dispX, c.dispX) << c.w;
    EXPECT_EQ(p.dispY, c.shown ? 2 : 0) << c.w;
    EXPECT_EQ(p.barWidth, c.barW) << c.w;
    EXPECT_EQ(p.barHeight, c.barH) << c.w;
    EXPECT_EQ(p.barX, 2);
    EXPECT_EQ(p.barY, 1);
    EXPECT_EQ(p.backSrcX, 10);
    EXPECT_EQ(p.backBmp, &background);
    EXPECT_EQ(p.font, Font("FontGeneva9"));
    EXPECT_EQ(p.fontBmp, Font("FontGeneva9")->strip);
    EXPECT_TRUE(p.proportional);
    EXPECT_EQ(p.textColor, 0xFF666666u);
    EXPECT_EQ(p.dispDragScale, 1.0f);
    EXPECT_EQ(p.dragResolution, 10.0f);
    EXPECT_EQ(p.fineDispStep, 1.0f);
    EXPECT_TRUE(p.minImage);

    // The record above is built with its flag set and this bar with it cleared; the size, colours
    // and ids checked here are expected regardless.
    std::unique_ptr<CXBCtrlHorizontalValueBar> bar(
        factory.CreateHorizontalValueBar(10, 20, c.w, 0, 127, 0, 110, false));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->IsCreated());
    ExpectRect(*bar, kOriginX + 10, kOriginY + 20, Image(c.frame)->m_width, Image(c.frame)->m_height, c.frame);
    EXPECT_EQ(bar->GetFocusColor(), 0u);
    EXPECT_EQ(bar->GetDisabledAlpha(), 0.35f);
    ExpectIds(*bar, 110, 0);
  }
  // The short form is 96 wide.
  std::unique_ptr<CXBCtrlHorizontalValueBar> standard(factory.CreateHorizontalValueBar(0, 0, 0, 127, 0, 1, false));
  EXPECT_EQ(standard->GetWidth(), Image("HorizontalValueBarBack_96X13_4C")->m_width);
}

// The caller's origin counts only for some ranges. One that does not cross zero grows from its
// minimum, so 10 to 20 gives 10 in spite of the 15 asked for. The balanced -64 to 64 grows from 0
// in spite of 20. The uneven ones, -64 to 63 and -99 to 1, keep the caller's value.
TEST_F(FactoryValue, ValueBarGrowsFromTheOriginItsRangeImplies) {
  struct Case {
    int min, max, callerOrigin;
    // The flag and the origin are separate results: -64 to 0 sets the flag and still grows from
    // its minimum, while -64 to 63 has negative values and leaves it clear.
    int signedFlag, origin;
  };
  const Case cases[] = {
      {0, 127, 64, 0, 0},  {10, 20, 15, 0, 10}, {-20, -10, -15, 0, -20}, {-64, 0, -5, 1, -64},
      {-64, 64, 20, 1, 0}, {-64, 63, 7, 0, 7},  {-99, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    tagXBCtrlHorizontalValueBarParamEx2 p;
    ASSERT_TRUE(XEControlCreaterRecords::HorizontalValueBar(factory, 0, 0, 96, c.min, c.max, c.callerOrigin, false, p));
    EXPECT_EQ(p.signedFlag, c.signedFlag) << c.min << ".." << c.max;
    EXPECT_EQ(p.originValue, c.origin) << c.min << ".." << c.max;
    EXPECT_EQ(p.minValue, c.min);
    EXPECT_EQ(p.maxValue, c.max);
    std::unique_ptr<CXBCtrlHorizontalValueBar> bar(
        factory.CreateHorizontalValueBar(0, 0, c.min, c.max, c.callerOrigin, 1, false));
    // The same origin must reach the built bar, so a later step that put the caller's value back
    // would show here.
    EXPECT_EQ(bar->GetOriginValue(), c.origin) << c.min << ".." << c.max;
  }
}

// The style picks the look only. The kind, 3 in each call, must pass through unchanged whatever
// the style.
TEST_F(FactoryValue, SoundSelectorStylesChooseFrameFontAndText) {
  struct Case {
    const char* frame;
    const char* font;
    int margin;
    bool strip;
    uint32_t colour;
  };
  // A row's place in the table is its style number, so rows must not be reordered. Styles 6 and 7
  // share everything but the prefix flag, as do 4 and 13, so a mix-up within either pair would
  // show only in that flag.
  const Case cases[] = {
      {"SoundSelector_LCD_108X13", "FontGeneva9", 4, false, 0xFFFF0000u},
      {"SoundSelector_LCD_40X13", "FontGeneva9", 5, false, 0xFFFF0000u},
      {"SoundSelector_LCD_65X13", "FontGeneva9", 2, false, 0xFFFF0000u},
      {"SoundSelector_LCD_79X13", "FontGeneva9", 4, true, 0xFFFF0000u},
      {"SoundSelector_LCD_96X13", "FontGeneva9", 4, true, 0xFFFF0000u},
      {"SoundSelector_LCD_129X13", "FontGeneva9", 4, false, 0xFFFF0000u},
      {"SoundSelector_LCD_139X13", "FontGeneva9", 4, false, 0xFFFF0000u},
      {"SoundSelector_LCD_139X13", "FontGeneva9", 4, true, 0xFFFF0000u},
      {"SoundSelector_LCD_154X13", "FontGeneva9", 4, false, 0xFFFF0000u},
      {"SoundSelector_LCD_180X25", "FontHelvB11", 8, false, 0xFFFF0000u},
      {"SoundSelector_Box_Tiny", "FontGeneva9", 4, true, 0xFF666666u},
      {"SoundSelector_Box_79X13", "FontGeneva9", 2, true, 0xFF666666u},
      {"SoundSelector_Box_94x11", "FontGeneva9", 0, true, 0xFF666666u},
      {"SoundSelector_LCD_96X13", "FontGeneva9", 4, false, 0xFFFF0000u},
  };
  // The bound is the number of rows, written out. A new style needs a new row and a higher bound,
  // and the refusal after the loop has to move on to the next free number.
  for (int style = 0; style < 14; ++style) {
    const Case& c = cases[style];
    SXESoundSelector p;
    ASSERT_TRUE(XEControlCreaterRecords::SoundSelector(factory, 10, 20, 3, style, p)) << style;
    EXPECT_EQ(p.frameBmp, Image(c.frame)) << style;
    EXPECT_EQ(p.font, Font(c.font)) << style;
    EXPECT_EQ(p.textMargin, c.margin) << style;
    EXPECT_EQ(p.stripPrefix, c.strip) << style;
    EXPECT_EQ(p.textColor, c.colour) << style;
    EXPECT_EQ(p.backX, 10);
    EXPECT_EQ(p.backBmp, &background);

    // Both ids are passed and both must arrive, unlike most of the factory's controls, whose
    // second id is expected to be 0.
    std::unique_ptr<XESoundSelector> selector(factory.CreateSoundSelector(10, 20, 3, style, 120, 121));
    ASSERT_TRUE(selector) << style;
    ExpectRect(*selector, kOriginX + 10, kOriginY + 20, Image(c.frame)->m_width, Image(c.frame)->m_height, c.frame);
    EXPECT_EQ(selector->GetKind(), 3);
    EXPECT_TRUE(selector->IsEnabled());
    EXPECT_EQ(selector->GetDisabledAlpha(), 0.35f);
    ExpectIds(*selector, 120, 121);
  }
  // Style 14 is the first one without a row and gives nullptr.
  EXPECT_EQ(factory.CreateSoundSelector(10, 20, 3, 14, 120, 121), nullptr);
}

// This bar does not show the page behind it but draws on an image of its own. That is why the
// background position is 0 here and not the 10 that was asked for.
TEST_F(FactoryValue, ZoneSlopeBarBringsItsOwnBackgroundAndFullRange) {
  tagQ5CtrlZoneSlopeBarParam p;
  ASSERT_TRUE(XEControlCreaterRecords::ZoneSlopeBar(factory, 10, 20, 0, p));
  EXPECT_EQ(p.backBmp, Image("ZoneSlopeBarBack"));
  EXPECT_EQ(p.zoneBmp, Image("ZoneBar"));
  EXPECT_EQ(p.slopeBmp, Image("SlopeBar"));
  EXPECT_EQ(p.backX, 0);
  EXPECT_EQ(p.needleColorInside, 0xFF003983u);
  EXPECT_EQ(p.needleColorOutside, 0xFFDB0330u);
  EXPECT_EQ(p.maximum, 127);
  EXPECT_EQ(p.dragUnit, 10.0f);

  // A width of 0 takes the width of the background image and 200 is used as it stands. The height
  // follows the image in both cases.
  for (int width : {0, 200}) {
    std::unique_ptr<Z62ZoneSlopeBar> bar(factory.CreateZoneSlopeBar(10, 20, 130, width));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->IsCreated()) << width;
    ExpectRect(*bar, kOriginX + 10, kOriginY + 20, width ? width : Image("ZoneSlopeBarBack")->m_width,
               Image("ZoneSlopeBarBack")->m_height);
    // A new bar spans the whole range for both zone and slope, so it limits nothing until values
    // are set.
    EXPECT_EQ(bar->GetZoneLow(), 0);
    EXPECT_EQ(bar->GetZoneHigh(), 127);
    EXPECT_EQ(bar->GetSlopeLow(), 0);
    EXPECT_EQ(bar->GetSlopeHigh(), 127);
    EXPECT_EQ(bar->GetDisabledAlpha(), 0.35f);
    ExpectIds(*bar, 130, 0);
  }
}

// Width and height are filled in separately: 12 by 0 keeps the 12 and takes only the height from
// the image.
TEST_F(FactoryValue, StaticPictureTakesTheImagesSizeWhereNoneIsGiven) {
  CHfcBmp* image = Image("Knob_Meter");
  std::unique_ptr<XEStaticBmp> natural(factory.CreateStaticBmp(10, 20, 0, 0, "Knob_Meter", 140));
  std::unique_ptr<XEStaticBmp> cut(factory.CreateStaticBmp(10, 20, 12, 0, "Knob_Meter", 141));
  ASSERT_TRUE(natural && cut);
  ExpectRect(*natural, kOriginX + 10, kOriginY + 20, image->m_width, image->m_height);
  ExpectRect(*cut, kOriginX + 10, kOriginY + 20, 12, image->m_height);
  EXPECT_EQ(natural->GetDisabledAlpha(), 0.35f);
  ExpectIds(*natural, 140, 0);
  // A missing picture has no size to give; with a size the picture is built empty.
  EXPECT_EQ(factory.CreateStaticBmp(10, 20, 0, 5, "NoSuchImage", 142), nullptr);
  // The same missing picture as in the call above, but with both sizes given. There the width of 0
  // alone was enough for a refusal, although the height was known.
  std::unique_ptr<XEStaticBmp> sized(factory.CreateStaticBmp(10, 20, 8, 5, "NoSuchImage", 143));
  ASSERT_TRUE(sized);
  ExpectRect(*sized, kOriginX + 10, kOriginY + 20, 8, 5);
}

// Orientation 1 is vertical and 0 horizontal; the type picks the browser's colours. The bar sits
// at the asked 10, 20 without the origin, like the lists it goes with.
TEST_F(FactoryValue, ScrollBarsIgnoreTheOriginAndTakeTheirBrowsersColours) {
  struct Case {
    int orientation, type;
    const char* image;
    uint32_t thumb, track;
  };
  const Case cases[] = {
      {0, 0, "Scrollbar_Blue_Horizontal_IncDec", 0xFF6178C2u, 0xFF07080Fu},
      {1, 0, "Scrollbar_Blue_Vertical_IncDec", 0xFF6178C2u, 0xFF07080Fu},
      {1, 1, "Scrollbar_Red_Vertical_IncDec", 0xFFC0543Eu, 0xFF190B08u},
      {1, 2, "Scrollbar_Param_Vertical_IncDec", 0xFF89AD51u, 0xFF13170Bu},
  };
  for (const Case& c : cases) {
    tagMMPCtrlScrollBarParam p;
    ASSERT_TRUE(XEControlCreaterRecords::ScrollBar(factory, 10, 20, 150, c.orientation, c.type, p)) << c.image;
    CHfcBmp* switches = Image(c.image);
    const bool vertical = c.orientation == 1;
    EXPECT_EQ(p.switchBmp, switches);
    EXPECT_EQ(p.thumbColor, c.thumb);
    EXPECT_EQ(p.trackColor, c.track);
    EXPECT_EQ(p.spareColor, 0u);
    EXPECT_EQ(p.vertical, vertical ? 1 : 0);
    // The insets lie across the direction of travel: left and right for a vertical bar, top and
    // bottom for a horizontal one. The thumb is thus narrower than the bar but can run its full
    // length.
    EXPECT_EQ(p.insetLeft, vertical ? 2 : 0) << c.image;
    EXPECT_EQ(p.insetRight, vertical ? 2 : 0);
    EXPECT_EQ(p.insetTop, vertical ? 0 : 2);
    EXPECT_EQ(p.insetBottom, vertical ? 0 : 2);
    EXPECT_EQ(p.backSrcX, 10);
    EXPECT_EQ(p.backBmp, &background);

    std::unique_ptr<CMMPCtrlScrollBar> bar(factory.CreateScrollBar(10, 20, 150, c.orientation, c.type, 150));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->IsCreated());
    // The asked 150 is the length along the direction of travel, and the thickness comes from the
    // image. A vertical bar uses the image's full width; a horizontal one uses a quarter of its
    // height, as the pictures are stacked four deep.
    if (vertical)
      ExpectRect(*bar, 10, 20, switches->m_width, 150, c.image);
    else
      ExpectRect(*bar, 10, 20, 150, switches->m_height / 4, c.image);
    EXPECT_EQ(bar->IsVertical(), vertical);
    // A fresh bar has the range 0 to 1 with a page of 1; the length of 150 does not enter into it.
    EXPECT_EQ(bar->GetMinIntValue(), 0);
    EXPECT_EQ(bar->GetMaxIntValue(), 1);
    EXPECT_EQ(bar->GetPageSize(), 1);
    EXPECT_EQ(bar->GetDisabledAlpha(), 0.35f);
    ExpectIds(*bar, 150, 0);
  }
  // Each call has one bad value beside a good one, type 3 and then orientation 2, so either is
  // enough on its own to give nullptr.
  EXPECT_EQ(factory.CreateScrollBar(10, 20, 150, 1, 3, 150), nullptr);
  EXPECT_EQ(factory.CreateScrollBar(10, 20, 150, 2, 0, 150), nullptr);
}

// Type 3 is unknown but not refused: the record is still filled in and its selection colour is 0.
// The scroll bar gives nullptr for the same type.
TEST_F(FactoryValue, ListsIgnoreTheOriginAndSelectInTheirBrowsersColour) {
  const uint32_t selected[] = {0xFF6178C2u, 0xFFC0543Eu, 0xFF89AD51u, 0u};
  for (int type = 0; type < 4; ++type) {
    tagMMPCtrlListParamEx p;
    // The flag is set for one type and cleared for the others, so a record that fixed the order
    // either way would fail.
    ASSERT_TRUE(XEControlCreaterRecords::ListControl(factory, 10, 20, 120, 80, type, 2, 5, type == 1, p));
    EXPECT_EQ(p.selectColor, selected[type]) << type;
    EXPECT_EQ(p.columnMajor, type == 1 ? 1 : 0);
    EXPECT_EQ(p.fontBmp, Font("FontGeneva9ForControls")->strip);
    EXPECT_EQ(p.fontInfo, Font("FontGeneva9ForControls"));
    EXPECT_EQ(p.selectedFontBmp, nullptr);
    EXPECT_EQ(p.disabledFontBmp, nullptr);
    EXPECT_EQ(p.proportionalFont, 1);
    EXPECT_EQ(p.textColor, 0xFFFFFFFFu);
    EXPECT_EQ(p.holdColor, 0xFFFFFFFFu);
    EXPECT_EQ(p.dropTargetColor, 0xFFFFFFFFu);
    EXPECT_EQ(p.marginX, 1);
    EXPECT_EQ(p.marginY, 0);
    EXPECT_EQ(p.maxItems, 0);
    EXPECT_EQ(p.multiSelect, 0);
    EXPECT_EQ(p.drag, 0);
    EXPECT_EQ(p.showIcon, 0);
    EXPECT_EQ(p.backX, 10);
    EXPECT_EQ(p.backBmp, &background);
  }
  std::unique_ptr<CMMPCtrlList> list(factory.CreateListControl(10, 20, 120, 80, 0, 2, 5, false, 160));
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->IsCreated());
  ExpectRect(*list, 10, 20, 120, 80);
  // The 2 and 5 passed in multiply to the number of items in view; the size of 120 by 80 is passed
  // separately and is not derived from them.
  EXPECT_EQ(list->GetNumViewItems(), 10);
  EXPECT_EQ(list->GetFocusColor(), 0u);
  EXPECT_EQ(list->GetDisabledAlpha(), 0.35f);
  ExpectIds(*list, 160, 0);
}

// Channels count from 0 but the names count from 1 with two digits, so 0 gives 01 and 15 gives 16.
// Channel 9 is the first to need no leading zero. The flag adds the _s ending.
TEST_F(FactoryValue, MIDIIndicatorNamesItsStripByChannel) {
  EXPECT_EQ(XEControlCreaterRecords::MIDIIndicatorImageName(0, false), "MidiIndicatorNum01Sw");
  EXPECT_EQ(XEControlCreaterRecords::MIDIIndicatorImageName(0, true), "MidiIndicatorNum01Sw_s");
  EXPECT_EQ(XEControlCreaterRecords::MIDIIndicatorImageName(9, true), "MidiIndicatorNum10Sw_s");
  EXPECT_EQ(XEControlCreaterRecords::MIDIIndicatorImageName(15, false), "MidiIndicatorNum16Sw");

  tagMMPCtrlFlashParam p;
  ASSERT_TRUE(XEControlCreaterRecords::MIDIIndicator(factory, 10, 20, 9, true, p));
  CHfcBmp* strip = Image("MidiIndicatorNum10Sw_s");
  EXPECT_EQ(p.stripBmp, strip);
  EXPECT_EQ(p.frameCount, 5);
  EXPECT_EQ(p.secondCount, 5);
  EXPECT_EQ(p.frameTime, 50);
  // There is one level for each of the five frames, counted from 0.
  EXPECT_EQ(p.levels, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(p.backX, 10);
  EXPECT_EQ(p.backBmp, &background);

  std::unique_ptr<CMMPCtrlFlash> light(factory.CreateMIDIIndicator(10, 20, 9, 170, true));
  ASSERT_TRUE(light);
  EXPECT_TRUE(light->IsCreated());
  // The height is divided by 6 although the record counts 5 frames, so the strip holds one picture
  // more than frameCount says. Dividing by frameCount would make the light too high.
  ExpectRect(*light, kOriginX + 10, kOriginY + 20, strip->m_width, strip->m_height / 6);
  EXPECT_EQ(light->GetDisabledAlpha(), 0.5f);
  ExpectIds(*light, 170, 0);
  // Channel 16 is one past the last, since 15 already names strip 16, and it gives nullptr.
  EXPECT_EQ(factory.CreateMIDIIndicator(10, 20, 16, 170, false), nullptr);
}

}  // namespace
