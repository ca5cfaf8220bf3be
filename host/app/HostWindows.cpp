#include "host/app/HostWindows.h"

#include "host/app/HeadlessRun.h"

int RunWithWindows(CHostApplication& app, RunLoop& loop, int signalFd) { return RunHeadless(app, loop, signalFd); }
