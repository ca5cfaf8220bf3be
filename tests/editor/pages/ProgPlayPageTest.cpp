// The program play page on the page bench, against a program received from the simulated
// synthesizer: its panels, controls, bindings and sub-tabs; the overview's envelopes, filter graphs,
// enabling and filter-type pictures, also after a routing edited elsewhere or received; presses on
// the multi-state pictures, which write nothing; the press-to-page table.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "BindingAudit.h"
#include "PageBench.h"
#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/controls/CXBCtrlFilterGraph.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/pages/program/CProgPlayMixerTabPageLayer.h"
#include "editor/pages/program/CProgToneAdjustTabPageLayer.h"
#include "editor/pages/program/ProgPlayLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/UIFormManager.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcCtrlSwitch.h"

namespace Z6200::test {
namespace {

// Drives one real page through a simulated synthesizer and reads the results back from its
// controls. Program supplies a base set of parameter values, Open loads them into the bench and
// then constructs the page, and the helpers look controls up by id. Later changes enter through
// the model, through a message from the synthesizer or through a simulated mouse press, and the
// bench is given an Idle before the page's controls are read again. The bench sits in the fixture,
// so pages opened in a loop share one synthesizer.
constexpr eMode kEdit = eMode(3);

class PlayPage : public ::testing::Test {
protected:
  // Both oscillators, routings Serial and Parallel, and envelopes with a value at every point.
  std::map<int, int> Program(std::map<int, int> changes = {}) {
    // The values differ from point to point so that a graph reading a neighbouring id shows a
    // wrong number. The two oscillators and the two filters of each differ for the same reason.
    std::map<int, int> values{
        {0x0, 1},     {0x700, 1},   {0x1700, 2},  {0x800, 1},   {0x900, 2},   {0x1800, 3},  {0x1900, 0},
        {0x806, 40},  {0x807, 10},  {0x906, 20},  {0x907, 30},  {0x1806, 60}, {0x1807, 0},  {0x1906, 99},
        {0x1907, 50}, {0x100, 10},  {0x101, 5},   {0x102, -20}, {0x103, 7},   {0x104, 30},  {0x105, 9},
        {0x106, 11},  {0x107, -99}, {0xA00, -50}, {0xA01, 1},   {0xA02, 99},  {0xA03, 2},   {0xA04, 0},
        {0xA05, 3},   {0xA06, 25},  {0xA07, 4},   {0xA08, -1},  {0xD00, 0},   {0xD01, 12},  {0xD02, 99},
        {0xD03, 13},  {0xD04, 50},  {0xD05, 14},  {0xD06, 20},  {0xD07, 15},  {0x1D06, 33},
    };
    // Applied last, so a test's value replaces the base value of the same id, and an id absent
    // from the base set is added.
    for (const auto& [id, value] : changes) values[id] = value;
    return values;
  }
  // The order matters: mode 2 is entered and the program is in place before the page is
  // constructed, because some of its state, such as the kind of the multisample selectors, is
  // settled at creation. A second call builds another page on the same bench.
  ProgPlayLayer& Open(std::map<int, int> changes = {}) {
    Bench().EnterMode(2);
    Bench().PrepareProgram(Program(changes));
    return Bench().Open(new ProgPlayLayer(&Bench().Synth()));
  }
  // Searches under second id 0 alone, so the LFO pictures registered under 1 need a direct lookup.
  // A missing control or one of another type is recorded as a non-fatal failure and comes back as
  // null.
  template <typename Control>
  Control* Get(ProgPlayLayer& page, int id) {
    auto* control = dynamic_cast<Control*>(page.GetControlById(id, 0));
    EXPECT_NE(control, nullptr) << std::hex << id;
    return control;
  }
  // A missing control gives false but also records a failure, so a test that expects a disabled
  // control cannot pass because the control is absent.
  bool Enabled(ProgPlayLayer& page, int id) {
    CHfcControl* control = page.GetControlById(id, 0);
    EXPECT_NE(control, nullptr) << std::hex << id;
    return control && control->IsEnabled();
  }
  // Reads the six points in order, 0 to 5. Without a graph the result is empty, which is why the
  // envelope test asserts the size before it indexes.
  std::vector<tagEnvelopeValue> Points(ProgPlayLayer& page, int id) {
    std::vector<tagEnvelopeValue> points;
    auto* graph = Get<CXBCtrlEnvelopeGraph>(page, id);
    for (int i = 0; graph && i < 6; ++i) {
      tagEnvelopeValue point;
      EXPECT_TRUE(graph->GetEnvelopeValue(&point, i));
      points.push_back(point);
    }
    return points;
  }
  PageBench& Bench() {
    if (!bench) bench = std::make_unique<PageBench>();
    return *bench;
  }

