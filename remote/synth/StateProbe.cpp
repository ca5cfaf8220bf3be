/*
 * Gathers the answers to a series of requests, handing them from the reading thread to the asking
 * one under a single lock. The asking side calls Begin, then Arm and Disarm around each request,
 * and TakeAnswers last. Take stores a dump only while its part is armed.
 */
#include "remote/synth/StateProbe.h"

#include <utility>

namespace Z6200 {

void CStateProbe::Begin() {
  std::lock_guard lock(m_lock);
  m_armed.reset();
  m_answers = {};
}

void CStateProbe::Arm(EPart part) {
  std::lock_guard lock(m_lock);
  m_armed = part;
}

void CStateProbe::Disarm() {
  std::lock_guard lock(m_lock);
  m_armed.reset();
}

SStateAnswers CStateProbe::TakeAnswers() {
  std::lock_guard lock(m_lock);
  m_armed.reset();
  return std::exchange(m_answers, {});
}

bool CStateProbe::Take(EPart part, bool awaited, const void* data, unsigned length) {
  std::lock_guard lock(m_lock);
  // An empty m_armed equals no part, so a dump arriving after Disarm is refused here too.
  if (!awaited || m_armed != part) return false;
  // One answer a request: a second dump of the kind before the request returns is the instrument's.
  m_armed.reset();
  std::vector<std::uint8_t>& to = part == kProgram       ? m_answers.program
                                  : part == kCombination ? m_answers.combination
                                  : part == kSongTimbre  ? m_answers.songTimbre
                                                         : m_answers.global;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // Null data still uses up the request and returns true, leaving that answer empty.
  if (bytes != nullptr) to.assign(bytes, bytes + length);
  return true;
}

void CStateProbe::TakeMode(int mode) {
  std::lock_guard lock(m_lock);
  m_answers.mode = mode;
}

}  // namespace Z6200
