#pragma once
// The base of the plug-in's editor object: a VST 2 editor that is at the same time a framework
// window living in the window the host hands over. On open it makes our X11 child of that window
// (on the plug-in's own window system, HfcOwnWindowSystem.h, shared with the progress windows of
// transfers that run while no editor is open), starts the
// mouse and key objects, lets the derived editor build its layers (OnCreate) and drives the
// editor's idle from a 60 Hz timer. It also forwards edit gestures and MIDI to the host.
//
// The host's editor opcodes reach it on the plug-in's message thread, which runs the window
// system's loop; everything here runs there.

#include <atomic>
#include <cstdint>

#include "gui/window/CHfcWindow.h"
#include "gui/window/HfcHostKeys.h"
#include "gui/window/HfcOwnWindowSystem.h"
#include "platform/RunLoop.h"
#include "plugin/AEffEditor.h"

class CHfcVstEditor : public AEffEditor, public CHfcWindow, public CHfcKeyListener {
public:
  // The number of live editor objects, of every instance.
  static std::atomic<int> sm_iRefCount;
  // The idle timer: first tick 1/6 s after open, then every 1/60 s.
  static constexpr int kIdleFirstDelayMs = 1000 / 6;
  static constexpr int kIdleIntervalMs = 1000 / 60;

  explicit CHfcVstEditor(AudioEffect* effect);
  // Closes the editor when the host left it open.
  ~CHfcVstEditor() override;

  // --- The host's editor calls --------------------------------------------------------------
  // The client rectangle as 16-bit sides; valid while the editor lives.
  bool getRect(ERect** rect) override;
  // window: the X11 id of the host's parent window. False when no window could be made there or
  // OnCreate refused (then nothing is left open). A window whose close left its layers for later
  // (below) comes back with them.
  bool open(void* window) override;
  // Inside a nested run of the loop one of the window's handlers may still wait further down the
  // stack (a control's click that runs an alert, a menu or a transfer): the window then goes at
  // once, and its alerts, questions (answered Cancel), menus and dialogs with it, but its layers and
  // controls, which the handler returns into, go once the loop is back in its outermost run.
  void close() override;
  // Message thread. Takes down the layers a close inside a nested run left; nothing when none.
  void FinishClose();
  // With the idle timer running the host's idle does nothing; otherwise it runs OnIdle.
  void idle() override;
  void draw(ERect* rect) override;
  // A click the host reports in the editor's area: the press and its release.
  int32_t mouse(int32_t x, int32_t y) override;
  void top() override;
  // Releases the mouse capture.
  void sleep() override;
  int32_t setKnobMode(int32_t mode) override;
  // Keys a host sends instead of letting our window have the keyboard: to the control that holds the key focus, as
  // if typed into our window. 1 when it took the key; 0 leaves it to the host (its shortcuts), as when nobody holds
  // the focus.
  int32_t onKeyDown(VstKeyCode& key) override;
  int32_t onKeyUp(VstKeyCode& key) override;

  // --- The editor's own operations -------------------------------------------------------------
  virtual void update();
  // Repaints the rectangle clipped to the client rectangle (null: all of it) at once.
  void Update(tagHfcRect* rect) override;
  void GetClientRect(tagHfcRect* rect) override;
  bool OnCreate() override { return true; }
  virtual void OnIdle() {}
  bool IsWindowActive() override;
  bool IsMouseOnWindow() override;
  bool Resize(int width, int height, bool redraw) override;
  virtual int GetMouse() { return m_iMouse; }
  virtual void ValueChanged(int, float) {}
  bool OnHfcMouseMacMouseMove(CHfcMouse* mouse, const tagHfcMouseEvent* event) override;
  bool OnHfcMouseMacMouseWheelMove(CHfcMouse* mouse, const tagHfcMouseEvent* event) override;

  void BeginEdit(int index);
  void EndEdit(int index);
  // One MIDI event to the host; the host's answer.
  bool SendMidiMessage(uint8_t status, uint8_t data1, uint8_t data2);

  bool MacInstallIdleTimer();
  void MacUninstallIdleTimer();
  bool IsIdleTimerInstalled() const { return m_idleTimer != 0; }
  // Any thread. True while the timer is installed: the host's idle calls then do nothing.
  bool IdlesOnItsOwn() const { return m_idlesOnItsOwn.load(std::memory_order_relaxed); }
  // Any thread. True while no window is open and no close has left layers behind (never opened, or wholly closed):
  // the host's close then has nothing to do.
  bool HasNothingToClose() const { return !m_standing.load(std::memory_order_acquire); }
  // The timer's work.
  void MacIdle();
  // The editor shell turns the timer off for hosts that drive the idle themselves.
  void SetIdleTimerWanted(bool wanted) { m_bIdleTimerWanted = wanted; }
  int GetKnobMode() const { return m_iKnobMode; }

  // Moves and wheel turns of our window come through the mouse object's raw events instead.
  int OnMacMouseMoved(const tagHfcMouseEvent*) override { return kHfcEventNotHandled; }
  int OnMacMouseDragged(const tagHfcMouseEvent*) override { return kHfcEventNotHandled; }
  int OnMacMouseWheelMoved(const tagHfcMouseEvent*) override { return kHfcEventNotHandled; }

  // Message thread, once no modal run is left. While kept (the plug-in instance's life), the plug-in's own window
  // system and its X connection stay when no editor, progress window or other window uses them, for the next window
  // (HfcKeepOwnWindowSystem). The keep's end removes them when nothing uses them any more; while a window stands,
  // later.
  static void KeepWindowSystem(bool keep);

protected:
  // A close inside a nested run takes the window but leaves the layers (close): the derived editor
  // lets go of what stands on the window; the window comes back for an open before they went.
  virtual void OnCloseLeavingLayers() {}
  virtual void OnReopenWithLayers() {}

  tagHfcRect m_rcClient{0, 0, 0, 0};

private:
  // The close's steps: the window, and what stands on it.
  void DestroyChildWindow();
  void ReleaseLayers();
  bool Reopen(void* window);

  int32_t HostKey(const VstKeyCode& key, bool down);
  // Records a raw event of our window in the mouse object; false for other windows' events.
  bool RecordRawEvent(CHfcMouse* mouse, const tagHfcMouseEvent* event);

  ERect m_rcHost{};
  RunLoop* m_pIdleLoop = nullptr;
  RunLoop::TimerId m_idleTimer = 0;
  std::atomic<bool> m_idlesOnItsOwn{false};  // m_idleTimer != 0, for other threads
  std::atomic<bool> m_standing{false};       // isOpen() || m_bLayersLeft, for other threads
  bool m_bIdleTimerWanted = true;
  bool m_bInHostClick = false;
  bool m_bRawListener = false;
  CHfcOwnWindowSystemHold m_windowSystem;
  CHfcHostKeys m_hostKeys;
  bool m_bCreating = false;  // inside OnCreate: immediate updates wait for the first flush
  // Closed inside a nested run, the layers not yet gone; a timer of the loop looks for its outermost run.
  bool m_bLayersLeft = false;
  RunLoop* m_pFinishLoop = nullptr;
  RunLoop::TimerId m_finishTimer = 0;
  uint32_t m_lastClickTime = 0;
  int m_lastClickX = -1;
  int m_lastClickY = -1;
  int m_iMouse = 0;
  int m_iKnobMode = 2;
};
