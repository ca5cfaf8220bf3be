#pragma once
// A tone-adjust section over one 64-byte block with the combination timbre's table, its program
// edit section a fake whose values the test sets, and helpers that write the block as the
// synthesizer stores it (big-endian), so that each case states the controls it starts from.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "FakeSectionHost.h"
#include "FakeSoundSection.h"
#include "ProcessState.h"
#include "model/tables/Tables.h"
#include "sections/ToneAdjustSection.h"

namespace Z6200::test {

struct SToneAdjustChange {
  int id;
  int newValue;
  int oldValue;
  bool operator==(const SToneAdjustChange&) const = default;
};

class CTestToneAdjustSection : public CToneAdjustSectionImpl {
public:
  static constexpr int kBase = 0x3400;
  int GetToneAdjustSysExPId(int subId) const override { return kBase + subId; }
  ISection* GetProgEditSection() const override { return m_pProgEdit; }
  int GetOSCMode() const override { return m_oscMode; }
  void OnParamChangedForToneAdjust(int id, int newValue, int oldValue, eChgSource source) override {
    m_changes.push_back({id, newValue, oldValue});
    CToneAdjustSectionImpl::OnParamChangedForToneAdjust(id, newValue, oldValue, source);
  }

  ISection* m_pProgEdit = nullptr;
  int m_oscMode = 0;
  std::vector<SToneAdjustChange> m_changes;
};

class ToneAdjustFixture : public ::testing::Test {
protected:
  static constexpr int kBase = CTestToneAdjustSection::kBase;

  void SetUp() override {
    ResetProcessState();
    m_ta.m_pProgEdit = &m_progEdit;
    Bind();
  }

  void Bind() {
    m_ta.Init(&m_host, TABLEDESC_COMBITRKTADJ, eModeCombiPlay, kBase, m_block.data(), unsigned(m_block.size()),
              nullptr);
  }

  static int SwitchAssignId(int k) { return kBase + 3 * k; }
  static int SwitchOnId(int k) { return kBase + 3 * k + 1; }
  static int SwitchValueId(int k) { return kBase + 3 * k + 2; }
  static int SliderAssignId(int k) { return kBase + 24 + 2 * k; }
  static int SliderValueId(int k) { return kBase + 25 + 2 * k; }

  void Put16(unsigned offset, int value) {
    m_block[offset] = std::uint8_t((value >> 8) & 0xFF);
    m_block[offset + 1] = std::uint8_t(value & 0xFF);
  }
  int Get16(unsigned offset) const { return std::int16_t(std::uint16_t(m_block[offset] << 8 | m_block[offset + 1])); }

  // Assignments are stored coded: 35-57 thirteen up, 58-77 with the top bit set (the coding of
  // both program types agrees below 0x80).
  static std::uint8_t AssignmentCode(int assignment) {
    if (assignment < 35) return std::uint8_t(assignment);
    if (assignment < 58) return std::uint8_t(assignment + 13);
    return std::uint8_t(0x80 | (assignment + 121));
  }

  void SetSwitch(int k, int assignment, bool on = false, int value = 0) {
    m_block[32 + 4 * k] = AssignmentCode(assignment);
    m_block[33 + 4 * k] = on ? 1 : 0;
    Put16(34 + 4 * k, value);
  }
  void SetSlider(int k, int assignment, int value = 0) {
    m_block[4 * k] = AssignmentCode(assignment);
    Put16(4 * k + 2, value);
  }
  int SwitchValue(int k) const { return Get16(34 + 4 * k); }
  int SwitchOn(int k) const { return m_block[33 + 4 * k]; }
  int SliderValue(int k) const { return Get16(4 * k + 2); }

  PARAMDESC Desc(int id) const {
    PARAMDESC desc{};
    EXPECT_TRUE(m_ta.GetParamDesc(id, &desc)) << id;
    return desc;
  }
  std::string Text(int id) const { return m_ta.GetParamS(id).c_str(); }
  std::vector<std::pair<long, long>> Posted() const { return m_host.m_dispatch.PostedFor(&m_ta); }

  CFakeSectionHost m_host;
  CFakeSoundSection m_progEdit;
  std::array<std::uint8_t, 64> m_block{};
  CTestToneAdjustSection m_ta;
};

}  // namespace Z6200::test
