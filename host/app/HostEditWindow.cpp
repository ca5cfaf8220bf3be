/*
 * Builds the window's content anew on each editSynth: the old unit view is closed, a fresh child
 * window is offered to the unit, and a drawn panel takes its place when the unit opens nothing
 * usable. The size of whichever content won then drives the window, the menu bar and the position.
 * CreateEditWindow has to succeed first, since editSynth uses the menu bar and the system window
 * without testing them. The lock is put on near the end of that pass, so a lock change just stores
 * the flag and runs the pass again.
 */
#include "host/app/HostEditWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <string>

#include "gui/CHfcOffscreenContext.h"
#include "gui/menus/HfcUiDraw.h"
#include "gui/window/CHfcWindowLayer.h"
#include "gui/window/HfcWindowSystemX11.h"
#include "platform/component/ComponentUnit.h"

// What shows for a unit without a view: its name and where it was loaded from.
class CGenericUnitPanel : public CHfcWindowLayer {
public:
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 140;

  void Draw(const std::string& path) {
    CHfcOffscreenContext* dc = GetBackBuffer();
    if (!dc) return;
    dc->SetBrushColor(kHfcUiFace);
    dc->FillRect(0, 0, kWidth, kHeight);
    // Rows sit 6 pixels further apart than the text height, and row 3 stays blank: with a line
    // height of 14 the texts start at y = 16, 36, 56 and 96.
    const int line = HfcUiLineHeight() + 6;
    HfcDrawUiText(*dc, 16, 16, "J7Fx", kWidth - 32, kHfcUiText);
    HfcDrawUiText(*dc, 16, 16 + line, "This unit has no editor view of its own.", kWidth - 32, kHfcUiText);
    HfcDrawUiText(*dc, 16, 16 + 2 * line, path.c_str(), kWidth - 32, kHfcUiDisabled);
    HfcDrawUiText(*dc, 16, 16 + 4 * line, "Audio and MIDI: J7FxHost > Settings...", kWidth - 32, kHfcUiText);
    CopyToWindow(true);
  }
};

namespace {

// Null when there is no window system or it is of another kind, so callers test the result before
// they use Xlib.
CHfcX11WindowSystem* X11System() { return dynamic_cast<CHfcX11WindowSystem*>(HfcGetWindowSystem()); }

}  // namespace

CHostEditWindow::CHostEditWindow(std::function<CComponentUnit*()> unit, std::function<void()> onClose)
    : m_unit(unit), m_onClose(std::move(onClose)) {}

// Contents go before the window they sit in. m_unit is called once more here if a unit view is
// open, so what it refers to must still exist.
CHostEditWindow::~CHostEditWindow() {
  CloseUnitView();
  if (m_panel) m_panel->Destroy();
  if (m_menuBar) m_menuBar->Destroy();
  if (GetSystemWindow()) Destroy();
}

bool CHostEditWindow::CreateEditWindow() {
  if (!Create("J7FxHost", 0, 0, CGenericUnitPanel::kWidth, CGenericUnitPanel::kHeight + CHfcMenuBarLayer::kHeight))
    return false;
  m_menuBar = std::make_unique<CHfcMenuBarLayer>();
  return m_menuBar->CreateInWindow(this);
}

// The unit closes its view while the child window around it still exists; only then is the child
// released. When m_unit answers null, just the child goes.
void CHostEditWindow::CloseUnitView() {
  if (m_unitView) {
    if (CComponentUnit* unit = m_unit()) unit->CloseView();
    m_unitView.reset();
  }
}

void CHostEditWindow::editSynth() {
  CloseUnitView();
  int width = CGenericUnitPanel::kWidth, height = CGenericUnitPanel::kHeight;
  IHfcWindowSystem* system = HfcGetWindowSystem();
  CComponentUnit* unit = m_unit();
  if (unit && system && GetSystemWindow()) {
    // The unit's view lives in a child window under the menu bar.
    std::unique_ptr<IHfcSystemWindow> child(
        system->CreateChild(GetSystemWindow()->GetNativeId(), 0, CHfcMenuBarLayer::kHeight, 1, 1));
    std::int32_t w = 0, h = 0;
    // A view counts only when OpenView answers 0 and both sizes are positive. Otherwise m_unitView
    // stays empty, the child is released at the end of this block and the panel's size remains in
    // force.
    if (child && unit->OpenView(child->GetNativeId(), &w, &h) == 0 && w > 0 && h > 0) {
      child->Resize(w, h);
      child->Show();
      width = w;
      height = h;
      m_unitView = std::move(child);
    }
  }
  if (m_unitView) {
    if (m_panel) m_panel->Hide(false);
  } else {
    // Made on first need and afterwards only hidden and shown. It is drawn again each time,
    // because the unit and its path can differ from the last pass.
    if (!m_panel) {
      m_panel = std::make_unique<CGenericUnitPanel>();
      m_panel->Create(0, CHfcMenuBarLayer::kHeight, width, height, this);
    }
    m_panel->Show(false);
    m_panel->Draw(unit ? unit->Path() : std::string());
  }
  const int totalHeight = height + CHfcMenuBarLayer::kHeight;
  Resize(width, totalHeight, false);
  m_menuBar->Resize(width, CHfcMenuBarLayer::kHeight, false);
  m_menuBar->Redraw();
  // Without X11 the screen counts as large as the window, which puts it at 0, 0. On a 1920 x 1080
  // screen an 800 x 600 window goes to 560, 240; one larger than the screen is held at 0 so that
  // its menu bar is not pushed off the top.
  int screenWidth = width, screenHeight = totalHeight;
  if (CHfcX11WindowSystem* x11 = X11System()) {
    Display* display = x11->GetDisplay();
    screenWidth = DisplayWidth(display, DefaultScreen(display));
    screenHeight = DisplayHeight(display, DefaultScreen(display));
  }
  GetSystemWindow()->Move(std::max(0, (screenWidth - width) / 2), std::max(0, (screenHeight - totalHeight) / 2));
  ApplyMoveLock();
  Show();
  DrawLayers(nullptr, true);
}

void CHostEditWindow::setEditWindowLock(bool locked) {
  m_locked = locked;
  editSynth();
}

void CHostEditWindow::ApplyMoveLock() {
  CHfcX11WindowSystem* x11 = X11System();
  if (!x11 || !GetSystemWindow()) return;
  Display* display = x11->GetDisplay();
  const Window window = Window(GetSystemWindow()->GetNativeId());
  const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  if (m_locked) {
    // Functions given, all but moving: with "all" set, the listed ones are taken away.
    constexpr long kFunctions = 1, kFunctionAll = 1, kFunctionMove = 4;
    // The property is five longs: flags, functions, decorations, input mode and status. Here
    // functions is 1 | 4 = 5, all but moving. Xlib takes format 32 data as an array of long, even
    // where a long has 64 bits, so the element type must stay long.
    long values[5] = {kFunctions, kFunctionAll | kFunctionMove, 0, 0, 0};
    XChangeProperty(display, window, hints, hints, 32, PropModeReplace, reinterpret_cast<unsigned char*>(values), 5);
  } else {
    XDeleteProperty(display, window, hints);
  }
  // Xlib only queues the change; the flush sends it now.
  XFlush(display);
}

bool CHostEditWindow::OnClose() {
  if (m_onClose) m_onClose();
  return false;  // the program ends; the window goes with it
}
