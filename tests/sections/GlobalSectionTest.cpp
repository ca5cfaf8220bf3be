// The global section: what a reinitialisation pushes to the link and the host (and in which order),
// the two settings with change rules, and which rows the editor may edit.

#include <gtest/gtest.h>

#include <vector>

#include "FakeSectionHost.h"
#include "FakeSoundSection.h"
#include "ProcessState.h"
#include "SectionSandbox.h"
#include "sections/GlobalSection.h"
#include "sections/RTCSection.h"

namespace Z6200 {
namespace {

using test::CFakeSectionHost;
using test::CFakeSoundSection;

// Drives one global section over a byte image and reads its effects back from the fakes: the
// host's call log, the dispatcher's posted events and the recorded MIDI parameter changes. Tests
// write image bytes directly or go through PutParamI and OnRcvMIDIParam, then compare the
// recordings. Id turns ids with the top bit set into the signed ints the section takes.
constexpr int Id(std::uint32_t id) { return int(id); }

class GlobalSectionTest : public ::testing::Test {
protected:
  // The two sections refer to each other, so the recorders are cleared only after both Init calls;
  // whatever setup logged or posted stays out of the lists a test compares.
  void SetUp() override {
    test::ResetProcessState();
    m_rtc.Init(&m_host, &m_prog, nullptr, &m_combi, nullptr, &m_multi, &m_global);
    m_global.Init(&m_host, &m_rtc, nullptr, &m_prog, nullptr, &m_combi, nullptr, &m_multi, m_image.data());
    m_host.m_log.Clear();
    m_host.m_dispatch.Clear();
  }

  // EXPECT_TRUE and not ASSERT_TRUE, whose bare return does not compile in a function that returns
  // a value.
  std::uint32_t Flags(int id) {
    PARAMDESC desc{};
    EXPECT_TRUE(m_global.GetParamDesc(id, &desc)) << std::hex << id;
    return desc.flags;
  }

