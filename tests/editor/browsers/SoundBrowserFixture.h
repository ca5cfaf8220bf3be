#pragma once
// The sound browser on the editor bench: the editor window opened into a host window on the
// headless window system over the real remote synthesizer, its main window layer idled by the test,
// and the sound browser opened over it the way the main window opens it (a dimmed modal layer over
// the whole window, a one-page strip, the large blue background) and registered with the main
// window's shared state. The editor's clock records every pause instead of sleeping, and alerts
// are answered by a script.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BrowserStrip.h"
#include "EditorWindowBench.h"
#include "editor/browsers/BigBlueBrowserLayer.h"
#include "editor/browsers/BlueBrowserData.h"
#include "editor/browsers/SoundBrowserFactory.h"
#include "editor/controls/CMMPCtrlList.h"
#include "editor/shell/CTabControl.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/ModalLayer.h"
#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/controls/CHfcCtrlTextSwitch.h"
#include "gui/window/CHfcMouse.h"
#include "platform/services/IHfcAlertView.h"

namespace Z6200::test {

// Answers alerts from a list (then with the default button) and keeps what they said.
class ScriptedAlerts : public IHfcAlertView {
public:
  int RunAlert(const tagHfcAlert& alert) override {
    shown.push_back(alert);
    // What the user does while the alert is up, once.
    if (during) std::exchange(during, nullptr)();
    if (answers.empty()) return kHfcAlertDefault;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<int> answers;
  std::vector<tagHfcAlert> shown;
  std::function<void()> during;
};

class SoundBrowserTest : public EditorWindowBench {
protected:
  explicit SoundBrowserTest(sim::CSimSynth::Setup setup = {})
      : EditorWindowBench({.x = 40, .y = 40}, std::move(setup)) {}

  // In place of the alert window the editor installs.
  void OnEditorOpened() override { previousAlerts = HfcSetAlertView(&alerts); }
  void TearDown() override {
    if (editor && editor->GetMainLayer()) Close();
    if (previousAlerts) HfcSetAlertView(previousAlerts);
    EditorWindowBench::TearDown();
  }

  BlueBrowserData& Data() { return *Main().GetBlueBrowserData(); }
  // Puts the synthesizer into a mode and lets the editor follow.
  void EnterMode(int mode) {
    bench.Synth().PutMode(eMode(mode));
    Idle();
  }

  // Opens the sound browser as the main window does.
  BigBlueBrowserLayer& Open() {
    EXPECT_EQ(browser, nullptr) << "one browser at a time";
    CHfcWindow* window = editor.get();
    overlay = new ModalLayer();
    EXPECT_TRUE(overlay->Create(0, 0, window->GetWidth(), window->GetHeight(), window));
    overlay->Show(false);
    CHfcBmp* tab = ResourceManager::LoadImageFromCache("Tab_BlueBrowser_Browser");
    strip = AddBrowserStrip(*overlay, tab, tab ? tab->m_height / 2 : 0, 76, 80188, &Main());
    CTabPageLayer* page = NewSoundBrowser(&bench.Synth(), &Data());
    EXPECT_TRUE(page->Create(
        CTabPageLayerCreateParam{0, 0, ResourceManager::LoadImageFromCache("Background_BlueBrowser_Large")}, window));
    strip->AddTabPageLayer(window, page);
    page->SetRedrawFlag(true);
    overlay->SetRedrawFlag(true);
    page->DoModal();
    AddSoundBrowser(&Data(), page);
    browser = dynamic_cast<BigBlueBrowserLayer*>(page);
    EXPECT_NE(browser, nullptr);
    return *browser;
  }
  // Closes the browser as the main window does once its overlay is done.
  void Close() {
    if (!strip) return;
    while (CTabPageLayer* page = strip->GetTabPageLayer(0)) {
      page->Destroy();
      delete page;
    }
    strip->Destroy();
    delete strip;
    strip = nullptr;
    if (CHfcWindow* window = overlay->GetParentWindow()) window->RemoveLayer(overlay, false);
    overlay->Destroy();
    delete overlay;
    overlay = nullptr;
    ClearSoundBrowsers(&Data());
    browser = nullptr;
  }

  CMMPCtrlList& List() { return *browser->GetList(); }
  // The captions of the listed items, in list order.
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (int i = 0; i < List().GetNumItems(); ++i) captions.push_back(List().GetItem(i)->GetCaption());
    return captions;
  }
  int IndexOf(const std::string& caption) {
    for (int i = 0; i < List().GetNumItems(); ++i)
      if (caption == List().GetItem(i)->GetCaption()) return i;
    return -1;
  }
  // A click on an item, as the list reports it to its owner.
  void Pick(int index) { List().SelectCell(index, CHfcCtrlList::kSelectSingle); }
  // A press on a switch of the browser, through the switch's own handling.
  static void Press(CHfcControl* control) {
    ASSERT_NE(control, nullptr);
    control->OnHfcMouseLButtonDown(nullptr, 1, 1, 0);
    control->OnHfcMouseLostCapture(nullptr);
  }
  std::string SelectionText() { return static_cast<const char*>(browser->GetSelectionText()->GetPtrValue()); }
  std::string CategoryText() { return static_cast<const char*>(browser->GetCategoryText()->GetPtrValue()); }

  ScriptedAlerts alerts;
  IHfcAlertView* previousAlerts = nullptr;
  ModalLayer* overlay = nullptr;
  CTabControl* strip = nullptr;
  BigBlueBrowserLayer* browser = nullptr;
};

}  // namespace Z6200::test
