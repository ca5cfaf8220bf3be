#include "gui/window/HfcWindowSystemX11.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/shape.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gui/window/HfcProcessWindows.h"
#include "gui/window/HfcWindowSystemHeadless.h"
#include "gui/window/HfcX11ErrorTrap.h"
#include "platform/HfcSystem.h"

namespace {

// The cursor table: arrow, copy arrow, alias arrow, menu arrow, I-beam, cross, plus, watch,
// closed hand, open hand, pointing hand, three counting hands, spinning, resize left, right,
// left-right.
constexpr unsigned kCursorGlyphs[18] = {
    XC_left_ptr, XC_plus,  XC_exchange, XC_left_ptr,      XC_xterm,          XC_crosshair,
    XC_plus,     XC_watch, XC_fleur,    XC_hand1,         XC_hand2,          XC_hand2,
    XC_hand2,    XC_hand2, XC_watch,    XC_sb_left_arrow, XC_sb_right_arrow, XC_sb_h_double_arrow};

// The fields that button, motion and key events share.
template <typename XPointerEvent>
void CopyPointerFields(const XPointerEvent& event, tagHfcRawInput* input) {
  input->x = event.x;
  input->y = event.y;
  input->rootX = event.x_root;
  input->rootY = event.y_root;
  input->state = event.state;
  input->time = static_cast<uint32_t>(event.time);
}

}  // namespace

class CHfcX11WindowSystem::CHfcX11Window : public CHfcSystemWindowBase {
public:
  CHfcX11Window(CHfcX11WindowSystem* system, Window window, Window parent, int width, int height)
      : CHfcSystemWindowBase(system, window),
        m_x11(system),
        m_display(system->m_display),
        m_parent(parent),
        m_topLevel(parent == DefaultRootWindow(m_display)) {
    ResizePort(width, height);
    MakeImage();
  }
  ~CHfcX11Window() override {
    m_x11->ConnectionGone();
    FreeImage();
    if (!m_gone) {
      // Destroyed with the keyboard, it would leave it in the host's window that holds it, not where it was.
      ReturnInputFocus();
      // The host may have destroyed its window, and ours with it, a moment ago.
      XDestroyWindow(m_display, m_id);
      XSync(m_display, False);
      m_x11->ReadQueuedSoon();
    }
  }
  Window GetParent() const { return m_parent; }
  bool IsTopLevel() const { return m_topLevel; }
  // The server destroyed the window (with the host's window): no request may name it again.
  void SetGone() { m_gone = true; }
  bool IsGone() const { return m_gone; }

