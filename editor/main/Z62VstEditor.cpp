#include "editor/main/Z62VstEditor.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "editor/main/BackgroundLayer.h"
#include "editor/main/EditorDialogWindows.h"
#include "editor/shell/EditorTime.h"
#include "editor/shell/XELayerBase.h"
#include "editor/shell/XEUtils.h"
#include "gui/CHfcBmp.h"
#include "gui/window/CHfcDrag.h"
#include "platform/RunLoop.h"
#include "platform/services/HfcAlert.h"
#include "plugin/AudioEffectX.h"
#include "plugin/CMidiFifo.h"

namespace {
constexpr long kAlertOK = 0;
constexpr long kAlertCaution = 3;
}  // namespace

Z62VstEditor::Z62VstEditor(AudioEffect* effect, Z6200::IRemoteSynth* synth)
    : CHfcVstEditor(effect), m_pEffect(effect), m_pSynth(synth), m_lastIdleTime(EditorMilliseconds()) {}

Z62VstEditor::~Z62VstEditor() {
  // The base's destructor would close from whatever thread deletes the editor; the plug-in closes
  // it on its message thread through Uninitialize before that.
  if (m_bInitialized) Uninitialize();
}

void Z62VstEditor::GetDefaultWindowSize(long* width, long* height) {
  CHfcBmp* base = BackgroundLayer::GetBaseImage();
  *width = base ? base->m_width : 0;
  *height = base ? base->m_height : 0;
}

