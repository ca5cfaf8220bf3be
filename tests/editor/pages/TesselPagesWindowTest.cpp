// The Tessel play, basic and pitch pages on the main window of the editor opened on the editor
// bench, with a Tessel program received from the simulated synthesizer: each page and each of its
// sub-pages captured, then a click on the play page's OSC1 panel opens the Tessel pitch page in
// program edit. On the headless screen (label gui) and on an X server with XTest (label x11).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "EditorOnScreen.h"
#include "editor/pages/tessel/TesselProgPitchLayer.h"
#include "editor/pages/tessel/TesselProgPlayLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "model/Section.h"
#include "model/tables/InitImages.h"
#include "sections/ProgEditOSCSection.h"

namespace Z6200::test {
namespace {

constexpr int kPageX = 8, kPageY = 122;  // where the main window's strips place their pages

class TesselPagesWindow : public EditorWindowOnScreen {
protected:
  TesselPagesWindow() : EditorWindowOnScreen({.x = 40, .y = 40, .fakeClock = false}) {}

  // A Tessel program with both filters in series, as the synthesizer's current program.
  void BeforeEditorOpens() override {
    // A Tessel program is taken only while a Tessel bank is selected, on both sides.
    bench.Sim().Image().progSelection.bank = eBankIF;
    bench.Synth().GetRawChunk()->progSelection.bank = eBankIF;
    auto* program = reinterpret_cast<std::uint8_t*>(&bench.Sim().Image().currentProgram);
    std::uint8_t* osc = program + CProgEditOSCSectionImpl::kOscPartOffset;
    std::memcpy(osc, INITCHUNK_TESSELOSC, sizeof INITCHUNK_TESSELOSC);
    osc[0] = std::uint8_t((osc[0] & ~7) | 3);
    ReceiveCurrentProgram();
    PrepareProgram({{0x2600, 4}, {0x2900, 1}, {0x2A00, 80}, {0x2A01, 40}, {0x2D00, 20}, {0x2D02, 90}});
    bench.Synth().PutMode(eMode(2));
    bench.Settle();
    bench.Pump();
  }
  void PrepareProgram(const std::map<int, int>& values) {
    ISoundSection* edit = bench.Synth().GetEditBuffer(3);
    ASSERT_NE(edit, nullptr);
    CHUNK_PROG& mine = bench.Synth().GetRawChunk()->currentProgram;
    const CHUNK_PROG before = mine;
    for (const auto& [id, value] : values) {
      ISection* section = nullptr;
      ASSERT_TRUE(edit->FindSectionByPID(id, &section)) << std::hex << id;
      section->PutParamIEx(id, value, kPutForce, eChgSourceEditor);
    }
    bench.Sim().Image().currentProgram = mine;
    mine = before;
    ReceiveCurrentProgram();
  }
  void ReceiveCurrentProgram() {
    unsigned long status = 0;
    EXPECT_TRUE(bench.Synth().ExecCommand(4, 2, -1, -1, 1, &status)) << status;
    bench.Settle();
    bench.Pump();
  }
  // The page made active and painted, with its sub-page (or -1) made active too, then captured.
  void Capture(int page, int subPage, const std::string& name) {
    CTabControl* strip = Main().GetTesselMainTab();
    ASSERT_NE(strip, nullptr);
    strip->SetActivePageByIndex(page, true);
    for (int i = 0; i < 3; ++i) Idle();
    auto* edit = dynamic_cast<EditTabPageLayerBase*>(strip->GetTabPageLayer(page));
    ASSERT_NE(edit, nullptr);
    if (subPage >= 0) {
      edit->SetActiveSublevelTabIndex(subPage, true);
      for (int i = 0; i < 3; ++i) Idle();
      ASSERT_EQ(edit->GetSubTabControl()->GetActiveIndex(), subPage);
    }
    edit->SetRedrawFlag(true);
    Idle();
    driver->Pump([] { return true; });
    Shoot(name);
  }
};

TEST_F(TesselPagesWindow, ThePagesShowAndAClickOnOSC1OpensThePitchPage) {
  CTabControl* strip = Main().GetTesselMainTab();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(Main().GetMainTab(2), strip) << "a Tessel program shows the Tessel strip";
  ASSERT_NE(dynamic_cast<TesselProgPlayLayer*>(strip->GetTabPageLayer(0)), nullptr);
  ASSERT_NE(dynamic_cast<TesselProgPitchLayer*>(strip->GetTabPageLayer(2)), nullptr);

  static constexpr const char* kSubNames[2][3] = {{"mixer", "tone_adjust", "plexa_rtc"},
                                                  {"drum_track", "xy_setup", "pads"}};
  for (int page = 0; page < 2; ++page)
    for (int sub = 0; sub < 3; ++sub)
      Capture(page, sub, std::string(page == 0 ? "tessel_play_" : "tessel_basic_") + kSubNames[page][sub]);
  Capture(2, -1, "tessel_pitch");

  // Back to the play page; a click on the OSC1 panel (81, 6 on the page).
  Capture(0, 0, "tessel_play");
  Click(kPageX + 81 + 30, kPageY + 6 + 8);
  ASSERT_TRUE(IdleUntil([&] { return bench.Synth().GetMode() == eMode(3) && strip->GetActiveIndex() == 2; }));
  Idle();
  EXPECT_EQ(Main().GetMainTab(2), strip);
  strip->GetActivePage()->SetRedrawFlag(true);
  Idle();
  driver->Pump([] { return true; });
  Shoot("tessel_pitch_after_click");
}

}  // namespace
}  // namespace Z6200::test
