// The main window's command queue and its modal browsers: which class, title and frame each request
// opens, one browser at a time, and closing it again.

#include "editor/browsers/RedBrowserFactory.h"
#include "editor/browsers/RenameBrowser.h"
#include "editor/browsers/SoundBrowserFactory.h"
#include "editor/browsers/WriteBrowser.h"
#include "editor/shell/CTabControl.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/ModalLayer.h"
#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/window/CHfcWindow.h"
#include "model/StringConverterEnumLive.h"
#include "remote/synth/ExBankManager.h"

// How a browser sits on the window: the overlay's height (the window's less what stays uncovered),
// its strip and the page's background.
struct BackgroundLayer::ModalFrame {
  int uncoveredBottom;
  int stripId;
  const char* tabImage;
  bool halfTabImage;  // the strip is half the tab image high
  int tabWidth;
  const char* pageImage;
  bool showNow;  // the overlay is shown with immediate redraw
};

namespace {

constexpr int kStripX = 4;
constexpr int kStripY = 83;

}  // namespace

void BackgroundLayer::PostCommand(const XECommand& command) {
  m_commandLock.Lock();
  m_commandList.push_back(command);
  m_commandLock.Unlock();
}

bool BackgroundLayer::PeekCommand(XECommand& command) {
  m_commandLock.Lock();
  const bool found = !m_commandList.empty();
  if (found) {
    command = m_commandList.front();
    m_commandList.pop_front();
  }
  m_commandLock.Unlock();
  return found;
}

void BackgroundLayer::RunNextCommand() {
  XECommand command{-1, 0, 0, 0};
  if (!PeekCommand(command)) return;
  switch (command.type) {
    case XECommand::kAbout: OpenAbout(); break;
    case XECommand::kValueBrowser: OpenRedBrowser(command.a, static_cast<Z6200::eMode>(command.b), command.c); break;
    case XECommand::kWriteDialog: OpenWriteBrowser(); break;
    case XECommand::kParamBrowser: OpenParamBrowser(command.a, static_cast<Z6200::eMode>(command.b), command.c); break;
    default: break;
  }
}

bool BackgroundLayer::ShowModalBrowser(CTabPageLayer* page, const ModalFrame& frame) {
  CHfcWindow* window = GetParentWindow();
  CHfcBmp* tabImage = ResourceManager::LoadImageFromCache(frame.tabImage);
  if (!window || !tabImage) {
    delete page;
    return false;
  }
  auto* overlay = new ModalLayer();
  overlay->SetDone(false);
  const tagHfcRect& area = GetRect();
  overlay->Create(0, 0, area.right - area.left, area.bottom - area.top - frame.uncoveredBottom, window);
  overlay->Show(frame.showNow);
  window->AddLayer(overlay, false);

  stTabControlCreateParam param;
  param.x = kStripX;
  param.y = kStripY;
  param.width = 0;
  param.height = frame.halfTabImage ? tabImage->m_height / 2 : tabImage->m_height;
  param.tabWidth = frame.tabWidth;
  param.tabHeight = 31;
  param.tabSpacing = 2;
  param.firstTabExtra = 2;
  param.lastTabExtra = 5;
  param.tabBmp = tabImage;
  param.backSrcX = kStripX;
  param.backSrcY = kStripY;
  auto* strip = new CTabControl();
  if (!strip->Create(param, frame.stripId, 0)) {
    delete strip;
    delete page;
    window->RemoveLayer(overlay, false);
    overlay->Destroy();
    delete overlay;
    return false;
  }
  strip->m_pListener = this;
  strip->Enable(false);
  strip->Show(false);
  overlay->AddControl(strip, false);
  m_pModalBrowser = overlay;

  CTabPageLayerCreateParam pageParam;
  pageParam.background = ResourceManager::LoadImageFromCache(frame.pageImage);
  page->Create(pageParam, window);
  strip->AddTabPageLayer(window, page);
  page->SetRedrawFlag(true);
  overlay->SetRedrawFlag(true);
  page->DoModal();
  m_pModalBrowserTab = strip;
  SetRedrawFlag(true);
  return true;
}

// The value and parameter browsers pick their class and title from the kind (and, for some kinds,
// the mode and parameter); a kind without a browser opens nothing.
void BackgroundLayer::OpenRedBrowser(int kind, Z6200::eMode mode, int pid) {
  if (m_pModalBrowserTab) return;
  CTabPageLayer* page = MakeRedBrowser(m_pSynth, *this, kind, mode, pid);
  if (!page) return;
  ShowModalBrowser(page,
                   {kKeyboardHeight, kIdBrowserTab, "Tab_RedBrowser", false, 154, "Background_RedBrowser", false});
}

void BackgroundLayer::OpenParamBrowser(int kind, Z6200::eMode mode, int pid) {
  if (m_pModalBrowserTab) return;
  CTabPageLayer* page = MakeParamBrowser(m_pSynth, *this, kind, mode, pid);
  if (!page) return;
  ShowModalBrowser(
      page, {kKeyboardHeight, kIdParamBrowserTab, "Tab_ParamBrowser", false, 154, "Background_ParamBrowser", false});
}

// A write, rename or new song the synthesizer did not take is told as the end of a transfer is: the window may have
// closed while its send waited, and nobody would read it otherwise.
UnsentEdit::Teller BackgroundLayer::UnsentTeller() {
  return
      [this](const std::string& told, long icon, const std::string& heading) { TellTransferEnd(told, icon, heading); };
}

