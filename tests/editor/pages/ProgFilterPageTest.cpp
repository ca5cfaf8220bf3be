// The program filter page on the page bench, against a program received from the simulated
// synthesizer: its controls, bindings and forms, its edits, the enabling of filter B and of the
// OSC2 column, the routing diagrams, the key-track rule and its catching up with the model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "BindingAudit.h"
#include "PageBench.h"
#include "editor/shell/CTabControl.h"
#include "editor/controls/CXBCtrlFilterGraph.h"
#include "editor/controls/CXBCtrlKeyTrkGraph.h"
#include "editor/pages/program/ProgFilterLayer.h"
#include "editor/shell/UIFormManager.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/CHfcControl.h"

namespace Z6200::test {
namespace {

// Goes into messages sent from the synthesizer's side. It equals the 3 passed to EnterMode and
// eMode below, but those name the editor's mode, so the two numbers are not interchangeable in
// meaning.
constexpr std::uint8_t kProgramEdit = 3;  // the section byte of the program edit buffer

// Counts the controls synchronised, to see how often the page catches up.
class CountingFilterPage : public ProgFilterLayer {
public:
  using ProgFilterLayer::ProgFilterLayer;
  // Replaces the inherited hook without calling it, so a test that opens this page runs without
  // whatever the base hook does.
  void OnPostSynchronizeControlWithParam(CHfcControl*, ISection*, int) override { ++syncs; }
  int syncs = 0;
};

// Most cases open a page on a prepared program, call Mark, make an edit, and let Idle carry the
// change through. They then compare up to three places: the value in the program, what the
// synthesizer received since the mark, and what the controls show. Each test gets a fresh fixture,
// so program changes carry over only between the steps of one test.
class FilterPage : public ::testing::Test {
protected:
  // A program with both oscillators, serial routings and ordered key-track break points.
  std::map<int, int> Program(std::map<int, int> changes = {}) {
    std::map<int, int> values{{0x0, 1},     {0x700, 1},  {0x1700, 1}, {0x806, 40},  {0x807, 10},
                              {0xB00, 40},  {0xB01, 60}, {0xB02, 80}, {0x1B00, 30}, {0x1B01, 50},
                              {0x1B02, 70}, {0x800, 0},  {0x900, 1},  {0x1800, 2},  {0x1900, 3}};
    // An id already in the defaults is overwritten and a new one is added, so a test names only
    // what differs: {0x700, 0} alone leaves the break points at 40, 60 and 80.
    for (const auto& [id, value] : changes) values[id] = value;
    return values;
  }
  CountingFilterPage& Open(std::map<int, int> changes = {}) {
    Bench().EnterMode(3);
    Bench().PrepareProgram(Program(changes));
    return Bench().Open(new CountingFilterPage(&Bench().Synth()));
  }
  int Value(CTabPageLayer& page, int id) { return page.GetParamValue(eMode(3), id); }
  // A missing control records a failure and also returns false. Without that failure, a test
  // expecting a disabled control would pass when the control does not exist at all.
  bool Enabled(CTabPageLayer& page, int id) {
    CHfcControl* control = page.GetControlById(id, 0);
    EXPECT_NE(control, nullptr) << std::hex << id;
    return control && control->IsEnabled();
  }
  // Keeps repeats and the order of arrival. Comparing the result with a one-element vector
  // therefore proves that the value was sent exactly once, not just that it arrived.
  std::vector<int> ReceivedValues(int id) {
    std::vector<int> values;
    for (const auto& change : Bench().ReceivedSinceMark())
      if (change.id == id) values.push_back(change.value);
    return values;
  }

  // Made on first use: a case may need a bench of its own first (one bench at a time).
  PageBench& Bench() {
    if (!bench) bench = std::make_unique<PageBench>();
    return *bench;
  }

