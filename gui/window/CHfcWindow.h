#pragma once
// The framework's window: an ordered list of layers (index 0 the bottom) whose shown back buffers
// it composites into its system window's port, a queue of rectangles to repaint, the window's key
// focus, and the routing of the system's mouse and drag events to the layers.
//
// The system window is either the window's own (Create) or one the plug-in editor sets (the
// editor's child of the host's window). The window never owns its layers; a layer removes itself
// from the list when it is deleted, and the window lets go of the layers it still lists when it
// is deleted.
//
// Main (GUI) thread only.

#include <vector>

#include "gui/window/HfcInputListeners.h"
#include "gui/window/CHfcRoutedMouseListener.h"
#include "gui/window/HfcMouseRoutes.h"
#include "gui/window/IHfcWindowSystem.h"
#include "platform/HfcGeometry.h"
#include "platform/RunLoop.h"

class CHfcDrawContext;
class CHfcKeyFocus;
class CHfcWindowLayer;

class CHfcWindow : public CHfcRoutedMouseListener, public CHfcDragListener, public IHfcSystemWindowSink {
public:
  CHfcWindow();
  ~CHfcWindow() override;
  CHfcWindow(const CHfcWindow&) = delete;
  CHfcWindow& operator=(const CHfcWindow&) = delete;

  // --- Own window -------------------------------------------------------------------------
  // A top-level window at the screen position, hidden; false when there already is one, there is
  // no window system or OnCreate refuses (then the new window is gone again).
  virtual bool Create(const char* title, int x, int y, int width, int height);
  // Destroys the own system window: OnDestroy, the system window goes, OnPostDestroy (which
  // deletes the object). False without a system window.
  virtual bool Destroy();
  virtual bool Show();
  virtual bool Hide();
  virtual void Activate();
  virtual bool IsWindowActive() { return false; }
  virtual bool IsMouseOnWindow() { return false; }
  bool SetTitle(const char* title);
  // The buffer holds 256 bytes.
  bool GetTitle(char* buffer);
  IHfcSystemWindow* GetSystemWindow() const { return m_pSystemWindow; }

  // --- Layers (none of these creates or deletes a layer) ----------------------------------
  bool AddLayer(CHfcWindowLayer* layer, bool redraw);
  bool RemoveLayer(CHfcWindowLayer* layer, bool redraw);
  void RemoveAllLayers(bool redraw);
  void ReplaceLayer(CHfcWindowLayer* old, CHfcWindowLayer* replacement, bool redraw);
  int GetLayerIndex(const CHfcWindowLayer* layer) const;
  CHfcWindowLayer* GetLayerByIndex(int index) const;
  int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
  // where 0 moves the layer to the top, 1 to the bottom, anything else nowhere.
  bool OrderLayer(CHfcWindowLayer* layer, int where, bool redraw);
  // Changes whenever a layer joins, leaves or moves in the list, or a listed one is shown or hidden: what a
  // walk found out about the shown layers holds while it stays the same.
  unsigned GetLayersSerial() const { return m_layersSerial; }
  // Moves a listed layer to the index (0 the bottom; clamped to the list); false when not listed.
  bool MoveLayer(CHfcWindowLayer* layer, int index, bool redraw);

  // --- Repainting -------------------------------------------------------------------------
  // Composites the rectangle (null: the client rectangle) into the port now and shows it.
  virtual void Update(tagHfcRect* rect);
  // Queues the rectangle (null: the client rectangle) under the update method.
  virtual void AddUpdateRect(const tagHfcRect* rect);
  virtual void FlushUpdateRect();
  void DrawLayers(bool now);
  void DrawLayers(tagHfcRect* rect, bool now);
  // 0 = one union rectangle, 1 = a list of rectangles; other values are ignored.
  void SetUpdateMethod(int method);
  int GetUpdateMethod() const { return m_iUpdateMethod; }
  const tagHfcRect& GetUpdateUnion() const { return m_rcUpdate; }
  const std::vector<tagHfcRect>& GetUpdateList() const { return m_updateList; }

  // --- Geometry ---------------------------------------------------------------------------
  virtual void GetWindowRect(tagHfcRect* rect);
  virtual void GetClientRect(tagHfcRect* rect);
  virtual bool Resize(int width, int height, bool redraw);
  int GetWidth();
  int GetHeight();
  bool GlobalToLocal(tagHfcPoint* point);
  bool LocalToGlobal(tagHfcPoint* point);

  // --- Timer and key focus ----------------------------------------------------------------
  // A repeating timer on the current thread's loop calling OnTimer; an existing one is kept.
  bool SetTimer(int milliseconds);
  void KillTimer();
  // Without takeKeyboard the listener holds the focus and the system's keyboard stays with the host (CHfcKeyFocus).
  void SetFocus(CHfcKeyFocusListener* listener, bool takeKeyboard = true);
  // Releases the focus when the listener is null or holds it.
  void ReleaseFocus(CHfcKeyFocusListener* listener);
  bool IsFocused(CHfcKeyFocusListener* listener) const;
  CHfcKeyFocus* GetKeyFocus() const { return m_pKeyFocus; }

