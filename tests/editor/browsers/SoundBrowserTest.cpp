// The sound browser over the main window on the editor bench: the list of every stored sound of
// the current sound mode with the seeded names and categories, the category and bank filters and
// how they combine, live audition of each pick on the simulated synthesizer, OK, Cancel, Escape,
// Return and double clicks, the shared state's resets on the synthesizer's notifications, and
// the new-song offer in the Sequencer mode.

#include <algorithm>
#include <cstring>

#include "SoundBrowserFixture.h"
#include "editor/browsers/AboutLayer.h"
#include "editor/controls/CMMPCtrlScrollBar.h"
#include "editor/shell/XEUtils.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "gui/window/CHfcMouse.h"
#include "model/Sound.h"
#include "tools/simsynth/SimMessages.h"

namespace Z6200::test {
namespace {

using S = EditorSeeds;
constexpr SOUNDINDEX kPiano{0, 42};   // I-A042
constexpr SOUNDINDEX kLead{17, 127};  // U-A127
constexpr SOUNDINDEX kCombi{1, 5};    // I-B005
// A knob assignment of the program: the seeded piano holds its own value there.
constexpr int kKnobParam = 13 + 2;

int Value(SOUNDINDEX s) { return s.bank * 256 + s.number; }

class SoundBrowser : public SoundBrowserTest {
protected:
  explicit SoundBrowser(sim::CSimSynth::Setup setup = {}) : SoundBrowserTest(std::move(setup)) {}