  std::unique_ptr<PageBench> bench;
};

TEST_F(PlayPage, PanelsControlsBindingsAndSubTabsAreWhereTheyBelong) {
  ProgPlayLayer& page = Open();
  struct Panel {
    int ordinal, x, y, width, height;
  };
  // Keyed by ordinal because not every panel is listed. Ordinals 3 and 6 stand at y 6 and 51,
  // which is three steps of 15 for the oscillator rows.
  const Panel panels[] = {
      {0, 8, 5, 71, 30},     {1, 8, 37, 71, 56},   {2, 8, 95, 71, 30},     {3, 81, 6, 117, 13},
      {6, 81, 51, 117, 13},  {7, 81, 66, 117, 13}, {10, 81, 111, 117, 13}, {11, 201, 6, 91, 58},
      {12, 201, 66, 91, 58}, {13, 294, 6, 71, 58}, {16, 367, 66, 71, 58},  {18, 440, 66, 106, 58},
      {19, 549, 6, 56, 58},  {20, 607, 6, 60, 58}, {21, 547, 97, 126, 30}, {22, 675, 6, 118, 122},
  };
  ASSERT_EQ(page.GetContainerCount(), 23);
  // The lookups below go by ordinal, so the position in the page and the container's own index
  // must agree first.
  for (int i = 0; i < 23; ++i) EXPECT_EQ(page.GetContainerByIndex(i)->index, i);
  for (const Panel& p : panels) {
    SCOPED_TRACE(p.ordinal);
    const XEControlContainer* panel = page.GetContainerByIndex(p.ordinal);
    EXPECT_EQ(panel->x, p.x);
    EXPECT_EQ(panel->y, p.y);
    EXPECT_EQ(panel->width, p.width);
    EXPECT_EQ(panel->height, p.height);
  }

  struct Place {
    int id, secondId, x, y;
  };
  // Text entries sit 2 pixels into their box, graphs reach 2 pixels out of theirs (the focus frame).
  const Place places[] = {
      {0x500000, 0, 11, 19}, {0x500001, 0, 8, 49},  {0x1A00, 0, 13, 111},  {0x1306, 0, 81, 81},  {0x1307, 0, 97, 83},
      {0x1308, 0, 119, 81},  {0x700, 0, 247, 11},   {80220, 0, 202, 32},   {80236, 0, 245, 92},  {80237, 0, 293, 80},
      {80238, 0, 366, 81},   {0x400, 1, 444, 23},   {0x1503, 0, 511, 110}, {0x200, 0, 554, 23},  {0x202, 0, 571, 50},
      {0x1605, 0, 634, 50},  {0x1400, 0, 564, 111}, {0x1C05, 0, 678, 8},   {0x1C04, 0, 714, 63}, {0x28909, 0, 689, 63},
      {0x2203, 0, 678, 95},  {0x28F03, 0, 689, 94}, {0x2500, 0, 714, 112},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(testing::Message() << std::hex << p.id);
    CHfcControl* control = page.GetControlById(p.id, p.secondId);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetControlRect().left, p.x);
    EXPECT_EQ(control->GetControlRect().top, p.y);
  }
  // The LFO pictures are registered under the second id 1: 0x1400 is also the Plexa GE's id in
  // program play mode.
  for (int id : {0x400, 0x500, 0x1400, 0x1500}) {
    EXPECT_NE(dynamic_cast<CHfcCtrlSwitch*>(page.GetControlById(id, 1)), nullptr) << std::hex << id;
    // Position and type would not reveal a picture bound in the wrong mode. Comparing sections
    // does: 0x1400 under second id 1 must resolve to the program edit section, while the next loop
    // expects the same number under second id 0 in the section of mode 2.
    EXPECT_EQ(page.GetParameterIdByControlId(id, 1).section, page.GetParamSection(kEdit, id)) << std::hex << id;
  }
  for (int id : {0x1400, 0x1603, 0x1C00, 0x2500, 0x1A00})
    EXPECT_EQ(page.GetParameterIdByControlId(id, 0).section, page.GetParamSection(eMode(2), id)) << std::hex << id;
  for (int id : {0x302, 0x700, 0x800, 0x202})
    EXPECT_EQ(page.GetParameterIdByControlId(id, 0).section, page.GetParamSection(kEdit, id)) << std::hex << id;
  EXPECT_EQ(Get<XESoundSelector>(page, 0x302)->GetKind(), 3);
  EXPECT_EQ(Get<XESoundSelector>(page, 0x1400)->GetKind(), 6);
  EXPECT_EQ(Get<XESoundSelector>(page, 0x2201)->GetKind(), 2);

