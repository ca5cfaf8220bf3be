#include "gui/window/HfcX11ErrorTrap.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/HfcSystem.h"

// Last: it defines macros (min, max) that would spoil the standard headers.
#include <X11/Xlibint.h>

// The traps, and our IO error handlers' places in Xlib's chain. Never destroyed: a host's loss may reach one of ours
// while the process exits.
class CHfcX11ErrorChain {
public:
  static CHfcX11ErrorChain& Get() {
    static auto& chain = *new CHfcX11ErrorChain;
    return chain;
  }

  void Add(CHfcX11ErrorTrap* trap) {
    std::lock_guard lock(m_lock);
    m_traps.push_back(trap);
  }
  void Remove(CHfcX11ErrorTrap* trap) {
    std::lock_guard lock(m_lock);
    std::erase(m_traps, trap);
    if (trap->m_quietLoss && --m_quietLosses == 0) TakeOut();
  }
  void LeaveLossToHost(CHfcX11ErrorTrap* trap) {
    std::lock_guard lock(m_lock);
    if (trap->m_quietLoss) return;
    trap->m_quietLoss = true;
    ++m_quietLosses;
    // Each trap looks again: a handler the host put over ours since gets one of ours over it.
    PutOnTop();
  }

  // The trapped display's own hook, for every error code: the error is recorded and goes no further.
  static Bool TrapError(Display* display, XErrorEvent* error, xError*) {
    CHfcX11ErrorChain& chain = Get();
    std::lock_guard lock(chain.m_lock);
    for (CHfcX11ErrorTrap* trap : chain.m_traps)
      if (trap->m_display == display) trap->m_error.store(true, std::memory_order_relaxed);
    HfcDebugPrintf("CHfcX11ErrorTrap - X error %d of request %d\n", error->error_code, error->request_code);
    return False;
  }

  template <std::size_t N>
  static int TrapIOError(Display* display) {
    return Get().OnLoss(N, display);
  }

private:
  static constexpr std::size_t kHandlers = 16;

  // Distinct handlers, each with a place of its own: a host's handler put over one of ours and another of ours put
  // over that make a chain without a cycle.
  template <std::size_t... N>
  static std::array<XIOErrorHandler, kHandlers> MakeHandlers(std::index_sequence<N...>) {
    return {&TrapIOError<N>...};
  }
  static XIOErrorHandler IOHandler(std::size_t i) {
    static const std::array<XIOErrorHandler, kHandlers> handlers = MakeHandlers(std::make_index_sequence<kHandlers>());
    return handlers[i];
  }

  struct SPlace {
    XIOErrorHandler next = nullptr;  // the handler it found, which it forwards to
    bool inChain = false;            // it may stand in Xlib's chain (under another handler, which may forward to it)
  };

  int OnLoss(std::size_t handler, Display* display) {
    XIOErrorHandler next = nullptr;
    {
      std::lock_guard lock(m_lock);
      for (const CHfcX11ErrorTrap* trap : m_traps)
        if (trap->m_display == display && trap->m_quietLoss) return 0;
      next = m_places[handler].next;
    }
    // Nothing of ours is held across the call: the host's handler may leave by longjmp.
    return next ? next(display) : 0;
  }

  static int HandlerIndex(XIOErrorHandler handler) {
    for (std::size_t i = 0; i < kHandlers; ++i)
      if (IOHandler(i) == handler) return static_cast<int>(i);
    return -1;
  }
  // Xlib tells what stands only by replacing it: a handler of ours not in the chain takes its place, and a loss it
  // takes meanwhile waits for the lock (held) to learn where it goes on to. One is always kept free for this.
  std::size_t FreeHandler() const {
    for (std::size_t i = 0; i < kHandlers; ++i)
      if (!m_places[i].inChain) return i;
    return kHandlers;
  }
  std::size_t FreeHandlers() const {
    std::size_t free = 0;
    for (const SPlace& place : m_places) free += place.inChain ? 0 : 1;
    return free;
  }

  // A handler of ours stands on top of the chain (lock held).
  void PutOnTop() {
    // All but the one kept free stand under handlers of the host's: these stay as they are.
    if (FreeHandlers() < 2) return;
    const std::size_t handler = FreeHandler();
    const XIOErrorHandler found = XSetIOErrorHandler(IOHandler(handler));
    m_places[handler].next = found;
    if (HandlerIndex(found) >= 0) {
      XSetIOErrorHandler(found);
      return;
    }
    m_places[handler].inChain = true;
  }
  // The one of ours on top goes, and the one it found stands again; under another handler, ours stay and pass losses
  // on (lock held).
  void TakeOut() {
    const std::size_t handler = FreeHandler();
    const XIOErrorHandler found = XSetIOErrorHandler(IOHandler(handler));
    const int top = HandlerIndex(found);
    const XIOErrorHandler back = top >= 0 ? m_places[static_cast<std::size_t>(top)].next : found;
    m_places[handler].next = back;
    XSetIOErrorHandler(back);
    if (top >= 0) m_places[static_cast<std::size_t>(top)].inChain = false;
  }

  std::mutex m_lock;
  std::vector<CHfcX11ErrorTrap*> m_traps;
  int m_quietLosses = 0;
  std::array<SPlace, kHandlers> m_places{};
};

namespace {

void StayAfterIOError(Display*, void*) {}

}  // namespace

CHfcX11ErrorTrap::CHfcX11ErrorTrap(Display* display) : m_display(display) {
  CHfcX11ErrorChain::Get().Add(this);
  // Ahead of any request of the display's; the hooks go with it when it is closed.
  for (int code = 1; code <= LastExtensionError; ++code) XESetWireToError(display, code, &CHfcX11ErrorChain::TrapError);
}

CHfcX11ErrorTrap::~CHfcX11ErrorTrap() { CHfcX11ErrorChain::Get().Remove(this); }

void CHfcX11ErrorTrap::LeaveLossToHost() {
  XSetIOErrorExitHandler(m_display, StayAfterIOError, nullptr);
  CHfcX11ErrorChain::Get().LeaveLossToHost(this);
}
