#include "plugin/CHfcVstEditor.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "gui/menus/CHfcPanel.h"
#include "gui/window/CHfcKeyFocus.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/HfcOwnWindowSystem.h"
#include "platform/HfcSystem.h"
#include "plugin/AudioEffectX.h"
#include "plugin/HfcEditorResources.h"

std::atomic<int> CHfcVstEditor::sm_iRefCount{0};

namespace {

// Two host clicks at one place within this time make a double click.
constexpr uint32_t kDoubleClickMs = 500;
// How often a close inside a nested run looks whether the loop is back in its outermost run.
constexpr int kFinishCloseCheckMs = 20;

}  // namespace

CHfcVstEditor::CHfcVstEditor(AudioEffect* effect) : AEffEditor(effect) {
  // The artwork must be found by name before any layer loads a picture.
  HfcRegisterArtworkResources();
  ++sm_iRefCount;
}

CHfcVstEditor::~CHfcVstEditor() {
  if (isOpen()) close();
  FinishClose();
  --sm_iRefCount;
}

bool CHfcVstEditor::getRect(ERect** rect) {
  m_rcHost.top = static_cast<int16_t>(m_rcClient.top);
  m_rcHost.left = static_cast<int16_t>(m_rcClient.left);
  m_rcHost.bottom = static_cast<int16_t>(m_rcClient.bottom);
  m_rcHost.right = static_cast<int16_t>(m_rcClient.right);
  if (rect) *rect = &m_rcHost;
  return true;
}

void CHfcVstEditor::KeepWindowSystem(bool keep) { HfcKeepOwnWindowSystem(keep); }

bool CHfcVstEditor::open(void* window) {
  if (isOpen()) close();
  if (m_bLayersLeft) {
    const RunLoop* loop = RunLoop::Current();
    if (window && loop && loop->Depth() > 1) return Reopen(window);
    FinishClose();
  }
  if (!window || !m_windowSystem.Acquire(EHfcWindowSystemUse::kEditor)) return false;
  const auto parent = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window));
  IHfcSystemWindow* child = HfcGetWindowSystem()->CreateChild(
      parent, 0, 0, std::max(1, m_rcClient.right - m_rcClient.left), std::max(1, m_rcClient.bottom - m_rcClient.top));
  if (!child) {
    m_windowSystem.Release();
    return false;
  }
  AEffEditor::open(window);
  m_standing.store(true, std::memory_order_release);
  child->SetSink(this);
  SetSystemWindow(child);
  child->Show();
  // The mouse object hooks into the window system, which exists by now.
  CHfcMouse::Initialize(false);
  CHfcKey::Initialize();
  m_bCreating = true;
  const bool created = OnCreate();
  m_bCreating = false;
  if (!created) {
    // A host does not close an editor whose open failed: leave nothing behind.
    close();
    FinishClose();
    return false;
  }
  if (CHfcMouse::sm_pInstance) {
    CHfcMouse::sm_pInstance->MacAddEventListener(this);
    m_bRawListener = true;
  }
  if (m_bIdleTimerWanted) MacInstallIdleTimer();
  return true;
}

void CHfcVstEditor::close() {
  if (!isOpen()) return;
  MacUninstallIdleTimer();
  // The key focus sits in our window: it goes before the window does.
  ReleaseFocus(nullptr);
  RunLoop* loop = RunLoop::Current();
  if (!loop || loop->Depth() <= 1) {
    ReleaseLayers();
    DestroyChildWindow();
    m_windowSystem.Release();
    m_standing.store(false, std::memory_order_release);
    return;
  }
  // A handler below may be waiting in a modal run of its own: it ends now, and one it starts before it has
  // returned ends at once, as nobody can answer it any more.
  HfcRefuseModalRuns(true);
  OnCloseLeavingLayers();
  DestroyChildWindow();
  m_bLayersLeft = true;
  m_pFinishLoop = loop;
  m_finishTimer = loop->AddTimer(std::chrono::milliseconds(kFinishCloseCheckMs), [this] {
    const RunLoop* current = RunLoop::Current();
    if (current && current->Depth() <= 1) FinishClose();
  });
}

void CHfcVstEditor::FinishClose() {
  if (!m_bLayersLeft) return;
  m_bLayersLeft = false;
  if (m_finishTimer && m_pFinishLoop) m_pFinishLoop->RemoveTimer(m_finishTimer);
  m_finishTimer = 0;
  m_pFinishLoop = nullptr;
  ReleaseFocus(nullptr);
  ReleaseLayers();
  m_windowSystem.Release();
  HfcRefuseModalRuns(false);
  m_standing.store(false, std::memory_order_release);
}

void CHfcVstEditor::DestroyChildWindow() {
  IHfcSystemWindow* child = m_pSystemWindow;
  SetSystemWindow(nullptr);
  delete child;
  AEffEditor::close();
}

