/*
 * Runs a program's event loop and turns command, keyboard and quit events into virtual handler
 * calls. Events enter through the static MacEventHandler and MacQuitHandler, which get the
 * application object as an untyped pointer, and pass by class, kind and command id to a handler
 * that a subclass may override. While Run is in its loop, g_runningLoop points to it, so that
 * PostQuit can post the quit there instead of handling it on the calling thread.
 */
#include "gui/menus/CHfcAppBase.h"

#include <cstdlib>
#include <mutex>

#include "gui/window/CHfcKeyFocus.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/CHfcWindow.h"
#include "platform/RunLoop.h"

CHfcAppBase* CHfcAppBase::sm_pInstance = nullptr;

namespace {

// The loop of the running application, for PostQuit from other threads; the lock keeps the loop
// from being left (and destroyed) while a quit is being posted to it.
std::mutex g_runningLock;
RunLoop* g_runningLoop = nullptr;

// Packs four characters with the first in the top byte: "quit" gives 0x71756974. The array of five
// is the four and the closing null, so a literal of another length does not compile; hence the
// blank in "cut ".
constexpr uint32_t Code(const char (&c)[5]) {
  return static_cast<uint32_t>(static_cast<unsigned char>(c[0])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(c[1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(c[2])) << 8 | static_cast<unsigned char>(c[3]);
}

}  // namespace

CHfcAppBase::CHfcAppBase() {
  if (!sm_pInstance) sm_pInstance = this;
}

bool CHfcAppBase::InitInstance() {
  CHfcMouse::Initialize(true);
  CHfcKey::Initialize();
  return true;
}

void CHfcAppBase::ExitInstance() {
  CHfcKey::Uninitialize();
  CHfcMouse::Uninitialize();
}

int CHfcAppBase::Run() {
  RunLoop* loop = RunLoop::Current();
  if (!loop || !InitInstance()) std::exit(EXIT_FAILURE);
  m_pLoop = loop;
  {
    // Held for the assignment only: kept during loop->Run(), the lock would block PostQuit until
    // the loop had ended.
    std::lock_guard guard(g_runningLock);
    g_runningLoop = loop;
  }
  loop->Run();
  {
    // Once this is null, a later PostQuit posts nothing, rather than using a loop that may be
    // gone.
    std::lock_guard guard(g_runningLock);
    g_runningLoop = nullptr;
  }
  m_pLoop = nullptr;
  ExitInstance();
  return 0;
}

void CHfcAppBase::OnCommandFileQuit() {
  if (m_pMainWindow) {
    m_pMainWindow->Destroy();
  } else if (m_pLoop) {
    // m_pLoop is null outside Run, so a quit with neither window nor loop does nothing.
    m_pLoop->Quit();
  }
}

int CHfcAppBase::OnMacQuit() {
  OnCommandFileQuit();
  return 0;
}

int CHfcAppBase::OnMacCommand(uint32_t command) {
  using Handler = void (CHfcAppBase::*)();
  struct Entry {
    uint32_t command;
    Handler handler;
  };
  // The entries point to virtual functions, so a call through one reaches the subclass's override
  // although the table names the base class.
  static const Entry kCommands[] = {
      {Code("clea"), &CHfcAppBase::OnCommandEditClear}, {Code("clos"), &CHfcAppBase::OnCommandFileClose},
      {Code("copy"), &CHfcAppBase::OnCommandEditCopy},  {Code("cut "), &CHfcAppBase::OnCommandEditCut},
      {Code("new "), &CHfcAppBase::OnCommandFileNew},   {Code("open"), &CHfcAppBase::OnCommandFileOpen},
      {Code("past"), &CHfcAppBase::OnCommandEditPaste}, {Code("pref"), &CHfcAppBase::OnCommandPreferences},
      {Code("quit"), &CHfcAppBase::OnCommandFileQuit},  {Code("sall"), &CHfcAppBase::OnCommandEditSelectAll},
      {Code("save"), &CHfcAppBase::OnCommandFileSave},  {Code("svas"), &CHfcAppBase::OnCommandFileSaveAs},
      {Code("undo"), &CHfcAppBase::OnCommandEditUndo},
  };
  for (const Entry& entry : kCommands)
    if (entry.command == command) {
      (this->*entry.handler)();
      // Also for a handler left at its empty default: a command in the table counts as handled.
      return 0;
    }
  return kHfcEventNotHandled;
}

int CHfcAppBase::OnMacEventCommand(const tagHfcAppEvent& event, uint32_t kind) {
  if (kind == kHfcEventCommandProcess) return OnMacEventCommandProcess(event);
  if (kind == kHfcEventCommandUpdateStatus) return OnMacEventCommandUpdateStatus(event);
  return kHfcEventNotHandled;
}

int CHfcAppBase::OnMacEventKeyboard(const tagHfcAppEvent& event, uint32_t kind) {
  switch (kind) {
    case 1: return OnMacEventKeyboardRawKeyDown(event);
    case 2: return OnMacEventKeyboardRawKeyRepeat(event);
    case 3: return OnMacEventKeyboardRawKeyUp(event);
    case 4: return OnMacEventKeyboardRawKeyModifiersChanged(event);
    case 5: return OnMacEventKeyboardHotKeyPressed(event);
    case 6: return OnMacEventKeyboardHotKeyReleased(event);
    default: return kHfcEventNotHandled;
  }
}

int CHfcAppBase::MacEventHandler(const tagHfcAppEvent& event, void* userData) {
  auto* app = static_cast<CHfcAppBase*>(userData);
  if (!app) return kHfcEventNotHandled;
  if (event.eventClass == kHfcEventClassKeyboard) return app->OnMacEventKeyboard(event, event.kind);
  if (event.eventClass == kHfcEventClassCommand) return app->OnMacEventCommand(event, event.kind);
  return kHfcEventNotHandled;
}

int CHfcAppBase::MacQuitHandler(void* reference) {
  auto* app = static_cast<CHfcAppBase*>(reference);
  return app ? app->OnMacQuit() : kHfcEventNotHandled;
}

void CHfcAppBase::PostQuit() {
  std::lock_guard guard(g_runningLock);
  if (g_runningLoop)
    g_runningLoop->Post([] {
      if (sm_pInstance) MacQuitHandler(sm_pInstance);
    });
}
