/*
 * Gives controls their common behaviour: placement, visibility, focus, mouse capture and the
 * forwarding of input. State changes mostly just set the dirty flag; a later Update draws the
 * control into the parent layer's back buffer and copies that area to the window. Captured mouse
 * events come in global coordinates and are made local before the control's own handlers get them,
 * while key events go to the listener first and then to the control's hook. Focus, capture and
 * Update need a parent layer and do nothing without one.
 */
#include "gui/controls/CHfcControl.h"

#include <algorithm>

#include "gui/CHfcDrawContext.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/window/CHfcKeyFocus.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/CHfcWindow.h"
#include "gui/window/CHfcWindowLayer.h"
#include "platform/HfcSystem.h"

int CHfcControl::sm_iGlobalKnobMode = 2;

CHfcControl::~CHfcControl() {
  // Derived destructors destroy their own parts first; this catches controls that did not.
  if (m_bCreated) CHfcControl::Destroy();
}

uint32_t CHfcControl::CurrentTimeMs() const { return HfcGetSystemTimeMs(); }

void CHfcControl::SetRects(int left, int top, int right, int bottom) {
  HfcSetRect(&m_rcControl, left, top, right, bottom);
  // The update area is the control plus the margin on each side: 10, 10, 50, 30 with a margin of 3
  // gives 7, 7, 53, 33.
  HfcSetRect(&m_rcUpdate, left - m_iFocusMergin, top - m_iFocusMergin, right + m_iFocusMergin, bottom + m_iFocusMergin);
}

bool CHfcControl::Create(int x, int y, int width, int height, int controlId) {
  HfcSetRect(&m_rcControl, x, y, x + width, y + height);
  m_rcUpdate = m_rcControl;
  m_iCtrlId = controlId;
  m_bCreated = true;
  // A new control is hidden, and Update draws it only after Show.
  m_bVisible = false;
  m_bDirty = true;
  return true;
}

void CHfcControl::Destroy() {
  // The releases come first because ReleaseFocus needs both the created flag and the parent layer,
  // and the steps below take these away.
  ReleaseFocus();
  // The global key object's own release does nothing, so a destroyed control could stay its
  // holder: take it away here.
  if (CHfcKey* key = CHfcKey::sm_pInstance; key && key->GetHolder() == KeySelf()) key->OnKeyLostFocus();
  ReleaseMouseCapture();
  if (m_pParentLayer) m_pParentLayer->RemoveControl(this, true);
  m_rcControl = tagHfcRect{0, 0, 0, 0};
  m_rcUpdate = tagHfcRect{0, 0, 0, 0};
  m_bCreated = false;
}

// Without a parent layer the rectangle still moves, but the result is false and no redraw is
// requested. Resize does the same.
bool CHfcControl::Move(int x, int y, bool redraw) {
  if (!m_bCreated) return false;
  SetRects(x, y, x + GetWidth(), y + GetHeight());
  if (!m_pParentLayer) return false;
  if (redraw) m_bDirty = true;
  return true;
}

bool CHfcControl::Resize(int width, int height, bool redraw) {
  if (!m_bCreated) return false;
  SetRects(m_rcControl.left, m_rcControl.top, m_rcControl.left + width, m_rcControl.top + height);
  if (!m_pParentLayer) return false;
  if (redraw) m_bDirty = true;
  return true;
}

void CHfcControl::Draw(CHfcDrawContext* context) {
  if (m_bVisible && context) context->ClearRect(&m_rcControl);
}

