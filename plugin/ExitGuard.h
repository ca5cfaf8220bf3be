#pragma once
// The instances still in service when the process exits or unloads the plug-in: some hosts leave without closing
// their plug-ins, and the exit then destroys the static data the instances' threads read. An instance enrols
// before it starts its first thread and withdraws at its close. At the exit (or at an unload the pin did not
// prevent) the hook closes every instance still enrolled as the host's close would, all within one bound, so that
// the exit never waits long: an instance that has not closed by then is left running on data that stays alive.

#include <chrono>

class IExitClosable {
public:
  // A thread of the guard's, or the exiting thread when that is the instance's own message thread: takes the
  // instance out of service as its close does; the host's later calls on it do nothing.
  virtual void CloseForExit() = 0;
  // Any thread. Whether the calling thread is the instance's message thread.
  virtual bool IsOwnThread() const = 0;

protected:
  ~IExitClosable() = default;
};

namespace ExitGuard {

// How long the exit waits for all its closes together.
inline constexpr std::chrono::seconds kBound{5};

// Host's thread, before the instance starts a thread. Pins the shared object (a dlclose then unloads nothing under
// the instance's threads) and, the first time, arms the hook.
void Enrol(IExitClosable& instance);
// Host's thread, at the instance's close. While the hook is closing instances, waits for it to end.
void Withdraw(IExitClosable& instance);
// The hook itself (exiting thread): closes the instances still enrolled, each on a thread of its own (or inline on
// its own message thread), and waits up to bound for them all. Answers how many did not close in time; those are
// left running. Tests call it to see what the exit does.
int CloseAll(std::chrono::milliseconds bound);

}  // namespace ExitGuard
