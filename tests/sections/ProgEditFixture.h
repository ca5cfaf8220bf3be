#pragma once
// A program edit section over a whole data image whose current program starts as the program init
// image, a play-section stand-in that receives posted events and hands out a recording
// tone-adjust child, and helpers to read descriptions and posted events.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "FakeSectionHost.h"
#include "FakeSoundSection.h"
#include "ProcessState.h"
#include "model/ExBank.h"
#include "model/tables/InitImages.h"
#include "sections/ProgEditSection.h"

namespace Z6200::test {

// The play section's stand-in: events posted to it are recorded by the host's dispatcher.
class CFakePlaySection : public CFakeSoundSection, public IAsyncDispatchHandler {
public:
  void OnAsyncTimer(long) override {}
  void OnAsyncEvent(long, long) override {}
};

class ProgEditFixture : public ::testing::Test {
protected:
  static constexpr unsigned kImageSize = 23477197;

  void SetUp() override {
    ResetProcessState();
    std::memcpy(Program(), INITCHUNK_PROG, sizeof INITCHUNK_PROG);
    m_list.AddExBank(2, "RamM", "RAM Mono", 0);
    m_list.AddExBank(3, "RamS", "RAM Stereo", 0);
    m_play.AddChild(0x100, 0x1FF, &m_toneAdjust);
  }

  std::uint8_t* Program() { return m_image.data() + CProgEditOSCSectionImpl::kCurrentProgramOffset; }
  std::uint8_t* Osc() { return Program() + CProgEditOSCSectionImpl::kOscPartOffset; }

  // Makes the current program a Tessel program from the Tessel init image.
  void MakeTesselProgram() {
    std::memcpy(Osc(), INITCHUNK_TESSELOSC, sizeof INITCHUNK_TESSELOSC);
    Osc()[0] = std::uint8_t((Osc()[0] & ~7) | 3);
  }
  void SetOscModeByte(int mode) { Osc()[0] = std::uint8_t((Osc()[0] & ~7) | mode); }

  void Bind() {
    m_edit.Init(&m_host, nullptr, &m_play, m_image.data(), &m_list);
    m_host.m_dispatch.Clear();
    m_host.m_midi.ClearSent();
  }

  CProgEditOSCSectionImpl& OscSection() { return m_edit.Osc(); }

  PARAMDESC Desc(int id) {
    PARAMDESC desc{};
    EXPECT_TRUE(OscSection().GetParamDesc(id, &desc)) << std::hex << id;
    return desc;
  }
  std::uint32_t Flags(int id) { return Desc(id).flags & (kParamFlagsLocked | kParamFlagHidden); }

  // Ids of the events of one kind posted for a handler, in order.
  std::vector<long> Events(const IAsyncDispatchHandler* handler, long kind) {
    std::vector<long> ids;
    for (const auto& [id, param] : m_host.m_dispatch.PostedFor(handler)) {
      if (id == kind) ids.push_back(param);
    }
    return ids;
  }
  static bool Has(const std::vector<long>& ids, long id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

  std::vector<std::uint8_t> m_image = std::vector<std::uint8_t>(kImageSize);
  CFakeSectionHost m_host;
  CExBankList m_list;
  CFakePlaySection m_play;
  CFakeSoundSection m_toneAdjust;
  CProgEditSectionImpl m_edit;
};

}  // namespace Z6200::test
