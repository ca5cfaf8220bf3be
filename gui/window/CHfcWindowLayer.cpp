/*
 * Ties a layer's rectangle, back buffer, control list and window together over its life and turns
 * each change into a repaint request. Pixels go from the controls into the back buffer;
 * CopyToWindow then shifts a layer rectangle into window coordinates and hands it to the window's
 * DrawLayers. Drawing, moving, sizing and coordinate conversion work only between Create and a
 * successful Destroy, which m_bCreated records. Two window pointers are kept apart: m_pWindow
 * serves drawing, focus and coordinates, while m_pListedIn names the window whose list holds the
 * layer and may outlast the first.
 */
#include "gui/window/CHfcWindowLayer.h"

#include <algorithm>
#include <new>

#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/window/CHfcKeyFocus.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/CHfcWindow.h"

// Virtual calls made from here stop at this class, so a derived layer's OnDestroy does not run; a
// layer that needs it must be destroyed before it is deleted.
CHfcWindowLayer::~CHfcWindowLayer() {
  if (m_bCreated) Destroy();
  // Destroy keeps the layer listed: a deleted layer must not stay in its window's list.
  while (m_pListedIn && m_pListedIn->RemoveLayer(this, false)) {
  }
  delete m_pBackBuffer;
}

bool CHfcWindowLayer::Create(int x, int y, int width, int height, CHfcWindow* window) {
  // Checked before anything changes, so a refused size leaves an already created layer as it was.
  if (width < 1 || height < 1 || width > CHfcBmp::kMaxSize || height > CHfcBmp::kMaxSize) return false;
  // A repeated Create drops the buffer of the old size; GetBackBuffer makes one of the new size
  // when it is next asked.
  delete m_pBackBuffer;
  m_pBackBuffer = nullptr;
  m_bDrawingSkipped = false;
  HfcSetRect(&m_rect, x, y, x + width, y + height);
  m_pWindow = window;
  // Set before AddLayer and OnCreate, because GetWidth, GetHeight and GetBackBuffer give 0 or null
  // until the flag is true.
  m_bCreated = true;
  if (window) window->AddLayer(this, false);
  return OnCreate();
}

bool CHfcWindowLayer::Destroy() {
  if (!m_bCreated) return false;
  if (m_pWindow) m_pWindow->ReleaseFocus(this);
  // The layer has several listener bases, so the cast selects the key listener part for the
  // comparison with the holder.
  if (CHfcKey* key = CHfcKey::sm_pInstance; key && key->GetHolder() == static_cast<CHfcKeyListener*>(this))
    key->OnKeyLostFocus();
  if (HoldsCapture()) CHfcMouse::sm_pInstance->ReleaseCapture();
  // OnDestroy still finds the window, controls and buffer in place. If it refuses, the layer stays
  // created with all of these, but its focus and capture are already gone.
  if (!OnDestroy()) return false;
  // Must come before m_pWindow and m_bCreated are cleared: without them Hide could not have the
  // window redraw the area the layer leaves.
  Hide(false);
  RemoveAllControls();
  delete m_pBackBuffer;
  m_pBackBuffer = nullptr;
  m_bDrawingSkipped = false;
  m_pWindow = nullptr;
  m_rect = tagHfcRect{0, 0, 0, 0};
  m_bCreated = false;
  return true;
}

// Works on m_pWindow, not on the argument. Afterwards copying and focus calls do nothing until the
// layer gets a window again, but it stays created and keeps its controls and buffer.
void CHfcWindowLayer::OnRemoveFromParent(CHfcWindow*) {
  if (!m_pWindow) return;
  m_pWindow->ReleaseFocus(nullptr);
  m_pWindow = nullptr;
}

