// The shared format texts are byte-exact: the converters, the pages and the stored raw values all
// depend on their lines, labels, padding and special bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/TextHelpers.h"
#include "model/tables/FormatTexts.h"

namespace Z6200 {
namespace {

struct SEntries {
  std::vector<int> values;
  std::vector<std::string> labels;
};

SEntries Entries(const char* text) {
  SEntries e;
  breakenumstring(text, &e.values, &e.labels, nullptr);
  return e;
}

TEST(FormatTexts, EnumerationsHaveTheirEntriesAndValues) {
  const struct {
    const char* name;
    const char* text;
    std::size_t entries;
    int firstValue;
    int lastValue;
    const char* lastLabel;
  } cases[] = {
      {"OFFON", FMTSTR_OFFON, 2, 0, 1, "On"},
      {"IFX1_CHAINTO", FMTSTR_IFX1_CHAINTO, 4, 2, 5, "IFX5"},
      {"IFX3_CHAINTO", FMTSTR_IFX3_CHAINTO, 2, 4, 5, "IFX5"},
      {"SEQIFXCTRL_CH", FMTSTR_SEQIFXCTRL_CH, 17, 0, 17, "All Routed"},
      {"PROGPADCH", FMTSTR_PROGPADCH, 2, 16, 17, "Drum Channel"},
      {"PCMBANK", FMTSTR_PCMBANK, 5, 0, 4, "----"},
      {"KEYZSLOPE", FMTSTR_KEYZSLOPE, 16, 0, 15, "72 (6 Oct)"},
      {"LATENCY", FMTSTR_LATENCY, 7, 0, 6, "40.0 ms"},
      {"STARTOFFSET", FMTSTR_STARTOFFSET, 9, 0, 8, "8th"},
      {"EFFECTBUSSEL_WITHIFXDKIT", FMTSTR_EFFECTBUSSEL_WITHIFXDKIT, 14, 0, 13, "Off"},
      {"TESSELLFOBASENOTE", FMTSTR_TESSELLFOBASENOTE, 17, 0, 16, "\x17  \r (1/64)"},
      {"MIDINOTE", FMTSTR_MIDINOTE, 128, 0, 127, "G9"},
      {"MIDINOTE_WITHOFF", FMTSTR_MIDINOTE_WITHOFF, 129, -1, 127, "G9"},
      {"PLEXA_NOTEMAPNOTE", FMTSTR_PLEXA_NOTEMAPNOTE, 129, -1, 127, "G9"},
      {"PLEXA_CC", FMTSTR_PLEXA_CC, 97, -1, 95, "CC#95"},
      {"PLEXA_TIMESIGNATURE", FMTSTR_PLEXA_TIMESIGNATURE, 49, 0, 48, "16/16"},
      {"XYASSIGN", FMTSTR_XYASSIGN, 152, 0, 151, "CC#119"},
      {"AMSOURCE", FMTSTR_AMSOURCE, 51, 0, 50, "Gate2+Damper"},
      {"EFFECTTYPE", FMTSTR_EFFECTTYPE, 171, 0, 170, "170:Early Reflections"},
      {"FOOTSWASSIGN", FMTSTR_FOOTSWASSIGN, 58, 0, 57, "PAD8                   "},
      {"FOOTPEDALASSIGN", FMTSTR_FOOTPEDALASSIGN, 32, 0, 31, "PLEXA RTC Slider8      "},
      {"DYNMODSRC", FMTSTR_DYNMODSRC, 38, 0, 37, "Tempo                  "},
      {"PLEXARTPARAM_KNOB", FMTSTR_PLEXARTPARAM_KNOB, 33, -1, 31, "Dynamic MIDI 8"},
      {"TONEADJUST_ASSIGNLIST_PCM", FMTSTR_TONEADJUST_ASSIGNLIST_PCM, 78, 0, 77, "[OSC2] Pitch LFO2 AMS"},
      {"TONEADJUST_ASSIGNLIST_TESSEL", FMTSTR_TONEADJUST_ASSIGNLIST_TESSEL, 69, 0, 68, "MSEQ Resolution"},
  };
  for (const auto& c : cases) {
    const SEntries e = Entries(c.text);
    ASSERT_EQ(e.values.size(), c.entries) << c.name;
    EXPECT_EQ(e.values.front(), c.firstValue) << c.name;
    EXPECT_EQ(e.values.back(), c.lastValue) << c.name;
    EXPECT_EQ(e.labels.back(), c.lastLabel) << c.name;
  }
}

TEST(FormatTexts, TextsKeepTheirExactBytes) {
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"GLOBAL_CCASSIGN", FMTSTR_GLOBAL_CCASSIGN, "-1\tOff\n\tCC#%03.0f,v"},
      {"FXCTRLBUSSEL ends with a line feed", FMTSTR_FXCTRLBUSSEL, "0\tOff\n1\t1\n2\t2\n"},
      {"FXCTRLBUS has none", FMTSTR_FXCTRLBUS, "0\tOff\n1\t1\n2\t2"},
      {"TEMPO", FMTSTR_TEMPO, "3999\tMIDI\n4000~30000\t40~300\t%03.02f,v"},
      {"EQGAIN_05", FMTSTR_EQGAIN_05, "-36~36\t-18~18\t%+05.1f,v"},
      {"EQGAIN_05_2", FMTSTR_EQGAIN_05_2, "-72~72\t-36~36\t%+05.1f,v"},
      {"XYCENTERVOL", FMTSTR_XYCENTERVOL, "0~4\t0~100\t%.0f%%,v"},
      {"PLEXA_RANDOMSEEDS_VALUE", FMTSTR_PLEXA_RANDOMSEEDS_VALUE, "0\t0:Random\n\t%+011.0lf,v"},
      {"TESSELMSEQPITCH", FMTSTR_TESSELMSEQPITCH, "-63~-25\t-24\n25~63\t24\n%+.0f,v"},
      {"LFOKEYSYNCTESSEL pads", FMTSTR_LFOKEYSYNCTESSEL, "0\tOff      \n1\t1st Note \n2\tEach Note"},
      {"GLOBAL_PADCCNOTE tail",
       std::string(FMTSTR_GLOBAL_PADCCNOTE).substr(std::string(FMTSTR_GLOBAL_PADCCNOTE).size() - 32),
       "127\tG9\n128~247\t0~119\tCC#%03.0f,v"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(FormatTexts, LabelsKeepSpecialBytesAndPadding) {
  const struct {
    const char* name;
    const char* text;
    std::size_t index;
    const char* label;
  } cases[] = {
      {"SWASSIGNTYPE_SW1", FMTSTR_SWASSIGNTYPE_SW1, 1, "SW1 Mod. \r\r(CC#80)   "},
      {"BASENOTE triplet", FMTSTR_BASENOTE, 1,
       "\x1a"
       "3\r (1/24)"},
      {"TESSELMSEQRESO dotted", FMTSTR_TESSELMSEQRESO, 5, "\x1a.\x01 \r (3/32)"},
      {"PLEXA_DELAYMODE", FMTSTR_PLEXA_DELAYMODE, 4, "\x17.\x01   \r (3/128)"},
      {"BASENOTE_FOR_TIMBRE", FMTSTR_BASENOTE_FOR_TIMBRE, 9, "\x1e  \r       (1/1)"},
      {"LFOWAVE", FMTSTR_LFOWAVE, 7, "Exponential Saw Up "},
  };
  for (const auto& c : cases) EXPECT_EQ(Entries(c.text).labels.at(c.index), c.label) << c.name;
}

TEST(FormatTexts, RuleBuiltListsFollowTheirRules) {
  const SEntries notes = Entries(FMTSTR_MIDINOTE);
  EXPECT_EQ(notes.labels[0], "C-1");
  EXPECT_EQ(notes.labels[1], "C#-1");
  EXPECT_EQ(notes.labels[60], "C4");
  EXPECT_EQ(notes.labels[127], "G9");
  EXPECT_EQ(std::string(FMTSTR_MIDINOTE).back(), '9') << "no final line feed";

  const SEntries pads = Entries(FMTSTR_GLOBAL_PADCCNOTE);
  ASSERT_EQ(pads.values.size(), 130u);
  EXPECT_EQ(pads.values[61], 60);
  EXPECT_EQ(pads.labels[61], "C4");
  EXPECT_EQ(pads.values[129], 128) << "the range line follows the notes";

  const SEntries xy = Entries(FMTSTR_XYASSIGN);
  EXPECT_EQ(xy.labels[1], "XY +X Mod.\r(CC#85)");
  EXPECT_EQ(xy.labels[37], "MFX Send 2\r(CC#91)");
  EXPECT_EQ(xy.labels[133], "CC#95");
  EXPECT_EQ(xy.labels[134], "CC#102") << "CC#96 to 101 are not assignable";

  const SEntries kbd = Entries(FMTSTR_TESSELFLTKBDTRK);
  ASSERT_EQ(kbd.values.size(), 128u);
  const struct {
    int k;
    const char* label;
  } kbdCases[] = {{-63, "-2.00"}, {-48, "-1.00"}, {-1, "-0.02"}, {0, "+0.00"},
                  {24, "+0.50"},  {35, "+0.72"},  {49, "+1.06"}, {63, "+2.00"}};
  for (const auto& c : kbdCases) {
    EXPECT_EQ(kbd.values[c.k + 63], c.k);
    EXPECT_EQ(kbd.labels[c.k + 63], c.label) << c.k;
  }
  EXPECT_EQ(kbd.labels[127], "%03.0f,v");
}

TEST(FormatTexts, LongListsKeepTheirPaddingAndNames) {
  const SEntries types = Entries(FMTSTR_EFFECTTYPE);
  EXPECT_EQ(types.labels[0], "000:No Effect");
  EXPECT_EQ(types.labels[153].back(), ' ');
  EXPECT_EQ(types.labels[76].substr(4), types.labels[170].substr(4));

  for (const std::string& label : Entries(FMTSTR_DYNMODSRC).labels) EXPECT_EQ(label.size(), 23u) << label;
  for (const std::string& label : Entries(FMTSTR_FOOTSWASSIGN).labels) {
    if (label.find('\r') == std::string::npos) {
      EXPECT_EQ(label.size(), 23u) << label;
    }
  }
}

}  // namespace
}  // namespace Z6200
