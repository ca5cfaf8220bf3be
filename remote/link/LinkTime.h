#pragma once
// Time of the link: the microsecond clock that stamps and schedules MIDI, and the one pause that every fixed sleep
// of the link goes through. Tests replace the clock and record or shorten the pauses.

#include <cstdint>

namespace Z6200 {

class CMIDIOut;

class ILinkClock {
public:
  virtual ~ILinkClock() = default;
  // Any thread.
  virtual std::uint64_t Microseconds() = 0;
};

class ILinkPauseHook {
public:
  virtual ~ILinkPauseHook() = default;
  // Told every pause the link asks for; returns how long to really sleep. Any thread.
  virtual unsigned OnLinkPause(unsigned requestedMs) = 0;
};

// Any thread. The installed clock, else a monotonic system clock.
std::uint64_t LinkMicroseconds();
// The millisecond count of the clock, modulo 2^32: compare by unsigned differences.
std::uint32_t LinkMilliseconds();
// The current time cut to a whole millisecond, in microseconds: the stamp of a short message sent at once.
std::int64_t LinkNowStamp();

// Any thread. Sleeps ms (or what the hook says), then waits (bounded) until the timed output has sent what falls due
// within ms, so that a short message queued before the pause is never overtaken by what the caller sends next.
// Null: no output.
void LinkPause(unsigned ms, CMIDIOut* output);
// The duration the pause hook gives a fixed wait of ms that the caller performs itself (a modal wait). Any thread.
// Without a hook, the percentage in kLinkPauseVariable (read once, 0 to 100, default 100) scales every pause: a
// simulated synthesizer needs none of the time the instrument takes, and a receive-all of it is then quick.
unsigned LinkPauseDuration(unsigned ms);
inline constexpr const char* kLinkPauseVariable = "J7_LINK_PAUSE_PERCENT";
// The percentage a value of that variable gives: a whole number 0 to 100, else (unset or malformed) 100.
unsigned LinkPausePercent(const char* value);

// Test seams; each returns the previous value. The object must outlive its installation. Any thread.
ILinkClock* SetLinkClock(ILinkClock* clock);
ILinkPauseHook* SetLinkPauseHook(ILinkPauseHook* hook);

}  // namespace Z6200