  const BindingAudit audit{{0x500000, 0x500001, 80220, 80221, 80222, 80223, 80235, 80236, 80237, 80238}};
  // Comparing with an empty vector, instead of testing for emptiness, makes a failure print the
  // offending entries.
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});

  CTabControl* strip = page.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->GetTabPageCount(), 3);
  // Compares exact dynamic types. A dynamic_cast to CTabPageLayer would also accept a derived page
  // in the third tab, which has to be the plain class.
  EXPECT_EQ(typeid(*strip->GetTabPageLayer(0)), typeid(CProgPlayMixerTabPageLayer));
  EXPECT_EQ(typeid(*strip->GetTabPageLayer(1)), typeid(CProgToneAdjustTabPageLayer));
  EXPECT_EQ(typeid(*strip->GetTabPageLayer(2)), typeid(CTabPageLayer));
  EXPECT_EQ(strip->GetTabPageLayer(1), page.GetToneAdjustPage());
  const int items[3] = {85, 87, 179};
  for (int i = 0; i < 3; ++i) {
    CTabPageLayer* sub = strip->GetTabPageLayer(i);
    EXPECT_EQ(sub->GetTargetMode(), eMode(2));
    EXPECT_EQ(sub->GetControlCount(), items[i]);
  }

  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  std::vector<int> commands;
  for (const MenuItemInfo& item : menu) commands.push_back(item.id);
  // The whole sequence is compared, so an item that moved fails as well as one that is missing.
  EXPECT_EQ(commands, (std::vector<int>{1000, -1, 1003, 1004, -1, 1005, 1061, -1, 1007, 1008, 1009, 1010, 1013, 1014,
                                        1011, 1012}));

  const int ids[8][2] = {{0x1C03, 0x1C03}, {0x2201, 0x2201}, {0x2500, 0x2500},   {0x1C08, 0x1C08},
                         {0x2203, 0x2203}, {0x2501, 0x2501}, {0x28908, 0x28908}, {0x28F03, 0x28F03}};
  for (int type = 0; type < 8; ++type) {
    // Types 2, 5 and 7 are asked with index 0, types 1 and 4 with 1, and types 0, 3 and 6 with 3.
    // For example, type 4 with index 1 must give 0x2203, and type 6 with index 3 must give
    // 0x28908.
    const int index = type == 2 || type == 5 || type == 7 ? 0 : (type == 1 || type == 4 ? 1 : 3);
    EXPECT_EQ(page.GetParamId(type, index), ids[type][0]) << type;
  }
  // Type 8 is the first past the eight known ones and must yield -1, not a parameter id.
  EXPECT_EQ(page.GetParamId(8, 0), -1);
}

