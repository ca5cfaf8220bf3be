// The Global MIDI page and its external-control sub-page on the page bench: the bindings of both,
// the "External FireWire" clock entry with and without the board and its audio link, choosing and
// receiving the current set, the one-slot mailbox between idles, and the menu.

#include <string>
#include <vector>

#include "BindingAudit.h"
#include "GlobalPageTestSupport.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/pages/global/GlobalExternalControlTabPageLayer.h"
#include "editor/pages/global/GlobalMIDILayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/UIFormManager.h"
#include "model/RemoteImage.h"
#include "sections/ExternalControlSection.h"

namespace Z6200::test {
namespace {

// Counts the selections the sub-page makes: each one reinitialises the sets.
class SelectionCounter : public ISectionSink {
public:
  void OnSectionReinitialized(ISection*) override { ++count; }
  void OnSectionParamPropsChanged(ISection*, int) override {}
  void OnSectionParamChanged(ISection*, int) override {}
  int count = 0;
};

// Each case runs on the bench that the base fixture makes on first use. Both the page and the
// seeded sets work on that bench's one synthesizer model, so sets seeded before Open are already
// there when the page is built.
class MIDIPage : public GlobalPageTest {
protected:
  // The setup counts only if no bench exists yet: the first call builds the bench from it, and
  // later calls return that bench and ignore their argument.
  GlobalMIDILayer& Open(sim::CSimSynth::Setup setup = {}) {
    Bench(std::move(setup));
    return Bench().Open(new GlobalMIDILayer(&Bench().Synth()));
  }
  // Returns null unless the strip holds exactly one tab page of the expected type. Only a missing
  // strip records a failure here, so callers assert on the result before using it.
  GlobalExternalControlTabPageLayer* Sets(GlobalMIDILayer& page) {
    CTabControl* strip = page.GetSubTabControl();
    EXPECT_NE(strip, nullptr);
    if (!strip || strip->GetTabPageCount() != 1) return nullptr;
    return dynamic_cast<GlobalExternalControlTabPageLayer*>(strip->GetTabPageLayer(0));
  }
  IGlobalArraySection& ExtControls() { return *Bench().Synth().GetExtControls(); }
  unsigned Selected() { return static_cast<unsigned>(ExtControls().GetSelection()); }
  // Set n in the editor's image: Switch1's channel and CC#, Pad8's note and velocity.
  void SeedSet(int n, int channel, int cc, int note, int velocity) {
    // The puts below go to the current set, so the selection comes first. Set n stays selected
    // afterwards, which makes the order of several seeds matter.
    ExtControls().Select(static_cast<unsigned>(n), 0);
    ExtControls().PutParamIEx(0x02, channel, kPutForce, eChgSourceEditor);
    ExtControls().PutParamIEx(0x1A, cc, kPutForce, eChgSourceEditor);
    // Ids run in blocks of eight, one id per row: the note block starts at 0x2A, so row 8 is 0x2A
    // + 7 = 0x31, and the velocity is 0x32 + 7 = 0x39.
    ExtControls().PutParamIEx(0x31, note, kPutForce, eChgSourceEditor);
    ExtControls().PutParamIEx(0x39, velocity, kPutForce, eChgSourceEditor);
  }
  // The reconnection a user asks for: reported (true, true) when it succeeds.
  void Reconnect() {
    EXPECT_TRUE(Bench().Synth().Connect(false, false));
    Bench().Idle();
  }
};

TEST_F(MIDIPage, TheSettingsAndTheSetsAreBoundToTheirSectionsAndLaidOutByTheBodyImage) {
  GlobalMIDILayer& page = Open();
  const std::vector<int> ids = {Id(0x80000400), Id(0x80000401), Id(0x80000402), Id(0x80000106), Id(0x80000403),
                                Id(0x80000404), Id(0x80000405), Id(0x80000406), Id(0x80000407), Id(0x80000408)};
  // For each id a value is sent from the model to the control, the maximum or, if the parameter
  // already stands there, the minimum. An enabled control then writes the old value back.
  CheckBoundBothWays(page, 6, ids);
  EXPECT_EQ(static_cast<CHfcControl*>(page.GetMIDIClockList()), page.GetControlById(GlobalMIDILayer::kMIDIClockId, 0));
  BindingAudit audit{{GlobalPageLayerBase::kDumpSwitchId}};
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});