void CHfcVstEditor::ReleaseLayers() {
  // A file dialog stands over the window without a run of its own and answers to a layer: it ends first, as its
  // Cancel does.
  HfcEndStandingModalPanels();
  if (m_bRawListener && CHfcMouse::sm_pInstance) CHfcMouse::sm_pInstance->MacRemoveEventListener(this);
  m_bRawListener = false;
  OnDestroy();
  CHfcKey::Uninitialize();
  CHfcMouse::Uninitialize();
}

bool CHfcVstEditor::Reopen(void* window) {
  const auto parent = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window));
  IHfcWindowSystem* system = HfcGetWindowSystem();
  IHfcSystemWindow* child = system ? system->CreateChild(parent, 0, 0, std::max(1, m_rcClient.right - m_rcClient.left),
                                                         std::max(1, m_rcClient.bottom - m_rcClient.top))
                                   : nullptr;
  if (!child) return false;
  if (m_finishTimer && m_pFinishLoop) m_pFinishLoop->RemoveTimer(m_finishTimer);
  m_finishTimer = 0;
  m_pFinishLoop = nullptr;
  m_bLayersLeft = false;
  HfcRefuseModalRuns(false);
  AEffEditor::open(window);
  child->SetSink(this);
  SetSystemWindow(child);
  child->Show();
  OnReopenWithLayers();
  // Everything again, from the layers as they are.
  tagHfcRect all = m_rcClient;
  AddUpdateRect(&all);
  if (m_bIdleTimerWanted) MacInstallIdleTimer();
  return true;
}

bool CHfcVstEditor::MacInstallIdleTimer() {
  if (!m_pSystemWindow || m_idleTimer) return m_idleTimer != 0;
  RunLoop* loop = RunLoop::Current();
  if (!loop) return false;
  m_pIdleLoop = loop;
  // The loop's timers tick one period apart from the start: a first timer makes the delay and
  // hands over to the 60 Hz one.
  m_idleTimer = loop->AddTimer(std::chrono::milliseconds(kIdleFirstDelayMs), [this, loop] {
    loop->RemoveTimer(m_idleTimer);
    m_idleTimer = loop->AddTimer(std::chrono::milliseconds(kIdleIntervalMs), [this] { MacIdle(); });
    MacIdle();
  });
  m_idlesOnItsOwn.store(m_idleTimer != 0, std::memory_order_relaxed);
  return m_idleTimer != 0;
}

void CHfcVstEditor::MacUninstallIdleTimer() {
  if (m_idleTimer && m_pIdleLoop) m_pIdleLoop->RemoveTimer(m_idleTimer);
  m_idleTimer = 0;
  m_idlesOnItsOwn.store(false, std::memory_order_relaxed);
  m_pIdleLoop = nullptr;
}

void CHfcVstEditor::MacIdle() { OnIdle(); }

void CHfcVstEditor::idle() {
  if (m_idleTimer || m_bInHostClick || m_bLayersLeft) return;
  OnIdle();
}

void CHfcVstEditor::update() {
  if (m_pSystemWindow) Update(nullptr);
}

void CHfcVstEditor::draw(ERect*) {
  if (!m_pSystemWindow) return;
  tagHfcRect client = m_rcClient;
  Update(&client);
}

void CHfcVstEditor::Update(tagHfcRect* rect) {
  if (!m_pSystemWindow) return;
  tagHfcRect client = m_rcClient;
  if (rect) {
    rect->left = std::max(rect->left, m_rcClient.left);
    rect->top = std::max(rect->top, m_rcClient.top);
    rect->right = std::min(rect->right, m_rcClient.right);
    rect->bottom = std::min(rect->bottom, m_rcClient.bottom);
  } else {
    rect = &client;
  }
  // Each page placed while the editor builds itself would composite every shown layer over the
  // window again; the window is drawn once, from the finished layers, when the updates are flushed.
  if (m_bCreating) {
    AddUpdateRect(rect);
    return;
  }
  CHfcWindow::Update(rect);
}

void CHfcVstEditor::GetClientRect(tagHfcRect* rect) {
  if (rect) *rect = m_rcClient;
}

bool CHfcVstEditor::Resize(int width, int height, bool) {
  if (!m_pSystemWindow) return false;
  m_rcClient.right = m_rcClient.left + width;
  m_rcClient.bottom = m_rcClient.top + height;
  m_pSystemWindow->Resize(width, height);
  return true;
}

bool CHfcVstEditor::IsWindowActive() { return m_pSystemWindow && m_pSystemWindow->HasInputFocus(); }

bool CHfcVstEditor::IsMouseOnWindow() {
  IHfcWindowSystem* system = HfcGetWindowSystem();
  if (!m_pSystemWindow || !system) return false;
  tagHfcPoint pointer{0, 0};
  system->GetPointer(&pointer);
  tagHfcRect screen{0, 0, 0, 0};
  m_pSystemWindow->GetScreenRect(&screen);
  return HfcRectContains(screen, pointer.x, pointer.y);
}

void CHfcVstEditor::top() { HfcDebugPrintf("CHfcVstEditor::top()\n"); }

void CHfcVstEditor::sleep() {
  HfcDebugPrintf("CHfcVstEditor::sleep()\n");
  if (CHfcMouse::sm_pInstance) CHfcMouse::sm_pInstance->ReleaseCapture();
  CHfcKey::ReleaseFocus();
}