TEST_F(PlayPage, TheOverviewShowsTheEnvelopesAndFilterGraphsOnTheirScales) {
  ProgPlayLayer& page = Open();
  struct Envelope {
    int graph;
    std::vector<int> levels, times;
  };
  // Signed levels are shifted by 99 and times doubled: pitch level -20 becomes 79 and time 7
  // becomes 14. A pitch point without a level sits at 99, the shifted zero. Amp levels are doubled
  // instead, so 50 becomes 100. The time of point 4 is 198 in all three graphs, although no
  // parameter set here supplies it.
  const Envelope envelopes[] = {
      // Pitch: points 3 and 4 have no level, point 0 no time; levels from 0 for -99.
      {0x500001, {109, 79, 129, 99, 99, 0}, {0, 10, 14, 18, 198, 22}},
      // Filter EG 1: the sustain level twice.
      {80222, {49, 198, 99, 124, 124, 98}, {0, 2, 4, 6, 198, 8}},
      // Amp EG 1: levels doubled, no release level.
      {80223, {0, 198, 100, 40, 40, 0}, {0, 24, 26, 28, 198, 30}},
  };
  for (const Envelope& e : envelopes) {
    SCOPED_TRACE(e.graph);
    const std::vector<tagEnvelopeValue> points = Points(page, e.graph);
    ASSERT_EQ(points.size(), 6u);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(points[i].level, e.levels[i]) << i;
      EXPECT_EQ(points[i].time, e.times[i]) << i;
    }
  }
  // Oscillator 2's sustain is 33, doubled to 66; reading oscillator 1's 20 by mistake would give
  // 40.
  EXPECT_EQ(Points(page, 80238)[3].level, 66) << "oscillator 2's amp EG reads its own ids";

  struct Filter {
    int graph, type, value1, value2;
  };
  // The type is taken unchanged, value1 is the signed parameter plus 99 and value2 is doubled. For
  // 80220, 0x807 = 10 gives 109 and 0x806 = 40 gives 80.
  const Filter filters[] = {
      {80220, 1, 109, 80},
      {80221, 2, 129, 40},
      {80235, 3, 99, 120},
      {80236, 0, 149, 198},
  };
  for (const Filter& f : filters) {
    SCOPED_TRACE(f.graph);
    auto* graph = Get<CXBCtrlFilterGraph>(page, f.graph);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetFilterType(), f.type);
    tagFilterValue value;
    ASSERT_TRUE(graph->GetFilterValue(&value, 0));
    EXPECT_EQ(value.value1, f.value1);
    EXPECT_EQ(value.value2, f.value2);
  }
  EXPECT_EQ(page.GetControlById(ProgPlayLayer::kOscModeIndicatorId, 0)->GetIntValue(), 1);
}

TEST_F(PlayPage, OscillatorTwoAndFilterBFollowTheModeAndTheRoutings) {
  struct Case {
    int oscMode, routing1, routing2;
    bool osc2, filterB1, filterB2;
  };
  // Filter B needs both oscillator mode 1 and a routing of 1 or 2. The rows with routings 3 and 1
  // give the two oscillators different answers, so swapped routings are noticed; the last row has
  // routings that would enable filter B, yet mode 2 overrules them.
  const Case cases[] = {
      {0, 1, 2, false, false, false},  // Single: no filter B anywhere, whatever the routing
      {1, 1, 2, true, true, true},     // Serial, Parallel
      {1, 0, 3, true, false, false},   // Single, 24dB(4Pole)
      {1, 3, 1, true, false, true},   {2, 2, 1, false, false, false},  // Drums
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.oscMode << " " << c.routing1 << " " << c.routing2);
    ProgPlayLayer& page = Open({{0x0, c.oscMode}, {0x700, c.routing1}, {0x1700, c.routing2}});
    for (int id : {80235, 80237, 80238}) EXPECT_EQ(Enabled(page, id), c.osc2) << id;
    EXPECT_EQ(Enabled(page, 80236), c.filterB2);
    EXPECT_EQ(Enabled(page, 80221), c.filterB1);
    EXPECT_TRUE(Enabled(page, 80220));
    EXPECT_TRUE(Enabled(page, 80222));
    EXPECT_EQ(page.GetControlById(ProgPlayLayer::kOscModeIndicatorId, 0)->GetIntValue(), c.oscMode);
    // The multisample selectors choose drum kits in a Drums program.
    EXPECT_EQ(Get<XESoundSelector>(page, 0x1314)->GetKind(), c.oscMode == 2 ? 0 : 3);
    // Hides this page before the next pass opens another one on the same bench.
    page.Hide(false);
  }
}

