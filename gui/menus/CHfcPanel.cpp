#include "gui/menus/CHfcPanel.h"

#include <algorithm>
#include <vector>

#include "gui/CHfcDrawContext.h"
#include "platform/MessageThread.h"
#include "platform/RunLoop.h"

namespace {

// The panels with a window, oldest first: a modal panel lets the ones opened after it (a menu
// popped up from a dialog) have the mouse.
// Never destroyed: a plug-in's editor may still close its panels while the process exits.
std::vector<const CHfcPanel*>& Panels() {
  static auto& panels = *new std::vector<const CHfcPanel*>;
  return panels;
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
  Panels().push_back(this);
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
  Panels().erase(std::remove(Panels().begin(), Panels().end(), this), Panels().end());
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
  const auto& panels = Panels();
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
  const std::vector<const CHfcPanel*> panels = Panels();
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    // An end may take other panels with it, or delete this one.
    const auto& live = Panels();
    if (std::find(live.begin(), live.end(), *it) == live.end()) continue;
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
