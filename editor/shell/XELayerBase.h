#pragma once
// The layer every editor layer derives from (the main window layer, the pages, the modal layers and
// browsers). Beside the window layer it keeps a registry that finds a control by its id and second
// id, an idle hook the editor window drives for shown layers, a redraw flag that becomes one complete
// repaint on the next idle, and a repaint that draws a background image (or a translucent white)
// under the controls.
//
// Main (GUI) thread only; the registry lock is taken only while a control is added or removed.

#include <cstdint>
#include <map>
#include <vector>

#include "gui/controls/CHfcControlListener.h"
#include "gui/window/CHfcWindowLayer.h"
#include "platform/CHfcCriticalSection.h"

class CHfcBmp;
class CHfcControl;
class CHfcOffscreenContext;

// The key of a control (id, second id) in a layer's registry and in a page's parameter bindings: the
// low half is the second id, the high half the id or-ed with the sign of the second id. Keys order
// as signed numbers, so controls with a negative second id share the high half of all ones.
inline std::int64_t XEControlKey(int id, int secondId) {
  const std::uint32_t high = static_cast<std::uint32_t>(id) | (secondId < 0 ? 0xFFFFFFFFu : 0u);
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | static_cast<std::uint32_t>(secondId));
}

class XELayerBase : public CHfcWindowLayer, public CHfcControlListener {
public:
  // The fill drawn where the layer has no background image: white at half opacity.
  static constexpr std::uint32_t kDefaultBackground = 0x80FFFFFF;

  XELayerBase() = default;
  // Forgets the registry; the controls belong to whoever made them.
  ~XELayerBase() override = default;

  // A press or double click that reaches the layer itself takes the window's key focus from
  // whoever holds it and counts as handled.
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;

  // A control with an id other than -1 is refused when it is already on the layer, else registered
  // under its key (replacing whatever was registered there) and added. A control with id -1 is
  // added without the registry and may be added twice. Controls that are not of the control base
  // are added as the window layer adds them.
  virtual bool AddControl(CHfcControl* control, bool redraw);
  bool AddControl(IHfcLayerControl* control, bool redraw) override;
  // Erases the control's key, whichever control it maps to, then removes the control.
  virtual bool RemoveControl(CHfcControl* control, bool redraw);
  bool RemoveControl(IHfcLayerControl* control, bool redraw) override;
  // Removes the first control until none is left, through RemoveControl without redraw; with
  // destroy each control is then destroyed and deleted.
  virtual void RemoveAllControls(bool destroy);
  void RemoveAllControls() override { RemoveAllControls(false); }
  void GetControlVec(std::vector<CHfcControl*>& out) const;

  // Called by the editor window on every shown layer: OnIdle, then one complete repaint when the
  // redraw flag is set. A hidden layer keeps its flag until it is shown and idled.
  virtual void Idle(unsigned long elapsedMs);
  // Null for id -1 or an unregistered key.
  virtual CHfcControl* GetControlById(int id, int secondId);
  // Pages replay their queued notifications here.
  virtual void OnIdle(unsigned long) {}
  // Background, post-background drawing and every control into the back buffer, then the whole
  // layer queued for the window's next flush. Nothing while hidden.
  virtual void OnRefresh();
  // Clears the layer and draws the background image at its origin, or the default fill.
  virtual void OnDrawBackground(CHfcOffscreenContext* backBuffer);
  virtual void OnPostDrawBackground(CHfcOffscreenContext*) {}
  bool OnDestroy() override { return true; }

  virtual void Enable(bool) {}
  virtual void Disable(bool) {}
  // The user typed text into the layer that only its own OK takes: a press beside a modal overlay, which would end it
  // as a cancel, leaves it standing then.
  virtual bool HoldsTypedText() { return false; }

  void SetBackgroundImage(CHfcBmp* image) { m_pBackgroundImage = image; }
  CHfcBmp* GetBackgroundImage() const { return m_pBackgroundImage; }
  void SetRedrawFlag(bool redraw) { m_bRedraw = redraw; }
  bool GetRedrawFlag() const { return m_bRedraw; }

protected:
  // A page that was never drawn holds no pixels and its controls draw nothing while it is hidden:
  // showing it asks for the complete repaint through the redraw flag.
  bool DefersHiddenDrawing() const override { return true; }
  void OnSkippedDrawingShown() override { SetRedrawFlag(true); }

  CHfcBmp* m_pBackgroundImage = nullptr;  // owned by the image cache
  bool m_bRedraw = false;

private:
  std::map<std::int64_t, CHfcControl*> m_registry;
  CHfcCriticalSection m_registryLock;
};