TEST_F(PlayPage, TheFilterTypePicturesFollowTheRoutingWhereverItIsEdited) {
  struct Place {
    bool shownA;
    int xA, yA;
    bool shownB;
    int xB, yB;
  };
  // Filter panel 1 at (201, 6): pictures at (241 + dx, 9 + dy).
  const Place places[4] = {
      {true, 259, 18, false, 259, 18},
      {true, 250, 18, true, 269, 18},
      {true, 259, 14, true, 259, 22},
      {true, 259, 18, false, 259, 18},
  };
  // An ASSERT in this lambda leaves the lambda alone, so the remaining routings are still checked
  // after a failure.
  auto check = [&](ProgPlayLayer& page, int routing) {
    SCOPED_TRACE(routing);
    const Place& p = places[routing];
    CHfcControl* a = page.GetControlById(0x800, 0);
    CHfcControl* b = page.GetControlById(0x900, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->IsShown(), p.shownA);
    EXPECT_EQ(b->IsShown(), p.shownB);
    EXPECT_EQ(a->GetControlRect().left, p.xA);
    EXPECT_EQ(a->GetControlRect().top, p.yA);
    EXPECT_EQ(b->GetControlRect().left, p.xB);
    EXPECT_EQ(b->GetControlRect().top, p.yB);
    EXPECT_EQ(Enabled(page, 80221), routing == 1 || routing == 2);
  };
  ProgPlayLayer& page = Open({{0x700, 0}});
  check(page, 0);
  // Edited on another page (the model notifies every page), received from the synthesizer, and
  // brought back by a show.
  for (int routing : {1, 2, 3, 0, 2}) {
    page.PutParamValue(kEdit, 0x700, routing);
    Bench().Idle();
    check(page, routing);
  }
  // The previous loop ended on 2, so both received values are real changes.
  for (int routing : {1, 3}) {
    Bench().SendFromSynth(3, 0x700, routing);
    Bench().Idle();
    check(page, routing);
  }
  // No value changes between hiding and showing. Under routing 3 picture B must stay hidden, so
  // showing the page may not simply reveal every control.
  page.Hide(false);
  page.Show(false);
  Bench().Idle();
  check(page, 3);

  // Envelopes and the oscillator mode edited elsewhere reach the graphs too.
  page.PutParamValue(kEdit, 0x102, 50);
  page.PutParamValue(kEdit, 0x1D02, 10);
  page.PutParamValue(kEdit, 0x1806, 5);
  Bench().Idle();
  // 50 + 99 = 149 for the pitch level, and 10 doubled is 20 for the amp level below.
  EXPECT_EQ(Points(page, 0x500001)[1].level, 149);
  EXPECT_EQ(Points(page, 80238)[1].level, 20);
  tagFilterValue value;
  ASSERT_TRUE(Get<CXBCtrlFilterGraph>(page, 80235)->GetFilterValue(&value, 0));
  EXPECT_EQ(value.value2, 10);
  Bench().SendFromSynth(3, 0x0, 0);
  Bench().Idle();
  EXPECT_FALSE(Enabled(page, 80237));
  EXPECT_EQ(page.GetControlById(ProgPlayLayer::kOscModeIndicatorId, 0)->GetIntValue(), 0);
  // A page created in mode 2 would have kind 0 here, as the routing test shows; an open page keeps
  // its 3.
  Bench().SendFromSynth(3, 0x0, 2);
  Bench().Idle();
  EXPECT_EQ(Get<XESoundSelector>(page, 0x302)->GetKind(), 3) << "kept from the page's creation";
}

TEST_F(PlayPage, EditsOfTheOverviewsControlsReachTheProgramAndTheSynthesizer) {
  ProgPlayLayer& page = Open();
  struct Edit {
    int mode, id, secondId, value;
  };
  const Edit edits[] = {
      {2, 0x1603, 0, 12},  // EQ low gain
      {2, 0x1C06, 0, 1},   // IFX2 on
      {3, 0x403, 0, 30},   // LFO 1 frequency of oscillator 1
      {3, 0x202, 0, 45},   // common LFO frequency
      {3, 0x30C, 0, 1},    // row 3 on
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(testing::Message() << std::hex << e.id);
    CHfcControl* control = page.GetControlById(e.id, e.secondId);
    ASSERT_NE(control, nullptr);
    // Marks the start of this edit, so changes received for an earlier one cannot satisfy the
    // search below.
    Bench().Mark();
    page.OnHfcCtrlIntValueChanged(control, e.value);
    Bench().Idle();
    EXPECT_EQ(page.GetParamValue(eMode(e.mode), e.id), e.value);
    bool sent = false;
    // Other changes may arrive along with the edit; one with the right id and value is enough.
    for (const auto& change : Bench().ReceivedSinceMark()) sent |= change.id == e.id && change.value == e.value;
    EXPECT_TRUE(sent);
    EXPECT_EQ(control->GetIntValue(), e.value);
  }
}