void BackgroundLayer::OpenWriteBrowser() {
  if (m_pModalBrowserTab || !m_pSynth) return;
  const char* title = nullptr;
  switch (m_pSynth->GetSoundMode()) {
    case 0: title = "Write Combination"; break;
    case 2: title = "Write Program"; break;
    case 4: title = "Write Seq"; break;
    default: return;
  }
  ShowModalBrowser(new WriteBrowser(m_pSynth, 0, title, UnsentTeller()),
                   {0, kIdBrowserTab, "Tab_BlueBrowser", false, 154, "Background_BlueBrowser_Small", false});
}

void BackgroundLayer::OpenRenameBrowser(int kind) {
  if (m_pModalBrowserTab || kind < 0 || kind > 2) return;
  CTabControl* global = m_apMainTab[3];
  const char* title = nullptr;
  switch (global ? global->GetActiveIndex() : -1) {
    case 2: title = "Rename External Setup"; break;
    case 6: title = "Rename Drum Kit"; break;
    case 7: title = "Rename Formant Motion"; break;
    default: return;
  }
  ShowModalBrowser(new RenameBrowser(m_pSynth, kind, title, UnsentTeller()),
                   {0, kIdBrowserTab, "Tab_BlueBrowser", false, 154, "Background_BlueBrowser_Small", true});
}

void BackgroundLayer::OpenBlueBrowser() {
  if (m_pModalBrowserTab) return;
  CTabPageLayer* page = NewSoundBrowser(m_pSynth, m_pBlueBrowserData, UnsentTeller());
  if (!page) return;
  if (ShowModalBrowser(
          page, {0, kIdSoundBrowserTab, "Tab_BlueBrowser_Browser", true, 76, "Background_BlueBrowser_Large", false}))
    AddSoundBrowser(m_pBlueBrowserData, page);
}

void BackgroundLayer::OpenAbout() {
  if (m_pAboutLayer) return;
  CHfcWindow* window = GetParentWindow();
  if (!window) return;
  Z6200::CExBankList* multisamples = nullptr;
  Z6200::CExBankList* samples = nullptr;
  if (Z6200::CExBankManager* manager = m_pSynth ? m_pSynth->GetExBankManager() : nullptr) {
    multisamples = manager->GetMultisampleList();
    samples = manager->GetSampleList();
  }
  // Offline the link reports every option board, so that all of their parameters stay editable; the page
  // lists only the boards a connected synthesizer reported.
  Z6200::IRemoteSynth* reported = m_pSynth && m_pSynth->GetConnected() ? m_pSynth : nullptr;
  ModalLayer* about = NewAboutLayer(GetProductName(), GetVersionString(),
                                    static_cast<Z6200::ePCMSET>(Z6200::CPCMVersionHolder::m_version.load()),
                                    reported ? reported->HasOPBTessel() : 0, reported && reported->HasOPBM256(),
                                    reported && reported->HasOPBFireWire(), multisamples, samples);
  if (!about) return;
  m_pAboutLayer = about;
  const tagHfcRect& area = GetRect();
  about->Create(0, 0, area.right - area.left, area.bottom - area.top, window);
  window->AddLayer(about, false);
  about->Show(true);
  about->SetRedrawFlag(true);
}

void BackgroundLayer::CloseAboutLayer() {
  if (!m_pAboutLayer) return;
  if (CHfcWindow* window = m_pAboutLayer->GetParentWindow()) window->RemoveLayer(m_pAboutLayer, false);
  // The page's text lines are its controls; a layer's teardown only forgets its controls.
  m_pAboutLayer->RemoveAllControls(true);
  m_pAboutLayer->Destroy();
  delete m_pAboutLayer;
  m_pAboutLayer = nullptr;
  SetRedrawFlag(true);
}

void BackgroundLayer::CloseModalBrowser() {
  if (!m_pModalBrowserTab) return;
  // Pages first: each leaves the strip and the window as it is destroyed, and a browser still
  // auditioning ends its audition with restore there.
  while (CTabPageLayer* page = m_pModalBrowserTab->GetTabPageLayer(0)) {
    page->Destroy();
    // A page whose teardown left it listed is taken out here, so the loop ends.
    m_pModalBrowserTab->RemoveTabPageLayer(page);
    delete page;
  }
  if (m_pModalBrowser) m_pModalBrowser->RemoveControl(m_pModalBrowserTab, false);
  m_pModalBrowserTab->Destroy();
  delete m_pModalBrowserTab;
  m_pModalBrowserTab = nullptr;
  if (m_pModalBrowser) {
    if (CHfcWindow* window = m_pModalBrowser->GetParentWindow()) window->RemoveLayer(m_pModalBrowser, false);
    m_pModalBrowser->Destroy();
    delete m_pModalBrowser;
    m_pModalBrowser = nullptr;
  }
  if (m_pBlueBrowserData) {
    ClearSoundBrowsers(m_pBlueBrowserData);
    if (CHfcControl* browse = GetControlById(kIdBrowseSwitch, 0)) browse->SetIntValue(0, true);
  }
  SetRedrawFlag(true);
}

void BackgroundLayer::CancelBrowserAudition() {
  if (m_pBlueBrowserData) CancelSoundBrowserAudition(m_pBlueBrowserData);
}
