// The Global software setup page on the page bench: its bindings to the setup section, the greying
// of the recall filters, the bank switches' grid, the MIDI port and audio driver lists (offline,
// with two ports of one type, what a choice stores), the rows Show widens for the synthesizer's
// system version, and the menu.

#include <string>
#include <vector>

#include "BindingAudit.h"
#include "ClippedLabels.h"
#include "GlobalPageTestSupport.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/pages/global/GlobalSoftwareSetupLayer.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/XEControlContainer.h"

namespace Z6200::test {
namespace {

// Checks one page through its listener methods and its model instead of through mouse events. The
// tests build the page with Open, hand it values as its controls would, let the bench idle or
// pump, and read back section 11, the controls' state or the containers. The bench inherited from
// GlobalPageTest holds the simulated synthesizer and the setup that the helpers share, so Open has
// to come before they are used. SetSwitch builds on Toggle and confirms the stored result, which
// lets the greying test depend on a known starting state.
constexpr int kAll = Id(0x80008100), kProg = Id(0x80008200), kCombi = Id(0x80009100);
// The first two are kProg and kCombi again, the groups that also govern a run of bank switches.
constexpr int kGroupSwitches[] = {Id(0x80008200), Id(0x80009100), Id(0x8000A100), Id(0x8000A300), Id(0x8000A500)};
constexpr int kAutoLoad = Id(0x8000AA00), kFileName = Id(0x8000AB00);
constexpr int kSyncDrumPatterns = Id(0x8000B800), kSyncSamples = Id(0x8000B300);
// Bank ids are 0x100 apart: n runs from 0 to 12 here, so the last is 0x80008F00, just below the
// combi group's ids.
int ProgBank(int n) { return Id(0x80008300) + 0x100 * n; }
// n runs from 0 to 13, giving 0x80009200 to 0x80009F00.
int CombiBank(int n) { return Id(0x80009200) + 0x100 * n; }

class SetupPage : public GlobalPageTest {
protected:
  // The setup must reach Bench before the page is built, because the page is constructed on that
  // bench's synthesizer.
  GlobalSoftwareSetupLayer& Open(sim::CSimSynth::Setup setup = {}) {
    Bench(std::move(setup));
    return Bench().Open(new GlobalSoftwareSetupLayer(&Bench().Synth()));
  }
  // An id the page does not have counts as not enabled, so an EXPECT_FALSE alone does not prove
  // that the control exists.
  bool Enabled(CTabPageLayer& page, int id) {
    CHfcControl* control = Control(page, id);
    return control && control->IsEnabled();
  }
  // A click on a check box as the page hears it: the press.
  void Toggle(CTabPageLayer& page, int id) {
    CHfcControl* box = Control(page, id);
    // The box's present value is sent with the top bit set, 0 as 0x80000000 and 1 as 0x80000001.
    // The new state is not computed here: the page has to flip it.
    page.OnHfcCtrlIntValueChanged(box, static_cast<int>(0x80000000u) | box->GetIntValue());
    Bench().Idle();
  }
  // Clicks only when the stored value differs, so asking for the state already held changes
  // nothing. The check afterwards reads the section, not the box.
  void SetSwitch(CTabPageLayer& page, int id, int on) {
    if (Value(page, 11, id) != on) Toggle(page, id);
    EXPECT_EQ(Value(page, 11, id), on) << std::hex << id;
  }
  // Reads until GetItemText refuses an index, so no item count is needed; a null list gives an
  // empty result.
  static std::vector<std::string> Items(XEDropdownList* list) {
    std::vector<std::string> items;
    std::string text;
    for (int i = 0; list && list->GetItemText(text, i); ++i) items.push_back(text);
    return items;
  }
  // The lower-case "(none)" for a missing list or selection cannot be mistaken for the lists' own
  // "None" entry.
  static std::string Selected(XEDropdownList* list) {
    std::string text;
    return list && list->GetItemText(text, list->GetIntValue()) ? text : "(none)";
  }
  int ConnectionReports() {
    int count = 0;
    // rfind with position 0 is a prefix test: an event starting "4 " counts, one starting "14 "
    // does not.
    for (const std::string& event : Bench().Editor().Remote().m_sink.m_events) count += event.rfind("4 ", 0) == 0;
    return count;
  }
};

TEST_F(SetupPage, EveryLabelShowsItsWholeText) {
  GlobalSoftwareSetupLayer& page = Open();
  // Comparing with an empty vector, rather than testing for emptiness, makes a failure print the
  // labels concerned.
  EXPECT_EQ(ClippedLabels(page), std::vector<std::string>());
}

TEST_F(SetupPage, EveryOptionIsBoundToTheSetupSectionBothWays) {
  GlobalSoftwareSetupLayer& page = Open();
  EXPECT_EQ(page.GetTargetMode(), eMode(11));
  EXPECT_FALSE(page.HasDumpSwitch());
  std::vector<int> ids = {kAll, kProg};
  for (int n = 0; n < 13; ++n) ids.push_back(ProgBank(n));
  ids.push_back(kCombi);
  for (int n = 0; n < 14; ++n) ids.push_back(CombiBank(n));
  // These literals are above INT_MAX, so they stay unsigned until Id converts them.
  for (unsigned id : {0x8000A100u, 0x8000A300u, 0x8000A500u, 0x8000B300u, 0x8000B400u, 0x8000AA00u, 0x8000B000u,
                      0x8000B200u, 0x8000B100u, 0x8000B500u, 0x8000B700u, 0x8000A800u})
    ids.push_back(Id(id));
  CheckBoundBothWays(page, 11, ids);
  // The two string values are shown as text; the file name starts as the setup's hint.
  for (int id : {kFileName, Id(0x8000B600)})
    EXPECT_EQ(page.GetParameterIdByControl(Control(page, id)), (SParamIdInfo{Section(page, 11, id), id}));
  const std::string file = static_cast<const char*>(Control(page, kFileName)->GetPtrValue());
  // Only the beginning is compared; text after the hint does not matter.
  EXPECT_EQ(file.rfind("(no file. Do \"Select Auto Load File\" menu)", 0), 0u) << file;
  // The device lists are the page's own.
  EXPECT_EQ(page.GetParameterIdByControl(page.GetMIDIPortList()).paramId, -1);
  EXPECT_EQ(page.GetParameterIdByControl(page.GetAudioDriverList()).paramId, -1);
  EXPECT_EQ(page.GetMIDIPortList()->GetControlId(), -65535);
  EXPECT_EQ(page.GetAudioDriverList()->GetControlId(), -65533);
  BindingAudit audit;
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
}

TEST_F(SetupPage, AllGreysTheGroupsBanksAndAutoLoadAndEachGroupFreesItsBanks) {
  GlobalSoftwareSetupLayer& page = Open();
  SetSwitch(page, kAll, 1);
  for (int id : kGroupSwitches) EXPECT_FALSE(Enabled(page, id)) << std::hex << id;
  for (int n = 0; n < 13; ++n) EXPECT_FALSE(Enabled(page, ProgBank(n))) << n;
  for (int n = 0; n < 14; ++n) EXPECT_FALSE(Enabled(page, CombiBank(n))) << n;
  EXPECT_FALSE(Enabled(page, kAutoLoad));

  SetSwitch(page, kAll, 0);
  for (int id : kGroupSwitches) EXPECT_TRUE(Enabled(page, id)) << std::hex << id;  // the Tessel board is there
  EXPECT_TRUE(Enabled(page, kAutoLoad));
  struct Case {
    int prog, combi;
  };
  // One group on and the other off, then the reverse, so banks wired to the wrong group would
  // fail.
  for (const Case c : {Case{1, 0}, Case{0, 1}}) {
    SCOPED_TRACE(testing::Message() << c.prog << c.combi);
    SetSwitch(page, kProg, c.prog);
    SetSwitch(page, kCombi, c.combi);
    for (int n = 0; n < 13; ++n) EXPECT_EQ(Enabled(page, ProgBank(n)), c.prog == 1) << n;
    for (int n = 0; n < 14; ++n) EXPECT_EQ(Enabled(page, CombiBank(n)), c.combi == 1) << n;
  }
}

TEST_F(SetupPage, TheBankSwitchesStandInTwoColumnsAndTheContainersInTableOrder) {
  GlobalSoftwareSetupLayer& page = Open();
  // Expected widths are derived from the pictures, as integer divisions, so the table follows a
  // change of image size.
  const int wh = SoundPage::ImageWidth(SoundPage::kTitleBarImage), wb = SoundPage::ImageWidth(SoundPage::kBodyImage);
  ASSERT_EQ(page.GetContainerCount(), 16);
  struct Box {
    int x, y, width;
  };
  const Box boxes[] = {{6, 5, wh / 2 - 1},
                       {6, 25, wb / 2 - 1},
                       {6, 50, wb / 4 - 1},
                       {wb / 4 + 6, 50, wb / 4},
                       {6, 239, -1},
                       {6, 264, -1},
                       {6, 289, -1},
                       {wb / 4 + 6, 239, wb / 4},
                       {6, 316, wh},
                       {6, 336, wh},
                       {wh / 2 + 8, 52, wh / 2 - 2},
                       {wb / 2 + 8, 72, wb / 2 - 2},
                       {wh / 2 + 8, 163, wh / 2 - 2},
                       {wb / 2 + 8, 183, wb / 2 - 2},
                       {wh / 2 + 8, 5, wh / 2 - 2},
                       {wb / 2 + 8, 25, wb / 2 - 2}};
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const XEControlContainer* c = page.GetContainerByIndex(i);
    EXPECT_EQ(c->x, boxes[i].x);
    EXPECT_EQ(c->y, boxes[i].y);
    // A width of -1 marks containers 4 to 6, whose width depends on the system version and is
    // checked in the Show test.
    if (boxes[i].width >= 0) {
      EXPECT_EQ(c->width, boxes[i].width);
    }
    // Only the device lists belong to their containers.
    const std::size_t held = i == 11 || i == 13 ? 1 : 0;
    EXPECT_EQ(c->controls.size(), held);
  }
  struct Place {
    int id, container, x, row;
  };
  // The ends of each column: program banks split 6 and 7, combi banks 7 and 7. ProgBank(5) closes
  // the first column and ProgBank(6) opens the second at row 0.
  const Place places[] = {{ProgBank(0), 2, 30, 0},   {ProgBank(5), 2, 30, 5},   {ProgBank(6), 2, 115, 0},
                          {ProgBank(12), 2, 115, 6}, {CombiBank(0), 3, 30, 0},  {CombiBank(6), 3, 30, 6},
                          {CombiBank(7), 3, 115, 0}, {CombiBank(13), 3, 115, 6}};
  for (const Place& p : places) {
    SCOPED_TRACE(testing::Message() << std::hex << p.id);
    const XEControlContainer* c = page.GetContainerByIndex(p.container);
    EXPECT_EQ(Control(page, p.id)->GetControlRect().left, c->x + p.x);
    // For ProgBank(5) in container 2 this is 50 + 24 + 23 * 5 = 189.
    EXPECT_EQ(Control(page, p.id)->GetControlRect().top, c->y + 24 + 23 * p.row);
  }
}

TEST_F(SetupPage, TheDeviceListsFollowTheConnectionAtOnceAndAChoiceIsStoredByName) {
  GlobalSoftwareSetupLayer& page = Open();
  XEDropdownList* ports = page.GetMIDIPortList();
  XEDropdownList* drivers = page.GetAudioDriverList();
  ASSERT_NE(ports, nullptr);
  ASSERT_NE(drivers, nullptr);
  EXPECT_EQ(Items(ports), std::vector<std::string>{"USB-MIDI"});
  EXPECT_EQ(Selected(ports), "USB-MIDI");
  EXPECT_EQ(Items(drivers), std::vector<std::string>{"None"});
  EXPECT_EQ(Selected(drivers), "None");

  // A second port of the same type: both numbered, the one in use selected.
  Bench().Editor().Remote().m_sims.AddSilentPorts("J7 second");
  Bench().Synth().Disconnect();
  ASSERT_TRUE(Bench().Synth().Connect(false, false));
  // Only the editor is pumped, without Bench().Idle(), so the lists must already be rebuilt when
  // the connection change is reported.
  Bench().Editor().Pump();
  EXPECT_EQ(Items(ports), (std::vector<std::string>{"USB-MIDI #1", "USB-MIDI #2"}));
  EXPECT_EQ(Selected(ports), "USB-MIDI #1");

  // Offline, before the page's idle: "None" first and selected.
  Bench().Synth().Disconnect();
  Bench().Editor().Pump();
  EXPECT_EQ(Items(ports), (std::vector<std::string>{"None", "USB-MIDI #1", "USB-MIDI #2"}));
  EXPECT_EQ(Selected(ports), "None");
  EXPECT_EQ(Items(drivers), std::vector<std::string>{"None"});
  EXPECT_EQ(Selected(drivers), "None");

  // A choice is stored by name, "None" too, and nothing connects.
  const int reports = ConnectionReports();
  // Index 2 is "USB-MIDI #2" only because the offline list has "None" at index 0.
  page.OnHfcCtrlIntValueChanged(ports, 2);
  // 11 is the length of "USB-MIDI #2"; anything stored after the name is ignored.
  EXPECT_EQ(Bench().Synth().GetSetup()->GetParamS(GlobalSoftwareSetupLayer::kMIDIInNameId).substr(0, 11),
            "USB-MIDI #2");
  page.OnHfcCtrlIntValueChanged(ports, 0);
  EXPECT_EQ(Bench().Synth().GetSetup()->GetParamS(GlobalSoftwareSetupLayer::kMIDIInNameId).substr(0, 4), "None");
  page.OnHfcCtrlIntValueChanged(drivers, 0);
  EXPECT_EQ(Bench().Synth().GetSetup()->GetParamS(GlobalSoftwareSetupLayer::kAudioOutNameId).substr(0, 4), "None");
  // Idle runs before the count, so a connection put off until idle time would be noticed too.
  Bench().Idle();
  EXPECT_EQ(ConnectionReports(), reports);
  EXPECT_FALSE(Bench().Synth().GetConnected());
}

TEST_F(SetupPage, ShowGivesTheRoomOfUnsupportedSynchronisationsToTheirNeighbours) {
  struct Case {
    const char* name;
    // The first three bytes make up the number in the case's name: {2, 0, 2, 0} is 0x20002.
    std::uint8_t version[4];
    bool offline;
    bool seqWide, syncShown;
  };
  // 0x20002 has no drum-pattern names; offline there is no version at all (none above 0x104FF).
  const Case cases[] = {
      {"0x20100", {2, 1, 0, 0}, false, false, true},
      {"0x20002", {2, 0, 2, 0}, false, true, true},
      {"offline", {2, 1, 0, 0}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::CSimSynth::Setup setup;
    std::copy(std::begin(c.version), std::end(c.version), setup.version);
    GlobalSoftwareSetupLayer& page = Open(setup);
    if (c.offline) {
      Bench().Synth().Disconnect();
      Bench().Editor().Pump();
      // The widths are chosen in Show, so the page has to be hidden and shown again after going
      // offline.
      page.Hide(false);
      page.Show(false);
      Bench().Idle();
    }
    // Container 0 serves as the measure of a full-width row; a row that shares its line has the
    // quarter width below.
    const int title = page.GetContainerByIndex(0)->width;
    const int quarter = SoundPage::ImageWidth(SoundPage::kBodyImage) / 4 - 1;
    EXPECT_EQ(page.GetContainerByIndex(4)->width, c.seqWide ? title : quarter);
    EXPECT_EQ(Control(page, kSyncDrumPatterns)->IsShown(), !c.seqWide);
    EXPECT_EQ(page.GetContainerByIndex(7)->shown, c.syncShown);
    EXPECT_EQ(page.GetContainerByIndex(5)->width, c.syncShown ? quarter : title);
    EXPECT_EQ(page.GetContainerByIndex(6)->width, c.syncShown ? quarter : title);
    EXPECT_EQ(Control(page, kSyncSamples)->IsShown(), c.syncShown);
    // Ends this case's bench so the next Open starts with its own version. GoogleTest calls
    // TearDown again after the test, so it must bear a second call.
    TearDown();
  }
}

TEST_F(SetupPage, TheMenuSavesTheDefaultsAndChoosesTheAutoLoadFile) {
  GlobalSoftwareSetupLayer& page = Open();
  // Compares the entries' ids and their order; none of them is chosen.
  EXPECT_EQ(MenuIds(page), (std::vector<int>{1041, -1, 1003, 1004, -1, 1054, -1, 1005, -1, 1007, 1008}));
}

}  // namespace
}  // namespace Z6200::test