  void Show() override {
    if (m_gone) return;
    if (m_topLevel)
      XMapRaised(m_display, m_id);
    else
      XMapWindow(m_display, m_id);
    XFlush(m_display);
  }
  void Hide() override {
    if (m_gone || m_x11->ConnectionGone()) return;
    XUnmapWindow(m_display, m_id);
    XFlush(m_display);
  }
  void Raise() override {
    if (m_gone) return;
    XRaiseWindow(m_display, m_id);
    XFlush(m_display);
  }
  void Move(int x, int y) override {
    if (m_gone) return;
    XMoveWindow(m_display, m_id, x, y);
    XFlush(m_display);
  }
  void Resize(int width, int height) override {
    ResizePort(width, height);
    FreeImage();
    MakeImage();
    if (m_gone) return;
    XResizeWindow(m_display, m_id, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
    XFlush(m_display);
  }
  void GetScreenRect(tagHfcRect* rect) override {
    tagHfcPoint origin{0, 0};
    LocalToScreen(&origin);
    HfcSetRect(rect, origin.x, origin.y, origin.x + m_width, origin.y + m_height);
  }
  void ScreenToLocal(tagHfcPoint* point) override {
    if (!m_gone) Translate(DefaultRootWindow(m_display), m_id, point);
  }
  void LocalToScreen(tagHfcPoint* point) override {
    if (!m_gone) Translate(m_id, DefaultRootWindow(m_display), point);
  }
  void SetTitle(const char* title) override {
    CHfcSystemWindowBase::SetTitle(title);
    if (m_topLevel && !m_gone) XStoreName(m_display, m_id, m_title.c_str());
  }
  void SetClassName(const char* name) override {
    if (!m_topLevel || m_gone || !name) return;
    std::string instance = name, kind = name;
    XClassHint hint{instance.data(), kind.data()};
    XSetClassHint(m_display, m_id, &hint);
    XFlush(m_display);
  }
  void SetOwner(unsigned long window) override;
  void FollowHostWindow() override {
    m_followsHost = true;
    FollowHost();
  }
  // Owned by the host's window as it is now, when the window follows it.
  void FollowHost() {
    if (!m_followsHost) return;
    const unsigned long host = m_x11->GetHostWindow();
    if (host != 0 && host != m_ownerGiven) SetOwner(host);
  }
  // Raised, with the windows of ours shown over it, when its owner stands over it.
  void KeepAboveOwner() {
    if (!m_topLevel || m_gone || m_owner == 0 || !IsOnScreen()) return;
    if (m_x11->StackedOver(m_owner, m_id)) m_x11->RaiseOwnedFrom(this);
  }
  bool HasOwner() const { return m_owner != 0; }
  void Present(const tagHfcRect* rect) override;
  void ShapeToOpaquePixels() override;
  void SetFocusOnShow(bool takes) override {
    if (!m_topLevel || m_gone) return;
    const Atom userTime = XInternAtom(m_display, "_NET_WM_USER_TIME", False);
    if (takes) {
      XDeleteProperty(m_display, m_id, userTime);
    } else {
      // A user time of 0: the window was not asked for by any action of the user, and is mapped without the focus.
      const long never = 0;
      XChangeProperty(m_display, m_id, userTime, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&never), 1);
    }
    XFlush(m_display);
  }
  void SetInputFocus() override {
    // Asking for the focus of a window that is not viewable is a protocol error.
    if (m_gone || !IsOnScreen()) return;
    if (!m_topLevel) {
      // Where the keyboard is now (a host's window, the one its toolkit keeps the keyboard in, or the pointer's),
      // unless it is with us already.
      Window focus = None;
      int revert = 0;
      XGetInputFocus(m_display, &focus, &revert);
      if (focus != m_id && !m_x11->FindWindow(focus)) m_focusBefore = focus;
      m_focusTaken = true;
      m_takeBacks = kTakeBacksPerClick;
    }
    XSetInputFocus(m_display, m_id, RevertToParent, CurrentTime);
    XFlush(m_display);
  }
  void ReturnInputFocus() override;
  // The keyboard went from a child that took it: true when it took it back, the loss then being no loss.
  bool KeepFocusTaken();
  // A press in a child that took the keyboard: the activation it starts may take the keyboard away again.
  void OnPress() {
    if (m_focusTaken) m_takeBacks = kTakeBacksPerClick;
  }
  bool IsOnScreen() const override {
    if (m_gone) return false;
    XWindowAttributes attributes;
    const bool viewable = XGetWindowAttributes(m_display, m_id, &attributes) && attributes.map_state == IsViewable;
    m_x11->ReadQueuedSoon();
    return viewable;
  }
  // The server resized the window (a window manager or the host).
  void Follow(int width, int height) {
    if (width == m_width && height == m_height) return;
    ResizePort(width, height);
    FreeImage();
    MakeImage();
  }

private:
  void Translate(Window from, Window to, tagHfcPoint* point) {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(m_display, from, to, point->x, point->y, &x, &y, &child);
    point->x = x;
    point->y = y;
    m_x11->ReadQueuedSoon();
  }
  void MakeImage();
  void FreeImage();

  CHfcX11WindowSystem* m_x11;
  Display* m_display;
  Window m_parent;
  bool m_topLevel;
  XImage* m_image = nullptr;  // the shared-memory image, or one over the port's pixels
  XShmSegmentInfo m_segment{};
  bool m_shared = false;
  bool m_gone = false;
  Window m_focusBefore = None;  // a child's: where SetInputFocus took the keyboard from
  bool m_focusTaken = false;    // a child's: SetInputFocus took it, ReturnInputFocus has not given it back
  // A click's activation of the host's window may take the keyboard from us twice, the window manager's focus and the
  // host toolkit's answer to it, and a double click's first activation may come after its second press.
  static constexpr int kTakeBacksPerClick = 4;
  int m_takeBacks = 0;  // a child's: how many more times KeepFocusTaken takes it back after the last take or press
  unsigned long m_ownerGiven = 0;  // the window SetOwner was given
  Window m_owner = 0;              // the top-level window that holds it
  bool m_followsHost = false;
};

