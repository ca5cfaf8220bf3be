/*
 * Keeps a whole X-like server in memory: one pixel array, one pointer, one state mask and a clock.
 * The Inject methods pick a target window, let MakeInput stamp a record with that shared state,
 * and queue it for the base class to dispatch from the loop. Drawing goes the other way, from a
 * window's port into the pixel array. Grab, focus and parent are held as window ids and looked up
 * at each use, so a destroyed window leaves no pointer behind.
 */
#include "gui/window/HfcWindowSystemHeadless.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>

class CHfcHeadlessWindowSystem::CHfcHeadlessWindow : public CHfcSystemWindowBase {
public:
  CHfcHeadlessWindow(CHfcHeadlessWindowSystem* system, unsigned long id, unsigned long parent, int x, int y, int width,
                     int height)
      : CHfcSystemWindowBase(system, id), m_headless(system), m_parent(parent), m_x(x), m_y(y) {
    ResizePort(width, height);
  }
  // Runs before the base destructor, so the id is still readable when Forget compares it.
  ~CHfcHeadlessWindow() override { m_headless->Forget(this); }

  // Showing exposes the window: the server has it put back from the port.
  void Show() override {
    // Set first, because Present does nothing while IsOnScreen is false.
    m_shown = true;
    Present(nullptr);
  }
  void Hide() override { m_shown = false; }
  void Raise() override {}
  // The server reports every change of place or size, ours included.
  void Move(int x, int y) override {
    // The new place is stored before the record is made, since MakeInput derives its x and y from
    // it: with the pointer at (50, 40), a move to (20, 10) gives (30, 30).
    m_x = x;
    m_y = y;
    m_headless->Enqueue(m_headless->MakeInput(tagHfcRawInput::EKind::kConfigure, this));
  }
  void Resize(int width, int height) override {
    ResizePort(width, height);
    m_headless->Enqueue(m_headless->MakeInput(tagHfcRawInput::EKind::kConfigure, this));
  }
  void GetScreenRect(tagHfcRect* rect) override {
    const tagHfcPoint origin = Origin();
    HfcSetRect(rect, origin.x, origin.y, origin.x + m_width, origin.y + m_height);
  }
  void ScreenToLocal(tagHfcPoint* point) override {
    const tagHfcPoint origin = Origin();
    point->x -= origin.x;
    point->y -= origin.y;
  }
  void LocalToScreen(tagHfcPoint* point) override {
    const tagHfcPoint origin = Origin();
    point->x += origin.x;
    point->y += origin.y;
  }
  void Present(const tagHfcRect* rect) override;
  void SetInputFocus() override { m_headless->RequestFocus(this); }
  unsigned long GetParentId() const { return m_parent; }
  bool IsOnScreen() const override {
    // A window shows only if it and its ancestors are shown; the walk ends at a window whose
    // parent id is 0 or no longer registered.
    if (!m_shown) return false;
    const CHfcHeadlessWindow* parent = Parent();
    return parent ? parent->IsOnScreen() : true;
  }

private:
  const CHfcHeadlessWindow* Parent() const {
    return m_parent ? m_headless->Headless(m_headless->FindWindow(m_parent)) : nullptr;
  }
  // Children of a window we do not know sit at the screen's origin plus their offset.
  tagHfcPoint Origin() const {
    tagHfcPoint origin{m_x, m_y};
    if (const CHfcHeadlessWindow* parent = Parent()) {
      tagHfcPoint base{0, 0};
      // LocalToScreen calls the parent's own Origin, so this climbs one level at a time: a child
      // at (5, 6) in a top-level window at (100, 50) starts at (105, 56).
      const_cast<CHfcHeadlessWindow*>(parent)->LocalToScreen(&base);
      origin.x += base.x;
      origin.y += base.y;
    }
    return origin;
  }

  // Not owned. The destructor calls into it, so the system must outlive its windows.
  CHfcHeadlessWindowSystem* m_headless;
  unsigned long m_parent;
  int m_x;
  int m_y;
  bool m_shown = false;
};

