// The Tessel EG and LFO page on a Tessel program from the simulated synthesizer: its controls and
// bindings, the envelope graphs both ways, and the LFO controls that their waveform and tempo sync
// turn off.

#include <algorithm>
#include <list>
#include <string>

#include "BindingAudit.h"
#include "TesselPageFixture.h"
#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/pages/tessel/TesselProgEGLFOLayer.h"
#include "editor/shell/XEControlContainer.h"

namespace Z6200::test {
namespace {

using Page = TesselProgEGLFOLayer;

// Every id of one envelope, its base 0x2D00, 0x2E00 or 0x2F00.
std::vector<int> EGIds(int base) {
  std::vector<int> ids;
  for (int k = 0; k < 8; ++k) ids.push_back(base + k);
  return ids;
}

class TesselEGLFOPage : public TesselPageFixture {
protected:
  Page& Open(std::map<int, int> changes = {}) {
    std::map<int, int> values{{0x2D00, 10}, {0x2D01, 20}, {0x2D02, 30}, {0x2D03, 40}, {0x2E00, 11}, {0x2E01, 21},
                              {0x2E02, 31}, {0x2E03, 41}, {0x3000, 0},  {0x3005, 0},  {0x3100, 0},  {0x3105, 0}};
    for (const auto& [id, value] : changes) values[id] = value;
    return OpenTessel<Page>(values);
  }
  CXBCtrlEnvelopeGraph* Graph(int n) { return dynamic_cast<CXBCtrlEnvelopeGraph*>(Control(Page::kGraphId + n)); }
  tagEnvelopeValue Point(int n, int index) {
    tagEnvelopeValue value{};
    CXBCtrlEnvelopeGraph* graph = Graph(n);
    EXPECT_TRUE(graph && graph->GetEnvelopeValue(&value, index));
    return value;
  }
};

TEST_F(TesselEGLFOPage, ControlsSitInTheirBoxesAndEveryBindingResolves) {
  Page& page = Open();
  // Lists, bars and check boxes at their box's corner plus their offset; a text field's own
  // rectangle lies 2 pixels inside its skin.
  ExpectPlaces({{0x2D04, 236, 50},
                {0x2D02, 238, 70},
                {0x2D00, 238, 88},
                {0x2D01, 238, 106},
                {0x2D03, 238, 124},
                {0x2D05, 519, 52},
                {0x2D07, 519, 70},
                {0x2D06, 519, 88},
                {0x2F05, 519, 298},
                {0x2F07, 519, 316},
                {0x2F06, 519, 334},
                {0x2E04, 236, 173},
                {0x3000, 694, 50},
                {0x3004, 694, 68},
                {0x3002, 694, 86},
                {0x3001, 694, 104},
                {0x3003, 694, 122},
                {0x3005, 584, 166},
                {0x3006, 694, 184}});
  // The envelope graphs in a column, one per box.
  for (int n = 0; n < 3; ++n) {
    CHfcControl* graph = Control(Page::kGraphId + n);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetControlRect().top - Control(0x2D04 + 0x100 * n)->GetControlRect().top, 5 - 2) << n;
    EXPECT_LE(graph->GetControlRect().left, 16);
  }
  // LFO2's controls stand where LFO1's do, one box lower, each on the id 0x100 above.
  for (int id = 0x3000; id <= 0x3006; ++id) {
    const tagHfcRect& one = Control(id)->GetControlRect();
    const tagHfcRect& two = Control(id + 0x100)->GetControlRect();
    EXPECT_EQ(two.left, one.left) << std::hex << id;
    EXPECT_EQ(two.top, one.top + 184) << std::hex << id;
  }
  // Ten groups; the LFO column ends where the title image does; the graphs belong to none.
  ASSERT_EQ(page.GetContainerCount(), 10);
  const XEControlContainer* lfo = page.GetContainerByIndex(9);
  EXPECT_EQ(lfo->x, 574);
  EXPECT_EQ(lfo->x + lfo->width, 804);
  for (int i = 0; i < page.GetContainerCount(); ++i)
    for (CHfcControl* control : page.GetContainerByIndex(i)->controls)
      EXPECT_LT(control->GetControlId(), Page::kGraphId) << i;

