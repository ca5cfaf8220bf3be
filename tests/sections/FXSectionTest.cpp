// An effect slot serves the table of its type over the slot's block, under the owner's ids and
// section byte, and keeps the equaliser's band names, the reverse-time range and the "Time Over"
// indicators in step with the parameters they follow.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "FakeSectionHost.h"
#include "ProcessState.h"
#include "model/tables/EffectDirectory.h"
#include "model/tables/InitImages.h"
#include "sections/FXSection.h"

namespace Z6200 {
namespace {

using test::CFakeSectionHost;
using test::SParamChange;

// The low byte is zero, so a parameter number can simply be or-ed in: parameter 8 has the id
// 0x1D08.
constexpr int kIdBase = 0x1D00;  // program play, insert effect 1

// The slot works directly on m_block, which the fixture owns. m_host and m_block are declared
// before m_fx, so they are destroyed after it and outlive its pointers to them.
class FXSectionTest : public ::testing::Test {
protected:
  void SetUp() override { test::ResetProcessState(); }

  // Binds the slot to a fresh block holding the type's initial values.
  void Bind(unsigned type, eMode owner = eModeProgPlay, int idBase = kIdBase) {
    // Loops bind several types in one test, so each call overwrites the previous type's bytes. The
    // two clears come after Init, so a test sees just the events and messages its own steps cause.
    std::memcpy(m_block.data(), EffectInitBlock(type), m_block.size());
    m_fx.Init(&m_host, type, owner, idBase, m_block.data());
    m_host.m_dispatch.Clear();
    m_host.m_midi.ClearSent();
  }

  // Sets a parameter as an edit on the page would, without sending.
  void Edit(int param, int value) { m_fx.PutParamIEx(kIdBase | param, value, kPutNotify, eChgSourceEditor); }
  // Edit and Get build ids from kIdBase. A test that binds under another base has to pass full ids
  // to m_fx itself.
  int Get(int param) const { return m_fx.GetParamI(kIdBase | param); }

  // Events are pairs of a number and an argument: {1, 0} for a reinitialisation, {3, id} for a
  // changed value.
  std::vector<std::pair<long, long>> Posted() const { return m_host.m_dispatch.PostedFor(&m_fx); }

