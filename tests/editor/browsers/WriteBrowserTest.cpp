// The write dialog opened by the main window on the editor bench: what it shows of the current
// sound, the edits, and Save in each of its outcomes, down to the sound stored (or refused) on the
// simulated synthesizer.

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BrowserWindowBench.h"
#include "SilentSynthScope.h"
#include "ClippedLabels.h"
#include "editor/browsers/WriteBrowser.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/shell/XEUtils.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "model/Section.h"
#include "model/Sound.h"

namespace Z6200::test {
namespace {

// Each test makes a sound current, has the main window run the write command, and drives the
// dialog by calling its control handlers directly. Save is pressed only after an answer for the
// coming alert has been set, and the bench then settles and pumps before anything is read. Results
// are looked up in two places, the stored banks and the edit buffer of the mode, because a refused
// or cancelled write can leave them different. Mode 2 is used for programs and mode 4 for the
// sequencer.
constexpr int kNameId = static_cast<int>(0xFFFF0000u);

// Holds the lookups the tests share. They go through the bench's synthesizer model and the open
// dialog anew on each call, so a value read before Save has to be copied into a string first.
class WriteDialog : public BrowserWindowBench {
protected:
  // Makes the sound current, lets the editor hear it, and opens the dialog.
  WriteBrowser* Open(int bank, int number) {
    // The casts keep eight bits, so bank and number must already be in 0-255.
    bench.Synth().PutCurSound(SOUNDINDEX{static_cast<std::uint8_t>(bank), static_cast<std::uint8_t>(number)});
    Idle();
    Run({XECommand::kWriteDialog, 0, 0, 0});
    return OpenAs<WriteBrowser>();
  }
  // Gives null when the dialog has no such control or it is of another type. The sequencer test
  // relies on this to show that the category lists are absent.
  XEDropdownList* List(WriteBrowser* dialog, int id) {
    return dynamic_cast<XEDropdownList*>(dialog->GetControlById(id, 0));
  }
  CHfcCtrlCharEditText* Field(WriteBrowser* dialog, int id) {
    return dynamic_cast<CHfcCtrlCharEditText*>(dialog->GetControlById(id, 0));
  }
  // Names are stored padded with blanks; fields show at most their columns.
  static std::string Trim(std::string text) {
    // Assigning from c_str() cuts the text at its first NUL, so bytes after the terminator never
    // take part in a comparison.
    text = text.c_str();
    // "AB  " has its last letter at index 1, so erasing starts at 2. For a text of blanks only the
    // search gives npos, and npos + 1 wraps to 0, which empties the string.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // The control must exist and hold a character string, as neither is checked here.
  static std::string Text(CHfcControl* control) { return Trim(static_cast<const char*>(control->GetPtrValue())); }
  // Reads the bank list, not the edit buffer. The bank and number must exist, since the chain is
  // followed without checks.
  std::string StoredName(int mode, int bank, int number) {
    return Trim(bench.Synth().GetAllSounds(mode)->GetAt(bank)->GetAt(number)->GetName());
  }
  // The edit buffer's name, which can differ from the stored one after a refused write.
  std::string CurrentName(int mode) { return Trim(bench.Synth().GetEditBuffer(mode)->GetParamS(kNameId)); }
  // The press lands at (1, 1), inside the switch. Callers set the alert answer beforehand, because
  // the question comes up during this call.
  void PressSave(WriteBrowser* dialog) {
    CHfcControl* save = dialog->GetControlById(WriteBrowser::kIdSave, 0);
    EXPECT_FALSE(dialog->OnHfcCtrlMouseLButtonDown(save, 1, 1, 0));
  }
  // Returns the alerts since the test began, not just the latest ones, so a test that saves more
  // than once must drop the earlier entries.
  std::vector<std::string> AlertTexts() {
    std::vector<std::string> texts;
    for (const tagHfcAlert& alert : Alerts().Shown()) texts.push_back(alert.text);
    return texts;
  }
  // Idles before looking, then asks for both signs of closing: no modal browser in the main
  // window, and the layer count back at its starting value.
  bool Closed() {
    Idle();
    return Main().GetModalBrowser() == nullptr && editor->GetLayerCount() == baseLayers;
  }
};

TEST_F(WriteDialog, ProgramModeShowsTheCurrentSoundAndTheBanksThatCanTakeIt) {
  WriteBrowser* dialog = Open(0, 42);
  ASSERT_NE(dialog, nullptr);
  XEDropdownList* categories = List(dialog, WriteBrowser::kIdCategory);
  XEDropdownList* subCategories = List(dialog, WriteBrowser::kIdSubCategory);
  ASSERT_TRUE(categories && subCategories);
  EXPECT_EQ(categories->GetItemCount(), 18);
  EXPECT_EQ(subCategories->GetItemCount(), 8);
  std::string text;
  ASSERT_TRUE(categories->GetItemText(text, 7));
  EXPECT_EQ(text, EditorSeeds::kProgCategory7);
  ASSERT_TRUE(subCategories->GetItemText(text, 2));
  EXPECT_EQ(text, EditorSeeds::kProgSubCategory7_2);
  EXPECT_EQ(categories->GetSelectedItemIndex(), 7);
  EXPECT_EQ(subCategories->GetSelectedItemIndex(), 2);
  EXPECT_EQ(Text(Field(dialog, WriteBrowser::kIdName)), EditorSeeds::kProgIA042);

  XEDropdownList* banks = List(dialog, WriteBrowser::kIdBank);
  IBankList* list = bench.Synth().GetAllSounds(2);
  ASSERT_EQ(banks->GetItemCount(), static_cast<int>(list->GetCount()));
  // The rows follow the bank order, so a row index can be used directly as a bank index.
  for (unsigned i = 0; i < list->GetCount(); ++i) {
    ASSERT_TRUE(banks->GetItemText(text, static_cast<int>(i)));
    EXPECT_EQ(text, list->GetAt(i)->GetName()) << i;
  }
  // Counts the banks that must be refused. Without the check after the loop, a synthesizer with no
  // such bank would let a table of all true pass.
  int refused = 0;
  const bool tessel = XEUtils::IsTesselOSCBank(&bench.Synth(), 2, 0);
  for (int i = 0; i < WriteBrowser::kBankCount; ++i) {
    // A bank is offered when it is not a GM bank and its Tessel kind equals that of the current
    // sound's bank, here bank 0.
    const bool expected =
        !XEUtils::IsGMBank(&bench.Synth(), 2, i) && XEUtils::IsTesselOSCBank(&bench.Synth(), 2, i) == tessel;
    EXPECT_EQ(dialog->GetBankEnables()[i], expected) << i;
    refused += expected ? 0 : 1;
  }
  EXPECT_GT(refused, 0);
  EXPECT_EQ(banks->GetSelectedItemIndex(), 0);

  CHfcCtrlCharEditText* number = Field(dialog, WriteBrowser::kIdNumber);
  EXPECT_EQ(number->GetIntValue(), 42);
  // The field's integer value is the bare number, while its text is three digits, a blank and the
  // name stored at that place.
  EXPECT_EQ(Text(number), std::string("042 ") + EditorSeeds::kProgIA042);
  for (int id : {WriteBrowser::kIdSave, WriteBrowser::kIdCancel}) {
    EXPECT_EQ(dialog->GetControlById(id, 0)->GetIntValue(), 1);
    EXPECT_TRUE(dialog->GetControlById(id, 0)->IsEnabled());
  }

  // Built once: a new current sound while it is open changes nothing in it.
  bench.Synth().PutCurSound(SOUNDINDEX{17, 127});
  Idle();
  EXPECT_EQ(Text(Field(dialog, WriteBrowser::kIdName)), EditorSeeds::kProgIA042);
  EXPECT_FALSE(bench.Synth().GetAuditionState());
}

// The step labels keep their widths; "4. Choose Destination" is set closer to show whole, in both layouts.
TEST_F(WriteDialog, EveryLabelShowsItsWholeText) {
  for (int mode : {2, 4}) {
    SCOPED_TRACE(mode);
    SetMode(mode);
    Run({XECommand::kWriteDialog, 0, 0, 0});
    WriteBrowser* dialog = OpenAs<WriteBrowser>();
    ASSERT_NE(dialog, nullptr);
    // Comparing with an empty list, rather than checking a count, makes a failure print the labels
    // that were cut.
    EXPECT_EQ(ClippedLabels(*dialog), std::vector<std::string>());
    // The dialog must be gone before the next pass changes the mode and opens another.
    dialog->OnCancel();
    Idle();
  }
}

TEST_F(WriteDialog, StartsOnTheCurrentBankOnlyWhenItCanTakeTheSound) {
  // -1 stands for not found. The loop keeps the first bank of each kind, and the asserts below
  // stop the test before -1 could be used as an index.
  int gmBank = -1, tesselBank = -1;
  for (int i = 0; i < WriteBrowser::kBankCount; ++i) {
    if (gmBank < 0 && XEUtils::IsGMBank(&bench.Synth(), 2, i)) gmBank = i;
    if (tesselBank < 0 && XEUtils::IsTesselOSCBank(&bench.Synth(), 2, i)) tesselBank = i;
  }
  ASSERT_GE(gmBank, 0);
  ASSERT_GE(tesselBank, 0);
  struct Case {
    int bank;
    int chosen;
  };
  // Bank 17 and the Tessel bank can take their own sounds and stay chosen. The GM bank cannot be
  // written, so the dialog falls back to bank 0.
  const Case cases[] = {{17, 17}, {gmBank, 0}, {tesselBank, tesselBank}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bank);
    WriteBrowser* dialog = Open(c.bank, 1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(List(dialog, WriteBrowser::kIdBank)->GetSelectedItemIndex(), c.chosen);
    // A Tessel program may go only to Tessel banks.
    const bool tessel = XEUtils::IsTesselOSCBank(&bench.Synth(), 2, c.bank);
    EXPECT_EQ(dialog->GetBankEnables()[tesselBank], tessel);
    EXPECT_EQ(dialog->GetBankEnables()[0], !tessel);
    dialog->OnCancel();
    EXPECT_TRUE(Closed());
  }
}

TEST_F(WriteDialog, EditsKeepTheSubCategoryClampTheNumberAndCutTheName) {
  WriteBrowser* dialog = Open(0, 42);
  ASSERT_NE(dialog, nullptr);
  XEDropdownList* categories = List(dialog, WriteBrowser::kIdCategory);
  XEDropdownList* subCategories = List(dialog, WriteBrowser::kIdSubCategory);
  // Set to 5 before the category changes from 7 to 3, so that a handler which reset the second
  // list to its first row would be noticed.
  subCategories->SetSelectedItemIndex(5, false);
  categories->SetSelectedItemIndex(3, false);
  dialog->OnHfcCtrlIntValueChanged(categories, 3);
  EXPECT_EQ(subCategories->GetSelectedItemIndex(), 5);
  ASSERT_EQ(subCategories->GetItemCount(), 8);
  // Keeping row 5 is not enough: the eight names must now be those of category 3.
  for (int j = 0; j < 8; ++j) {
    std::string expected, shown;
    XEUtils::GetSubCategoryName(expected, &bench.Synth(), 2, 3, j, true);
    subCategories->GetItemText(shown, j);
    EXPECT_EQ(shown, expected) << j;
  }

  // The destination follows the bank and the number; a number outside 0-127 is kept within it.
  XEDropdownList* banks = List(dialog, WriteBrowser::kIdBank);
  banks->SetSelectedItemIndex(17, false);
  dialog->OnHfcCtrlIntValueChanged(banks, 17);
  CHfcCtrlCharEditText* number = Field(dialog, WriteBrowser::kIdNumber);
  struct Entry {
    const char* text;
    int value;
  };
  // Leading blanks and a sign are accepted and reading stops at the first other character, so
  // "+12x" gives 12 and "abc" gives 0. "300" and "256" are held at 127; cut to eight bits they
  // would have become 44 and 0.
  const Entry entries[] = {{"300", 127}, {"  -5", 0}, {"abc", 0}, {"+12x", 12}, {"127", 127}, {"256", 127}};
  for (const Entry& e : entries) {
    dialog->OnHfcCtrlPtrValueChanged(number, const_cast<char*>(e.text));
    EXPECT_EQ(number->GetIntValue(), e.value) << e.text;
    char prefix[8];
    // Values here are 0-127, so the text takes four characters and a terminator, within the eight
    // bytes.
    std::snprintf(prefix, sizeof prefix, "%03d ", e.value);
    const std::string expected = prefix + StoredName(2, 17, e.value);
    // The expected text is cut to the length shown, as a long name may not fit the field. An empty
    // text would pass this too, which is why the last entry is checked in full below.
    EXPECT_EQ(Text(number), expected.substr(0, Text(number).size())) << e.text;
  }
  EXPECT_EQ(Text(number), std::string("127 ") + EditorSeeds::kProgUA127);
  // More than four characters means that at least one letter of the name follows the number and
  // its blank.
  EXPECT_GT(Text(number).size(), 4u);
  // The integer route has the same limits as the typed one: 200 becomes 127 and -3 becomes 0.
  for (const Entry& e : {Entry{nullptr, 127}, Entry{nullptr, 0}}) {
    dialog->OnHfcCtrlIntValueChanged(number, e.value == 127 ? 200 : -3);
    EXPECT_EQ(number->GetIntValue(), e.value);
  }

  CHfcCtrlCharEditText* name = Field(dialog, WriteBrowser::kIdName);
  // The text has 29 characters and the field keeps the first 24, ending in the middle of the last
  // word.
  dialog->OnHfcCtrlPtrValueChanged(name, const_cast<char*>("A name of thirty characters!!"));
  EXPECT_EQ(Text(name), "A name of thirty charact");
  // The two fields differ in their answer to a double click: the number field's is handled by the
  // dialog, the name field's is not.
  EXPECT_TRUE(dialog->OnHfcCtrlMouseLButtonDoubleClick(number, 1, 1, 0));
  EXPECT_FALSE(dialog->OnHfcCtrlMouseLButtonDoubleClick(name, 1, 1, 0));
}

TEST_F(WriteDialog, TheDestinationShowsTheNumberAndAWholeNameOfTwentyFourLetters) {
  const char kLongest[] = "ABCDEFGHIJKLMNOPQRSTUVWX";
  // sizeof counts the terminating NUL, so one is taken off to get the 24 letters.
  ASSERT_EQ(sizeof kLongest - 1, static_cast<std::size_t>(WriteBrowser::kNameLength));
  // Fills the stored name to its last byte with no blank padding. With the number and its blank in
  // front, the field has to show 28 characters.
  bench.Synth().GetAllSounds(2)->GetAt(0)->GetAt(1)->RawPut(kLongest, 0, WriteBrowser::kNameLength);
  ASSERT_EQ(StoredName(2, 0, 1), kLongest);
  WriteBrowser* dialog = Open(0, 42);
  ASSERT_NE(dialog, nullptr);
  CHfcCtrlCharEditText* number = Field(dialog, WriteBrowser::kIdNumber);
  dialog->OnHfcCtrlPtrValueChanged(number, const_cast<char*>("1"));
  EXPECT_EQ(Text(number), std::string("001 ") + kLongest);
}

// Every Save closes the dialog. What it writes depends on the answer and the synthesizer.
TEST_F(WriteDialog, SaveWritesOnlyAfterYesAndReportsARefusal) {
  // typedNumber is what goes into the field and destination is where the write must land; they
  // differ for "300", which lands on 127. The alerts are listed in the order they appear.
  struct Case {
    const char* what;
    int answer;
    bool protect;
    const char* typedNumber;
    int destination;
    std::vector<std::string> alerts;
    bool stored;
    bool silent = false;
  };
  const Case cases[] = {
      {"cancelled", kHfcAlertCancel, false, "100", 100, {"Are you sure?"}, false},
      {"written", kHfcAlertDefault, false, "100", 100, {"Are you sure?"}, true},
      {"typed 300", kHfcAlertDefault, false, "300", 127, {"Are you sure?"}, true},
      {"protected",
       kHfcAlertDefault,
       true,
       "101",
       101,
       {"Are you sure?",
        "Write Error!\nWrite Protected.\nThe editor keeps the new name in the current program; the synthesizer has not "
        "stored it."},
       false},
      {"unanswered",
       kHfcAlertDefault,
       false,
       "102",
       102,
       {"Are you sure?",
        "Write Error!\nThe editor keeps the new name in the current program; the synthesizer may not have stored "
        "it:\nWriting again stores it."},
       false,
       true},
  };
  // The cases share one synthesizer, so what one of them stores is still there for the next. The
  // names before are therefore read again on each pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBrowser* dialog = Open(0, 42);
    ASSERT_NE(dialog, nullptr);
    if (c.protect) {
      std::set<int> all;
      // Every bank number from 0 to 127 is protected, so the refusal does not depend on which bank
      // is chosen.
      for (int bank = 0; bank < 128; ++bank) all.insert(bank);
      bench.Sim().SetWriteProtected(all);
    }
    const std::string newName = std::string("Bench ") + c.what;
    const std::string before = StoredName(2, 0, c.destination);
    // 300 less 256 is 44, the program an eight-bit number would hit.
    const std::string before44 = StoredName(2, 0, 44);
    List(dialog, WriteBrowser::kIdCategory)->SetSelectedItemIndex(3, false);
    List(dialog, WriteBrowser::kIdSubCategory)->SetSelectedItemIndex(5, false);
    dialog->OnHfcCtrlPtrValueChanged(Field(dialog, WriteBrowser::kIdName), const_cast<char*>(newName.c_str()));
    dialog->OnHfcCtrlPtrValueChanged(Field(dialog, WriteBrowser::kIdNumber), const_cast<char*>(c.typedNumber));
    // A press beside the switch does nothing.
    const std::size_t shownBefore = Alerts().Shown().size();
    EXPECT_FALSE(dialog->OnHfcCtrlMouseLButtonDown(dialog->GetControlById(WriteBrowser::kIdSave, 0), -1, 1, 0));
    EXPECT_EQ(Alerts().Shown().size(), shownBefore);
    // Must come before the press, since the question is answered while Save is being handled.
    Alerts().Answer(c.answer);
    {
      // A synthesizer that answers nothing: the editor's write times out.
      std::optional<CSilentSynthScope> silent;
      // The silence lasts only for the press. It ends with the enclosing block, so the settling
      // that follows runs with a synthesizer that answers again.
      if (c.silent) silent.emplace(bench.Sim(), bench.Clock());
      PressSave(dialog);
    }
    bench.Settle();
    bench.Pump();
    std::vector<std::string> shown = AlertTexts();
    // Drops the alerts of earlier cases and leaves those this press caused.
    shown.erase(shown.begin(), shown.begin() + static_cast<long>(shownBefore));
    EXPECT_EQ(shown, c.alerts);
    // A second alert appears only when the write failed, and it must be of the stop kind.
    if (shown.size() > 1) {
      EXPECT_EQ(Alerts().Shown().back().kind, kHfcAlertStop);
    }
    EXPECT_TRUE(Closed());
    if (c.stored) {
      EXPECT_EQ(StoredName(2, 0, c.destination), newName);
      EXPECT_EQ(XEUtils::GetCategory(&bench.Synth(), 2, 0, c.destination), 3);
      EXPECT_EQ(XEUtils::GetSubCategory(&bench.Synth(), 2, 0, c.destination), 5);
    } else {
      // Also holds for the unanswered write: the editor's copy of the bank keeps the old name
      // until a write is confirmed.
      EXPECT_EQ(StoredName(2, 0, c.destination), before);
    }
    // Never the program a wrapped number would name.
    EXPECT_EQ(StoredName(2, 0, 44), before44);
    if (c.answer == kHfcAlertDefault) {
      // The current sound keeps what was written into it, whether the write took or not.
      EXPECT_EQ(CurrentName(2), newName);
      EXPECT_EQ(XEUtils::GetCurSoundCategory(&bench.Synth(), 2), 3);
      EXPECT_EQ(XEUtils::GetCurSoundSubCategory(&bench.Synth(), 2), 5);
    } else {
      EXPECT_EQ(CurrentName(2), EditorSeeds::kProgIA042);
    }
    // Lifts the protection, or the next case would be refused as well.
    bench.Sim().SetWriteProtected({});
  }
}

// What is being typed when Save is pressed, without Return, is what Save writes: the new name, or the destination.
TEST_F(WriteDialog, SaveTakesTheFieldBeingTyped) {
  // In the first case only the number is typed, so program 42's own name must turn up at 100. In
  // the second only the name is typed, so the destination stays 42.
  struct Case {
    const char* what;
    int field;
    const char* typed;
    int destination;
    const char* stored;
  } cases[] = {
      {"number", WriteBrowser::kIdNumber, "100", 100, EditorSeeds::kProgIA042},
      {"name", WriteBrowser::kIdName, "Typed Name", 42, "Typed Name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBrowser* dialog = Open(0, 42);
    ASSERT_NE(dialog, nullptr);
    CHfcCtrlCharEditText* field = Field(dialog, c.field);
    ASSERT_TRUE(field->EnterEdit(nullptr));
    // With everything selected the first key replaces the old text; otherwise the keys would be
    // added to what the field already shows.
    field->SetSelectionAll();
    for (const char* typed = c.typed; *typed; ++typed) field->OnKeyChar(*typed);
    Alerts().Answer(kHfcAlertDefault);
    PressSave(dialog);
    bench.Settle();
    bench.Pump();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(StoredName(2, 0, c.destination), c.stored);
    EXPECT_EQ(CurrentName(2), c.stored);
  }
}

TEST_F(WriteDialog, SaveWithoutAConnectionWritesNothing) {
  WriteBrowser* dialog = Open(0, 42);
  ASSERT_NE(dialog, nullptr);
  dialog->OnHfcCtrlPtrValueChanged(Field(dialog, WriteBrowser::kIdName), const_cast<char*>("Never"));
  // The connection is cut after the edit, so the dialog holds a changed name when Save is pressed.
  bench.Synth().Disconnect();
  bench.Pump();
  ASSERT_FALSE(bench.Synth().GetConnected());
  PressSave(dialog);
  // Exactly one alert: the missing connection is reported without asking "Are you sure?" first.
  ASSERT_EQ(Alerts().Shown().size(), 1u);
  EXPECT_EQ(Alerts().Shown()[0].text, "Write Error! (not connected)");
  EXPECT_EQ(Alerts().Shown()[0].kind, kHfcAlertStop);
  // Unlike a refused or unanswered write, this one leaves the current program's name alone.
  EXPECT_NE(CurrentName(2), "Never");
  EXPECT_TRUE(Closed());
}

TEST_F(WriteDialog, SequencerModeRenamesTheCurrentSongsTimbreSet) {
  SetMode(4);
  Run({XECommand::kWriteDialog, 0, 0, 0});
  auto* dialog = OpenAs<WriteBrowser>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(List(dialog, WriteBrowser::kIdCategory), nullptr);
  EXPECT_EQ(List(dialog, WriteBrowser::kIdSubCategory), nullptr);
  XEDropdownList* banks = List(dialog, WriteBrowser::kIdBank);
  ASSERT_NE(banks, nullptr);
  EXPECT_EQ(banks->GetItemCount(), 0);
  EXPECT_FALSE(banks->IsEnabled());
  // Both destination controls are disabled but drawn differently: the empty bank list is dimmed to
  // 0.3, while the number keeps full opacity and stays readable.
  EXPECT_FLOAT_EQ(banks->GetDisabledAlpha(), 0.3f);
  CHfcCtrlCharEditText* number = Field(dialog, WriteBrowser::kIdNumber);
  EXPECT_FALSE(number->IsEnabled());
  EXPECT_FLOAT_EQ(number->GetDisabledAlpha(), 1.0f);
  // With no listener the number field reports to nobody, so the destination stays the current
  // song.
  EXPECT_EQ(number->m_pListener, nullptr);
  const int song = bench.Synth().GetCurSound().number;
  EXPECT_EQ(number->GetIntValue(), song);

  dialog->OnHfcCtrlPtrValueChanged(Field(dialog, WriteBrowser::kIdName), const_cast<char*>("Bench Song Set"));
  Alerts().Answer(kHfcAlertDefault);
  PressSave(dialog);
  bench.Settle();
  bench.Pump();
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Are you sure?"});
  EXPECT_TRUE(Closed());
  EXPECT_EQ(CurrentName(4), "Bench Song Set");
  // The set is stored in bank 0 under the current song's number, the one the disabled field
  // showed.
  EXPECT_EQ(StoredName(4, 0, song), "Bench Song Set");
}

}  // namespace
}  // namespace Z6200::test
