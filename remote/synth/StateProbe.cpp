#include "remote/synth/StateProbe.h"

#include <utility>

namespace Z6200 {

void CStateProbe::Arm() {
  std::lock_guard lock(m_lock);
  m_answers = {};
  m_armed = true;
}

SStateAnswers CStateProbe::Disarm() {
  std::lock_guard lock(m_lock);
  m_armed = false;
  return std::exchange(m_answers, {});
}

bool CStateProbe::Take(EPart part, const void* data, unsigned length) {
  std::lock_guard lock(m_lock);
  if (!m_armed) return false;
  std::vector<std::uint8_t>* to = part == kProgram       ? &m_answers.program
                                  : part == kCombination ? &m_answers.combination
                                  : part == kSongTimbre  ? &m_answers.songTimbre
                                                         : &m_answers.global;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (bytes != nullptr) to->assign(bytes, bytes + length);
  return true;
}

void CStateProbe::TakeMode(int mode) {
  std::lock_guard lock(m_lock);
  if (m_armed) m_answers.mode = mode;
}

}  // namespace Z6200