  // --- Hooks ------------------------------------------------------------------------------
  virtual bool OnCreate() { return true; }
  // Lets go of every layer.
  virtual void OnDestroy();
  // Deletes the object (own windows are made with new).
  virtual void OnPostDestroy();
  // Composites the shown layers, bottom first, over the rectangle.
  virtual void OnUpdate(CHfcDrawContext* context, tagHfcRect* rect);
  virtual void OnUpdateWithoutFlushBuffer(CHfcDrawContext*, tagHfcRect*) {}
  virtual void OnPostUpdate(CHfcDrawContext* context, tagHfcRect* rect);
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnSizeChanging(int*, int*) {}
  virtual void OnSizeChanged(int, int) {}
  virtual void OnMoving(int*, int*) {}
  virtual void OnMoved(int, int) {}
  // True allows the user's close.
  virtual bool OnClose() { return true; }
  virtual bool OnTimer() { return true; }

  // --- Mouse routing: screen-coordinate handlers record the event in the mouse object and
  // pass it on in window coordinates; local handlers walk the shown layers top down.
  using CHfcMouseListener::OnHfcMouseWheelMoved;
  bool OnHfcMouseWheelMovedGlobal(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) override;

  bool OnHfcMouseLButtonDown(CHfcMouse* m, int x, int y, int mod) override {
    return WalkLayers(kHfcRouteLButtonDown, m, x, y, mod);
  }
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* m, int x, int y, int mod) override {
    return WalkLayers(kHfcRouteLButtonDoubleClick, m, x, y, mod);
  }
  bool OnHfcMouseLButtonUp(CHfcMouse* m, int x, int y, int mod) override {
    return WalkLayers(kHfcRouteLButtonUp, m, x, y, mod);
  }
  bool OnHfcMouseRButtonDown(CHfcMouse* m, int x, int y, int mod) override {
    return WalkLayers(kHfcRouteRButtonDown, m, x, y, mod);
  }
  bool OnHfcMouseRButtonDoubleClick(CHfcMouse* m, int x, int y, int mod) override {
    return WalkLayers(kHfcRouteRButtonDoubleClick, m, x, y, mod);
  }
  bool OnHfcMouseRButtonUp(CHfcMouse* m, int x, int y, int mod) override {
    return WalkLayers(kHfcRouteRButtonUp, m, x, y, mod);
  }
  bool OnHfcMouseMButtonDown(CHfcMouse* m, int x, int y, int mod) override {
    return WalkLayers(kHfcRouteMButtonDown, m, x, y, mod);
  }
  bool OnHfcMouseMButtonDoubleClick(CHfcMouse* m, int x, int y, int mod) override {
    return WalkLayers(kHfcRouteMButtonDoubleClick, m, x, y, mod);
  }
  bool OnHfcMouseMButtonUp(CHfcMouse* m, int x, int y, int mod) override {
    return WalkLayers(kHfcRouteMButtonUp, m, x, y, mod);
  }
  bool OnHfcMouseMove(CHfcMouse* m, int x, int y, int mod) override { return WalkLayers(kHfcRouteMove, m, x, y, mod); }
  bool OnHfcMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) override;

  // --- Drag routing: every shown layer from the bottom up, in screen coordinates, then the
  // window's own hooks in window coordinates.
  bool OnHfcDragTrackingEnterWindowGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override;
  bool OnHfcDragTrackingInWindowGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override;
  bool OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag*) override;
  bool OnHfcDragReceiveGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override;

  // --- The system's events (own window, or the editor's child window) ----------------------
  virtual int OnMacMouseDown(const tagHfcMouseEvent* event);
  virtual int OnMacMouseUp(const tagHfcMouseEvent* event);
  virtual int OnMacMouseMoved(const tagHfcMouseEvent* event);
  virtual int OnMacMouseDragged(const tagHfcMouseEvent* event);
  virtual int OnMacMouseWheelMoved(const tagHfcMouseEvent* event);

  int OnSystemMouse(const tagHfcMouseEvent& event) override;
  void OnSystemActivated(bool active) override;
  void OnSystemBoundsChanged(int x, int y, int width, int height) override;
  bool OnSystemClose() override;
  void OnSystemDrag(EHfcDragMessage message, CHfcDragFlavor* payload, int x, int y, int modifiers,
                    int* effect) override;

  bool IsClickArmed() const { return m_bClickArmed; }

protected:
  // The editor sets the system window it lives in (and clears it again).
  void SetSystemWindow(IHfcSystemWindow* window);
  // The mouse object's capture holder, or this window.
  CHfcMouseListener* MouseTarget() const;
  // Records the event in the mouse object, then the local handler in window coordinates.
  bool RouteGlobal(int route, CHfcMouse* mouse, int screenX, int screenY, int modifiers) override;

  IHfcSystemWindow* m_pSystemWindow = nullptr;

private:
  using HfcDragHandler = bool (CHfcDragListener::*)(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*);
  bool RouteDrag(HfcDragHandler global, HfcDragHandler local, CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y,
                 int modifiers, int* effect);
  bool WalkLayers(int route, CHfcMouse* mouse, int x, int y, int modifiers);
  void RepaintClient(bool redraw);

  friend class CHfcWindowLayer;  // tells of its shows and hides through m_layersSerial

  std::vector<CHfcWindowLayer*> m_layers;
  unsigned m_layersSerial = 0;
  tagHfcRect m_rcUpdate{0, 0, 0, 0};
  std::vector<tagHfcRect> m_updateList;
  int m_iUpdateMethod = 0;
  CHfcKeyFocus* m_pKeyFocus = nullptr;
  bool m_bClickArmed = false;
  bool m_bOwnWindow = false;
  tagHfcRect m_rcBounds{0, 0, 0, 0};  // the last bounds the system reported
  RunLoop* m_pTimerLoop = nullptr;
  RunLoop::TimerId m_timer = 0;
};