void CHfcX11WindowSystem::CHfcX11Window::SetOwner(unsigned long window) {
  if (!m_topLevel || m_gone) return;
  m_ownerGiven = window;
  m_owner = 0;
  if (window == 0) {
    XDeleteProperty(m_display, m_id, XA_WM_TRANSIENT_FOR);
    XFlush(m_display);
    return;
  }
  // A host hands over a window inside its own: the owner is the top-level window that holds it.
  XSync(m_display, False);  // errors of earlier requests are not this one's
  m_x11->m_trap.Clear();
  const Window owner = m_x11->ManagedTopLevelOf(static_cast<Window>(window));
  if (owner != 0 && !m_x11->m_trap.Failed()) {
    XSetTransientForHint(m_display, m_id, owner);
    m_owner = owner;
  }
  XSync(m_display, False);
  m_x11->ReadQueuedSoon();
  KeepAboveOwner();
}

void CHfcX11WindowSystem::CHfcX11Window::ReturnInputFocus() {
  if (m_topLevel || m_gone || !m_focusTaken) return;
  m_focusTaken = false;
  Window focus = None;
  int revert = 0;
  XSync(m_display, False);  // errors of earlier requests are not this one's
  m_x11->m_trap.Clear();
  XGetInputFocus(m_display, &focus, &revert);
  // Someone else has taken it meanwhile (the user's click in another window): it stays there.
  if (focus == m_id) {
    Window to = m_focusBefore;
    if (to != PointerRoot) {
      // The window it came from may have gone or been hidden since; then the host's top-level window has it.
      XWindowAttributes attributes;
      if (to == None || !XGetWindowAttributes(m_display, to, &attributes) || attributes.map_state != IsViewable) {
        m_x11->m_trap.Clear();
        to = m_x11->ManagedTopLevelOf(m_parent);
      }
    }
    if (to != None) XSetInputFocus(m_display, to, RevertToParent, CurrentTime);
  }
  // A window that went while it was looked at is no error of anybody's.
  XSync(m_display, False);
  m_x11->m_trap.Clear();
  m_x11->ReadQueuedSoon();
}

bool CHfcX11WindowSystem::CHfcX11Window::KeepFocusTaken() {
  // A window manager activates the top-level window a click lands in, and may do so after the click's control took
  // the keyboard for our child, and the host's toolkit may then move it into a window of its own: it comes back, a few
  // times for each take or press (bounded, so that no host that insists is fought for ever), while it stays in that
  // top-level window and the pointer over ours. The user's click elsewhere, a switch to another window, or the keyboard
  // given to another of our own windows leaves it there.
  if (m_topLevel || m_gone || !m_focusTaken || m_takeBacks <= 0) return false;
  --m_takeBacks;
  Window focus = None, root = 0, child = 0;
  int revert = 0, rootX = 0, rootY = 0, x = -1, y = -1;
  unsigned mask = 0;
  XGetInputFocus(m_display, &focus, &revert);
  const bool pointerOver = XQueryPointer(m_display, m_id, &root, &child, &rootX, &rootY, &x, &y, &mask) && x >= 0 &&
                           y >= 0 && x < m_width && y < m_height;
  bool kept = false;
  if (pointerOver && focus != None && focus != PointerRoot && !m_x11->FindWindow(focus) &&
      m_x11->TopLevelOf(focus) == m_x11->TopLevelOf(m_id)) {
    XSetInputFocus(m_display, m_id, RevertToParent, CurrentTime);
    XGetInputFocus(m_display, &focus, &revert);  // after the request
    kept = focus == m_id;
  }
  m_x11->ReadQueuedSoon();
  return kept;
}

