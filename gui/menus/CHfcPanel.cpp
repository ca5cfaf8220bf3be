#include "gui/menus/CHfcPanel.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "gui/CHfcDrawContext.h"
#include "platform/MessageThread.h"
#include "platform/RunLoop.h"

namespace {

// The panels with a window, oldest first, each with the thread whose window system it stands on: a thread's modal
// panel lets its panels opened after it (a menu popped up from a dialog) have the mouse, and a thread's close ends
// its own modal panels only, never another message thread's (another instance's question or file dialog).
struct SPanel {
  const CHfcPanel* panel;
  std::thread::id thread;
};
struct SPanels {
  std::mutex lock;
  std::vector<SPanel> all;
};

// Never destroyed: a plug-in's editor may still close its panels while the process exits.
SPanels& Panels() {
  static auto& panels = *new SPanels;
  return panels;
}

// The calling thread's panels, oldest first.
std::vector<const CHfcPanel*> ThreadPanels() {
  SPanels& panels = Panels();
  const std::thread::id self = std::this_thread::get_id();
  std::vector<const CHfcPanel*> own;
  std::lock_guard lock(panels.lock);
  for (const SPanel& entry : panels.all)
    if (entry.thread == self) own.push_back(entry.panel);
  return own;
}

bool StillThere(const CHfcPanel* panel) {
  SPanels& panels = Panels();
  std::lock_guard lock(panels.lock);
  return std::any_of(panels.all.begin(), panels.all.end(),
                     [panel](const SPanel& entry) { return entry.panel == panel; });
}

// HfcRefuseModalRuns on this thread, and how many times the runs in progress were ended.
thread_local bool tRefused = false;
thread_local unsigned tEnds = 0;

}  // namespace

CHfcPanel::~CHfcPanel() { DestroyWindow(); }

bool CHfcPanel::Adopt(IHfcSystemWindow* window, int width, int height) {
  if (!window) return false;
  m_window = window;
  m_width = width;
  m_height = height;
  m_window->SetSink(this);
  m_window->SetKeySink(this);
  SPanels& panels = Panels();
  std::lock_guard lock(panels.lock);
  panels.all.push_back({this, std::this_thread::get_id()});
  return true;
}

bool CHfcPanel::CreatePopup(int x, int y, int width, int height) {
  IHfcWindowSystem* system = HfcGetWindowSystem();
  if (m_window || !system) return false;
  m_system = system;
  return Adopt(system->CreatePopup(x, y, width, height), width, height);
}

bool CHfcPanel::CreateTopLevel(const char* title, int x, int y, int width, int height) {
  IHfcWindowSystem* system = HfcGetWindowSystem();
  if (m_window || !system) return false;
  m_system = system;
  return Adopt(system->CreateTopLevel(title, x, y, width, height), width, height);
}

void CHfcPanel::DestroyWindow() {
  SetModal(false);
  if (!m_window) return;
  {
    SPanels& panels = Panels();
    std::lock_guard lock(panels.lock);
    panels.all.erase(std::remove_if(panels.all.begin(), panels.all.end(),
                                    [this](const SPanel& entry) { return entry.panel == this; }),
                     panels.all.end());
  }
  m_window->SetSink(nullptr);
  m_window->SetKeySink(nullptr);
  delete m_window;
  m_window = nullptr;
}

void CHfcPanel::Show() {
  if (!m_window) return;
  Redraw();
  m_window->Show();
  m_window->Raise();
}

void CHfcPanel::Hide() {
  if (m_window) m_window->Hide();
}

void CHfcPanel::Redraw() {
  if (!m_window) return;
  {
    CHfcDrawContext dc(m_window->GetPort());
    Paint(dc);
    dc.Flush();
  }
  m_window->Present(nullptr);
}

void CHfcPanel::ScreenToLocal(int screenX, int screenY, int* x, int* y) const {
  tagHfcPoint point{screenX, screenY};
  if (m_window) m_window->ScreenToLocal(&point);
  *x = point.x;
  *y = point.y;
}

bool CHfcPanel::ContainsScreenPoint(int screenX, int screenY) const {
  if (!m_window) return false;
  int x = 0, y = 0;
  ScreenToLocal(screenX, screenY, &x, &y);
  return x >= 0 && y >= 0 && x < m_width && y < m_height;
}

bool CHfcPanel::FocusWhenShown(bool fromUsOnly) {
  if (!m_focusAsked && IsOnScreen() && (!fromUsOnly || !m_system || m_system->KeyboardFocusWithUs())) {
    m_window->SetInputFocus();
    m_focusAsked = true;
  }
  return m_focusAsked;
}

void CHfcPanel::SetModal(bool modal) {
  if (modal == m_modal || !m_system || (modal && !m_window)) return;
  m_modal = modal;
  if (modal) {
    m_system->AddAppMouseHook(this);
    m_system->AddAppKeyHook(this);
  } else {
    m_system->RemoveAppMouseHook(this);
    m_system->RemoveAppKeyHook(this);
  }
}

bool CHfcPanel::IsThisOrLater(const IHfcSystemWindow* window) const {
  const std::vector<const CHfcPanel*> panels = ThreadPanels();
  for (auto it = std::find(panels.begin(), panels.end(), this); it != panels.end(); ++it)
    if ((*it)->m_window == window) return true;
  return false;
}

int CHfcPanel::OnAppMouseEvent(const tagHfcMouseEvent& event) {
  return IsThisOrLater(event.window) ? kHfcEventNotHandled : kHfcEventHandled;
}

int CHfcPanel::OnAppKeyEvent(IHfcSystemWindow* window, const tagHfcKeyEvent& event) {
  return IsThisOrLater(window) ? kHfcEventNotHandled : OnModalKey(event);
}

void CHfcPanel::CloseModalPanels() {
  ForEachClosingModalPanel([](CHfcPanel& panel) { panel.OnSystemClose(); });
}

void CHfcPanel::EndModalPanelsNow() {
  ForEachClosingModalPanel([](CHfcPanel& panel) { panel.EndNow(); });
}

void CHfcPanel::ForEachClosingModalPanel(void (*end)(CHfcPanel&)) {
  const std::vector<const CHfcPanel*> panels = ThreadPanels();
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    // An end may take other panels with it, or delete this one.
    if (!StillThere(*it)) continue;
    auto* panel = const_cast<CHfcPanel*>(*it);
    if (panel->m_modal && panel->ClosesWithItsOwner()) end(*panel);
  }
}

bool HfcRunModal(const std::function<bool()>& done) {
  RunLoop* loop = RunLoop::Current();
  if (!loop) return false;
  // A panel opened while refused goes at once, as its close box would take it.
  if (tRefused) CHfcPanel::CloseModalPanels();
  const unsigned ends = tEnds;
  // What the host writes meanwhile waits for the run's end. Menus hold too: their run is short, and a restore run
  // under one would change what it shows.
  const CMessageThread::CModalHold hold;
  loop->RunUntil([&] { return tRefused || tEnds != ends || done(); });
  return true;
}

void HfcRefuseModalRuns(bool refuse) {
  tRefused = refuse;
  if (!refuse) return;
  ++tEnds;
  CHfcPanel::CloseModalPanels();
  if (RunLoop* loop = RunLoop::Current()) loop->Wake();
}

bool HfcModalRunsRefused() { return tRefused; }

void HfcEndStandingModalPanels() { CHfcPanel::EndModalPanelsNow(); }
