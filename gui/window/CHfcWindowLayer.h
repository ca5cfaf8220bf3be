#pragma once
// One plane of a window: a rectangle of the window with its own back buffer and an ordered list of
// controls. The window composites the back buffers of its shown layers and offers mouse events to
// them from the top down; a layer offers each event to its controls in order of addition and then
// to itself. Controls draw into the back buffer and ask the layer to copy rectangles to the window.
//
// The back buffer is made when its pixels are first asked for (drawn, or composited while the layer is
// shown), not when the layer is created: an editor builds many pages that may never be shown. A layer
// that repaints completely when shown (DefersHiddenDrawing) lets the controls of a hidden layer without
// a buffer skip their drawing; its next Show then asks for that repaint.
//
// The layer owns its back buffer, never its controls. Deleting a layer takes it out of the window
// that lists it.
//
// Main (GUI) thread only.

#include <vector>

#include "gui/window/HfcInputListeners.h"
#include "gui/window/CHfcRoutedMouseListener.h"
#include "gui/window/HfcMouseRoutes.h"
#include "gui/window/IHfcLayerControl.h"
#include "platform/HfcGeometry.h"

class CHfcOffscreenContext;
class CHfcWindow;

class CHfcWindowLayer : public CHfcRoutedMouseListener,
                        public CHfcKeyListener,
                        public CHfcDragListener,
                        public CHfcKeyFocusListener {
public:
  using PreHandler = bool (CHfcWindowLayer::*)(CHfcMouse*, int, int, int);
  // The pre-dispatch operations by kind (EHfcMouseRoute).
  static const PreHandler kPreHandlers[kHfcNumMouseRoutes];

  CHfcWindowLayer() = default;
  ~CHfcWindowLayer() override;
  CHfcWindowLayer(const CHfcWindowLayer&) = delete;
  CHfcWindowLayer& operator=(const CHfcWindowLayer&) = delete;

  // The rectangle at (x, y) for a transparent back buffer of the size (made when first needed), and
  // the layer on top of the window's list; hidden. False for a size no bitmap takes (not created) or
  // when OnCreate refuses (created and listed all the same).
  virtual bool Create(int x, int y, int width, int height, CHfcWindow* window);
  // Releases focus and capture, OnDestroy (false: stop), hides, drops the controls and the
  // buffer. The window's list keeps the layer; its owner removes it.
  virtual bool Destroy();
  // Repaints the old and new extent at once when redraw is set, shown or not.
  virtual bool Resize(int width, int height, bool redraw);
  // Repaints the union of the old and new rectangle only while shown.
  virtual bool Move(int x, int y, bool now);
  virtual bool Show(bool now);
  virtual bool Hide(bool now);
  virtual bool AddControl(IHfcLayerControl* control, bool redraw);
  // Removes the first entry of the control; the redraw flag is not acted on.
  virtual bool RemoveControl(IHfcLayerControl* control, bool redraw);
  virtual void RemoveAllControls();
  virtual void Update(const tagHfcRect* rect) { CopyToWindow(rect, true); }
  virtual void Update() { CopyToWindow(true); }
  virtual bool OnCreate() { return true; }
  virtual bool OnDestroy() { return true; }
  // The window lets go of the layer: its key focus is released and the window forgotten.
  virtual void OnRemoveFromParent(CHfcWindow* window);
  virtual void OnSizeChanging(int*, int*) {}
  virtual void OnSizeChanged(int, int) {}
  virtual void OnMoving(int*, int*) {}
  virtual void OnMoved(int, int) {}

  // Pre-dispatch in layer coordinates: the controls under the point in order of addition (unless
  // the layer holds the capture), then the layer's own handler.
  virtual bool PreMouseLButtonDown(CHfcMouse* m, int x, int y, int mod) {
    return Pre(kHfcRouteLButtonDown, m, x, y, mod);
  }
  virtual bool PreMouseLButtonDoubleClick(CHfcMouse* m, int x, int y, int mod) {
    return Pre(kHfcRouteLButtonDoubleClick, m, x, y, mod);
  }
  virtual bool PreMouseLButtonUp(CHfcMouse* m, int x, int y, int mod) { return Pre(kHfcRouteLButtonUp, m, x, y, mod); }
  virtual bool PreMouseRButtonDown(CHfcMouse* m, int x, int y, int mod) {
    return Pre(kHfcRouteRButtonDown, m, x, y, mod);
  }
  virtual bool PreMouseRButtonDoubleClick(CHfcMouse* m, int x, int y, int mod) {
    return Pre(kHfcRouteRButtonDoubleClick, m, x, y, mod);
  }
  virtual bool PreMouseRButtonUp(CHfcMouse* m, int x, int y, int mod) { return Pre(kHfcRouteRButtonUp, m, x, y, mod); }
  virtual bool PreMouseMButtonDown(CHfcMouse* m, int x, int y, int mod) {
    return Pre(kHfcRouteMButtonDown, m, x, y, mod);
  }
  virtual bool PreMouseMButtonDoubleClick(CHfcMouse* m, int x, int y, int mod) {
    return Pre(kHfcRouteMButtonDoubleClick, m, x, y, mod);
  }
  virtual bool PreMouseMButtonUp(CHfcMouse* m, int x, int y, int mod) { return Pre(kHfcRouteMButtonUp, m, x, y, mod); }
  virtual bool PreMouseMove(CHfcMouse* m, int x, int y, int mod) { return Pre(kHfcRouteMove, m, x, y, mod); }
  virtual bool PreMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers);

  // Screen-coordinate handlers (capture holder, mouse listener): converted, then pre-dispatched.
  bool OnHfcMouseWheelMovedGlobal(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) override;

  // Drags in screen coordinates, routed to the shown controls (enabled or not), then the layer.
  bool OnHfcDragTrackingEnterWindowGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override;
  bool OnHfcDragTrackingInWindowGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override;
  bool OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag*) override;
  bool OnHfcDragReceiveGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override;

  // Size of the back buffer, made or not; 0 before Create and after Destroy.
  int GetWidth() const;
  int GetHeight() const;
  // Index in the window's list; -1 without a window.
  int GetIndex() const;
  void CopyToWindow(bool now);
  void CopyToWindow(const tagHfcRect* rect, bool now);
  void CopyToWindow(int x, int y, int width, int height, bool now);
  bool SetParentWindow(CHfcWindow* window);
  CHfcWindow* GetParentWindow() const { return m_pWindow; }
  void SetControlsDirty(bool dirty);
  // The last added control under the point (shown ones only when asked); null when none.
  IHfcLayerControl* FindControlByPosition(int x, int y, bool onlyShown) const;
  bool GlobalToLocal(tagHfcPoint* point);
  bool LocalToGlobal(tagHfcPoint* point);
  void SetFocus(CHfcKeyFocusListener* listener, bool takeKeyboard = true);
  void ReleaseFocus(CHfcKeyFocusListener* listener);
  bool IsFocused(CHfcKeyFocusListener* listener) const;
  bool SetKeyFocus() { return false; }
  void ReleaseKeyFocus() {}

  bool IsCreated() const { return m_bCreated; }
  bool IsShown() const { return m_bShown; }
  const tagHfcRect& GetRect() const { return m_rect; }
  // Makes the buffer on the first call after Create; null before Create, after Destroy, or when it
  // cannot be made.
  CHfcOffscreenContext* GetBackBuffer();
  bool HasBackBuffer() const { return m_pBackBuffer != nullptr; }
  // Where a control draws itself: the back buffer, or null while a layer that defers hidden drawing
  // has never been shown (the control's drawing is then left to the repaint at the first show).
  CHfcOffscreenContext* GetControlBackBuffer();
  int GetControlCount() const { return static_cast<int>(m_controls.size()); }
  IHfcLayerControl* GetControl(int index) const;

protected:
  bool RouteGlobal(int route, CHfcMouse* mouse, int screenX, int screenY, int modifiers) override;
  // True for a layer that repaints its background and every control when it is first shown.
  virtual bool DefersHiddenDrawing() const { return false; }
  // Called by Show when controls skipped their drawing before it; the layer must repaint completely
  // before its buffer is next composited.
  virtual void OnSkippedDrawingShown() {}

private:
  friend class CHfcWindow;  // keeps m_pListedIn in step with its list

  bool Pre(int route, CHfcMouse* mouse, int x, int y, int modifiers);
  bool HoldsCapture() const;

  bool m_bCreated = false;
  tagHfcRect m_rect{0, 0, 0, 0};
  CHfcWindow* m_pWindow = nullptr;
  CHfcOffscreenContext* m_pBackBuffer = nullptr;
  bool m_bDrawingSkipped = false;
  bool m_bShown = false;
  std::vector<IHfcLayerControl*> m_controls;
  // The window whose list holds the layer; the parent window may be forgotten (Destroy) while the
  // layer is still listed.
  CHfcWindow* m_pListedIn = nullptr;
};
