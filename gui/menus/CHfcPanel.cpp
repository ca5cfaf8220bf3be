#include "gui/menus/CHfcPanel.h"

#include "gui/CHfcDrawContext.h"
#include "platform/RunLoop.h"

CHfcPanel::~CHfcPanel() { DestroyWindow(); }

bool CHfcPanel::Adopt(IHfcSystemWindow* window, int width, int height) {
  if (!window) return false;
  m_window = window;
  m_width = width;
  m_height = height;
  m_window->SetSink(this);
  m_window->SetKeySink(this);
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
  if (!m_window) return;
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

bool HfcRunModal(const std::function<bool()>& done) {
  RunLoop* loop = RunLoop::Current();
  if (!loop) return false;
  loop->RunUntil(done);
  return true;
}
