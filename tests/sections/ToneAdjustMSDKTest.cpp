// Multisample and drum-kit numbers of tone adjust: the bank a control addresses, its highest
// number, the bounds that the "Min #" and "Max #" controls set, a stored number outside the range
// (shown in it, kept as stored), the texts of the numbers, and how Select and Max # values are written.

#include <gtest/gtest.h>

#include <string>

#include "ToneAdjustFixture.h"
#include "model/ExBank.h"
#include "model/FactoryNames.h"
#include "model/StringConverterEnumLive.h"
#include "model/TextHelpers.h"

namespace Z6200 {
namespace {

using test::SParamChange;

class ToneAdjustMSDKTest : public test::ToneAdjustFixture {
protected:
  // The number's text in the image's bank as the pages show it.
  std::string RomMono(int n, bool v2 = false) const {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%04d ", n);
    return prefix + std::string(v2 ? SAMPLENAMES_MS_Z6200_MONO_V2[n].name : SAMPLENAMES_MS_Z6200_MONO_V1[n].name);
  }

  // RAM banks (ids 2, 3) and one expansion bank, id 10, of five samples numbered 100-104.
  void AddBanks() {
    m_list.AddExBank(2, "RamM", "RAM Mono", 0);
    m_list.AddExBank(3, "RamS", "RAM Stereo", 0);
    m_list.AddExBank(10, "Ex01", "Expansion 1", 5);
    for (int i = 0; i < 5; ++i) {
      const std::string name = "Sample " + std::to_string(i);
      m_list.GetExBankFromExId(10)->AddSampleEntry(100 + i, 0, false, name.c_str());
    }
    m_host.m_pMultisampleBanks = &m_list;
    Bind();
  }