  std::unique_ptr<PageBench> bench;
};

TEST_F(FilterPage, ControlsSitInTheirColumnsAndEveryBindingAndFormItemResolves) {
  ProgFilterLayer& page = Open();
  struct Place {
    int id, x, y;
  };
  // Columns at 6 and 406 (half the 798-pixel panel image, plus one), filter panels at 167 and 567;
  // a graph control reaches 2 pixels beyond its picture, for its focus frame.
  const Place places[] = {
      {0x700, 60, 29},    {0x1700, 460, 29},  {0x19500, 16, 52},  {0x19501, 416, 52},
      {0x800, 219, 16},   {0x900, 219, 74},   {0x1800, 619, 16},  {0x1900, 619, 74},
      {0x19502, 283, 14}, {0x19503, 283, 72}, {0x19504, 683, 14}, {0x19505, 683, 72},
  };
  for (const Place& p : places) {
    CHfcControl* control = page.GetControlById(p.id, 0);
    ASSERT_NE(control, nullptr) << std::hex << p.id;
    EXPECT_EQ(control->GetControlRect().left, p.x) << std::hex << p.id;
    EXPECT_EQ(control->GetControlRect().top, p.y) << std::hex << p.id;
  }
  // The OSC2 filter panel ends where the fixed-coordinate pages end.
  const XEControlContainer* last = page.GetContainerByIndex(page.GetContainerCount() - 1);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->x, 567);
  // With the left edge at 567 this fixes the panel's width at 237. The check relies on the OSC2
  // filter panel being the last container of the page.
  EXPECT_EQ(last->x + last->width, 804);

  BindingAudit audit{{0x19500, 0x19501, 0x19502, 0x19503, 0x19504, 0x19505}};
  // The audit returns its complaints as strings. Comparing with an empty vector, rather than
  // testing for emptiness, makes a failing run print them.
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
  CTabControl* strip = page.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->GetTabPageCount(), 8);
  BindingAudit formAudit{{0x12502, 0x12503}};
  // The counts repeat after four: sub-pages 0 to 3 belong to OSC1 and 4 to 7 are their OSC2
  // counterparts, so a change to one oscillator's form normally needs the same change four places
  // on.
  const int expectedItems[8] = {50, 66, 51, 77, 50, 66, 51, 77};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    CTabPageLayer* sub = strip->GetTabPageLayer(i);
    const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(ProgFilterLayer::kSubPageForms[i]);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->childCount, expectedItems[i]);
    EXPECT_EQ(sub->GetTargetMode(), eMode(3));
    EXPECT_EQ(formAudit.Check(*sub), std::vector<std::string>{});
    EXPECT_EQ(formAudit.CheckForm(*sub, *form), std::vector<std::string>{});
  }
}

