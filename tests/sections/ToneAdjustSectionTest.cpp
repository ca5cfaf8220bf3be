// A tone-adjust control's value takes the description of its assignment's target, is disabled
// where the assignment does nothing, resets from the program, and applies received changes.

#include <gtest/gtest.h>

#include "ToneAdjustFixture.h"

namespace Z6200 {
namespace {

using test::SParamChange;
using test::SToneAdjustChange;

// Runs a section bound to a zeroed 64-byte block, with the program type and the program's values
// supplied by the test. Each case writes coded assignments straight into the block, then asks for
// a description, puts a value or calls one of the rules, and checks the stored bytes, the posted
// notifications and the sent changes. A description depends on both the program type and the
// assignment, so both have to be in place before it is asked for. The dispatch log adds up over a
// test and is cleared just before a step whose notifications are compared.
class ToneAdjustSectionTest : public test::ToneAdjustFixture {};

TEST_F(ToneAdjustSectionTest, AssignmentsShowTheListOfTheProgramType) {
  SetSwitch(2, 5);
  SetSlider(3, 47);
  for (int mode : {0, 2, kOscModeTessel}) {
    m_ta.m_oscMode = mode;
    const PARAMDESC sw = Desc(SwitchAssignId(2));
    // The same stored assignment is valid for each type, but the list ends at 68 for a Tessel
    // program and at 77 for the others.
    EXPECT_EQ(sw.maxValue, mode == kOscModeTessel ? 68 : 77) << mode;
    // The template row's description at the control's own place.
    EXPECT_EQ(sw.id, SwitchAssignId(2));
    // Switches start at byte 32 with four bytes each, so switch 2 has its assignment at 32 + 4 * 2
    // = 40. Sliders fill the bytes before them, which puts slider 3 at 4 * 3 = 12.
    EXPECT_EQ(sw.offset, 40);
    EXPECT_EQ(sw.data, m_block.data());
    const PARAMDESC slider = Desc(SliderAssignId(3));
    EXPECT_EQ(slider.offset, 12);
    EXPECT_EQ(slider.maxValue, sw.maxValue);
  }
  m_ta.m_oscMode = 0;
  EXPECT_EQ(Text(SwitchAssignId(2)), "F/A EG Attack Time");
  EXPECT_EQ(Text(SliderAssignId(3)), "[OSC1] Pitch Slope");
  // Nothing in the block changes here: assignment 47 alone gets another meaning once the type is
  // Tessel.
  m_ta.m_oscMode = kOscModeTessel;
  EXPECT_EQ(Text(SliderAssignId(3)), "FilterA Cutoff");
}

TEST_F(ToneAdjustSectionTest, AssignmentsThatDoNothingDisableTheirControls) {
  // A switch has its on/off and its value locked separately, while a slider has only a value. For
  // a two-state target such as 31 the switch's value is therefore locked, but the slider's stays
  // open because it has no on/off to carry the state.
  struct Case {
    int mode;
    int assignment;
    bool onOffLocked;
    bool switchValueLocked;
    bool sliderValueLocked;
  };
  const Case cases[] = {
      {0, 0, true, true, true},
      {kOscModeTessel, 0, true, true, true},
      {0, 19, true, true, true},
      {kOscModeTessel, 19, false, false, false},
      {0, 1, false, false, false},
      {0, 31, false, true, false},  // "Unison": the on/off carries it
      {0, 36, false, true, false},
      {kOscModeTessel, 36, false, false, false},
      {kOscModeTessel, 21, true, true, true},
      {kOscModeTessel, 34, true, true, true},
      {kOscModeTessel, 57, false, true, false},
      {kOscModeTessel, 65, false, true, false},
      {0, 40, false, false, false},
  };
  for (const Case& c : cases) {
    m_ta.m_oscMode = c.mode;
    SetSwitch(1, c.assignment);
    SetSlider(1, c.assignment);
    // The whole mask has to be present, so a description with only part of these bits does not
    // count as locked.
    auto locked = [&](int id) { return (Desc(id).flags & kParamFlagsLocked) == kParamFlagsLocked; };
    EXPECT_EQ(locked(SwitchOnId(1)), c.onOffLocked) << c.assignment << " mode " << c.mode;
    EXPECT_EQ(locked(SwitchValueId(1)), c.switchValueLocked) << c.assignment << " mode " << c.mode;
    EXPECT_EQ(locked(SliderValueId(1)), c.sliderValueLocked) << c.assignment << " mode " << c.mode;
    // The assignment stays open even at 0, or a control that does nothing could never be given a
    // target again.
    EXPECT_FALSE(locked(SwitchAssignId(1)));
  }
}

TEST_F(ToneAdjustSectionTest, ValuesTakeTheTemplateRowOfTheirAssignment) {
  struct Case {
    int mode;
    int assignment;
    const char* name;
    int minimum;
    int maximum;
  };
  const Case cases[] = {
      {0, 0, "Off", 0, 0},
      {0, 1, "Filter Cutoff", -99, 99},
      {0, 35, "Pitch Stretch", -12, 12},
      {0, 37, "Reverse", -1, 1},
      {0, 38, "Tune", -1200, 1200},
      {0, 47, "Pitch Slope", -10, 20},
      {0, 67, "Pitch Slope", -10, 20},
      {0, 77, "Pitch LFO2 AMS", -115, 115},
      {kOscModeTessel, 35, "OSC1 Waveform", 0, 7},
      {kOscModeTessel, 41, "OSC2 Semitone", -24, 24},
      {kOscModeTessel, 47, "FilterA Cutoff", 0, 127},
  };
  for (const Case& c : cases) {
    m_ta.m_oscMode = c.mode;
    SetSlider(1, c.assignment);
    SetSwitch(4, c.assignment);
    // A slider and a switch with the same assignment get the same name and range, and differ only
    // in id and offset.
    for (int id : {SliderValueId(1), SwitchValueId(4)}) {
      const PARAMDESC desc = Desc(id);
      EXPECT_STREQ(desc.name, c.name) << c.assignment << " mode " << c.mode;
      EXPECT_EQ(desc.minValue, c.minimum) << c.assignment;
      EXPECT_EQ(desc.maxValue, c.maximum) << c.assignment;
      EXPECT_EQ(desc.id, id);
      EXPECT_EQ(desc.data, m_block.data());
    }
    // The value sits two bytes into its control: 4 * 1 + 2 = 6 for slider 1 and 32 + 4 * 4 + 2 =
    // 50 for switch 4.
    EXPECT_EQ(Desc(SliderValueId(1)).offset, 6);
    EXPECT_EQ(Desc(SwitchValueId(4)).offset, 50);
  }
  // Values outside the new range are clamped when read and written.
  m_ta.m_oscMode = 0;
  SetSlider(0, 1, 300);
  EXPECT_EQ(m_ta.GetParamI(SliderValueId(0)), 99);
  EXPECT_EQ(m_ta.PutParamIEx(SliderValueId(0), -500, 0, eChgSourceEditor), -99);
}

TEST_F(ToneAdjustSectionTest, TesselOscillatorControlsFollowWaveAndModulation) {
  m_ta.m_oscMode = kOscModeTessel;
  SetSlider(0, 37);  // "OSC1 Control1"
  SetSlider(1, 38);  // "OSC1 Control2"
  SetSwitch(6, 36);  // "OSC1 Mod", off: the program's modulation counts
  // Waves 4, 5 and 7 name both controls themselves and override the modulation, as 7 with
  // modulation 2 still gives "Audio In". For the other waves listed, the modulation picks the row.
  struct Case {
    int programWave;
    int programMod;
    const char* control1;
    const char* control2;
    bool modFixed;
  };
  const Case cases[] = {
      {0, 0, "Waveform", "Waveform", false}, {2, 1, "Cross", "Cross", false}, {3, 3, "VPM", "VPM", false},
      {4, 1, "Formant", "Formant", true},    {5, 0, "Noise", "Noise", true},  {7, 2, "Audio In", "Audio In", true},
  };
  for (const Case& c : cases) {
    m_progEdit.Set(0x2600, c.programWave);
    m_progEdit.Set(0x2601, c.programMod);
    EXPECT_STREQ(Desc(SliderValueId(0)).name, c.control1) << c.programWave << "/" << c.programMod;
    EXPECT_STREQ(Desc(SliderValueId(1)).name, c.control2) << c.programWave << "/" << c.programMod;
    const PARAMDESC mod = Desc(SwitchValueId(6));
    // A modulation that the wave does not let the user choose shows as a range of a single number.
    EXPECT_EQ(mod.maxValue == mod.minValue, c.modFixed) << c.programWave;
  }
  // Control 2's rows are the second half of the template: "VPM" of control 2 ranges 1-32.
  m_progEdit.Set(0x2600, 1);
  m_progEdit.Set(0x2601, 3);
  EXPECT_EQ(Desc(SliderValueId(1)).maxValue, 32);
  // A control assigned to the wave replaces the program's wave; a switch only while on.
  SetSwitch(0, 35, false, 7);
  // The switch holds wave 7 but is off, so the program's wave 1 and modulation 3 still decide.
  EXPECT_STREQ(Desc(SliderValueId(0)).name, "VPM");
  SetSwitch(0, 35, true, 7);
  EXPECT_STREQ(Desc(SliderValueId(0)).name, "Audio In");
  // The program's values count only for a Tessel program.
  SetSwitch(0, 0);
  m_progEdit.Set(0x2600, 7);
  m_ta.m_oscMode = 0;
  // The program section still holds 7 at this id, yet a PCM type answers 0.
  EXPECT_EQ(m_ta.GetTesselProgOsc1Param(0x2600), 0);
  m_ta.m_oscMode = kOscModeTessel;
  EXPECT_EQ(m_ta.GetTesselProgOsc1Param(0x2600), 7);
}

TEST_F(ToneAdjustSectionTest, ResetValuesComeFromTheProgram) {
  test::CFakeSoundSection pcmOsc;
  pcmOsc.Set(0x0605, 12);  // "[OSC1] Pitch Slope" lives in the oscillator child
  m_progEdit.AddChild(0x0600, 0x06FF, &pcmOsc);
  // A different number at the same id in the parent: getting 12 and not 99 proves that the child
  // was asked.
  m_progEdit.Set(0x0605, 99);
  m_progEdit.Set(0x0009, 1);
  m_progEdit.Set(0x0301, 1);
  m_progEdit.Set(0x1301, 0);
  m_progEdit.Set(0x2603, 10);
  m_progEdit.Set(0x2604, 5);
  // Resets of bank numbers and highest numbers follow each oscillator's own bank: oscillator 1 is
  // in bank 1, so 43 gives 6, and oscillator 2 is in bank 0, so 63 gives 1031. Type 2 ignores the
  // bank and gives 152. For Tessel the wave decides which control is shifted by 64: wave 7 turns
  // the 10 of control 1 into 74 and leaves control 2 at 5, while wave 4 leaves 10 and turns 5 into
  // 69.
  struct Case {
    int mode;
    int wave;
    int assignment;
    int reset;
  };
  const Case cases[] = {
      {0, 0, 31, 1},
      {0, 0, 47, 12},
      {0, 0, 25, -1},
      {0, 0, 29, -1},
      {0, 0, 37, -1},
      {0, 0, 40, -1},
      {0, 0, 60, -1},
      {0, 0, 41, 1},
      {0, 0, 61, 0},
      {0, 0, 43, 6},
      {0, 0, 63, 1031},
      {2, 0, 43, 152},
      {0, 0, 1, 0},
      {0, 0, 42, 0},
      {kOscModeTessel, 7, 37, 74},
      {kOscModeTessel, 4, 37, 10},
      {kOscModeTessel, 4, 38, 69},
      {kOscModeTessel, 7, 38, 5},
      {kOscModeTessel, 0, 1, 0},
      {kOscModeTessel, 0, 25, 0},
  };
  for (const Case& c : cases) {
    m_ta.m_oscMode = c.mode;
    m_progEdit.Set(0x2600, c.wave);
    EXPECT_EQ(m_ta.GetResetValue(c.assignment), c.reset) << c.assignment << " mode " << c.mode;
  }
  m_ta.m_oscMode = 0;
  m_ta.m_pProgEdit = nullptr;
  EXPECT_EQ(m_ta.GetResetValue(31), 0) << "no program to read";
  EXPECT_EQ(m_ta.GetResetValue(41), 0);
}

TEST_F(ToneAdjustSectionTest, ResettingAControlWritesOnOffValueAndTheSwitchBuffer) {
  m_progEdit.Set(0x0009, 1);   // "Unison" on
  m_progEdit.Set(0x0605, 12);  // "[OSC1] Pitch Slope"
  // The switch starts on with value 77, so each row shows what a reset replaces. Without setValue
  // the 77 stays, except for the two-state 31, but the buffer takes the reset value in every row.
  // The metaOn flag switches on only a meta assignment: 43 ends on, 47 ends off, and 43 on a
  // Tessel program is an ordinary target and ends off too.
  struct Case {
    int mode;
    int assignment;
    bool setValue;
    bool metaOn;
    int on;
    int value;  // the switch's value afterwards; it starts at 77
    int buffer;
  };
  const Case cases[] = {
      {0, 31, false, false, 1, 1, 1},  // two-state: on/off and value from the program
      {0, 47, true, false, 0, 12, 12},
      {0, 47, false, true, 0, 77, 12},
      {0, 43, false, true, 1, 77, 1031},  // meta assignments start on
      {0, 62, true, true, 1, 0, 0},
      {0, 43, true, false, 0, 1031, 1031},
      {kOscModeTessel, 43, false, true, 0, 77, 0},
  };
  for (const Case& c : cases) {
    m_ta.m_oscMode = c.mode;
    SetSwitch(5, c.assignment, true, 77);
    m_host.m_dispatch.Clear();
    m_ta.ResetToneAdjsutValue(SwitchAssignId(5), c.assignment, kPutNotify, c.setValue, c.metaOn);
    EXPECT_EQ(SwitchOn(5), c.on) << c.assignment;
    EXPECT_EQ(SwitchValue(5), c.value) << c.assignment;
    EXPECT_EQ(CToneAdjustUtil::sm_asProgSwitchValueBuffer[5], c.buffer) << c.assignment;
    // Only the first notification is checked, so the on/off has to be announced before anything
    // else.
    EXPECT_EQ(Posted().front(), (std::pair<long, long>{3, SwitchOnId(5)})) << c.assignment;
  }
  EXPECT_TRUE(m_host.m_midi.ParamChanges().empty()) << "resets are not sent unless the flags say so";

  m_ta.m_oscMode = 0;
  SetSlider(6, 47, 3);
  m_ta.ResetToneAdjsutValue(SliderAssignId(6), 47, 0, false, false);
  EXPECT_EQ(SliderValue(6), 12) << "a slider always takes its reset value";
  EXPECT_EQ(CToneAdjustUtil::sm_asProgSwitchValueBuffer[6], 0) << "sliders leave the buffer alone";
}

TEST_F(ToneAdjustSectionTest, RelatedControlsAreAnnouncedOrReset) {
  SetSwitch(0, 43, true);
  SetSlider(0, 42);
  SetSlider(1, 40);
  m_host.m_dispatch.Clear();
  // A new bank for oscillator 1 moves the limits of its "Min #", "Max #" and Select controls, so
  // all three are announced, switches before sliders. A new minimum (42) concerns only the other
  // two.
  m_ta.UpdateRelatedParams(SliderAssignId(5), 41);
  EXPECT_EQ(Posted(),
            (std::vector<std::pair<long, long>>{{2, SwitchValueId(0)}, {2, SliderValueId(0)}, {2, SliderValueId(1)}}));
  m_host.m_dispatch.Clear();
  m_ta.UpdateRelatedParams(SliderAssignId(5), 42);
  EXPECT_EQ(Posted(), (std::vector<std::pair<long, long>>{{2, SwitchValueId(0)}, {2, SliderValueId(1)}}));
  m_host.m_dispatch.Clear();
  // 61 belongs to oscillator 2, to which no control is assigned here, and 1 has no dependents.
  m_ta.UpdateRelatedParams(SliderAssignId(5), 61);
  m_ta.UpdateRelatedParams(SliderAssignId(5), 1);
  EXPECT_TRUE(Posted().empty());

  // Tessel: the controls depending on the wave take their reset values again.
  m_ta.m_oscMode = kOscModeTessel;
  m_progEdit.Set(0x2601, 3);
  m_progEdit.Set(0x2603, 20);
  SetSwitch(0, 0);
  SetSlider(0, 36, 1);
  SetSlider(1, 37, 100);
  SetSlider(2, 38, 100);
  // A new wave resets 36, 37 and 38 from the program: 36 takes modulation 3 and 37 takes 20. The
  // modulation in force makes 38 a VPM control, whose range starts at 1.
  m_ta.UpdateRelatedParams(SliderAssignId(3), 35);
  EXPECT_EQ(SliderValue(0), 3);
  EXPECT_EQ(SliderValue(1), 20);
  EXPECT_EQ(SliderValue(2), 1) << "control 2 of VPM starts at 1";
  SetSlider(0, 36, 1);
  m_ta.UpdateRelatedParams(SliderAssignId(3), 36);
  EXPECT_EQ(SliderValue(0), 1) << "36 resets only the controls after it";
}

TEST_F(ToneAdjustSectionTest, ReceivedChangesReachTheRulesWithTheOldValue) {
  SetSwitch(0, 0);
  SetSlider(0, 1, 3);
  m_ta.OnRcvMIDIParam(SwitchOnId(0), 1, eChgSourceRemote);
  EXPECT_EQ(SwitchOn(0), 1) << "an on/off is applied even while disabled";
  // Assignment 0 locks this value, and the dropped change does not reach the change rules either,
  // which is why the list below has no entry for it.
  m_ta.OnRcvMIDIParam(SwitchValueId(0), 5, eChgSourceRemote);
  EXPECT_EQ(SwitchValue(0), 0) << "a disabled value is dropped";
  m_host.m_dispatch.Clear();
  // Raw, unclamped: the synthesizer's value as it sent it.
  m_ta.OnRcvMIDIParam(SliderValueId(0), 120, eChgSourceRemote);
  EXPECT_EQ(SliderValue(0), 120);
  // The old value 3 has to be read before the new one is stored, or the rules would see 120 twice.
  EXPECT_EQ(m_ta.m_changes, (std::vector<SToneAdjustChange>{{SwitchOnId(0), 1, 0}, {SliderValueId(0), 120, 3}}));
  EXPECT_EQ(Posted(), (std::vector<std::pair<long, long>>{{3, SliderValueId(0)}}));
  // A received change is not sent back, which would otherwise echo it to its sender.
  EXPECT_TRUE(m_host.m_midi.ParamChanges().empty());
}

TEST_F(ToneAdjustSectionTest, OtherValuesAreWrittenByTheTemplateWithoutNotifying) {
  SetSlider(0, 1, 0);
  // Assignment 1 ends at 99, so 150 is clamped first, and the same 99 is returned and sent. The
  // flags ask for everything, yet no notification is posted.
  EXPECT_EQ(m_ta.PutParamIExForToneAdjustValue(SliderValueId(0), 150, kPutAll, SliderAssignId(0), eChgSourceEditor),
            99);
  EXPECT_EQ(m_host.m_midi.ParamChanges(), (std::vector<SParamChange>{{0, SliderValueId(0), 99}}));
  EXPECT_TRUE(Posted().empty()) << "the caller runs the change rules";
}

TEST_F(ToneAdjustSectionTest, ACopyIsAFreshUnboundSection) {
  // The source is bound at this point, but the copy takes over neither its block nor its
  // parameters.
  const test::CTestToneAdjustSection copy(m_ta);
  EXPECT_EQ(copy.GetParamCount(), 0u);
  // Eight switches with three parameters each and eight sliders with two make 24 + 16 = 40.
  EXPECT_EQ(m_ta.GetParamCount(), 40u);
  EXPECT_EQ(m_ta.GetTimbre(), 0);
}

}  // namespace
}  // namespace Z6200
