/*
 * Routes a system window's keys to one listener and keeps track of whether that listener really
 * has the keyboard. SetFocus installs the object as the window's key sink and asks for the
 * keyboard; the system's answer arrives in OnSystemKeyFocus, which informs the holder. Keys enter
 * through OnSystemKey, go to the holder first and then to the sink that was there before. CHfcKey
 * is a separate, simpler holder that passes key calls straight to its listener.
 */
#include "gui/window/CHfcKeyFocus.h"

#include "gui/window/HfcRefCounted.h"
#include "platform/HfcSystem.h"

CHfcKeyFocus::~CHfcKeyFocus() { DetachFromWindow(); }

void CHfcKeyFocus::AttachToWindow(IHfcSystemWindow* window) {
  m_pWindow = window;
  IHfcSystemKeySink* const previous = window->GetKeySink();
  // Were this object stored as its own predecessor, an unhandled key would make OnSystemKey call
  // itself without end.
  m_pPrevious = previous == this ? nullptr : previous;
  window->SetKeySink(this);
}

void CHfcKeyFocus::DetachFromWindow() {
  // If another sink has been installed since, it stays; putting the old one back would cut it off.
  if (m_pWindow && m_pWindow->GetKeySink() == this) m_pWindow->SetKeySink(m_pPrevious);
  m_pWindow = nullptr;
  m_pPrevious = nullptr;
}

bool CHfcKeyFocus::SetFocus(CHfcKeyFocusListener* listener, IHfcSystemWindow* window, bool takeKeyboard) {
  if (!listener || !window) return false;
  // The same listener in the same window skips the handover, so a repeated call can only change
  // whether the keyboard is wanted.
  if (listener != m_pHolder || window != m_pWindow) {
    // Taking the focus from the old holder is what the system reports as its loss.
    CHfcKeyFocusListener* old = m_pHolder;
    const bool wasActive = m_bActive;
    // Cleared before the old holder is told, so during its callback it already sees no holder and
    // no active focus. A holder that was never confirmed hears nothing.
    m_bActive = false;
    m_pHolder = nullptr;
    if (old && wasActive) old->OnHfcKeyLostFocus(this);
    DetachFromWindow();
    m_pHolder = listener;
    AttachToWindow(window);
  }
  m_bTakesKeyboard = takeKeyboard;
  if (takeKeyboard) {
    SetSystemKeyFocus();
  } else {
    // Nobody here types: the keyboard goes back to the host's window if it was taken for an earlier holder.
    m_bActive = false;
    window->ReturnInputFocus();
  }
  return true;
}

void CHfcKeyFocus::SetSystemKeyFocus() {
  if (!m_pWindow || m_bActive) return;
  m_bTakesKeyboard = true;
  // A window that already has the focus has no change to wait for, so the confirmation is made
  // here directly.
  if (m_pWindow->HasInputFocus()) {
    OnSystemKeyFocus(true);
    return;
  }
  m_pWindow->SetInputFocus();
}

void CHfcKeyFocus::ReleaseFocus() {
  if (!m_pHolder) return;
  CHfcKeyFocusListener* old = m_pHolder;
  // Unlike in SetFocus, the holder is told while it is still registered, and even if its focus was
  // never confirmed.
  old->OnHfcKeyLostFocus(this);
  m_pHolder = nullptr;
  m_bActive = false;
  // Saved first, because DetachFromWindow clears m_pWindow.
  IHfcSystemWindow* window = m_pWindow;
  DetachFromWindow();
  // Nobody here types any more: the keyboard goes back to the host's window that had it.
  if (window) window->ReturnInputFocus();
}

void CHfcKeyFocus::OnSystemKeyFocus(bool focused) {
  // Repeated reports stop here, so the holder hears a change only once.
  if (focused == m_bActive) return;
  m_bActive = focused;
  if (!m_pHolder) return;
  if (focused)
    m_pHolder->OnHfcKeySetFocus(this);
  else
    m_pHolder->OnHfcKeyLostFocus(this);
}

int CHfcKeyFocus::OnSystemKey(const tagHfcKeyEvent& event) {
  const int result = HolderKey(event);
  // What the holder left goes to the window's own sink (the menu bar's key equivalents, say).
  if (result != kHfcEventHandled && m_pPrevious) return m_pPrevious->OnSystemKey(event);
  return result;
}

// Turns one raw key into the holder's calls; the key counts as handled if one of them returns
// true.
int CHfcKeyFocus::HolderKey(const tagHfcKeyEvent& event) {
  if (!m_pHolder) return kHfcEventNotHandled;
  bool consumed = false;
  switch (event.kind) {
    case EHfcKeyKind::kDown:
    case EHfcKeyKind::kRepeat: {
      consumed = event.kind == EHfcKeyKind::kDown
                     ? m_pHolder->OnHfcKeyDown(this, event.character, event.keyCode, event.modifiers)
                     : m_pHolder->OnHfcKeyRepeat(this, event.character, event.keyCode, event.modifiers);
      // The holder may have given the focus away while handling the key.
      if (m_pHolder && event.character >= 32 && event.character <= 126)
        consumed = m_pHolder->OnHfcKeyChar(this, event.character) || consumed;
      break;
    }
    case EHfcKeyKind::kUp:
      consumed = m_pHolder->OnHfcKeyUp(this, event.character, event.keyCode, event.modifiers);
      break;
  }
  return consumed ? kHfcEventHandled : kHfcEventNotHandled;
}

thread_local CHfcKey* CHfcKey::sm_pInstance = nullptr;
thread_local int CHfcKey::sm_iRefCount = 0;

bool CHfcKey::Initialize() {
  return HfcAcquireInstance(sm_pInstance, sm_iRefCount, [] { return new CHfcKey; });
}

bool CHfcKey::Uninitialize() { return HfcReleaseInstance(sm_pInstance, sm_iRefCount); }

void CHfcKey::SetFocus(CHfcKeyListener* listener, IHfcSystemWindow* target) {
  // The target is not compared: a call for the current holder changes nothing, even with another
  // window.
  if (listener == m_pHolder) {
    HfcDebugPrintf("CHfcKey::SetFocus() - already focused.\n");
    return;
  }
  // The holder is in place before the window is asked for the keyboard, so keys arriving from then
  // on reach the new listener.
  m_pHolder = listener;
  m_pTarget = target;
  if (target) {
    target->SetInputFocus();
    HfcDebugPrintf("CHfcKey::SetFocus() - User focus was set.\n");
  }
  if (listener) listener->OnHfcKeyGetFocus(this);
}

bool CHfcKey::OnKeyDown(int code, int modifiers) { return m_pHolder && m_pHolder->OnHfcKeyDown(this, code, modifiers); }

bool CHfcKey::OnKeyUp(int code, int modifiers) { return m_pHolder && m_pHolder->OnHfcKeyUp(this, code, modifiers); }

bool CHfcKey::OnKeyChar(int code, int modifiers) { return m_pHolder && m_pHolder->OnHfcKeyChar(this, code, modifiers); }

void CHfcKey::OnKeyLostFocus() {
  if (!m_pHolder) return;
  m_pHolder->OnHfcKeyLostFocus(this);
  m_pHolder = nullptr;
  m_pTarget = nullptr;
}
