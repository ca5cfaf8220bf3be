// The combination and multi master-effect and X-Y pages on the main window of the editor opened on
// the editor bench: headless (label gui) and on an X server with XTest (label x11). Each page, and
// an effect editor of each master-effect strip, is captured once the screen shows the page's own
// pixels; a pointer click on the MFX1 type selector opens the effect browser for that parameter.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "EditorBench.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "editor/browsers/CategoryValueBrowsers.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/main/Z62VstEditor.h"
#include "editor/pages/combimulti/CombiMultiMasterFXLayer.h"
#include "editor/pages/combimulti/CombiMultiXYLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/ModalLayer.h"
#include "editor/shell/UIFormManager.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/menus/ModalScript.h"
#include "gui/window/InputDriver.h"
#include "plugin/AudioEffectX.h"
#include "plugin/HfcEditorResources.h"

namespace Z6200::test {
namespace {

constexpr int kWidth = 814, kHeight = 600;
constexpr int kXYPage = 3, kMasterFXPage = 9;

intptr_t SilentHost(AEffect*, int32_t, int32_t, intptr_t, void*, float) { return 0; }

class FXXYPagesWindow : public ::testing::Test {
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
    m_host.reset(m_driver->System()->CreateTopLevel("master effect and X-Y pages", 40, 40, kWidth, kHeight));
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
  void Idle() {
    bench.Settle();
    bench.Pump();
    m_editor->OnIdle();
  }
  bool Pump(const std::function<bool()>& done) {
    return m_driver->Pump([&] {
      Idle();
      return done();
    });
  }
  BackgroundLayer& Main() { return *m_editor->GetMainLayer(); }
  // The strip of the mode (0 combination, 4 multi), shown once the synthesizer is in that mode.
  CTabControl& EnterMode(int mode) {
    bench.Synth().PutMode(eMode(mode));
    CTabControl* strip = Main().GetMainTab(mode == 0 ? 0 : 1);
    EXPECT_NE(strip, nullptr);
    EXPECT_TRUE(Pump([&] { return strip->IsShown(); }));
    return *strip;
  }
  // Page `index` of the strip active, with sub-page `sub` (unless -1), repainted and on the screen:
  // a pixel of the page's panel x, y shows what the page drew there. Then captured.
  EditTabPageLayerBase& Capture(CTabControl& strip, int index, int sub, int x, int y, const std::string& name) {
    strip.SetActivePageByIndex(index, true);
    auto* page = dynamic_cast<EditTabPageLayerBase*>(strip.GetTabPageLayer(index));
    EXPECT_NE(page, nullptr);
    EXPECT_TRUE(Pump([&] { return strip.GetActiveIndex() == index && page->IsShown(); }));
    if (sub >= 0) {
      page->SetActiveSublevelTabIndex(sub, true);
      EXPECT_TRUE(Pump([&] {
        return page->GetSubTabControl()->GetActiveIndex() == sub &&
               page->GetSubTabControl()->GetTabPageLayer(sub)->IsShown();
      }));
    }
    page->SetRedrawFlag(true);
    Idle();
    const std::uint32_t drawn = page->GetBackBuffer()->GetBmp()->GetPixel(x, y) & 0xFFFFFF;
    EXPECT_NE(drawn, 0u);
    tagHfcPoint point{page->GetRect().left + x, page->GetRect().top + y};
    m_host->LocalToScreen(&point);
    EXPECT_TRUE(Pump([&] { return (m_driver->ScreenRgbAt(point.x, point.y) & 0xFFFFFF) == drawn; })) << name;
    SaveScreenshot(*m_driver, m_host.get(), kWidth, kHeight, name);
    return *page;
  }

  EditorBench bench;
  std::unique_ptr<InputDriver> m_driver;
  std::unique_ptr<IHfcSystemWindow> m_host;
  AudioEffectX m_effect{SilentHost, 1, 16};
  std::unique_ptr<Z62VstEditor> m_editor;
};

TEST_F(FXXYPagesWindow, BothModesPagesReachTheScreenAndAClickOnTheMFX1SelectorOpensTheEffectBrowser) {
  struct Mode {
    int mode;
    const char* name;
  };
  for (const Mode& m : {Mode{0, "combi"}, Mode{4, "multi"}}) {
    SCOPED_TRACE(m.name);
    CTabControl& strip = EnterMode(m.mode);
    // Inside the last timbre panel and inside the routing panel's body.
    auto& xy = dynamic_cast<CombiMultiXYLayer&>(
        Capture(strip, kXYPage, -1, 110 + 87 * 7 + 40, 300, std::string(m.name) + "_xy_page"));
    EXPECT_EQ(xy.GetTargetMode(), eMode(m.mode));
    auto& master = dynamic_cast<CombiMultiMasterFXLayer&>(
        Capture(strip, kMasterFXPage, 0, 20, 100, std::string(m.name) + "_master_fx_page"));
    EXPECT_EQ(master.GetTargetMode(), eMode(m.mode));
    Capture(strip, kMasterFXPage, 1, 20, 100, std::string(m.name) + "_master_fx_mfx1_editor");
    Capture(strip, kMasterFXPage, 0, 20, 100, std::string(m.name) + "_master_fx_chain");
  }

  // In Multi mode now: a click on the MFX1 type selector.
  CTabControl* strip = Main().GetMainTab(1);
  auto* master = dynamic_cast<CombiMultiMasterFXLayer*>(strip->GetTabPageLayer(kMasterFXPage));
  ASSERT_NE(master, nullptr);
  CHfcControl* selector = master->GetControlById(master->GetParamId(CombiMultiMasterFXLayer::kMFX1Type), 0);
  ASSERT_NE(selector, nullptr);
  const tagHfcRect& r = selector->GetControlRect();
  tagHfcPoint point{master->GetRect().left + (r.left + r.right) / 2, master->GetRect().top + (r.top + r.bottom) / 2};
  m_host->LocalToScreen(&point);
  ASSERT_EQ(Main().GetModalBrowser(), nullptr);
  m_driver->Move(point.x, point.y);
  m_driver->Button(1, true);
  m_driver->Button(1, false);
  ASSERT_TRUE(Pump([&] { return Main().GetModalBrowserTab() != nullptr; }));
  auto* browser = dynamic_cast<EffectBrowser*>(Main().GetModalBrowserTab()->GetTabPageLayer(0));
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->GetTargetMode(), eMode(4));
  EXPECT_EQ(browser->GetParamId(), 0x8900);
  Pump([&] { return Main().GetModalBrowser()->IsShown(); });
  for (int i = 0; i < 5; ++i) Idle();
  m_driver->Pump([] { return true; });
  SaveScreenshot(*m_driver, m_host.get(), kWidth, kHeight, "multi_master_fx_effect_browser");
  Main().CloseModalBrowser();
  Idle();
}

}  // namespace
}  // namespace Z6200::test
