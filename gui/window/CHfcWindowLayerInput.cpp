// The input side of a layer: mouse pre-dispatch to its controls and the routing of drags.

#include "gui/window/CHfcMouse.h"
#include "gui/window/CHfcWindowLayer.h"

// Indexed by the same route number as kHfcLocalMouseHandlers, so both tables must keep the order
// of EHfcMouseRoute. The entries point to virtual methods, so a derived layer's override is the
// one called. The wheel is absent because its handler also takes an axis and a delta.
const CHfcWindowLayer::PreHandler CHfcWindowLayer::kPreHandlers[kHfcNumMouseRoutes] = {
    &CHfcWindowLayer::PreMouseLButtonDown,        &CHfcWindowLayer::PreMouseLButtonDoubleClick,
    &CHfcWindowLayer::PreMouseLButtonUp,          &CHfcWindowLayer::PreMouseRButtonDown,
    &CHfcWindowLayer::PreMouseRButtonDoubleClick, &CHfcWindowLayer::PreMouseRButtonUp,
    &CHfcWindowLayer::PreMouseMButtonDown,        &CHfcWindowLayer::PreMouseMButtonDoubleClick,
    &CHfcWindowLayer::PreMouseMButtonUp,          &CHfcWindowLayer::PreMouseMove};

// False when there is no mouse object, so events are then offered to the controls as usual.
bool CHfcWindowLayer::HoldsCapture() const {
  return CHfcMouse::sm_pInstance &&
         CHfcMouse::sm_pInstance->GetCapture() == static_cast<const CHfcMouseListener*>(this);
}

namespace {

// The shown and enabled controls under the point, in order of addition, until one consumes the
// event. Handlers may add or remove controls: the count is read again after each one.
template <typename Call>
bool OfferToControls(const CHfcWindowLayer& layer, int x, int y, Call call) {
  for (int i = 0; i < layer.GetControlCount(); ++i) {
    IHfcLayerControl* control = layer.GetControl(i);
    if (!control->IsShown() || !control->IsEnabled() || !HfcRectContains(control->GetControlRect(), x, y)) continue;
    // The control gets the point relative to its own corner: (35, 28) on a control at (30, 20)
    // arrives as (5, 8).
    const tagHfcRect& r = control->GetControlRect();
    if (call(control, x - r.left, y - r.top)) return true;
  }
  return false;
}

}  // namespace

// True means the event was consumed, by a control or by the layer. The layer's own handler runs
// only when no control consumed the event.
bool CHfcWindowLayer::Pre(int route, CHfcMouse* mouse, int x, int y, int modifiers) {
  // A layer that holds the capture takes every event itself.
  if (!HoldsCapture() && OfferToControls(*this, x, y, [&](IHfcLayerControl* c, int cx, int cy) {
        return (c->*kHfcLocalMouseHandlers[route])(mouse, cx, cy, modifiers);
      }))
    return true;
  return (this->*kHfcLocalMouseHandlers[route])(mouse, x, y, modifiers);
}

// Follows the same order as Pre, but apart from the tables because of the extra wheel arguments.
bool CHfcWindowLayer::PreMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) {
  if (!HoldsCapture() && OfferToControls(*this, x, y, [&](IHfcLayerControl* c, int cx, int cy) {
        return c->OnHfcMouseWheelMoved(mouse, cx, cy, axis, delta, modifiers);
      }))
    return true;
  return OnHfcMouseWheelMoved(mouse, x, y, axis, delta, modifiers);
}

// Calls through kPreHandlers rather than Pre directly, so that an override of a PreMouse method
// also sees events that arrive in screen coordinates.
bool CHfcWindowLayer::RouteGlobal(int route, CHfcMouse* mouse, int screenX, int screenY, int modifiers) {
  tagHfcPoint point{screenX, screenY};
  GlobalToLocal(&point);
  return (this->*kPreHandlers[route])(mouse, point.x, point.y, modifiers);
}

bool CHfcWindowLayer::OnHfcMouseWheelMovedGlobal(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) {
  tagHfcPoint point{x, y};
  GlobalToLocal(&point);
  return PreMouseWheelMoved(mouse, point.x, point.y, axis, delta, modifiers);
}

// --- Drags: a control needs only to be shown -----------------------------------------------------

