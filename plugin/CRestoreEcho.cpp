/*
 * Decides whether a host's program change merely answers its last restore. CHostCall brackets a
 * dispatcher call: a program change is timed on entry, a restore and a set-up call on return,
 * through atomics that calls on several host threads may share. Arm later records what the restore
 * selected, and Take joins that record with the timing verdict when the program change runs.
 */
#include "plugin/CRestoreEcho.h"

#include "plugin/VstInterface.h"

#include <limits>
#include <utility>

namespace {
// No restore returned yet: there is nothing to answer.
constexpr std::int64_t kNoRestore = std::numeric_limits<std::int64_t>::min();
}  // namespace

CRestoreEcho::CRestoreEcho() : m_boundFrom(kNoRestore) {}

bool CRestoreEcho::SetsUp(int32_t opcode) {
  switch (opcode) {
    case effMainsChanged:
    case effSetSampleRate:
    case effSetBlockSize:
    case effSetBlockSizeAndSampleRate:
    case effSetSpeakerArrangement:
    case effSetProcessPrecision:
    case effStartProcess:
    case effStopProcess: return true;
    default: return false;
  }
}

bool CRestoreEcho::TimesTheEcho(int32_t opcode) {
  // Must include every SetsUp opcode: the constructor counts those calls in, and the destructor
  // counts them out only when m_echo is set.
  return opcode == effSetProgram || opcode == effSetChunk || SetsUp(opcode);
}

CRestoreEcho::CHostCall::CHostCall(CRestoreEcho& echo, int32_t opcode)
    : m_echo(TimesTheEcho(opcode) ? &echo : nullptr), m_opcode(opcode) {
  if (opcode == effSetProgram) echo.ProgramChangeArrives();
  if (SetsUp(opcode)) ++echo.m_setUpsInside;
}

CRestoreEcho::CHostCall::~CHostCall() {
  if (!m_echo) return;
  if (m_opcode == effSetChunk) m_echo->RestoreAnswered();
  if (SetsUp(m_opcode)) m_echo->SetUpReturns();
}

std::int64_t CRestoreEcho::Now() const {
  const auto now = m_clock ? m_clock() : std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
}

void CRestoreEcho::RestoreAnswered() {
  m_firstChangeInTime.store(false);
  m_changesSinceRestore.store(0);
  m_boundFrom.store(Now());
}

void CRestoreEcho::SetUpReturns() {
  // Once a change has come after the restore, its time is taken: nothing to move.
  if (m_changesSinceRestore.load() == 0) {
    std::int64_t from = m_boundFrom.load();
    if (from != kNoRestore) {
      const std::int64_t now = Now();
      // A failed exchange reloads from, so the bound only moves forward and a later time stored by
      // another thread stands.
      while (from != kNoRestore && from < now && !m_boundFrom.compare_exchange_weak(from, now)) {
      }
    }
  }
  // After the bound has moved: a change that finds no set-up inside finds the bound from its return.
  --m_setUpsInside;
}

void CRestoreEcho::ProgramChangeArrives() {
  if (m_changesSinceRestore.fetch_add(1) != 0) return;
  const std::int64_t from = m_boundFrom.load();
  // Tested before the subtraction below, which would overflow on the sentinel.
  if (from == kNoRestore) return;
  const std::int64_t within = std::chrono::duration_cast<std::chrono::nanoseconds>(kEchoWithin).count();
  // With a restore back at 0 ms and a set-up back at 3000 ms, a change at 4500 ms is 1500 ms late
  // and counts as in time.
  m_firstChangeInTime.store(m_setUpsInside.load() > 0 || Now() - from <= within);
}

void CRestoreEcho::Arm(int mode, SZ62VstSound sound, std::uint64_t userCommands) {
  m_armed = {true, mode, sound, userCommands};
}

bool CRestoreEcho::Take(int32_t program, int mode, SZ62VstSound current, std::uint64_t userCommands) {
  // Emptied before the comparison, so a mismatch also disarms.
  const SArmed armed = std::exchange(m_armed, SArmed{});
  return armed.armed && m_firstChangeInTime.load() && program == armed.sound.number && mode == armed.mode &&
         current.bank == armed.sound.bank && current.number == armed.sound.number && userCommands == armed.userCommands;
}

void CRestoreEcho::SetClock(Clock clock) { m_clock = std::move(clock); }
