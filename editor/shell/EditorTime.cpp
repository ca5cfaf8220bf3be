/*
 * Sends time reads and waits through one atomic clock pointer; while it is null, the system tick
 * and a real thread sleep are used.
 */
#include "editor/shell/EditorTime.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/HfcSystem.h"

namespace {
std::atomic<IEditorClock*> g_clock{nullptr};
}  // namespace

std::uint32_t EditorMilliseconds() {
  IEditorClock* clock = g_clock.load(std::memory_order_acquire);
  return clock ? clock->Milliseconds() : HfcGetSystemTimeMs();
}

void EditorSleep(unsigned ms) {
  if (IEditorClock* clock = g_clock.load(std::memory_order_acquire)) {
    clock->Sleep(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The release half of the exchange makes a clock's finished construction visible to threads that
// load the pointer with acquire.
IEditorClock* SetEditorClock(IEditorClock* clock) { return g_clock.exchange(clock, std::memory_order_acq_rel); }
