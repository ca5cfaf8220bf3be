#include "gui/appframe/CHfcMdiChildWindow.h"

#include <cstring>

#include "gui/appframe/CHfcMdiFrameWindow.h"
#include "gui/menus/CHfcMenuBar.h"
#include "platform/Utf8Cut.h"

CHfcMdiChildWindow::~CHfcMdiChildWindow() {
  if (m_pFrame) m_pFrame->RemoveChild(this);
}

bool CHfcMdiChildWindow::Create(const char* title, int x, int y, int width, int height, unsigned, CHfcMenuBar* menuBar,
                                CHfcMdiFrameWindow* frame) {
  if (GetSystemWindow() || !frame) return false;
  m_pFrame = frame;
  m_pApp = frame->GetApp();
  // Window titles hold at most 255 bytes.
  char cut[256];
  HfcUtf8CopyCut(cut, sizeof cut, title);
  if (!CHfcWindow::Create(cut, x, y, width, height)) {
    m_pApp = nullptr;
    m_pFrame = nullptr;
    return false;
  }
  m_pMenuBar = menuBar;
  frame->AddChild(this);
  if (m_pMenuBar) m_pMenuBar->SetMenuBar();
  return true;
}

bool CHfcMdiChildWindow::Show() {
  if (!CHfcWindow::Show()) return false;
  m_bShown = true;
  if (m_pFrame) m_pFrame->ActivateChildWindow(this);
  return true;
}

bool CHfcMdiChildWindow::Hide() {
  if (!CHfcWindow::Hide()) return false;
  m_bShown = false;
  RestoreFrameMenuBar();
  return true;
}

int CHfcMdiChildWindow::OnMacActivated() {
  if (m_pMenuBar) m_pMenuBar->SetMenuBar();
  return kHfcEventHandled;
}

int CHfcMdiChildWindow::OnMacDeactivated() {
  // Another application has the keyboard, or another document window will be activated: the
  // frame's bar only when no document window is left in front.
  if (m_pFrame && !m_pFrame->GetActiveChildWindow() && m_pFrame->GetMenuBar()) m_pFrame->GetMenuBar()->SetMenuBar();
  return kHfcEventHandled;
}

int CHfcMdiChildWindow::OnMacClosed() {
  RestoreFrameMenuBar();
  return kHfcEventNotHandled;
}

void CHfcMdiChildWindow::OnActivated() {
  // The system gave this window the keyboard: it is the one in front now.
  if (m_pFrame && m_bShown) m_pFrame->BringToFront(this);
  OnMacActivated();
}

void CHfcMdiChildWindow::OnDeactivated() { OnMacDeactivated(); }

void CHfcMdiChildWindow::OnDestroy() {
  CHfcWindow::OnDestroy();
  m_bShown = false;
  if (m_pFrame) m_pFrame->RemoveChild(this);
  OnMacClosed();
}

void CHfcMdiChildWindow::RestoreFrameMenuBar() {
  if (!m_pFrame) return;
  CHfcMdiChildWindow* front = m_pFrame->GetActiveChildWindow();
  if (front == this) return;
  // The next document window comes to the front, as the system brings the next window forward.
  if (front)
    m_pFrame->ActivateChildWindow(front);
  else if (m_pFrame->GetMenuBar())
    m_pFrame->GetMenuBar()->SetMenuBar();
}
