// The input side of the window: the system's mouse and drag events, the screen-coordinate
// handlers and the walks over the layers.

#include "gui/window/CHfcDrag.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/CHfcWindow.h"
#include "gui/window/CHfcWindowLayer.h"

// While a listener holds the capture it receives the events wherever the pointer is, bypassing
// this window's layers unless it passes them on.
CHfcMouseListener* CHfcWindow::MouseTarget() const {
  CHfcMouseListener* capture = CHfcMouse::sm_pInstance ? CHfcMouse::sm_pInstance->GetCapture() : nullptr;
  return capture ? capture : const_cast<CHfcWindow*>(this);
}

// For a window whose local origin is at screen 200,100, an event at 250,130 reaches the local
// handler as 50,30. Without a system window the screen point is passed on unchanged.
bool CHfcWindow::RouteGlobal(int route, CHfcMouse* mouse, int screenX, int screenY, int modifiers) {
  tagHfcPoint point{screenX, screenY};
  GlobalToLocal(&point);
  if (mouse) {
    // Recorded before the handler runs, so that handlers can read the current event's window,
    // points and modifiers from the mouse object.
    mouse->m_pLastWindow = this;
    mouse->m_ptLastScreen = tagHfcPoint{screenX, screenY};
    mouse->m_ptLastWindow = point;
    mouse->m_iLastModifiers = modifiers;
  }
  // The call through the member pointer is virtual, so a derived window's local override is
  // honoured; the default ones lead into WalkLayers. The route must be a valid table index, as it
  // is not checked.
  return (this->*kHfcLocalMouseHandlers[route])(mouse, point.x, point.y, modifiers);
}

// Unlike RouteGlobal, this records nothing in the mouse object.
bool CHfcWindow::OnHfcMouseWheelMovedGlobal(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) {
  tagHfcPoint point{x, y};
  GlobalToLocal(&point);
  return OnHfcMouseWheelMoved(mouse, point.x, point.y, axis, delta, modifiers);
}

bool CHfcWindow::WalkLayers(int route, CHfcMouse* mouse, int x, int y, int modifiers) {
  // A handler may remove layers: every step checks the index against the live list.
  for (int i = GetLayerCount() - 1; i >= 0; --i) {
    // If a handler shrinks the list, indices past the end yield null and are skipped. With four
    // layers, when the top one's handler removes two, index 2 gives null and the walk goes on at
    // 1.
    CHfcWindowLayer* layer = GetLayerByIndex(i);
    if (!layer || !layer->IsShown() || !HfcRectContains(layer->GetRect(), x, y)) continue;
    const tagHfcRect& r = layer->GetRect();
    // The point is made relative to the layer: x 120 over a layer at 100 becomes 20. The first
    // layer to return true ends the walk, so those below it do not see the event.
    if ((layer->*CHfcWindowLayer::kPreHandlers[route])(mouse, x - r.left, y - r.top, modifiers)) return true;
  }
  return false;
}

// The same walk as WalkLayers, kept apart because the wheel handler takes an axis and a delta that
// the route table's signature has no room for.
bool CHfcWindow::OnHfcMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) {
  for (int i = GetLayerCount() - 1; i >= 0; --i) {
    CHfcWindowLayer* layer = GetLayerByIndex(i);
    if (!layer || !layer->IsShown() || !HfcRectContains(layer->GetRect(), x, y)) continue;
    const tagHfcRect& r = layer->GetRect();
    if (layer->PreMouseWheelMoved(mouse, x - r.left, y - r.top, axis, delta, modifiers)) return true;
  }
  return false;
}

// --- Drags -------------------------------------------------------------------------------------

bool CHfcWindow::RouteDrag(HfcDragHandler global, HfcDragHandler local, CHfcDrag* drag, CHfcDragFlavor* flavor, int x,
                           int y, int modifiers, int* effect) {
  // Every shown layer from the bottom up, whatever its rectangle, until one consumes the drag.
  for (int i = 0; i < GetLayerCount(); ++i) {
    CHfcWindowLayer* layer = GetLayerByIndex(i);
    // A layer that returns true also keeps the event from the window's own hook. Layers get the
    // unconverted screen point.
    if (layer && layer->IsShown() && (layer->*global)(drag, flavor, x, y, modifiers, effect)) return true;
  }
  tagHfcPoint point{x, y};
  GlobalToLocal(&point);
  // Reached when no shown layer consumed the drag; only here is the point converted to window
  // coordinates.
  return (this->*local)(drag, flavor, point.x, point.y, modifiers, effect);
}

