#include "gui/dialogs/CHfcAlertWindow.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gui/CHfcDrawContext.h"
#include "gui/dialogs/HfcDialogLayout.h"
#include "gui/menus/CHfcPanel.h"
#include "gui/menus/HfcUiDraw.h"
#include "gui/window/HfcOwnWindowSystem.h"
#include "platform/HfcGeometry.h"
#include "platform/RunLoop.h"

namespace {

constexpr int kWidth = 380;
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kTextLeft = kMargin + kIconSize + 14;
constexpr int kKeyReturn = 13, kKeyEscape = 27;

}  // namespace

class CHfcAlertPanel : public CHfcPanel {
public:
  explicit CHfcAlertPanel(const tagHfcAlert& alert) : m_alert(alert) {
    const int textWidth = kWidth - kTextLeft - kMargin;
    m_lines = HfcWrapUiText(alert.text, textWidth);
    const int line = HfcUiLineHeight() + 2;
    int top = kMargin + line + 8 + static_cast<int>(m_lines.size()) * line;
    top = std::max(top, kMargin + kIconSize) + 16;
    m_height = top + kHfcButtonHeight + kMargin;
    // Button 1 rightmost, button 2 left of it, button 3 at the left edge.
    int right = kWidth - kMargin;
    for (size_t k = 0; k < alert.buttons.size() && k < 3; ++k) {
      const int width = HfcButtonWidth(alert.buttons[k].c_str());
      tagHfcRect rect{0, top, 0, top + kHfcButtonHeight};
      if (k < 2) {
        rect.left = right - width;
        rect.right = right;
        right = rect.left - 10;
      } else {
        rect.left = kTextLeft;
        rect.right = kTextLeft + width;
      }
      m_buttons.push_back(rect);
    }
  }

  int Height() const { return m_height; }
  int Answer() const { return m_answer; }
  const std::vector<tagHfcRect>& Buttons() const { return m_buttons; }
  int CancelButton() const { return m_buttons.size() >= 2 ? 2 : 1; }

  int OnSystemMouse(const tagHfcMouseEvent& event) override {
    if (event.button != 1 && event.kind != EHfcMouseKind::kMoved && event.kind != EHfcMouseKind::kDragged)
      return kHfcEventHandled;
    const int hit = ButtonAt(event.x, event.y);
    if (event.kind == EHfcMouseKind::kDown) {
      m_pressed = hit;
      Redraw();
    } else if (event.kind == EHfcMouseKind::kUp) {
      const int pressed = m_pressed;
      m_pressed = 0;
      Redraw();
      if (pressed && pressed == hit) Finish(hit);
    }
    return kHfcEventHandled;
  }
  int OnSystemKey(const tagHfcKeyEvent& event) override {
    if (event.kind != EHfcKeyKind::kDown) return kHfcEventHandled;
    const int code = event.keyCode ? event.keyCode : event.character;
    if (code == kKeyReturn)
      Finish(1);
    else if (code == kKeyEscape)
      Finish(CancelButton());
    return kHfcEventHandled;
  }
  bool OnSystemClose() override {
    Finish(CancelButton());
    return false;
  }

protected:
  void Paint(CHfcDrawContext& dc) override {
    dc.SetBrushColor(kHfcUiFace);
    dc.FillRect(0, 0, GetWidth(), GetHeight());
    HfcDrawAlertIcon(dc, kMargin, kMargin, m_alert.kind);
    // The caption in bold: the font drawn twice, a pixel apart.
    const int line = HfcUiLineHeight() + 2;
    HfcDrawUiText(dc, kTextLeft, kMargin, m_alert.caption.c_str(), kWidth - kTextLeft - kMargin, kHfcUiText);
    HfcDrawUiText(dc, kTextLeft + 1, kMargin, m_alert.caption.c_str(), kWidth - kTextLeft - kMargin, kHfcUiText);
    int top = kMargin + line + 8;
    for (const std::string& text : m_lines) {
      HfcDrawUiText(dc, kTextLeft, top, text.c_str(), kWidth - kTextLeft - kMargin, kHfcUiText);
      top += line;
    }
    for (size_t k = 0; k < m_buttons.size(); ++k)
      HfcDrawUiButton(dc, m_buttons[k], m_alert.buttons[k].c_str(), m_pressed == static_cast<int>(k) + 1, k == 0, true);
  }

private:
  int ButtonAt(int x, int y) const {
    for (size_t k = 0; k < m_buttons.size(); ++k) {
      const tagHfcRect& r = m_buttons[k];
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return static_cast<int>(k) + 1;
    }
    return 0;
  }
  void Finish(int button) {
    m_answer = button;
    if (RunLoop* loop = RunLoop::Current()) loop->Wake();
  }