  // Declared ahead of the sections that work on it, so it is destroyed after them.
  std::vector<std::uint8_t> m_image = test::MakeGlobalSideImage();
  CFakeSectionHost m_host;
  CFakeSoundSection m_prog, m_combi, m_multi;
  CRTCSectionImpl m_rtc;
  CGlobalSectionImpl m_global;
};

TEST_F(GlobalSectionTest, ReinitialisationPushesSettingsLinkBeforeHost) {
  // 3 << 1 | 1 << 4 is 0x16: the clock source sits from bit 1 up and the bank map in bit 4, which
  // gives the logged values 3 and 1.
  m_image[27396] = std::uint8_t(3 << 1 | 1 << 4);  // FireWire clock, bank map GM(2)
  // Only the low four bits count: 0x13 reads as channel 3, where clamping would give 15.
  m_image[27394] = 0x13;                           // a channel byte past 15
  // Clamped, not masked: 200 becomes 127, while 200 & 127 would be 72.
  m_image[15372] = 200;                            // a stored set number past the last set

  m_global.OnReinitialized(nullptr);

  EXPECT_EQ(m_host.m_log.Entries(), (std::vector<std::string>{"host.SetExtCtlState 3", "host.SetBankMap 1",
                                                              "link.SetGlobalChannel 3", "host.SetGlobalChannel 3"}));
  EXPECT_EQ(m_global.GetExtControls()->GetCurSel(), 127u);
  // Global first, then the real-time controls, then the external-control member (reinitialised,
  // then selected).
  std::vector<IAsyncDispatchHandler*> order;
  for (const auto& e : m_host.m_dispatch.Posted()) {
    EXPECT_EQ(e.id, kSectionEventReinitialized);
    order.push_back(e.handler);
  }
  // A cross-cast to the handler base; were it null, the comparison below would fail.
  auto* ext = dynamic_cast<IAsyncDispatchHandler*>(m_global.GetExtControls());
  EXPECT_EQ(order, (std::vector<IAsyncDispatchHandler*>{&m_global, &m_rtc, ext, ext}));
}

TEST_F(GlobalSectionTest, OnlyClockSourceAndBankMapReachTheHostWhenChanged) {
  struct Case {
    int id;
    int value;
    bool received;
    std::vector<std::string> log;
  };
  // The cases share one section without a reset, so every value differs from the one put before it
  // on the same row.
  const Case cases[] = {
      {Id(0x80000403), 2, false, {"host.SetExtCtlState 2"}},
      {Id(0x80000200), 1, false, {"host.SetBankMap 1"}},
      {Id(0x80000403), 4, true, {"host.SetExtCtlState 4"}},
      {Id(0x80000200), 0, true, {"host.SetBankMap 0"}},
      {Id(0x80000402), 1, false, {}},  // another bit of the same byte
  };
  for (const Case& c : cases) {
    m_host.m_log.Clear();
    if (c.received) {
      PARAMDESC desc{};
      ASSERT_TRUE(m_global.GetParamDesc(c.id, &desc));
      m_global.OnRcvMIDIParam(c.id, c.value, eChgSourceRemote);
    } else {
      m_global.PutParamI(c.id, c.value);
    }
    EXPECT_EQ(m_host.m_log.Entries(), c.log) << std::hex << c.id;
    // The change event is posted on both paths, even for the row that makes no host call.
    EXPECT_EQ(m_host.m_dispatch.PostedFor(&m_global).back(), std::make_pair(kSectionEventParamChanged, long(c.id)));
  }
}

TEST_F(GlobalSectionTest, EditableRowsFollowOptionBoardAndHost) {
  struct Case {
    int id;
    bool fireWire;
    bool standAlone;
    std::uint32_t expected;  // flag bits 0-2
  };
  // Neighbouring ids pin the edges: 0x907 needs the board and 0x908 does not; 0x8100017F is open
  // and 0x81000180 hidden.
  const Case cases[] = {
      {0x800, false, false, kParamFlagsLocked},
      {0x907, false, false, kParamFlagsLocked},
      {0x908, false, false, 0},
      {0x800, true, false, 0},
      {0x907, true, false, 0},
      {Id(0x80000402), false, false, 0},
      {Id(0x80000402), false, true, kParamFlagDisabled},
      {Id(0x80000400), true, false, kParamFlagDisabled},
      {Id(0x80000104), true, false, kParamFlagDisabled},
      {Id(0x80000406), true, false, kParamFlagDisabled},
      {Id(0x81000180), true, false, kParamFlagHidden},
      {Id(0x81000183), true, false, kParamFlagHidden},
      {Id(0x8100017F), true, false, 0},
  };
  // Board and host state change without a reinitialisation, so flags must be worked out on each
  // description request.
  for (const Case& c : cases) {
    m_host.m_midi.m_fireWire = c.fireWire;
    m_host.m_standAlone = c.standAlone;
    EXPECT_EQ(Flags(c.id) & 7u, c.expected) << std::hex << c.id << " fw " << c.fireWire << " sa " << c.standAlone;
  }
}

TEST_F(GlobalSectionTest, GlobalChannelReachesLinkOnlyThroughReinitialisation) {
  m_image[27394] = 4;
  // The channel row is disabled: the put returns 0, neither the requested 9 nor the stored 4.
  EXPECT_EQ(m_global.PutParamI(Id(0x80000400), 9), 0);
  EXPECT_EQ(m_image[27394], 4);
  EXPECT_TRUE(m_host.m_log.Entries().empty());
}

TEST_F(GlobalSectionTest, OptionBoardRowsAreSentWithSectionByteSix) {
  m_global.PutParamI(0x800, 17);
  m_global.PutParamI(Id(0x81000000), 5);  // a user-scale row: travels only inside a dump
  EXPECT_EQ(m_host.m_midi.ParamChanges(), (std::vector<test::SParamChange>{{6, 0x800, 17}}));
}

}  // namespace
}  // namespace Z6200