  std::string StoredName(int mode, SOUNDINDEX s) {
    return bench.Synth().GetAllSounds(mode)->GetAt(s.bank)->GetAt(s.number)->GetName();
  }
  int SoundCount(int mode) {
    int count = 0;
    IBankList* banks = bench.Synth().GetAllSounds(mode);
    for (unsigned i = 0; i < banks->GetCount(); ++i) count += static_cast<int>(banks->GetAt(i)->GetCount());
    return count;
  }
  // The place and the stored name; name, when given, must be what the seeded sound is called.
  std::string Caption(int mode, SOUNDINDEX s, const char* name) {
    const std::string stored = StoredName(mode, s);
    if (name) {
      EXPECT_EQ(stored.substr(0, stored.find_last_not_of(' ') + 1), name);
    }
    return XEUtils::GetBankProgNumberAsString(&bench.Synth(), mode, s.bank, s.number) + " " + stored;
  }
  // The link's output thread hands messages on by itself: what it was given so far arrives first.
  int ProgramChanges() {
    bench.SettleOutput();
    return bench.Sim().ProgramChanges();
  }
  // How many program changes arrived, once the count expected has had every chance to.
  int WaitProgramChanges(int) { return ProgramChanges(); }
  // The program numbers the synthesizer received, in order, from traffic entry `from` on.
  std::vector<int> ProgramNumbers(std::size_t from) {
    std::vector<int> numbers;
    const std::vector<sim::Bytes> traffic = bench.Sim().Traffic();
    for (std::size_t i = from; i < traffic.size(); ++i)
      if (traffic[i].size() >= 2 && (traffic[i][0] & 0xF0) == 0xC0) numbers.push_back(traffic[i][1]);
    return numbers;
  }
  ISection& ProgramEdit() { return *bench.Synth().GetEditBuffer(3); }
  // A press in the middle of a control of the browser, through the window as the user makes it.
  void Click(CHfcControl* control) {
    ASSERT_NE(control, nullptr);
    const tagHfcRect& r = control->GetControlRect();
    const tagHfcRect& page = browser->GetRect();
    const int x = page.left + (r.left + r.right) / 2, y = page.top + (r.top + r.bottom) / 2;
    editor->OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, x, y, 0);
    editor->OnHfcMouseLButtonUp(CHfcMouse::sm_pInstance, x, y, 0);
  }
  bool Auditioning() { return bench.Synth().GetAuditionState(); }
};

TEST_F(SoundBrowser, ListsEveryStoredSoundOfTheSoundModeWithItsNameAndTheModesSwitches) {
  struct Case {
    int mode;
    SOUNDINDEX seeded;
    const char* name;
    int categorySwitch;           // the seed's category switch (-1: categories do not exist)
    const char* categoryCaption;  // that switch's caption
    bool bankSwitches;            // more than one bank: a switch per bank
  } cases[] = {
      {2, kPiano, S::kProgIA042, 8, S::kProgCategory7, true},
      {0, kCombi, S::kCombiIB005, 4, nullptr, true},
      {4, {0, 0}, nullptr, -1, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EnterMode(c.mode);
    Open();
    const int count = SoundCount(c.mode);
    EXPECT_EQ(List().GetNumItems(), count);
    const int index = IndexOf(Caption(c.mode, c.seeded, c.name));
    ASSERT_GE(index, 0);
    EXPECT_EQ(List().GetItem(index)->GetValue(), Value(c.seeded));
    // Filled column by column, three columns of 23 in view.
    EXPECT_EQ(browser->GetScrollBar()->GetMaxIntValue(), std::max(0, (count + 22) / 23 - 3));
    EXPECT_EQ(List().GetCurrentLine(), 0);

    EXPECT_STREQ(browser->GetCategorySwitch(0)->GetText(), "ALL");
    EXPECT_EQ(browser->GetCategorySwitch(0)->GetIntValue(), 1);
    for (int k = 1; k < BigBlueBrowserLayer::kCategorySwitches; ++k) {
      CHfcCtrlTextSwitch* sw = browser->GetCategorySwitch(k);
      EXPECT_EQ(sw->IsEnabled(), c.categorySwitch >= 0) << k;
      EXPECT_EQ(sw->GetIntValue(), 0) << k;
      if (c.categorySwitch < 0) {
        EXPECT_STREQ(sw->GetText(), "") << k;
      }
    }
    if (c.categoryCaption) {
      EXPECT_STREQ(browser->GetCategorySwitch(c.categorySwitch)->GetText(), c.categoryCaption);
    }

    IBankList* banks = bench.Synth().GetAllSounds(c.mode);
    const int bankCount = static_cast<int>(banks->GetCount());
    EXPECT_STREQ(browser->GetBankSwitch(0)->GetText(), "ALL");
    EXPECT_TRUE(browser->GetBankSwitch(0)->IsEnabled());
    for (int k = 1; k < BigBlueBrowserLayer::kBankSwitches; ++k) {
      CHfcCtrlTextSwitch* sw = browser->GetBankSwitch(k);
      const bool named = c.bankSwitches && k - 1 < bankCount;
      EXPECT_EQ(sw->IsEnabled(), named) << k;
      EXPECT_EQ(std::string(sw->GetText()), named ? banks->GetAt(static_cast<unsigned>(k - 1))->GetName() : "") << k;
    }
    // Nothing chosen yet.
    EXPECT_FALSE(browser->GetOKSwitch()->IsEnabled());
    EXPECT_EQ(browser->GetOKSwitch()->GetIntValue(), 0);
    EXPECT_TRUE(browser->GetCancelSwitch()->IsEnabled());
    EXPECT_EQ(SelectionText(), "UNSELECTED");
    EXPECT_EQ(CategoryText(), "Category -----");
    EXPECT_FALSE(Auditioning());
    if (c.categorySwitch < 0) {
      // Songs have no category: a category chosen on the front panel leaves nothing to list.
      Data().m_categoryFilter = 3;
      Data().UpdateAllBrowsers(nullptr, false);
      Idle();
      EXPECT_EQ(List().GetNumItems(), 0);
    }
    Close();
  }
}

TEST_F(SoundBrowser, CategoryAndBankFiltersCombineAndTheListFollowsOnTheNextIdle) {
  Open();
  const int all = List().GetNumItems();
  struct Step {
    bool category;  // a category switch, else a bank switch
    int k;          // the switch pressed: filter k - 1
    int categoryFilter, bankFilter;
  } steps[] = {
      {true, 8, 7, -1},    // category 7 alone
      {false, 1, 7, 0},    // and bank I-A
      {false, 18, 7, 17},  // bank U-A instead
      {true, 0, -1, 17},   // all categories of U-A
      {false, 0, -1, -1},  // everything again
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.categoryFilter) + "/" + std::to_string(step.bankFilter));
    const std::vector<std::string> before = Captions();
    Press(step.category ? browser->GetCategorySwitch(step.k) : browser->GetBankSwitch(step.k));
    EXPECT_EQ(Data().m_categoryFilter, step.categoryFilter);
    EXPECT_EQ(Data().m_bankFilter, step.bankFilter);
    // Exactly the pressed switch of its group is lit.
    for (int k = 0; k < BigBlueBrowserLayer::kCategorySwitches; ++k)
      EXPECT_EQ(browser->GetCategorySwitch(k)->GetIntValue(), k - 1 == step.categoryFilter ? 1 : 0) << k;
    for (int k = 0; k < BigBlueBrowserLayer::kBankSwitches; ++k)
      EXPECT_EQ(browser->GetBankSwitch(k)->GetIntValue(), k - 1 == step.bankFilter ? 1 : 0) << k;
    // The list is rebuilt once, on the next idle.
    EXPECT_EQ(Captions(), before);
    EXPECT_TRUE(browser->IsRebuildPending());
    Idle();
    EXPECT_FALSE(browser->IsRebuildPending());

    int expected = 0;
    IBankList* banks = bench.Synth().GetAllSounds(2);
    for (unsigned b = 0; b < banks->GetCount(); ++b)
      for (unsigned n = 0; n < banks->GetAt(b)->GetCount(); ++n) {
        const bool inBank = step.bankFilter == -1 || step.bankFilter == static_cast<int>(b);
        const bool inCategory =
            step.categoryFilter == -1 || BlueBrowserBase::GetCategory(&bench.Synth(), 2, static_cast<int>(b),
                                                                      static_cast<int>(n)) == step.categoryFilter;
        expected += inBank && inCategory ? 1 : 0;
      }
    EXPECT_EQ(List().GetNumItems(), expected);
    for (int i = 0; i < List().GetNumItems(); ++i) {
      const int value = List().GetItem(i)->GetValue();
      if (step.bankFilter != -1) {
        EXPECT_EQ(value >> 8, step.bankFilter) << i;
      }
      if (step.categoryFilter != -1) {
        EXPECT_EQ(BlueBrowserBase::GetCategory(&bench.Synth(), 2, value >> 8, value & 0xFF), step.categoryFilter) << i;
      }
    }
    const bool pianoListed = IndexOf(Caption(2, kPiano, S::kProgIA042)) >= 0;
    EXPECT_EQ(pianoListed, (step.categoryFilter == -1 || step.categoryFilter == 7) &&
                               (step.bankFilter == -1 || step.bankFilter == 0));
  }
  EXPECT_EQ(List().GetNumItems(), all);
}