  CFakeSectionHost m_host;
  std::array<std::uint8_t, 64> m_block{};
  CFXSectionImpl m_fx;
};

// Layout rows are kept in table order as -1, so the result also shows how many there are.
std::vector<int> RowIds(const ISection& section) {
  std::vector<int> ids;
  for (unsigned i = 0; i < section.GetParamCount(); ++i) ids.push_back(section.GetParamIDByIndex(i));
  return ids;
}

TEST_F(FXSectionTest, TypesAboveTheLastAreTakenAsTheLast) {
  // 171 is the first number past the end, and 0xFFFFFFFF would turn into -1 if the limit were
  // tested on a signed value.
  for (unsigned type : {171u, 172u, 1000u, 0xFFFFFFFFu}) {
    Bind(type);
    EXPECT_EQ(m_fx.GetFXType(), 170u) << type;
    EXPECT_EQ(m_fx.GetParamCount(), TABLEARRAY_FX[170].count) << type;
    // Retyping is a second way in besides Init and has to apply the same limit.
    m_fx.InitFXType(type);
    EXPECT_EQ(m_fx.GetFXType(), 170u) << type;
  }
  Bind(0);
  EXPECT_EQ(RowIds(m_fx), (std::vector<int>{-1, -1})) << "no effect: two layout rows only";
}

TEST_F(FXSectionTest, RetypingKeepsIdsSectionAndBlockAndNotifiesNothing) {
  Bind(0, eModeMulti, 0x8A00);
  m_fx.InitFXType(64);
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(m_fx.GetParamCount(), TABLEARRAY_FX[64].count);
  PARAMDESC desc{};
  ASSERT_TRUE(m_fx.GetParamDesc(0x8A00 | 3, &desc));
  // Compares addresses, not contents: the new type's rows must still point into the caller's
  // block.
  EXPECT_EQ(desc.data, m_block.data());
  // The init values are now those of type 64.
  EXPECT_EQ(desc.value, static_cast<const IAccessorI*>(desc.accessor)->Get(VINITCHUNK_FX + 64 * 64, desc.offset));
  // The leading 4 in the expected message is the owner given to Bind, as a number; retyping must
  // not reset it.
  m_fx.PutParamI(0x8A00 | 3, 7);
  EXPECT_EQ(m_host.m_midi.ParamChanges(), (std::vector<SParamChange>{{4, 0x8A03, 7}}));
}

TEST_F(FXSectionTest, InitialValuesComeFromTheTypesInitBlock) {
  // Every stored row of a few types starts from the block of its type (type n at byte 64 n).
  for (unsigned type : {1u, 7u, 62u, 65u, 153u, 170u}) {
    Bind(type);
    // Type 7, for example, starts at byte 448.
    const std::uint8_t* init = VINITCHUNK_FX + 64 * type;
    for (unsigned i = 0; i < m_fx.GetParamCount(); ++i) {
      PARAMDESC desc{};
      ASSERT_TRUE(m_fx.GetParamDescByIndex(i, &desc));
      // Layout rows and rows without an accessor hold nothing to compare, and rows with a ptype
      // below 5 must be gone before the cast to IAccessorI.
      if (desc.id == -1 || desc.accessor == nullptr || desc.ptype < 5) continue;
      EXPECT_EQ(desc.value, static_cast<const IAccessorI*>(desc.accessor)->Get(init, desc.offset))
          << "type " << type << " id " << desc.id;
      EXPECT_EQ(desc.id & ~0xFF, kIdBase) << "type " << type;
    }
  }
}

TEST_F(FXSectionTest, ChangesTravelUnderTheOwnersSectionByteAndIds) {
  struct Case {
    eMode owner;
    int idBase;
  };
  for (const Case& c : {Case{eModeProgPlay, 0x2600}, Case{eModeCombiPlay, 0x4B00}, Case{eModeMulti, 0x8D00}}) {
    Bind(1, c.owner, c.idBase);
    const int id = c.idBase | 1;
    // The message is compared with the value the put returns, so the check also holds if a row's
    // range limits the 3.
    const int stored = m_fx.PutParamI(id, 3);
    EXPECT_EQ(m_host.m_midi.ParamChanges(), (std::vector<SParamChange>{{unsigned(c.owner), id, stored}}));
    EXPECT_EQ(Posted(), (std::vector<std::pair<long, long>>{{3, id}}));
    PARAMDESC desc{};
    ASSERT_TRUE(m_fx.GetParamDesc(id, &desc));
    m_fx.OnRcvMIDIParam(id, desc.minValue, eChgSourceRemote);
    EXPECT_EQ(m_fx.GetParamI(id), desc.minValue);
    // Were the edited value already the minimum, the check above would pass even if the received
    // change had been ignored.
    EXPECT_NE(stored, desc.minValue);
    EXPECT_EQ(m_host.m_midi.ParamChanges().size(), 1u) << "received changes are not sent back";
  }
}

TEST_F(FXSectionTest, EqualiserBandNamesFollowTheType) {
  Bind(7);
  // Band n is parameter n + 1, because the bands start at parameter 2: band 7 is parameter 8.
  auto bandName = [&](int band) {
    PARAMDESC desc{};
    EXPECT_TRUE(m_fx.GetParamDesc(kIdBase | (band + 1), &desc));
    return std::string(desc.name);
  };
  struct Case {
    int type;
    const char* band1;
    const char* band7;
  };
  const Case cases[] = {{0, "80Hz", "16kHz"}, {1, "120Hz", "18kHz"}, {6, "80Hz", "630Hz"},
                        {8, "800Hz", "4kHz"}, {10, "5kHz", "18kHz"}, {11, "1kHz", "16kHz"}};
  for (const Case& c : cases) {
    Edit(0, c.type);
    EXPECT_EQ(bandName(1), c.band1) << "type " << c.type;
    EXPECT_EQ(bandName(7), c.band7) << "type " << c.type;
  }
  Edit(0, 2);
  EXPECT_EQ(bandName(4), "1.2kHz");
  // The type field holds 0-15; a raw value that names no type reads as the first type.
  m_fx.OnRcvMIDIParam(kIdBase, 15, eChgSourceRemote);
  EXPECT_EQ(bandName(1), "80Hz");
  EXPECT_EQ(bandName(6), "6.3kHz");

  m_host.m_dispatch.Clear();
  Edit(0, 3);
  EXPECT_EQ(Posted(), (std::vector<std::pair<long, long>>{{3, kIdBase}, {1, 0}})) << "pages re-read the names";
  m_host.m_dispatch.Clear();
  // Parameter 2 is the row of band 1. Its value renames nothing, so its own event must be the only
  // one.
  Edit(2, 5);
  EXPECT_EQ(Posted(), (std::vector<std::pair<long, long>>{{3, kIdBase | 2}}));
}

TEST_F(FXSectionTest, ReverseTimeRangeFollowsTheRecordingMode) {
  Bind(62);
  auto maxOfReverseTime = [&] {
    PARAMDESC desc{};
    EXPECT_TRUE(m_fx.GetParamDesc(kIdBase | 8, &desc));
    return desc.maxValue;
  };
  Edit(0, 0);
  EXPECT_EQ(maxOfReverseTime(), 354);
  m_fx.PutParamIEx(kIdBase | 8, 354, kPutNotify, eChgSourceEditor);
  EXPECT_EQ(Get(8), 354);
  m_host.m_dispatch.Clear();
  Edit(0, 1);
  // Row 8 gets a range event but no value event: the mode edit does not announce a new reverse
  // time, although the next read gives 222 instead of 354.
  EXPECT_EQ(Posted(), (std::vector<std::pair<long, long>>{{3, kIdBase}, {2, kIdBase | 8}}));
  EXPECT_EQ(maxOfReverseTime(), 222);
  EXPECT_EQ(Get(8), 222) << "reads are clamped to the multi range";
  // Writes are limited as well: 300 is cut to 222. With flags 0 the put asks for neither sending
  // nor notification.
  EXPECT_EQ(m_fx.PutParamIEx(kIdBase | 8, 300, 0, eChgSourceEditor), 222);
  EXPECT_STREQ(m_fx.GetParamS(kIdBase | 8).c_str(), "1320");
}

TEST_F(FXSectionTest, ReinitialisingRecomputesIndicatorsOnlyForTheTwoStereoDelays) {
  struct Case {
    unsigned type;
    int indicator;
    bool recomputed;
  };
  // Types 66 and 169 have indicators too, but a reinitialisation leaves theirs as loaded.
  for (const Case& c : {Case{64, 11, true}, Case{65, 5, true}, Case{66, 0, false}, Case{169, 5, false}}) {
    Bind(c.type);
    // Written as a dump would leave it: not what the parameters say.
    const int stale = Get(c.indicator) ^ 1;
    // Indicator rows are disabled and refuse a plain edit, hence kPutForce. Without kPutNotify the
    // write posts nothing, so the first event seen below belongs to OnReinitialized.
    m_fx.PutParamIEx(kIdBase | c.indicator, stale, kPutForce, eChgSourceEditor);
    m_fx.OnReinitialized(nullptr);
    // If the indicator first read 0, stale is 1: type 64 must return to 0, while type 66 must keep
    // the 1.
    EXPECT_EQ(Get(c.indicator), c.recomputed ? stale ^ 1 : stale) << "type " << c.type;
    const auto posted = Posted();
    ASSERT_FALSE(posted.empty());
    // Only the front is compared, since a corrected indicator may post its own change after the
    // reinitialisation.
    EXPECT_EQ(posted.front(), (std::pair<long, long>{1, 0})) << "type " << c.type;
    EXPECT_TRUE(m_host.m_midi.ParamChanges().empty()) << "indicators are never sent";
  }
}

TEST_F(FXSectionTest, RawPutReinitialises) {
  Bind(64);
  std::array<std::uint8_t, 64> block{};
  std::memcpy(block.data(), EffectInitBlock(64), 64);
  // These are the same initial values Bind loaded, so the event must come from the put itself and
  // not from a difference in the bytes.
  m_fx.RawPut(block.data(), 0, 64);
  EXPECT_EQ(Posted().front(), (std::pair<long, long>{1, 0}));
}

}  // namespace
}  // namespace Z6200