  // The sub-page: the form's 97 items with their bindings in mode 10, the selector of the current set.
  GlobalExternalControlTabPageLayer* sets = Sets(page);
  ASSERT_NE(sets, nullptr);
  EXPECT_EQ(sets->GetTargetMode(), eMode(10));
  EXPECT_EQ(sets->GetOwnerPage(), &page);
  EXPECT_EQ(sets->GetCaption(), "");
  const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(GlobalMIDILayer::kExternalControlForm);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->childCount, 97);
  EXPECT_EQ(audit.Check(*sets), std::vector<std::string>{});
  EXPECT_EQ(audit.CheckForm(*sets, *form), std::vector<std::string>{});
  auto* selector = dynamic_cast<XESoundSelector*>(sets->GetControlById(0, 0));
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(selector->GetKind(), 11);
  EXPECT_EQ(selector->GetControlRect().left, 75);
  EXPECT_EQ(selector->GetControlRect().top, 27);
  // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
  // inside the braces.
  EXPECT_EQ(sets->GetParameterIdByControl(selector), (SParamIdInfo{&ExtControls(), 0}));
  // Seven blocks of eight rows cover the 56 consecutive ids 0x02 to 0x39, so a control bound to
  // its neighbour's row or block shows up here.
  for (int r = 0; r < 8; ++r)
    for (int id : {0x02 + r, 0x0A + r, 0x12 + r, 0x1A + r, 0x22 + r, 0x2A + r, 0x32 + r}) {
      CHfcControl* control = Control(*sets, id);
      if (control) {
        EXPECT_EQ(sets->GetParameterIdByControl(control), (SParamIdInfo{&ExtControls(), id})) << id;
      }
    }
}

TEST_F(MIDIPage, ExternalFireWireIsChoosableOnlyWithTheBoardAndWhileItsAudioLinkIsUp) {
  {
    SCOPED_TRACE("no board");
    GlobalMIDILayer& page = Open();
    EXPECT_FALSE(Bench().Synth().HasOPBFireWire());
    EXPECT_FALSE(page.GetMIDIClockEnable()[GlobalMIDILayer::kMIDIClockFireWire]);
    // With the link up, the missing board is the only thing left to keep the entry disabled.
    Bench().Editor().Remote().m_audio->connected = true;
    Reconnect();
    EXPECT_FALSE(page.GetMIDIClockEnable()[GlobalMIDILayer::kMIDIClockFireWire]);
    for (int i : {0, 1, 2, 4}) EXPECT_TRUE(page.GetMIDIClockEnable()[i]) << i;
  }
  // Drops the first bench so that the next Open builds a new one from the board setup. The
  // fixture's own TearDown later finds only the second bench to release.
  TearDown();
  {
    SCOPED_TRACE("board");
    sim::CSimSynth::Setup board;
    board.options = 0x03;
    GlobalMIDILayer& page = Open(board);
    EXPECT_TRUE(page.GetMIDIClockEnable()[GlobalMIDILayer::kMIDIClockFireWire]) << "before any report";
    Bench().Editor().Remote().m_audio->connected = false;
    Reconnect();
    EXPECT_FALSE(page.GetMIDIClockEnable()[GlobalMIDILayer::kMIDIClockFireWire]);
    Bench().Editor().Remote().m_audio->connected = true;
    Reconnect();
    EXPECT_TRUE(page.GetMIDIClockEnable()[GlobalMIDILayer::kMIDIClockFireWire]);
    // A disconnection is no finished report: the entry stays as it is.
    Bench().Editor().Remote().m_audio->connected = false;
    // The link flag is already down at this point, so an entry that followed the flag itself,
    // rather than a completed connection, would turn off here.
    Bench().Synth().Disconnect();
    Bench().Idle();
    EXPECT_TRUE(page.GetMIDIClockEnable()[GlobalMIDILayer::kMIDIClockFireWire]);
  }
}