bool CHfcWindow::OnHfcDragTrackingEnterWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mod,
                                                    int* effect) {
  return RouteDrag(&CHfcDragListener::OnHfcDragTrackingEnterWindowGlobal,
                   &CHfcDragListener::OnHfcDragTrackingEnterWindow, drag, flavor, x, y, mod, effect);
}

bool CHfcWindow::OnHfcDragTrackingInWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mod,
                                                 int* effect) {
  return RouteDrag(&CHfcDragListener::OnHfcDragTrackingInWindowGlobal, &CHfcDragListener::OnHfcDragTrackingInWindow,
                   drag, flavor, x, y, mod, effect);
}

bool CHfcWindow::OnHfcDragReceiveGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mod, int* effect) {
  return RouteDrag(&CHfcDragListener::OnHfcDragReceiveGlobal, &CHfcDragListener::OnHfcDragReceive, drag, flavor, x, y,
                   mod, effect);
}

// Leaving carries no flavor, point or effect, so it cannot use RouteDrag, but it follows the same
// order: layers from the bottom up, then the window's own hook.
bool CHfcWindow::OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag* drag) {
  for (int i = 0; i < GetLayerCount(); ++i) {
    CHfcWindowLayer* layer = GetLayerByIndex(i);
    if (layer && layer->IsShown() && layer->OnHfcDragTrackingLeaveWindowGlobal(drag)) return true;
  }
  return OnHfcDragTrackingLeaveWindow(drag);
}

void CHfcWindow::OnSystemDrag(EHfcDragMessage message, CHfcDragFlavor* payload, int x, int y, int modifiers,
                              int* effect) {
  CHfcDrag* drag = CHfcDrag::sm_pInstance;
  // Without the shared drag object the message is dropped and effect keeps the value the caller
  // gave it.
  if (!drag) return;
  switch (message) {
    case EHfcDragMessage::kEnter: OnHfcDragTrackingEnterWindowGlobal(drag, payload, x, y, modifiers, effect); break;
    case EHfcDragMessage::kIn: OnHfcDragTrackingInWindowGlobal(drag, payload, x, y, modifiers, effect); break;
    case EHfcDragMessage::kLeave: OnHfcDragTrackingLeaveWindowGlobal(drag); break;
    case EHfcDragMessage::kReceive: OnHfcDragReceiveGlobal(drag, payload, x, y, modifiers, effect); break;
  }
}

// --- The system's events -----------------------------------------------------------------------

int CHfcWindow::OnSystemMouse(const tagHfcMouseEvent& event) {
  switch (event.kind) {
    case EHfcMouseKind::kDown: return OnMacMouseDown(&event);
    case EHfcMouseKind::kUp: return OnMacMouseUp(&event);
    case EHfcMouseKind::kMoved: return OnMacMouseMoved(&event);
    case EHfcMouseKind::kDragged: return OnMacMouseDragged(&event);
    case EHfcMouseKind::kWheel: return OnMacMouseWheelMoved(&event);
  }
  return kHfcEventNotHandled;
}

namespace {

// Button 1, 2, 3 to the route of its press, double click or release; -1 for any other button.
int ButtonRoute(int button, int left, int right, int middle) {
  switch (button) {
    case 1: return left;
    case 2: return right;
    case 3: return middle;
    default: return -1;
  }
}

}  // namespace