TEST_F(SoundBrowser, APickIsAuditionedOnTheSynthesizerAndTheSameSoundAgainOnlyWaits) {
  Open();
  const int changes = ProgramChanges();
  const std::size_t traffic = bench.Sim().Traffic().size();
  clock.pauses.clear();

  const struct Choice {
    SOUNDINDEX sound;
    const char* name;
  } picks[] = {{kPiano, S::kProgIA042}, {kPiano, S::kProgIA042}, {kLead, S::kProgUA127}};
  for (const Choice& pick : picks) {
    SCOPED_TRACE(pick.name);
    const int index = IndexOf(Caption(2, pick.sound, pick.name));
    ASSERT_GE(index, 0);
    Pick(index);
    EXPECT_TRUE(Auditioning());
    EXPECT_EQ(Data().GetCurrentSound(), pick.sound);
    EXPECT_EQ(bench.Synth().GetCurSound(), pick.sound);
    // Every request rests the GUI thread, also when nothing was sent.
    EXPECT_EQ(clock.pauses.back(), BlueBrowserData::kSelectPauseMs);
    EXPECT_EQ(List().GetSelectedItemIndex(), index);
    EXPECT_TRUE(browser->GetOKSwitch()->IsEnabled());
    EXPECT_EQ(browser->GetOKSwitch()->GetIntValue(), 1);
    EXPECT_EQ(SelectionText(), Caption(2, pick.sound, pick.name));
  }
  // The piano once (the second pick of it sent nothing), then the lead.
  WaitProgramChanges(changes + 2);
  EXPECT_EQ(ProgramNumbers(traffic), (std::vector<int>{kPiano.number, kLead.number}));
  EXPECT_EQ(std::count(clock.pauses.begin(), clock.pauses.end(), BlueBrowserData::kSelectPauseMs), 3);
  // The lead's category is named by its category byte, the piano's by the seeded name.
  Pick(IndexOf(Caption(2, kPiano, S::kProgIA042)));
  EXPECT_EQ(CategoryText(), std::string("Category ") + S::kProgCategory7);
  // The scroll bar and the list move together.
  browser->OnHfcCtrlIntValueChanged(browser->GetScrollBar(), 4);
  EXPECT_EQ(List().GetCurrentLine(), 4);
  EXPECT_EQ(browser->GetScrollBar()->GetIntValue(), 4);
}

