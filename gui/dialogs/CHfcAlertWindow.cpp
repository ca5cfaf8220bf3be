#include "gui/dialogs/CHfcAlertWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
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

constexpr int kKeyReturn = 13, kKeyEscape = 27;
// How often an alert that came on its own looks whether the keyboard has come to us.
constexpr long kUnaskedFocusLookMs = 200;

}  // namespace

class CHfcAlertPanel : public CHfcPanel {
public:
  explicit CHfcAlertPanel(const tagHfcAlert& alert) : m_alert(alert), m_layout(HfcLayOutAlert(alert)) {}

  int Width() const { return m_layout.width; }
  int Height() const { return m_layout.height; }
  int Answer() const { return m_answer; }
  const std::vector<tagHfcRect>& Buttons() const { return m_layout.buttons; }
  int CancelButton() const { return Buttons().size() >= 2 ? 2 : 1; }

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
    const int margin = tagHfcAlertLayout::kMargin;
    HfcDrawAlertIcon(dc, margin, margin, m_alert.kind);
    const int left = m_layout.textLeft, column = m_layout.textRight - m_layout.textLeft;
    // The caption in bold: the font drawn twice, a pixel apart.
    int top = margin;
    for (const std::string& text : m_layout.caption) {
      HfcDrawUiText(dc, left, top, text.c_str(), column, kHfcUiText);
      HfcDrawUiText(dc, left + 1, top, text.c_str(), column, kHfcUiText);
      top += m_layout.lineHeight;
    }
    top = m_layout.textTop;
    for (const std::string& text : m_layout.lines) {
      HfcDrawUiText(dc, left, top, text.c_str(), column, kHfcUiText);
      top += m_layout.lineHeight;
    }
    for (size_t k = 0; k < Buttons().size(); ++k)
      HfcDrawUiButton(dc, Buttons()[k], m_alert.buttons[k].c_str(), m_pressed == static_cast<int>(k) + 1, k == 0, true);
  }

private:
  int ButtonAt(int x, int y) const {
    for (size_t k = 0; k < Buttons().size(); ++k) {
      const tagHfcRect& r = Buttons()[k];
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return static_cast<int>(k) + 1;
    }
    return 0;
  }
  void Finish(int button) {
    m_answer = button;
    if (RunLoop* loop = RunLoop::Current()) loop->Wake();
  }

  tagHfcAlert m_alert;
  tagHfcAlertLayout m_layout;
  int m_pressed = 0;
  int m_answer = 0;
};

CHfcAlertWindow::CHfcAlertWindow() = default;
CHfcAlertWindow::~CHfcAlertWindow() = default;

