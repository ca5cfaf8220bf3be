#pragma once
// What a window layer needs of the controls it holds. The framework's control base implements
// this interface; the layer reaches every control only through it, so layers and windows build
// and test without the controls themselves.
//
// Main (GUI) thread only.

#include "gui/window/HfcInputListeners.h"
#include "platform/HfcGeometry.h"

class CHfcWindowLayer;

class IHfcLayerControl : public CHfcMouseListener,
                         public CHfcKeyListener,
                         public CHfcKeyFocusListener,
                         public CHfcDragListener {
public:
  // The control rectangle in layer coordinates (right and bottom exclusive).
  virtual const tagHfcRect& GetControlRect() const = 0;
  virtual bool IsShown() const = 0;
  virtual bool IsEnabled() const = 0;
  virtual void SetDirty(bool dirty) = 0;
  // Set and cleared by the layer while a drag is over the control.
  virtual bool IsDragInside() const = 0;
  virtual void SetDragInside(bool inside) = 0;
  virtual CHfcWindowLayer* GetParentLayer() const = 0;
  virtual void SetParentLayer(CHfcWindowLayer* layer) = 0;

  // Draws the control into its layer's back buffer when it is dirty (or forced) and copies it to
  // the window, at once or queued.
  virtual void Update(bool force, bool now) = 0;
  // The window's idle, elapsedMs after the last one: draws what changed, moves what animates.
  virtual void Idle(int elapsedMs) = 0;
  // Gives up the window's key focus when the control holds it.
  virtual void ReleaseFocus() = 0;
  // The layer lets go of the control; the default of the control base forgets the layer.
  virtual void OnRemoveFromParent(CHfcWindowLayer* layer) = 0;
};