TEST_F(FilterPage, AListEditAndAGraphDragChangeTheProgramAndReachTheSynthesizer) {
  ProgFilterLayer& page = Open();
  Bench().Mark();
  // Calls the page's change handler directly, as if the list had reported the new value, so no
  // mouse or popup is involved.
  page.OnHfcCtrlIntValueChanged(page.GetControlById(0x800, 0), 2);
  EXPECT_EQ(Value(page, 0x800), 2);
  EXPECT_EQ(ReceivedValues(0x800), std::vector<int>{2});

  struct Drag {
    int graph, x, y;
    int frequency, resonance, pointY;  // the point keeps the dragged x
  };
  // Frequency is x / 2 in whole numbers, and resonance is y - 99, never below 0. So (101, 130)
  // gives 50 and 31, while y = 60 gives resonance 0 and the point returns to y = 99.
  const Drag drags[] = {
      {0, 101, 130, 50, 31, 130},  // odd x halves down
      {1, 198, 198, 99, 99, 198},  // the far corner
      {2, 40, 60, 20, 0, 99},      // below the floor: resonance 0, the point pinned to the line
      {3, 0, 99, 0, 0, 99},
  };
  for (const Drag& d : drags) {
    SCOPED_TRACE(d.graph);
    // A new mark for each drag keeps the previous graph's messages out of the single-value
    // comparisons below.
    Bench().Mark();
    CXBCtrlFilterGraph* graph = page.GetFilterGraph(d.graph);
    ASSERT_NE(graph, nullptr);
    tagFilterValue value;
    value.index = 0;
    // The vertical position travels in value1 and the horizontal one in value2; swapping them
    // would exchange resonance and frequency.
    value.value1 = d.y;
    value.value2 = d.x;
    page.OnHfcCtrlPtrValueChanged(graph, &value);
    EXPECT_EQ(Value(page, ProgFilterLayer::kFreqIds[d.graph]), d.frequency);
    EXPECT_EQ(Value(page, ProgFilterLayer::kResoIds[d.graph]), d.resonance);
    EXPECT_EQ(ReceivedValues(ProgFilterLayer::kFreqIds[d.graph]), std::vector<int>{d.frequency});
    EXPECT_EQ(ReceivedValues(ProgFilterLayer::kResoIds[d.graph]), std::vector<int>{d.resonance});
    Bench().Idle();
    tagFilterValue shown;
    ASSERT_TRUE(graph->GetFilterValue(&shown, 0));
    EXPECT_EQ(shown.value1, d.pointY);
    // Rebuilding the point from the frequency would turn x = 101 into 2 * 50 = 100. Checking after
    // Idle shows that the page's catching up does not pull the point off the dragged position.
    EXPECT_EQ(shown.value2, d.x);
  }
}

TEST_F(FilterPage, AMouseDragOnFilterGraphAMovesItsPointAndWritesTheFrequency) {
  ProgFilterLayer& page = Open();
  CXBCtrlFilterGraph* graph = page.GetFilterGraph(0);
  ASSERT_NE(graph, nullptr);
  // The point in window coordinates: the picture's corner on the page plus the point's offset.
  const tagHfcPoint point = graph->GetPointPosition(0);
  const int x = PageBench::kPageX + graph->GetParam().x + point.x;
  const int y = PageBench::kPageY + graph->GetParam().y + point.y;
  Bench().Mark();
  Bench().Drag(x, y, x + 30, y);
  Bench().Idle();
  // At two pixels a step, 30 pixels amount to about 15 steps, but only a rise is required, so the
  // test does not depend on the exact pixel where the point is grabbed.
  EXPECT_GT(Value(page, 0x806), 40);
  const std::vector<int> sent = ReceivedValues(0x806);
  ASSERT_FALSE(sent.empty());
  // A drag may send several values on its way; only the last has to agree with the program.
  EXPECT_EQ(sent.back(), Value(page, 0x806));
  EXPECT_EQ(Value(page, 0x807), 10) << "a level drag keeps the resonance";
}

TEST_F(FilterPage, RoutingsWithOneFilterAndASingleOscillatorTurnFilterBAndTheOSC2ColumnOff) {
  struct Case {
    int oscMode, routing1, routing2;
    bool filterB1, osc2, filterB2;
  };
  // Routings 1 and 2 use both filters, 0 and 3 only filter A. OSC2's filter B needs such a routing
  // and oscillator mode 1 together: in {0, 1, 1} its routing would allow it, but the mode turns it
  // off.
  const Case cases[] = {
      {1, 0, 1, false, true, true},   // Single
      {1, 1, 2, true, true, true},    // Serial, Parallel
      {1, 3, 0, false, true, false},  // 24dB(4Pole), Single
      {0, 1, 1, true, false, false},  // one oscillator: OSC2 off whatever its routing
      {2, 2, 2, true, false, false},  // drums
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.oscMode << " " << c.routing1 << " " << c.routing2);
    // The program is in place before the page is built, so these cases check the state a page
    // opens with. Updating a page that is already open is the next test's subject.
    Bench().PrepareProgram(Program({{0x0, c.oscMode}, {0x700, c.routing1}, {0x1700, c.routing2}}));
    Bench().EnterMode(3);
    ProgFilterLayer& page = Bench().Open(new ProgFilterLayer(&Bench().Synth()));
    EXPECT_EQ(Enabled(page, 0x900), c.filterB1);
    EXPECT_EQ(Enabled(page, 0x19503), c.filterB1);
    EXPECT_TRUE(Enabled(page, 0x800));
    EXPECT_TRUE(Enabled(page, 0x19502));
    for (int id : {0x19501, 0x1700, 0x1800, 0x19504}) EXPECT_EQ(Enabled(page, id), c.osc2) << std::hex << id;
    EXPECT_EQ(Enabled(page, 0x1900), c.filterB2);
    EXPECT_EQ(Enabled(page, 0x19505), c.filterB2);
  }
}