void CHfcHeadlessWindowSystem::CHfcHeadlessWindow::Present(const tagHfcRect* rect) {
  if (!IsOnScreen() || !m_headless->m_screen) return;
  tagHfcRect area;
  if (!ClipToPort(rect, &area)) return;
  // Cairo must finish pending drawing before its pixels are read directly.
  cairo_surface_flush(m_port);
  const uint8_t* pixels = cairo_image_surface_get_data(m_port);
  const int stride = cairo_image_surface_get_stride(m_port);
  const tagHfcPoint origin = Origin();
  // The columns of the area that land on the screen, copied a row at a time.
  const int left = std::max(area.left, -origin.x);
  // With the origin at x = -10, a width of 50 and a 1280 pixel screen, left is 10 and right is 50,
  // so 40 pixels land from screen column 0 on.
  const int right = std::min(area.right, m_headless->m_screenWidth - origin.x);
  // Off the side entirely. A negative width would turn into a huge size_t in the memcpy.
  if (left >= right) return;
  for (int y = area.top; y < area.bottom; ++y) {
    const int sy = origin.y + y;
    if (sy < 0 || sy >= m_headless->m_screenHeight) continue;
    const auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * static_cast<size_t>(stride));
    // Pixels are replaced, not blended, and no stacking order is consulted: where windows overlap,
    // the last one presented wins.
    std::memcpy(&m_headless->m_screen[static_cast<size_t>(sy) * static_cast<size_t>(m_headless->m_screenWidth) +
                                      static_cast<size_t>(origin.x + left)],
                row + left, static_cast<size_t>(right - left) * sizeof(uint32_t));
  }
}

// The extra element keeps the request above zero bytes, for which calloc may return null, the sign
// here of a failed allocation.
CHfcHeadlessWindowSystem::CHfcHeadlessWindowSystem(RunLoop* loop, int screenWidth, int screenHeight)
    : CHfcWindowSystemBase(loop),
      m_screenWidth(screenWidth),
      m_screenHeight(screenHeight),
      // A screen this large comes from calloc as untouched zero pages: only what windows present
      // becomes resident, and nothing is cleared by hand.
      m_screen(static_cast<uint32_t*>(std::calloc(
          static_cast<size_t>(std::max(screenWidth, 0)) * static_cast<size_t>(std::max(screenHeight, 0)) + 1,
          sizeof(uint32_t)))) {}

CHfcHeadlessWindowSystem::~CHfcHeadlessWindowSystem() = default;

IHfcSystemWindow* CHfcHeadlessWindowSystem::CreateTopLevel(const char* title, int x, int y, int width, int height) {
  auto* window = new CHfcHeadlessWindow(this, m_nextId++, 0, x, y, width, height);
  window->SetTitle(title);
  return window;
}

IHfcSystemWindow* CHfcHeadlessWindowSystem::CreateChild(unsigned long parent, int x, int y, int width, int height) {
  // A parent that is not one of ours (a host's window of another server) stays outside this
  // screen. Keeping its id would make it the parent of whichever window of ours gets that id
  // later, the new child itself included, and the walk up to the screen would never end.
  if (!FindWindow(parent)) parent = 0;
  return new CHfcHeadlessWindow(this, m_nextId++, parent, x, y, width, height);
}

// The cast holds because this system creates no other window class. Null passes through, which
// Parent relies on.
CHfcHeadlessWindowSystem::CHfcHeadlessWindow* CHfcHeadlessWindowSystem::Headless(CHfcSystemWindowBase* window) const {
  return static_cast<CHfcHeadlessWindow*>(window);
}

void CHfcHeadlessWindowSystem::Forget(CHfcHeadlessWindow* window) {
  // A grab left on a dead id would swallow motion and buttons until the last button came up.
  if (m_grab == window->GetNativeId()) m_grab = 0;
  if (m_focus == window->GetNativeId()) m_focus = 0;
}

tagHfcRawInput CHfcHeadlessWindowSystem::MakeInput(tagHfcRawInput::EKind kind, CHfcSystemWindowBase* window) const {
  tagHfcRawInput input;
  input.kind = kind;
  input.window = window->GetNativeId();
  input.rootX = m_pointer.x;
  input.rootY = m_pointer.y;
  tagHfcPoint local = m_pointer;
  window->ScreenToLocal(&local);
  input.x = local.x;
  input.y = local.y;
  // The mask must be the one before the event, so callers change m_state only after making the
  // record.
  input.state = m_state;
  input.time = m_time;
  return input;
}

void CHfcHeadlessWindowSystem::InjectMotion(int screenX, int screenY) {
  m_pointer = {screenX, screenY};
  // Under a grab the window gets motion from anywhere, so its local coordinates may be negative or
  // beyond its size.
  CHfcSystemWindowBase* window = m_grab ? FindWindow(m_grab) : WindowAtScreen(screenX, screenY);
  if (window) Enqueue(MakeInput(tagHfcRawInput::EKind::kMotion, window));
}

