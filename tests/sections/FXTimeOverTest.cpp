// The "Time Over" indicators of the tempo-synchronised delays: a delay's length in samples at
// 48 kHz against its type's limit, from the delay's own tempo or the sound's, written without
// sending whenever one of the delay's parameters changes.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "FakeSectionHost.h"
#include "ProcessState.h"
#include "model/tables/EffectDirectory.h"
#include "sections/FXSection.h"

namespace Z6200 {
namespace {

using test::CFakeSectionHost;

constexpr int kIdBase = 0x4B00;  // combination play, insert effect 1

TEST(FXTimeOverRule, LengthIsComparedStrictlyWithTheLimit) {
  // 120.00 BPM, 1/4 notes: 500 ms a note, 24,000 samples.
  struct Case {
    int limit, tempo, bpm, note, times, adjust;
    bool over;
  };
  const Case cases[] = {
      {24000, 12000, 3999, 6, 1, 0, false},  // exactly at the limit
      {23999, 12000, 3999, 6, 1, 0, true},
      {23999, 24000, 12000, 6, 1, 0, true},   // a BPM of its own wins over the sound's tempo
      {23999, 12000, 24000, 6, 1, 0, false},  // 240 BPM: half as long
      {23999, 6000, 3999, 6, 1, 0, true},     // "MIDI" follows the sound's tempo
      {47999, 6000, 3999, 6, 1, 0, true},
      {48000, 6000, 3999, 6, 1, 0, false},
      {48000, 12000, 4000, 6, 1, 0, true},     // 40.00 BPM as such, whatever the sound's tempo
      {24001, 12000, 12000, 6, 1, 1, true},    // +0.01 %: 24,000 + 2 (2.4 truncated)
      {24000, 12000, 12000, 6, 1, -1, false},  // -0.01 %: 24,000 - 2
      {23997, 12000, 12000, 6, 1, -1, true},
      {23400, 12000, 12000, 6, 1, -250, false},  // -2.5 %: 23,400
      {23399, 12000, 12000, 6, 1, -250, true},
      // Whole notes, 32 of them at 40 BPM: 192,000 ms; +2.5 % gives 9,446,400 samples. The
      // adjustment's product passes 2^31 on the way.
      {9300000, 12000, 4000, 9, 32, 250, true},
      {9446400, 12000, 4000, 9, 32, 250, false},
      {8985599, 12000, 4000, 9, 32, -250, true},
      {8985600, 12000, 4000, 9, 32, -250, false},
      // The other note values: 1/32 ... 1/2 at 120 BPM, one note each.
      {2975, 12000, 12000, 0, 1, 0, true},  // 62 ms
      {2976, 12000, 12000, 0, 1, 0, false},
      {3983, 12000, 12000, 1, 1, 0, true},  // 83 ms
      {3984, 12000, 12000, 1, 1, 0, false},
      {47999, 12000, 12000, 8, 1, 0, true},  // 1,000 ms
      {48000, 12000, 12000, 8, 1, 0, false},
      // Example of the L/C/R delay at 120 BPM: 32 quarter notes are 16,000 ms.
      {0x3FFFF, 12000, 3999, 6, 32, 0, true},
      {0x3FFFF, 12000, 3999, 6, 5, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CFXSectionImpl::timeoverhelper(c.limit, c.tempo, c.bpm, c.note, c.times, c.adjust), c.over)
        << "limit " << c.limit << " tempo " << c.tempo << " bpm " << c.bpm << " note " << c.note << " times " << c.times
        << " adjust " << c.adjust;
  }
}

TEST(FXTimeOverRule, ATempoOfZeroIsNeverOver) { EXPECT_FALSE(CFXSectionImpl::timeoverhelper(0, 0, 3999, 9, 32, 0)); }

// The delays of each type as the effect pages show them: tempo, note, count and adjust ids, and
// the indicator each delay lights.
struct SDelay {
  int bpm, note, times, adjust, indicator;
};
struct SType {
  unsigned type;
  int limit;
  std::vector<SDelay> delays;
  std::vector<int> triggers;
};

const std::vector<SType>& Types() {
  static const std::vector<SType> types = {
      {51, 0x3E000, {{15, 16, 17, -1, 18}}, {15, 16, 17}},
      {64, 0x3FFFF, {{0, 2, 3, -1, 11}, {0, 5, 6, -1, 11}, {0, 8, 9, -1, 11}}, {0, 2, 3, 5, 6, 8, 9}},
      {65, 0x1FFFF, {{0, 2, 3, 4, 5}, {0, 6, 7, 8, 9}}, {0, 2, 3, 4, 6, 7, 8}},
      {66, 0x1FFFF, {{17, 18, 20, -1, 0}, {17, 19, 21, -1, 1}}, {17, 18, 19, 20, 21}},
      {67, 0x1DE3F, {{26, 27, 29, -1, 12}, {26, 28, 30, -1, 13}}, {26, 27, 28, 29, 30}},
      {68, 0x1FFFF, {{23, 24, 26, -1, 0}, {23, 25, 27, -1, 1}}, {23, 24, 25, 26, 27}},
      {69, 0x3FE1F, {{1, 2, 3, -1, 30}}, {1, 2, 3}},
      {117, 0x1FFFF, {{22, 23, 24, -1, 31}, {22, 25, 26, -1, 32}}, {22, 23, 24, 25, 26}},
      {125, 0x1FFFF, {{15, 16, 17, -1, 24}, {15, 18, 19, -1, 25}}, {15, 16, 17, 18, 19}},
      {132, 0x1FFFF, {{15, 16, 17, -1, 24}, {15, 18, 19, -1, 25}}, {15, 16, 17, 18, 19}},
      {138, 0x1FFFF, {{14, 15, 16, -1, 23}, {14, 17, 18, -1, 24}}, {14, 15, 16, 17, 18}},
      {143, 0x1FFFF, {{23, 24, 25, -1, 32}, {23, 26, 27, -1, 33}}, {23, 24, 25, 26, 27}},
      {147, 0x1FFFF, {{17, 18, 19, -1, 26}, {17, 20, 21, -1, 27}}, {17, 18, 19, 20, 21}},
      {150, 0x1FFFF, {{17, 18, 19, -1, 26}, {17, 20, 21, -1, 27}}, {17, 18, 19, 20, 21}},
      {152, 0x1FFFF, {{15, 16, 17, -1, 24}, {15, 18, 19, -1, 25}}, {15, 16, 17, 18, 19}},
      {153,
       0x1FFFF,
       {{10, 11, 12, -1, 27}, {10, 13, 14, -1, 28}, {18, 19, 20, -1, 30}, {18, 21, 22, -1, 31}},
       {10, 11, 12, 13, 14, 18, 19, 20, 21, 22}},
      {163, 0x3E000, {{18, 19, 21, -1, 9}, {18, 20, 22, -1, 10}}, {18, 19, 20, 21, 22}},
      {167, 0x7FA32, {{12, 13, 14, -1, 16}}, {12, 13, 14}},
      {168, 0x7FFFF, {{0, 2, 3, -1, 11}, {0, 5, 6, -1, 11}, {0, 8, 9, -1, 11}}, {0, 2, 3, 5, 6, 8, 9}},
      {169, 0x3FFFF, {{0, 2, 3, 4, 5}, {0, 6, 7, 8, 9}}, {0, 2, 3, 4, 6, 7, 8}},
  };
  return types;
}

class FXTimeOverSectionTest : public ::testing::Test {
protected:
  void SetUp() override { test::ResetProcessState(); }