void CHfcControl::DrawFocus(CHfcDrawContext* context) {
  if (!m_bCreated || !m_bVisible || !context || m_dwFocusColor == 0) return;
  const int left = m_rcControl.left, top = m_rcControl.top;
  const int right = m_rcControl.right, bottom = m_rcControl.bottom;
  // With no margin there is no room around the control, so the focus is shown by marks in its four
  // corners. Right and bottom lie just outside the control, hence the - 1.
  if (m_iFocusMergin == 0) {
    context->SetPenColor(m_dwFocusColor);
    const auto stroke = [context](int x0, int y0, int x1, int y1) {
      context->MoveTo(x0, y0);
      context->LineTo(x1, y1);
    };
    stroke(left, top, left + 3, top);
    stroke(left, top, left, top + 3);
    stroke(right - 1, top, right - 4, top);
    stroke(right - 1, top, right - 1, top + 3);
    stroke(left, bottom - 1, left + 3, bottom - 1);
    stroke(left, bottom - 1, left, bottom - 4);
    stroke(right - 1, bottom - 1, right - 4, bottom - 1);
    stroke(right - 1, bottom - 1, right - 1, bottom - 4);
    return;
  }
  const int w = GetWidth(), h = GetHeight();
  const float alpha = static_cast<float>(m_dwFocusColor >> 24) / 255.0f;
  const float step = 1.0f / static_cast<float>(m_iFocusMergin);
  context->SetPenWidth(1.0f);
  for (int i = 0; i < m_iFocusMergin; ++i) {
    // The rings grow stronger outward: an opaque colour with a margin of 4 gives alpha 63, 127,
    // 191 and 255.
    const auto a = static_cast<uint32_t>(alpha * static_cast<float>(i + 1) * step * 255.0f);
    context->SetPenColor((a << 24) | (m_dwFocusColor & 0x00FFFFFFu));
    // With an open bottom, the ring's top (top - 1 - i) plus this height is the control's bottom
    // for each i, so the rings grow upward and sideways but not below the control.
    const int ringHeight = m_bFocusOpenBottom ? h + 1 + i : h + 2 + 2 * i;
    context->FrameRect(left - 1 - i, top - 1 - i, w + 2 + 2 * i, ringHeight);
  }
}

void CHfcControl::Update(bool force, bool now) {
  const tagHfcRect& area = m_iFocusMergin != 0 ? m_rcUpdate : m_rcControl;
  if (m_bVisible) {
    if (!force && !m_bDirty) return;
    // Tested before the dirty flag is cleared, so a redraw requested without a layer stays pending
    // until there is one.
    if (!m_pParentLayer) return;
    m_bDirty = false;
    if (CHfcOffscreenContext* target = m_pParentLayer->GetControlBackBuffer()) Draw(target);
  } else {
    // A hidden control is erased once after Hide; force has no effect here, and further updates
    // return at once.
    if (!m_bErasePending || !m_pParentLayer) return;
    m_bErasePending = false;
    if (CHfcOffscreenContext* target = m_pParentLayer->GetControlBackBuffer()) Erase(target);
  }
  m_pParentLayer->CopyToWindow(&area, now);
}

void CHfcControl::Show(bool redraw) {
  if (!m_bCreated) return;
  m_bVisible = true;
  if (redraw) m_bDirty = true;
}

void CHfcControl::Hide(bool redraw) {
  if (!m_bCreated) return;
  // Hiding a control that is already hidden must not ask for another erase of its area.
  if (m_bVisible) {
    m_bVisible = false;
    m_bErasePending = true;
  }
  if (redraw) m_bDirty = true;
}

void CHfcControl::Enable(bool redraw) {
  // The hook runs only on a real change, so enabling twice calls OnEnabled once. Disable mirrors
  // this.
  if (!m_bCreated || m_bEnabled) return;
  m_bEnabled = true;
  OnEnabled();
  if (redraw) m_bDirty = true;
}

void CHfcControl::Disable(bool redraw) {
  if (!m_bCreated || !m_bEnabled) return;
  m_bEnabled = false;
  OnDisabled();
  if (redraw) m_bDirty = true;
}

void CHfcControl::SetBackColor(uint32_t argb, bool redraw) {
  m_dwBackColor = argb;
  if (redraw) m_bDirty = true;
}

void CHfcControl::SetFocusMergin(int margin) {
  m_iFocusMergin = std::max(margin, 0);
  // The control's own rectangle stays the same; the call recomputes the update area with the new
  // margin.
  SetRects(m_rcControl.left, m_rcControl.top, m_rcControl.right, m_rcControl.bottom);
}

// --- Key focus and capture ----------------------------------------------------------------------

void CHfcControl::SetFocus(int index) {
  if (!m_bCreated || !m_pParentLayer) return;
  if (index == -1) {
    ReleaseFocus();
    return;
  }
  m_pParentLayer->SetFocus(KeyFocusSelf());
  // Set after the layer call: if that call reports a loss of focus to this control,
  // OnHfcKeyLostFocus writes -1, which would otherwise wipe out the new index.
  m_iFocusIndex = index;
  m_bDirty = true;
}

void CHfcControl::SetFocusWithoutKeyboard(int index) {
  // An index of -1 means release, which SetFocus handles.
  if (!m_bCreated || !m_pParentLayer || index == -1) return SetFocus(index);
  m_pParentLayer->SetFocus(KeyFocusSelf(), false);
  m_iFocusIndex = index;
  m_bDirty = true;
}

void CHfcControl::ReleaseFocus() { ReleaseFocus(KeyFocusSelf()); }

