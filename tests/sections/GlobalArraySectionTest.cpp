// The external-control and formant-motion sections: clamped selections, rows that address the
// selected item, the stored current set kept apart from the selection, and the formant motions'
// dependence on the Tessel board.

#include <gtest/gtest.h>

#include <vector>

#include "FakeSectionHost.h"
#include "ProcessState.h"
#include "SectionSandbox.h"
#include "model/tables/InitImages.h"
#include "sections/FormantMotionSection.h"
#include "sections/GlobalSection.h"

namespace Z6200 {
namespace {

using test::CFakeSectionHost;

class GlobalArraySectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::ResetProcessState();
    m_global.Init(&m_host, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, m_image.data());
    m_motions.Init(&m_host, m_image.data() + CFormantMotionSectionImpl::kImageOffset, &m_global);
  }

  IGlobalArraySection& Ext() { return *m_global.GetExtControls(); }

  std::vector<std::uint8_t> m_image = test::MakeGlobalSideImage();
  CFakeSectionHost m_host;
  CGlobalSectionImpl m_global;
  CFormantMotionSectionImpl m_motions;
};

TEST_F(GlobalArraySectionTest, SelectionsClampUnsigned) {
  struct Case {
    unsigned item;
    unsigned sub;
    unsigned extItem;
    unsigned motionItem;
  };
  const Case cases[] = {{300, 5, 127, 15}, {unsigned(-1), 0, 127, 15}, {7, 9, 7, 7}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Ext().Select(c.item, c.sub), MakeSelection(c.extItem, 0));
    EXPECT_EQ(m_motions.Select(c.item, c.sub), MakeSelection(c.motionItem, 0));
    EXPECT_EQ(m_motions.PutCurSel(c.item), MakeSelection(c.motionItem, 0));
  }
  EXPECT_EQ(m_host.m_dispatch.PostedFor(&m_motions).back(), std::make_pair(kSectionEventReinitialized, 0L));
  EXPECT_EQ(Ext().GetNames()->GetCount(), 128u);
  EXPECT_EQ(m_motions.GetNames()->GetCount(), 16u);
}

TEST_F(GlobalArraySectionTest, ExternalControlRowsAddressSelectedSetAndStoredNumber) {
  Ext().Select(5, 0);
  Ext().PutParamI(10, 3);  // the first MIDI channel of a set, at set offset 24
  EXPECT_EQ(m_image[12 + 120 * 5 + 24], 3);

  Ext().PutParamI(0, 42);  // the stored current-set number in the global data
  EXPECT_EQ(m_image[15372], 42);
  EXPECT_EQ(Ext().GetParamI(0), 42);
  EXPECT_EQ(Ext().GetCurSel(), 5u);  // the selection follows only on reinitialisation
  m_global.OnReinitialized(nullptr);
  EXPECT_EQ(Ext().GetCurSel(), 42u);

  // Sets travel inside the global dump only.
  EXPECT_TRUE(m_host.m_midi.ParamChanges().empty());
}

TEST_F(GlobalArraySectionTest, FormantMotionNeedsTheTesselBoard) {
  std::uint8_t* motion3 = m_image.data() + CFormantMotionSectionImpl::kImageOffset + 12288 * 3;
  motion3[24] = 0;
  motion3[25] = 0;
  motion3[26] = 0x0B;
  motion3[27] = 0xB8;  // 3,000
  m_motions.Select(3, 0);

  m_host.m_midi.m_tessel = 1;
  EXPECT_EQ(m_motions.GetCurrentDataSize(), 187u);
  EXPECT_EQ(m_motions.GetCurrentData(), motion3 + 28);
  PARAMDESC desc{};
  ASSERT_TRUE(m_motions.GetParamDesc(int(0xFFFF0002u), &desc));
  EXPECT_EQ(desc.flags & kParamFlagsLocked, 0u);
  EXPECT_EQ(m_motions.PutParamI(int(0xFFFF0002u), 750), 750);

  m_host.m_midi.m_tessel = 0;
  EXPECT_EQ(m_motions.GetCurrentDataSize(), 0u);
  EXPECT_EQ(m_motions.GetCurrentData(), INITCHUNK_FMOTION + 28);
  for (unsigned i = 0; i < m_motions.GetParamCount(); ++i) {
    ASSERT_TRUE(m_motions.GetParamDescByIndex(i, &desc));
    EXPECT_EQ(desc.flags & kParamFlagsLocked, kParamFlagsLocked) << i;
  }
  EXPECT_EQ(m_motions.PutParamI(int(0xFFFF0002u), 10), 0);
}

}  // namespace
}  // namespace Z6200