void CHfcHeadlessWindowSystem::InjectButton(unsigned xButton, bool press) {
  // Button 3 gives Button1Mask shifted by 2, which is Button3Mask. Buttons above 5 have no state
  // bit and give 0.
  const unsigned mask = xButton >= 1 && xButton <= 5 ? Button1Mask << (xButton - 1) : 0;
  CHfcSystemWindowBase* window = m_grab ? FindWindow(m_grab) : WindowAtScreen(m_pointer.x, m_pointer.y);
  // Only the first press chooses the window; further buttons pressed meanwhile go to the same one.
  if (press && !m_grab && window) m_grab = window->GetNativeId();
  if (window) {
    tagHfcRawInput input =
        MakeInput(press ? tagHfcRawInput::EKind::kButtonPress : tagHfcRawInput::EKind::kButtonRelease, window);
    input.button = xButton;
    Enqueue(input);
  }
  m_state = press ? (m_state | mask) : (m_state & ~mask);
  // Comes after the release was queued, so that release still reaches the grabbing window. A lone
  // press of a button without a mask bit drops its grab here at once.
  if (!(m_state & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask))) m_grab = 0;
}

namespace {

unsigned ModifierMask(unsigned long keysym) {
  switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R: return ShiftMask;
    case XK_Control_L:
    case XK_Control_R: return ControlMask;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return Mod1Mask;
    case XK_Super_L:
    case XK_Super_R: return Mod4Mask;
    default: return 0;
  }
}

}  // namespace

void CHfcHeadlessWindowSystem::InjectKey(unsigned long keysym, bool press) {
  if (CHfcSystemWindowBase* window = FindWindow(m_focus)) {
    tagHfcRawInput input =
        MakeInput(press ? tagHfcRawInput::EKind::kKeyPress : tagHfcRawInput::EKind::kKeyRelease, window);
    // The unshifted keysym stands for the physical key, so press and release match even if Shift
    // changes between them. Only the reported symbol is shifted: XK_b becomes XK_B.
    input.key = static_cast<unsigned>(keysym);
    // The server's keymap applies Shift to letters.
    input.keysym = (m_state & ShiftMask) && keysym >= XK_a && keysym <= XK_z ? keysym - XK_a + XK_A : keysym;
    Enqueue(input);
  }
  // Updated even when no window has the focus. The press of Shift itself carries a mask without
  // Shift; the next key has it.
  const unsigned mask = ModifierMask(keysym);
  m_state = press ? (m_state | mask) : (m_state & ~mask);
}

void CHfcHeadlessWindowSystem::RequestFocus(CHfcHeadlessWindow* window) {
  if (!window->IsOnScreen() || m_focus == window->GetNativeId()) return;
  // The loss is queued ahead of the gain. The focus id changes right away, so keys injected before
  // the loop runs go to the new window, behind its focus record.
  if (CHfcSystemWindowBase* old = FindWindow(m_focus)) Enqueue(MakeInput(tagHfcRawInput::EKind::kFocusOut, old));
  m_focus = window->GetNativeId();
  Enqueue(MakeInput(tagHfcRawInput::EKind::kFocusIn, window));
}

void CHfcHeadlessWindowSystem::PassKeyOn(CHfcSystemWindowBase* window, const tagHfcRawInput& input) {
  // A top-level window has parent id 0, so a key nobody took ends there. Otherwise it rejoins the
  // queue at the back and may climb further.
  CHfcSystemWindowBase* parent = FindWindow(Headless(window)->GetParentId());
  if (!parent) return;
  tagHfcRawInput passed = input;
  passed.window = parent->GetNativeId();
  Enqueue(passed);
}

// Only queues the request; the window itself is not destroyed here.
void CHfcHeadlessWindowSystem::InjectClose(IHfcSystemWindow* window) {
  if (auto* ours = FindWindow(window->GetNativeId())) Enqueue(MakeInput(tagHfcRawInput::EKind::kClose, ours));
}

uint32_t CHfcHeadlessWindowSystem::GetScreenPixel(int x, int y) const {
  if (!m_screen || x < 0 || y < 0 || x >= m_screenWidth || y >= m_screenHeight) return 0;
  return m_screen[static_cast<size_t>(y) * static_cast<size_t>(m_screenWidth) + static_cast<size_t>(x)];
}
