#pragma once
// The key focus of one framework window: the listener that receives the window's keys.
//
// While a listener holds the focus, the key-focus object is the key sink of the window's system
// window and asks for the system's keyboard focus; the holder hears OnHfcKeySetFocus once the
// system confirms it (at once when the window already has it), and OnHfcKeyLostFocus when the
// window loses it or the focus moves to another listener. IsActive stays false until then.
// Raw keys become OnHfcKeyDown / OnHfcKeyRepeat / OnHfcKeyUp, and a key-down or repeat of a
// printable character (32..126) is followed by OnHfcKeyChar, whatever the first call returned.
//
// A key sink the window had before the focus came (an application's own) is put back when the
// focus goes, and meanwhile receives the keys the holder did not handle.
//
// Hosts that never give an embedded window the keyboard send keys through the plug-in's editor
// key calls: OnHostKey takes those as a second source.
//
// Main (GUI) thread only.

#include "gui/window/HfcInputListeners.h"
#include "gui/window/IHfcWindowSystem.h"

class CHfcKeyFocus : public IHfcSystemKeySink {
public:
  CHfcKeyFocus() = default;
  ~CHfcKeyFocus() override;
  CHfcKeyFocus(const CHfcKeyFocus&) = delete;
  CHfcKeyFocus& operator=(const CHfcKeyFocus&) = delete;

  // Gives the key focus to the listener in that window; false for a null listener or window.
  // The current holder keeps its focus untouched. Without takeKeyboard the listener holds the focus but the system's
  // keyboard stays where it is, and one the window took for an earlier holder goes back (ReturnInputFocus): the
  // holder hears the keys a host forwards, and those of the window only while the window has the keyboard anyway.
  bool SetFocus(CHfcKeyFocusListener* listener, IHfcSystemWindow* window, bool takeKeyboard = true);
  // The holder (if any) loses the focus; then nobody holds it, and the system's keyboard focus goes back where the
  // window took it from (IHfcSystemWindow::ReturnInputFocus).
  void ReleaseFocus();
  // Asks the system to give the window the keyboard focus.
  void SetSystemKeyFocus();

  CHfcKeyFocusListener* GetHolder() const { return m_pHolder; }
  // The system confirmed the focus.
  bool IsActive() const { return m_bActive; }

  // Keys of the second source, converted by the caller; the result as for the system's keys.
  int OnHostKey(const tagHfcKeyEvent& event) { return OnSystemKey(event); }

  int OnSystemKey(const tagHfcKeyEvent& event) override;
  void OnSystemKeyFocus(bool focused) override;
  bool WantsKeyboard() const override { return m_pHolder && m_bTakesKeyboard; }

private:
  // Becomes or stops being the window's key sink (where the keys of the holder come from).
  void AttachToWindow(IHfcSystemWindow* window);
  void DetachFromWindow();
  int HolderKey(const tagHfcKeyEvent& event);

  CHfcKeyFocusListener* m_pHolder = nullptr;
  IHfcSystemKeySink* m_pPrevious = nullptr;  // the window's sink before ours, not owned
  bool m_bActive = false;
  bool m_bTakesKeyboard = true;  // the holder asked for the system's keyboard
  IHfcSystemWindow* m_pWindow = nullptr;
};

// The key object, one per GUI thread, of the framework's own windows, with one holder.
class CHfcKey {
public:
  static thread_local CHfcKey* sm_pInstance;
  static thread_local int sm_iRefCount;

  static bool Initialize();
  static bool Uninitialize();
  // Does nothing: controls call it after checking they hold the focus.
  static void ReleaseFocus() {}

  // Makes the listener the holder and gives the window the keyboard focus; the old holder is
  // not told. Nothing when the listener already holds it.
  void SetFocus(CHfcKeyListener* listener, IHfcSystemWindow* target);
  CHfcKeyListener* GetHolder() const { return m_pHolder; }

  virtual bool OnKeyDown(int code, int modifiers);
  virtual bool OnKeyUp(int code, int modifiers);
  virtual bool OnKeyChar(int code, int modifiers);
  virtual void OnKeyLostFocus();

  virtual ~CHfcKey() = default;

private:
  CHfcKeyListener* m_pHolder = nullptr;
  IHfcSystemWindow* m_pTarget = nullptr;
};
