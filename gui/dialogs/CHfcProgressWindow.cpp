#include "gui/dialogs/CHfcProgressWindow.h"

#include <algorithm>

#include "gui/CHfcDrawContext.h"
#include "gui/dialogs/HfcDialogLayout.h"
#include "gui/menus/CHfcPanel.h"
#include "gui/menus/HfcUiDraw.h"
#include "gui/window/HfcOwnWindowSystem.h"
#include "platform/services/HfcAlert.h"
#include "platform/services/HfcAppQuit.h"

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 104;
constexpr int kMargin = 16;
constexpr tagHfcRect kBar{kMargin, 38, kWidth - kMargin, 50};
constexpr int kKeyEscape = 27;

}  // namespace

class CHfcProgressPanel : public CHfcPanel {
public:
  explicit CHfcProgressPanel(IAsyncProgressWindowEvents* events) : m_events(events) {
    const int width = HfcButtonWidth("Cancel");
    m_cancel = {kWidth - kMargin - width, kHeight - kMargin - kHfcButtonHeight, kWidth - kMargin, kHeight - kMargin};
  }

  int m_value = 0;
  std::string m_text;
  bool m_cancelEnabled = true;
  bool m_unasked = false;  // shown for a transfer the user did not start
  tagHfcRect m_cancel;

  int OnSystemMouse(const tagHfcMouseEvent& event) override {
    if (event.button != 1) return kHfcEventHandled;
    const bool inside =
        event.x >= m_cancel.left && event.x < m_cancel.right && event.y >= m_cancel.top && event.y < m_cancel.bottom;
    if (event.kind == EHfcMouseKind::kDown && inside && m_cancelEnabled) {
      m_pressed = true;
      Redraw();
    } else if (event.kind == EHfcMouseKind::kUp && m_pressed) {
      m_pressed = false;
      Redraw();
      if (inside) Cancel();
    }
    return kHfcEventHandled;
  }
  int OnSystemKey(const tagHfcKeyEvent& event) override {
    if (event.kind == EHfcKeyKind::kDown) CancelKey(event);
    return kHfcEventHandled;
  }
  // Escape and Ctrl+Q pressed over the windows behind this one (the editor) are this window's too.
  int OnModalKey(const tagHfcKeyEvent& event) override {
    if (!IsCancelKey(event)) return kHfcEventNotHandled;
    if (event.kind == EHfcKeyKind::kDown) CancelKey(event);
    return kHfcEventHandled;
  }
  // The close box does what Cancel does, when Cancel may be pressed.
  bool OnSystemClose() override {
    Cancel();
    return false;
  }
  // The transfer ends this window; the editor's window it stood over closing does not.
  bool ClosesWithItsOwner() const override { return false; }

protected:
  void Paint(CHfcDrawContext& dc) override {
    dc.SetBrushColor(kHfcUiFace);
    dc.FillRect(0, 0, GetWidth(), GetHeight());
    HfcDrawUiText(dc, kMargin, 14, m_text.c_str(), kWidth - 2 * kMargin, kHfcUiText);
    dc.SetBrushColor(0xFFFFFFFF);
    dc.FillRect(kBar.left, kBar.top, kBar.right - kBar.left, kBar.bottom - kBar.top);
    const int filled = (kBar.right - kBar.left - 2) * std::clamp(m_value, 0, 100) / 100;
    dc.SetBrushColor(kHfcUiHighlight);
    dc.FillRect(kBar.left + 1, kBar.top + 1, filled, kBar.bottom - kBar.top - 2);
    dc.SetPenWidth(1);
    dc.SetPenColor(kHfcUiFrame);
    dc.FrameRect(kBar.left, kBar.top, kBar.right - kBar.left, kBar.bottom - kBar.top);
    HfcDrawUiButton(dc, m_cancel, "Cancel", m_pressed, false, m_cancelEnabled);
  }

private:
  static bool IsQuit(const tagHfcKeyEvent& event) {
    return event.modifiers == kHfcModCommand && (event.character == 'q' || event.character == 'Q');
  }
  static bool IsCancelKey(const tagHfcKeyEvent& event) { return event.keyCode == kKeyEscape || IsQuit(event); }
  void CancelKey(const tagHfcKeyEvent& event) {
    // Ctrl+Q is the application's Quit where a host that loads us in process gives one: while this window is up its
    // windows may be waiting for it. Elsewhere (a plug-in never ends its host) it stops the transfer, as Escape does.
    if (event.keyCode == kKeyEscape || (IsQuit(event) && !HfcRequestAppQuit())) Cancel();
  }
  void Cancel() {
    if (!m_cancelEnabled || !m_events) return;
    // The command may end the window's loop and dispose of this panel: nothing follows it.
    m_events->OnWindowCommand(kProgressCancelCommand);
  }

