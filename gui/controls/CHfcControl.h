#pragma once
// The base of every control: its rectangle inside a layer, two identifiers, float and int values
// with ranges, the shown / enabled / created / dirty states, a key-focus index with its focus
// marks, the owner's listener and the layer that holds it. It turns window input into control
// input (mouse events in control coordinates, capture, key focus, drags) and redraws the control
// into its layer's back buffer.
//
// Controls are built in two steps, the constructor and Create, and stay hidden until the owner
// shows them. Value setters only store (derived controls also mark dirty); drawing happens in
// Draw, called by Update when the control is dirty or forced, normally on the owner's idle.
//
// Main (GUI) thread only.

#include <cstdint>

#include "gui/controls/CHfcControlListener.h"
#include "gui/window/IHfcLayerControl.h"
#include "platform/HfcGeometry.h"

class CHfcBmp;
class CHfcDrawContext;

class CHfcControl : public IHfcLayerControl {
public:
  // The knob drag mode that knobs read when pressed (0 absolute circular, 1 relative circular,
  // 2 linear); the plug-in editor stores the host's mode here.
  static int sm_iGlobalKnobMode;
  // Long-press threshold of UpdateMouseDownCounter.
  static constexpr int kLongPressCount = 500;

  CHfcControl() = default;
  // Destroys the control when it is still created.
  ~CHfcControl() override;
  CHfcControl(const CHfcControl&) = delete;
  CHfcControl& operator=(const CHfcControl&) = delete;

  // --- Captured mouse input: screen points converted to control coordinates --------------
  using CHfcMouseListener::OnHfcMouseLButtonDoubleClickGlobal;
  using CHfcMouseListener::OnHfcMouseLButtonDownGlobal;
  using CHfcMouseListener::OnHfcMouseLButtonUpGlobal;
  using CHfcMouseListener::OnHfcMouseMoveGlobal;
  // The button handlers only while enabled; the move always.
  bool OnHfcMouseLButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMoveGlobal(CHfcMouse* mouse, int x, int y, int modifiers) override;

  // --- Lifecycle and geometry --------------------------------------------------------------
  // Sets both rectangles, the id, created and dirty; hidden. Does not enable the control.
  bool Create(int x, int y, int width, int height, int controlId);
  virtual void Initialize() {}
  // Releases focus, key focus and capture, leaves the layer, clears the rectangles and created.
  virtual void Destroy();
  // False when not created or not in a layer (the rectangles change all the same when created).
  virtual bool Move(int x, int y, bool redraw);
  virtual bool Resize(int width, int height, bool redraw);

  // --- Drawing -------------------------------------------------------------------------------
  // The base clears the control rectangle while visible.
  virtual void Draw(CHfcDrawContext* context);
  // Corner marks (no margin) or rings (margin) in the focus colour.
  virtual void DrawFocus(CHfcDrawContext* context);
  virtual void Erase(CHfcDrawContext*) {}
  void Update(bool force, bool now) override;
  void Idle(int elapsedMs) override { OnIdle(elapsedMs); }
  virtual void OnIdle(int) { Update(false, false); }
  virtual void SetBackBmp(CHfcBmp*, bool) {}
  virtual void Show(bool redraw);
  virtual void Hide(bool redraw);

  // --- Window key focus (the holder of the window's key-focus object) -----------------------
  bool OnHfcKeySetFocus(CHfcKeyFocus* focus) override;
  bool OnHfcKeyLostFocus(CHfcKeyFocus* focus) override;
  // Listener first; its true answer ends the handling, else the control's own OnKey... .
  bool OnHfcKeyDown(CHfcKeyFocus* focus, int character, int keyCode, int modifiers) override;
  bool OnHfcKeyRepeat(CHfcKeyFocus* focus, int character, int keyCode, int modifiers) override;
  bool OnHfcKeyUp(CHfcKeyFocus* focus, int character, int keyCode, int modifiers) override;
  bool OnHfcKeyChar(CHfcKeyFocus* focus, int character) override;
  bool OnHfcKeyIsPointInside(CHfcKeyFocus* focus, int x, int y) override;
  // The global key object's side keeps the listener defaults.
  using CHfcKeyListener::OnHfcKeyChar;
  using CHfcKeyListener::OnHfcKeyDown;
  using CHfcKeyListener::OnHfcKeyLostFocus;
  using CHfcKeyListener::OnHfcKeyUp;

