// Every picture and font the control factory can ask for is part of the generated artwork: over
// each operation's whole range of sizes, styles and types, every image and font its record names
// is found, and the names themselves are in the embedded tables.

#include <string>
#include <vector>

#include "ControlFactoryFixture.h"
#include "gui/artwork/EmbeddedArtwork.h"

namespace {

using FactoryArtwork = ControlFactoryFixture;

// Artwork is checked from two sides. The first test looks up names directly in the embedded
// tables, and the second has the factory's record builders fill a record for each size, style and
// type and checks what they return or the pointers they set. A name missing from the tables shows
// in the first, a builder that asks for an unknown picture in the second. Most checks carry on
// after a failure and print the name or index, so one run lists many gaps; the second test stops
// where a record could not be built and its fields are about to be read.
TEST_F(FactoryArtwork, EveryNamedImageAndFontIsEmbedded) {
  const std::vector<std::string> images = {
      "EditText_23X13",
      "EditText_37X13",
      "EditText_40X13",
      "EditText_48X13",
      "EditText_53X13",
      "EditText_70X14",
      "EditText_96X13",
      "EditText_114X13",
      "EditText_154X13",
      "EditText_164X16",
      "Switch_CheckBox",
      "Knob_Meter",
      "Knob_MeterBack",
      "DropdownList_154X13",
      "DropdownList_129X13",
      "DropdownList_115X13",
      "DropdownList_108X13",
      "DropdownList_96X13",
      "DropdownList_80X13",
      "DropdownList_65X13",
      "DropdownList_40X13",
      "DropdownList_37X13",
      "DropdownList_31X13",
      "DropdownList_BlueBrowser",
      "DropdownSwitch_BlueBrowser",
      "DropdownSwitch_RedBrowser",
      "DropdownList_Cat_137X13",
      "DropdownList_Bank_25X13",
      "DropdownSwitch_ParamBrowser",
      "HorizontalValueBar",
      "HorizontalValueBar_30X10",
      "HorizontalValueBar_39X4",
      "HorizontalValueBarBack_30X10_0C",
      "HorizontalValueBarBack_39X4_0C",
      "HorizontalValueBarBack_39X6_0C",
      "HorizontalValueBarBack_67X13_0C",
      "HorizontalValueBarBack_96X13_5C",
      "HorizontalValueBarBack_96X13_4C",
      "HorizontalValueBarBack_103X13",
      "HorizontalValueBarBack_154X13_5C",
      "HorizontalValueBarBack_154X13_4C",
      "SoundSelector_LCD_108X13",
      "SoundSelector_LCD_40X13",
      "SoundSelector_LCD_65X13",
      "SoundSelector_LCD_79X13",
      "SoundSelector_LCD_96X13",
      "SoundSelector_LCD_129X13",
      "SoundSelector_LCD_139X13",
      "SoundSelector_LCD_154X13",
      "SoundSelector_LCD_180X25",
      "SoundSelector_Box_Tiny",
      "SoundSelector_Box_79X13",
      "SoundSelector_Box_94x11",
      "ZoneSlopeBarBack",
      "ZoneBar",
      "SlopeBar",
      "Scrollbar_Blue_Horizontal_IncDec",
      "Scrollbar_Blue_Vertical_IncDec",
      "Scrollbar_Red_Vertical_IncDec",
      "Scrollbar_Param_Vertical_IncDec",
  };
  for (const std::string& name : images) EXPECT_NE(j7::artwork::FindImage(name).data, nullptr) << name;
  for (int channel = 0; channel < 16; ++channel)
    for (bool alternate : {false, true}) {
      const std::string name = XEControlCreaterRecords::MIDIIndicatorImageName(channel, alternate);
      EXPECT_NE(j7::artwork::FindImage(name).data, nullptr) << name;
    }
  for (const char* font :
       {"FontGeneva9", "FontGeneva9ForControls", "FontHelvB11", "FontArialB12", "FontGeneva10ForLabel"}) {
    EXPECT_NE(j7::artwork::FindFontMetrics(font), nullptr) << font;
    EXPECT_NE(j7::artwork::FindImage(font).data, nullptr) << font;
  }
}

// Records are declared inside the loops, so each pass starts with a new one and a pointer from an
// earlier pass cannot hide a missing picture.
TEST_F(FactoryArtwork, EveryRecordOverTheWholeRangeFindsItsPicturesAndFonts) {
  for (int kind = 0; kind <= 6; ++kind) EXPECT_NE(Font(XEControlCreaterRecords::LabelFontName(kind)), nullptr) << kind;
  // These sizes match the EditText names of the first test except for width 70, which is asked for
  // with height 13 while the listed picture is 70X14.
  const int editSizes[][2] = {{23, 13}, {37, 13}, {40, 13},  {48, 13},  {53, 13},
                              {70, 13}, {96, 13}, {114, 13}, {154, 13}, {164, 16}};
  for (const auto& size : editSizes) {
    tagHfcCtrlCharEditTextParamEx2 p;
    EXPECT_TRUE(XEControlCreaterRecords::TextEdit(factory, 0, 0, size[0], size[1], 1, p)) << size[0];
  }
  tagHfcCtrlSwitchParamEx checkBox;
  EXPECT_TRUE(XEControlCreaterRecords::Switch(factory, 0, 0, "Switch_CheckBox", 2, checkBox));
  EXPECT_NE(Font("FontHelvB11"), nullptr);
  tagZ62lKnobParamEx knob;
  // Asserted rather than expected, because the next line reads a field that only a successful call
  // is sure to have filled.
  ASSERT_TRUE(XEControlCreaterRecords::Knob(factory, 0, 0, 0, 127, 0, 3, knob));
  EXPECT_NE(knob.ringBackBmp, nullptr);
  for (int style = 0; style <= 14; ++style) {
    SXEDropdownListParam p;
    ASSERT_TRUE(XEControlCreaterRecords::DropdownList(factory, 0, 0, style, p));
    EXPECT_NE(p.bmp, nullptr) << style;
    EXPECT_NE(p.font, nullptr) << style;
  }
  // Only the font is read from these records. The three DropdownSwitch pictures are covered by
  // name in the first test.
  for (int type = 0; type <= 2; ++type) {
    SXEDropdownListSwitchParam p;
    ASSERT_TRUE(XEControlCreaterRecords::DropdownListSwitch(factory, 0, 0, type, 0, p));
    EXPECT_NE(p.font, nullptr);
  }
  // Widths 40, 88 and 146 have no HorizontalValueBarBack picture of their own size among the names
  // above, yet they too must come back with a frame and a bar.
  for (int w : {30, 39, 40, 67, 88, 96, 103, 146, 154}) {
    tagXBCtrlHorizontalValueBarParamEx2 p;
    ASSERT_TRUE(XEControlCreaterRecords::HorizontalValueBar(factory, 0, 0, w, 0, 127, 0, true, p));
    EXPECT_NE(p.frameBmp, nullptr) << w;
    EXPECT_NE(p.barBmp, nullptr) << w;
  }
  // This name comes from the control class and not from a record, so the loop above would not
  // reveal that it is missing.
  EXPECT_NE(Image(CXBCtrlHorizontalValueBar::kMinimumImage), nullptr);
  for (int style = 0; style <= 13; ++style) {
    SXESoundSelector p;
    ASSERT_TRUE(XEControlCreaterRecords::SoundSelector(factory, 0, 0, 0, style, p)) << style;
    EXPECT_NE(p.font, nullptr) << style;
  }
  tagQ5CtrlZoneSlopeBarParam zone;
  XEControlCreaterRecords::ZoneSlopeBar(factory, 0, 0, 0, zone);
  // The builder's result is not looked at here, so the three pointers are the whole check. They
  // are joined into one condition, and a failure does not tell which of them is missing.
  EXPECT_TRUE(zone.backBmp && zone.zoneBmp && zone.slopeBmp);
  // All six pairs must build, although the names above hold three vertical pictures and just one
  // horizontal.
  for (int orientation = 0; orientation <= 1; ++orientation)
    for (int type = 0; type <= 2; ++type) {
      tagMMPCtrlScrollBarParam p;
      EXPECT_TRUE(XEControlCreaterRecords::ScrollBar(factory, 0, 0, 100, orientation, type, p)) << type;
    }
  tagMMPCtrlListParamEx list;
  EXPECT_TRUE(XEControlCreaterRecords::ListControl(factory, 0, 0, 100, 100, 0, 1, 1, false, list));
  // The same 32 pairs of channel and variant as in the first test, this time through the record
  // builder instead of the name alone.
  for (int channel = 0; channel < 16; ++channel)
    for (bool alternate : {false, true}) {
      tagMMPCtrlFlashParam p;
      EXPECT_TRUE(XEControlCreaterRecords::MIDIIndicator(factory, 0, 0, channel, alternate, p)) << channel;
    }
}

}  // namespace
