// The main window layer's life: construction, creation and teardown, its idle and repaint, the
// product name and version, and the synthesizer's MIDI shown on the keyboard and wheels.

#include "editor/main/BackgroundLayer.h"

#include <algorithm>
#include <array>

#include "editor/browsers/BlueBrowserData.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/EditorTime.h"
#include "editor/shell/ModalLayer.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XEUtils.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/controls/CHfcCtrlKeyboard.h"
#include "gui/controls/CHfcCtrlWheel.h"
#include "gui/window/CHfcWindow.h"
#include "model/Section.h"
#include "platform/RunLoop.h"
#include "platform/services/HfcBundle.h"
#include "plugin/AudioEffectX.h"

BackgroundLayer::BackgroundLayer(AudioEffect* effect, Z6200::IRemoteSynth* synth)
    : XESynthLayer(synth), m_pEffect(effect) {}

BackgroundLayer::~BackgroundLayer() {
  // Normally withdrawn by OnDestroy already; a layer deleted without it must not stay a sink.
  if (m_pBlueBrowserData && m_pSynth) m_pSynth->UnadviseSink(m_pBlueBrowserData);
  delete m_pBlueBrowserData;
}

CHfcBmp* BackgroundLayer::GetBaseImage() { return ResourceManager::LoadImageFromCache("Background_Base"); }

bool BackgroundLayer::Create(CHfcWindow* window) {
  CHfcBmp* base = GetBaseImage();
  if (!base) return false;
  SetBackgroundImage(base);
  return CHfcWindowLayer::Create(0, 0, base->m_width, base->m_height, window);
}

std::string BackgroundLayer::GetProductName() const {
  auto* plugin = dynamic_cast<AudioEffectX*>(m_pEffect);
  char text[256] = {};
  if (!plugin || !plugin->getProductString(text)) return {};
  text[sizeof text - 1] = 0;
  return text;
}

std::string BackgroundLayer::CutVersion(const std::string& version) {
  std::size_t dot = std::string::npos;
  for (int n = 0; n < 3; ++n) {
    dot = version.find('.', dot == std::string::npos ? 0 : dot + 1);
    if (dot == std::string::npos) return version;
  }
  return version.substr(0, dot);
}

std::string BackgroundLayer::GetVersionString() { return CutVersion(CHfcBundle::GetVersion()); }

void BackgroundLayer::RegistLayerAsMIDIReceiver(XESynthLayer* layer, bool) {
  if (!layer) return;
  auto add = [this](IMIDIReceiver* receiver) {
    if (receiver && std::find(m_midiReceivers.begin(), m_midiReceivers.end(), receiver) == m_midiReceivers.end())
      m_midiReceivers.push_back(receiver);
  };
  add(dynamic_cast<IMIDIReceiver*>(layer));
  auto* page = dynamic_cast<CTabPageLayer*>(layer);
  CTabControl* sub = page ? page->GetSubTabControl() : nullptr;
  if (!sub) return;
  // Sub-pages not built yet register when their strip builds them.
  for (int i = 0; i < sub->GetTabPageCount(); ++i)
    if (sub->IsTabPageBuilt(i)) add(dynamic_cast<IMIDIReceiver*>(sub->PeekTabPageLayer(i)));
  sub->SetPageBuiltListener([add](CTabPageLayer* built) { add(dynamic_cast<IMIDIReceiver*>(built)); });
}

void BackgroundLayer::OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) {
  switch (status & 0xF0) {
    case 0x80:
      if (m_pKeyboard) m_pKeyboard->SetIntValue(data1, true);
      break;
    case 0x90:
      if (data2 == 0) {
        if (m_pKeyboard) m_pKeyboard->SetIntValue(data1, true);
        break;
      }
      if (m_pKeyboard) m_pKeyboard->SetIntValue(static_cast<int>(data1 | CHfcCtrlKeyboard::kNoteOnBit), true);
      for (IMIDIReceiver* receiver : m_midiReceivers) receiver->OnMidiIn(status, data1, data2);
      break;
    case 0xB0:
      if ((data1 == 1 || data1 == 2) && m_apWheel[1]) {
        const int half = m_apWheel[1]->GetMaxIntValue() / 2;
        const int step = data2 * half / 127;
        m_apWheel[1]->SetIntValue(data1 == 1 ? half + step : half - step, true);
      }
      break;
    case 0xE0:
      if (m_apWheel[0]) m_apWheel[0]->SetIntValue((data1 + 128 * data2) * m_apWheel[0]->GetMaxIntValue() / 16383, true);
      break;
    default: break;
  }
}

