// The amp page's equaliser form on an edit page's sub-level strip, and a browser-sized page on the
// dimmed overlay above it, drawn in a real window: headless (label gui) and on an X server (label
// x11), with screenshots.

#include <gtest/gtest.h>

#include <memory>

#include "TableSection.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/ModalLayer.h"
#include "editor/shell/UIFormManager.h"
#include "gui/menus/ModalScript.h"
#include "editor/support/ScreenWindow.h"

namespace Z6200::test {
namespace {

constexpr int kWidth = 814, kHeight = 440;

using TabPagesInAWindow = ScreenWindowTest;

TEST_F(TabPagesInAWindow, AFormPageOnASubLevelStripAndABrowserOnTheOverlayReachTheScreen) {
  ArtworkScope artwork;
  ASSERT_TRUE(UIFormManager::Initialize());
  ASSERT_TRUE(Show("pages", 40, 40, kWidth, kHeight));

  // An amp edit page with its sub-level strip; the equaliser form is its last sub page.
  EditTabPageLayerBase edit(nullptr, eMode(3));
  ASSERT_TRUE(edit.Create(
      CTabPageLayerCreateParam{0, 0, ResourceManager::LoadImageFromCache("Background_MainTab_Large")}, window.get()));
  ASSERT_TRUE(edit.CreateSublevelTab("Tab_Low_Prog_Amp", 130, 76));
  for (int i = 0; i < 7; ++i) {
    auto* sub = new CTabPageLayer(nullptr, "");
    sub->SetTargetMode(eMode(3));
    const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(1073);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(sub->Create(*form, window.get(), ""));
    edit.GetSubTabControl()->AddTabPageLayer(window.get(), sub);
  }
  edit.Show(false);
  edit.SetActiveSublevelTabIndex(6, false);
  const auto paint = [&](std::initializer_list<XELayerBase*> layers) {
    edit.GetSubTabControl()->OnIdle(16);
    for (XELayerBase* layer : layers) {
      layer->SetRedrawFlag(true);
      layer->Idle(16);
    }
    window->FlushUpdateRect();
  };
  CTabPageLayer* eq = edit.GetSubTabControl()->GetTabPageLayer(6);
  paint({&edit, eq});
  EXPECT_TRUE(eq->IsShown());
  ASSERT_TRUE(driver->Pump([&] { return driver->ScreenRgbAt(origin.x + 5, origin.y + 5) != 0; }));
  SaveScreenshot(*driver, systemWindow.get(), kWidth, kHeight, "editor_form_page");

  // A browser-sized page alone in a strip on the overlay: its caption on the tab, the edit page
  // dimmed below.
  ModalLayer overlay;
  ASSERT_TRUE(overlay.Create(0, 0, kWidth, kHeight, window.get()));
  CTabControl strip;
  stTabControlCreateParam param;
  param.x = 280;
  param.y = 4;
  param.tabWidth = 154;
  param.tabHeight = 24;
  param.firstTabExtra = 2;
  param.lastTabExtra = 9;
  param.tabBmp = ResourceManager::LoadImageFromCache("Tab_RedBrowser");
  ASSERT_TRUE(strip.Create(param, -1, 0));
  strip.Enable(false);
  overlay.AddControl(&strip, false);
  overlay.Show(false);
  CTabPageLayer browser(nullptr, "Value Browser");
  ASSERT_TRUE(browser.Create(
      CTabPageLayerCreateParam{0, 0, ResourceManager::LoadImageFromCache("Background_RedBrowser")}, window.get()));
  strip.AddTabPageLayer(window.get(), &browser);
  browser.DoModal();
  paint({&edit, eq, &overlay, &browser});
  ASSERT_TRUE(driver->Pump([&] { return driver->ScreenRgbAt(origin.x + 300, origin.y + 100) != 0; }));
  SaveScreenshot(*driver, systemWindow.get(), kWidth, kHeight, "editor_modal_overlay");

  browser.Destroy();
  strip.Destroy();
  overlay.Destroy();
  edit.Destroy();
  UIFormManager::Uninitialize();
}

}  // namespace
}  // namespace Z6200::test