  CExBankList m_list;
};

TEST_F(ToneAdjustMSDKTest, SelectWithoutAMinimumStartsAtProg) {
  SetSlider(0, 40, -1);
  const PARAMDESC desc = Desc(SliderValueId(0));
  EXPECT_EQ(desc.minValue, -1);
  EXPECT_EQ(desc.maxValue, 1031);
  EXPECT_EQ(Text(SliderValueId(0)), "PROG");
  EXPECT_EQ(m_ta.PutParamIExForToneAdjustValue(SliderValueId(0), 5, 0, SliderAssignId(0), eChgSourceEditor), 5);
  EXPECT_EQ(Text(SliderValueId(0)), RomMono(5));
  CPCMVersionHolder::m_version = 1;
  EXPECT_EQ(Text(SliderValueId(0)), RomMono(5, true));
  EXPECT_EQ(Desc(SliderValueId(0)).maxValue, 1076);
  // The minimum is stored as -1; a number past the maximum is kept, and shown as the maximum.
  m_ta.PutParamIExForToneAdjustValue(SliderValueId(0), -1, 0, SliderAssignId(0), eChgSourceEditor);
  EXPECT_EQ(SliderValue(0), -1);
  m_ta.PutParamIExForToneAdjustValue(SliderValueId(0), 2000, 0, SliderAssignId(0), eChgSourceEditor);
  EXPECT_EQ(SliderValue(0), 2000);
  Desc(SliderValueId(0));
  EXPECT_EQ(m_ta.GetParamI(SliderValueId(0)), 1076);
  EXPECT_EQ(SliderValue(0), 2000);
}

TEST_F(ToneAdjustMSDKTest, HighestNumberOfTheAddressedBank) {
  struct Case {
    int mode;
    int programBank;
    int bankControl;  // assigned to "[OSC1] MS Bank": -1 none, 0 a switch off, 1 a switch on, 2 a slider
    int bankValue;
    int version;
    int highest;
  };
  const Case cases[] = {
      {2, 0, -1, 0, 0, 152}, {0, 0, -1, 0, 0, 1031}, {0, 0, -1, 0, 1, 1076}, {0, 0, -1, 0, -1, 1076},
      {0, 1, -1, 0, 0, 6},   {0, 2, -1, 0, 0, 999},  {0, 3, -1, 0, 0, 999},  {0, 0, 0, 1, 0, 1031},
      {0, 0, 1, 1, 0, 6},    {0, 1, 2, 0, 0, 1031},  {0, 1, 2, -1, 0, 6},    {0, 0, 2, 2, 0, 999},
      {0, 0, 2, 7, 0, 999},  // an expansion bank that no list holds
  };
  for (const Case& c : cases) {
    m_block.fill(0);
    m_ta.m_oscMode = c.mode;
    CPCMVersionHolder::m_version = c.version;
    m_progEdit.Set(0x301, c.programBank);
    if (c.bankControl == 2) SetSlider(7, 41, c.bankValue);
    if (c.bankControl == 0 || c.bankControl == 1) SetSwitch(7, 41, c.bankControl == 1, c.bankValue);
    EXPECT_EQ(m_ta.GetNumOfBankMSForToneAdjust(40, c.mode, 0), c.highest)
        << "mode " << c.mode << " bank " << c.programBank << " control " << c.bankControl << " " << c.bankValue;
    SetSlider(0, 43, 0);
    EXPECT_EQ(Desc(SliderValueId(0)).maxValue, c.highest);
  }
}

TEST_F(ToneAdjustMSDKTest, BoundsFromTheMinAndMaxControls) {
  struct Case {
    int minimumControl;  // value of the slider assigned to "[OSCn] MS/DKit Min #"; -1 none
    int assignment;
    int minimum;
    int maximum;
  };
  const Case cases[] = {
      {-1, 40, -1, 1031}, {10, 40, 9, 1031},   {2000, 40, 1999, 1031}, {-1, 60, -1, 1031},
      {10, 60, 9, 1031},  {2000, 60, 0, 1031},  // oscillator 2 falls back to 0
      {-1, 43, 0, 1031},  {10, 43, 10, 1031},  {2000, 43, 0, 1031},    {2000, 63, 2000, 1031},  // unclamped
      {-1, 42, 0, 1031},  {-1, 62, 0, 1031},
  };
  for (const Case& c : cases) {
    m_block.fill(0);
    const int min = c.assignment >= 60 ? 62 : 42;
    if (c.minimumControl >= 0) SetSlider(5, min, c.minimumControl);
    SetSwitch(1, c.assignment, false, 500);
    const PARAMDESC desc = Desc(SwitchValueId(1));
    EXPECT_EQ(desc.minValue, c.minimum) << c.assignment << " min control " << c.minimumControl;
    EXPECT_EQ(desc.maxValue, c.maximum) << c.assignment << " min control " << c.minimumControl;
  }
  // Where the minimum passes the maximum, reads give the minimum.
  m_block.fill(0);
  SetSlider(5, 62, 2000);
  SetSwitch(1, 63, false, 500);
  EXPECT_EQ(m_ta.GetParamI(SwitchValueId(1)), 2000);
  // A "Min #" switch counts only while on; a "Max #" control caps the Select.
  m_block.fill(0);
  SetSwitch(2, 42, false, 10);
  SetSwitch(3, 43, true, 300);
  SetSlider(0, 40, 50);
  EXPECT_EQ(Desc(SliderValueId(0)).minValue, -1);
  EXPECT_EQ(Desc(SliderValueId(0)).maxValue, 300);
  SetSwitch(2, 42, true, 10);
  EXPECT_EQ(Desc(SliderValueId(0)).minValue, 9);
}

// A number the range no longer holds (another control moved a bound, the bank changed) reads as the nearest number of
// the range; reading it writes nothing, tells no one and sends nothing. Select's lowest number is "PROG".
TEST_F(ToneAdjustMSDKTest, StoredNumbersOutsideTheRangeReadInItAndStayAsStored) {
  struct Case {
    int assignment;
    int minimumControl;  // "Min #" of the same oscillator on slider 5; -1 none
    int stored;
    int shown;
  };
  const Case cases[] = {
      {40, -1, 2000, 1031}, {40, -1, -1, -1}, {40, -1, 0, 0},       {40, 10, 9, 9},   {40, 10, 10, 10},
      {40, 10, 3, 9},       {60, 2000, 5, 5}, {42, -1, 2000, 1031}, {42, -1, -5, 0},  {62, -1, 2000, 1031},
      {43, -1, 2000, 1031}, {43, -1, -3, 0},  {43, 10, 5, 10},      {43, 10, 11, 11}, {63, 10, 1031, 1031},
      {41, -1, 7, 1},       {41, -1, -1, 0},
  };
  for (const Case& c : cases) {
    m_block.fill(0);
    if (c.minimumControl >= 0) SetSlider(5, c.assignment >= 60 ? 62 : 42, c.minimumControl);
    SetSlider(0, c.assignment, c.stored);
    m_host.m_dispatch.Clear();
    const auto block = m_block;
    Desc(SliderValueId(0));
    EXPECT_EQ(m_ta.GetParamI(SliderValueId(0)), c.shown)
        << c.assignment << " stored " << c.stored << " min " << c.minimumControl;
    EXPECT_TRUE(m_block == block) << c.assignment << " stored " << c.stored << " min " << c.minimumControl;
    EXPECT_TRUE(Posted().empty());
  }
  EXPECT_TRUE(m_host.m_midi.ParamChanges().empty());
}

TEST_F(ToneAdjustMSDKTest, ExpansionBanksMapSampleNumbersToPositions) {
  AddBanks();
  SetSlider(1, 41, 10);  // "[OSC1] MS Bank": expansion id 10, list position 2
  SetSlider(0, 40, 102);
  EXPECT_EQ(m_ta.GetBankForToneAdjust(40, 0), 4);
  EXPECT_EQ(m_ta.GetParamI(SliderValueId(0)), 2);
  const PARAMDESC desc = Desc(SliderValueId(0));
  EXPECT_EQ(desc.maxValue, 4);
  EXPECT_EQ(Text(SliderValueId(0)), "102 Sample 2                ");
  m_ta.PutParamIExForToneAdjustValue(SliderValueId(0), 3, 0, SliderAssignId(0), eChgSourceEditor);
  EXPECT_EQ(SliderValue(0), 103) << "stored as the sample number";
  // A "Max #" control holds a sample number too.
  SetSlider(2, 43, 103);
  EXPECT_EQ(m_ta.GetMaxForToneAdjustMSDK(40, 0, 0), 3);
  EXPECT_EQ(Desc(SliderValueId(2)).maxValue, 4);
  // The bank control shows the list: two ROM banks and three listed banks.
  EXPECT_EQ(Desc(SliderValueId(1)).maxValue, 4);
  EXPECT_EQ(m_ta.GetParamI(SliderValueId(1)), 4);
  EXPECT_EQ(Text(SliderValueId(1)), "Ex01 Expansion 1");
  // The RAM banks: 999 and placeholder names.
  SetSlider(2, 0);
  SetSlider(1, 41, 3);
  SetSlider(0, 40, 12);
  EXPECT_EQ(Desc(SliderValueId(0)).maxValue, 999);
  EXPECT_EQ(Text(SliderValueId(0)), "012 RAM Sample012");
  EXPECT_EQ(SliderValue(0), 12) << "a number the bank does not list yet is kept, not pulled to PROG";
  // An id the list does not hold stays an unknown bank.
  SetSlider(1, 41, 11);
  EXPECT_EQ(Desc(SliderValueId(0)).maxValue, 999);
  EXPECT_EQ(Text(SliderValueId(0)), "0012 Multisample0012");
}

TEST_F(ToneAdjustMSDKTest, DrumProgramsSelectKits) {
  class CKitNames : public IStringConverter {
  public:
    std::string Format(std::int32_t v) const override { return makemultisz(std::to_string(v) + ":Kit"); }
    std::int32_t Parse(const char*) const override { return 0; }
    std::pair<std::int32_t, std::int32_t> Range() const override { return {0, 152}; }
  } kits;
  m_ta.m_oscMode = kOscModeDrums;
  SetSlider(0, 40, 7);
  SetSlider(1, 60, 7);
  EXPECT_EQ(Desc(SliderValueId(0)).maxValue, 152);
  EXPECT_EQ(Text(SliderValueId(0)), "007 DrumKit007");
  EXPECT_EQ(Text(SliderValueId(1)), "007 -Invalid-");
  m_host.m_pDrumKitName = &kits;
  Bind();
  EXPECT_EQ(Text(SliderValueId(0)), "7 Kit");
  EXPECT_EQ(Text(SliderValueId(1)), "007 -Invalid-");
}

TEST_F(ToneAdjustMSDKTest, NumberTexts) {
  struct Case {
    int kind;
    int osc;
    bool prompt;
    int minimum;
    int value;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, true, -1, -3, "PROG"},
      {1, 0, false, 0, -1, "PROG"},
      {0, 0, true, 4, 4, "PROG"},
      {1, 1, true, 2, 2, "PROG"},
      {1, 0, false, 0, 3, nullptr},
      {2, 0, false, 0, 3, "003 RAM Sample003"},
      {3, 0, false, 0, 42, "042 RAM Sample042"},
      {4, 0, false, 0, 7, "0007 Multisample0007"},
      {9, 0, false, 0, 1234, "1234 Multisample1234"},
      {-1, 1, false, 0, 5, "005 -Invalid-"},
      {-1, 0, false, 0, 5, "005 DrumKit005"},
      {-1, 0, true, 5, 5, "PROG"},
  };
  for (const Case& c : cases) {
    CStringConverterContForToneAdjustMSDKNum converter(c.osc);
    converter.SetBankKind(c.kind);
    converter.SetPromptAtMin(c.prompt);
    converter.SetRange(c.minimum, 1000);
    const std::string expected =
        c.text != nullptr ? c.text : "003 " + std::string(SAMPLENAMES_MS_Z6200_STEREO_V1[3].name);
    EXPECT_EQ(converter.Format(c.value), makemultisz(expected)) << "kind " << c.kind << " value " << c.value;
    EXPECT_EQ(converter.Range(), (std::pair<std::int32_t, std::int32_t>{c.minimum, 1000}));
  }
  CStringConverterContForToneAdjustMSDKNum converter(0);
  converter.SetRange(-1, 2000);
  EXPECT_EQ(converter.Format(1500), makemultisz("1500 ")) << "a number past the name table has no name";
}

TEST_F(ToneAdjustMSDKTest, SelectIsSentAsGivenThenStored) {
  SetSlider(0, 40, 5);
  m_ta.PutParamIExForToneAdjustValue(SliderValueId(0), 2000, kPutAll, SliderAssignId(0), eChgSourceEditor);
  EXPECT_EQ(m_host.m_midi.ParamChanges(), (std::vector<SParamChange>{{0, SliderValueId(0), 2000}}));
  EXPECT_EQ(SliderValue(0), 2000);
  EXPECT_EQ(Posted(), (std::vector<std::pair<long, long>>{{3, SliderValueId(0)}}));
  m_host.m_midi.ClearSent();
  m_ta.PutParamIExForToneAdjustValue(SliderValueId(0), -1, kPutSend, SliderAssignId(0), eChgSourceEditor);
  EXPECT_EQ(m_host.m_midi.ParamChanges(), (std::vector<SParamChange>{{0, SliderValueId(0), -1}}));
  EXPECT_EQ(SliderValue(0), -1);
  // Whatever the minimum is, writing it stores the program's own choice.
  SetSlider(5, 42, 10);
  m_ta.PutParamIExForToneAdjustValue(SliderValueId(0), 9, 0, SliderAssignId(0), eChgSourceEditor);
  EXPECT_EQ(SliderValue(0), -1);
  m_ta.PutParamIExForToneAdjustValue(SliderValueId(0), 10, 0, SliderAssignId(0), eChgSourceEditor);
  EXPECT_EQ(SliderValue(0), 10);
}

TEST_F(ToneAdjustMSDKTest, ForcedMaxBypassesRangeAndLink) {
  SetSwitch(2, 43, true, 5);
  m_ta.PutParamIExForToneAdjustValue(SwitchValueId(2), 5000, kPutForce | kPutAll, SwitchAssignId(2), eChgSourceEditor);
  EXPECT_EQ(SwitchValue(2), 5000);
  EXPECT_TRUE(m_host.m_midi.ParamChanges().empty());
  EXPECT_EQ(Posted(), (std::vector<std::pair<long, long>>{{3, SwitchValueId(2)}}));
  // Without the force flag it is an ordinary, clamped and sent value.
  m_ta.PutParamIExForToneAdjustValue(SwitchValueId(2), 5000, kPutAll, SwitchAssignId(2), eChgSourceEditor);
  EXPECT_EQ(SwitchValue(2), 1031);
  EXPECT_EQ(m_host.m_midi.ParamChanges(), (std::vector<SParamChange>{{0, SwitchValueId(2), 1031}}));
  // On a Tessel program 40 and 43 are ordinary targets.
  m_ta.m_oscMode = kOscModeTessel;
  m_ta.PutParamIExForToneAdjustValue(SwitchValueId(2), 5000, kPutForce, SwitchAssignId(2), eChgSourceEditor);
  EXPECT_EQ(SwitchValue(2), 127);
}

}  // namespace
}  // namespace Z6200