TEST_F(SoundBrowser, CancelBringsBackThePreviousSoundWithItsUnsavedEditAndOKKeepsThePick) {
  const SOUNDINDEX before = bench.Synth().GetCurSound();
  ASSERT_NE(before, kPiano);
  PARAMDESC knob{};
  ASSERT_TRUE(ProgramEdit().GetParamDesc(kKnobParam, &knob));
  // An edit of the current program, not written anywhere.
  const int edited = ProgramEdit().GetParamI(kKnobParam) + 2;
  ProgramEdit().PutParamI(kKnobParam, edited);
  Idle();

  struct Case {
    const char* how;
    SOUNDINDEX current;  // afterwards
    bool restored;       // the edited program went back to the synthesizer
  } cases[] = {{"Cancel", before, true}, {"Escape", before, true}, {"OK", kPiano, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Open();
    Pick(IndexOf(Caption(2, kPiano, S::kProgIA042)));
    Idle();
    EXPECT_EQ(bench.Synth().GetCurSound(), kPiano);
    bench.Sim().Image().currentProgram.raw[knob.offset] ^= 0x7F;
    clock.pauses.clear();
    const std::string how = c.how;
    if (how == "Cancel") {
      Click(browser->GetCancelSwitch());
    } else if (how == "Escape") {
      EXPECT_TRUE(List().OnHfcKeyDown(nullptr, BlueBrowserBase::kKeyEscape, 0, 0));
    } else {
      Click(browser->GetOKSwitch());
    }
    EXPECT_FALSE(Auditioning());
    EXPECT_TRUE(overlay->IsDone());
    EXPECT_EQ(Data().GetCurrentSound(), BlueBrowserData::kNoSound);
    // OK clears every open browser's pick, each with its pause; Cancel waits for nothing.
    EXPECT_EQ(clock.pauses,
              how == "OK" ? std::vector<unsigned>{BlueBrowserData::kSelectPauseMs} : std::vector<unsigned>{});
    Idle();
    EXPECT_EQ(bench.Synth().GetCurSound(), c.current);
    if (c.restored) {
      EXPECT_EQ(ProgramEdit().GetParamI(kKnobParam), edited);
      // The synthesizer holds the program as the editor has it, edit included.
      bench.Settle();
      EXPECT_EQ(std::memcmp(bench.Sim().Image().currentProgram.raw, bench.Synth().GetRawChunk()->currentProgram.raw,
                            sizeof(CHUNK_PROG)),
                0);
    }
    Close();
  }
}

TEST_F(SoundBrowser, ReturnAndADoubleClickAuditionTheItemThenRunOK) {
  struct Case {
    bool doubleClick;
    int number;  // of bank U-A; each differs from the current sound, so every selection is sent
  } cases[] = {{false, 127}, {true, 126}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doubleClick);
    Open();
    // Only U-A listed: item n is sound n, and its column first in view.
    Press(browser->GetBankSwitch(18));
    Idle();
    ASSERT_EQ(List().GetItem(c.number)->GetValue(), Value({17, static_cast<std::uint8_t>(c.number)}));
    List().SetCurrentLine(c.number / 23);
    const int changes = ProgramChanges();
    if (c.doubleClick) {
      const int row = c.number % 23;
      EXPECT_TRUE(
          List().OnHfcMouseLButtonDoubleClick(nullptr, 5, static_cast<int>(List().GetCellHeight() * row) + 2, 0));
    } else {
      Pick(c.number);
      EXPECT_TRUE(List().OnHfcKeyDown(nullptr, CMMPCtrlList::kKeyReturn, 0, 0));
    }
    // The pick, then OK selecting it again outside the audition.
    EXPECT_EQ(WaitProgramChanges(changes + 2), changes + 2);
    EXPECT_TRUE(overlay->IsDone());
    EXPECT_FALSE(Auditioning());
    Idle();
    EXPECT_EQ(bench.Synth().GetCurSound(), (SOUNDINDEX{17, static_cast<std::uint8_t>(c.number)}));
    Close();
  }
}

TEST_F(SoundBrowser, PressesInsideTheBrowserLeaveTheAuditionRunningAndClosingEndsItWithRestore) {
  const SOUNDINDEX before = bench.Synth().GetCurSound();
  Open();
  Pick(IndexOf(Caption(2, kLead, S::kProgUA127)));
  ASSERT_TRUE(Auditioning());
  // On the page's own background, on a category switch, on the scroll bar and on the list.
  const tagHfcRect& page = browser->GetRect();
  editor->OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, page.left + 150, page.top + 5, 0);
  editor->OnHfcMouseLButtonUp(CHfcMouse::sm_pInstance, page.left + 150, page.top + 5, 0);
  Click(browser->GetCategorySwitch(0));
  Click(browser->GetScrollBar());
  Click(&List());
  EXPECT_TRUE(Auditioning());
  EXPECT_FALSE(overlay->IsDone());
  // Gone while the audition runs: the previous sound is back.
  Close();
  EXPECT_FALSE(Auditioning());
  Idle();
  EXPECT_EQ(bench.Synth().GetCurSound(), before);
}

