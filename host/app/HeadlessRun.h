#pragma once
// The host without windows: started as usual, it tells what it runs, then runs its idle whenever
// there is work for it until SIGINT or SIGTERM, and exits cleanly. Main thread.

#include "host/app/HostApplication.h"

// Blocks SIGINT and SIGTERM for this thread and the threads it starts from now on, and answers a
// descriptor that becomes readable when one arrives; -1 when it cannot be made. Call it before
// any thread starts.
int BlockQuitSignals();

// Starts the application and runs the loop until the signal descriptor becomes readable; the
// start-up's status, else 0.
int RunHeadless(CHostApplication& app, RunLoop& loop, int signalFd);
