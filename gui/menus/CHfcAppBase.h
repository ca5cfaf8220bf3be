#pragma once
// The application object of a standalone program built on the framework: it maps the standard
// commands (menu bar items, shortcuts) to handlers, answers the system's quit request and runs the
// application's event loop, the thread's RunLoop.
//
// Events reach it as tagHfcAppEvent records: the menu bar sends command events, the program's
// windows may forward their keys, and a quit request (PostQuit) ends the loop through
// OnCommandFileQuit. Main (GUI) thread only.

#include <cstdint>

#include "gui/window/HfcInputEvents.h"

class CHfcWindow;
class RunLoop;

// Event classes and kinds.
inline constexpr uint32_t kHfcEventClassCommand = 0x636D6473;   // 'cmds'
inline constexpr uint32_t kHfcEventClassKeyboard = 0x6B657962;  // 'keyb'
inline constexpr uint32_t kHfcEventCommandProcess = 1;
inline constexpr uint32_t kHfcEventCommandUpdateStatus = 2;
// Keyboard kinds 1 to 6: raw key down, repeat, up, modifiers changed, hot key pressed, released.

struct tagHfcAppEvent {
  uint32_t eventClass = 0;
  uint32_t kind = 0;
  uint32_t command = 0;   // command events: the command id
  bool fromMenu = false;  // command events: chosen from a menu item
  tagHfcKeyEvent key;     // keyboard events
};

class CHfcAppBase {
public:
  static CHfcAppBase* sm_pInstance;

  // The first application object made becomes sm_pInstance.
  CHfcAppBase();
  virtual ~CHfcAppBase() = default;
  CHfcAppBase(const CHfcAppBase&) = delete;
  CHfcAppBase& operator=(const CHfcAppBase&) = delete;

  // The mouse (full mode) and key objects.
  virtual bool InitInstance();
  virtual void ExitInstance();
  // Receives events, runs InitInstance (the process ends when it fails), the loop until it is
  // ended, then ExitInstance; 0. Needs the thread's RunLoop.
  virtual int Run();

  virtual void OnCommandPreferences() {}
  virtual void OnCommandFileNew() {}
  virtual void OnCommandFileOpen() {}
  virtual void OnCommandFileClose() {}
  virtual void OnCommandFileSave() {}
  virtual void OnCommandFileSaveAs() {}
  // Destroys the main window, or without one ends the application's loop.
  virtual void OnCommandFileQuit();
  virtual void OnCommandEditUndo() {}
  virtual void OnCommandEditCut() {}
  virtual void OnCommandEditCopy() {}
  virtual void OnCommandEditPaste() {}
  virtual void OnCommandEditClear() {}
  virtual void OnCommandEditSelectAll() {}

  // The system's quit request: OnCommandFileQuit, then 0.
  virtual int OnMacQuit();
  // The handler of a command id and 0, or kHfcEventNotHandled for an unknown id.
  virtual int OnMacCommand(uint32_t command);
  virtual int OnMacEventCommand(const tagHfcAppEvent& event, uint32_t kind);
  virtual int OnMacEventKeyboard(const tagHfcAppEvent& event, uint32_t kind);
  virtual int OnMacEventCommandProcess(const tagHfcAppEvent& event) { return OnMacCommand(event.command); }
  virtual int OnMacEventCommandUpdateStatus(const tagHfcAppEvent&) { return kHfcEventNotHandled; }
  virtual int OnMacEventKeyboardRawKeyDown(const tagHfcAppEvent&) { return kHfcEventNotHandled; }
  virtual int OnMacEventKeyboardRawKeyRepeat(const tagHfcAppEvent&) { return kHfcEventNotHandled; }
  virtual int OnMacEventKeyboardRawKeyUp(const tagHfcAppEvent&) { return kHfcEventNotHandled; }
  virtual int OnMacEventKeyboardRawKeyModifiersChanged(const tagHfcAppEvent&) { return kHfcEventNotHandled; }
  virtual int OnMacEventKeyboardHotKeyPressed(const tagHfcAppEvent&) { return kHfcEventNotHandled; }
  virtual int OnMacEventKeyboardHotKeyReleased(const tagHfcAppEvent&) { return kHfcEventNotHandled; }

  // Hands an event to the application object given as user data: class 'keyb' to
  // OnMacEventKeyboard, 'cmds' to OnMacEventCommand, others kHfcEventNotHandled.
  static int MacEventHandler(const tagHfcAppEvent& event, void* userData);
  // The quit request, answered by the application object given as reference.
  static int MacQuitHandler(void* reference);
  // Posts the quit request to the running application's loop. Any thread.
  static void PostQuit();

  void SetMainWindow(CHfcWindow* window) { m_pMainWindow = window; }
  CHfcWindow* GetMainWindow() const { return m_pMainWindow; }

protected:
  CHfcWindow* m_pMainWindow = nullptr;

private:
  RunLoop* m_pLoop = nullptr;  // the loop Run is running, null outside Run
};
