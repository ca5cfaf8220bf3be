#include "host/app/HostWindows.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "gui/dialogs/CHfcDialogWindows.h"
#include "gui/menus/CHfcAppBase.h"
#include "gui/menus/CHfcMenuBar.h"
#include "gui/menus/CHfcMenuBarLayer.h"
#include "gui/menus/CHfcMenuKeySink.h"
#include "gui/window/HfcWindowSystemX11.h"
#include "gui/window/IHfcWindowSystem.h"
#include "host/app/HeadlessRun.h"
#include "host/app/HostEditWindow.h"
#include "host/app/HostMenuResource.h"
#include "host/app/QuitSignalWatch.h"
#include "host/app/SettingsWindowView.h"
#include "platform/RunLoop.h"
#include "platform/services/IHfcAlertView.h"

// Menu commands reach the application; Quit ends the run.
class CHostWindows::CAppObject : public CHfcAppBase {
public:
  explicit CAppObject(CHostWindows& windows) : m_windows(windows) {}
  int OnMacEventCommand(const tagHfcAppEvent& event, uint32_t kind) override {
    if (m_windows.m_app.Command(event.command, kind, event.fromMenu)) {
      if (m_windows.m_settings) m_windows.m_settings->Redraw();
      return 0;
    }
    if (event.command == kCmdQuit && kind == kHfcEventCommandProcess) {
      m_windows.Quit();
      return 0;
    }
    return kHfcEventNotHandled;
  }

private:
  CHostWindows& m_windows;
};

// Our alert window, with a timer that runs the idle tasks while the alert is open: the idle's wake
// does not fire inside its own run, where most alerts are shown.
class CHostWindows::CAlertsWithIdle : public IHfcAlertView {
public:
  CAlertsWithIdle(CHostWindows& windows) : m_windows(windows), m_previous(HfcSetAlertView(this)) {}
  ~CAlertsWithIdle() override { HfcSetAlertView(m_previous); }
  int RunAlert(const tagHfcAlert& alert) override {
    // Quitting: nobody is asked any more.
    if (m_windows.m_quitting) return kHfcAlertDefault;
    // Tasks wait for the end of the start-up: an alert during it (the note that there is no
    // sequencer) comes before the windows the tasks work on exist.
    const RunLoop::TimerId timer = m_windows.m_loop.AddTimer(std::chrono::milliseconds(16), [this] {
      if (m_windows.m_started) m_windows.m_app.IdleTimerProc();
    });
    const int answer = m_dialogs.Alerts().RunAlert(alert);
    m_windows.m_loop.RemoveTimer(timer);
    return answer;
  }
  bool CanShow() override { return m_dialogs.Alerts().CanShow(); }
  IHfcSystemWindow* OpenWindow() { return m_dialogs.Alerts().GetOpenWindow(); }

private:
  CHostWindows& m_windows;
  CHfcDialogWindows m_dialogs;  // puts its own view in; ours goes in over it
  IHfcAlertView* m_previous;
};

CHostWindows::CHostWindows(CHostApplication& app, RunLoop& loop) : m_app(app), m_loop(loop) {}

CHostWindows::~CHostWindows() {
  m_signalThread.reset();
  *m_alive = false;
  if (m_signalWatch) m_loop.RemoveWatch(m_signalWatch);
  m_settings.reset();
  m_edit.reset();
  if (m_menuBar) m_menuBar->Destroy();
  CHfcMenuBar::ClearMenuBar();
  m_alerts.reset();
  if (m_appObject) {
    m_appObject->ExitInstance();
    if (CHfcAppBase::sm_pInstance == m_appObject.get()) CHfcAppBase::sm_pInstance = nullptr;
  }
}

void CHostWindows::Quit() { m_loop.Quit(); }

void CHostWindows::QuitAll() {
  if (m_quitting) return;
  m_quitting = true;
  EndInnermostRun();
}

// Ends the innermost run, then, from inside the run around it, that one, down to Run's own (which
// also ends on m_quitting alone).
void CHostWindows::EndInnermostRun() {
  const int depth = m_loop.Depth();
  if (depth == 0) return;
  m_loop.Quit();
  if (depth > 1) {
    m_loop.Post([this, alive = std::weak_ptr<bool>(m_alive)] {
      if (!alive.expired()) EndInnermostRun();
    });
  }
}

void CHostWindows::RequestQuit() {
  m_app.AbortForQuit();
  m_loop.Post([this, alive = std::weak_ptr<bool>(m_alive)] {
    if (!alive.expired()) QuitAll();
  });
}

IHfcSystemWindow* CHostWindows::OpenAlertWindow() const { return m_alerts ? m_alerts->OpenWindow() : nullptr; }

