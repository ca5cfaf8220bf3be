#include "remote/link/LinkTime.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "remote/link/CMIDIOut.h"

namespace Z6200 {

namespace {

std::atomic<ILinkClock*> g_clock{nullptr};
std::atomic<ILinkPauseHook*> g_pauseHook{nullptr};

// Longer than any due message can take to leave; a frozen test clock must not hang the caller.
constexpr unsigned kDrainTimeoutMs = 2000;

}  // namespace

std::uint64_t LinkMicroseconds() {
  if (ILinkClock* clock = g_clock.load(std::memory_order_acquire)) return clock->Microseconds();
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

std::uint32_t LinkMilliseconds() { return static_cast<std::uint32_t>(LinkMicroseconds() / 1000); }

std::int64_t LinkNowStamp() { return static_cast<std::int64_t>(LinkMicroseconds() / 1000 * 1000); }

unsigned LinkPausePercent(const char* value) {
  if (value == nullptr || *value == '\0') return 100;
  char* end = nullptr;
  const long percent = std::strtol(value, &end, 10);
  return *end == '\0' && percent >= 0 && percent <= 100 ? unsigned(percent) : 100;
}

unsigned LinkPauseDuration(unsigned ms) {
  if (ILinkPauseHook* hook = g_pauseHook.load(std::memory_order_acquire)) return hook->OnLinkPause(ms);
  static const unsigned percent = LinkPausePercent(std::getenv(kLinkPauseVariable));
  return unsigned(std::uint64_t{ms} * percent / 100);
}

void LinkPause(unsigned ms, CMIDIOut* output) {
  // What falls due within the pause as asked leaves before the caller goes on, even when a test shortened it.
  const std::uint64_t end = LinkMicroseconds() + std::uint64_t{ms} * 1000;
  ms = LinkPauseDuration(ms);
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  if (output) output->DrainDue(end, kDrainTimeoutMs);
}

ILinkClock* SetLinkClock(ILinkClock* clock) { return g_clock.exchange(clock, std::memory_order_acq_rel); }

ILinkPauseHook* SetLinkPauseHook(ILinkPauseHook* hook) { return g_pauseHook.exchange(hook, std::memory_order_acq_rel); }

}  // namespace Z6200
