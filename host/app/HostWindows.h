#pragma once
// The host with windows: the edit window with the menu bar and the effect's view, the settings
// window, and alerts in our own alert window. Main thread.

#include "host/app/HostApplication.h"

// Opens the display, starts the application and runs the loop until the edit window closes or
// a quit signal arrives; the start-up's status, else 0.
int RunWithWindows(CHostApplication& app, RunLoop& loop, int signalFd);
