/*
 * Treats a set of controls as one panel: shows and hides them together and paints their panel
 * area. Show and Hide set the flag that OnRefresh tests before it paints.
 */
#include "editor/shell/XEControlContainer.h"

#include <algorithm>

#include "gui/CHfcOffscreenContext.h"
#include "gui/controls/CHfcControl.h"
#include "gui/window/CHfcWindowLayer.h"

void XEControlContainer::AddControl(CHfcControl* control) {
  if (std::find(controls.begin(), controls.end(), control) == controls.end()) controls.push_back(control);
}

void XEControlContainer::Show(bool redraw) {
  shown = true;
  for (CHfcControl* control : controls) control->Show(redraw);
}

void XEControlContainer::Hide(bool redraw) {
  shown = false;
  for (CHfcControl* control : controls) control->Hide(redraw);
}

void XEControlContainer::OnRefresh() {
  CHfcOffscreenContext* backBuffer = owner ? owner->GetBackBuffer() : nullptr;
  if (!backBuffer || !shown) return;
  if (image) {
    backBuffer->CopyBmp(x, y, width, height, image, 0, 0);
  } else if (colour != 0) {
    backBuffer->SetBrushColor(colour);
    backBuffer->FillRect(x, y, width, height);
  }
  // Drawn last, so that neither the image nor the fill covers the outline.
  if (framed && active) {
    backBuffer->SetPenColor(kFrameColour);
    backBuffer->FrameRect(x, y, width, height);
  }
}