TEST_F(SoundBrowser, AFilterThatLeavesThePickOutEndsTheAuditionAndOneThatKeepsItKeepsIt) {
  const SOUNDINDEX before = bench.Synth().GetCurSound();
  Open();
  Pick(IndexOf(Caption(2, kPiano, S::kProgIA042)));
  Press(browser->GetCategorySwitch(8));  // category 7: the piano stays
  Idle();
  EXPECT_TRUE(Auditioning());
  EXPECT_EQ(List().GetItem(List().GetSelectedItemIndex())->GetValue(), Value(kPiano));
  EXPECT_TRUE(browser->GetOKSwitch()->IsEnabled());

  Press(browser->GetBankSwitch(18));  // bank U-A: the piano goes
  Idle();
  EXPECT_FALSE(Auditioning());
  EXPECT_EQ(List().GetSelectedItemIndex(), -1);
  EXPECT_FALSE(browser->GetOKSwitch()->IsEnabled());
  EXPECT_EQ(browser->GetOKSwitch()->GetIntValue(), 0);
  EXPECT_TRUE(browser->GetCancelSwitch()->IsEnabled());
  EXPECT_EQ(bench.Synth().GetCurSound(), before);
  // The audition's end, replayed by the main window, clears the recorded sound.
  Idle();
  EXPECT_EQ(Data().GetCurrentSound(), BlueBrowserData::kNoSound);
  EXPECT_EQ(SelectionText(), "UNSELECTED");
}

TEST_F(SoundBrowser, ANewConnectionModeOrBankListResetsFiltersAndEndsTheAuditionOnTheMainIdleOnly) {
  enum Kind { kConnection, kMode, kBankList };
  for (Kind kind : {kConnection, kMode, kBankList}) {
    SCOPED_TRACE(kind);
    EnterMode(2);
    const SOUNDINDEX before = bench.Synth().GetCurSound();
    Open();
    Press(browser->GetCategorySwitch(8));
    Press(browser->GetBankSwitch(1));
    Idle();
    Pick(IndexOf(Caption(2, kPiano, S::kProgIA042)));
    ASSERT_TRUE(Auditioning());
    switch (kind) {
      case kConnection: Data().OnRemoteSynthConnectionStateChanged(&bench.Synth(), true, true); break;
      // The synthesizer's own panel changes the mode.
      case kMode: bench.Sim().Send(sim::ModeChange(0, 0)); break;
      case kBankList: Data().OnRemoteSynthBankListChanged(&bench.Synth(), eMode(2), kPiano); break;
    }
    bench.Settle();
    bench.Pump();
    // Only queued so far (the synthesizer itself ends an audition when its mode changes).
    if (kind != kMode) {
      EXPECT_TRUE(Auditioning());
    }
    EXPECT_EQ(Data().m_categoryFilter, 7);
    EXPECT_EQ(Data().m_bankFilter, 0);
    editor->OnIdle();
    EXPECT_FALSE(Auditioning());
    EXPECT_EQ(Data().m_categoryFilter, -1);
    EXPECT_EQ(Data().m_bankFilter, -1);
    EXPECT_EQ(browser->GetCategorySwitch(0)->GetIntValue(), 1);
    EXPECT_EQ(browser->GetBankSwitch(0)->GetIntValue(), 1);
    EXPECT_EQ(browser->GetCategorySwitch(8)->GetIntValue(), 0);
    EXPECT_EQ(browser->GetBankSwitch(1)->GetIntValue(), 0);
    Idle();
    // The audition's restore may put the synthesizer back into program mode: the list follows
    // whatever sound mode it ends in.
    EXPECT_EQ(List().GetNumItems(), SoundCount(bench.Synth().GetSoundMode()));
    if (kind != kMode) {
      EXPECT_EQ(bench.Synth().GetCurSound(), before);
    }
    Close();
  }
}

TEST_F(SoundBrowser, AnAuditionEndedElsewhereClearsThePickInTheBrowser) {
  Open();
  Pick(IndexOf(Caption(2, kLead, S::kProgUA127)));
  ASSERT_EQ(Data().GetCurrentSound(), kLead);
  bench.Synth().EndAudition(false);
  Idle();
  EXPECT_EQ(Data().GetCurrentSound(), BlueBrowserData::kNoSound);
  EXPECT_EQ(List().GetSelectedItemIndex(), -1);
  EXPECT_FALSE(browser->GetOKSwitch()->IsEnabled());
  EXPECT_EQ(SelectionText(), "UNSELECTED");
}