int CHfcWindow::OnMacMouseDown(const tagHfcMouseEvent* event) {
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  if (!mouse) return kHfcEventNotHandled;
  // Set here as well as in RouteGlobal, because a press of an unmapped button, or one taken by a
  // capture holder, may not pass through there.
  mouse->m_iLastModifiers = event->modifiers;
  // Click armed keeps the first press after an activation from counting as a double click.
  const bool twice = event->clickCount >= 2 && m_bClickArmed;
  // After a deactivation, a press with clickCount 2 is still sent as a plain press, since the
  // window is not armed. That press arms it, so a next one with clickCount 2 or more goes out as a
  // double click.
  const int route = twice
                        ? ButtonRoute(event->button, kHfcRouteLButtonDoubleClick, kHfcRouteRButtonDoubleClick,
                                      kHfcRouteMButtonDoubleClick)
                        : ButtonRoute(event->button, kHfcRouteLButtonDown, kHfcRouteRButtonDown, kHfcRouteMButtonDown);
  bool consumed = false;
  // A button other than 1 to 3 has route -1 and must not index the table; its press is reported as
  // not handled.
  if (route >= 0)
    consumed =
        (MouseTarget()->*kHfcGlobalMouseHandlers[route])(mouse, event->screenX, event->screenY, event->modifiers);
  // Any press arms the window, even an unmapped or unconsumed one. This write follows the handler
  // call, so a handler must not delete this window while it runs.
  m_bClickArmed = true;
  return consumed ? kHfcEventHandled : kHfcEventNotHandled;
}

// The handler's answer is ignored: a release is reported as not handled even when a layer consumed
// it.
int CHfcWindow::OnMacMouseUp(const tagHfcMouseEvent* event) {
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  if (!mouse) return kHfcEventNotHandled;
  const int route = ButtonRoute(event->button, kHfcRouteLButtonUp, kHfcRouteRButtonUp, kHfcRouteMButtonUp);
  if (route >= 0)
    (MouseTarget()->*kHfcGlobalMouseHandlers[route])(mouse, event->screenX, event->screenY, event->modifiers);
  return kHfcEventNotHandled;
}

// Like a release, a move is reported as not handled whatever the target returns.
int CHfcWindow::OnMacMouseMoved(const tagHfcMouseEvent* event) {
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  if (mouse) MouseTarget()->OnHfcMouseMoveGlobal(mouse, event->screenX, event->screenY, event->modifiers);
  return kHfcEventNotHandled;
}

// Handlers get no separate drag event: a move with a button held arrives as an ordinary move, and
// a listener that needs to follow it outside its area relies on the capture.
int CHfcWindow::OnMacMouseDragged(const tagHfcMouseEvent* event) { return OnMacMouseMoved(event); }

// Here, as with a press, the target's answer does reach the system.
int CHfcWindow::OnMacMouseWheelMoved(const tagHfcMouseEvent* event) {
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  if (!mouse) return kHfcEventNotHandled;
  return MouseTarget()->OnHfcMouseWheelMovedGlobal(mouse, event->screenX, event->screenY, event->wheelAxis,
                                                   event->wheelDelta, event->modifiers)
             ? kHfcEventHandled
             : kHfcEventNotHandled;
}

void CHfcWindow::OnSystemActivated(bool active) {
  if (active) {
    OnActivated();
  } else {
    OnDeactivated();
    // Disarming here makes the first press after the window comes back count as a single one.
    m_bClickArmed = false;
  }
}

void CHfcWindow::OnSystemBoundsChanged(int x, int y, int width, int height) {
  // The old bounds are copied and the new ones stored before any hook runs, so a nested report
  // from inside a hook compares with the current state.
  const tagHfcRect old = m_rcBounds;
  HfcSetRect(&m_rcBounds, x, y, x + width, y + height);
  // Size and position are compared separately, size first. From 100,100,400,300, a report of
  // 120,100 with size 300 by 200 leaves the size as it was and calls only OnMoved.
  if (old.right - old.left != width || old.bottom - old.top != height) OnSizeChanged(width, height);
  if (old.left != x || old.top != y) OnMoved(x, y);
}

// OnClose can refuse, and then nothing changes. Otherwise Destroy normally deletes this object, so
// only a constant is returned afterwards. For a system window that is not its own, Destroy does
// nothing and the answer is still true.
bool CHfcWindow::OnSystemClose() {
  if (!OnClose()) return false;
  Destroy();
  return true;
}
