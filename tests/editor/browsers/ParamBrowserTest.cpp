// The browser kinds the main window opens, the parameter browsers' lists (tone-adjust assign
// targets in use elsewhere, AMS sources a parameter does not allow) and the global and
// external-control browsers, whose Cancel leaves the parameter as it was in every mode.

#include <typeinfo>

#include "BrowserFixture.h"
#include "editor/browsers/CategoryValueBrowsers.h"
#include "editor/browsers/LoadProgramBrowser.h"
#include "editor/browsers/MultisampleBrowser.h"
#include "editor/browsers/ParamBrowsers.h"
#include "editor/browsers/PlainValueBrowsers.h"
#include "editor/browsers/PlexaGEBrowser.h"
#include "editor/browsers/RedBrowserFactory.h"
#include "model/AMSValidList.h"

namespace Z6200::test {
namespace {

// Opens browsers by kind number, edit mode and parameter id, then checks the class, caption,
// target mode, list entries and effect on the edited value. Kinds 0 to 10 go through
// MakeRedBrowser and kinds 11 and 12 through MakeParamBrowser; each factory returns null for the
// other's kinds. Most tests share the fixture's current browser, so a test that opens several
// cancels or closes one before opening the next. The main-window test instead posts commands and
// reads the page from the modal tab strip. Parameter writes and mode changes are followed by an
// idle before their results are read.
constexpr eMode kProgPlay = eMode(2), kProgEdit = eMode(3), kGlobal = eMode(6), kExtCtrl = eMode(10);
// Tone-adjust assign slots 0, 1, 2 and 3 of the program.
constexpr int kSlot0 = 0x100, kSlot1 = 0x103, kSlot2 = 0x106, kSlot3 = 0x109;

class ParamBrowsers : public BrowserTest {
protected:
  // Looks the entry up by value, not by list position. A value missing from the list records a
  // failure and returns false, so GetItem is never called with a negative index.
  bool Enabled(int value) {
    const int index = IndexOfValue(value);
    EXPECT_GE(index, 0) << value;
    return index >= 0 && browser->GetList()->GetItem(index)->IsEnabled();
  }
};

TEST_F(ParamBrowsers, EachKindOpensItsClassWithItsTitleAndMode) {
  struct Case {
    // True for rows expected to carry the RedBrowserBase colour scheme, false for those with the
    // ParamBrowserBase scheme.
    bool value;
    int kind;
    eMode mode;
    int pid;
    // A reference because type_info cannot be copied; the objects typeid yields live until the
    // program ends.
    const std::type_info& type;
    const char* title;
    // Equals the opening mode except for kind 10, which is opened with kProgPlay but must edit in
    // kExtCtrl.
    eMode targetMode;
  } cases[] = {
      {true, 0, eMode(0), 0x2400, typeid(LoadProgramBrowser), "Select Program", eMode(0)},
      {true, 1, kProgPlay, 0x1C00, typeid(EffectBrowser), "Select Effect", kProgPlay},
      {true, 2, kProgEdit, 0x302, typeid(MultisampleBrowser), "Select Multisample", kProgEdit},
      {true, 3, eMode(8), 0xF, typeid(DrumSampleBrowser), "Select DrumSample", eMode(8)},
      {true, 4, eMode(8), 1, typeid(DrumKitBrowser), "Select Drum Kit", eMode(8)},
      {true, 5, kProgPlay, 0x1400, typeid(PlexaGEBrowser), "Select GE", kProgPlay},
      {true, 6, eMode(0), 0x2107, typeid(FormantMotionBrowser), "Select Formant Motion", eMode(0)},
      {true, 7, eMode(0), 0x2400, typeid(LoadProgramBrowser), "Select Drum Program", eMode(0)},
      {true, 8, kProgPlay, 0x1901, typeid(DrumPatternBrowser), "Select Drum Pattern", kProgPlay},
      {true, 9, kProgPlay, 0x1901, typeid(PlexaRTCBrowser), "Select RTC", kProgPlay},
      {true, 10, kProgPlay, 2, typeid(ExtCtrlBrowser), "Select External Controllers ", kExtCtrl},
      {false, 11, kGlobal, 0x400, typeid(GlobalParamBrowser), "Global Parameter", kGlobal},
      {false, 11, kExtCtrl, 2, typeid(ExtCtrlParamBrowser), "ExtCtrl Parameter", kExtCtrl},
      {false, 11, kProgPlay, kSlot1, typeid(ParamBrowserForToneAdjustAssign), "Select Parameter", kProgPlay},
      {false, 11, kProgEdit, 0xD, typeid(ParamBrowser), "Select Parameter", kProgEdit},
      {false, 12, kProgEdit, TABLE_ValidList[0].parameterId, typeid(ParamBrowserForAMSSource), "Select AMS Source",
       kProgEdit},
  };
  // Kind 11 appears four times because mode and parameter id together choose its class: kGlobal,
  // kExtCtrl and an assign slot such as 0x103 each get their own, and 0xD in kProgEdit gets the
  // plain ParamBrowser.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_NE(Open(c.kind, c.mode, c.pid), nullptr);
    // Dereferencing gives the dynamic type, so the match is exact: a class derived from the
    // expected one would fail.
    EXPECT_EQ(typeid(*browser), c.type);
    EXPECT_EQ(browser->GetCaption(), c.title);
    EXPECT_EQ(browser->GetTargetMode(), c.targetMode);
    EXPECT_EQ(browser->GetScheme().style, c.value ? RedBrowserBase::kScheme.style : ParamBrowserBase::kScheme.style);
    if (c.kind != 7) {  // the bench holds no drum program
      EXPECT_GT(browser->GetList()->GetNumItems(), 0);
    }
    browser->OnCancel();
    Close();
  }
  // Kinds that open nothing.
  for (int kind : {-1, 11, 12, 13}) EXPECT_EQ(MakeRedBrowser(&bench.Synth(), Main(), kind, kProgPlay, 0xD), nullptr);
  // Probes just outside both ends of the accepted range, 10 and 13, as well as -1 and 0.
  for (int kind : {-1, 0, 10, 13}) EXPECT_EQ(MakeParamBrowser(&bench.Synth(), Main(), kind, kProgPlay, 0xD), nullptr);
}

TEST_F(ParamBrowsers, TheMainWindowOpensTheBrowserARequestAsksForAndClosesItWhenDone) {
  struct Case {
    XECommand command;
    const std::type_info& type;
    const char* title;
  } cases[] = {
      {{XECommand::kValueBrowser, 0, 0, 0x2400}, typeid(LoadProgramBrowser), "Select Program"},
      {{XECommand::kValueBrowser, 10, 2, 2}, typeid(ExtCtrlBrowser), "Select External Controllers "},
      {{XECommand::kParamBrowser, 11, 2, kSlot1}, typeid(ParamBrowserForToneAdjustAssign), "Select Parameter"},
      {{XECommand::kParamBrowser, 12, 3, TABLE_ValidList[0].parameterId},
       typeid(ParamBrowserForAMSSource),
       "Select AMS Source"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The command is only posted here; the browser is looked for after the idle that follows.
    Main().PostCommand(c.command);
    Idle();
    CTabControl* strip = Main().GetModalBrowserTab();
    ASSERT_NE(strip, nullptr);
    // Exactly one page also shows that the previous row's browser did not stay behind in the
    // strip.
    ASSERT_EQ(strip->GetTabPageCount(), 1);
    auto* page = dynamic_cast<ListBrowserBase*>(strip->GetTabPageLayer(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(typeid(*page), c.type);
    EXPECT_EQ(page->GetCaption(), c.title);
    EXPECT_GT(page->GetList()->GetNumItems(), 0);
    page->OnCancel();
    // Cancel leaves the removal to this idle, so page must not be used after it.
    Idle();
    EXPECT_EQ(Main().GetModalBrowserTab(), nullptr) << "closed on the idle after Cancel";
  }
}

TEST_F(ParamBrowsers, TheFormantMotionAndExternalControlListsShowNumberedNames) {
  ASSERT_NE(Open(6, eMode(0), 0x2107), nullptr);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test:
  // entry 4 must begin with "004 " and the seeded name.
  EXPECT_EQ(std::string(browser->GetList()->GetItem(4)->GetCaption())
                .rfind(std::string("004 ") + EditorSeeds::kFormantMotion4, 0),
            0u);
  Close();
  ASSERT_NE(Open(10, kProgPlay, 0), nullptr);
  const int set = IndexOfValue(2);
  // Stops the test before a missing set would pass index -1 to GetItem.
  ASSERT_GE(set, 0);
  EXPECT_NE(std::string(browser->GetList()->GetItem(set)->GetCaption()).find(EditorSeeds::kExtCtl2), std::string::npos);
}

TEST_F(ParamBrowsers, ATargetAnotherAssignSlotHoldsIsShownDisabled) {
  struct Case {
    int slot0, slot1, slot2, slot3;
    // The values expected to be greyed in the list opened for slot 1, which holds 7 in each row.
    std::vector<int> disabled;
  } cases[] = {
      {5, 7, 9, 0, {5, 9}},
      {5, 7, 9, 7, {5, 7, 9}},  // another slot holds this slot's own target: disabled, still selected
      {0, 7, 0, 0, {}},         // "off" (0) is never disabled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot3);
    // All four slots are rewritten for each row, so no target from the row before can disable an
    // entry.
    Main().PutParamValue(kProgPlay, kSlot0, c.slot0);
    Main().PutParamValue(kProgPlay, kSlot1, c.slot1);
    Main().PutParamValue(kProgPlay, kSlot2, c.slot2);
    Main().PutParamValue(kProgPlay, kSlot3, c.slot3);
    Idle();
    ASSERT_EQ(Value(kProgPlay, kSlot3), c.slot3);
    ASSERT_NE(Open(11, kProgPlay, kSlot1), nullptr);
    ASSERT_EQ(browser->GetList()->GetNumItems(), 78);
    // Checks all values from 0 to 77, so an entry disabled by mistake fails as surely as one left
    // enabled.
    for (int v = 0; v < 78; ++v) {
      const bool disabled = std::find(c.disabled.begin(), c.disabled.end(), v) != c.disabled.end();
      EXPECT_EQ(Enabled(v), !disabled) << v;
    }
    // In the second row slot 3 also holds 7, so the selected entry is itself disabled; the
    // selection must stay on it.
    EXPECT_EQ(browser->GetList()->GetSelectedItemIndex(), 7);
    // A disabled target cannot be chosen, by click or by double click.
    if (!c.disabled.empty()) {
      // In both rows that get here the first disabled value is 5, used directly as the list index.
      // Slot 1 must still hold 7 afterwards.
      browser->GetList()->SelectCell(c.disabled[0], CHfcCtrlList::kSelectSingle);
      EXPECT_EQ(Value(kProgPlay, kSlot1), 7);
    }
    browser->OnCancel();
    Close();
  }
}

TEST_F(ParamBrowsers, AnAMSSourceBrowserOffersOnlyTheSourcesItsParameterAllows) {
  const SAMSValidRow& row = TABLE_ValidList[0];
  ASSERT_NE(Open(12, kProgEdit, row.parameterId), nullptr);
  CMMPCtrlList* list = browser->GetList();
  PARAMDESC desc{};
  ASSERT_TRUE(Main().GetParamDesc(&desc, kProgEdit, row.parameterId));
  // One entry per value from minimum to maximum: forbidden sources stay in the list, disabled,
  // rather than being left out.
  ASSERT_EQ(list->GetNumItems(), desc.maxValue - desc.minValue + 1);
  int forbidden = 0;
  for (int i = 0; i < list->GetNumItems(); ++i) {
    const int v = desc.minValue + i;
    // The range test comes first so that valid is read only at 0 to 50; a value outside that
    // counts as forbidden.
    const bool allowed = v >= 0 && v <= 50 && row.valid[v] == 1;
    forbidden += allowed ? 0 : 1;
    EXPECT_EQ(list->GetItem(i)->IsEnabled(), allowed) << v;
    // A forbidden entry carries value 0 instead of its own, so it has to be found by position, not
    // by value.
    EXPECT_EQ(list->GetItem(i)->GetValue(), allowed ? v : 0) << v;
  }
  // Without at least one forbidden source, the loop would pass even if nothing were ever disabled.
  EXPECT_GT(forbidden, 0);
  browser->OnCancel();
  Close();
  // A source parameter without a row allows everything: the plain parameter browser's neighbour.
  EXPECT_EQ(GetAMSSRCList(kProgEdit, 0xD), nullptr);
  ASSERT_NE(Open(12, kProgEdit, 0xD), nullptr);
  for (int i = 0; i < browser->GetList()->GetNumItems(); ++i) EXPECT_TRUE(browser->GetList()->GetItem(i)->IsEnabled());
}

TEST_F(ParamBrowsers, GlobalAndExternalControlBrowsersCancelToTheValueFromBeforeInEveryMode) {
  struct Case {
    int kind;
    eMode mode;
    int pid;
    // The synthesizer's own mode, set apart from the mode the browser edits in; for kExtCtrl it
    // decides whether a snapshot is expected.
    eMode synthMode;
    bool auditions;  // the synthesizer keeps a snapshot
  } cases[] = {
      {11, kGlobal, 0x400, kProgPlay, false},  // records no audition by design
      {11, kGlobal, 0x400, kGlobal, false},
      {11, kExtCtrl, 2, kProgPlay, false},  // outside Global mode the set is not kept
      {11, kExtCtrl, 2, kGlobal, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pid) + " in mode " + std::to_string(c.synthMode));
    bench.Synth().PutMode(c.synthMode);
    Idle();
    const int before = Value(c.mode, c.pid);
    ASSERT_NE(Open(c.kind, c.mode, c.pid), nullptr);
    // Two different values are chosen so that Cancel must go back to the first state, not just one
    // step. With 9 before, the choices are 0 and then 1, and Cancel must bring back 9.
    Select((before + 1) % 10);
    Select((before + 2) % 10);
    EXPECT_EQ(Value(c.mode, c.pid), (before + 2) % 10);
    EXPECT_EQ(bench.Synth().GetAuditionState(), c.auditions);
    browser->OnCancel();
    Close();
    Idle();
    EXPECT_EQ(Value(c.mode, c.pid), before);
    // Cancel must also end the audition, or the next row would start with one already running.
    EXPECT_FALSE(bench.Synth().GetAuditionState());
  }
  bench.Synth().PutMode(kProgPlay);
  Idle();
  // The global browser's requests recorded nothing: the next browser's audition begins.
  AuditionsBegun();
  ASSERT_NE(Open(11, kProgEdit, 0xD), nullptr);
  Select(3);
  // Exactly one audition begins for the selection, in contrast to the global rows above, where the
  // state stayed false.
  EXPECT_EQ(AuditionsBegun(), 1);
  EXPECT_TRUE(bench.Synth().GetAuditionState());
  browser->OnCancel();
}

}  // namespace
}  // namespace Z6200::test
