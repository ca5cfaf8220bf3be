/*
 * Passes the window system's mouse events to a capture holder or to registered listeners, and sets
 * cursors through a per-thread table. The object hooks itself into the window system when
 * constructed, and events then arrive in OnAppMouseEvent. In full mode, button releases, moves and
 * drags serve the capture holder; otherwise moves and drags go to the listener list. Wheel turns
 * go to the list in both modes. Initialize and Uninitialize must be paired, since the instance and
 * the cursor table live until the last release.
 */
#include "gui/window/CHfcMouse.h"

#include <algorithm>

#include "gui/window/HfcRefCounted.h"
#include "gui/window/HfcXInput.h"

thread_local CHfcMouse* CHfcMouse::sm_pInstance = nullptr;
thread_local int CHfcMouse::sm_iRefCount = 0;
thread_local int* CHfcMouse::m_piMacCursorId = nullptr;
thread_local int CHfcMouse::m_iNumCursors = 0;

CHfcMouse::CHfcMouse(bool full) : m_full(full) {
  m_pSystem = HfcGetWindowSystem();
  if (m_pSystem) m_pSystem->AddAppMouseHook(this);
}

CHfcMouse::~CHfcMouse() {
  // The stored pointer is only compared until it proves to be the current window system, so one
  // that has been replaced is not called.
  if (m_pSystem && HfcGetWindowSystem() == m_pSystem) m_pSystem->RemoveAppMouseHook(this);
}

bool CHfcMouse::Initialize(bool full) {
  return HfcAcquireInstance(sm_pInstance, sm_iRefCount, [full] {
    // A fresh cursor table with each instance: entry i is cursor i.
    delete[] m_piMacCursorId;
    m_piMacCursorId = new int[kNumCursors];
    for (int i = 0; i < kNumCursors; ++i) m_piMacCursorId[i] = i;
    m_iNumCursors = kNumCursors;
    return new CHfcMouse(full);
  });
}

bool CHfcMouse::Uninitialize() {
  if (!HfcReleaseInstance(sm_pInstance, sm_iRefCount)) return false;
  // Other users may remain after a release; the table goes only once the instance is gone.
  if (sm_pInstance == nullptr) {
    delete[] m_piMacCursorId;
    m_piMacCursorId = nullptr;
    m_iNumCursors = 0;
  }
  return true;
}

void CHfcMouse::SetCapture(CHfcMouseListener* listener, CHfcWindow*) {
  CHfcMouseListener* old = m_pCapture;
  // Replaced before the callback, so the old holder already sees its successor through GetCapture.
  m_pCapture = listener;
  if (old) old->OnHfcMouseLostCapture(this);
}

void CHfcMouse::ReleaseCapture() {
  // Here the listener is still the holder during its callback, the reverse of SetCapture.
  if (m_pCapture) m_pCapture->OnHfcMouseLostCapture(this);
  m_pCapture = nullptr;
}

void CHfcMouse::OnLostCaptureBySystem() {
  if (m_pCapture) ReleaseCapture();
}

void CHfcMouse::GetPoint(tagHfcPoint* point) {
  if (!point) return;
  // Gives (0, 0) as the answer when there is no window system.
  HfcSetPoint(point, 0, 0);
  if (IHfcWindowSystem* system = HfcGetWindowSystem()) system->GetPointer(point);
}

void CHfcMouse::SetCursorById(int id) {
  // An id of 200 becomes -1 and is dropped by the next test; 17 is the last id that sets a cursor.
  if (id >= 128) id = -1;
  if (id < 0 || id >= m_iNumCursors) return;
  SetCursorByIndex(id);
}

void CHfcMouse::SetCursorByIndex(int index) {
  if (index < 0 || index >= m_iNumCursors) return;
  if (IHfcWindowSystem* system = HfcGetWindowSystem()) system->SetCursor(m_piMacCursorId[index]);
}

int CHfcMouse::MacConvertKeyModifiers(int systemModifiers) {
  return HfcXStateToModifiers(static_cast<unsigned>(systemModifiers));
}

