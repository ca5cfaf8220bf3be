#pragma once
// Time of the editor: the millisecond clock its idle measures with and its fixed waits on the GUI
// thread go through one seam, so tests can drive elapsed times and skip waits.

#include <cstdint>

class IEditorClock {
public:
  virtual ~IEditorClock() = default;
  // Any thread. Milliseconds, modulo 2^32: compare by unsigned differences.
  virtual std::uint32_t Milliseconds() = 0;
  // GUI thread. A fixed wait of ms.
  virtual void Sleep(unsigned ms) = 0;
};

// Any thread. The installed clock's, else the system's.
std::uint32_t EditorMilliseconds();
// GUI thread. Waits ms on the installed clock, else really.
void EditorSleep(unsigned ms);
// Test seam: returns the previous clock; null restores the system's. The clock must outlive its
// installation.
IEditorClock* SetEditorClock(IEditorClock* clock);