  // --- Values (the base stores only; derived controls clip and mark dirty) ------------------
  virtual float GetFloatValue() { return m_fValue; }
  virtual void SetFloatValue(float value, bool) { m_fValue = value; }
  virtual float GetMinFloatValue() { return m_fMinValue; }
  virtual void SetMinFloatValue(float value) { m_fMinValue = value; }
  virtual float GetMaxFloatValue() { return m_fMaxValue; }
  virtual void SetMaxFloatValue(float value) { m_fMaxValue = value; }
  virtual int GetIntValue() { return m_iValue; }
  virtual void SetIntValue(int value, bool) { m_iValue = value; }
  virtual int GetMinIntValue() { return m_iMinValue; }
  virtual void SetMinIntValue(int value, bool) { m_iMinValue = value; }
  virtual int GetMaxIntValue() { return m_iMaxValue; }
  virtual void SetMaxIntValue(int value, bool) { m_iMaxValue = value; }
  virtual void* GetPtrValue() { return nullptr; }
  virtual void SetPtrValue(void*, bool) {}
  virtual bool GetParameter(int, void**) { return false; }
  virtual void SetParameter(int, int, void*, bool) {}

  void OnRemoveFromParent(CHfcWindowLayer*) override { m_pParentLayer = nullptr; }

  // --- Drags in control coordinates, as the layer tracks them --------------------------------
  bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override { return false; }
  bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override { return false; }
  bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) override { return false; }
  bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override { return false; }

  // --- Hooks -----------------------------------------------------------------------------------
  virtual void OnShown() {}
  virtual void OnHidden() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnFocused() {}
  virtual void OnLostFocus() {}
  virtual void OnKeySetFocus() {}
  virtual void OnKeyLostFocus() {}
  virtual bool OnKeyDown(int, int, int) { return false; }
  virtual bool OnKeyRepeat(int, int, int) { return false; }
  virtual bool OnKeyUp(int, int, int) { return false; }
  virtual bool OnKeyChar(int) { return false; }

  // --- What the layer reads and sets ----------------------------------------------------------
  const tagHfcRect& GetControlRect() const override { return m_rcControl; }
  bool IsShown() const override { return m_bVisible; }
  bool IsEnabled() const override { return m_bEnabled; }
  void SetDirty(bool dirty) override { m_bDirty = dirty; }
  bool IsDragInside() const override { return m_bDragInside; }
  void SetDragInside(bool inside) override { m_bDragInside = inside; }
  CHfcWindowLayer* GetParentLayer() const override { return m_pParentLayer; }
  void SetParentLayer(CHfcWindowLayer* layer) override { m_pParentLayer = layer; }

  // --- State ------------------------------------------------------------------------------------
  void Enable(bool redraw);
  void Disable(bool redraw);
  bool IsCreated() const { return m_bCreated; }
  bool IsDirty() const { return m_bDirty; }
  bool IsErasePending() const { return m_bErasePending; }
  const tagHfcRect& GetUpdateRect() const { return m_rcUpdate; }
  int GetWidth() const { return m_rcControl.right - m_rcControl.left; }
  int GetHeight() const { return m_rcControl.bottom - m_rcControl.top; }
  int GetControlId() const { return m_iCtrlId; }
  int GetSubId() const { return m_iSubId; }
  // Before the control joins a layer: the layer keys its registry by both ids.
  void SetControlId(int id) { m_iCtrlId = id; }
  void SetSubId(int subId) { m_iSubId = subId; }
  void SetBackColor(uint32_t argb, bool redraw);
  uint32_t GetBackColor() const { return m_dwBackColor; }
  // The factor colours and pictures are faded by while the control is disabled.
  void SetDisabledAlpha(float alpha) { m_fDisabledAlpha = alpha; }
  float GetDisabledAlpha() const { return m_fDisabledAlpha; }
  void SetFocusColor(uint32_t argb) { m_dwFocusColor = argb; }
  uint32_t GetFocusColor() const { return m_dwFocusColor; }
  // A negative margin counts as 0; the update rectangle is the control rectangle grown by it.
  void SetFocusMergin(int margin);
  int GetFocusMergin() const { return m_iFocusMergin; }
  void SetFocusOpenBottom(bool open) { m_bFocusOpenBottom = open; }
  void SetMouseDownCursorId(int id) { m_iMouseDownCursorId = id; }
  void SetFocusOnClick(bool on) { m_bFocusOnClick = on; }
  int GetFocusIndex() const { return m_iFocusIndex; }

  // --- Key focus and capture -----------------------------------------------------------------------
  // -1 releases the window's key focus; any other index asks for it and is stored.
  void SetFocus(int index);
  // As SetFocus, but the system's keyboard stays with the host's window (a keyboard taken for an earlier holder goes
  // back): keys a host forwards reach the control, the host's own shortcuts keep working.
  void SetFocusWithoutKeyboard(int index);
  void ReleaseFocus() override;
  void ReleaseFocus(CHfcKeyFocusListener* holder);
  bool IsFocused() const;
  bool SetKeyFocus();
  void ReleaseKeyFocus();
  bool SetMouseCapture();
  void ReleaseMouseCapture();
  bool HasMouseCapture() const;
  void SetMouseCursorForMouseDown();

  // --- Helpers for derived controls ------------------------------------------------------------------
  bool GlobalToLocal(tagHfcPoint* point);
  bool LocalToGlobal(tagHfcPoint* point);
  int ClipIntValueRange(int value);
  float ClipFloatValueRange(float value);
  // Adds n while below the long-press count; the listener hears the long press once it is reached.
  void UpdateMouseDownCounter(int n);
  void ResetMouseDownCounter() { m_iMouseDownCounter = 0; }
  void SetMouseDownCounter(int value) { m_iMouseDownCounter = value; }
  int GetMouseDownCounter() const { return m_iMouseDownCounter; }
  // Drag speed: 1 within 100 ms of the previous query, else 50 / min(elapsed, 1600).
  float GetMouseDeltaRatio();
  // delta x 0.1 with shift, else delta x the ratio; queries the ratio either way.
  float GetMouseDelta(int delta, int modifiers);
  // Proposes the value to the listener when it differs from the last proposed one, which it
  // then becomes.
  void ProposeIntValue(int value, int& lastReported);
  // The drag-speed clock starts now.
  void ResetMouseMoveTime() { m_dwLastMoveTime = CurrentTimeMs(); }

  CHfcControlListener* m_pListener = nullptr;  // assigned by the owner after creation