void CHfcMouse::MacAddEventListener(CHfcMouseListener* listener) {
  m_lock.Lock();
  m_listeners.push_back(listener);
  m_lock.Unlock();
}

void CHfcMouse::MacRemoveEventListener(CHfcMouseListener* listener) {
  m_lock.Lock();
  // Removes one entry, so a listener added twice must be removed twice.
  auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (it != m_listeners.end()) m_listeners.erase(it);
  m_lock.Unlock();
}

// Without full mode a drag is handled like a plain move, so listeners get moves whether or not a
// button is down.
int CHfcMouse::OnAppMouseEvent(const tagHfcMouseEvent& event) {
  switch (event.kind) {
    case EHfcMouseKind::kDown: return m_full ? OnMacMouseDown(&event) : kHfcEventNotHandled;
    case EHfcMouseKind::kUp: return m_full ? OnMacMouseUp(&event) : kHfcEventNotHandled;
    case EHfcMouseKind::kMoved: return m_full ? OnMacMouseMoved(&event) : OnMacMouseMoved2(&event);
    case EHfcMouseKind::kDragged: return m_full ? OnMacMouseDragged(&event) : OnMacMouseMoved2(&event);
    case EHfcMouseKind::kWheel: return OnMacMouseWheelMoved(&event);
  }
  return kHfcEventNotHandled;
}

// The lock is held while listeners run, so one that removes itself enters m_lock again on the same
// thread.
int CHfcMouse::WalkListeners(const tagHfcMouseEvent* event, bool wheel) {
  m_lock.Lock();
  // A listener may remove itself while it runs: walk by index over the live list, and do not
  // step past the listener that moved into the place of a removed one.
  for (size_t i = 0; i < m_listeners.size();) {
    CHfcMouseListener* listener = m_listeners[i];
    const bool consumed =
        wheel ? listener->OnHfcMouseMacMouseWheelMove(this, event) : listener->OnHfcMouseMacMouseMove(this, event);
    if (consumed) break;
    // With A, B, C in the list, B removing itself at index 1 moves C there; the entry no longer
    // equals B, so i stays 1 and C is asked next.
    if (i < m_listeners.size() && m_listeners[i] == listener) ++i;
  }
  m_lock.Unlock();
  // A listener's true ends the walk only; the event is still reported as unhandled.
  return kHfcEventNotHandled;
}

int CHfcMouse::OnMacMouseDown(const tagHfcMouseEvent*) { return kHfcEventNotHandled; }

int CHfcMouse::OnMacMouseUp(const tagHfcMouseEvent* event) {
  // Only the release of button 1 is passed on. The capture itself stays until ReleaseCapture or
  // another SetCapture.
  if (m_pCapture && event->button == 1)
    m_pCapture->OnHfcMouseLButtonUpGlobal(this, event->screenX, event->screenY, event->modifiers);
  return kHfcEventNotHandled;
}

// The holder's answer decides whether the move counts as handled, whereas OnMacMouseDragged
// ignores that answer and reports the event as unhandled.
int CHfcMouse::OnMacMouseMoved(const tagHfcMouseEvent* event) {
  if (!m_pCapture) return kHfcEventNotHandled;
  return m_pCapture->OnHfcMouseMoveGlobal(this, event->screenX, event->screenY, event->modifiers) ? kHfcEventHandled
                                                                                                  : kHfcEventNotHandled;
}

int CHfcMouse::OnMacMouseDragged(const tagHfcMouseEvent* event) {
  if (m_pCapture) m_pCapture->OnHfcMouseMoveGlobal(this, event->screenX, event->screenY, event->modifiers);
  return kHfcEventNotHandled;
}

int CHfcMouse::OnMacMouseWheelMoved(const tagHfcMouseEvent* event) { return WalkListeners(event, true); }

int CHfcMouse::OnMacMouseMoved2(const tagHfcMouseEvent* event) { return WalkListeners(event, false); }