TEST_F(SoundBrowser, OKOnAnEmptySongOffersANewSongAndAlwaysCloses) {
  EnterMode(4);
  int song = -1;
  for (int n = 1; n < 128 && song < 0; ++n)
    if (!bench.Synth().IsEnableProgramChangeProgBank(4, eBankID(0), n)) song = n;
  ASSERT_GT(song, 0) << "an empty song";
  char caption[16];
  std::snprintf(caption, sizeof caption, "S%03d", song);

  struct Case {
    const char* what;
    int answer;        // to "Create New Song?"
    bool isProtected;  // the synthesizer refuses song dumps
    bool created;
    const char* error;  // the second alert's text, or null
  } cases[] = {
      {"answered Cancel", kHfcAlertCancel, false, false, nullptr},
      {"write protected", kHfcAlertDefault, true, false, "Create New Song Error\nWrite Protected."},
      {"created", kHfcAlertDefault, false, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bench.Sim().SetSongsWriteProtected(c.isProtected);
    std::memcpy(bench.Sim().Image().songs[song].timbreSet, "Old Song", 8);
    alerts.shown.clear();
    alerts.answers = {c.answer};
    Open();
    const SOUNDINDEX empty{0, static_cast<std::uint8_t>(song)};
    const int index = IndexOf(Caption(4, empty, nullptr));
    ASSERT_GE(index, 0);
    Pick(index);
    Click(browser->GetOKSwitch());
    EXPECT_TRUE(overlay->IsDone());
    ASSERT_EQ(alerts.shown.size(), c.error ? 2u : 1u);
    EXPECT_EQ(alerts.shown[0].caption, caption);
    EXPECT_EQ(alerts.shown[0].text, "Create New Song?");
    EXPECT_EQ(alerts.shown[0].kind, kHfcAlertNote);
    EXPECT_EQ(alerts.shown[0].buttons.size(), 2u);
    if (c.error) {
      EXPECT_EQ(alerts.shown[1].caption, caption);
      EXPECT_EQ(alerts.shown[1].text, c.error);
      EXPECT_EQ(alerts.shown[1].kind, kHfcAlertStop);
      EXPECT_EQ(alerts.shown[1].buttons.size(), 1u);
    }
    // The answer's consequences on both sides of the link.
    EXPECT_EQ(bench.Synth().IsEnableProgramChangeProgBank(4, eBankID(0), song), c.created);
    bench.Settle();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bench.Sim().Image().songs[song].timbreSet), 8),
              c.created ? "NEW SONG" : "Old Song");
    if (c.created) {
      EXPECT_EQ(XEUtils::GetProgramName(&bench.Synth(), 4, 0, song, false, false).rfind("NEW SONG", 0), 0u);
      EXPECT_EQ(bench.Synth().GetCurSound(), empty);
    }
    Idle();
    Close();
  }
  bench.Sim().SetSongsWriteProtected(false);
}

// A new song the synthesizer refuses, from the browser the main window opens: the songs stay as they were, byte for
// byte and in what counts as data, and the failure is told once, in an alert and on standard output; when the host
// closes the editor's window under that alert, at the window's next open.
TEST_F(SoundBrowser, ANewSongTheSynthesizerRefusesLeavesTheSongsAsTheyWereAndIsToldOnce) {
  EnterMode(4);
  int song = -1;
  for (int n = 1; n < 128 && song < 0; ++n)
    if (!bench.Synth().IsEnableProgramChangeProgBank(4, eBankID(0), n)) song = n;
  ASSERT_GT(song, 0) << "an empty song";
  const std::string error = "Create New Song Error\nWrite Protected.";
  const auto songs = [&] {
    const auto& records = bench.Synth().GetRawChunk()->songs;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&records);
    return std::vector<std::uint8_t>(bytes, bytes + sizeof records);
  };
  const auto heldSongs = [&] {
    const SHeldRecords held = bench.Synth().HeldRecords();
    return std::pair((held.banks & ImageBankBit(kImageBankSongs)) != 0, held.parts[kImageBankSongs]);
  };
  struct Case {
    const char* what;
    bool closeUnderAlert;  // the host closes the editor's window while the error stands
  } cases[] = {{"told at once", false}, {"window closed under the alert", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bench.Sim().SetSongsWriteProtected(true);
    const std::vector<std::uint8_t> before = songs();
    const auto heldBefore = heldSongs();
    alerts.shown.clear();
    alerts.answers = {kHfcAlertDefault};
    if (c.closeUnderAlert)
      alerts.during = [&] {
        // Under the question nothing closes; under the error the window does, as the host's call does in the
        // alert's run, itself inside the run the click came in.
        alerts.during = [&] {
          bool closed = false;
          bench.Loop().Post([&] {
            bench.Loop().Post([&] {
              editor->close();
              closed = true;
            });
            bench.Loop().RunUntil([&] { return closed; });
          });
          bench.Loop().RunUntil([&] { return closed; });
        };
      };
    Main().OpenBlueBrowser();
    browser = dynamic_cast<BigBlueBrowserLayer*>(Main().GetModalBrowserTab()->GetTabPageLayer(0));
    ASSERT_NE(browser, nullptr);
    const int index = IndexOf(Caption(4, {0, static_cast<std::uint8_t>(song)}, nullptr));
    ASSERT_GE(index, 0);
    Pick(index);
    testing::internal::CaptureStdout();
    Click(browser->GetOKSwitch());
    browser = nullptr;
    const std::string said = testing::internal::GetCapturedStdout();
    bench.Sim().SetSongsWriteProtected(false);
    if (c.closeUnderAlert) {
      ASSERT_FALSE(editor->isOpen());
      ASSERT_TRUE(editor->open(NativeHost()));
    }
    Idle();
    EXPECT_EQ(bench.Synth().IsEnableProgramChangeProgBank(4, eBankID(0), song), false);
    EXPECT_TRUE(songs() == before) << "the songs changed";
    EXPECT_EQ(heldSongs(), heldBefore) << "what counts as data changed";
    std::vector<std::string> told;
    for (const tagHfcAlert& alert : alerts.shown) told.push_back(alert.text);
    // Closed under it, nobody read the first: the next open tells it.
    std::vector<std::string> expected{"Create New Song?", error};
    if (c.closeUnderAlert) expected.push_back(error);
    EXPECT_EQ(told, expected);
    // Each names the song in its heading, the error told at the next open too: its text names none.
    char caption[16];
    std::snprintf(caption, sizeof caption, "S%03d", song);
    for (const tagHfcAlert& alert : alerts.shown) EXPECT_EQ(alert.caption, caption) << alert.text;
    std::size_t lines = 0;
    for (std::size_t at = said.find("J7: Create New Song Error"); at != std::string::npos;
         at = said.find("J7: Create New Song Error", at + 1))
      ++lines;
    EXPECT_EQ(lines, 1u) << said;
    // Told once: not again at a later open.
    editor->close();
    ASSERT_TRUE(editor->open(NativeHost()));
    Idle();
    EXPECT_EQ(alerts.shown.size(), expected.size());
  }
}