  tagHfcAlert m_alert;
  std::vector<std::string> m_lines;
  std::vector<tagHfcRect> m_buttons;
  int m_height = 0;
  int m_pressed = 0;
  int m_answer = 0;
};

CHfcAlertWindow::CHfcAlertWindow() = default;
CHfcAlertWindow::~CHfcAlertWindow() = default;

int CHfcAlertWindow::RunAlert(const tagHfcAlert& alert) {
  IHfcWindowSystem* system = HfcGetWindowSystem();
  // One alert at a time; an alert asked for while one is up answers its default. A display opened only for a
  // transfer's progress has nobody known to be in front of it: the alert answers as it does without one.
  if (!system || !RunLoop::Current() || m_panel || HfcOwnWindowSystemOnlyForProgress()) return kHfcAlertDefault;
  // The window it would stand over has gone: answered as its close box would answer it.
  if (HfcModalRunsRefused()) return alert.buttons.size() >= 2 ? kHfcAlertCancel : kHfcAlertDefault;
  auto panel = std::make_unique<CHfcAlertPanel>(alert);
  int screenWidth = 0, screenHeight = 0;
  system->GetScreenSize(&screenWidth, &screenHeight);
  const int x = std::max(0, (screenWidth - kWidth) / 2), y = std::max(0, (screenHeight - panel->Height()) / 3);
  if (!panel->CreateTopLevel(alert.caption.c_str(), x, y, kWidth, panel->Height())) return kHfcAlertDefault;
  // Classed by its caption and owned by the host's window, as the progress window is, so that a window manager
  // keeps it above the window it speaks for.
  if (IHfcSystemWindow* window = panel->GetSystemWindow()) {
    window->SetClassName(alert.caption.c_str());
    window->SetOwner(system->GetHostWindow());
  }
  system->SetCursor(0);
  m_panel = std::move(panel);
  m_panel->SetModal(true);
  m_panel->Show();
  HfcRunModal([this] {
    m_panel->FocusWhenShown();
    return m_panel->Answer() != 0;
  });
  const int answer = m_panel->Answer();
  m_panel.reset();
  const int count = static_cast<int>(alert.buttons.size());
  return answer >= 1 && answer <= count ? answer : (count >= 2 ? kHfcAlertCancel : kHfcAlertDefault);
}

bool CHfcAlertWindow::CanShow() {
  IHfcWindowSystem* system = HfcGetWindowSystem();
  return system && std::strcmp(system->GetName(), "headless") != 0 && RunLoop::Current() && !m_panel &&
         !HfcOwnWindowSystemOnlyForProgress() && !HfcModalRunsRefused();
}

IHfcSystemWindow* CHfcAlertWindow::GetOpenWindow() const { return m_panel ? m_panel->GetSystemWindow() : nullptr; }

bool CHfcAlertWindow::GetButtonRect(int button, tagHfcRect* rect) const {
  if (!m_panel || button < 1 || button > static_cast<int>(m_panel->Buttons().size())) return false;
  *rect = m_panel->Buttons()[static_cast<size_t>(button) - 1];
  return true;
}

bool CHfcAlertWindow::GetWindowSize(int* width, int* height) const {
  if (!m_panel) return false;
  *width = m_panel->GetWidth();
  *height = m_panel->GetHeight();
  return true;
}
