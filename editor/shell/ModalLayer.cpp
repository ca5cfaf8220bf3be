/*
 * Decides what a press on the dimmed overlay means and paints the dimming. A press beside the
 * content hides the controls and sets the done flag, unless typed text is pending in a shown layer
 * of the window.
 */
#include "editor/shell/ModalLayer.h"

#include "gui/CHfcOffscreenContext.h"
#include "gui/controls/CHfcControl.h"
#include "gui/window/CHfcWindow.h"

bool ModalLayer::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) {
  for (int i = 0; i < GetControlCount(); ++i) {
    const tagHfcRect& r = GetControl(i)->GetControlRect();
    // Right and bottom edges are exclusive: a control from 10 to 20 covers x 10 to 19.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return false;
  }
  if (CHfcWindow* window = GetParentWindow()) {
    for (int i = 0; i < window->GetLayerCount(); ++i) {
      auto* layer = dynamic_cast<XELayerBase*>(window->GetLayerByIndex(i));
      // Other layers only; the overlay does not ask itself.
      if (layer && layer != this && layer->IsShown() && layer->HoldsTypedText()) return true;
    }
  }
  std::vector<CHfcControl*> controls;
  GetControlVec(controls);
  for (CHfcControl* control : controls) control->Hide(true);
  m_bDone = true;
  return true;
}

void ModalLayer::OnDrawBackground(CHfcOffscreenContext* backBuffer) {
  const int width = GetWidth();
  const int height = GetHeight();
  // Cleared first, so that nothing drawn earlier shows through the half-transparent fill.
  backBuffer->ClearRect(0, 0, width, height);
  backBuffer->SetBrushColor(kDimColor);
  backBuffer->FillRect(0, 0, width, height);
}