void CHfcX11WindowSystem::CHfcX11Window::MakeImage() {
  const int screen = DefaultScreen(m_display);
  Visual* visual = DefaultVisual(m_display, screen);
  const int depth = DefaultDepth(m_display, screen);
  if (m_x11->m_shm) {
    m_image = XShmCreateImage(m_display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &m_segment,
                              static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
    if (m_image && m_image->bits_per_pixel == 32) {
      const size_t bytes = static_cast<size_t>(m_image->bytes_per_line) * static_cast<size_t>(m_height);
      m_segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
      if (m_segment.shmid >= 0) {
        m_segment.shmaddr = m_image->data = static_cast<char*>(shmat(m_segment.shmid, nullptr, 0));
        m_segment.readOnly = False;
        // The server may refuse (a remote display): that is an X error, caught here.
        XSync(m_display, False);  // errors of earlier requests are not this one's
        m_x11->m_trap.Clear();
        const bool attached = m_image->data != reinterpret_cast<char*>(-1) && XShmAttach(m_display, &m_segment);
        XSync(m_display, False);
        shmctl(m_segment.shmid, IPC_RMID, nullptr);
        if (attached && !m_x11->m_trap.Failed()) {
          m_shared = true;
          m_x11->ReadQueuedSoon();
          return;
        }
        if (m_image->data != reinterpret_cast<char*>(-1)) shmdt(m_segment.shmaddr);
      }
    }
    if (m_image) {
      m_image->data = nullptr;
      XDestroyImage(m_image);
      m_image = nullptr;
    }
    m_x11->m_shm = false;  // not again for later windows
    HfcDebugPrintf("CHfcX11WindowSystem - no shared memory, presenting with XPutImage\n");
  }
  // Without shared memory the image points at the port's own pixels.
  m_image = XCreateImage(m_display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                         reinterpret_cast<char*>(cairo_image_surface_get_data(m_port)), static_cast<unsigned>(m_width),
                         static_cast<unsigned>(m_height), 32, cairo_image_surface_get_stride(m_port));
  if (m_image) m_image->byte_order = LSBFirst;  // the port's 0xAARRGGBB words in memory order
}

void CHfcX11WindowSystem::CHfcX11Window::FreeImage() {
  if (!m_image) return;
  if (m_shared) {
    if (!m_x11->ConnectionGone()) {
      XShmDetach(m_display, &m_segment);
      XSync(m_display, False);
    }
    shmdt(m_segment.shmaddr);
    m_shared = false;
  }
  m_image->data = nullptr;  // the port's pixels, or the detached segment
  XDestroyImage(m_image);
  m_image = nullptr;
  m_x11->ReadQueuedSoon();
}

void CHfcX11WindowSystem::CHfcX11Window::ShapeToOpaquePixels() {
  int event = 0, error = 0;
  if (m_gone || !XShapeQueryExtension(m_display, &event, &error)) return;
  cairo_surface_flush(m_port);
  const uint8_t* data = cairo_image_surface_get_data(m_port);
  const int stride = cairo_image_surface_get_stride(m_port);
  std::vector<XRectangle> runs;
  for (int y = 0; y < m_height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
    for (int x = 0; x < m_width;) {
      if ((row[x] >> 24) < 128) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < m_width && (row[x] >> 24) >= 128) ++x;
      runs.push_back({static_cast<short>(start), static_cast<short>(y), static_cast<unsigned short>(x - start), 1});
    }
  }
  XShapeCombineRectangles(m_display, m_id, ShapeBounding, 0, 0, runs.data(), static_cast<int>(runs.size()), ShapeSet,
                          Unsorted);
  XFlush(m_display);
}

void CHfcX11WindowSystem::CHfcX11Window::Present(const tagHfcRect* rect) {
  if (m_gone || !m_image || m_image->bits_per_pixel != 32) return;
  tagHfcRect area;
  if (!ClipToPort(rect, &area)) return;
  cairo_surface_flush(m_port);
  const int w = area.right - area.left;
  const int h = area.bottom - area.top;
  GC gc = DefaultGC(m_display, DefaultScreen(m_display));
  if (m_shared) {
    const uint8_t* pixels = cairo_image_surface_get_data(m_port);
    const int stride = cairo_image_surface_get_stride(m_port);
    for (int y = area.top; y < area.bottom; ++y)
      std::memcpy(m_image->data + static_cast<size_t>(y) * static_cast<size_t>(m_image->bytes_per_line) +
                      static_cast<size_t>(area.left) * 4,
                  pixels + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(area.left) * 4,
                  static_cast<size_t>(w) * 4);
    XShmPutImage(m_display, m_id, gc, m_image, area.left, area.top, area.left, area.top, static_cast<unsigned>(w),
                 static_cast<unsigned>(h), False);
    // The server reads the segment later: wait for it before the next copy into it.
    XSync(m_display, False);
    m_x11->ReadQueuedSoon();
  } else {
    XPutImage(m_display, m_id, gc, m_image, area.left, area.top, area.left, area.top, static_cast<unsigned>(w),
              static_cast<unsigned>(h));
    XFlush(m_display);
  }
}

CHfcX11WindowSystem* CHfcX11WindowSystem::Open(RunLoop* loop, const char* displayName) {
  Display* display = XOpenDisplay(displayName);
  if (!display) return nullptr;
  return new CHfcX11WindowSystem(loop, display);
}

