#pragma once
// A page bench holding a Tessel program received from the simulated synthesizer, with the reads
// the Tessel page tests share: a parameter's value, a control's enabled state and place, and the
// values the synthesizer received since the last mark.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "PageBench.h"
#include "gui/controls/CHfcControl.h"
#include "model/OscMode.h"
#include "model/RemoteImage.h"
#include "model/tables/InitImages.h"
#include "sections/ProgEditOSCSection.h"

namespace Z6200::test {

// The current program made a Tessel one (the oscillator part from the Tessel initial program, in
// the Tessel bank), with the values, at the synthesizer and received from it.
inline void PrepareTesselProgram(PageBench& bench, const std::map<int, int>& values) {
  // The oscillator mode decides which sections hold the Tessel values: it goes first.
  std::uint8_t* osc = bench.Sim().Image().currentProgram.raw + CProgEditOSCSectionImpl::kOscPartOffset;
  std::memcpy(osc, INITCHUNK_TESSELOSC, sizeof INITCHUNK_TESSELOSC);
  osc[0] = std::uint8_t((osc[0] & ~7) | kOscModeTessel);
  // The editor takes a Tessel program only while a program of the Tessel bank is selected.
  bench.Synth().GetRawChunk()->progSelection.bank = eBankIF;
  bench.ReceiveCurrentProgram();
  bench.PrepareProgram(values);
  ISection* section = nullptr;
  ASSERT_TRUE(bench.Synth().GetEditBuffer(3)->FindSectionByPID(0x0, &section));
  EXPECT_EQ(section->GetParamI(0x0), kOscModeTessel);
}

class TesselPageFixture : public ::testing::Test {
protected:
  static constexpr std::uint8_t kProgramEdit = 3;  // the section byte of the program edit buffer

  // The page opened on a Tessel program with the given values.
  template <typename Page>
  Page& OpenTessel(const std::map<int, int>& values = {}) {
    Bench().EnterMode(3);
    PrepareTessel(values);
    return Bench().Open(new Page(&Bench().Synth()));
  }
  void PrepareTessel(const std::map<int, int>& values) { PrepareTesselProgram(Bench(), values); }
  int Value(int id, int mode = 3) { return Bench().Page().GetParamValue(eMode(mode), id); }
  CHfcControl* Control(int id) {
    CHfcControl* control = Bench().Page().GetControlById(id, 0);
    EXPECT_NE(control, nullptr) << std::hex << id;
    return control;
  }
  bool Enabled(int id) {
    CHfcControl* control = Control(id);
    return control && control->IsEnabled();
  }
  // A user's edit of the control, as the control reports it to the page.
  void Edit(int id, int value) {
    if (CHfcControl* control = Control(id)) Bench().Page().OnHfcCtrlIntValueChanged(control, value);
    Bench().Idle();
  }
  // A change made on the synthesizer's panel.
  void FromSynth(int id, int value) {
    Bench().SendFromSynth(kProgramEdit, id, value);
    Bench().Idle();
  }
  std::vector<int> ReceivedValues(int id) {
    std::vector<int> values;
    for (const auto& change : Bench().ReceivedSinceMark())
      if (change.id == id) values.push_back(change.value);
    return values;
  }

  struct Place {
    int id, x, y;
  };
  // Each control's top-left corner in page coordinates.
  void ExpectPlaces(std::initializer_list<Place> places) {
    for (const Place& p : places) {
      CHfcControl* control = Control(p.id);
      if (!control) continue;
      EXPECT_EQ(control->GetControlRect().left, p.x) << std::hex << p.id;
      EXPECT_EQ(control->GetControlRect().top, p.y) << std::hex << p.id;
    }
  }

  // Made on first use: a case may need a bench of its own first (one bench at a time).
  PageBench& Bench() {
    if (!bench) bench = std::make_unique<PageBench>();
    return *bench;
  }

  std::unique_ptr<PageBench> bench;
};

}  // namespace Z6200::test