  BindingAudit audit{{Page::kGraphId, Page::kGraphId + 1, Page::kGraphId + 2}};
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  EXPECT_EQ(menu.size(), 18u);
}

TEST_F(TesselEGLFOPage, EditsReachTheProgramAndTheSynthesizer) {
  Open();
  struct Case {
    int id, value;
  };
  for (const Case& c : {Case{0x2D04, 3}, Case{0x2E03, 99}, Case{0x2F06, -12}, Case{0x3101, 20}, Case{0x3003, 2}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id);
    Bench().Mark();
    Edit(c.id, c.value);
    EXPECT_EQ(Value(c.id), c.value);
    EXPECT_EQ(ReceivedValues(c.id), std::vector<int>{c.value});
  }
}

TEST_F(TesselEGLFOPage, AReceivedSustainLevelMovesPointsTwoAndThreeAndThePeakStaysOnTop) {
  Open();
  FromSynth(0x2D02, 50);
  EXPECT_EQ(Point(0, 2).level, 100);
  EXPECT_EQ(Point(0, 3).level, 100);
  EXPECT_EQ(Point(0, 1).level, Graph(0)->GetMaxIntValue());
  EXPECT_EQ(Point(1, 2).level, 62) << "EG2 keeps its own sustain";
  FromSynth(0x2F00, 7);
  EXPECT_EQ(Point(2, 1).time, 14);
}

TEST_F(TesselEGLFOPage, ADragWritesThePointsBoundValuesAndNothingElse) {
  Page& page = Open();
  struct Drag {
    int index, level, time;
    std::vector<std::pair<int, int>> written;  // {id, value}
  };
  const Drag drags[] = {
      {2, 80, 60, {{0x2E02, 40}, {0x2E01, 30}}},  // decay time and sustain level
      {1, 254, 50, {{0x2E00, 25}}},               // attack time only
      {4, 0, 90, {{0x2E03, 45}}},                 // release time
      {0, 10, 10, {}},                            // no bound property
      {5, 10, 10, {}},
  };
  for (const Drag& d : drags) {
    SCOPED_TRACE(d.index);
    Bench().Mark();
    tagEnvelopeValue value;
    value.index = d.index;
    value.level = d.level;
    value.time = d.time;
    page.OnHfcCtrlPtrValueChanged(Graph(1), &value);
    Bench().Idle();
    std::vector<std::pair<int, int>> written;
    for (const auto& change : Bench().ReceivedSinceMark()) written.emplace_back(change.id, change.value);
    std::sort(written.begin(), written.end());
    std::vector<std::pair<int, int>> expected = d.written;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
    for (const auto& [id, v] : d.written) EXPECT_EQ(Value(id), v) << std::hex << id;
  }
}

TEST_F(TesselEGLFOPage, WaveformAndTempoSyncTurnTheirOwnLFOsControlsOffAndNoEnvelopeControl) {
  Open();
  const auto lfo = [&](int base, bool frequency, bool phase, bool baseNote) {
    EXPECT_EQ(Enabled(base + 4), frequency) << std::hex << base;
    EXPECT_EQ(Enabled(base + 2), phase) << std::hex << base;
    EXPECT_EQ(Enabled(base + 6), baseNote) << std::hex << base;
  };
  lfo(0x3000, true, true, false);
  lfo(0x3100, true, true, false);
  Edit(0x3005, 1);
  lfo(0x3000, false, true, true);
  lfo(0x3100, true, true, false);
  Edit(0x3005, 0);
  lfo(0x3000, true, true, false);
  Edit(0x3100, 3);  // S&H
  lfo(0x3100, true, false, false);
  lfo(0x3000, true, true, false);
  FromSynth(0x3105, 1);
  lfo(0x3100, false, false, true);
  Edit(0x3100, 2);
  lfo(0x3100, false, true, true);
  for (int base : {0x2D00, 0x2E00, 0x2F00})
    for (int id : EGIds(base)) EXPECT_TRUE(Enabled(id)) << std::hex << id;
}

}  // namespace
}  // namespace Z6200::test