CHfcX11WindowSystem::CHfcX11WindowSystem(RunLoop* loop, Display* display)
    : CHfcWindowSystemBase(loop), m_display(display), m_trap(display) {
  m_wmProtocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
  m_wmDelete = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
  Bool supported = False;
  XkbSetDetectableAutoRepeat(m_display, True, &supported);
  const int screen = DefaultScreen(m_display);
  m_shm = XShmQueryExtension(m_display) && DefaultDepth(m_display, screen) >= 24;
  m_watch = loop->AddWatch(ConnectionNumber(m_display), POLLIN, [this](short) { ReadEvents(); });
}

void CHfcX11WindowSystem::LeaveDisplayLossToHost() { m_trap.LeaveLossToHost(); }

CHfcX11WindowSystem::~CHfcX11WindowSystem() {
  GetLoop()->RemoveWatch(m_watch);
  // A connection the server ended is left as it is: closing it is a request.
  if (!ConnectionGone()) {
    for (Cursor cursor : m_cursors)
      if (cursor) XFreeCursor(m_display, cursor);
    XCloseDisplay(m_display);
  }
}

IHfcSystemWindow* CHfcX11WindowSystem::Make(Window parent, EKind kind, int x, int y, int width, int height) {
  const int screen = DefaultScreen(m_display);
  XSetWindowAttributes attributes{};
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                          KeyReleaseMask | FocusChangeMask | StructureNotifyMask |
                          (kind == EKind::kTopLevel ? VisibilityChangeMask : 0);
  attributes.background_pixmap = None;  // exposed areas come from the port, without a flash
  attributes.border_pixel = 0;
  attributes.colormap = DefaultColormap(m_display, screen);
  attributes.override_redirect = kind == EKind::kPopup ? True : False;
  width = std::clamp(width, 1, 32767);
  height = std::clamp(height, 1, 32767);
  XSync(m_display, False);  // errors of earlier requests are not this one's
  m_trap.Clear();
  // The host's window may use another visual: ours is the screen's default, said explicitly.
  Window window =
      XCreateWindow(m_display, parent, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                    DefaultDepth(m_display, screen), InputOutput, DefaultVisual(m_display, screen),
                    CWEventMask | CWBackPixmap | CWBorderPixel | CWColormap | CWOverrideRedirect, &attributes);
  XSync(m_display, False);
  ReadQueuedSoon();
  if (!window || m_trap.Failed()) {
    HfcDebugPrintf("CHfcX11WindowSystem - cannot create a window in 0x%lx\n", parent);
    return nullptr;
  }
  if (kind != EKind::kChild) MarkOfThisProcess(window);
  if (kind == EKind::kTopLevel) {
    XSetWMProtocols(m_display, window, &m_wmDelete, 1);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(m_display, window, &hints);
  }
  return new CHfcX11Window(this, window, parent, width, height);
}

IHfcSystemWindow* CHfcX11WindowSystem::CreateTopLevel(const char* title, int x, int y, int width, int height) {
  IHfcSystemWindow* window = Make(DefaultRootWindow(m_display), EKind::kTopLevel, x, y, width, height);
  if (window) window->SetTitle(title);
  return window;
}

IHfcSystemWindow* CHfcX11WindowSystem::CreateChild(unsigned long parent, int x, int y, int width, int height) {
  IHfcSystemWindow* child = Make(static_cast<Window>(parent), EKind::kChild, x, y, width, height);
  // An editor opened: the windows that follow the host's window (a transfer's progress window) stand over it now.
  if (child)
    for (CHfcSystemWindowBase* base : std::vector<CHfcSystemWindowBase*>(m_windows.begin(), m_windows.end()))
      static_cast<CHfcX11Window*>(base)->FollowHost();
  return child;
}

bool CHfcX11WindowSystem::StackedOver(Window upper, Window lower) {
  const Window upperTop = TopLevelOf(upper), lowerTop = TopLevelOf(lower);
  if (upperTop == 0 || lowerTop == 0 || upperTop == lowerTop) return false;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) return false;
  // Bottom first.
  int upperAt = -1, lowerAt = -1;
  for (unsigned i = 0; i < count; ++i) {
    if (children[i] == upperTop) upperAt = static_cast<int>(i);
    if (children[i] == lowerTop) lowerAt = static_cast<int>(i);
  }
  if (children) XFree(children);
  return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

