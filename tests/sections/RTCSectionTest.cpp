// The real-time controls: what knob puts send and store, B knobs sharing an assignment, sliders by
// panel mode, received controllers routed to knobs, timbres and tracks, the process-wide mode
// memory, and saving, restoring and resetting the knob state.

#include <gtest/gtest.h>

#include <vector>

#include "FakeSectionHost.h"
#include "FakeSoundSection.h"
#include "ProcessState.h"
#include "sections/RTCSection.h"
#include "sections/RTCTables.h"

namespace Z6200 {
namespace {

using test::CFakeSectionHost;
using test::CFakeSoundSection;
using test::SPut;
using Bytes = std::vector<std::uint8_t>;

class RTCSectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::ResetProcessState();
    m_rtc.Init(&m_host, &m_prog, nullptr, &m_combi, nullptr, &m_multi, &m_global);
    m_host.m_dispatch.Clear();
  }

  std::vector<Bytes> Sent() const {
    std::vector<Bytes> out;
    for (const auto& m : m_host.m_midi.ShortMsgs()) out.push_back(m.bytes);
    return out;
  }

  CFakeSectionHost m_host;
  CFakeSoundSection m_prog, m_combi, m_multi, m_global;
  CRTCSectionImpl m_rtc;
};

TEST_F(RTCSectionTest, KnobAPutSendsControlChangeAndMarksState) {
  Bytes data(17);
  EXPECT_EQ(m_rtc.RawGet(data.data(), 0, 17), 17u);
  EXPECT_EQ(data, (Bytes{1, 64, 64, 64, 64, 64, 64, 64, 64, 0, 0, 0, 0, 0, 0, 0, 0}));
  const RTCSTAT fresh = m_rtc.GetStat();
  EXPECT_EQ(Bytes(fresh.bytes, fresh.bytes + 128), Bytes(128, 64));

  m_host.m_remoteMode = 2;
  EXPECT_EQ(m_rtc.PutParamIEx(0x8002, 100, 3, eChgSourceEditor), 100);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xB0, 0x47, 0x64}}));
  EXPECT_EQ(m_host.m_midi.ShortMsgs()[0].timeUs % 1000, 0);
  EXPECT_EQ(m_rtc.GetStat().bytes[1], 0xE4);
  EXPECT_EQ(m_rtc.GetParamI(0x8002), 100);

  // Without the send flag nothing goes out; the state is marked all the same.
  m_rtc.PutParamIEx(0x8004, 5, 1, eChgSourceEditor);
  EXPECT_EQ(Sent().size(), 1u);
  EXPECT_EQ(m_rtc.GetStat().bytes[3], 0x85);
  // A value past the range is sent and marked as stored, not wrapped.
  m_rtc.PutParamIEx(0x8001, 200, 3, eChgSourceEditor);
  EXPECT_EQ(Sent().back(), (Bytes{0xB0, 74, 127}));
  EXPECT_EQ(m_rtc.GetStat().bytes[0], 0xFF);
  // Placeholders and unknown ids change nothing.
  EXPECT_EQ(m_rtc.PutParamIEx(0x8009, 1, 3, eChgSourceEditor), 0);
  EXPECT_EQ(m_rtc.PutParamIEx(0x7FFF, 1, 3, eChgSourceEditor), 0);
}

TEST_F(RTCSectionTest, KnobBSendsByAssignmentAndLinksSameAssignments) {
  m_host.m_remoteMode = 2;
  m_prog.Set(0x0D, 10);  // B1: CC 11
  m_prog.Set(0x0F, 10);  // B3: CC 11
  m_prog.Set(0x0E, 5);   // B2: master volume
  m_prog.Set(0x10, 0);   // B4: none
  m_rtc.PutParamIEx(0x8005, 20, 2, eChgSourceEditor);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xB0, 0x0B, 0x14}}));
  EXPECT_EQ(m_rtc.GetParamI(0x8007), 20);

  m_rtc.PutParamIEx(0x8006, 90, 2, eChgSourceEditor);
  EXPECT_EQ(m_host.m_midi.MasterVolumes(), (std::vector<unsigned>{90}));
  m_rtc.PutParamIEx(0x8008, 30, 2, eChgSourceEditor);
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(RTCSectionTest, KnobsGoOutOnTheCurrentTracksChannelInMulti) {
  m_host.m_remoteMode = 4;
  m_multi.Set(0x5900, 3);
  m_multi.Set(0x2304 + 0x300, 9);
  m_rtc.PutParamIEx(0x8001, 64, 3, eChgSourceEditor);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xB9, 74, 64}}));
  EXPECT_EQ(m_rtc.GetStat().bytes[3 * 8], 0xC0);
  EXPECT_EQ(m_rtc.GetStat().bytes[0], 64);
}