TEST_F(FilterPage, ChangingTheRoutingOrTheOscillatorModeUpdatesTheColumnAtOnce) {
  ProgFilterLayer& page = Open();
  EXPECT_TRUE(Enabled(page, 0x900));
  page.OnHfcCtrlIntValueChanged(page.GetControlById(0x700, 0), 3);
  // No Idle comes before this check: an edit through the page's own handler must take effect
  // within the call. The oscillator mode below is written as a parameter instead, and is checked
  // after Idle.
  EXPECT_FALSE(Enabled(page, 0x900));
  page.PutParamValue(eMode(3), 0x0, 0);
  Bench().Idle();
  EXPECT_FALSE(Enabled(page, 0x1700));
  page.PutParamValue(eMode(3), 0x0, 1);
  Bench().Idle();
  EXPECT_TRUE(Enabled(page, 0x1700));
  // OSC2's routing stayed at 1 while its column was off, so its filter B comes back together with
  // the column.
  EXPECT_TRUE(Enabled(page, 0x1900));
}

TEST_F(FilterPage, ARoutingWithOneFilterDisablesFilterBsSubPageControlsButNotTheirLabels) {
  ProgFilterLayer& page = Open();
  // The first sub-page holds OSC1's filters A and B.
  CTabPageLayer* filterB = page.GetSubTabControl()->GetTabPageLayer(0);
  ASSERT_TRUE(filterB->IsShown());
  // Labels are recognised by the control id -1. The cast skips entries of the sub-page that are
  // not CHfcControl objects.
  const auto labelsEnabled = [&] {
    int enabled = 0;
    for (int i = 0; i < filterB->GetControlCount(); ++i) {
      auto* control = dynamic_cast<CHfcControl*>(filterB->GetControl(i));
      if (control && control->GetControlId() == -1 && control->IsEnabled()) ++enabled;
    }
    return enabled;
  };
  const int labels = labelsEnabled();
  EXPECT_GT(labels, 0);
  for (const auto& [routing, enabled] :
       std::vector<std::pair<int, bool>>{{0, false}, {2, true}, {3, false}, {1, true}}) {
    SCOPED_TRACE(routing);
    page.OnHfcCtrlIntValueChanged(page.GetControlById(0x700, 0), routing);
    Bench().Idle();
    for (int id : {0x901, 0x906, 0x907, 0x903}) EXPECT_EQ(Enabled(*filterB, id), enabled) << std::hex << id;
    EXPECT_EQ(labelsEnabled(), labels);
  }
}

// The colour of a pixel channel after drawing `top` over `under` at an opacity.
int Blend(std::uint32_t under, std::uint32_t top, int shift, float alpha) {
  const int u = (under >> shift) & 0xFF, t = (top >> shift) & 0xFF;
  // The difference is signed, so a darker top colour lowers the result. For example, 100 under 200
  // at 0.3 gives 130. The fraction is cut off, not rounded.
  return static_cast<int>(u + (t - u) * alpha);
}

