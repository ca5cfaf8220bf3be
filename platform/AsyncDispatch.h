#pragma once
// The main-thread dispatcher: hands events {handler, id, parameter} from any thread to
// handlers on the thread that created the dispatcher, and runs periodic timers for them there.
// Event and timer ids are private to each handler.

class IAsyncDispatchHandler {
public:
  virtual ~IAsyncDispatchHandler() = default;
  // Owner thread of the dispatcher.
  virtual void OnAsyncTimer(long timerId) = 0;
  // Owner thread of the dispatcher.
  virtual void OnAsyncEvent(long eventId, long param) = 0;
};

class IAsyncDispatch {
public:
  // Owner thread. Queued events are dropped uncalled; the dispatcher's timers stop, and
  // wake-ups it had posted become harmless.
  virtual ~IAsyncDispatch() = default;

  // Owner thread. The lowest free id from 128 to 1151, usable again as soon as it is
  // destroyed; false (nothing written) when all 1,024 are in use. The timer is stopped
  // until SetTimerPeriod gives it a period.
  virtual bool CreateTimer(IAsyncDispatchHandler* handler, long* timerId) = 0;
  // Owner thread. A period above 0 (re)starts the timer: first tick one period from now,
  // then every period. 0 or less stops it. False for an unknown id.
  virtual bool SetTimerPeriod(long timerId, long periodMs) = 0;
  // Owner thread. False for an unknown id.
  virtual bool DestroyTimer(long timerId) = 0;

  // Any thread. On the owner thread without force the handler runs at once, inline;
  // otherwise the event is queued and runs from the owner thread's run loop, in order.
  virtual void NotifyEvent(IAsyncDispatchHandler* handler, long eventId, long param, bool forcePost) = 0;
};

// Main thread: the calling thread must own a RunLoop (RunLoop::Current), which must outlive
// the dispatcher. Null when there is none. The caller owns the result.
IAsyncDispatch* AsyncDispatchCreate();
