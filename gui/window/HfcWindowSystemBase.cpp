#include "gui/window/HfcWindowSystemBase.h"

#include <X11/X.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/window/CHfcDrag.h"
#include "gui/window/HfcProcessWindows.h"
#include "platform/HfcSystem.h"
#include "platform/Utf8Cut.h"

namespace {

// Each plug-in instance runs its windows on a message thread of its own: a window system, with its windows and
// its loop, belongs to the thread that made it.
thread_local IHfcWindowSystem* g_windowSystem = nullptr;
std::atomic<bool> g_processWindowsOurs{false};

constexpr unsigned kButtonsMask = Button1Mask | Button2Mask | Button3Mask;

}  // namespace

IHfcWindowSystem* HfcGetWindowSystem() { return g_windowSystem; }

void HfcSetWindowSystem(IHfcWindowSystem* system) { g_windowSystem = system; }

void HfcSetProcessWindowsOurs(bool ours) { g_processWindowsOurs.store(ours); }

bool HfcProcessWindowsOurs() { return g_processWindowsOurs.load(); }

CHfcSystemWindowBase::CHfcSystemWindowBase(CHfcWindowSystemBase* system, unsigned long id)
    : m_system(system), m_id(id) {
  m_system->Register(this);
}

CHfcSystemWindowBase::~CHfcSystemWindowBase() {
  m_system->Unregister(this);
  if (m_port) cairo_surface_destroy(m_port);
}

void CHfcSystemWindowBase::GetTitle(char* buffer, int size) {
  if (size > 0) HfcUtf8CopyCut(buffer, static_cast<size_t>(size), m_title.c_str());
}

bool CHfcSystemWindowBase::ClipToPort(const tagHfcRect* rect, tagHfcRect* area) const {
  *area = {0, 0, m_width, m_height};
  if (rect) {
    area->left = std::max(rect->left, 0);
    area->top = std::max(rect->top, 0);
    area->right = std::min(rect->right, m_width);
    area->bottom = std::min(rect->bottom, m_height);
  }
  return area->right > area->left && area->bottom > area->top;
}

void CHfcSystemWindowBase::ResizePort(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  cairo_surface_t* port = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (m_port) {
    cairo_t* cr = cairo_create(port);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, m_port, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(m_port);
  }
  m_port = port;
  m_width = width;
  m_height = height;
}

struct CHfcWindowSystemBase::DragSession {
  CHfcDragFlavor* payload = nullptr;
  CHfcSystemWindowBase* target = nullptr;
  int effect = 0;
  bool done = false;
  std::unique_ptr<IHfcSystemWindow> image;  // the payload's drag image under the pointer
  int offsetX = 0;
  int offsetY = 0;
};

CHfcWindowSystemBase::CHfcWindowSystemBase(RunLoop* loop) : m_loop(loop) {}

CHfcWindowSystemBase::~CHfcWindowSystemBase() {
  // A dispatch still posted finds the queue empty.
  m_input.clear();
  if (HfcGetWindowSystem() == this) HfcSetWindowSystem(nullptr);
}

void CHfcWindowSystemBase::Unregister(CHfcSystemWindowBase* window) {
  m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
  if (m_drag && m_drag->target == window) m_drag->target = nullptr;
}

CHfcSystemWindowBase* CHfcWindowSystemBase::FindWindow(unsigned long id) const {
  for (CHfcSystemWindowBase* window : m_windows)
    if (window->GetNativeId() == id) return window;
  return nullptr;
}

void CHfcWindowSystemBase::AddAppMouseHook(IHfcAppMouseHook* hook) {
  if (hook && std::find(m_hooks.begin(), m_hooks.end(), hook) == m_hooks.end()) m_hooks.push_back(hook);
}

void CHfcWindowSystemBase::RemoveAppMouseHook(IHfcAppMouseHook* hook) {
  m_hooks.erase(std::remove(m_hooks.begin(), m_hooks.end(), hook), m_hooks.end());
}

void CHfcWindowSystemBase::AddAppKeyHook(IHfcAppKeyHook* hook) {
  if (hook && std::find(m_keyHooks.begin(), m_keyHooks.end(), hook) == m_keyHooks.end()) m_keyHooks.push_back(hook);
}

void CHfcWindowSystemBase::RemoveAppKeyHook(IHfcAppKeyHook* hook) {
  m_keyHooks.erase(std::remove(m_keyHooks.begin(), m_keyHooks.end(), hook), m_keyHooks.end());
}

void CHfcWindowSystemBase::Enqueue(const tagHfcRawInput& input) {
  m_input.push_back(input);
  PostDispatch();
}