void CHfcControl::ReleaseFocus(CHfcKeyFocusListener* holder) {
  if (!m_bCreated || !m_pParentLayer) return;
  m_pParentLayer->ReleaseFocus(holder);
  m_iFocusIndex = -1;
  m_bDirty = true;
}

bool CHfcControl::IsFocused() const {
  return m_pParentLayer && m_pParentLayer->IsFocused(const_cast<CHfcControl*>(this)->KeyFocusSelf());
}

bool CHfcControl::SetKeyFocus() {
  CHfcKey* key = CHfcKey::sm_pInstance;
  // False also when this control already holds the keys, so true means that it asked for them just
  // now. SetMouseCapture answers in the same way.
  if (!key || key->GetHolder() == KeySelf() || !m_pParentLayer) return false;
  CHfcWindow* window = m_pParentLayer->GetParentWindow();
  key->SetFocus(KeySelf(), window ? window->GetSystemWindow() : nullptr);
  return true;
}

void CHfcControl::ReleaseKeyFocus() {
  // The release is global, so the holder is checked first; otherwise this would take the keys from
  // another control.
  if (CHfcKey* key = CHfcKey::sm_pInstance; key && key->GetHolder() == KeySelf()) CHfcKey::ReleaseFocus();
}

bool CHfcControl::HasMouseCapture() const {
  return CHfcMouse::sm_pInstance &&
         CHfcMouse::sm_pInstance->GetCapture() == static_cast<const CHfcMouseListener*>(this);
}

bool CHfcControl::SetMouseCapture() {
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  if (!mouse || HasMouseCapture() || !m_pParentLayer || !m_pParentLayer->GetParentWindow()) return false;
  mouse->SetCapture(this, m_pParentLayer->GetParentWindow());
  return true;
}

void CHfcControl::ReleaseMouseCapture() {
  if (HasMouseCapture()) CHfcMouse::sm_pInstance->ReleaseCapture();
}

void CHfcControl::SetMouseCursorForMouseDown() {
  if (m_iMouseDownCursorId >= 0) CHfcMouse::SetCursorById(m_iMouseDownCursorId);
}

// --- Helpers ------------------------------------------------------------------------------------------

bool CHfcControl::GlobalToLocal(tagHfcPoint* point) {
  // The layer's offset comes off first, then the control's origin within the layer; LocalToGlobal
  // undoes the two in reverse order.
  if (m_pParentLayer) m_pParentLayer->GlobalToLocal(point);
  point->x -= m_rcControl.left;
  point->y -= m_rcControl.top;
  return true;
}

bool CHfcControl::LocalToGlobal(tagHfcPoint* point) {
  point->x += m_rcControl.left;
  point->y += m_rcControl.top;
  if (m_pParentLayer) m_pParentLayer->LocalToGlobal(point);
  return true;
}

int CHfcControl::ClipIntValueRange(int value) {
  // The upper limit is applied last, so it wins if the two limits ever cross.
  value = std::max(value, GetMinIntValue());
  return std::min(value, GetMaxIntValue());
}

float CHfcControl::ClipFloatValueRange(float value) {
  value = std::max(value, GetMinFloatValue());
  return std::min(value, GetMaxFloatValue());
}

void CHfcControl::UpdateMouseDownCounter(int n) {
  // Once the limit is reached the counter stands still, so the listener hears of a long press once
  // until the counter is set back.
  if (m_iMouseDownCounter >= kLongPressCount) return;
  m_iMouseDownCounter += n;
  if (m_iMouseDownCounter >= kLongPressCount && m_pListener) m_pListener->OnHfcCtrlMouseLButtonLongDown(this, 0, 0, 0);
}

void CHfcControl::ProposeIntValue(int value, int& lastReported) {
  if (value == lastReported) return;
  // Stored before the listener is called, so a listener that proposes the same value again ends at
  // the test above instead of recursing.
  lastReported = value;
  if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, value);
}

float CHfcControl::GetMouseDeltaRatio() {
  const uint32_t now = CurrentTimeMs();
  // Unsigned subtraction survives the wrap of the clock: from 0xFFFFFFFB to 5 is 10 ms.
  const uint32_t elapsed = now - m_dwLastMoveTime;
  // "Not later" read on the wrapping clock: a difference of half the range or more is backwards.
  const bool later = elapsed != 0 && elapsed < 0x80000000u;
  float ratio = 1.0f;
  // Moves up to 100 ms apart count in full; slower ones are scaled down for finer control: 200 ms
  // gives 0.25, and from 1600 ms on it stays at 0.03125.
  if (later && elapsed > 100) ratio = 50.0f / static_cast<float>(std::min<uint32_t>(elapsed, 1600));
  m_dwLastMoveTime = now;
  return ratio;
}