void CHfcX11WindowSystem::RaiseOwnedFrom(CHfcSystemWindowBase* first) {
  // The windows of ours made after it stood over it (an alert over its progress window): they go up after it.
  bool reached = false;
  for (CHfcSystemWindowBase* base : m_windows) {
    auto* window = static_cast<CHfcX11Window*>(base);
    reached = reached || base == first;
    if (!reached || window->IsGone() || !window->IsTopLevel() || !window->HasOwner() || !window->IsOnScreen()) continue;
    XRaiseWindow(m_display, window->GetNativeId());
  }
  XFlush(m_display);
}

unsigned long CHfcX11WindowSystem::GetHostWindow() const {
  for (CHfcSystemWindowBase* base : m_windows) {
    const auto* window = static_cast<const CHfcX11Window*>(base);
    if (window->IsTopLevel() || window->IsGone()) continue;
    // A child of one of our own windows is no host's.
    if (!FindWindow(window->GetParent())) return window->GetParent();
  }
  return 0;
}

void CHfcX11WindowSystem::MarkOfThisProcess(Window window) {
  const long pid = getpid();
  XChangeProperty(m_display, window, XInternAtom(m_display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  const std::string machine = MachineName();
  XChangeProperty(m_display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(machine.data()), static_cast<int>(machine.size()));
}

std::string CHfcX11WindowSystem::MachineName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

bool CHfcX11WindowSystem::OfThisProcess(Window window) {
  const Window root = DefaultRootWindow(m_display);
  const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
  const std::string machine = MachineName();
  // The focus may be in a window inside the marked one, and a window manager's frame may hold it.
  for (Window at = window; at != 0 && at != root;) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(m_display, at, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                                         &after, &data) == Success;
    const bool marked = read && type == XA_CARDINAL && format == 32 && count == 1;
    const long pid = marked ? *reinterpret_cast<const long*>(data) : 0;
    if (data) XFree(data);
    if (marked) {
      // A number alone could be another machine's process on a shared display.
      XTextProperty text{};
      bool same = false;
      if (XGetWMClientMachine(m_display, at, &text) && text.value) {
        same = machine == std::string(reinterpret_cast<const char*>(text.value), text.nitems);
        XFree(text.value);
      }
      return same && pid == getpid();
    }
    Window top = 0, parent = 0, *children = nullptr;
    unsigned number = 0;
    if (!XQueryTree(m_display, at, &top, &parent, &children, &number)) return false;
    if (children) XFree(children);
    at = parent;
  }
  return false;
}

Window CHfcX11WindowSystem::ManagedTopLevelOf(Window window) {
  const Atom wmState = XInternAtom(m_display, "WM_STATE", False);
  for (Window at = window; at != 0 && !m_trap.Failed();) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(m_display, at, wmState, 0, 0, False, AnyPropertyType, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    if (type != None) return at;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned number = 0;
    if (!XQueryTree(m_display, at, &root, &parent, &children, &number)) return 0;
    if (children) XFree(children);
    if (parent == root) return at;
    at = parent;
  }
  return 0;
}

Window CHfcX11WindowSystem::TopLevelOf(Window window) {
  const Window root = DefaultRootWindow(m_display);
  for (Window at = window; at != 0 && at != root;) {
    Window top = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_display, at, &top, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root) return at;
    at = parent;
  }
  return 0;
}

bool CHfcX11WindowSystem::KeyboardFocusWithUs() {
  Window focus = None;
  int revert = 0;
  XSync(m_display, False);  // errors of earlier requests are not this one's
  m_trap.Clear();
  XGetInputFocus(m_display, &focus, &revert);
  if (focus == PointerRoot) {
    // The keyboard follows the pointer: the top-level window under it has it.
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &x, &y, &mask);
    focus = child;
  }
  bool ours = false;
  if (focus != None) {
    const Window top = TopLevelOf(focus);
    for (CHfcSystemWindowBase* base : m_windows) {
      const auto* window = static_cast<const CHfcX11Window*>(base);
      if (window->IsGone()) continue;
      const Window id = window->GetNativeId();
      if (id == focus || (top != 0 && TopLevelOf(id) == top)) {
        ours = true;
        break;
      }
    }
    // A standalone host's own windows, where it loads us in process.
    if (!ours && HfcProcessWindowsOurs()) ours = OfThisProcess(focus);
  }
  // A window that went while it was looked at is no error of anybody's.
  XSync(m_display, False);
  m_trap.Clear();
  ReadQueuedSoon();
  return ours;
}

