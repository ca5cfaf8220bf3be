/*
 * Runs the host on a bare loop: BlockQuitSignals turns the two signals into a descriptor, and
 * RunHeadless lets a read from it end the loop, then undoes the set-up.
 */
#include "host/app/HeadlessRun.h"

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "platform/RunLoop.h"

int BlockQuitSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // Unblocked, the signals would take their default action and end the process instead of waiting
  // in the descriptor.
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return -1;
  return signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

int RunHeadless(CHostApplication& app, RunLoop& loop, int signalFd) {
  const int status = app.Start(nullptr);
  if (status != 0) return status;
  for (const std::string& line : app.Describe()) std::printf("%s\n", line.c_str());
  std::printf("Running without windows. Ctrl+C quits.\n");
  std::fflush(stdout);
  if (!app.AttachIdleWake(nullptr)) {
    std::fprintf(stderr, "J7FxHost: the main loop's wake-up could not be made\n");
    app.Exit();
    return CHostApplication::kExitStartFailed;
  }
  RunLoop::WatchId watch = 0;
  if (signalFd >= 0) {
    watch = loop.AddWatch(signalFd, POLLIN, [&loop, signalFd](short) {
      signalfd_siginfo info;
      // The read also takes the signal off the descriptor; only a full record quits.
      if (read(signalFd, &info, sizeof info) == ssize_t(sizeof info)) loop.Quit();
    });
  }
  loop.Run();
  app.DetachIdleWake();
  if (watch) loop.RemoveWatch(watch);
  app.Exit();
  std::printf("J7FxHost stopped.\n");
  return 0;
}
