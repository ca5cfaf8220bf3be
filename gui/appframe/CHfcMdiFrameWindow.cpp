/*
 * Keeps an application's document windows in a front-to-back list and reads the active one from
 * it. A child enters through AddChild when it is created, moves to the front when it is shown or
 * activated, and leaves through RemoveChild when it is destroyed. The list holds plain pointers
 * and does not own the windows.
 */
#include "gui/appframe/CHfcMdiFrameWindow.h"

#include <algorithm>
#include <cstring>

#include "gui/appframe/CHfcMdiChildWindow.h"
#include "gui/menus/CHfcMenuBar.h"
#include "platform/Utf8Cut.h"

CHfcMdiFrameWindow::~CHfcMdiFrameWindow() {
  // Document windows that outlive their frame must not reach back into it.
  for (CHfcMdiChildWindow* child : m_children) child->m_pFrame = nullptr;
}

bool CHfcMdiFrameWindow::Create(const char* title, int, int, int, int, unsigned, CHfcMenuBar* menuBar) {
  HfcUtf8CopyCut(m_title, sizeof m_title, title);
  m_pMenuBar = menuBar;
  if (m_pMenuBar) m_pMenuBar->SetMenuBar();
  return true;
}

bool CHfcMdiFrameWindow::Destroy() {
  if (RunLoop* loop = RunLoop::Current()) loop->Quit();
  return true;
}

void CHfcMdiFrameWindow::GetWindowRect(tagHfcRect* rect) {
  if (!rect) return;
  // Without a window system, a screen large enough for any frame.
  int width = 4096, height = 4096;
  if (IHfcWindowSystem* system = HfcGetWindowSystem()) system->GetScreenSize(&width, &height);
  *rect = {0, 0, width, height};
}

void CHfcMdiFrameWindow::GetClientRect(tagHfcRect* rect) { GetWindowRect(rect); }

// Hidden windows keep their place in the list, so the front entry is not enough: with A hidden
// before B shown, the answer is B.
CHfcMdiChildWindow* CHfcMdiFrameWindow::GetActiveChildWindow() const {
  for (CHfcMdiChildWindow* child : m_children)
    if (child->IsShown() && child->GetSystemWindow()) return child;
  return nullptr;
}

bool CHfcMdiFrameWindow::ActivateChildWindow(CHfcMdiChildWindow* child) {
  // BringToFront inserts whatever it is given, so without the membership test a window of another
  // frame would enter this list.
  if (!child || !HasChild(child)) return false;
  BringToFront(child);
  child->Activate();
  // The keyboard follows once the window is on the screen (asking earlier is refused).
  IHfcSystemWindow* window = child->GetSystemWindow();
  if (window && window->IsOnScreen()) window->SetInputFocus();
  child->OnMacActivated();
  return true;
}

// A new child goes in front at once, but GetActiveChildWindow passes over it until it is shown.
void CHfcMdiFrameWindow::AddChild(CHfcMdiChildWindow* child) {
  if (!HasChild(child)) m_children.insert(m_children.begin(), child);
}

void CHfcMdiFrameWindow::RemoveChild(CHfcMdiChildWindow* child) {
  m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

void CHfcMdiFrameWindow::BringToFront(CHfcMdiChildWindow* child) {
  RemoveChild(child);
  m_children.insert(m_children.begin(), child);
}

bool CHfcMdiFrameWindow::HasChild(const CHfcMdiChildWindow* child) const {
  return std::find(m_children.begin(), m_children.end(), child) != m_children.end();
}