IHfcSystemWindow* CHfcX11WindowSystem::CreatePopup(int x, int y, int width, int height) {
  return Make(DefaultRootWindow(m_display), EKind::kPopup, x, y, width, height);
}

void CHfcX11WindowSystem::GetPointer(tagHfcPoint* point) {
  Window root, child;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned mask = 0;
  XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &x, &y, &mask);
  point->x = rootX;
  point->y = rootY;
  ReadQueuedSoon();
}

void CHfcX11WindowSystem::SetCursor(int index) {
  if (index < 0 || index >= 18) return;
  if (!m_cursors[index]) m_cursors[index] = XCreateFontCursor(m_display, kCursorGlyphs[index]);
  for (CHfcSystemWindowBase* window : m_windows)
    if (!static_cast<CHfcX11Window*>(window)->IsGone())
      XDefineCursor(m_display, window->GetNativeId(), m_cursors[index]);
  XFlush(m_display);
}

void CHfcX11WindowSystem::GetScreenSize(int* width, int* height) {
  *width = DisplayWidth(m_display, DefaultScreen(m_display));
  *height = DisplayHeight(m_display, DefaultScreen(m_display));
}

bool CHfcX11WindowSystem::HoldInput(IHfcSystemWindow* window) {
  if (!window) return false;
  const Window id = window->GetNativeId();
  // Owner events: our own windows still see the pointer over them (a submenu, the editor,
  // where a press cancels); everywhere else it is reported to the menu.
  const int pointer = XGrabPointer(m_display, id, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                   GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  const int keys = XGrabKeyboard(m_display, id, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  XFlush(m_display);
  return pointer == GrabSuccess && keys == GrabSuccess;
}

void CHfcX11WindowSystem::ReleaseInput() {
  XUngrabPointer(m_display, CurrentTime);
  XUngrabKeyboard(m_display, CurrentTime);
  XFlush(m_display);
}

void CHfcX11WindowSystem::ReadQueuedSoon() {
  if (m_readPosted || XQLength(m_display) == 0) return;
  m_readPosted = true;
  GetLoop()->Post([this, alive = std::weak_ptr<int>(m_alive)] {
    if (alive.expired()) return;
    m_readPosted = false;
    ReadEvents();
  });
}

bool CHfcX11WindowSystem::ConnectionGone() {
  if (m_connectionGone) return true;
  pollfd connection{ConnectionNumber(m_display), POLLRDHUP, 0};
  if (poll(&connection, 1, 0) <= 0 || (connection.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) == 0)
    return false;
  m_connectionGone = true;
  for (CHfcSystemWindowBase* base : m_windows) static_cast<CHfcX11Window*>(base)->SetGone();
  return true;
}

void CHfcX11WindowSystem::ReadEvents() {
  if (ConnectionGone()) {
    // Nothing more comes; the descriptor would only report its end again and again.
    GetLoop()->RemoveWatch(m_watch);
    m_watch = 0;
    return;
  }
  while (XPending(m_display)) {
    XEvent event;
    XNextEvent(m_display, &event);
    // Without detectable auto-repeat a held key sends release-press pairs of one time stamp:
    // the release is dropped, so the press is a repeat.
    if (event.type == KeyRelease && XEventsQueued(m_display, QueuedAfterReading)) {
      XEvent next;
      XPeekEvent(m_display, &next);
      if (next.type == KeyPress && next.xkey.keycode == event.xkey.keycode && next.xkey.time == event.xkey.time)
        continue;
    }
    Handle(event);
  }
}

void CHfcX11WindowSystem::Handle(XEvent& event) {
  using EKind = tagHfcRawInput::EKind;
  tagHfcRawInput input;
  input.window = event.xany.window;
  switch (event.type) {
    case Expose: {
      auto* window = static_cast<CHfcX11Window*>(FindWindow(event.xexpose.window));
      if (!window) return;
      const tagHfcRect area{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                            event.xexpose.y + event.xexpose.height};
      window->Present(&area);
      return;
    }
    case DestroyNotify:
      if (auto* window = static_cast<CHfcX11Window*>(FindWindow(event.xdestroywindow.window))) window->SetGone();
      return;
    case VisibilityNotify:
      // Another window came over it: its owner stands under it again.
      if (event.xvisibility.state != VisibilityUnobscured)
        if (auto* window = static_cast<CHfcX11Window*>(FindWindow(event.xvisibility.window))) window->KeepAboveOwner();
      return;
    case ConfigureNotify: {
      // The port follows at once; the sink hears of it in order with the input.
      auto* window = static_cast<CHfcX11Window*>(FindWindow(event.xconfigure.window));
      if (!window) return;
      window->Follow(event.xconfigure.width, event.xconfigure.height);
      input.kind = EKind::kConfigure;
      break;
    }
    case ButtonPress:
    case ButtonRelease:
      if (event.type == ButtonPress)
        if (auto* window = static_cast<CHfcX11Window*>(FindWindow(event.xbutton.window))) window->OnPress();
      input.kind = event.type == ButtonPress ? EKind::kButtonPress : EKind::kButtonRelease;
      CopyPointerFields(event.xbutton, &input);
      input.button = event.xbutton.button;
      break;
    case MotionNotify:
      input.kind = EKind::kMotion;
      CopyPointerFields(event.xmotion, &input);
      break;
    case KeyPress:
    case KeyRelease: {
      input.kind = event.type == KeyPress ? EKind::kKeyPress : EKind::kKeyRelease;
      CopyPointerFields(event.xkey, &input);
      input.key = event.xkey.keycode;
      // Ctrl is the framework's "command": it does not turn letters into control characters.
      XKeyEvent plain = event.xkey;
      plain.state &= ~static_cast<unsigned>(ControlMask);
      KeySym keysym = NoSymbol;
      char text[8];
      XLookupString(&plain, text, sizeof text, &keysym, nullptr);
      input.keysym = keysym;
      break;
    }
    case FocusIn:
    case FocusOut:
      // Grabs and the pointer's own focus are not changes of the window's keyboard focus.
      if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab) return;
      if (event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior) return;
      if (event.type == FocusOut)
        if (auto* window = static_cast<CHfcX11Window*>(FindWindow(event.xfocus.window));
            window && window->KeepFocusTaken())
          return;
      input.kind = event.type == FocusIn ? EKind::kFocusIn : EKind::kFocusOut;
      break;
    case ClientMessage:
      if (event.xclient.message_type != m_wmProtocols || static_cast<Atom>(event.xclient.data.l[0]) != m_wmDelete)
        return;
      input.kind = EKind::kClose;
      break;
    default: return;
  }
  Enqueue(input);
}

void CHfcX11WindowSystem::BeginDragGrab() {
  // The implicit grab of the press usually holds already; an explicit one keeps the release
  // ours wherever it happens.
  for (CHfcSystemWindowBase* window : m_windows) {
    if (!window->IsOnScreen()) continue;
    XGrabPointer(m_display, window->GetNativeId(), False, PointerMotionMask | ButtonReleaseMask, GrabModeAsync,
                 GrabModeAsync, None, None, CurrentTime);
    break;
  }
  XFlush(m_display);
}

void CHfcX11WindowSystem::EndDragGrab() {
  XUngrabPointer(m_display, CurrentTime);
  XFlush(m_display);
}

bool CHfcX11WindowSystem::DragInputEnded() {
  Window root, child;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned mask = 0;
  XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &x, &y, &mask);
  if (XPending(m_display)) {
    ReadEvents();
    return false;
  }
  return !(mask & (Button1Mask | Button2Mask | Button3Mask));
}