TEST_F(RTCSectionTest, SlidersFollowThePanelMode) {
  struct Case {
    int mode;
    int panel;
    int slider;  // index 0-7
    CFakeSoundSection* target;
    int id;  // -1: this section's knob
  };
  const Case cases[] = {
      {2, 0, 0, &m_prog, 0x15},
      {2, 0, 2, &m_prog, 0x1A01},
      {2, 1, 1, &m_prog, 0x300},
      {2, 2, 0, nullptr, -1},
      {2, 5, 2, &m_prog, 0x1340 + 8 * 3 + 2},
      {0, 2, 5, &m_combi, 0x4900},
      {0, 3, 3, nullptr, -1},
      {0, 6, 1, &m_combi, 0x1300 + 0x40 + 8 * 2 + 1},
      {4, 2, 0, &m_multi, 0x5300},
      {4, 6, 0, &m_multi, 0xE00 + 0x40 + 8 * 4},
  };
  m_prog.Set(0x1102, 3);
  m_combi.Set(0xD05, 1);
  m_combi.Set(0x1063, 2);
  m_multi.Set(0xC05, 0);
  m_multi.Set(0xC02, 4);
  for (const Case& c : cases) {
    m_host.m_remoteMode = c.mode;
    m_prog.Set(0x11, c.panel);
    m_combi.Set(0x11D, c.panel);
    m_multi.Set(0x1A, c.panel);
    EXPECT_EQ(m_rtc.GetParamI(0x8000), c.panel);
    if (c.target != nullptr) {
      c.target->Set(c.id, 77);
      c.target->ClearPuts();
      EXPECT_EQ(m_rtc.GetParamI(0x8011 + c.slider), 77) << c.mode << "/" << c.panel;
      m_rtc.PutParamIEx(0x8011 + c.slider, 12, 3, eChgSourceEditor);
      EXPECT_EQ(c.target->Puts(), (std::vector<SPut>{{c.id, 12, 3, 0}})) << c.mode << "/" << c.panel;
    } else {
      m_rtc.PutParamIEx(0x8011 + c.slider, 12, 3, eChgSourceEditor);
      EXPECT_EQ(m_rtc.GetParamI(0x8001 + c.slider), 12);
      EXPECT_EQ(m_rtc.GetParamI(0x8011 + c.slider), 12);
    }
  }
  // Global audio inputs when the program follows the global setting.
  m_host.m_remoteMode = 2;
  m_prog.Set(0x11, 1);
  m_prog.Set(0x14, 1);
  m_global.Set(0x600, 55);
  EXPECT_EQ(m_rtc.GetParamI(0x8011 + 2), 55);
  m_global.Set(0x607, 1);
  EXPECT_EQ(m_rtc.GetParamI(0x8019 + 2), 1);
}

TEST_F(RTCSectionTest, PanelModePutGoesToTheSoundAndReinitialises) {
  m_host.m_remoteMode = 0;
  m_rtc.PutParamIEx(0x8000, 2, 3, eChgSourceEditor);
  EXPECT_EQ(m_combi.Puts(), (std::vector<SPut>{{0x11D, 2, 3, 0}}));
  EXPECT_EQ(m_host.m_dispatch.PostedFor(&m_rtc), (std::vector<std::pair<long, long>>{{kSectionEventReinitialized, 0}}));
}

