#pragma once
// Hosts follow a restore (a project's, a preset's) with a program change to the program the restore selected: their
// answer to it, which would load the stored sound over the restore's unwritten edit of it. That echo is the host's
// first program change after its restore call returned, made before a person could have picked one (within
// kEchoWithin on the host's calls), to the sound the restore selected, in its mode, with no command of the user's run
// between. Whatever else comes between leaves it an echo: an edit (the host's automation, a knob turned on the
// synthesizer) would be replaced by the stored sound as well, and what the plug-in writes itself (the connection's end,
// a restore's send) is no choice of anybody's. Nor is the time the host spends setting the instance up after its
// restore (switching it on, which on a busy machine may take longer than the bound): the bound counts from the return
// of the host's last such call, and not at all while one is inside. A later program change, or one past the bound, is
// a pick: it is applied.

#include "plugin/Z62VstParts.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

class CRestoreEcho {
public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // Longer than a host takes to answer its own restore, shorter than a person takes to pick a program after it.
  static constexpr std::chrono::milliseconds kEchoWithin{2000};

  CRestoreEcho();

  // The host's thread (any of them), one of its dispatcher calls from its entry to its return, while the call is
  // inside the instance: it ends before the call leaves, as a close may delete the instance once it has left. Times
  // the echo by the calls that tell it (a program change arriving, a restore returning, kept for later or run, and
  // the host's set-up of the instance); the others pass it by.
  class CHostCall {
  public:
    CHostCall(CRestoreEcho& echo, int32_t opcode);
    ~CHostCall();
    CHostCall(const CHostCall&) = delete;
    CHostCall& operator=(const CHostCall&) = delete;

  private:
    CRestoreEcho* const m_echo;  // null for a call that does not time the echo
    const int32_t m_opcode;
  };

  // Message thread. A restore ran and selected sound in mode, with userCommands of the user's commands run so far.
  void Arm(int mode, SZ62VstSound sound, std::uint64_t userCommands);
  // Message thread, as a program change runs: whether it is the echo of the restore that ran last, the program it
  // selected, now current as then, in the same mode, with no command of the user's since. Ends the watch either way.
  bool Take(int32_t program, int mode, SZ62VstSound current, std::uint64_t userCommands);

  // Tests: the clock the host's calls are timed by (the steady clock when none). Set on the host's thread before its
  // first restore.
  void SetClock(Clock clock);

private:
  // The host's set-up of the instance, which it makes on its own after a restore as it loads a project: switching it
  // on or off, its rate, block size and processing. Never what it repeats while nothing happens (reads, the editor's
  // idle, the audio thread's events), which would keep the bound from ever passing.
  static bool SetsUp(int32_t opcode);
  static bool TimesTheEcho(int32_t opcode);
  void RestoreAnswered();
  void ProgramChangeArrives();
  void SetUpReturns();
  std::int64_t Now() const;

  Clock m_clock;
  // The host's calls: when its last restore returned, or a set-up call after it (the later), the program changes that
  // arrived since the restore, whether the first of them came within the bound, and the set-up calls inside now.
  std::atomic<std::int64_t> m_boundFrom;
  std::atomic<std::uint32_t> m_changesSinceRestore{0};
  std::atomic<bool> m_firstChangeInTime{false};
  std::atomic<int> m_setUpsInside{0};
  // Message thread: the restore's selection until the next program change runs.
  struct SArmed {
    bool armed = false;
    int mode = 0;
    SZ62VstSound sound{};
    std::uint64_t userCommands = 0;
  };
  SArmed m_armed;
};
