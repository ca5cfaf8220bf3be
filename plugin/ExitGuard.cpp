#include "plugin/ExitGuard.h"

#include "platform/PinnedSharedObject.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct SRegistry {
  std::mutex lock;  // held by the hook while it closes: a host's close waits
  std::vector<IExitClosable*> live;
};

// Never destroyed: the exit's other handlers run before and after the hook, in an order nobody controls here.
SRegistry& Registry() {
  static SRegistry* registry = new SRegistry;
  return *registry;
}

// One close on a thread of its own; shared with that thread, which may outlive the hook.
struct SClose {
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
};

void CloseAtExit() { ExitGuard::CloseAll(ExitGuard::kBound); }

}  // namespace

namespace ExitGuard {

void Enrol(IExitClosable& instance) {
  PinThisSharedObject();
  // Registered with this shared object: it runs at the exit, before the static data made so far is destroyed,
  // or at the object's unload when it could not be pinned.
  static const bool armed = std::atexit(&CloseAtExit) == 0;
  (void)armed;
  SRegistry& registry = Registry();
  std::lock_guard lock(registry.lock);
  registry.live.push_back(&instance);
}

void Withdraw(IExitClosable& instance) {
  SRegistry& registry = Registry();
  std::lock_guard lock(registry.lock);
  registry.live.erase(std::remove(registry.live.begin(), registry.live.end(), &instance), registry.live.end());
}

int CloseAll(std::chrono::milliseconds bound) {
  SRegistry& registry = Registry();
  std::lock_guard lock(registry.lock);
  std::vector<IExitClosable*> live;
  live.swap(registry.live);
  const auto deadline = std::chrono::steady_clock::now() + bound;
  std::vector<std::pair<std::shared_ptr<SClose>, std::thread>> closes;
  int left = 0;
  for (IExitClosable* instance : live) {
    // Its own message thread is exiting: nothing else can run its close, and nothing will return into it.
    if (instance->IsOwnThread()) {
      instance->CloseForExit();
      continue;
    }
    auto close = std::make_shared<SClose>();
    try {
      closes.emplace_back(close, std::thread([close, instance] {
                            instance->CloseForExit();
                            std::lock_guard held(close->lock);
                            close->done = true;
                            close->finished.notify_all();
                          }));
    } catch (...) {
      // No thread to be had: the instance is left running.
      ++left;
    }
  }
  for (auto& [close, thread] : closes) {
    std::unique_lock held(close->lock);
    if (close->finished.wait_until(held, deadline, [&close] { return close->done; })) {
      held.unlock();
      thread.join();
    } else {
      thread.detach();
      ++left;
    }
  }
  return left;
}

}  // namespace ExitGuard