TEST_F(FilterPage, TheOSC2RoutingDiagramIsOpaqueForTwoOscillatorsAndFadedForOne) {
  // What lies under the diagram, from a bench that cannot load it.
  std::vector<std::uint32_t> under;
  const int y = PageBench::kPageY + ProgFilterLayer::kRoutingY + 5;
  const int x0 = PageBench::kPageX + ProgFilterLayer::kRoutingX[1] + 2;
  {
    // The inner block ends this bench's life before Open makes the fixture's own, as only one may
    // exist at a time.
    PageBench hidden({ProgFilterLayer::kRoutingImage});
    hidden.EnterMode(3);
    hidden.PrepareProgram(Program());
    hidden.Open(new ProgFilterLayer(&hidden.Synth()));
    for (int x = x0; x < x0 + 100; ++x) under.push_back(hidden.Pixel(x, y));
  }
  ProgFilterLayer& page = Open();
  std::vector<std::uint32_t> opaque;
  for (int x = x0; x < x0 + 100; ++x) opaque.push_back(Bench().Pixel(x, y));
  // Both oscillators' diagrams show the same routing the same way.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(opaque[i], Bench().Pixel(x0 - 400 + i, y)) << i;
  ASSERT_NE(opaque, under) << "the diagram draws nothing here";

  page.PutParamValue(eMode(3), 0x0, 0);
  Bench().Idle();
  int compared = 0;
  for (int i = 0; i < 100; ++i) {
    // Where the diagram leaves the background unchanged, fading cannot be seen. Such pixels are
    // skipped, and the count checked after the loop ensures that some were really compared.
    if (opaque[i] == under[i]) continue;
    ++compared;
    const std::uint32_t faded = Bench().Pixel(x0 + i, y);
    // Compares the three colour channels and ignores the top byte. The opaque pixel already
    // includes any transparency of the picture itself, so blending it at 0.3 over the background
    // also holds for soft edges. The tolerance of 3 absorbs rounding.
    for (int shift : {0, 8, 16})
      EXPECT_LE(std::abs(static_cast<int>((faded >> shift) & 0xFF) - Blend(under[i], opaque[i], shift, 0.3f)), 3)
          << i << " " << shift;
  }
  EXPECT_GT(compared, 0);
}

TEST_F(FilterPage, ABreakPointReceivedOutOfOrderIsWrittenBackOnceAndAnOrderedOneNot) {
  Open();
  struct Case {
    int id, sent, written;  // written -1: nothing goes back
  };
  // The cases run in order on one program and build on each other. Starting from 40, 60 and 80, a
  // low key of 70 is cut to the centre's 60, then 50 is accepted. A centre of 95 is cut to 80,
  // which then becomes the lower limit for the high key.
  const Case cases[] = {
      {0xB00, 70, 60},   // low above the centre: the centre
      {0xB00, 50, -1},   // ordered
      {0xB01, 95, 80},   // centre above the high key
      {0xB02, 20, 80},   // high below the centre (80 since the case before)
      {0x1B00, 55, 50},  // OSC2's points by their own
      {0x1B01, 60, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id << std::dec << " " << c.sent);
    Bench().Mark();
    // The change comes from the synthesizer, so anything found by ReceivedValues afterwards is the
    // page's own correction going back.
    Bench().SendFromSynth(kProgramEdit, c.id, c.sent);
    Bench().Idle();
    const std::vector<int> back = ReceivedValues(c.id);
    if (c.written < 0) {
      EXPECT_TRUE(back.empty());
      EXPECT_EQ(Value(Bench().Page(), c.id), c.sent);
    } else {
      EXPECT_EQ(back, std::vector<int>{c.written});
      EXPECT_EQ(Value(Bench().Page(), c.id), c.written);
    }
  }
}