TEST_F(PlayPage, APressOnAMultiStatePictureWritesNothingButACheckBoxStillToggles) {
  ProgPlayLayer& page = Open({{0x400, 3}, {0x700, 1}, {0x800, 2}, {0x300, 1}});
  struct Picture {
    int id, secondId, value;
  };
  // A value of -1 means the test sets no starting value for that picture, so just the absence of a
  // change is checked. The others are first confirmed to hold their set value.
  const Picture pictures[] = {{0x400, 1, 3}, {0x200, 0, -1}, {0x700, 0, 1}, {0x800, 0, 2}};
  for (const Picture& p : pictures) {
    SCOPED_TRACE(testing::Message() << std::hex << p.id);
    CHfcControl* control = page.GetControlById(p.id, p.secondId);
    ASSERT_NE(control, nullptr);
    const int before = page.GetParamValue(kEdit, p.id);
    if (p.value >= 0) {
      ASSERT_EQ(before, p.value);
    }
    int x = 0, y = 0;
    PageBench::CentreOf(control, &x, &y);
    Bench().Mark();
    Bench().Press(x, y);
    Bench().Idle();
    Bench().Release(x, y);
    Bench().Idle();
    // The model, the synthesizer and the picture are checked separately, since a press could alter
    // the displayed state without writing a parameter.
    EXPECT_EQ(page.GetParamValue(kEdit, p.id), before);
    EXPECT_EQ(Bench().ReceivedSinceMark().size(), 0u);
    EXPECT_EQ(control->GetIntValue(), before);
  }
  // The counterpart to the pictures: the same press and release takes this box from 1 to 0, which
  // proves that simulated presses reach the page's controls.
  CHfcControl* check = page.GetControlById(0x300, 0);
  ASSERT_NE(check, nullptr);
  int x = 0, y = 0;
  PageBench::CentreOf(check, &x, &y);
  Bench().Press(x, y);
  Bench().Idle();
  Bench().Release(x, y);
  Bench().Idle();
  EXPECT_EQ(page.GetParamValue(kEdit, 0x300), 0);
}

TEST_F(PlayPage, EveryPanelMapsToItsEditPageAndTheLFOAndEffectPanelsByPosition) {
  ProgPlayLayer& page = Open();
  struct Case {
    int x, y;
    bool found;
    int page, subTab;
  };
  // Panel edges are inclusive: the first panel starts at (8, 5) and measures 71 by 30, so (79, 35)
  // still hits it. The LFO panels change sub-tab between x offsets 51 and 52. In the effect box
  // the results fit rows 14 high: offset 68 lies in row 4 and gives sub-tab 2 + 4 = 6, while 69 to
  // 72 give page 8's sub-tab 0. Page 9 begins at 73, and 87 is one row further.
  const Case cases[] = {
      {8, 5, true, 1, 0},      // the oscillator mode panel's corner
      {79, 35, true, 1, 0},    // its far corner, edges included
      {80, 36, false, 0, 0},   // between panels
      {20, 60, true, 2, 5},    // pitch EG
      {20, 100, true, 1, 1},   // drum track
      {81, 6, true, 2, 0},     // OSC1 row 1
      {198, 111, true, 2, 2},  // OSC2 row 4's far corner
      {250, 40, true, 3, 0},   // filter 1
      {250, 100, true, 3, 4},  // filter 2
      {300, 30, true, 3, 3},   // filter EG 1
      {300, 90, true, 3, 7},   // filter EG 2
      {380, 30, true, 4, 2},   // amp EG 1
      {380, 90, true, 4, 5},   // amp EG 2
      {440 + 51, 30, true, 5, 0}, {440 + 52, 30, true, 5, 1}, {440 + 51, 90, true, 5, 2},
      {440 + 52, 90, true, 5, 3}, {560, 30, true, 5, 4},  // common LFO
      {620, 30, true, 4, 6},                              // EQ
      {560, 110, true, 7, 0},                             // Plexa GE
      {700, 6 + 0, true, 8, 2},   {700, 6 + 14, true, 8, 3},  {700, 6 + 68, true, 8, 6},
      {700, 6 + 69, true, 8, 0},  {700, 6 + 72, true, 8, 0},  {700, 6 + 73, true, 9, 1},
      {700, 6 + 87, true, 9, 2},  {700, 6 + 98, true, 9, 2},  {700, 6 + 99, true, 9, 0},
      {700, 6 + 104, true, 9, 0}, {700, 6 + 105, true, 9, 3}, {793, 128, true, 9, 3},  // the effect box's far corner
      {794, 128, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    // Starting from -1, which no case expects, exposes a hit that leaves an output unwritten.
    int target = -1, subTab = -1;
    EXPECT_EQ(page.FindClickTarget(c.x, c.y, &target, &subTab), c.found);
    // On a miss the outputs are not compared, so the zeros in those rows are mere fillers.
    if (!c.found) continue;
    EXPECT_EQ(target, c.page);
    EXPECT_EQ(subTab, c.subTab);
  }
}

}  // namespace
}  // namespace Z6200::test