bool CHfcWindowLayer::Resize(int width, int height, bool redraw) {
  if (!m_bCreated) return false;
  const int oldWidth = GetWidth();
  const int oldHeight = GetHeight();
  // The hook may change the requested size through the pointers; the checks below see its result.
  OnSizeChanging(&width, &height);
  // An existing buffer decides itself whether it takes the size. Without one the limits of Create
  // apply, since a later buffer will be made from this rectangle. On failure the rectangle is
  // unchanged and OnSizeChanged is not called.
  if (m_pBackBuffer ? !m_pBackBuffer->Resize(width, height)
                    : width < 1 || height < 1 || width > CHfcBmp::kMaxSize || height > CHfcBmp::kMaxSize)
    return false;
  m_rect.right = m_rect.left + width;
  m_rect.bottom = m_rect.top + height;
  OnSizeChanged(width, height);
  if (redraw && m_pWindow) {
    // Both the old and the new extent, whether or not the layer is shown.
    tagHfcRect area{m_rect.left, m_rect.top, m_rect.left + std::max(width, oldWidth),
                    m_rect.top + std::max(height, oldHeight)};
    // Going from 100x50 to 80x60 repaints 100x60, so the strip given up on the right is redrawn
    // too.
    m_pWindow->Update(&area);
  }
  return true;
}

bool CHfcWindowLayer::Move(int x, int y, bool now) {
  if (!m_bCreated) return false;
  const tagHfcRect old = m_rect;
  const int width = GetWidth();
  const int height = GetHeight();
  // The hook may adjust the target position; width and height were taken before and stay the same.
  OnMoving(&x, &y);
  HfcSetRect(&m_rect, x, y, x + width, y + height);
  OnMoved(x, y);
  if (m_pWindow && m_bShown) {
    tagHfcRect area{std::min(old.left, m_rect.left), std::min(old.top, m_rect.top), std::max(old.right, m_rect.right),
                    std::max(old.bottom, m_rect.bottom)};
    // One rectangle covers both places: a 10x10 layer moved from (0, 0) to (30, 5) repaints from
    // (0, 0) to (40, 15).
    m_pWindow->DrawLayers(&area, now);
  }
  return true;
}

bool CHfcWindowLayer::Show(bool now) {
  if (!m_bCreated) return false;
  // The serial moves only when the shown state really changes; a second Show still copies but
  // leaves it alone.
  if (!m_bShown && m_pListedIn) ++m_pListedIn->m_layersSerial;
  m_bShown = true;
  if (m_bDrawingSkipped) {
    // Cleared before the hook, and with m_bShown already true, so controls that draw from the hook
    // get a real buffer and do not set the flag again.
    m_bDrawingSkipped = false;
    OnSkippedDrawingShown();
  }
  CopyToWindow(now);
  return true;
}

bool CHfcWindowLayer::Hide(bool now) {
  if (!m_bCreated) return false;
  if (m_bShown && m_pListedIn) ++m_pListedIn->m_layersSerial;
  m_bShown = false;
  CopyToWindow(now);
  return true;
}

// The layer is set as parent before the control is asked to update. The same control can be added
// twice and then has two entries.
bool CHfcWindowLayer::AddControl(IHfcLayerControl* control, bool redraw) {
  if (!control) return false;
  control->SetParentLayer(this);
  m_controls.push_back(control);
  control->SetDirty(true);
  if (redraw) control->Update(true, true);
  return true;
}

bool CHfcWindowLayer::RemoveControl(IHfcLayerControl* control, bool) {
  auto it = std::find(m_controls.begin(), m_controls.end(), control);
  if (it == m_controls.end()) return false;
  // The control's handlers run while it is still listed and still has its parent layer.
  control->ReleaseFocus();
  control->OnRemoveFromParent(this);
  control->SetParentLayer(nullptr);
  // The handlers may have changed the list: erase the first entry of the control that is left.
  it = std::find(m_controls.begin(), m_controls.end(), control);
  if (it != m_controls.end()) m_controls.erase(it);
  return true;
}

// Takes the last control each time and looks at the list afresh, because a handler may shorten it;
// an iterator or a stored count would go stale.
void CHfcWindowLayer::RemoveAllControls() {
  while (!m_controls.empty()) {
    IHfcLayerControl* control = m_controls.back();
    control->ReleaseFocus();
    control->OnRemoveFromParent(this);
    // The control may have removed itself already.
    if (!m_controls.empty() && m_controls.back() == control) m_controls.pop_back();
  }
}

IHfcLayerControl* CHfcWindowLayer::GetControl(int index) const {
  if (index < 0 || index >= GetControlCount()) return nullptr;
  return m_controls[static_cast<size_t>(index)];
}

int CHfcWindowLayer::GetWidth() const { return m_bCreated ? m_rect.right - m_rect.left : 0; }

