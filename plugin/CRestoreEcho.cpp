#include "plugin/CRestoreEcho.h"

#include <limits>
#include <utility>

CRestoreEcho::CRestoreEcho() : m_restoreAnsweredAt(std::numeric_limits<std::int64_t>::min()) {}

std::int64_t CRestoreEcho::Now() const {
  const auto now = m_clock ? m_clock() : std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
}

void CRestoreEcho::RestoreAnswered() {
  m_firstChangeInTime.store(false);
  m_changesSinceRestore.store(0);
  m_restoreAnsweredAt.store(Now());
}

void CRestoreEcho::ProgramChangeArrives() {
  if (m_changesSinceRestore.fetch_add(1) != 0) return;
  const std::int64_t answeredAt = m_restoreAnsweredAt.load();
  // No restore returned yet: nothing to answer.
  if (answeredAt == std::numeric_limits<std::int64_t>::min()) return;
  const std::int64_t within = std::chrono::duration_cast<std::chrono::nanoseconds>(kEchoWithin).count();
  m_firstChangeInTime.store(Now() - answeredAt <= within);
}

void CRestoreEcho::Arm(int mode, SZ62VstSound sound, std::uint64_t userCommands) {
  m_armed = {true, mode, sound, userCommands};
}

bool CRestoreEcho::Take(int32_t program, int mode, SZ62VstSound current, std::uint64_t userCommands) {
  const SArmed armed = std::exchange(m_armed, SArmed{});
  return armed.armed && m_firstChangeInTime.load() && program == armed.sound.number && mode == armed.mode &&
         current.bank == armed.sound.bank && current.number == armed.sound.number && userCommands == armed.userCommands;
}

void CRestoreEcho::SetClock(Clock clock) { m_clock = std::move(clock); }