TEST_F(SoundBrowser, ASecondOKWhileTheNewSongQuestionIsOpenDoesNothing) {
  EnterMode(4);
  int song = -1;
  for (int n = 1; n < 128 && song < 0; ++n)
    if (!bench.Synth().IsEnableProgramChangeProgBank(4, eBankID(0), n)) song = n;
  ASSERT_GT(song, 0) << "an empty song";
  Open();
  const SOUNDINDEX empty{0, static_cast<std::uint8_t>(song)};
  Pick(IndexOf(Caption(4, empty, nullptr)));
  // The user presses OK again (and once more on Return) while the question is up.
  alerts.answers = {kHfcAlertCancel};
  alerts.during = [&] {
    browser->OnOK();
    List().OnHfcKeyDown(nullptr, CMMPCtrlList::kKeyReturn, 0, 0);
  };
  Click(browser->GetOKSwitch());
  EXPECT_EQ(alerts.shown.size(), 1u);
  EXPECT_TRUE(overlay->IsDone());
  EXPECT_FALSE(Auditioning());
  EXPECT_FALSE(BlueBrowserBase::IsProcessing());
}

TEST_F(SoundBrowser, TheMainWindowOpensAndClosesThemThroughTheFactory) {
  const SOUNDINDEX before = bench.Synth().GetCurSound();
  Main().OpenBlueBrowser();
  ASSERT_NE(Main().GetModalBrowserTab(), nullptr);
  browser = dynamic_cast<BigBlueBrowserLayer*>(Main().GetModalBrowserTab()->GetTabPageLayer(0));
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(Data().m_browsers, (std::vector<BlueBrowserBase*>{browser}));
  EXPECT_EQ(List().GetNumItems(), SoundCount(2));
  Pick(IndexOf(Caption(2, kLead, S::kProgUA127)));
  EXPECT_TRUE(Auditioning());
  Click(browser->GetCancelSwitch());
  EXPECT_TRUE(Main().GetModalBrowser()->IsDone());
  browser = nullptr;
  Idle();
  EXPECT_EQ(Main().GetModalBrowserTab(), nullptr);
  EXPECT_TRUE(Data().m_browsers.empty());
  EXPECT_FALSE(Auditioning());
  EXPECT_EQ(bench.Synth().GetCurSound(), before);

  Main().PostCommand({0, 0, 0, 0});
  Idle();
  auto* about = dynamic_cast<AboutLayer*>(Main().GetAboutLayer());
  ASSERT_NE(about, nullptr);
  editor->OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, 5, 5, 0);
  EXPECT_TRUE(about->IsDone());
  Idle();
  EXPECT_EQ(Main().GetAboutLayer(), nullptr);
}