int CHfcWindowLayer::GetHeight() const { return m_bCreated ? m_rect.bottom - m_rect.top : 0; }

CHfcOffscreenContext* CHfcWindowLayer::GetBackBuffer() {
  if (m_pBackBuffer || !m_bCreated) return m_pBackBuffer;
  try {
    // A failed allocation or constructor ends as null instead of an exception, and the next call
    // tries again.
    m_pBackBuffer = new CHfcOffscreenContext(GetWidth(), GetHeight());
  } catch (...) {
    m_pBackBuffer = nullptr;
  }
  return m_pBackBuffer;
}

// Only a layer with no buffer skips drawing; once one exists, controls draw into it even while the
// layer is hidden.
CHfcOffscreenContext* CHfcWindowLayer::GetControlBackBuffer() {
  if (!m_pBackBuffer && m_bCreated && !m_bShown && DefersHiddenDrawing()) {
    m_bDrawingSkipped = true;
    return nullptr;
  }
  return GetBackBuffer();
}

int CHfcWindowLayer::GetIndex() const { return m_pWindow ? m_pWindow->GetLayerIndex(this) : -1; }

void CHfcWindowLayer::CopyToWindow(bool now) { CopyToWindow(nullptr, now); }

void CHfcWindowLayer::CopyToWindow(const tagHfcRect* rect, bool now) {
  if (!m_bCreated || !m_pWindow) return;
  tagHfcRect area = m_rect;
  // For a layer at (20, 10), the rectangle (5, 5, 15, 15) becomes (25, 15, 35, 25) in the window.
  // Null stands for the whole layer.
  if (rect)
    HfcSetRect(&area, rect->left + m_rect.left, rect->top + m_rect.top, rect->right + m_rect.left,
               rect->bottom + m_rect.top);
  m_pWindow->DrawLayers(&area, now);
}

void CHfcWindowLayer::CopyToWindow(int x, int y, int width, int height, bool now) {
  const tagHfcRect rect{x, y, x + width, y + height};
  CopyToWindow(&rect, now);
}

// Changes the pointer alone: the layer is neither added to the window's list nor repainted.
bool CHfcWindowLayer::SetParentWindow(CHfcWindow* window) {
  if (!window) return false;
  m_pWindow = window;
  return true;
}

void CHfcWindowLayer::SetControlsDirty(bool dirty) {
  for (IHfcLayerControl* control : m_controls) control->SetDirty(dirty);
}

// Searches backwards, whereas mouse events are offered forwards, so where controls overlap the one
// found here need not be the first to get the event.
IHfcLayerControl* CHfcWindowLayer::FindControlByPosition(int x, int y, bool onlyShown) const {
  for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it)
    if (HfcRectContains((*it)->GetControlRect(), x, y) && (!onlyShown || (*it)->IsShown())) return *it;
  return nullptr;
}

// Goes from screen to window, then takes off the layer's origin; LocalToGlobal undoes the steps in
// reverse order. Without a window the point is taken as window coordinates.
bool CHfcWindowLayer::GlobalToLocal(tagHfcPoint* point) {
  if (!m_bCreated || !point) return false;
  if (m_pWindow) m_pWindow->GlobalToLocal(point);
  point->x -= m_rect.left;
  point->y -= m_rect.top;
  return true;
}

bool CHfcWindowLayer::LocalToGlobal(tagHfcPoint* point) {
  if (!m_bCreated || !point) return false;
  point->x += m_rect.left;
  point->y += m_rect.top;
  if (m_pWindow) m_pWindow->LocalToGlobal(point);
  return true;
}

void CHfcWindowLayer::SetFocus(CHfcKeyFocusListener* listener, bool takeKeyboard) {
  if (m_pWindow) m_pWindow->SetFocus(listener, takeKeyboard);
}

void CHfcWindowLayer::ReleaseFocus(CHfcKeyFocusListener* listener) {
  // Null releases whoever holds the window's key focus.
  if (m_pWindow) m_pWindow->ReleaseFocus(listener);
}

bool CHfcWindowLayer::IsFocused(CHfcKeyFocusListener* listener) const {
  return m_pWindow && m_pWindow->IsFocused(listener);
}