bool Z62VstEditor::Initialize() {
  CHfcDrag::Initialize();
  SetUpdateMethod(1);
  long width = 0, height = 0;
  GetDefaultWindowSize(&width, &height);
  m_rcClient = {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  m_pMidiQueue = std::make_unique<CMidiFifo>(kMidiQueueSize);
  if (m_pSynth) m_pSynth->AdviseSink(this);
  if (m_pEffect) m_pEffect->setEditor(this);
  EditorDialogWindowsAcquire();
  // The connection's progress window, the editor and its alerts come on one X connection while the instance lives.
  KeepWindowSystem(true);
  m_bInitialized = true;

  auto* plugin = dynamic_cast<AudioEffectX*>(m_pEffect);
  char product[256] = {};
  if (plugin && plugin->getProductString(product)) {
    product[sizeof product - 1] = 0;
    XEUtils::mProductName = product;
  }
  // Under the wrapper host that names itself after the plug-in plus "RTAS" the host's idle calls
  // drive the editor; everywhere else the editor's own timer does.
  const std::string wrapper = std::string(product) + "RTAS";
  char host[256] = {};
  if (plugin && plugin->getHostProductString(host)) {
    host[sizeof host - 1] = 0;
    SetIdleTimerWanted(wrapper != host);
  }
  return true;
}

void Z62VstEditor::Uninitialize() {
  if (!m_bInitialized) return;
  if (isOpen()) close();
  FinishClose();
  // The window system kept for the instance's windows goes with it.
  KeepWindowSystem(false);
  if (m_pSynth) m_pSynth->UnadviseSink(this);
  EditorDialogWindowsRelease();
  m_bInitialized = false;
  CHfcDrag::Uninitialize();
}

void Z62VstEditor::MidiIn(uint8_t status, uint8_t data1, uint8_t data2) { PushMidi(status, data1, data2); }

bool Z62VstEditor::PushMidi(uint8_t status, uint8_t data1, uint8_t data2) {
  return m_pMidiQueue && m_pMidiQueue->Push(status, data1, data2, 0);
}

int Z62VstEditor::GetQueuedMidiCount() const { return m_pMidiQueue ? m_pMidiQueue->GetCount() : 0; }

bool Z62VstEditor::AddParamListener(CParamListener* listener) {
  if (!listener) return false;
  m_listeners.push_back(listener);
  return true;
}

void Z62VstEditor::RemoveParamListener(CParamListener* listener) {
  const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (listener && it != m_listeners.end()) m_listeners.erase(it);
}

void Z62VstEditor::SetParameterChanged(int index) {
  if (index >= 0 && index < 4) m_abParamChanged[index] = true;
}

void Z62VstEditor::DoUpdate() {
  auto report = [this](int index) {
    const float value = m_pEffect ? m_pEffect->getParameter(index) : 0.0f;
    for (CParamListener* listener : std::vector<CParamListener*>(m_listeners)) listener->OnSetParameter(index, value);
  };
  if (m_bAllParams) {
    m_bAllParams = false;
    std::fill(std::begin(m_abParamChanged), std::end(m_abParamChanged), false);
    for (int i = 0; i < 4; ++i) report(i);
    return;
  }
  for (int i = 0; i < 4; ++i) {
    if (!m_abParamChanged[i]) continue;
    m_abParamChanged[i] = false;
    report(i);
  }
}

bool Z62VstEditor::OnCreate() {
  if (!CHfcVstEditor::OnCreate()) return false;
  m_pMainLayer = new BackgroundLayer(m_pEffect, m_pSynth);
  CHfcBmp* base = BackgroundLayer::GetBaseImage();
  tagHfcRect rect{0, 0, base ? base->m_width : 0, base ? base->m_height : 0};
  AddUpdateRect(&rect);
  // Without its main layer the window would stay empty: refuse it, and the base tears it down.
  if (!m_pMainLayer->Create(this)) return false;
  AddParamListener(m_pMainLayer);
  m_pMainLayer->Show(false);
  m_pMainLayer->SetRedrawFlag(true);
  // A restore that did not wholly reach the synthesizer while the window was closed is told now.
  m_bRestoreNoticeDue = true;
  return true;
}

void Z62VstEditor::OnDestroy() {
  if (m_pMainLayer) {
    RemoveParamListener(m_pMainLayer);
    RemoveLayer(m_pMainLayer, false);
    m_pMainLayer->Destroy();
    delete m_pMainLayer;
    m_pMainLayer = nullptr;
  }
  // What the main layer left in the window goes here.
  while (GetLayerCount() > 0) {
    CHfcWindowLayer* layer = GetLayerByIndex(0);
    RemoveLayer(layer, false);
    layer->Destroy();
    delete layer;
  }
  RemoveAllLayers(false);
  // The synthesizer's progress windows and alerts no longer have this window to stand on.
  if (m_pSynth) m_pSynth->SetParentWindow(nullptr);
  CHfcVstEditor::OnDestroy();
}

void Z62VstEditor::OnCloseLeavingLayers() {
  if (m_pSynth) m_pSynth->SetParentWindow(nullptr);
}

void Z62VstEditor::OnReopenWithLayers() {
  if (m_pSynth) m_pSynth->SetParentWindow(this);
  m_bRestoreNoticeDue = true;
}

void Z62VstEditor::OnIdle() {
  // Only what the queue holds now: messages pushed meanwhile wait for the next idle.
  for (int n = GetQueuedMidiCount(); n > 0; --n) {
    tagMidiData message{};
    if (!m_pMidiQueue->Pop(&message)) break;
    if (m_pMainLayer) m_pMainLayer->OnMidiIn(message.status, message.data1, message.data2);
  }
  DoUpdate();
  const std::uint32_t now = EditorMilliseconds();
  const std::uint32_t elapsed = now - m_lastIdleTime;
  IdleShownLayers(elapsed);
  m_lastIdleTime = now;
  FlushUpdateRect();
  TellUnreadTransferEnd();
  TellRestoreNotice();
}

// Over the painted window, outside any modal run (a transfer's progress window, another alert), and only where a
// person reads it: standard output, where the synthesizer also says it, is not seen in a host.
bool Z62VstEditor::CanTellNow() {
  if (!isOpen() || !m_pMainLayer) return false;
  const RunLoop* loop = RunLoop::Current();
  return (!loop || loop->Depth() <= 1) && HfcAlertCanAsk();
}

void Z62VstEditor::TellUnreadTransferEnd() {
  if (m_unreadTransferEnds.empty() || !CanTellNow()) return;
  const SUnreadEnd end = m_unreadTransferEnds.front();
  m_unreadTransferEnds.pop_front();
  const CHfcUnaskedAlerts unasked;
  HfcMessageBox(end.text.c_str(), (end.heading.empty() ? XEUtils::mProductName : end.heading).c_str(), kAlertOK,
                end.icon);
  // Closed under the alert: nobody acknowledged it.
  if (!isOpen()) m_unreadTransferEnds.push_front(end);
}

void Z62VstEditor::TellRestoreNotice() {
  if (!m_bRestoreNoticeDue || !m_pSynth || !CanTellNow()) return;
  m_bRestoreNoticeDue = false;
  std::string text = m_pSynth->TakeRestoreNotice();
  if (text.empty()) text.swap(m_unreadRestoreNotice);
  m_unreadRestoreNotice.clear();
  if (text.empty()) return;
  // Told from the idle, whatever the user is doing meanwhile, perhaps in another program.
  const CHfcUnaskedAlerts unasked;
  HfcMessageBox(text.c_str(), XEUtils::mProductName.c_str(), kAlertOK, kAlertCaution);
  // Closed under the alert: nobody acknowledged it.
  if (!isOpen()) m_unreadRestoreNotice = text;
}

void Z62VstEditor::IdleShownLayers(std::uint32_t elapsed) {
  // Most of the window's layers are pages built but hidden, and reading each of them at 60 Hz costs more than
  // the idle of the few shown: the shown ones are looked up again only when the window's list or a layer's
  // visibility changed, which a layer's idle may do (the next layer is then found in the new list).
  for (int i = 0;;) {
    if (!m_bShownLayersKnown || m_shownLayersSerial != GetLayersSerial()) {
      m_shownLayers.clear();
      for (int j = 0; j < GetLayerCount(); ++j) {
        CHfcWindowLayer* shown = GetLayerByIndex(j);
        if (!shown || !shown->IsShown()) continue;
        if (auto* layer = dynamic_cast<XELayerBase*>(shown)) m_shownLayers.push_back({j, layer});
      }
      m_shownLayersSerial = GetLayersSerial();
      m_bShownLayersKnown = true;
    }
    const auto next = std::find_if(m_shownLayers.begin(), m_shownLayers.end(),
                                   [i](const std::pair<int, XELayerBase*>& entry) { return entry.first >= i; });
    if (next == m_shownLayers.end()) return;
    i = next->first + 1;
    next->second->Idle(elapsed);
  }
}

void Z62VstEditor::RunFileFlow(EZ62VstFileFlow flow) {
  if (!isOpen() || !m_pMainLayer) return;
  const bool save = flow == EZ62VstFileFlow::BankSaveAs || flow == EZ62VstFileFlow::PresetExport;
  const bool oneSound = flow == EZ62VstFileFlow::PresetImport || flow == EZ62VstFileFlow::PresetExport;
  m_pMainLayer->RunFileFlow(save, oneSound);
}