TEST_F(MIDIPage, ASetChosenInTheBrowserOrReceivedFromTheSynthesizerIsShownOnTheNextIdle) {
  Bench();
  SeedSet(5, 3, 7, 60, 100);
  SeedSet(9, 12, 64, 130, 90);
  // Seeded last so that set 0 is the current one when the page opens. The -1 values check that a
  // negative CC# and note reach the controls unchanged.
  SeedSet(0, 16, -1, -1, 0);
  GlobalMIDILayer& page = Open();
  GlobalExternalControlTabPageLayer* sets = Sets(page);
  ASSERT_NE(sets, nullptr);
  ASSERT_TRUE(sets->IsShown());
  EXPECT_EQ(Selected(), 0u);
  CHfcControl* selector = sets->GetControlById(0, 0);
  ASSERT_NE(selector, nullptr);
  struct Shown {
    int set, channel, cc, note, velocity;
  };
  // Compares the section's selection, the selector and four bound controls, so a selection that
  // changed without refreshing the fields fails too.
  auto expectShown = [&](const Shown& s) {
    EXPECT_EQ(Selected(), static_cast<unsigned>(s.set));
    EXPECT_EQ(selector->GetIntValue(), s.set);
    EXPECT_EQ(Control(*sets, 0x02)->GetIntValue(), s.channel);
    EXPECT_EQ(Control(*sets, 0x1A)->GetIntValue(), s.cc);
    EXPECT_EQ(Control(*sets, 0x31)->GetIntValue(), s.note);
    EXPECT_EQ(Control(*sets, 0x39)->GetIntValue(), s.velocity);
  };
  expectShown({0, 16, -1, -1, 0});

  // The browser writes each highlighted set to parameter 0.
  ExtControls().PutParamI(0, 5);
  // Writing parameter 0 leaves the number waiting; the idle makes the selection and refreshes the
  // controls.
  Bench().Idle();
  expectShown({5, 3, 7, 60, 100});

  // The synthesizer's current set arrives with its global data.
  ReceiveGlobal({{Id(0x80001601), 9}});
  // ReceiveGlobal puts the editor's own global data back before the transfer, so the 9 can only
  // have come from the synthesizer.
  Bench().Idle();
  expectShown({9, 12, 64, 130, 90});
  // Note values from 128 up are shown as controllers: 130 - 128 = 2, hence CC#002.
  EXPECT_EQ(static_cast<XESoundSelector*>(Control(*sets, 0x31))->GetShownText(), "CC#002");
}

TEST_F(MIDIPage, OfTwoChangesBetweenIdlesOnlyTheSecondIsSelectedAndSetNumbersAreClamped) {
  GlobalMIDILayer& page = Open();
  GlobalExternalControlTabPageLayer* sets = Sets(page);
  ASSERT_NE(sets, nullptr);
  SelectionCounter counter;
  // Attached after the page is open, so selections made while opening it are not counted.
  ExtControls().AdviseSink(&counter);
  ExtControls().PutParamI(0, 5);
  ExtControls().PutParamI(0, 9);
  Bench().Idle();
  // A second idle gives a queued selection of set 5 the chance to appear; the count of 1 shows
  // that 9 replaced it.
  Bench().Idle();
  EXPECT_EQ(Selected(), 9u);
  EXPECT_EQ(counter.count, 1) << "one selection";

  // A stored number above the last set selects the last set.
  Bench().Synth().GetRawChunk()->global[CExternalControlSectionImpl::kCurrentSetOffset] = 200;
  // The raw write above bypasses the section and so notifies nobody; the page's handler is called
  // by hand in its place.
  sets->OnSectionParamChanged(&ExtControls(), 0);
  Bench().Idle();
  // The sets are numbered 0 to 127, so the stored 200 becomes 127.
  EXPECT_EQ(Selected(), 127u);
  // The counter is a local that dies before the bench does, so it must be detached here. Between
  // attaching and detaching, use EXPECT rather than ASSERT, whose early return would skip this
  // line.
  ExtControls().UnadviseSink(&counter);
}

TEST_F(MIDIPage, TheMenuOffersRenamingTheSetSecond) {
  GlobalMIDILayer& page = Open();
  // The whole list is compared in order, so an added, dropped or moved entry fails as well as a
  // misplaced 1045.
  EXPECT_EQ(MenuIds(page), (std::vector<int>{1043, 1045, -1, 1003, 1004, -1, 1005, -1, 1007, 1008, 1033, 1034}));
}

}  // namespace
}  // namespace Z6200::test