TEST_F(SoundBrowser, TheSharedStateHearsTheSynthesizerForTheMainWindowsWholeLife) {
  BlueBrowserData* data = Main().GetBlueBrowserData();
  ASSERT_NE(data, nullptr);
  // Registered once, by the main window.
  EXPECT_FALSE(bench.Synth().AdviseSink(data));
  Open();
  EXPECT_EQ(Data().m_browsers.size(), 1u);
  Close();
  EXPECT_TRUE(Data().m_browsers.empty());
  // With no browser open the replays reach nobody.
  bench.Sim().Send(sim::ModeChange(0, 0));
  Idle();
  EXPECT_EQ(Main().GetBlueBrowserData(), data);
  // Gone with the main window: later notifications reach nothing that was deleted.
  editor->close();
  bench.Synth().PutMode(eMode(2));
  bench.Sim().Send(sim::ModeChange(0, 4));
  bench.Settle();
  bench.Pump();
}

// Without the Tessel board the synthesizer refuses the Tessel program bank (and user banks holding
// Tessel programs).
class SoundBrowserWithoutTessel : public SoundBrowser {
protected:
  static sim::CSimSynth::Setup NoTessel() {
    sim::CSimSynth::Setup setup;
    setup.options = 0;
    return setup;
  }
  SoundBrowserWithoutTessel() : SoundBrowser(NoTessel()) {}
};

TEST_F(SoundBrowserWithoutTessel, ARefusedBanksSoundsShowTheirPlaceOnlyAndCannotBeChosen) {
  ASSERT_FALSE(bench.Synth().IsEnableProgramChangeBank(2, eBankID(5)));
  Open();
  IBankList* banks = bench.Synth().GetAllSounds(2);
  ASSERT_EQ(List().GetNumItems(), SoundCount(2));
  int index = 0;
  for (unsigned b = 0; b < banks->GetCount(); ++b) {
    const bool refused = !bench.Synth().IsEnableProgramChangeBank(2, eBankID(b));
    SCOPED_TRACE(b);
    EXPECT_EQ(browser->GetBankSwitch(static_cast<int>(b) + 1)->IsEnabled(), !refused);
    for (unsigned n = 0; n < banks->GetAt(b)->GetCount(); ++n, ++index) {
      CHfcCtrlListItem* item = List().GetItem(index);
      const SOUNDINDEX s{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(n)};
      const std::string place = XEUtils::GetBankProgNumberAsString(&bench.Synth(), 2, s.bank, s.number);
      ASSERT_EQ(item->GetCaption(), refused ? place : Caption(2, s, nullptr)) << n;
      EXPECT_EQ(item->IsEnabled(), !refused) << n;
      EXPECT_EQ(item->GetValue(), refused ? 0 : Value(s)) << n;
    }
  }
  // A click on a greyed item chooses nothing.
  const int refusedItem = IndexOf(XEUtils::GetBankProgNumberAsString(&bench.Synth(), 2, 5, 3));
  ASSERT_GE(refusedItem, 0);
  Pick(refusedItem);
  EXPECT_EQ(Data().GetCurrentSound(), BlueBrowserData::kNoSound);
  EXPECT_FALSE(Auditioning());
  EXPECT_EQ(List().GetSelectedItemIndex(), -1);
}

TEST_F(SoundBrowserWithoutTessel, AFilterLeavingThePickOutNeverSelectsAGreyedItemInItsPlace) {
  // I-A000 and the refused I-F000 both carry item value 0 (the greyed item keeps the default);
  // only the greyed one is of category 9.
  constexpr unsigned kProgCategoryByte = 3266;
  IBankList* banks = bench.Synth().GetAllSounds(2);
  const std::uint8_t keys = 0, nine = 9;
  banks->GetAt(0)->GetAt(0)->RawPut(&keys, kProgCategoryByte, 1);
  banks->GetAt(5)->GetAt(0)->RawPut(&nine, kProgCategoryByte, 1);
  bench.Synth().PutCurSound(kPiano);
  Idle();
  const SOUNDINDEX before = bench.Synth().GetCurSound();
  ASSERT_EQ(before, kPiano);
  Open();
  Pick(IndexOf(Caption(2, {0, 0}, nullptr)));
  ASSERT_TRUE(Auditioning());
  Press(browser->GetCategorySwitch(10));
  Idle();
  const int greyed = IndexOf(XEUtils::GetBankProgNumberAsString(&bench.Synth(), 2, 5, 0));
  ASSERT_GE(greyed, 0);
  EXPECT_FALSE(List().GetItem(greyed)->IsSelected());
  EXPECT_EQ(List().GetSelectedItemIndex(), -1);
  EXPECT_FALSE(Auditioning());
  EXPECT_FALSE(browser->GetOKSwitch()->IsEnabled());
  Idle();
  EXPECT_EQ(bench.Synth().GetCurSound(), before);
}

}  // namespace
}  // namespace Z6200::test