std::vector<Z6200::ISection*> BackgroundLayer::PanelSections() {
  std::vector<Z6200::ISection*> sections;
  if (!m_pSynth) return sections;
  auto add = [&](Z6200::ISection* section) {
    if (section) sections.push_back(section);
  };
  for (int mode : {2, 3, 0, 1, 4}) add(m_pSynth->GetEditBuffer(mode));
  add(m_pSynth->GetRealtimeControl());
  add(m_pSynth->GetGlobal());
  auto child = [&](int mode, int id) {
    Z6200::ISoundSection* buffer = m_pSynth->GetEditBuffer(mode);
    Z6200::ISection* found = nullptr;
    if (buffer && buffer->FindSectionByPID(id, &found)) add(found);
  };
  child(3, 0);
  child(2, 0x100);
  for (int id = 0x2400; id <= 0x3300; id += 0x100) child(0, id);
  for (int id = 0x3400; id <= 0x4300; id += 0x100) child(0, id);
  for (int id = 0x2300; id <= 0x3200; id += 0x100) child(4, id);
  for (int id = 0x4300; id <= 0x5200; id += 0x100) child(4, id);
  return sections;
}

bool BackgroundLayer::OnCreate() {
  m_pModalBrowser = nullptr;
  m_pAboutLayer = nullptr;
  m_bModeChangePending = false;
  m_bUpdateBrowsersPending = false;
  Z6200::ISoundSection* progEdit = m_pSynth ? m_pSynth->GetEditBuffer(3) : nullptr;
  m_nProgOSCMode = progEdit ? progEdit->GetParamI(0) : 0;
  m_catSwitchPressTime = kNoPressTime;
  m_bankSwitchPressTime = kNoPressTime;
  m_nPendingTabPage = -1;

  CreateMainPanel();
  CreateMainEditTabs();
  CreateBlueBrowsers();
  CreateUtilitySwitch();
  CreateKeyboardControl();
  CreateWheelControls();
  CreateLogoSwitches();

  if (m_pSynth) m_pSynth->AdviseSink(this);
  // The sinks go in and out of exactly the same sections in the same order, whatever the
  // synthesizer answers in between.
  m_advisedSections = PanelSections();
  for (Z6200::ISection* section : m_advisedSections) section->AdviseSink(this);

  m_bModeChangePending = true;
  UpdateLogoSwitches();
  SetRedrawFlag(true);
  return XESynthLayer::OnCreate();
}

void BackgroundLayer::EmptyMainTab(CTabControl*& strip) {
  if (!strip) return;
  while (strip->GetTabPageCount() > 0) {
    // Pages never built stay so: they are only deleted.
    CTabPageLayer* page = strip->PeekTabPageLayer(0);
    strip->RemoveTabPageLayer(0);
    // A page this layer deletes leaves the window first: the editor window deletes what is left.
    if (CHfcWindow* window = page->GetParentWindow()) window->RemoveLayer(page, false);
    page->Destroy();
    delete page;
  }
}

bool BackgroundLayer::OnDestroy() {
  // The open browser and the about page go first, as the idle would close them: a browser still
  // auditioning restores the sound, and the window never deletes an overlay before its page.
  CloseAboutLayer();
  CloseModalBrowser();
  const bool result = XESynthLayer::OnDestroy();
  // The sound browsers' state stays until the layer is deleted, but hears nothing more.
  if (m_pBlueBrowserData) {
    if (m_pSynth) m_pSynth->UnadviseSink(m_pBlueBrowserData);
    m_pBlueBrowserData->m_browsers.clear();
  }
  if (m_pSynth) m_pSynth->UnadviseSink(this);
  for (Z6200::ISection* section : m_advisedSections) section->UnadviseSink(this);
  m_advisedSections.clear();
  EmptyMainTab(m_pProgMainTab);
  EmptyMainTab(m_pTesselMainTab);
  EmptyMainTab(m_apMainTab[0]);
  EmptyMainTab(m_apMainTab[1]);
  EmptyMainTab(m_apMainTab[3]);
  m_apMainTab[2] = nullptr;
  RemoveAllControls(true);
  // The strips were controls of this layer: gone with them.
  m_pProgMainTab = m_pTesselMainTab = nullptr;
  std::fill(std::begin(m_apMainTab), std::end(m_apMainTab), nullptr);
  std::fill(std::begin(m_apRealTimeKnob), std::end(m_apRealTimeKnob), nullptr);
  std::fill(std::begin(m_apRealTimeSwitch), std::end(m_apRealTimeSwitch), nullptr);
  std::fill(std::begin(m_apModeSwitch), std::end(m_apModeSwitch), nullptr);
  std::fill(std::begin(m_apRTKnobSelectSwitch), std::end(m_apRTKnobSelectSwitch), nullptr);
  std::fill(std::begin(m_apModuleSwitch), std::end(m_apModuleSwitch), nullptr);
  std::fill(std::begin(m_apSceneSwitch), std::end(m_apSceneSwitch), nullptr);
  std::fill(std::begin(m_apWheel), std::end(m_apWheel), nullptr);
  m_pKeyboard = nullptr;
  m_pModuleIndicator = m_pDrumSwitch = m_pPlexaSwitch = m_pLatchSwitch = m_pLinkedLED = nullptr;
  return result;
}