TEST_F(RTCSectionTest, ReceivedControllersReachKnobsOnTheirChannel) {
  m_host.m_remoteMode = 2;
  m_host.m_midi.m_globalChannel = 2;
  m_prog.Set(0x0E, 13);  // B2: CC 74, shared with A1
  m_rtc.OnRcvMIDICC(0xB2, 71, 64, eChgSourceRemote);
  EXPECT_EQ(m_rtc.GetParamI(0x8002), 64);
  m_rtc.OnRcvMIDICC(0xB3, 71, 10, eChgSourceRemote);
  EXPECT_EQ(m_rtc.GetParamI(0x8002), 64);
  m_rtc.OnRcvMIDICC(0xB2, 74, 99, eChgSourceRemote);
  EXPECT_EQ(m_rtc.GetParamI(0x8001), 99);
  EXPECT_EQ(m_rtc.GetParamI(0x8006), 99);
  EXPECT_TRUE(Sent().empty());  // received values are never echoed
  EXPECT_TRUE(m_prog.Puts().empty());

  m_prog.Set(0x0F, 5);  // B3: master volume
  m_rtc.OnRcvMasterVolume(0x7F + 0x100);
  EXPECT_EQ(m_rtc.GetParamI(0x8007), 0x7F);
}

TEST_F(RTCSectionTest, ReceivedControllersReachMultiTracks) {
  m_host.m_remoteMode = 4;
  m_multi.Set(0x5900, 0);
  m_multi.Set(0x2304, 0);  // the current track's channel (knobs)
  for (int n = 0; n < 16; ++n) m_multi.Set(0x2304 + 0x100 * n, n + 1);
  m_multi.Set(0x2603, 1);  // track 3: on, channel 4
  m_multi.Set(0x2703, 2);  // track 4: on, channel 5
  m_multi.Set(0x2604, 5);  // track 3 on channel 5 as well
  m_multi.Set(0x2803, 0);  // track 5 off
  m_multi.Set(0x2804, 5);
  m_multi.ClearPuts();
  m_rtc.OnRcvMIDICC(0xB5, 10, 0, eChgSourceRemote);
  EXPECT_EQ(m_multi.Puts(), (std::vector<SPut>{{0x2601, 1, 1, 2}, {0x2701, 1, 1, 2}}));

  m_multi.ClearPuts();
  m_multi.m_refusedCC = {7};
  m_rtc.OnRcvMIDICC(0xB5, 7, 90, eChgSourceRemote);  // the tracks refuse it
  m_rtc.OnRcvMIDICC(0xB5, 1, 90, eChgSourceRemote);  // not routed
  m_multi.Set(0x260A, -1);
  m_multi.Set(0x270A, 0);
  m_rtc.OnRcvMIDICC(0xB5, 5, 40, eChgSourceRemote);  // track 3 has portamento off
  EXPECT_EQ(m_multi.Puts(), (std::vector<SPut>{{0x270A, 40, 1, 2}}));
}

TEST_F(RTCSectionTest, ReceivedControllersReachCombinationTimbresAndInsertPans) {
  m_host.m_remoteMode = 0;
  m_host.m_midi.m_globalChannel = 9;
  for (int n = 0; n < 16; ++n) m_combi.Set(0x2404 + 0x100 * n, 15);
  m_combi.Set(0x2403, 1);
  m_combi.Set(0x2404, 16);  // timbre 0 follows the global channel
  m_combi.Set(0x2503, 2);   // timbre 1: status 2 is not enough here
  m_combi.Set(0x2504, 9);
  m_combi.ClearPuts();
  m_rtc.OnRcvMIDICC(0xB9, 10, 30, eChgSourceRemote);
  m_rtc.OnRcvMIDICC(0xB9, 7, 30, eChgSourceRemote);  // volume is not routed in combinations
  EXPECT_EQ(m_combi.Puts(), (std::vector<SPut>{{0x2401, 30, 1, 2}}));

  // Insert-effect pans: 16 = global channel, 17 = any timbre, else the channel itself.
  m_combi.Set(0x4A2F, 16);
  m_combi.Set(0x4A30, 17);
  m_combi.Set(0x4A31, 9);
  m_combi.Set(0x4A32, 3);
  m_combi.Set(0x4A33, 17);
  m_combi.Set(0x2404, 15);  // no timbre on channel 9 any more but timbre 1
  m_combi.ClearPuts();
  m_rtc.OnRcvMIDICC(0xB9, 8, 50, eChgSourceRemote);
  EXPECT_EQ(m_combi.Puts(),
            (std::vector<SPut>{
                {0x4A0A, 50, 0x8001, 5}, {0x4A0B, 50, 0x8001, 5}, {0x4A0C, 50, 0x8001, 5}, {0x4A0E, 50, 0x8001, 5}}));
}