  IAsyncProgressWindowEvents* m_events;
  bool m_pressed = false;
};

CHfcProgressWindow::CHfcProgressWindow(IAsyncProgressWindowEvents* events)
    : m_panel(std::make_unique<CHfcProgressPanel>(events)) {}

CHfcProgressWindow::~CHfcProgressWindow() = default;

bool CHfcProgressWindow::Create() {
  IHfcWindowSystem* system = HfcGetWindowSystem();
  if (!system) return false;
  int screenWidth = 0, screenHeight = 0;
  system->GetScreenSize(&screenWidth, &screenHeight);
  return m_panel->CreateTopLevel("", std::max(0, (screenWidth - kWidth) / 2), std::max(0, (screenHeight - kHeight) / 3),
                                 kWidth, kHeight);
}

bool CHfcProgressWindow::SetTitle(const char* title) {
  if (!title || !m_panel->GetSystemWindow()) return false;
  m_panel->GetSystemWindow()->SetTitle(title);
  // Named as the alerts are, by the product: a window manager treats the editor's windows alike.
  m_panel->GetSystemWindow()->SetClassName(title);
  return true;
}

bool CHfcProgressWindow::SetControlValue(int id, int value) {
  if (id != kProgressBarId) return false;
  m_panel->m_value = value;
  m_panel->Redraw();
  return true;
}

bool CHfcProgressWindow::SetControlText(int id, const char* text) {
  if (id != kProgressTextId) return false;
  m_panel->m_text = text ? text : "";
  m_panel->Redraw();
  m_panel->FocusWhenShown(m_panel->m_unasked);
  return true;
}

bool CHfcProgressWindow::EnableControl(int id, bool enabled) {
  if (id != kProgressCancelId) return false;
  m_panel->m_cancelEnabled = enabled;
  m_panel->Redraw();
  return true;
}

void CHfcProgressWindow::Show() {
  // Over the host's window while the editor shows in it, also one that opens after the window showed (the host's
  // edit window during the connection), so that it stays above it.
  IHfcWindowSystem* system = HfcGetWindowSystem();
  if (system && m_panel->GetSystemWindow()) m_panel->GetSystemWindow()->FollowHostWindow();
  // A transfer the user did not start (the host's connection, a restore) takes the keyboard from no other program's
  // window: the window shows without it, and takes it at a later step once the user has come to us.
  m_panel->m_unasked = HfcAlertsUnasked();
  if (m_panel->m_unasked && system && m_panel->GetSystemWindow() && !system->KeyboardFocusWithUs())
    m_panel->GetSystemWindow()->SetFocusOnShow(false);
  m_panel->SetModal(true);
  m_panel->Show();
  m_panel->FocusWhenShown(m_panel->m_unasked);
}

IHfcSystemWindow* CHfcProgressWindow::GetSystemWindow() const { return m_panel->GetSystemWindow(); }
tagHfcRect CHfcProgressWindow::GetCancelRect() const { return m_panel->m_cancel; }
int CHfcProgressWindow::GetValue() const { return m_panel->m_value; }
std::string CHfcProgressWindow::GetText() const { return m_panel->m_text; }
void CHfcProgressWindow::Close() { m_panel.reset(); }

namespace {

// Tells the factory when the window it made goes, and holds the window system it stands on.
class CFactoryWindow : public CHfcProgressWindow {
public:
  CFactoryWindow(IAsyncProgressWindowEvents* events, CHfcProgressWindow** open)
      : CHfcProgressWindow(events), m_open(open) {}
  ~CFactoryWindow() override {
    if (*m_open == this) *m_open = nullptr;
    Close();
    m_system.Release();
  }

  CHfcOwnWindowSystemHold m_system;

private:
  CHfcProgressWindow** m_open;
};

}  // namespace

std::unique_ptr<IAsyncProgressWindow> CHfcProgressWindowFactory::CreateProgressWindow(
    IAsyncProgressWindowEvents* events) {
  auto window = std::make_unique<CFactoryWindow>(events, &m_open);
  if (m_ownDisplay) window->m_system.Acquire(EHfcWindowSystemUse::kProgress);
  if (!window->Create()) return nullptr;
  m_open = window.get();
  return window;
}