  void Bind(unsigned type) {
    std::memcpy(m_block.data(), EffectInitBlock(type), m_block.size());
    m_fx.Init(&m_host, type, eModeCombiPlay, kIdBase, m_block.data());
  }
  void Edit(int param, int value) { m_fx.PutParamIEx(kIdBase | param, value, kPutNotify, eChgSourceEditor); }
  int Get(int param) const { return m_fx.GetParamI(kIdBase | param); }
  // Writes the indicators as a dump would, so that a recomputation shows.
  void Scramble(const SType& t, int value) {
    for (const SDelay& d : t.delays) m_fx.PutParamIEx(kIdBase | d.indicator, value, kPutForce, eChgSourceEditor);
  }

  // Every delay short (one 1/32 note at 300 BPM, no adjustment), so nothing is over.
  void AllShort(const SType& t) {
    for (const SDelay& d : t.delays) {
      Edit(d.bpm, 30000);
      Edit(d.note, 0);
      Edit(d.times, 1);
      if (d.adjust >= 0) Edit(d.adjust, 0);
    }
  }

  CFakeSectionHost m_host;
  std::array<std::uint8_t, 64> m_block{};
  CFXSectionImpl m_fx;
};

TEST_F(FXTimeOverSectionTest, EachDelayLightsItsOwnIndicator) {
  for (const SType& t : Types()) {
    Bind(t.type);
    for (const SDelay& longOne : t.delays) {
      AllShort(t);
      for (const SDelay& d : t.delays) ASSERT_EQ(Get(d.indicator), 0) << "type " << t.type;
      // Whole notes (or the longest the row allows), 32 of them at 40 BPM: far over any limit.
      Edit(longOne.bpm, 4000);
      Edit(longOne.note, 9);
      Edit(longOne.times, 32);
      for (const SDelay& d : t.delays) {
        // Delays sharing the tempo stay short: one 1/32 note at 40 BPM is 187 ms.
        const bool lit = d.indicator == longOne.indicator;
        EXPECT_EQ(Get(d.indicator), lit ? 1 : 0)
            << "type " << t.type << " long delay note id " << longOne.note << " indicator " << d.indicator;
      }
    }
  }
}

TEST_F(FXTimeOverSectionTest, TriggersRecomputeAndNothingElseDoes) {
  for (const SType& t : Types()) {
    Bind(t.type);
    AllShort(t);
    for (int trigger : t.triggers) {
      Scramble(t, 1);
      Edit(trigger, Get(trigger));
      for (const SDelay& d : t.delays) EXPECT_EQ(Get(d.indicator), 0) << "type " << t.type << " trigger " << trigger;
    }
    for (int p = 0; p < 64; ++p) {
      if (std::find(t.triggers.begin(), t.triggers.end(), p) != t.triggers.end()) continue;
      if (m_fx.GetIndexByParamID(kIdBase | p) == kNoIndex) continue;
      Scramble(t, 1);
      m_fx.PutParamIEx(kIdBase | p, Get(p), kPutNotify | kPutForce, eChgSourceEditor);
      for (const SDelay& d : t.delays) {
        EXPECT_EQ(Get(d.indicator), 1) << "type " << t.type << " parameter " << p << " is no trigger";
      }
    }
  }
}

TEST_F(FXTimeOverSectionTest, IndicatorsAreShownDisabledWrittenNotifiedAndNeverSent) {
  for (const SType& t : Types()) {
    Bind(t.type);
    for (const SDelay& d : t.delays) {
      PARAMDESC desc{};
      ASSERT_TRUE(m_fx.GetParamDesc(kIdBase | d.indicator, &desc)) << "type " << t.type;
      EXPECT_TRUE(desc.flags & kParamFlagDisabled) << "type " << t.type << " indicator " << d.indicator;
      EXPECT_STREQ(desc.name, "Time Over?>") << "type " << t.type;
    }
    // An edit is refused; the page cannot change it.
    EXPECT_EQ(m_fx.PutParamI(kIdBase | t.delays[0].indicator, 1), 0);
    AllShort(t);
    m_host.m_dispatch.Clear();
    m_host.m_midi.ClearSent();
    const SDelay& d = t.delays.back();
    Edit(d.bpm, 4000);
    Edit(d.note, 9);
    Edit(d.times, 32);
    EXPECT_EQ(Get(d.indicator), 1);
    EXPECT_STREQ(m_fx.GetParamS(kIdBase | d.indicator).c_str(), "OVER!");
    // Only the three edits would have been sent; they were made without the send flag.
    EXPECT_TRUE(m_host.m_midi.ParamChanges().empty()) << "type " << t.type;
    const auto posted = m_host.m_dispatch.PostedFor(&m_fx);
    EXPECT_NE(std::find(posted.begin(), posted.end(), std::pair<long, long>{3, kIdBase | d.indicator}), posted.end())
        << "type " << t.type;
  }
}

// A recomputation that finds an indicator right leaves it: a reinitialisation (a mode switch re-entering the same
// mode) writes nothing and posts no change, which the host would take for an edit.
TEST_F(FXTimeOverSectionTest, AnIndicatorFoundRightIsNotWrittenAgain) {
  for (unsigned type : {64u, 65u}) {
    const auto& types = Types();
    const auto t = std::find_if(types.begin(), types.end(), [&](const SType& s) { return s.type == type; });
    ASSERT_NE(t, types.end());
    Bind(type);
    AllShort(*t);
    Scramble(*t, 1);
    m_fx.OnReinitialized(nullptr);
    for (const SDelay& d : t->delays) ASSERT_EQ(Get(d.indicator), 0) << "type " << type;
    m_host.m_dispatch.Clear();
    m_fx.OnReinitialized(nullptr);
    const auto posted = m_host.m_dispatch.PostedFor(&m_fx);
    EXPECT_EQ(posted, (std::vector<std::pair<long, long>>{{kSectionEventReinitialized, 0}})) << "type " << type;
  }
}

TEST_F(FXTimeOverSectionTest, SentEditsSendOnlyTheEditedParameter) {
  Bind(64);
  m_host.m_midi.ClearSent();
  m_fx.PutParamI(kIdBase | 3, 32);
  const auto sent = m_host.m_midi.ParamChanges();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, kIdBase | 3);
}

TEST_F(FXTimeOverSectionTest, FollowsTheSoundsTempoOnlyInMIDIMode) {
  Bind(64);
  // 32 quarter notes: at 120 BPM 16,000 ms (over), at 300 BPM 6,400 ms (over too); 5 quarter
  // notes: 2,500 ms at 120 BPM (under), at 40 BPM 7,500 ms (over).
  Edit(2, 6);
  Edit(5, 0);
  Edit(8, 0);
  Edit(6, 1);
  Edit(9, 1);
  m_host.m_tempo = 12000;
  Edit(0, 3999);
  Edit(3, 5);
  EXPECT_EQ(Get(11), 0);
  m_host.m_tempo = 4000;
  Edit(3, 5);
  EXPECT_EQ(Get(11), 1) << "MIDI: the sound's tempo";
  Edit(0, 12000);
  EXPECT_EQ(Get(11), 0) << "its own 120 BPM";
  m_host.m_tempo = 30000;
  Edit(0, 4000);
  EXPECT_EQ(Get(11), 1) << "its own 40 BPM";
}

TEST_F(FXTimeOverSectionTest, ReceivedChangesRunTheRule) {
  Bind(66);
  m_fx.OnRcvMIDIParam(kIdBase | 17, 4000, eChgSourceRemote);
  m_fx.OnRcvMIDIParam(kIdBase | 18, 9, eChgSourceRemote);
  m_fx.OnRcvMIDIParam(kIdBase | 20, 32, eChgSourceRemote);
  EXPECT_EQ(Get(0), 1);
  // A received indicator is dropped like any change to a disabled row.
  m_fx.OnRcvMIDIParam(kIdBase | 0, 0, eChgSourceRemote);
  EXPECT_EQ(Get(0), 1);
}

}  // namespace
}  // namespace Z6200
