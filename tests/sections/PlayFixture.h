#pragma once
// The combination play section or the multi section over a whole data image, with the real
// program play and edit sections (for the timbres' program questions and the tone-adjust loans),
// the real-time controls and a stand-in global section. Helpers read descriptions and the events
// posted for the section or a child.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FakeSectionHost.h"
#include "FakeSoundSection.h"
#include "ProcessState.h"
#include "model/ExBank.h"
#include "model/TextHelpers.h"
#include "model/tables/InitImages.h"
#include "sections/CombiPlaySection.h"
#include "sections/MultiSection.h"
#include "sections/ProgEditSection.h"
#include "sections/ProgPlaySection.h"
#include "sections/RTCSection.h"

namespace Z6200::test {

inline constexpr unsigned kPlayImageSize = 23477197;
inline constexpr unsigned kCurrentProgram = 23457980;
inline constexpr unsigned kProgramSelection = 23477172;

// The global section's stand-in, with display texts a test may set (the foot assignments name
// their controllers only in their texts).
class CTextGlobal : public CFakeSoundSection {
public:
  std::string GetParamS(int id) const override {
    const auto it = m_texts.find(id);
    return it != m_texts.end() ? makemultisz(it->second) : CFakeSoundSection::GetParamS(id);
  }
  std::map<int, std::string> m_texts;
};

template <class TSection>
class PlayFixtureT : public ::testing::Test {
protected:
  static constexpr bool kCombi = std::is_same_v<TSection, CCombiPlaySectionImpl>;
  static const SPlayLayout& L() { return TSection::kLayout; }

  void SetUp() override {
    ResetProcessState();
    std::memcpy(Record(), kCombi ? INITCHUNK_COMBI : INITCHUNK_SEQTIMBRE, TSection::kRecordSize);
    std::memcpy(m_image.data() + kCurrentProgram, INITCHUNK_PROG, sizeof INITCHUNK_PROG);
    m_list.AddExBank(2, "RamM", "RAM Mono", 0);
    m_list.AddExBank(3, "RamS", "RAM Stereo", 0);
    m_rtc.Init(&m_host, &m_progPlay, &m_progEdit, kCombi ? &m_section : nullptr, nullptr, kCombi ? nullptr : &m_section,
               &m_global);
    m_progPlay.Init(&m_host, &m_rtc, &m_progEdit, m_image.data());
    m_progEdit.Init(&m_host, &m_rtc, &m_progPlay, m_image.data(), &m_list);
    if constexpr (kCombi) {
      m_section.Init(&m_host, &m_rtc, nullptr, m_image.data(), &m_progPlay, &m_progEdit);
    } else {
      m_section.Init(&m_host, &m_rtc, m_image.data(), &m_global, &m_progPlay, &m_progEdit);
    }
    m_section.OnReinitialized(nullptr);
    Clear();
  }

  void Clear() {
    m_host.m_dispatch.Clear();
    m_host.m_midi.ClearSent();
    m_host.m_log.Clear();
  }

  std::uint8_t* Record() { return m_image.data() + L().recordOffset; }
  std::uint8_t* TimbreRecord(int n) { return Record() + 5700 + 112 * unsigned(n); }
  std::uint8_t* CurrentProgram() { return m_image.data() + kCurrentProgram; }
  int TimbreId(int n, int field) const { return L().timbreBase + 256 * n + field; }
  int ToneAdjustId(int n, int sub) const { return L().toneAdjustBase + 256 * n + sub; }

  // Timbre n plays stored program (bank 1, number n), made from the program init image with the
  // given oscillator mode.
  std::vector<std::uint8_t>& PlayStored(int n, int mode) {
    std::vector<std::uint8_t> program(INITCHUNK_PROG, INITCHUNK_PROG + 4208);
    program[3256] = std::uint8_t((program[3256] & ~7) | mode);
    m_host.m_programs[{1, n}] = program;
    Force(TimbreId(n, 0), 128 + n);
    return m_host.m_programs[{1, n}];
  }

  void Force(int id, int value) { Holder(id)->PutParamIEx(id, value, kPutForce, eChgSourceEditor); }
  ISection* Holder(int id) {
    ISection* holder = nullptr;
    EXPECT_TRUE(m_section.FindSectionByPID(id, &holder)) << std::hex << id;
    return holder;
  }
  PARAMDESC Desc(int id) {
    PARAMDESC desc{};
    EXPECT_TRUE(Holder(id)->GetParamDesc(id, &desc)) << std::hex << id;
    return desc;
  }
  std::uint32_t Flags(int id) { return Desc(id).flags & (kParamFlagsLocked | kParamFlagHidden); }

  // Parameters of the events of one kind posted for a handler, in order.
  std::vector<long> Events(const IAsyncDispatchHandler* handler, long kind) const {
    std::vector<long> ids;
    for (const auto& [id, param] : m_host.m_dispatch.PostedFor(handler)) {
      if (id == kind) ids.push_back(param);
    }
    return ids;
  }
  std::vector<long> Events(long kind) const { return Events(&m_section, kind); }
  static bool Has(const std::vector<long>& ids, long id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

  std::vector<std::uint8_t> m_image = std::vector<std::uint8_t>(kPlayImageSize);
  CStorageHost m_host;
  CExBankList m_list;
  CTextGlobal m_global;
  CRTCSectionImpl m_rtc;
  CProgPlaySectionImpl m_progPlay;
  CProgEditSectionImpl m_progEdit;
  TSection m_section;
};

}  // namespace Z6200::test
