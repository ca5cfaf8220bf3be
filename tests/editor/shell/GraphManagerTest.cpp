// The graph managers on the received image: proxy bars bound to program, combination and drum-kit
// parameters carry the model into the graphs, and an envelope drag writes its point back.

#include "SynthPageFixture.h"
#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/controls/CXBCtrlFxRoutingGraph.h"
#include "editor/controls/CXBCtrlKeyTrkGraph.h"
#include "editor/controls/CXBCtrlVeloZoneGraph.h"
#include "editor/controls/CXBCtrlXYSetupGraph.h"
#include "editor/shell/EnvelopeGraphManager.h"
#include "editor/shell/FxRoutingGraphManager.h"
#include "editor/shell/KeyTrkGraphManager.h"
#include "editor/shell/VeloZoneGraphManager.h"
#include "editor/shell/XYSetupGraphManager.h"

namespace Z6200::test {
namespace {

constexpr int kAmp = 0x0D00, kPitch = 0x100;

class GraphManagers : public SynthPageTest {
protected:
  void SetUp() override {
    SynthPageTest::SetUp();
    page->Show(false);
  }
  // An envelope graph of the factory's kind with a manager over the ids, as the program pages build them.
  CXBCtrlEnvelopeGraph* Envelope(int kind, const int (&levels)[6], const int (&times)[6]) {
    CXBCtrlEnvelopeGraph* graph = Add(factory.CreateEnvelopeGraph(10, 10, kind, 75000 + kind));
    page->AddEnvelopeGraphManager(new EnvelopeGraphManager(page.get(), graph, levels, times));
    return graph;
  }
  void Put(eMode mode, int id, int value) {
    page->PutParamValue(mode, id, value);
    // The idle lets the written value reach the graph, so a test can read the graph as soon as Put
    // returns.
    Idle();
  }
  static tagEnvelopeValue Point(CXBCtrlEnvelopeGraph* graph, int index) {
    tagEnvelopeValue point;
    // The ASSERT macros of gtest need a function returning void, so a failure here is recorded
    // without stopping the test.
    EXPECT_TRUE(graph->GetEnvelopeValue(&point, index));
    return point;
  }
};

TEST_F(GraphManagers, ProxyBarsAreHiddenZeroSizedBarsKeyedByParameterAndSlot) {
  // The position in an array is the envelope point, and -1 means the point has no parameter for
  // that value. Point 3 therefore takes its level from kAmp + 6 and its time from kAmp + 5.
  const int levels[6] = {kAmp, kAmp + 2, kAmp + 4, kAmp + 6, -1, -1};
  const int times[6] = {-1, kAmp + 1, kAmp + 3, kAmp + 5, -1, kAmp + 7};
  Envelope(2, levels, times);
  // The second id tells the slot: entry 3 of levels is found under 613 and entry 5 of times under
  // 625. Both ids must match, so kAmp + 7 under 620 gives null.
  CHfcControl* sustain = page->GetControlById(kAmp + 6, 613);
  ASSERT_NE(sustain, nullptr);
  EXPECT_TRUE(sustain->IsEnabled());
  EXPECT_EQ(sustain->GetWidth(), 0);
  EXPECT_GE(sustain->GetControlRect().top, 1000);
  EXPECT_EQ(sustain->GetMaxIntValue(), 99) << "the parameter's own range replaced the provisional one";
  EXPECT_EQ(page->GetParameterIdByControl(sustain).paramId, kAmp + 6);
  EXPECT_NE(page->GetControlById(kAmp + 7, 625), nullptr);
  EXPECT_EQ(page->GetControlById(kAmp + 7, 620), nullptr);
}

TEST_F(GraphManagers, EnvelopeLevelsAndTimesOnTheDoubledScaleBothWays) {
  const int ampLevels[6] = {kAmp, kAmp + 2, kAmp + 4, kAmp + 6, -1, -1};
  const int ampTimes[6] = {-1, kAmp + 1, kAmp + 3, kAmp + 5, -1, kAmp + 7};
  CXBCtrlEnvelopeGraph* amp = Envelope(2, ampLevels, ampTimes);
  // The sustain level moves points 3 and 4; 99 is the graph's 198; times double.
  Put(eMode(3), kAmp + 6, 99);
  // Point 4 has no level parameter of its own and follows point 3, so one write moves both to 2 *
  // 99 = 198.
  EXPECT_EQ(Point(amp, 3).level, 198);
  EXPECT_EQ(Point(amp, 4).level, 198);
  Put(eMode(3), kAmp + 5, 40);
  EXPECT_EQ(Point(amp, 3).time, 80);

  // A drag writes the level, then the time, each sent; 197 halves down to 98.
  const std::size_t before = Received().size();
  // The fields are point, level and time. Integer halving turns 197 into 98 and 51 into 25, the
  // values expected both in the model and in what was sent.
  tagEnvelopeValue drag{3, 197, 51};
  page->OnHfcCtrlPtrValueChanged(amp, &drag);
  EXPECT_EQ(page->GetParamValue(eMode(3), kAmp + 6), 98);
  EXPECT_EQ(page->GetParamValue(eMode(3), kAmp + 5), 25);
  const auto sent = Received();
  ASSERT_EQ(sent.size(), before + 2);
  EXPECT_EQ(sent[before].value, 98);
  EXPECT_EQ(sent[before + 1].value, 25);
  Idle();
  // The odd step is lost on the way back: 98 doubles to 196, not the dragged 197.
  EXPECT_EQ(Point(amp, 3).level, 196);

  // Signed levels: -99 is the graph's 0 and +99 its 198; a drag to 0 writes -99.
  const int pitchLevels[6] = {kPitch, kPitch + 2, kPitch + 4, -1, -1, kPitch + 7};
  const int pitchTimes[6] = {-1, kPitch + 1, kPitch + 3, kPitch + 5, -1, kPitch + 6};
  CXBCtrlEnvelopeGraph* pitch = Envelope(0, pitchLevels, pitchTimes);
  Put(eMode(3), kPitch, -99);
  // A signed level is shifted by 99 instead of doubled: -99 + 99 = 0 here, and 99 + 99 = 198 for
  // point 1 below.
  EXPECT_EQ(Point(pitch, 0).level, 0);
  Put(eMode(3), kPitch + 2, 99);
  EXPECT_EQ(Point(pitch, 1).level, 198);
  // Passing the point's present time back leaves the level as the one thing the drag asks to
  // change.
  tagEnvelopeValue toBottom{1, 0, Point(pitch, 1).time};
  page->OnHfcCtrlPtrValueChanged(pitch, &toBottom);
  EXPECT_EQ(page->GetParamValue(eMode(3), kPitch + 2), -99);
  // A record beyond the points writes nothing.
  tagEnvelopeValue outside{9, 10, 10};
  const std::size_t count = Received().size();
  // The id arrays have six entries, so index 9 has no parameter behind it and the count of sent
  // messages stays the same.
  page->OnHfcCtrlPtrValueChanged(pitch, &outside);
  EXPECT_EQ(Received().size(), count);
}

TEST_F(GraphManagers, ASinglePeakEnvelopeKeepsItsPeakAndMirrorsItsSustainForward) {
  // Only point 2 has a level parameter. Point 3 copies it, and point 1, the peak, has a time but
  // no level.
  const int levels[6] = {-1, -1, kAmp + 2, -1, -1, -1};
  const int times[6] = {-1, kAmp, kAmp + 1, -1, kAmp + 3, -1};
  CXBCtrlEnvelopeGraph* tessel = Envelope(3, levels, times);
  Put(eMode(3), kAmp + 2, 50);
  EXPECT_EQ(Point(tessel, 2).level, 100);
  EXPECT_EQ(Point(tessel, 3).level, 100);
  // The peak stands at the graph's maximum, 254, above the 198 that a full level of 99 reaches
  // when doubled.
  EXPECT_EQ(Point(tessel, 1).level, tessel->GetMaxIntValue());
  Put(eMode(3), kAmp, 7);
  EXPECT_EQ(Point(tessel, 1).time, 14);
  EXPECT_EQ(Point(tessel, 1).level, 254) << "pinned on every call";
}

TEST_F(GraphManagers, KeyTrackAndRoutingFollowTheProgramAndWriteBackTheirPoint) {
  // Entries with the same index in keys and ramps belong to one point, so the edit of point 2
  // below writes 0x105 and 0x107.
  const int keys[3] = {0x101, 0x103, 0x105};
  const int ramps[4] = {0x102, 0x104, 0x107, -1};
  const int extra[1] = {0};
  CXBCtrlKeyTrkGraph* keyTrk = Add(factory.CreateKeyTrkGraph(10, 120, 75011, 75011));
  page->AddKeyTrkGraphManager(new KeyTrkGraphManager(page.get(), keyTrk, keys, ramps, extra));
  Put(eMode(3), 0x103, 64);
  Put(eMode(3), 0x104, -30);
  tagKeyTrkValue point;
  ASSERT_TRUE(keyTrk->GetKeyTrkValue(&point, 1));
  EXPECT_EQ(point.key, 64);
  // Neither value is scaled here, unlike the envelope's: the signed -30 arrives as it is.
  EXPECT_EQ(point.intensity, -30);
  tagKeyTrkValue edit{2, 77, 12, 0};
  page->OnHfcCtrlPtrValueChanged(keyTrk, &edit);
  EXPECT_EQ(page->GetParamValue(eMode(3), 0x105), 77);
  EXPECT_EQ(page->GetParamValue(eMode(3), 0x107), 12);

  // Routing: list 1 feeds field 2 of each slot; list 11 shows -1 while its bar is disabled.
  const int list1[5] = {0x101, -1, -1, -1, -1};
  const int list11[2] = {0x1600, -1};  // read-only in a PCM program, so its bar is disabled
  // Lists are numbered from 1, so list 11 sits at index 10. A null pointer marks a list without
  // parameters.
  const int* lists[15] = {list1,   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, list11,  nullptr, nullptr, nullptr, nullptr};
  CXBCtrlFxRoutingGraph* routing = Add(factory.CreateFxRoutingGraph(10, 200, 300, 0, 75100));
  ASSERT_NE(routing, nullptr);
  auto* manager = new FxRoutingGraphManager(page.get(), routing, lists);
  page->AddFxRoutingGraphManager(manager);
  Put(eMode(3), 0x101, 64);
  tagFxRoutingValue slot;
  ASSERT_TRUE(routing->GetFxRoutingValue(&slot, 0));
  // Slot 0 reads entry 0 of list 1. The same 0x101 is also the first key of the key-track graph,
  // so one parameter serves two managers on this page.
  EXPECT_EQ(slot.effectType, 64);
  CHfcControl* disabled = page->GetControlById(0x1600, 100);
  ASSERT_NE(disabled, nullptr);
  EXPECT_FALSE(disabled->IsEnabled());
  EXPECT_EQ(slot.destinations[0], -1);
  tagFxRoutingValue record{};
  record.index = 0;
  record.effectType = 21;
  page->OnHfcCtrlPtrValueChanged(routing, &record);
  EXPECT_EQ(page->GetParamValue(eMode(3), 0x101), 21);
}

TEST_F(GraphManagers, XYAxesFollowTheCombinationAndVelocityZonesTheDrumKitByLowByte) {
  page->SetTargetMode(eMode(0));
  const int none[1] = {-1};
  const int axes[2] = {0x301, 0x303};
  CXBCtrlXYSetupGraph* xy = Add(factory.CreateXYSetupGraph(10, 10, 75520));
  page->AddXYSetupGraphManager(new XYSetupGraphManager(page.get(), xy, none, none, axes, none));
  Put(eMode(0), 0x303, 90);
  tagXYSetupValue axis;
  ASSERT_TRUE(xy->GetXYSetupValue(&axis, 1));
  // 0x303 is entry 1 of axes, so its value appears on axis 1, unscaled.
  EXPECT_EQ(axis.cell, 90);
  tagXYSetupValue edit{0, 0, -1, 33, 0};
  page->OnHfcCtrlPtrValueChanged(xy, &edit);
  EXPECT_EQ(page->GetParamValue(eMode(0), 0x301), 33);

  // On a drum-kit page the zone lists hold low bytes: 0x1E is found as the first entry of list 2.
  page->SetTargetMode(eMode(8));
  const int list1[4] = {-1, -1, -1, -1}, list2[3] = {0x1E, 0x32, 0x46}, three[3] = {-1, -1, -1};
  CXBCtrlVeloZoneGraph* zones = Add(factory.CreateVeloZoneGraph(10, 120, 75266));
  auto* manager = new VeloZoneGraphManager(page.get(), zones, list1, list2, three, three, none, none, none);
  page->AddVeloZoneGraphManager(manager);
  Put(eMode(8), 0x32, 70);
  tagVeloZoneValue zone;
  ASSERT_TRUE(zones->GetVeloZoneValue(&zone, 1));
  EXPECT_EQ(zone.lowerBound, 70);
  CHfcControl* bar = page->GetControlById(0x1E, 1620);
  ASSERT_NE(bar, nullptr);
  bar->SetIntValue(55, false);
  // Called by hand, ParamToControl takes the bar's present 55 into the graph. In mode 8 just the
  // low byte counts: 0x011E & 0xFF = 0x1E, the first entry of list 2, so zone 0 changes.
  EXPECT_TRUE(manager->ParamToControl(bar, 0x011E, eMode(8)));
  ASSERT_TRUE(zones->GetVeloZoneValue(&zone, 0));
  EXPECT_EQ(zone.lowerBound, 55);
  // In mode 0 the whole 0x011E is compared with 0x1E and does not match, so the manager reports
  // the parameter as not its own.
  EXPECT_FALSE(manager->ParamToControl(bar, 0x011E, eMode(0))) << "whole ids elsewhere";
  tagVeloZoneValue edit2{};
  edit2.index = 2;
  edit2.lowerBound = 99;
  // Zone 2 is entry 2 of list 2, so its lower bound of 99 is written to 0x46.
  page->OnHfcCtrlPtrValueChanged(zones, &edit2);
  EXPECT_EQ(page->GetParamValue(eMode(8), 0x46), 99);
}

}  // namespace
}  // namespace Z6200::test
