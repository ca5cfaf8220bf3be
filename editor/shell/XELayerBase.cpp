/*
 * Finds a layer's controls by key, releases key focus on a press and repaints the layer from idle.
 * Both AddControl overloads and both RemoveControl overloads meet in the CHfcControl versions,
 * which keep the registry in step with the window layer's list. A repaint runs from Idle through
 * OnRefresh: background, derived drawing, controls, then the copy to the window.
 */
#include "editor/shell/XELayerBase.h"

#include <algorithm>

#include "gui/CHfcOffscreenContext.h"
#include "gui/controls/CHfcControl.h"
#include "remote/link/CriticalSectionLock.h"

bool XELayerBase::OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) {
  ReleaseFocus(nullptr);
  return true;
}

bool XELayerBase::OnHfcMouseLButtonDoubleClick(CHfcMouse*, int, int, int) {
  ReleaseFocus(nullptr);
  return true;
}

bool XELayerBase::AddControl(CHfcControl* control, bool redraw) {
  if (!control) return false;
  Z6200::CCriticalSectionLock guard(m_registryLock);
  if (control->GetControlId() != -1) {
    for (int i = 0; i < GetControlCount(); ++i)
      if (GetControl(i) == control) return false;
    // Id 5 with second id 2 is filed under 0x0000000500000002. RemoveControl rebuilds the key from
    // the control's current ids, so they must not change while it is on the layer.
    m_registry[XEControlKey(control->GetControlId(), control->GetSubId())] = control;
  }
  return CHfcWindowLayer::AddControl(control, redraw);
}

bool XELayerBase::AddControl(IHfcLayerControl* control, bool redraw) {
  // A caller holding only the interface pointer still reaches the registry this way.
  if (auto* keyed = dynamic_cast<CHfcControl*>(control)) return AddControl(keyed, redraw);
  return CHfcWindowLayer::AddControl(control, redraw);
}

bool XELayerBase::RemoveControl(CHfcControl* control, bool redraw) {
  if (!control) return false;
  Z6200::CCriticalSectionLock guard(m_registryLock);
  // A control with id -1 was never registered: its key may be a registered control's (any id with
  // the same negative second id), which must stay found.
  if (control->GetControlId() != -1) m_registry.erase(XEControlKey(control->GetControlId(), control->GetSubId()));
  return CHfcWindowLayer::RemoveControl(control, redraw);
}

bool XELayerBase::RemoveControl(IHfcLayerControl* control, bool redraw) {
  if (auto* keyed = dynamic_cast<CHfcControl*>(control)) return RemoveControl(keyed, redraw);
  return CHfcWindowLayer::RemoveControl(control, redraw);
}

void XELayerBase::RemoveAllControls(bool destroy) {
  while (GetControlCount() > 0) {
    IHfcLayerControl* first = GetControl(0);
    // Without this exit a refused removal would leave the same control first and loop for ever.
    if (!RemoveControl(first, false)) break;  // a control that left on its own
    if (!destroy) continue;
    if (auto* control = dynamic_cast<CHfcControl*>(first)) {
      // Removal has to come first because RemoveControl still reads the control's ids.
      control->Destroy();
      delete control;
    }
  }
}

void XELayerBase::GetControlVec(std::vector<CHfcControl*>& out) const {
  out.clear();
  for (int i = 0; i < GetControlCount(); ++i)
    if (auto* control = dynamic_cast<CHfcControl*>(GetControl(i))) out.push_back(control);
}

void XELayerBase::Idle(unsigned long elapsedMs) {
  OnIdle(elapsedMs);
  if (m_bRedraw && IsShown()) {
    // Cleared before the repaint, so a request made while drawing survives for the next idle.
    m_bRedraw = false;
    OnRefresh();
  }
}

CHfcControl* XELayerBase::GetControlById(int id, int secondId) {
  // With a negative second id the key no longer depends on the id, so without this test -1 could
  // find another control.
  if (id == -1) return nullptr;
  const auto it = m_registry.find(XEControlKey(id, secondId));
  return it == m_registry.end() ? nullptr : it->second;
}

void XELayerBase::OnRefresh() {
  if (!IsShown()) return;
  CHfcOffscreenContext* backBuffer = GetBackBuffer();
  if (!backBuffer) return;
  OnDrawBackground(backBuffer);
  OnPostDrawBackground(backBuffer);
  for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->Update(true, false);
  CopyToWindow(false);
}

void XELayerBase::OnDrawBackground(CHfcOffscreenContext* backBuffer) {
  const int width = GetWidth();
  const int height = GetHeight();
  backBuffer->ClearRect(0, 0, width, height);
  if (m_pBackgroundImage) {
    backBuffer->CopyBmp(0, 0, width, height, m_pBackgroundImage, 0, 0);
  } else {
    backBuffer->SetBrushColor(kDefaultBackground);
    backBuffer->FillRect(0, 0, width, height);
  }
}