void CHostWindows::WatchQuitSignals(int signalFd) {
  if (signalFd < 0 || m_signalWatch) return;
  // A signal ends every run, the modal ones of alerts and pop-ups with the main one: quitting
  // only the innermost would close the alert and lose the request.
  m_signalWatch = m_loop.AddWatch(signalFd, POLLIN, [this, signalFd](short) {
    signalfd_siginfo info;
    if (read(signalFd, &info, sizeof info) == ssize_t(sizeof info)) QuitAll();
  });
  m_signalThread = std::make_unique<CQuitSignalWatch>(signalFd, [this] { m_app.AbortForQuit(); });
}

int CHostWindows::Start() {
  m_appObject = std::make_unique<CAppObject>(*this);
  m_appObject->InitInstance();
  m_alerts = std::make_unique<CAlertsWithIdle>(*this);

  RegisterHostMenuResource();
  m_menuBar = std::make_unique<CHfcMenuBar>();
  if (!m_menuBar->LoadFromNib("Menu", "MenuBar") || !m_menuBar->SetMenuBar()) {
    std::fprintf(stderr, "J7FxHost: the menu bar \"MenuBar\" of \"Menu.menus\" could not be loaded\n");
    return CHostApplication::kExitStartFailed;
  }
  m_app.Menu().SetListener([](std::uint32_t command, bool enabled) {
    const auto menus = CHfcMenuBar::GetCurrentMenus();
    if (!menus) return;
    for (const auto& menu : *menus) {
      CHfcPopupMenu& items = menu->GetItems();
      for (int i = 0; i < items.GetNumItems(); ++i) {
        if (std::uint32_t(items.GetItemId(i)) == command) items.EnableItem(i, enabled);
      }
    }
    CHfcMenuBarLayer::RedrawAll();
  });

  // Ctrl and an item's key run the item's command in both windows, as the menu bar is usable:
  // after the start-up and not behind an alert or an open menu.
  m_menuKeys = std::make_unique<CHfcMenuKeySink>([this] { return m_started && !m_quitting && m_loop.Depth() <= 1; });
  m_edit = std::make_unique<CHostEditWindow>([this] { return m_app.Unit(); }, [this] { Quit(); });
  if (!m_edit->CreateEditWindow()) {
    std::fprintf(stderr, "J7FxHost: the edit window could not be made\n");
    return CHostApplication::kExitStartFailed;
  }
  m_edit->GetSystemWindow()->SetKeySink(m_menuKeys.get());
  m_appObject->SetMainWindow(m_edit.get());

  m_app.SetQuitRequestListener([this] { RequestQuit(); });
  const int status = m_app.Start(m_edit.get());
  if (status != 0) return status;

  m_settings = std::make_unique<CSettingsWindowView>(m_app.SettingsWindow());
  if (!m_settings->CreateSettingsWindow()) {
    std::fprintf(stderr, "J7FxHost: the settings window could not be made\n");
    return CHostApplication::kExitStartFailed;
  }
  m_settings->GetSystemWindow()->SetKeySink(m_menuKeys.get());
  m_started = true;
  auto follow = [this](bool visible) {
    if (!m_settings) return;
    if (visible) {
      m_settings->Redraw();
      m_settings->Show();
      m_settings->Activate();
    } else {
      m_settings->Hide();
    }
  };
  m_app.SettingsWindow().SetVisibilityListener(follow);
  follow(m_app.SettingsWindow().IsVisible());
  return 0;
}

int CHostWindows::Run(int signalFd) {
  // The settings window follows what the idle's tasks changed.
  if (!m_app.AttachIdleWake([this] {
        if (m_settings && m_app.SettingsWindow().IsVisible()) m_settings->Redraw();
      })) {
    std::fprintf(stderr, "J7FxHost: the main loop's wake-up could not be made\n");
    m_app.Exit();
    return CHostApplication::kExitStartFailed;
  }
  WatchQuitSignals(signalFd);
  m_loop.RunUntil([this] { return m_quitting; });
  m_app.DetachIdleWake();
  m_app.Exit();
  return 0;
}

int RunWithWindows(CHostApplication& app, RunLoop& loop, int signalFd) {
  std::unique_ptr<IHfcWindowSystem> system(HfcWindowSystemCreate(&loop));
  if (!system || std::strcmp(system->GetName(), "x11") != 0) {
    std::fprintf(stderr, "J7FxHost: the display cannot be opened; running without windows\n");
    return RunHeadless(app, loop, signalFd);
  }
  HfcSetWindowSystem(system.get());
  int status;
  {
    CHostWindows windows(app, loop);
    windows.WatchQuitSignals(signalFd);
    status = windows.Start();
    if (status == 0) status = windows.Run(signalFd);
    app.Exit();
  }
  HfcSetWindowSystem(nullptr);
  return status;
}
