// The Tessel play, basic and pitch pages on the main window of the editor opened on the editor
// bench, with a Tessel program received from the simulated synthesizer: each page and each of its
// sub-pages captured, then a click on the play page's OSC1 panel opens the Tessel pitch page in
// program edit. On the headless screen (label gui) and on an X server with XTest (label x11).

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "EditorBench.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/main/Z62VstEditor.h"
#include "editor/pages/tessel/TesselProgPitchLayer.h"
#include "editor/pages/tessel/TesselProgPlayLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/UIFormManager.h"
#include "menus/ModalScript.h"
#include "model/Section.h"
#include "model/tables/InitImages.h"
#include "plugin/AudioEffectX.h"
#include "plugin/HfcEditorResources.h"
#include "sections/ProgEditOSCSection.h"

namespace Z6200::test {
namespace {

intptr_t SilentHost(AEffect*, int32_t, int32_t, intptr_t, void*, float) { return 0; }

constexpr int kPageX = 8, kPageY = 122;  // where the main window's strips place their pages

class TesselPagesWindow : public ::testing::Test {
protected:
  void SetUp() override {
    std::string whyNot;
    m_driver = InputDriver::Make(&bench.Loop(), &whyNot);
    if (!m_driver) GTEST_SKIP() << whyNot;
    HfcSetWindowSystem(m_driver->System());
    ASSERT_TRUE(HfcRegisterArtworkResources());
    ASSERT_TRUE(ResourceManager::Initialize());
    ASSERT_TRUE(UIFormManager::Initialize());
    ASSERT_TRUE(FontManager::Initialize());
    // A Tessel program with both filters in series, as the synthesizer's current program.
    auto* program = reinterpret_cast<std::uint8_t*>(&bench.Sim().Image().currentProgram);
    std::uint8_t* osc = program + CProgEditOSCSectionImpl::kOscPartOffset;
    std::memcpy(osc, INITCHUNK_TESSELOSC, sizeof INITCHUNK_TESSELOSC);
    osc[0] = std::uint8_t((osc[0] & ~7) | 3);
    PrepareProgram({});
    PrepareProgram({{0x2600, 4}, {0x2900, 1}, {0x2A00, 80}, {0x2A01, 40}, {0x2D00, 20}, {0x2D02, 90}});
    bench.Synth().PutMode(eMode(2));
    bench.Settle();
    bench.Pump();
    m_host.reset(m_driver->System()->CreateTopLevel("host", 40, 40, 814, 600));
    m_host->Show();
    ASSERT_TRUE(m_driver->Pump([&] { return m_host->IsOnScreen(); }));
    m_editor = std::make_unique<Z62VstEditor>(&m_effect, &bench.Synth());
    ASSERT_TRUE(m_editor->Initialize());
    m_editor->SetIdleTimerWanted(false);
    ASSERT_TRUE(m_editor->open(reinterpret_cast<void*>(static_cast<uintptr_t>(m_host->GetNativeId()))));
    Idle();
  }
  void TearDown() override {
    if (!m_driver) return;
    if (m_editor) m_editor->Uninitialize();
    m_effect.setEditor(nullptr);
    m_editor.reset();
    m_host.reset();
    FontManager::Uninitialize();
    UIFormManager::Uninitialize();
    ResourceManager::Uninitialize();
    HfcSetWindowSystem(nullptr);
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
    unsigned long status = 0;
    EXPECT_TRUE(bench.Synth().ExecCommand(4, 2, -1, -1, 1, &status)) << status;
    bench.Settle();
    bench.Pump();
  }
  void Idle() {
    bench.Settle();
    bench.Pump();
    m_editor->OnIdle();
  }
  BackgroundLayer& Main() { return *m_editor->GetMainLayer(); }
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
    m_driver->Pump([] { return true; });
    SaveScreenshot(*m_driver, m_host.get(), 814, 600, name);
  }

  EditorBench bench;
  std::unique_ptr<InputDriver> m_driver;
  std::unique_ptr<IHfcSystemWindow> m_host;
  AudioEffectX m_effect{SilentHost, 1, 16};
  std::unique_ptr<Z62VstEditor> m_editor;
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
  tagHfcPoint origin{0, 0};
  m_host->LocalToScreen(&origin);
  const int x = origin.x + kPageX + 81 + 30, y = origin.y + kPageY + 6 + 8;
  m_driver->Move(x, y);
  m_driver->Button(1, true);
  m_driver->Button(1, false);
  ASSERT_TRUE(m_driver->Pump([&] {
    Idle();
    return bench.Synth().GetMode() == eMode(3) && strip->GetActiveIndex() == 2;
  }));
  Idle();
  EXPECT_EQ(Main().GetMainTab(2), strip);
  strip->GetActivePage()->SetRedrawFlag(true);
  Idle();
  m_driver->Pump([] { return true; });
  SaveScreenshot(*m_driver, m_host.get(), 814, 600, "tessel_pitch_after_click");
}

}  // namespace
}  // namespace Z6200::test