void CHfcWindowSystemBase::PostDispatch() {
  if (m_dispatchPosted || m_input.empty()) return;
  m_dispatchPosted = true;
  // The loop outlives the window system, but the window system may go first: the posted call
  // then only sees the token.
  m_loop->Post([this, alive = std::weak_ptr<int>(m_alive)] {
    if (alive.expired()) return;
    Dispatch();
  });
}

void CHfcWindowSystemBase::Dispatch() {
  m_dispatchPosted = false;
  // A handler may run the loop again (a drag); a dispatch posted meanwhile takes the records
  // that arrive, and this one ends when the queue is empty.
  while (!m_input.empty()) {
    tagHfcRawInput input = m_input.front();
    m_input.pop_front();
    DispatchOne(input);
  }
}

void CHfcWindowSystemBase::DispatchOne(const tagHfcRawInput& input) {
  using EKind = tagHfcRawInput::EKind;
  CHfcSystemWindowBase* window = FindWindow(input.window);
  const bool focus = input.kind == EKind::kFocusIn || input.kind == EKind::kFocusOut;
  if (m_drag && !m_drag->done && !focus) {
    // The drag owns the pointer: moves track it, the release drops it, the rest is dropped.
    if (input.kind == EKind::kMotion)
      DragMove(input.rootX, input.rootY, input.state);
    else if (input.kind == EKind::kButtonRelease && HfcXButtonToHfc(input.button) != 0)
      DragDrop(input.rootX, input.rootY, input.state);
    return;
  }
  if (!window) return;
  switch (input.kind) {
    case EKind::kButtonPress:
    case EKind::kButtonRelease: DispatchButton(window, input); break;
    case EKind::kMotion: DispatchMotion(window, input); break;
    case EKind::kKeyPress:
    case EKind::kKeyRelease: DispatchKey(window, input); break;
    case EKind::kFocusIn: DispatchFocus(window, true); break;
    case EKind::kFocusOut: DispatchFocus(window, false); break;
    case EKind::kClose:
      // A sink that lets the window close destroys it; without a sink it only goes away.
      if (IHfcSystemWindowSink* sink = window->GetSink())
        sink->OnSystemClose();
      else
        window->Hide();
      break;
    case EKind::kConfigure:
      if (IHfcSystemWindowSink* sink = window->GetSink()) {
        tagHfcRect rect;
        window->GetScreenRect(&rect);
        sink->OnSystemBoundsChanged(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
      }
      break;
  }
}

int CHfcWindowSystemBase::DeliverMouse(CHfcSystemWindowBase* window, const tagHfcMouseEvent& event) {
  // A hook may remove itself or others while it runs: walk a copy, skipping the removed.
  const std::vector<IHfcAppMouseHook*> hooks = m_hooks;
  for (IHfcAppMouseHook* hook : hooks) {
    if (std::find(m_hooks.begin(), m_hooks.end(), hook) == m_hooks.end()) continue;
    if (hook->OnAppMouseEvent(event) == kHfcEventHandled) return kHfcEventHandled;
    if (!FindWindow(event.window->GetNativeId())) return kHfcEventNotHandled;  // closed by a hook
  }
  IHfcSystemWindowSink* sink = window->GetSink();
  return sink ? sink->OnSystemMouse(event) : kHfcEventNotHandled;
}

CHfcSystemWindowBase* CHfcWindowSystemBase::WindowAtScreen(int x, int y) {
  const IHfcSystemWindow* image = m_drag ? m_drag->image.get() : nullptr;
  for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
    if (*it == image || !(*it)->IsOnScreen()) continue;
    tagHfcRect rect;
    (*it)->GetScreenRect(&rect);
    if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) return *it;
  }
  return nullptr;
}

tagHfcMouseEvent CHfcWindowSystemBase::MouseEvent(EHfcMouseKind kind, CHfcSystemWindowBase* window,
                                                  const tagHfcRawInput& input) {
  tagHfcMouseEvent event;
  event.kind = kind;
  event.window = window;
  event.x = input.x;
  event.y = input.y;
  event.screenX = input.rootX;
  event.screenY = input.rootY;
  event.modifiers = HfcXStateToModifiers(input.state);
  event.time = input.time;
  return event;
}

void CHfcWindowSystemBase::DispatchButton(CHfcSystemWindowBase* window, const tagHfcRawInput& input) {
  const bool press = input.kind == tagHfcRawInput::EKind::kButtonPress;
  tagHfcMouseEvent event = MouseEvent(press ? EHfcMouseKind::kDown : EHfcMouseKind::kUp, window, input);
  if (HfcXButtonToWheel(input.button, &event.wheelAxis, &event.wheelDelta)) {
    if (!press) return;  // a wheel step is a press and a release: one turn
    event.kind = EHfcMouseKind::kWheel;
    DeliverMouse(window, event);
    return;
  }
  event.button = HfcXButtonToHfc(input.button);
  if (event.button == 0) return;
  if (press) {
    // Keys follow the click into the window while someone there holds the key focus and wants the keyboard.
    if (IHfcSystemKeySink* keys = window->GetKeySink(); keys && keys->WantsKeyboard() && !window->HasInputFocus())
      window->SetInputFocus();
    event.clickCount = m_clicks.Press(window->GetNativeId(), event.button, input.rootX, input.rootY, input.time);
  }
  DeliverMouse(window, event);
}