void CHfcX11WindowSystem::PassKeyOn(CHfcSystemWindowBase* window, const tagHfcRawInput& input) {
  auto* x11 = static_cast<CHfcX11Window*>(window);
  if (x11->IsTopLevel() || x11->IsGone()) return;
  XKeyEvent key{};
  key.type = input.kind == tagHfcRawInput::EKind::kKeyPress ? KeyPress : KeyRelease;
  key.display = m_display;
  key.window = x11->GetParent();
  key.root = DefaultRootWindow(m_display);
  key.subwindow = window->GetNativeId();
  key.time = input.time;
  key.x_root = input.rootX;
  key.y_root = input.rootY;
  Window child;
  XTranslateCoordinates(m_display, key.root, key.window, input.rootX, input.rootY, &key.x, &key.y, &child);
  key.state = input.state;
  key.keycode = input.key;
  key.same_screen = True;
  XEvent event;
  event.xkey = key;
  XSendEvent(m_display, key.window, True, key.type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  XFlush(m_display);
  ReadQueuedSoon();
}

IHfcWindowSystem* HfcWindowSystemCreate(RunLoop* loop) {
  if (CHfcX11WindowSystem* x11 = CHfcX11WindowSystem::Open(loop)) return x11;
  return new CHfcHeadlessWindowSystem(loop);
}
