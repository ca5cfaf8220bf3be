#include "gui/window/HfcOwnWindowSystem.h"

#include <chrono>
#include <mutex>

#include "gui/window/HfcWindowSystemBase.h"
#include "gui/window/HfcWindowSystemX11.h"
#include "platform/MessageThread.h"
#include "platform/RunLoop.h"

namespace {

// One system per message thread: each plug-in instance's windows run on its own thread, with its own loop.
thread_local IHfcWindowSystem* g_owned = nullptr;
thread_local int g_users[2] = {0, 0};  // by EHfcWindowSystemUse
thread_local bool g_onlyForProgress = false;
thread_local RunLoop* g_releaseLoop = nullptr;
thread_local RunLoop::TimerId g_releaseTimer = 0;
thread_local int g_keeps = 0;
// The threads whose system stands only for progress windows; the hold of host calls in nested runs is the process's.
std::mutex g_progressLock;
int g_threadsOnlyForProgress = 0;
constexpr int kReleaseRetryMs = 100;

int& Users(EHfcWindowSystemUse use) { return g_users[use == EHfcWindowSystemUse::kEditor ? 0 : 1]; }

void NoteUsers() {
  const bool only = g_owned && HfcGetWindowSystem() == g_owned && Users(EHfcWindowSystemUse::kEditor) == 0 &&
                    Users(EHfcWindowSystemUse::kProgress) > 0;
  if (only == g_onlyForProgress) return;
  g_onlyForProgress = only;
  std::lock_guard lock(g_progressLock);
  g_threadsOnlyForProgress += only ? 1 : -1;
  // The window's loop runs nested; a host's call run there would start a transfer of its own inside this one, or
  // read a half-received image. It waits for the transfer's end, as it does without a window.
  CMessageThread::HoldHostCallsInNestedRuns(g_threadsOnlyForProgress > 0);
}

void StopReleaseTimer() {
  if (g_releaseTimer && g_releaseLoop) g_releaseLoop->RemoveTimer(g_releaseTimer);
  g_releaseTimer = 0;
  g_releaseLoop = nullptr;
}

size_t WindowsOn(IHfcWindowSystem* system) {
  auto* base = dynamic_cast<CHfcWindowSystemBase*>(system);
  return base ? base->GetWindowCount() : 0;
}

// An X11 system whose connection the server has not ended: the one worth keeping for the next window.
bool LiveConnection(IHfcWindowSystem* system) {
  auto* x11 = dynamic_cast<CHfcX11WindowSystem*>(system);
  return x11 && !x11->ConnectionGone();
}

IHfcWindowSystem* Make(EHfcWindowSystemUse use, RunLoop* loop) {
  // A progress window is for a person at a display; without one, nothing is made and transfers run as they
  // always did without a window.
  IHfcWindowSystem* system =
      use == EHfcWindowSystemUse::kEditor ? HfcWindowSystemCreate(loop) : CHfcX11WindowSystem::Open(loop);
  // The display is ours, the process the host's.
  if (auto* x11 = dynamic_cast<CHfcX11WindowSystem*>(system)) x11->LeaveDisplayLossToHost();
  return system;
}

}  // namespace

bool CHfcOwnWindowSystemHold::Acquire(EHfcWindowSystemUse use) {
  if (m_holds) return true;
  if (!HfcGetWindowSystem()) {
    RunLoop* loop = RunLoop::Current();
    if (!loop) return false;
    // A system made before, kept or still waiting for its last window to go, is taken again rather than doubled; one
    // whose display has gone meanwhile, with no window left on it, makes way for a new one.
    if (g_owned && !LiveConnection(g_owned) && WindowsOn(g_owned) == 0) {
      StopReleaseTimer();
      delete g_owned;
      g_owned = nullptr;
    }
    if (g_owned)
      StopReleaseTimer();
    else
      g_owned = Make(use, loop);
    if (!g_owned) return false;
    HfcSetWindowSystem(g_owned);
  }
  m_use = use;
  m_holds = true;
  m_counted = HfcGetWindowSystem() == g_owned;
  if (m_counted) {
    ++Users(use);
    StopReleaseTimer();
  }
  NoteUsers();
  return true;
}

void CHfcOwnWindowSystemHold::Release() {
  if (!m_holds) return;
  m_holds = false;
  if (!m_counted) return;
  m_counted = false;
  --Users(m_use);
  NoteUsers();
  HfcReleaseUnusedOwnWindowSystem();
}

void HfcReleaseUnusedOwnWindowSystem() {
  if (!g_owned || Users(EHfcWindowSystemUse::kEditor) > 0 || Users(EHfcWindowSystemUse::kProgress) > 0) {
    StopReleaseTimer();
    return;
  }
  // A window still standing on the system would be left with its connection gone.
  if (WindowsOn(g_owned) > 0) {
    if (!g_releaseTimer && (g_releaseLoop = RunLoop::Current()))
      g_releaseTimer = g_releaseLoop->AddTimer(std::chrono::milliseconds(kReleaseRetryMs),
                                               [] { HfcReleaseUnusedOwnWindowSystem(); });
    return;
  }
  StopReleaseTimer();
  if (HfcGetWindowSystem() == g_owned) HfcSetWindowSystem(nullptr);
  if (g_keeps == 0 || !LiveConnection(g_owned)) {
    delete g_owned;
    g_owned = nullptr;
  }
  NoteUsers();
}

void HfcKeepOwnWindowSystem(bool keep) {
  if (keep) {
    ++g_keeps;
    return;
  }
  if (g_keeps > 0) --g_keeps;
  HfcReleaseUnusedOwnWindowSystem();
}

bool HfcOwnWindowSystemOnlyForProgress() { return g_onlyForProgress; }