void CHfcWindowSystemBase::DispatchMotion(CHfcSystemWindowBase* window, const tagHfcRawInput& input) {
  const EHfcMouseKind kind = (input.state & kButtonsMask) ? EHfcMouseKind::kDragged : EHfcMouseKind::kMoved;
  DeliverMouse(window, MouseEvent(kind, window, input));
}

int CHfcWindowSystemBase::DeliverKeyToHooks(CHfcSystemWindowBase* window, const tagHfcKeyEvent& event) {
  // A hook may remove itself or others while it runs: walk a copy, skipping the removed.
  const std::vector<IHfcAppKeyHook*> hooks = m_keyHooks;
  const unsigned long id = window->GetNativeId();
  for (IHfcAppKeyHook* hook : hooks) {
    if (std::find(m_keyHooks.begin(), m_keyHooks.end(), hook) == m_keyHooks.end()) continue;
    if (hook->OnAppKeyEvent(window, event) == kHfcEventHandled) return kHfcEventHandled;
    if (FindWindow(id) != window) return kHfcEventHandled;  // closed by a hook
  }
  return kHfcEventNotHandled;
}

void CHfcWindowSystemBase::DispatchKey(CHfcSystemWindowBase* window, const tagHfcRawInput& input) {
  tagHfcKeyEvent event;
  // Keys nobody here wants (no holder, not handled, modifier and function keys) go on to the
  // window we sit in: the host's shortcuts keep working while our editor has the keyboard.
  if (!HfcXKeysymToKey(input.keysym, &event.character, &event.keyCode) ||
      (!window->GetKeySink() && m_keyHooks.empty())) {
    PassKeyOn(window, input);
    return;
  }
  event.modifiers = HfcXStateToModifiers(input.state);
  event.time = input.time;
  if (!m_keyHooks.empty()) {
    event.kind = input.kind == tagHfcRawInput::EKind::kKeyPress ? EHfcKeyKind::kDown : EHfcKeyKind::kUp;
    if (DeliverKeyToHooks(window, event) == kHfcEventHandled) return;
  }
  IHfcSystemKeySink* sink = window->GetKeySink();
  if (!sink) {
    PassKeyOn(window, input);
    return;
  }
  if (input.kind == tagHfcRawInput::EKind::kKeyPress) {
    event.kind = window->m_keys.Press(input.key);
  } else {
    if (!window->m_keys.Release(input.key)) return;  // its press went elsewhere
    event.kind = EHfcKeyKind::kUp;
  }
  const unsigned long id = window->GetNativeId();
  if (sink->OnSystemKey(event) != kHfcEventHandled && FindWindow(id) == window) PassKeyOn(window, input);
}

void CHfcWindowSystemBase::DispatchFocus(CHfcSystemWindowBase* window, bool in) {
  if (window->m_hasFocus == in) return;
  window->m_hasFocus = in;
  // The first press after the focus left a window is never a double click there. Gaining the
  // focus, or another window losing it, resets nothing: the press that brings the focus asks for
  // it, the answer comes after the press, and that press is the first click of a double click.
  // Keys held while the focus went elsewhere are forgotten.
  if (!in) m_clicks.Reset(window->GetNativeId());
  window->m_keys.Reset();
  const unsigned long id = window->GetNativeId();
  if (IHfcSystemWindowSink* sink = window->GetSink()) sink->OnSystemActivated(in);
  if (FindWindow(id) != window) return;
  if (IHfcSystemKeySink* keySink = window->GetKeySink()) keySink->OnSystemKeyFocus(in);
}

int CHfcWindowSystemBase::SendDrag(CHfcSystemWindowBase* window, EHfcDragMessage message, int x, int y,
                                   unsigned state) {
  IHfcSystemWindowSink* sink = window->GetSink();
  if (!sink || !CHfcDrag::sm_pInstance) return 0;
  // Each message gets its own received payload with copies of the data, freed after the call:
  // handlers copy what they keep.
  CHfcDragFlavor received;
  if (!received.Create(32, 32)) return 0;
  received.SetReceived();
  const CHfcDragFlavor* source = m_drag->payload;
  std::vector<std::vector<uint8_t>> buffers;
  for (int i = 0; i < source->GetCount(); ++i) {
    const CHfcDragFlavor::tagFlavorData* record = source->GetRecord(i);
    if (record->type == kHfcFlavorFile) {
      received.AddMacFSRef(&record->fileRef, i);
      continue;
    }
    buffers.emplace_back(static_cast<size_t>(std::max(record->size, 0)));
    if (record->data && record->size > 0) std::memcpy(buffers.back().data(), record->data, buffers.back().size());
    received.AddData(record->type, buffers.back().data(), record->size, i);
  }
  // Drags carry Shift, Command and Option only.
  const int modifiers = HfcXStateToModifiers(state) & (kHfcModShift | kHfcModCommand | kHfcModOption);
  int effect = 0;
  sink->OnSystemDrag(message, &received, x, y, modifiers, &effect);
  return effect;
}