int32_t CHfcVstEditor::setKnobMode(int32_t mode) {
  m_iKnobMode = mode;
  return 0;
}

int32_t CHfcVstEditor::onKeyDown(VstKeyCode& key) { return HostKey(key, true); }

int32_t CHfcVstEditor::onKeyUp(VstKeyCode& key) { return HostKey(key, false); }

int32_t CHfcVstEditor::HostKey(const VstKeyCode& key, bool down) {
  // Every key is counted, taken or not, so that a release finds its press.
  tagHfcKeyEvent event;
  if (!m_pSystemWindow || !m_hostKeys.Translate(key.character, key.virt, key.modifier, down, &event)) return 0;
  CHfcKeyFocus* focus = GetKeyFocus();
  if (!focus || !focus->GetHolder()) return 0;
  return focus->OnHostKey(event) == kHfcEventHandled ? 1 : 0;
}

int32_t CHfcVstEditor::mouse(int32_t x, int32_t y) {
  m_bInHostClick = true;
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  if (m_pSystemWindow && mouse) {
    const int modifiers = mouse->m_iLastModifiers;
    const bool right = (modifiers & kHfcModControl) != 0;
    const uint32_t now = HfcGetSystemTimeMs();
    const bool twice = x == m_lastClickX && y == m_lastClickY && now - m_lastClickTime < kDoubleClickMs;
    const int press = right ? (twice ? kHfcRouteRButtonDoubleClick : kHfcRouteRButtonDown)
                            : (twice ? kHfcRouteLButtonDoubleClick : kHfcRouteLButtonDown);
    // The host reports the click once it is over: the press and the release go out together.
    const int release = right ? kHfcRouteRButtonUp : kHfcRouteLButtonUp;
    auto deliver = [&](int route) {
      if (CHfcMouseListener* holder = mouse->GetCapture()) {
        tagHfcPoint point{x, y};
        LocalToGlobal(&point);
        const HfcMouseHandler handler = kHfcGlobalMouseHandlers[route];
        (holder->*handler)(mouse, point.x, point.y, modifiers);
      } else {
        const HfcMouseHandler handler = kHfcLocalMouseHandlers[route];
        (static_cast<CHfcMouseListener*>(this)->*handler)(mouse, x, y, modifiers);
      }
    };
    deliver(press);
    deliver(release);
    m_lastClickTime = now;
    mouse->ReleaseCapture();
  }
  m_bInHostClick = false;
  m_lastClickX = x;
  m_lastClickY = y;
  return 1;
}

bool CHfcVstEditor::RecordRawEvent(CHfcMouse* mouse, const tagHfcMouseEvent* event) {
  if (!mouse || !event || !m_pSystemWindow || event->window != m_pSystemWindow) return false;
  mouse->m_pLastWindow = this;
  mouse->m_ptLastScreen = tagHfcPoint{event->screenX, event->screenY};
  mouse->m_ptLastWindow = tagHfcPoint{event->x, event->y};
  mouse->m_iLastModifiers = event->modifiers;
  return true;
}

bool CHfcVstEditor::OnHfcMouseMacMouseMove(CHfcMouse* mouse, const tagHfcMouseEvent* event) {
  // A control that holds the capture follows the pointer while the button is down.
  if (RecordRawEvent(mouse, event))
    MouseTarget()->OnHfcMouseMoveGlobal(mouse, event->screenX, event->screenY, event->modifiers);
  return false;  // other listeners see the event too
}

bool CHfcVstEditor::OnHfcMouseMacMouseWheelMove(CHfcMouse* mouse, const tagHfcMouseEvent* event) {
  if (RecordRawEvent(mouse, event))
    MouseTarget()->OnHfcMouseWheelMovedGlobal(mouse, event->screenX, event->screenY, event->wheelAxis,
                                              event->wheelDelta, event->modifiers);
  return false;
}

void CHfcVstEditor::BeginEdit(int index) {
  if (auto* effect = dynamic_cast<AudioEffectX*>(m_effect)) effect->beginEdit(index);
}

void CHfcVstEditor::EndEdit(int index) {
  if (auto* effect = dynamic_cast<AudioEffectX*>(m_effect)) effect->endEdit(index);
}

bool CHfcVstEditor::SendMidiMessage(uint8_t status, uint8_t data1, uint8_t data2) {
  auto* effect = dynamic_cast<AudioEffectX*>(m_effect);
  if (!effect) return false;
  VstMidiEvent event{};
  event.type = kVstMidiType;
  // The size after the type and size fields, as hosts expect it.
  event.byteSize = static_cast<int32_t>(sizeof(VstMidiEvent) - 2 * sizeof(int32_t));
  event.deltaFrames = 0;
  event.midiData[0] = static_cast<char>(status);
  event.midiData[1] = static_cast<char>(data1);
  event.midiData[2] = static_cast<char>(data2);
  VstEvents events{};
  events.numEvents = 1;
  events.events[0] = reinterpret_cast<VstEvent*>(&event);
  return effect->sendVstEventsToHost(&events);
}