float CHfcControl::GetMouseDelta(int delta, int modifiers) {
  // Called even when Shift makes the ratio unused, because it also stores the time of this move;
  // otherwise the first move after Shift is let go would seem to follow a long pause.
  const float ratio = GetMouseDeltaRatio();
  if (modifiers & kHfcModShift) return static_cast<float>(delta) * 0.1f;
  return static_cast<float>(delta) * ratio;
}

// --- Input --------------------------------------------------------------------------------------------

bool CHfcControl::RouteCaptured(bool (CHfcMouseListener::*handler)(CHfcMouse*, int, int, int), CHfcMouse* mouse, int x,
                                int y, int modifiers) {
  tagHfcPoint point{x, y};
  GlobalToLocal(&point);
  // The call through the member pointer is virtual, so a derived control's override runs. During
  // capture the pointer may be outside the control, so local coordinates can be negative or exceed
  // its size.
  return (this->*handler)(mouse, point.x, point.y, modifiers);
}

bool CHfcControl::OnHfcMouseLButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
  // A disabled control answers false, and its handler is not run.
  return m_bEnabled && RouteCaptured(&CHfcMouseListener::OnHfcMouseLButtonDown, mouse, x, y, modifiers);
}

bool CHfcControl::OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
  return m_bEnabled && RouteCaptured(&CHfcMouseListener::OnHfcMouseLButtonDoubleClick, mouse, x, y, modifiers);
}

bool CHfcControl::OnHfcMouseLButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
  return m_bEnabled && RouteCaptured(&CHfcMouseListener::OnHfcMouseLButtonUp, mouse, x, y, modifiers);
}

bool CHfcControl::OnHfcMouseMoveGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
  // Moves reach a disabled control too, so a drag it started can finish its bookkeeping.
  return RouteCaptured(&CHfcMouseListener::OnHfcMouseMove, mouse, x, y, modifiers);
}

bool CHfcControl::OnHfcKeySetFocus(CHfcKeyFocus*) {
  m_bDirty = true;
  if (m_pListener) m_pListener->OnHfcCtrlKeySetFocus(this);
  OnKeySetFocus();
  return true;
}

bool CHfcControl::OnHfcKeyLostFocus(CHfcKeyFocus*) {
  // A control that gives the focus away from here (SetFocus(-1)) is told of the loss again by
  // the release it starts: hear it once.
  if (m_bInLostFocus) return true;
  m_bInLostFocus = true;
  // Cleared before the listener and the hook run, so both already find the index at -1.
  m_iFocusIndex = -1;
  m_bDirty = true;
  if (m_pListener) m_pListener->OnHfcCtrlKeyLostFocus(this);
  OnKeyLostFocus();
  m_bInLostFocus = false;
  return true;
}

bool CHfcControl::OnHfcKeyDown(CHfcKeyFocus*, int character, int keyCode, int modifiers) {
  // A listener that returns true consumes the key, and the control's own hook does not see it. The
  // other key handlers below follow the same order.
  if (m_pListener && m_pListener->OnHfcCtrlKeyDown(this, character, keyCode, modifiers)) return true;
  return OnKeyDown(character, keyCode, modifiers);
}

bool CHfcControl::OnHfcKeyRepeat(CHfcKeyFocus*, int character, int keyCode, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlKeyRepeat(this, character, keyCode, modifiers)) return true;
  return OnKeyRepeat(character, keyCode, modifiers);
}

bool CHfcControl::OnHfcKeyUp(CHfcKeyFocus*, int character, int keyCode, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlKeyUp(this, character, keyCode, modifiers)) return true;
  return OnKeyUp(character, keyCode, modifiers);
}

bool CHfcControl::OnHfcKeyChar(CHfcKeyFocus*, int character) {
  if (m_pListener && m_pListener->OnHfcCtrlKeyChar(this, character)) return true;
  return OnKeyChar(character);
}

bool CHfcControl::OnHfcKeyIsPointInside(CHfcKeyFocus*, int x, int y) {
  tagHfcPoint point{x, y};
  GlobalToLocal(&point);
  // Right and bottom edges are outside: a width of 20 accepts x from 0 to 19.
  return point.x >= 0 && point.x < GetWidth() && point.y >= 0 && point.y < GetHeight();
}
