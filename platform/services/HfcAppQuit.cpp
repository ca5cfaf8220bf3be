#include "platform/services/HfcAppQuit.h"

#include <mutex>

namespace {

std::mutex g_lock;
std::function<void()> g_handler;  // guarded by g_lock

}  // namespace

void HfcSetAppQuitHandler(std::function<void()> handler) {
  std::lock_guard lock(g_lock);
  g_handler = std::move(handler);
}

bool HfcRequestAppQuit() {
  std::function<void()> handler;
  {
    std::lock_guard lock(g_lock);
    handler = g_handler;
  }
  // Called unlocked: the handler may reach back into whoever set it.
  if (!handler) return false;
  handler();
  return true;
}