protected:
  // The clock of the drag-speed queries; tests replace it.
  virtual uint32_t CurrentTimeMs() const;
  // The window's key-focus side of this control, as the layer sees its holders.
  CHfcKeyFocusListener* KeyFocusSelf() { return this; }
  CHfcKeyListener* KeySelf() { return this; }

  tagHfcRect m_rcControl{0, 0, 0, 0};
  tagHfcRect m_rcUpdate{0, 0, 0, 0};
  int m_iCtrlId = 0;
  int m_iSubId = 0;
  CHfcWindowLayer* m_pParentLayer = nullptr;
  float m_fValue = 0.0f, m_fMinValue = 0.0f, m_fMaxValue = 1.0f;
  int m_iValue = 0, m_iMinValue = 0, m_iMaxValue = 1;
  bool m_bCreated = false;
  bool m_bVisible = false;
  bool m_bEnabled = false;
  bool m_bFocusOnClick = false;
  bool m_bDirty = true;
  bool m_bErasePending = false;
  int m_iMouseDownCounter = 0;
  uint32_t m_dwBackColor = 0;
  int m_iMouseDownCursorId = -1;
  bool m_bDragInside = false;
  uint32_t m_dwFocusColor = 0xFFBDFF00u;
  int m_iFocusIndex = -1;
  float m_fDisabledAlpha = 0.5f;
  uint32_t m_dwLastMoveTime = 0;
  int m_iFocusMergin = 0;
  bool m_bFocusOpenBottom = false;

private:
  // Converts a captured screen point and calls the own-coordinate handler.
  bool RouteCaptured(bool (CHfcMouseListener::*handler)(CHfcMouse*, int, int, int), CHfcMouse* mouse, int x, int y,
                     int modifiers);
  void SetRects(int left, int top, int right, int bottom);

  bool m_bInLostFocus = false;
};