int CHfcAlertWindow::RunAlert(const tagHfcAlert& alert) {
  IHfcWindowSystem* system = HfcGetWindowSystem();
  const bool standing = Standing() != nullptr;
  // One alert at a time on a thread; an alert asked for while one is up answers its default. A display opened only
  // for a transfer's progress has nobody known to be in front of it: the alert answers as it does without one.
  if (!system || !RunLoop::Current() || standing || HfcOwnWindowSystemOnlyForProgress()) {
    // Not shown beside the one up: left on standard error at least, so that what it told is not lost.
    if (standing)
      std::fprintf(stderr, "alert: %s: %s -> %s (another alert stood)\n", alert.caption.c_str(), alert.text.c_str(),
                   alert.buttons.empty() ? "" : alert.buttons[0].c_str());
    return kHfcAlertDefault;
  }
  // The window it would stand over has gone, or nobody is left to answer: answered as its close box would answer it.
  if (HfcModalRunsRefused() || HfcAlertsEnded()) return alert.buttons.size() >= 2 ? kHfcAlertCancel : kHfcAlertDefault;
  auto panel = std::make_unique<CHfcAlertPanel>(alert);
  int screenWidth = 0, screenHeight = 0;
  system->GetScreenSize(&screenWidth, &screenHeight);
  const int x = std::max(0, (screenWidth - panel->Width()) / 2), y = std::max(0, (screenHeight - panel->Height()) / 3);
  if (!panel->CreateTopLevel(alert.caption.c_str(), x, y, panel->Width(), panel->Height())) return kHfcAlertDefault;
  // Classed by its caption and owned by the host's window, as the progress window is, so that a window manager
  // keeps it above the window it speaks for.
  // An alert that came on its own while the user works in another program's window shows without taking the keyboard
  // from it (a menu open there would close, and a click meant for it land elsewhere): it takes it once the user
  // comes to us, looked for a few times a second.
  const bool unasked = HfcAlertsUnasked();
  if (IHfcSystemWindow* window = panel->GetSystemWindow()) {
    window->SetClassName(alert.caption.c_str());
    window->SetOwner(system->GetHostWindow());
    if (unasked && !system->KeyboardFocusWithUs()) window->SetFocusOnShow(false);
  }
  system->SetCursor(0);
  SetStanding(panel.get());
  panel->SetModal(true);
  panel->Show();
  RunLoop* loop = RunLoop::Current();
  bool lookAgain = true;
  const RunLoop::TimerId look =
      unasked ? loop->AddTimer(std::chrono::milliseconds(kUnaskedFocusLookMs), [&lookAgain] { lookAgain = true; }) : 0;
  HfcRunModal([&panel, unasked, &lookAgain] {
    if (!unasked || lookAgain) panel->FocusWhenShown(unasked);
    lookAgain = false;
    // The instance it speaks for closes, or its host quits: it ends as its Cancel would.
    return panel->Answer() != 0 || HfcAlertsEnded();
  });
  if (look) loop->RemoveTimer(look);
  const int answer = panel->Answer();
  SetStanding(nullptr);
  panel.reset();
  const int count = static_cast<int>(alert.buttons.size());
  return answer >= 1 && answer <= count ? answer : (count >= 2 ? kHfcAlertCancel : kHfcAlertDefault);
}

bool CHfcAlertWindow::CanShow() {
  IHfcWindowSystem* system = HfcGetWindowSystem();
  return system && std::strcmp(system->GetName(), "headless") != 0 && RunLoop::Current() && !Standing() &&
         !HfcOwnWindowSystemOnlyForProgress() && !HfcModalRunsRefused();
}

CHfcAlertPanel* CHfcAlertWindow::Standing() const {
  const std::thread::id self = std::this_thread::get_id();
  std::lock_guard lock(m_lock);
  for (const SStanding& entry : m_standing)
    if (entry.thread == self) return entry.panel;
  return nullptr;
}

void CHfcAlertWindow::SetStanding(CHfcAlertPanel* panel) {
  const std::thread::id self = std::this_thread::get_id();
  std::lock_guard lock(m_lock);
  m_standing.erase(std::remove_if(m_standing.begin(), m_standing.end(),
                                  [self](const SStanding& entry) { return entry.thread == self; }),
                   m_standing.end());
  if (panel) m_standing.push_back({self, panel});
}

IHfcSystemWindow* CHfcAlertWindow::GetOpenWindow() const {
  const CHfcAlertPanel* panel = Standing();
  return panel ? panel->GetSystemWindow() : nullptr;
}

bool CHfcAlertWindow::GetButtonRect(int button, tagHfcRect* rect) const {
  const CHfcAlertPanel* panel = Standing();
  if (!panel || button < 1 || button > static_cast<int>(panel->Buttons().size())) return false;
  *rect = panel->Buttons()[static_cast<size_t>(button) - 1];
  return true;
}

bool CHfcAlertWindow::GetWindowSize(int* width, int* height) const {
  const CHfcAlertPanel* panel = Standing();
  if (!panel) return false;
  *width = panel->GetWidth();
  *height = panel->GetHeight();
  return true;
}