void CHfcWindowSystemBase::ShowDragImage(int x, int y) {
  CHfcOffscreenContext* context = m_drag->payload->GetDragImage();
  CHfcBmp* bmp = context ? context->GetBmp() : nullptr;
  if (!bmp || bmp->m_width <= 0 || bmp->m_height <= 0) return;
  IHfcSystemWindow* window = CreatePopup(x + m_drag->offsetX, y + m_drag->offsetY, bmp->m_width, bmp->m_height);
  if (!window) return;
  m_drag->image.reset(window);
  // The port is premultiplied; only the pixels at least half opaque are shown.
  cairo_surface_t* port = window->GetPort();
  cairo_surface_flush(port);
  uint8_t* data = cairo_image_surface_get_data(port);
  const int stride = cairo_image_surface_get_stride(port);
  for (int py = 0; py < bmp->m_height; ++py) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(py) * static_cast<size_t>(stride));
    for (int px = 0; px < bmp->m_width; ++px) {
      const uint32_t argb = bmp->GetPixel(px, py);
      const uint32_t alpha = argb >> 24;
      uint32_t out = alpha << 24;
      for (int shift = 0; shift < 24; shift += 8) out |= (((argb >> shift) & 0xFF) * alpha / 255) << shift;
      row[px] = out;
    }
  }
  cairo_surface_mark_dirty(port);
  static_cast<CHfcSystemWindowBase*>(window)->ShapeToOpaquePixels();
  window->Show();
  window->Present(nullptr);
}

void CHfcWindowSystemBase::DragMove(int x, int y, unsigned state) {
  if (m_drag->image) {
    m_drag->image->Move(x + m_drag->offsetX, y + m_drag->offsetY);
    m_drag->image->Present(nullptr);
  }
  CHfcSystemWindowBase* target = WindowAtScreen(x, y);
  int effect = 0;
  if (target != m_drag->target) {
    if (m_drag->target) SendDrag(m_drag->target, EHfcDragMessage::kLeave, x, y, state);
    m_drag->target = target;
    if (target) effect = SendDrag(target, EHfcDragMessage::kEnter, x, y, state);
  }
  if (m_drag->target) effect = SendDrag(m_drag->target, EHfcDragMessage::kIn, x, y, state);
  SetCursor(HfcDragEffectToCursor(effect));
}

void CHfcWindowSystemBase::DragDrop(int x, int y, unsigned state) {
  CHfcSystemWindowBase* target = WindowAtScreen(x, y);
  // The window under the pointer hears that the drag leaves it before it receives the drop.
  if (m_drag->target) SendDrag(m_drag->target, EHfcDragMessage::kLeave, x, y, state);
  int effect = 0;
  if (target) effect = SendDrag(target, EHfcDragMessage::kReceive, x, y, state);
  // What the dragging side hears is the drop action the receiver's effect stands for.
  m_drag->effect = HfcDragActionToEffect(HfcDragEffectToAction(effect));
  m_drag->target = nullptr;
  m_drag->done = true;
}

int CHfcWindowSystemBase::RunDrag(CHfcDragFlavor* payload, int offsetX, int offsetY) {
  if (!payload || m_drag) return 0;
  DragSession session;
  session.payload = payload;
  session.offsetX = offsetX;
  session.offsetY = offsetY;
  m_drag = &session;
  BeginDragGrab();
  tagHfcPoint pointer{0, 0};
  GetPointer(&pointer);
  ShowDragImage(pointer.x, pointer.y);
  DragMove(pointer.x, pointer.y, 0);
  // The input after the event that started the drag is still queued: the nested run takes it.
  PostDispatch();
  // A check now and then, so that a release that happened before the drag began still ends it.
  const RunLoop::TimerId check = m_loop->AddTimer(std::chrono::milliseconds(50), [] {});
  m_loop->RunUntil([this] { return m_drag->done || (m_input.empty() && DragInputEnded()); });
  m_loop->RemoveTimer(check);
  if (!session.done && session.target) SendDrag(session.target, EHfcDragMessage::kLeave, pointer.x, pointer.y, 0);
  EndDragGrab();
  session.image.reset();
  m_drag = nullptr;
  SetCursor(0);
  return session.effect;
}