TEST_F(FilterPage, TheKeyTrackSubPagesGraphsFollowTheirOwnOscillatorsBreakKeys) {
  ProgFilterLayer& page = Open();
  struct Case {
    int subPage, graphId, lowId;
  };
  for (const Case& c : {Case{1, 0x12502, 0xB00}, Case{5, 0x12503, 0x1B00}}) {
    SCOPED_TRACE(c.subPage);
    CTabPageLayer* sub = page.GetSubTabControl()->GetTabPageLayer(c.subPage);
    auto* graph = dynamic_cast<CXBCtrlKeyTrkGraph*>(sub->GetControlById(c.graphId, 0));
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(sub->GetParameterIdByControl(graph).Counts()) << "the graph itself is bound to nothing";
    // Despite its argument this makes the sub-page visible; hiding is a separate call, Hide.
    // Sub-page 0 is the one shown after opening, so the key-track sub-pages have to be shown
    // first.
    sub->Show(false);
    // Key 20 lies below both centres, 60 for OSC1 and 50 for OSC2, so the ordering rule leaves it
    // alone and the graph must show exactly 20.
    Bench().SendFromSynth(kProgramEdit, c.lowId, 20);
    sub->Idle(16);
    tagKeyTrkValue low;
    ASSERT_TRUE(graph->GetKeyTrkValue(&low, 0));
    EXPECT_EQ(low.key, 20);
  }
}

TEST_F(FilterPage, AProgramReplacedWhileHiddenShowsWhenThePageIsShownAgain) {
  ProgFilterLayer& page = Open();
  CTabPageLayer* basic = page.GetSubTabControl()->GetTabPageLayer(0);
  page.Hide(false);
  Bench().PrepareProgram(Program({{0x806, 77}, {0x807, 5}, {0x700, 0}}));
  page.Show(false);
  Bench().Idle();
  tagFilterValue shown;
  ASSERT_TRUE(page.GetFilterGraph(0)->GetFilterValue(&shown, 0));
  // The reverse of the drag arithmetic: frequency 77 stands at x = 2 * 77 = 154, and resonance 5
  // at y = 99 + 5 = 104.
  EXPECT_EQ(shown.value2, 154);
  EXPECT_EQ(shown.value1, 104);
  EXPECT_FALSE(Enabled(page, 0x900));
  // The sub-page was fetched before the page was hidden, so this checks that the same sub-page
  // object, and not only the main page's graph, picks up the new program.
  CHfcControl* frequency = basic->GetControlById(0x806, 0);
  ASSERT_NE(frequency, nullptr);
  EXPECT_EQ(frequency->GetIntValue(), 77);
}

TEST_F(FilterPage, TwoQueuedReinitialisationsSynchroniseThePageOnce) {
  CountingFilterPage& page = Open();
  ISection* section = page.GetParamSection(eMode(3), 0x806);
  ASSERT_NE(section, nullptr);
  // Opening the page may already have synchronised controls, so the count restarts here.
  page.syncs = 0;
  page.OnSectionReinitialized(section);
  Bench().Idle();
  // One pass synchronises many controls, so the measured count of a single pass serves as the
  // yardstick, not the number 1.
  const int once = page.syncs;
  EXPECT_GT(once, 0);
  page.syncs = 0;
  page.OnSectionReinitialized(section);
  page.OnSectionReinitialized(section);
  Bench().Idle();
  EXPECT_EQ(page.syncs, once);
}

TEST_F(FilterPage, BuildsAndDrawsWithEveryImageHidden) {
  // Uses a bench of its own; the fixture's is never made, because this test does not call Bench().
  PageBench bare(PageBench::kAllImages);
  bare.EnterMode(3);
  ProgFilterLayer& page = bare.Open(new ProgFilterLayer(&bare.Synth()));
  // One oscillator puts the OSC2 column in its faded state, so the drawing below also takes that
  // path without its pictures.
  page.PutParamValue(eMode(3), 0x0, 0);
  page.PutParamValue(eMode(3), 0x700, 2);
  page.SetRedrawFlag(true);
  bare.Idle();
  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  EXPECT_EQ(menu.size(), 18u);
}

}  // namespace
}  // namespace Z6200::test
