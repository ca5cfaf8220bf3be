#pragma once
// A window of our own that draws itself straight into its system window's port: the base of
// pop-up menus, alerts, the progress window and the file dialog. The subclass paints the whole
// content in Paint and reacts to the system's mouse and key events; the panel owns the system
// window and deletes it with itself.
//
// Main (GUI) thread only.

#include <functional>

#include "gui/window/IHfcWindowSystem.h"

class CHfcDrawContext;

class CHfcPanel : public IHfcSystemWindowSink,
                  public IHfcSystemKeySink,
                  private IHfcAppMouseHook,
                  private IHfcAppKeyHook {
public:
  CHfcPanel() = default;
  ~CHfcPanel() override;
  CHfcPanel(const CHfcPanel&) = delete;
  CHfcPanel& operator=(const CHfcPanel&) = delete;

  // A borderless window the window manager leaves alone (a menu), or a titled top-level
  // window; hidden. False without a window system or when one already exists.
  bool CreatePopup(int x, int y, int width, int height);
  bool CreateTopLevel(const char* title, int x, int y, int width, int height);
  // Deletes the system window; nothing without one.
  void DestroyWindow();

  IHfcSystemWindow* GetSystemWindow() const { return m_window; }
  IHfcWindowSystem* GetWindowSystem() const { return m_system; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  bool IsOnScreen() const { return m_window && m_window->IsOnScreen(); }

  void Show();
  void Hide();
  // Paints the whole content again and puts it on the screen.
  void Redraw();
  // The screen point in this window's coordinates.
  void ScreenToLocal(int screenX, int screenY, int* x, int* y) const;
  bool ContainsScreenPoint(int screenX, int screenY) const;
  // Asks for the keyboard once the window is on the screen (asking earlier is refused); true
  // once asked. Call it until it returns true (a modal run's condition). fromUsOnly: a window
  // that came on its own takes the keyboard only while it is with us (KeyboardFocusWithUs), never
  // from another program's window the user works in; until then it is not asked for.
  bool FocusWhenShown(bool fromUsOnly = false);
  // While modal, the mouse events of our other windows are swallowed: nothing behind an alert or
  // a dialog can be clicked. Their keys go to OnModalKey first.
  void SetModal(bool modal);

  int OnSystemKey(const tagHfcKeyEvent&) override { return kHfcEventNotHandled; }
  void OnSystemKeyFocus(bool) override {}

  // Closes, as their close boxes do, the calling thread's modal panels that go with the window they stand over (see
  // HfcRefuseModalRuns), the latest first; another thread's panels stand on another window system.
  static void CloseModalPanels();
  // The same, each panel ending before this returns (see HfcEndStandingModalPanels).
  static void EndModalPanelsNow();

protected:
  virtual void Paint(CHfcDrawContext& dc) = 0;
  // A key pressed or released over one of our windows behind this modal one; kHfcEventHandled keeps
  // it from that window. By default every key goes on to it.
  virtual int OnModalKey(const tagHfcKeyEvent&) { return kHfcEventNotHandled; }
  // Whether a modal panel is closed when the window it stands over goes: a question to a person is; a transfer's
  // progress window stays with its transfer.
  virtual bool ClosesWithItsOwner() const { return true; }
  // Ends the panel as its close box does, but at once, for a window that goes now: a panel whose close answers
  // later, from the loop, answers here instead. It may delete the panel. By default the close box's own handling.
  virtual void EndNow() { OnSystemClose(); }

private:
  // Calls end on each modal panel that goes with its owner's window and is still there when its turn comes, the
  // latest first.
  static void ForEachClosingModalPanel(void (*end)(CHfcPanel&));
  int OnAppMouseEvent(const tagHfcMouseEvent& event) override;
  int OnAppKeyEvent(IHfcSystemWindow* window, const tagHfcKeyEvent& event) override;
  // One of the panels opened since this one (a menu popped up from a dialog), or this one.
  bool IsThisOrLater(const IHfcSystemWindow* window) const;
  bool Adopt(IHfcSystemWindow* window, int width, int height);

  IHfcWindowSystem* m_system = nullptr;
  IHfcSystemWindow* m_window = nullptr;
  int m_width = 0;
  int m_height = 0;
  bool m_modal = false;
  bool m_focusAsked = false;
};

// Runs the calling thread's loop nested until done() is true: posted calls, timers and the
// window system's input go on meanwhile. Returns at once, false, when the thread has no loop
// (headless use never blocks). Also returns, true, when the runs are refused (below), though
// done() is not. Main (GUI) thread.
bool HfcRunModal(const std::function<bool()>& done);

// The window our modal runs stand over goes (a plug-in's editor closes while one of its handlers
// waits in an alert, a question, a menu or a dialog): refusing ends the modal runs in progress on
// this thread, each modal panel answering as its close box does (a question Cancel) and a pop-up
// menu closing with nothing chosen, and, until lifted, ends every one that starts so at once;
// alerts then cannot ask anybody (HfcAlertCanAsk). A transfer's progress window is left to its
// transfer. Main (GUI) thread.
void HfcRefuseModalRuns(bool refuse);
bool HfcModalRunsRefused();

// The window the modal panels stand over goes in the loop's outermost run, where no handler of theirs is under
// way, but a panel may stand without a run of its own (a window-modal file dialog): each ends as its close box ends
// it (a file dialog answers Cancel), and has told its listener and gone before this returns, so that nothing it
// holds is used once the window's owners are freed. A transfer's progress window is left to its transfer. Main
// (GUI) thread.
void HfcEndStandingModalPanels();
