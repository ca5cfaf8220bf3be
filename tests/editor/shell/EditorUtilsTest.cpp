// The editor's helpers against the image the remote synthesizer received from the simulated
// synthesizer: categories and their names, banks, sound names and numbers as shown, tempo, clock,
// assignments, names of stored sets, notes and port names; and a page's queue fed by the real
// sections.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EditorBench.h"
#include "editor/shell/XERemoteSynthEventHandler.h"
#include "editor/shell/XEUtils.h"
#include "model/ParamDesc.h"
#include "model/Section.h"
#include "model/Sound.h"
#include "model/StringConverter.h"

namespace Z6200::test {
namespace {

using S = EditorSeeds;

// Stored names are compared at their full 24 characters, filled up with blanks, so a shorter seed
// is brought to that length first.
std::string Padded(const char* name) {
  std::string text(name);
  text.resize(24, ' ');
  return text;
}

// The stored sound's name as the bank list gives it.
std::string Stored(IRemoteSynth* synth, int mode, int bank, int number) {
  // Each result is dereferenced at once, so only banks and numbers that exist may be asked for.
  return synth->GetAllSounds(mode)->GetAt(static_cast<unsigned>(bank))->GetAt(static_cast<unsigned>(number))->GetName();
}

// One received image for the tests that only read; the writing tests make their own bench.
class EditorUtils : public ::testing::Test {
protected:
  static void SetUpTestSuite() { bench = new EditorBench(); }
  static void TearDownTestSuite() {
    delete bench;
    bench = nullptr;
  }
  static IRemoteSynth* Synth() { return &bench->Synth(); }
  static EditorBench* bench;
};
EditorBench* EditorUtils::bench = nullptr;

TEST_F(EditorUtils, CategoriesOfStoredSoundsComeFromTheirCategoryByte) {
  struct Row {
    int mode, bank, number, category, subCategory;
  };
  // The expected values match a byte with the category in its low five bits and the sub-category
  // in its top three: 0x47 is 010 00111, giving 2 and 7, and 0x63 is 011 00011, giving 3 and 3. A
  // missing bank or sound gives -1, but a mode other than 0 and 2 gives 255.
  const Row rows[] = {
      {2, 0, 42, 7, 2},     // the byte 0x47
      {0, 1, 5, 3, 3},      // the combination's byte 0x63
      {2, 255, 0, -1, -1},  // no bank
      {2, 0, 255, -1, -1},  // no number
      {2, 30, 0, -1, -1},   // no such bank
      {2, 0, 128, -1, -1},  // no such sound
      {4, 0, 0, 255, 255},  // another mode
      {3, 0, 42, 255, 255},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.mode << " " << r.bank << " " << r.number);
    EXPECT_EQ(XEUtils::GetCategory(Synth(), r.mode, r.bank, r.number), r.category);
    EXPECT_EQ(XEUtils::GetSubCategory(Synth(), r.mode, r.bank, r.number), r.subCategory);
  }
  // The missing synthesizer counts before the mode: mode 4 gives 255 with a synthesizer and -1
  // without one.
  EXPECT_EQ(XEUtils::GetCategory(nullptr, 2, 0, 42), -1);
  EXPECT_EQ(XEUtils::GetSubCategory(nullptr, 4, 0, 0), -1);
}

TEST_F(EditorUtils, CategoryNamesAreReadFromTheGlobalDataCutAndTrimmed) {
  std::string name;
  EXPECT_TRUE(XEUtils::GetCategoryName(name, Synth(), 2, 7, true));
  EXPECT_EQ(name, S::kProgCategory7);
  EXPECT_TRUE(XEUtils::GetCategoryName(name, Synth(), 2, 7, false));
  // rfind from position 0 matches only at the start, so this is a prefix test; the untrimmed name
  // cannot be compared whole with the seed.
  EXPECT_EQ(name.rfind(S::kProgCategory7, 0), 0u);
  EXPECT_GT(name.size(), std::string(S::kProgCategory7).size());  // the blanks stay
  EXPECT_TRUE(XEUtils::GetSubCategoryName(name, Synth(), 2, 7, 2, true));
  EXPECT_EQ(name, S::kProgSubCategory7_2);
  EXPECT_TRUE(XEUtils::GetCategoryName(name, Synth(), 0, 3, true));
  EXPECT_NE(name, "-----");  // the combination's names: the initial ones

  struct Row {
    int mode, category, subCategory;
    bool result;
  };
  // The result tells whether the mode has categories, not whether a name was found: modes 3 and 4
  // answer false, while a bad index in mode 0 or 2 answers true. The text is the dashes in both
  // cases.
  const Row defaults[] = {{4, 1, 0, false}, {3, 1, 0, false}, {2, -1, 0, true},
                          {0, -1, 0, true}, {2, 18, 0, true}, {2, 1, -1, true}};
  for (const Row& r : defaults) {
    SCOPED_TRACE(testing::Message() << r.mode << " " << r.category << " " << r.subCategory);
    // The row {2, 1, -1} has an ordinary category whose own name need not be the dashes, so only
    // its sub-category is checked. The row with category 18 is left to the sub-category call as
    // well.
    if (r.subCategory == 0 && r.category < 18) {
      EXPECT_EQ(XEUtils::GetCategoryName(name, Synth(), r.mode, r.category, true), r.result);
      EXPECT_EQ(name, "-----");
    }
    EXPECT_EQ(XEUtils::GetSubCategoryName(name, Synth(), r.mode, r.category, r.subCategory, true), r.result);
    EXPECT_EQ(name, "-----");
  }
}

TEST_F(EditorUtils, BanksAreCountedNamedAndTheGeneralMidiOnesKnownByNameInProgramModeOnly) {
  EXPECT_EQ(XEUtils::GetBankCount(Synth(), 2), 24);
  EXPECT_EQ(XEUtils::GetBankCount(Synth(), 0), 14);
  EXPECT_EQ(XEUtils::GetBankCount(Synth(), 6), 0);
  EXPECT_EQ(XEUtils::GetBankName(Synth(), 2, 9), "g(3)");
  EXPECT_EQ(XEUtils::GetBankName(Synth(), 0, 6), "I-G");
  EXPECT_EQ(XEUtils::GetBankName(Synth(), 2, 24), "-");
  EXPECT_EQ(XEUtils::GetBankName(nullptr, 2, 0), "-");
  for (int bank = 0; bank < 24; ++bank) {
    SCOPED_TRACE(bank);
    // Banks 6 to 16 count as General MIDI in mode 2; the same indexes in mode 3 do not, so callers
    // have to pass the stored-program mode.
    EXPECT_EQ(XEUtils::IsGMBank(Synth(), 2, bank), bank >= 6 && bank <= 16);
    EXPECT_FALSE(XEUtils::IsGMBank(Synth(), 3, bank));
    EXPECT_EQ(XEUtils::IsTesselOSCBank(Synth(), 2, bank), Synth()->IsTesselOSCBank(2, eBankID(bank)));
  }
  EXPECT_EQ(XEUtils::GetProgramBankString(16), "g(d)");
  // These two take no synthesizer and answer an index out of range with an empty string, where
  // GetBankName gives "-".
  EXPECT_EQ(XEUtils::GetProgramBankString(24), "");
  EXPECT_EQ(XEUtils::GetProgramBankString(-1), "");
  EXPECT_EQ(XEUtils::GetCombiBankString(13), "U-G");
  EXPECT_EQ(XEUtils::GetCombiBankString(14), "");
}

TEST_F(EditorUtils, NumbersAreShownFromOneOnGeneralMidiBanksAndTypedBackLikewise) {
  struct Row {
    int bank, number;
    const char* shown;
    const char* withBank;
  };
  // On the General MIDI banks the shown number is the stored one plus 1, so 0 on bank 6 reads 001
  // and 127 reads 128. On banks 0 and 17 it is the stored number itself. Both are filled up to
  // three digits.
  const Row rows[] = {{0, 0, "000", "I-A000"}, {0, 42, "042", "I-A042"}, {6, 0, "001", "G001"},
                      {6, 127, "128", "G128"}, {9, 4, "005", "g(3)005"}, {17, 127, "127", "U-A127"}};
  for (const Row& r : rows) {
    EXPECT_EQ(XEUtils::GetProgNumberAsString(Synth(), 2, r.bank, r.number), r.shown);
    EXPECT_EQ(XEUtils::GetBankProgNumberAsString(Synth(), 2, r.bank, r.number), r.withBank);
  }
  // A number of 255 is shown as dashes on its own, but is still printed as a number when the bank
  // stands before it.
  EXPECT_EQ(XEUtils::GetProgNumberAsString(Synth(), 2, 0, 255), "---");
  EXPECT_EQ(XEUtils::GetBankProgNumberAsString(Synth(), 2, 0, 255), "I-A255");
  EXPECT_EQ(XEUtils::GetProgNumberAsString(Synth(), 3, 6, 0), "000");  // by name in mode 2 only
  // The way back takes the 1 off again on bank 6, so 001 is 0, while 127 on bank 17 stays 127.
  // Leading blanks are skipped and reading stops at the first character that is no digit, which
  // makes 12 of the last text.
  EXPECT_EQ(XEUtils::GetProgramNumberByString(Synth(), 2, 6, "001"), 0);
  EXPECT_EQ(XEUtils::GetProgramNumberByString(Synth(), 2, 17, "127"), 127);
  EXPECT_EQ(XEUtils::GetProgramNumberByString(Synth(), 2, 0, "  12x"), 12);
}

TEST_F(EditorUtils, ProgramNamesWithAndWithoutTheNumberAndTheVariationMark) {
  const std::string piano = Stored(Synth(), 2, 0, 42), lead = Stored(Synth(), 2, 17, 127);
  EXPECT_EQ(piano.rfind(S::kProgIA042, 0), 0u);
  EXPECT_EQ(lead.rfind(S::kProgUA127, 0), 0u);
  EXPECT_EQ(XEUtils::GetProgramName(Synth(), 2, 0, 42, false, false), piano);
  EXPECT_EQ(XEUtils::GetProgramName(Synth(), 2, 0, 42, true, true), "I-A042: " + piano);
  EXPECT_EQ(XEUtils::GetProgramName(Synth(), 2, 17, 127, true, false), "U-A127: " + lead);
  EXPECT_EQ(XEUtils::GetProgramName(Synth(), 0, 1, 5, false, false), Padded(S::kCombiIB005));
  // Number 200 is missing from a bank that exists: with the number asked for, the prefix comes
  // with nothing after it, and without it 24 dashes. A missing bank gives the dashes even when the
  // number is asked for, as bank 24 shows.
  EXPECT_EQ(XEUtils::GetProgramName(Synth(), 2, 0, 200, true, false), "I-A200: ");
  EXPECT_EQ(XEUtils::GetProgramName(Synth(), 2, 0, 200, false, false), std::string(24, '-'));
  EXPECT_EQ(XEUtils::GetProgramName(Synth(), 2, 24, 0, true, false), std::string(24, '-'));
  EXPECT_EQ(XEUtils::GetProgramName(nullptr, 2, 0, 0, false, false), std::string(24, '-'));

  // A g(3) slot without a variation of its own carries the capital sound marked with "*".
  IBank* g3 = Synth()->GetAllSounds(2)->GetAt(9);
  int marked = -1;
  // The slot is searched for, not fixed, and the first match ends the loop. If none is found,
  // marked stays -1 and the assertion below stops the case before it is used as an index.
  for (unsigned n = 0; n < g3->GetCount() && marked < 0; ++n)
    if (g3->GetAt(n)->GetName().rfind('*', 0) == 0) marked = static_cast<int>(n);
  ASSERT_GE(marked, 0);
  const std::string stored = g3->GetAt(static_cast<unsigned>(marked))->GetName();
  const std::string number = XEUtils::GetProgNumberAsString(Synth(), 2, 9, marked);
  // The mark is dropped only when the last argument is true and no number is shown. With the
  // number in front, the same true leaves the "*" in place, as the last of these checks expects.
  EXPECT_EQ(XEUtils::GetProgramName(Synth(), 2, 9, marked, false, true), stored.substr(1));
  EXPECT_EQ(XEUtils::GetProgramName(Synth(), 3, 9, marked, false, true), stored.substr(1));
  EXPECT_EQ(XEUtils::GetProgramName(Synth(), 2, 9, marked, false, false), stored);
  EXPECT_EQ(XEUtils::GetProgramName(Synth(), 2, 9, marked, true, true), "g(3)" + number + ": " + stored);
}

TEST_F(EditorUtils, AssignmentsOfStoredSoundsReadTheEditBuffersByteAndShowItsText) {
  ISection* programEdit = Synth()->GetEditBuffer(3);
  PARAMDESC sw{}, knob{};
  // In the program edit buffer, switch 1 is parameter 7 + 1 and knob 2 is parameter 13 + 2. The
  // offset in their descriptions also locates the byte in a stored program, which is how the raw
  // bytes below are fetched.
  ASSERT_TRUE(programEdit->GetParamDesc(7 + 1, &sw));
  ASSERT_TRUE(programEdit->GetParamDesc(13 + 2, &knob));
  std::uint8_t swByte = 0, knobByte = 0;
  ISound* piano = Synth()->GetAllSounds(2)->GetAt(0)->GetAt(42);
  piano->RawGet(&swByte, static_cast<unsigned>(sw.offset), 1);
  piano->RawGet(&knobByte, static_cast<unsigned>(knob.offset), 1);
  // A switch comes back as the converter's text for its byte, a knob as the bare byte.
  EXPECT_EQ(XEUtils::GetSWAssign(Synth(), 2, 0, 42, 1), std::string(sw.converter->Format(swByte).c_str()));
  EXPECT_EQ(XEUtils::GetKnobAssign(Synth(), 2, 0, 42, 2), knobByte);
  EXPECT_EQ(XEUtils::GetKnobAssign(Synth(), 2, 0, 42, 2), EditorSeeds::kProgIA042Knob2);
  // The current knob is read from an edit buffer whose number need not be the mode: mode 2 reads
  // buffer 3, mode 0 reads buffer 1 and mode 4 reads buffer 4.
  EXPECT_EQ(XEUtils::GetCurKnobAssign(Synth(), 2, 2), programEdit->GetParamI(13 + 2));
  EXPECT_EQ(XEUtils::GetCurKnobAssign(Synth(), 0, 0), Synth()->GetEditBuffer(1)->GetParamI(270));
  EXPECT_EQ(XEUtils::GetCurKnobAssign(Synth(), 4, 1), Synth()->GetEditBuffer(4)->GetParamI(12));
  // Mode 3 is refused here although its edit buffer serves mode 2: the mode passed must be that of
  // the sounds, not of the editor's buffer.
  for (int mode : {1, 3, 6}) {
    EXPECT_EQ(XEUtils::GetSWAssign(Synth(), mode, 0, 42, 1), "-----");
    EXPECT_EQ(XEUtils::GetKnobAssign(Synth(), mode, 0, 42, 1), -1);
    EXPECT_EQ(XEUtils::GetCurKnobAssign(Synth(), mode, 1), -1);
  }
  EXPECT_EQ(XEUtils::GetSWAssign(Synth(), 2, 255, 42, 1), "-----");
  EXPECT_EQ(XEUtils::GetKnobAssign(Synth(), 2, 0, 255, 1), -1);
  EXPECT_GE(XEUtils::GetKnobAssign(Synth(), 4, 0, 0, 0), 0);
}

TEST_F(EditorUtils, NamesOfStoredSetsNotesAndDevices) {
  EXPECT_EQ(XEUtils::GetDrumKitName(Synth(), 3), Padded(S::kDrumKit3));
  EXPECT_EQ(XEUtils::GetExternalControlName(Synth(), 2), Padded(S::kExtCtl2));
  EXPECT_EQ(XEUtils::GetFormantMotionName(Synth(), 4), Padded(S::kFormantMotion4));
  // The indexes -1, 128 and 16 lie outside their lists and give an empty name, as a missing
  // synthesizer does.
  EXPECT_EQ(XEUtils::GetDrumKitName(Synth(), -1), "");
  EXPECT_EQ(XEUtils::GetExternalControlName(Synth(), 128), "");
  EXPECT_EQ(XEUtils::GetFormantMotionName(Synth(), 16), "");
  EXPECT_EQ(XEUtils::GetDrumKitName(nullptr, 3), "");

  EXPECT_EQ(XEUtils::GetKeyNoteCount(), 128);
  // The octave is the note divided by 12, less 1, and the remainder picks the name: 60 gives 5 - 1
  // = 4 and remainder 0, so C4; 127 gives 10 - 1 = 9 and remainder 7, so G9. Note 0 therefore
  // falls in octave -1.
  EXPECT_EQ(XEUtils::GetKeyNoteString(60), "C4");
  EXPECT_EQ(XEUtils::GetKeyNoteString(0), "C-1");
  EXPECT_EQ(XEUtils::GetKeyNoteString(13), "C#0");
  EXPECT_EQ(XEUtils::GetKeyNoteString(127), "G9");
  EXPECT_EQ(XEUtils::GetKeyNoteString(128), "");
  EXPECT_EQ(XEUtils::GetKeyNoteString(-1), "");
  EXPECT_STREQ(XEUtils::GetKeyNoteString()[70], "A#4");

  EXPECT_EQ(XEUtils::GetAudioInEntrySize(Synth()), 0);
  EXPECT_EQ(XEUtils::GetAudioOutName(Synth(), 0), "");
  EXPECT_EQ(XEUtils::GetAudioOutName(Synth(), -1), "");
}

TEST(EditorPortNames, PortsAreNamedByTypeAndNumberedWhenATypeRepeats) {
  // Each key gets a byte of its own, so that usb1, usb2 and missing differ although their type and
  // name are the same.
  const std::uint8_t refs[] = {1, 2, 3, 4, 5, 6};
  const MIDIDevKey usb1(kDevTypeSynth, "J7:A", &refs[0], 1), fw(kDevTypeMaker, "J7:B", &refs[1], 1),
      usb2(kDevTypeSynth, "J7:A", &refs[2], 1), avc(kDevTypeAVC, "J7:C", &refs[3], 1),
      other(kDevTypeNone, "X:Y", &refs[4], 1), missing(kDevTypeSynth, "J7:A", &refs[5], 1);
  const std::vector<MIDIDevKey> list = {usb1, fw, usb2, avc, other};
  struct Row {
    const MIDIDevKey* key;
    const char* name;
  };
  // The two kDevTypeSynth keys in the list are numbered in list order, while a type that occurs
  // once stays without a number. The key called missing has the type and name of the USB ports,
  // but its byte 6 is not in the list, so it gets an empty name.
  const Row rows[] = {{&usb1, "USB-MIDI #1"}, {&fw, "FW-MIDI"},    {&usb2, "USB-MIDI #2"},
                      {&avc, "AV/C-MIDI"},    {&other, "Unknown"}, {&missing, ""}};
  for (const Row& r : rows) EXPECT_EQ(XEUtils::GetMIDIPortName(list, *r.key), r.name) << r.name;
  EXPECT_EQ(XEUtils::GetMIDIPortName({avc, avc}, avc), "AV/C-MIDI #1");  // the first equal entry
  // The second key differs in name and has no endpoint bytes, yet avc is numbered: the type alone
  // decides whether a number is needed.
  EXPECT_EQ(XEUtils::GetMIDIPortName({usb1, avc, MIDIDevKey(kDevTypeAVC, "J7:D", nullptr, 0)}, avc), "AV/C-MIDI #1");
  // The key's endpoint bytes are part of its identity.
  EXPECT_FALSE(usb1 == usb2);
  EXPECT_TRUE(usb1 == MIDIDevKey(kDevTypeSynth, "J7:A", &refs[0], 1));
}

// Tests that write get a bench of their own.
class EditorUtilsWriting : public ::testing::Test {
protected:
  EditorBench bench;
  // Must stay declared after bench, because its initialiser uses it.
  IRemoteSynth* synth = &bench.Synth();
};

TEST_F(EditorUtilsWriting, TheCurrentSoundsCategoryAndTheTempoAreWrittenThroughTheEditBuffers) {
  EXPECT_TRUE(XEUtils::SetCurSoundCategory(synth, 2, 9));
  EXPECT_TRUE(XEUtils::SetCurSoundSubCategory(synth, 2, 4));
  EXPECT_EQ(XEUtils::GetCurSoundCategory(synth, 2), 9);
  EXPECT_EQ(XEUtils::GetCurSoundSubCategory(synth, 2), 4);
  // The category of mode 2 is parameter 0 of buffer 2, and that of mode 0 is parameter 256 of
  // buffer 0.
  EXPECT_EQ(synth->GetEditBuffer(2)->GetParamI(0), 9);
  EXPECT_TRUE(XEUtils::SetCurSoundCategory(synth, 0, 5));
  EXPECT_EQ(synth->GetEditBuffer(0)->GetParamI(256), XEUtils::GetCurSoundCategory(synth, 0));
  // True is no proof of a write: mode 4 answers it too and then reads back as -1. Without a
  // synthesizer the sub-category setter answers false, and the category getter gives 0 instead of
  // -1.
  EXPECT_TRUE(XEUtils::SetCurSoundCategory(synth, 4, 1));  // another mode: nothing written
  EXPECT_EQ(XEUtils::GetCurSoundCategory(synth, 4), -1);
  EXPECT_FALSE(XEUtils::SetCurSoundSubCategory(nullptr, 2, 1));
  EXPECT_EQ(XEUtils::GetCurSoundCategory(nullptr, 2), 0);

  // The section expected below is the fake edit buffer of mode 2, so the synthesizer has to be in
  // that mode first.
  ASSERT_EQ(synth->GetSoundMode(), 2);
  ISection* section = nullptr;
  EXPECT_EQ(XEUtils::GetTempoParamId(synth, &section), 0x1100);
  EXPECT_EQ(section, synth->GetFakeEditBuffer(2));
  EXPECT_EQ(XEUtils::GetTempoParamId(synth, nullptr), 0x1100);
  // Tempos are held within 4000 to 30000: 3000 is raised to 4000, 45000 is lowered to 30000, and
  // 12345 passes unchanged.
  for (const auto& [asked, written] : {std::pair{3000, 4000}, {45000, 30000}, {12345, 12345}}) {
    XEUtils::SetTempo(synth, asked);
    EXPECT_EQ(XEUtils::GetTempo(synth), written) << asked;
  }
  EXPECT_EQ(XEUtils::GetTempo(nullptr), -1);
  EXPECT_EQ(XEUtils::GetTempoParamId(nullptr, &section), -1);
}

TEST_F(EditorUtilsWriting, TheClockCountsAsExternalForMidiUsbAndFireWire) {
  // Clock 4 is not external although it is above the external values 1 to 3, so a plain test for
  // non-zero would be wrong.
  for (const auto& [clock, external] : {std::pair{0, false}, {1, true}, {2, true}, {3, true}, {4, false}}) {
    bench.Synth().SetExtCtlState(MIDIClock(clock));
    EXPECT_EQ(XEUtils::IsClockExternal(synth), external) << clock;
  }
  EXPECT_FALSE(XEUtils::IsClockExternal(nullptr));
}

// A page's queue registered with the real synthesizer and a real section.
class TracingHandler : public XERemoteSynthEventHandler {
public:
  // The replay from ProcessEventQueue ends up here, so the vectors keep the order in which entries
  // are replayed.
  void OnIdleSectionParamChanged(ISection* section, int id) override { changes.emplace_back(section, id); }
  void OnIdleRemoteSynthModeChanged(IRemoteSynth*, int mode) override { modes.push_back(mode); }
  std::vector<std::pair<ISection*, int>> changes;
  std::vector<int> modes;
};

TEST_F(EditorUtilsWriting, APagesQueueCollectsTheModelsNotificationsUntilItIsReplayed) {
  TracingHandler page;
  ISection* fake = synth->GetFakeEditBuffer(2);
  // Two registrations are needed: the section reports its parameter changes, the synthesizer its
  // mode change.
  ASSERT_TRUE(fake->AdviseSink(&page));
  ASSERT_TRUE(synth->AdviseSink(&page));
  // Three changes of one parameter before a single replay: the queue is expected to hand them on
  // as one entry, which the count of 1 below checks.
  for (int tempo : {9000, 9100, 9200}) XEUtils::SetTempo(synth, tempo);
  synth->PutMode(eMode(0));
  bench.Pump();
  EXPECT_TRUE(page.changes.empty());  // nothing replays before the page's idle
  page.ProcessEventQueue();
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(page.changes.empty());
  EXPECT_EQ(page.changes.front(), std::make_pair(fake, 0x1100));
  EXPECT_EQ(std::count(page.changes.begin(), page.changes.end(), std::make_pair(fake, 0x1100)), 1);
  EXPECT_EQ(page.modes, std::vector<int>{0});
  EXPECT_EQ(bench.Sim().Mode(), 0);
  // The page is a local and is gone before the fixture's bench, so both registrations are taken
  // back here; otherwise the section and the synthesizer would be left with a pointer to a
  // destroyed handler.
  fake->UnadviseSink(&page);
  synth->UnadviseSink(&page);
}

}  // namespace
}  // namespace Z6200::test
