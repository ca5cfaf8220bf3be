#include "gui/window/HfcX11ErrorTrap.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/HfcSystem.h"

namespace {

// Never destroyed: a host's error may reach our handler while the process exits.
struct SChain {
  std::mutex lock;
  std::vector<CHfcX11ErrorTrap*> traps;
  XErrorHandler previous = nullptr;  // kept once ours is out: a handler put over ours may still call it
  bool installed = false;
  int quietLosses = 0;
  XIOErrorHandler previousIO = nullptr;
  bool installedIO = false;
};

SChain& Chain() {
  static auto& chain = *new SChain;
  return chain;
}

// A handler put over ours that calls ours as the one before it, while ours is again put over it, would make a cycle:
// each handler of a thread forwards once at most.
thread_local bool tForwarding = false;
thread_local bool tForwardingIO = false;

template <typename Handler, typename... Args>
int ForwardOnce(Handler previous, bool& forwarding, Args... args) {
  if (!previous || forwarding) return 0;
  forwarding = true;
  const int result = previous(args...);
  forwarding = false;
  return result;
}

// Puts ours back out, unless another handler stands over it now: that one keeps its place.
template <typename Handler>
void PutBack(Handler (*set)(Handler), Handler previous, Handler ours) {
  const Handler current = set(previous);
  if (current != ours) set(current);
}

void StayAfterIOError(Display*, void*) {}

}  // namespace

CHfcX11ErrorTrap::CHfcX11ErrorTrap(Display* display) : m_display(display) {
  SChain& chain = Chain();
  std::lock_guard lock(chain.lock);
  chain.traps.push_back(this);
  if (chain.installed) return;
  const XErrorHandler found = XSetErrorHandler(TrapError);
  if (found != TrapError) chain.previous = found;
  chain.installed = true;
}

CHfcX11ErrorTrap::~CHfcX11ErrorTrap() {
  SChain& chain = Chain();
  std::lock_guard lock(chain.lock);
  chain.traps.erase(std::remove(chain.traps.begin(), chain.traps.end(), this), chain.traps.end());
  if (m_quietLoss && --chain.quietLosses == 0 && chain.installedIO) {
    PutBack(XSetIOErrorHandler, chain.previousIO, TrapIOError);
    chain.installedIO = false;
  }
  if (chain.traps.empty() && chain.installed) {
    PutBack(XSetErrorHandler, chain.previous, TrapError);
    chain.installed = false;
  }
}

void CHfcX11ErrorTrap::LeaveLossToHost() {
  SChain& chain = Chain();
  std::lock_guard lock(chain.lock);
  if (m_quietLoss) return;
  m_quietLoss = true;
  XSetIOErrorExitHandler(m_display, StayAfterIOError, nullptr);
  ++chain.quietLosses;
  if (chain.installedIO) return;
  const XIOErrorHandler found = XSetIOErrorHandler(TrapIOError);
  if (found != TrapIOError) chain.previousIO = found;
  chain.installedIO = true;
}

int CHfcX11ErrorTrap::TrapError(Display* display, XErrorEvent* error) {
  SChain& chain = Chain();
  XErrorHandler previous = nullptr;
  {
    std::lock_guard lock(chain.lock);
    for (CHfcX11ErrorTrap* trap : chain.traps) {
      if (trap->m_display != display) continue;
      trap->m_error.store(true, std::memory_order_relaxed);
      HfcDebugPrintf("CHfcX11ErrorTrap - X error %d of request %d\n", error->error_code, error->request_code);
      return 0;
    }
    previous = chain.previous;
  }
  return ForwardOnce(previous, tForwarding, display, error);
}

int CHfcX11ErrorTrap::TrapIOError(Display* display) {
  SChain& chain = Chain();
  XIOErrorHandler previous = nullptr;
  {
    std::lock_guard lock(chain.lock);
    for (const CHfcX11ErrorTrap* trap : chain.traps)
      if (trap->m_display == display && trap->m_quietLoss) return 0;
    previous = chain.previousIO;
  }
  return ForwardOnce(previous, tForwardingIO, display);
}