void BackgroundLayer::OnIdle(unsigned long elapsedMs) {
  XESynthLayer::OnIdle(elapsedMs);
  // One request per idle, after the replay, so no browser is built inside a page's own handler.
  RunNextCommand();
  if (m_bModeChangePending) {
    m_bModeChangePending = false;
    OnModeChanged();
  }
  if (m_pBlueBrowserData) m_pBlueBrowserData->OnIdle(static_cast<int>(elapsedMs));
  if (m_bUpdateBrowsersPending) {
    if (m_pBlueBrowserData) m_pBlueBrowserData->UpdateAllBrowsers(nullptr, false);
    m_bUpdateBrowsersPending = false;
  }
  const std::uint32_t now = EditorMilliseconds();
  auto release = [&](std::uint32_t& pressTime, int id) {
    // Unsigned difference: the millisecond clock wraps.
    if (pressTime == kNoPressTime || now - pressTime <= kDropdownPressMs) return;
    if (CHfcControl* control = GetControlById(id, 0)) control->SetIntValue(0, true);
    pressTime = kNoPressTime;
    m_bUpdateBrowsersPending = true;
  };
  release(m_catSwitchPressTime, kIdCategory);
  release(m_bankSwitchPressTime, kIdBank);
  if (m_pAboutLayer && m_pAboutLayer->IsDone()) CloseAboutLayer();
  // Closed from the loop's outermost run only: a nested one (a transfer's progress window, or the host's restore a
  // confirmed question runs first) may lie under the browser's own handler, which goes on with it once that returns.
  const RunLoop* loop = RunLoop::Current();
  if (m_pModalBrowser && m_pModalBrowser->IsDone() && (!loop || loop->Depth() <= 1)) CloseModalBrowser();
  std::vector<IHfcLayerControl*> controls;
  controls.reserve(size_t(GetControlCount()));
  for (int i = 0; i < GetControlCount(); ++i)
    if (IHfcLayerControl* control = GetControl(i)) controls.push_back(control);
  for (IHfcLayerControl* control : controls) control->Idle(static_cast<int>(elapsedMs));
}

void BackgroundLayer::OnRefresh() {
  if (!IsShown()) return;
  CHfcOffscreenContext* backBuffer = GetBackBuffer();
  if (!backBuffer) return;
  if (CHfcBmp* base = GetBaseImage()) backBuffer->CopyBmp(0, 0, base->m_width, base->m_height, base, 0, 0);
  for (int i = 0; i < GetContainerCount(); ++i) GetContainerByIndex(i)->OnRefresh();
  for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->Update(true, false);
  CopyToWindow(false);
}

// --- Replays -----------------------------------------------------------------------------------

void BackgroundLayer::OnIdleRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth*, bool, bool) {
  OnModeChanged();
  UpdateLogoSwitches();
}

void BackgroundLayer::OnIdleRemoteSynthAudioConnectionStateChanged(Z6200::IRemoteSynth*, bool) { UpdateLogoSwitches(); }

void BackgroundLayer::OnIdleRemoteSynthModeChanged(Z6200::IRemoteSynth*, int) { OnModeChanged(); }

void BackgroundLayer::OnIdleRemoteSynthCurSoundChanged(Z6200::IRemoteSynth*, const Z6200::SOUNDINDEX&) {
  UpdateMainLCD();
  UpdateRealtimeControllers();
  UpdateModuleSelect();
}

void BackgroundLayer::OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth*, Z6200::eMode, const Z6200::SOUNDINDEX&) {
  UpdateMainLCD();
  UpdateRealtimeControllers();
}

void BackgroundLayer::OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth, bool on) {
  XESynthLayer::OnIdleRemoteSynthAuditionStateChanged(synth, on);
  if (!on) UpdateRealtimeControllers();
}

void BackgroundLayer::OnIdleRemoteSynthProgOSCModeChanged(Z6200::IRemoteSynth*, int oscMode) {
  OnProgOSCModeChanged(oscMode);
}

void BackgroundLayer::OnIdleRemoteSynthSeqStateChanged(Z6200::IRemoteSynth*, bool) { UpdateMainLCD(); }

void BackgroundLayer::OnIdleSectionReinitialized(Z6200::ISection* section) {
  UpdateMainLCD();
  UpdateRealtimeControllers();
  XESynthLayer::OnIdleSectionReinitialized(section);
}

void BackgroundLayer::OnIdleSectionParamChanged(Z6200::ISection*, int id) {
  UpdateRealtimeControllers();
  if (id == XEUtils::GetTempoParamId(m_pSynth, nullptr)) UpdateTempoEdit();
}