TEST_F(RTCSectionTest, ModeMemoryResetsOnlyWhenTheSoundChanges) {
  struct Step {
    std::uint8_t from;
    std::uint8_t to;
    bool reset;
  };
  const Step steps[] = {
      {0, 1, false},                                             // combination play to edit
      {1, 0, false}, {0, 2, true},                               // combination to program
      {2, 6, false},                                             // into global mode: remembered mode kept
      {6, 3, false},                                             // back to the same sound
      {3, 8, false}, {8, 4, true}, {4, 4, false}, {4, 5, true},  // a remembered mode above 3 counts every change
  };
  for (const Step& s : steps) {
    m_rtc.PutParamIEx(0x8003, 9, 1, eChgSourceEditor);
    SModeChangeInfo info{s.from, s.to};
    m_host.m_remoteMode = 2;
    m_rtc.OnReinitialized(&info);
    EXPECT_EQ(m_rtc.GetStat().bytes[2] == 64, s.reset) << int(s.from) << "->" << int(s.to);
  }
  SModeChangeInfo info{0, 1};
  EXPECT_TRUE(CRTCSectionImpl::CheckModeForReset(nullptr));
  CRTCSectionImpl::ResetRememberedModeForTest();
  EXPECT_FALSE(CRTCSectionImpl::CheckModeForReset(&info));
}

TEST_F(RTCSectionTest, ResetValuesByAssignment) {
  struct Case {
    int assignment;
    int value;
  };
  const Case cases[] = {{7, 127}, {30, 0},   {13, 64},   {5, 127},  {0, 0},  {143, 0}, {-1, 0},
                        {9, 64},  {10, 127}, {121, 127}, {141, 64}, {1, 64}, {142, 64}};
  for (const Case& c : cases) EXPECT_EQ(GetKnobBResetValue(c.assignment), c.value) << c.assignment;

  m_host.m_remoteMode = 2;
  m_prog.Set(0x0D, 7);   // CC 7
  m_prog.Set(0x10, 13);  // CC 74
  m_rtc.PutParamIEx(0x8001, 3, 1, eChgSourceEditor);
  m_rtc.ResetStat(0);
  const RTCSTAT stat = m_rtc.GetStat();
  for (int row = 0; row < 16; ++row) {
    const std::uint8_t* r = stat.bytes + 8 * row;
    EXPECT_EQ(Bytes(r, r + 8), (Bytes{64, 64, 64, 64, 127, 0, 0, 64})) << row;
  }
  m_rtc.ResetRTCKnobBValue(1, 7, 3);
  EXPECT_EQ(m_rtc.GetParamI(0x8006), 127);
}

TEST_F(RTCSectionTest, SaveAndRestoreResendMovedKnobs) {
  m_host.m_remoteMode = 2;
  RTCSTAT saved{};
  for (auto& b : saved.bytes) b = 64;
  saved.bytes[0] = 0x80 | 5;
  saved.bytes[2] = 33;  // not moved: not put
  m_rtc.RestoreStat(saved, 3);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xB0, 74, 5}}));
  RTCSTAT out{};
  EXPECT_TRUE(m_rtc.SaveStat(&out));
  EXPECT_EQ(out.bytes[0], 0x85);
  EXPECT_EQ(out.bytes[2], 33);
}

TEST_F(RTCSectionTest, RestoreInMultiWalksEveryTrack) {
  m_host.m_remoteMode = 4;
  m_multi.Set(0x5900, 2);
  for (int n = 0; n < 16; ++n) m_multi.Set(0x2304 + 0x100 * n, n);
  RTCSTAT saved{};
  for (auto& b : saved.bytes) b = 64;
  saved.bytes[0 * 8 + 0] = 0x85;
  saved.bytes[2 * 8 + 1] = 0x90;
  m_multi.ClearPuts();
  m_rtc.RestoreStat(saved, 3);

  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xB0, 74, 5}, {0xB2, 71, 16}}));
  std::vector<int> tracks;
  for (const SPut& p : m_multi.Puts()) {
    EXPECT_EQ(p.id, 0x5900);
    EXPECT_EQ(p.flags, 0u);
    tracks.push_back(p.value);
  }
  EXPECT_EQ(tracks, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 2}));
  // Only the current track's knob notifies.
  EXPECT_EQ(m_host.m_dispatch.PostedFor(&m_rtc),
            (std::vector<std::pair<long, long>>{{kSectionEventParamChanged, 0x8002}}));
}

}  // namespace
}  // namespace Z6200
