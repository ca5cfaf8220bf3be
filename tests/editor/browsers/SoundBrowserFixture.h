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

#include "EditorBench.h"
#include "editor/browsers/BigBlueBrowserLayer.h"
#include "editor/browsers/BlueBrowserData.h"
#include "editor/browsers/SoundBrowserFactory.h"
#include "editor/controls/CMMPCtrlList.h"
#include "editor/shell/CTabControl.h"
#include "editor/controls/XEStaticText.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/main/Z62VstEditor.h"
#include "editor/shell/EditorTime.h"
#include "editor/base/FontManager.h"
#include "editor/shell/ModalLayer.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/UIFormManager.h"
#include "gui/CHfcBmp.h"
#include "gui/controls/CHfcCtrlTextSwitch.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/HfcWindowSystemHeadless.h"
#include "platform/services/IHfcAlertView.h"
#include "plugin/AudioEffectX.h"
#include "plugin/HfcEditorResources.h"

namespace Z6200::test {

// Elapsed time moves only by the pauses, which are recorded.
class RecordingClock : public IEditorClock {
public:
  std::uint32_t Milliseconds() override { return now; }
  void Sleep(unsigned ms) override {
    pauses.push_back(ms);
    now += ms;
  }
  std::uint32_t now = 1000;
  std::vector<unsigned> pauses;
};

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

inline intptr_t SilentHost(AEffect*, int32_t, int32_t, intptr_t, void*, float) { return 0; }

class SoundBrowserTest : public ::testing::Test {
protected:
  explicit SoundBrowserTest(sim::CSimSynth::Setup setup = {}) : bench(std::move(setup)) {}

  void SetUp() override {
    SetEditorClock(&clock);
    ASSERT_TRUE(HfcRegisterArtworkResources());
    ASSERT_TRUE(ResourceManager::Initialize());
    ASSERT_TRUE(UIFormManager::Initialize());
    ASSERT_TRUE(FontManager::Initialize());
    IHfcWindowSystem* windows = MakeWindowSystem();
    if (!windows) GTEST_SKIP() << whyNoWindows;
    HfcSetWindowSystem(windows);
    host.reset(windows->CreateTopLevel("host", 40, 40, 814, 600));
    host->Show();
    editor = std::make_unique<Z62VstEditor>(&effect, &bench.Synth());
    ASSERT_TRUE(editor->Initialize());
    editor->SetIdleTimerWanted(false);
    // In place of the alert window the editor installs.
    previousAlerts = HfcSetAlertView(&alerts);
    ASSERT_TRUE(editor->open(reinterpret_cast<void*>(static_cast<uintptr_t>(host->GetNativeId()))));
    Idle();
  }
  void TearDown() override {
    if (editor && editor->GetMainLayer()) Close();
    if (previousAlerts) HfcSetAlertView(previousAlerts);
    if (editor) {
      editor->close();
      editor->Uninitialize();
    }
    effect.setEditor(nullptr);
    editor.reset();
    host.reset();
    HfcSetWindowSystem(nullptr);
    system.reset();
    FontManager::Uninitialize();
    UIFormManager::Uninitialize();
    ResourceManager::Uninitialize();
    SetEditorClock(nullptr);
  }

  // The window system the editor opens on: headless unless a test asks for another.
  virtual IHfcWindowSystem* MakeWindowSystem() {
    system = std::make_unique<CHfcHeadlessWindowSystem>(&bench.Loop());
    return system.get();
  }

  BackgroundLayer& Main() { return *editor->GetMainLayer(); }
  BlueBrowserData& Data() { return *Main().GetBlueBrowserData(); }
  // What reached the synthesizer and came back is replayed, then one editor idle.
  void Idle() {
    bench.Settle();
    bench.Pump();
    editor->OnIdle();
  }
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
    stTabControlCreateParam param;
    param.x = 4;
    param.y = 83;
    param.height = tab ? tab->m_height / 2 : 0;
    param.tabWidth = 76;
    param.tabHeight = 31;
    param.tabSpacing = 2;
    param.firstTabExtra = 2;
    param.lastTabExtra = 5;
    param.tabBmp = tab;
    param.backSrcX = 4;
    param.backSrcY = 83;
    strip = new CTabControl();
    EXPECT_TRUE(strip->Create(param, 80188, 0));
    strip->m_pListener = &Main();
    strip->Enable(false);
    strip->Show(false);
    overlay->AddControl(strip, false);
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

  RecordingClock clock;
  ScriptedAlerts alerts;
  IHfcAlertView* previousAlerts = nullptr;
  EditorBench bench;
  std::unique_ptr<CHfcHeadlessWindowSystem> system;
  std::string whyNoWindows;
  std::unique_ptr<IHfcSystemWindow> host;
  AudioEffectX effect{SilentHost, 1, 16};
  std::unique_ptr<Z62VstEditor> editor;
  ModalLayer* overlay = nullptr;
  CTabControl* strip = nullptr;
  BigBlueBrowserLayer* browser = nullptr;
};

}  // namespace Z6200::test