bool CHfcWindowLayer::OnHfcDragTrackingEnterWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mod,
                                                         int* effect) {
  tagHfcPoint point{x, y};
  GlobalToLocal(&point);
  for (int i = 0; i < GetControlCount(); ++i) {
    IHfcLayerControl* control = GetControl(i);
    const tagHfcRect& r = control->GetControlRect();
    if (!control->IsShown() || !HfcRectContains(r, point.x, point.y)) continue;
    // Set before the call and kept even if the control declines, so several overlapping controls
    // can be marked. The mark is what later earns a control its leave call.
    control->SetDragInside(true);
    if (control->OnHfcDragTrackingEnterWindow(drag, flavor, point.x - r.left, point.y - r.top, mod, effect))
      return true;
  }
  return OnHfcDragTrackingEnterWindow(drag, flavor, point.x, point.y, mod, effect);
}

bool CHfcWindowLayer::OnHfcDragTrackingInWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mod,
                                                      int* effect) {
  tagHfcPoint point{x, y};
  GlobalToLocal(&point);
  bool consumed = false;
  // The walk goes on after a control has consumed the event, because controls further down the
  // list may still need to hear that the drag has left them.
  for (int i = 0; i < GetControlCount(); ++i) {
    IHfcLayerControl* control = GetControl(i);
    if (!control->IsShown()) continue;
    const tagHfcRect& r = control->GetControlRect();
    if (HfcRectContains(r, point.x, point.y)) {
      // Another control already took this move; this one is passed over and keeps its mark as it
      // is.
      if (consumed) continue;
      // The mark chooses between tracking and entering. When a drag crosses from one control to
      // its neighbour, the first gets a leave and the second an enter; on the next move the second
      // gets plain tracking.
      if (control->IsDragInside()) {
        consumed = control->OnHfcDragTrackingInWindow(drag, flavor, point.x - r.left, point.y - r.top, mod, effect);
      } else {
        consumed = control->OnHfcDragTrackingEnterWindow(drag, flavor, point.x - r.left, point.y - r.top, mod, effect);
        control->SetDragInside(true);
      }
    } else if (control->IsDragInside()) {
      control->OnHfcDragTrackingLeaveWindow(drag);
      control->SetDragInside(false);
    }
  }
  // The layer's own handler is tried only when no control consumed the move.
  return consumed || OnHfcDragTrackingInWindow(drag, flavor, point.x, point.y, mod, effect);
}

// Only shown controls are told, but the mark is cleared on hidden ones as well, so a control
// hidden during the drag does not carry it into the next one. The result is the layer's own
// answer.
bool CHfcWindowLayer::OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag* drag) {
  for (int i = 0; i < GetControlCount(); ++i) {
    IHfcLayerControl* control = GetControl(i);
    if (control->IsShown() && control->IsDragInside()) control->OnHfcDragTrackingLeaveWindow(drag);
    // The handler may have removed controls.
    if (IHfcLayerControl* still = GetControl(i)) still->SetDragInside(false);
  }
  return OnHfcDragTrackingLeaveWindow(drag);
}

bool CHfcWindowLayer::OnHfcDragReceiveGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mod,
                                             int* effect) {
  tagHfcPoint point{x, y};
  GlobalToLocal(&point);
  bool consumed = false;
  // Stops at the first control that accepts the drop; a control that declines keeps its mark for
  // the loop below.
  for (int i = 0; i < GetControlCount() && !consumed; ++i) {
    IHfcLayerControl* control = GetControl(i);
    const tagHfcRect& r = control->GetControlRect();
    if (!control->IsShown() || !HfcRectContains(r, point.x, point.y)) continue;
    if (control->OnHfcDragReceive(drag, flavor, point.x - r.left, point.y - r.top, mod, effect)) {
      // Cleared here so that the control that took the drop does not also get a leave call.
      control->SetDragInside(false);
      consumed = true;
    }
  }
  // Ends the drag for the controls still marked, hidden ones included, whether or not the drop was
  // accepted.
  for (int i = 0; i < GetControlCount(); ++i) {
    IHfcLayerControl* control = GetControl(i);
    if (!control->IsDragInside()) continue;
    control->OnHfcDragTrackingLeaveWindow(drag);
    control->SetDragInside(false);
  }
  return consumed || OnHfcDragReceive(drag, flavor, point.x, point.y, mod, effect);
}
