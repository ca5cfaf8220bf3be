// What the host reads of the instance besides its chunks, kept for the calls a transfer or a question holds: a host
// asking for its program, a name or a parameter's text then is answered at once from what the instance last told.

#include "plugin/Z62Vst.h"

#include <array>
#include <cstring>
#include <string>
#include <utility>

bool Z62Vst::ReadsHostView(int32_t opcode) {
  switch (opcode) {
    case effGetProgram:
    case effGetProgramName:
    case effGetProgramNameIndexed:
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName: return true;
    default: return false;
  }
}

void Z62Vst::RefreshHostView() {
  SHostView view;
  char text[kHostTextSize];
  view.program = getProgram();
  for (int32_t index = 0; index < kNumPrograms; ++index) {
    text[0] = 0;
    if (getProgramNameIndexed(0, index, text)) view.programNames[std::size_t(index)] = text;
  }
  for (int32_t index = 0; index < kNumParams; ++index) {
    const auto i = std::size_t(index);
    text[0] = 0;
    getParameterName(index, text);
    view.paramNames[i] = text;
    text[0] = 0;
    getParameterLabel(index, text);
    view.paramLabels[i] = text;
    text[0] = 0;
    getParameterDisplay(index, text);
    view.paramDisplays[i] = text;
  }
  std::lock_guard guard(m_hostViewLock);
  // A program change or restore the host gave is still kept: the host reads its program until it has run.
  if (m_keptProgramChanges > 0) view.program = m_hostView.program;
  m_hostView = std::move(view);
}

void Z62Vst::NoteHostViewAnswer(int32_t opcode, int32_t index, intptr_t result, const char* text) {
  std::lock_guard guard(m_hostViewLock);
  if (opcode != effGetProgram && text == nullptr) return;
  if (opcode == effGetProgram) {
    m_hostView.program = int32_t(result);
    return;
  }
  if (opcode == effGetProgramNameIndexed) {
    if (index >= 0 && index < kNumPrograms)
      m_hostView.programNames[std::size_t(index)] = result != 0 ? std::optional<std::string>(text) : std::nullopt;
    return;
  }
  if (index < 0 || index >= kNumParams) return;
  const auto i = std::size_t(index);
  if (opcode == effGetParamName) m_hostView.paramNames[i] = text;
  if (opcode == effGetParamLabel) m_hostView.paramLabels[i] = text;
  if (opcode == effGetParamDisplay) m_hostView.paramDisplays[i] = text;
}

intptr_t Z62Vst::AnswerFromHostView(int32_t opcode, int32_t index, void* ptr) {
  char* text = static_cast<char*>(ptr);
  const auto put = [text](const std::string& answer) {
    if (text) std::memcpy(text, answer.c_str(), answer.size() + 1);
  };
  std::lock_guard guard(m_hostViewLock);
  if (opcode == effGetProgram) return m_hostView.program;
  if (opcode == effGetProgramName) index = m_hostView.program;
  if (opcode == effGetProgramName || opcode == effGetProgramNameIndexed) {
    if (index < 0 || index >= kNumPrograms || !m_hostView.programNames[std::size_t(index)]) return 0;
    put(*m_hostView.programNames[std::size_t(index)]);
    return opcode == effGetProgramNameIndexed ? 1 : 0;
  }
  if (index < 0 || index >= kNumParams) return 0;
  const auto i = std::size_t(index);
  // Only what the host read while its restore runs on is judged at the restore's end: a text read before (during the
  // connection, an edit) is no answer the restore made stale, and telling it would mark a host's project modified.
  if (m_keptWritesRunning.load() > 0) m_paramTextsAnswered |= 1u << index;
  if (opcode == effGetParamName) put(m_hostView.paramNames[i]);
  if (opcode == effGetParamLabel) put(m_hostView.paramLabels[i]);
  if (opcode == effGetParamDisplay) put(m_hostView.paramDisplays[i]);
  return 0;
}

void Z62Vst::NoteProgramChangeKept(intptr_t program) {
  std::lock_guard guard(m_hostViewLock);
  ++m_keptProgramChanges;
  if (program >= 0 && program < kNumPrograms) m_hostView.program = int32_t(program);
}

void Z62Vst::ForgetKeptProgramChange() {
  std::lock_guard guard(m_hostViewLock);
  if (m_keptProgramChanges > 0) --m_keptProgramChanges;
}

bool Z62Vst::ProgramChangeKept() {
  std::lock_guard guard(m_hostViewLock);
  return m_keptProgramChanges > 0;
}

void Z62Vst::NoteProgramChangeRan(bool kept) {
  const int32_t program = getProgram();
  std::lock_guard guard(m_hostViewLock);
  if (kept && m_keptProgramChanges > 0) --m_keptProgramChanges;
  if (m_keptProgramChanges == 0) m_hostView.program = program;
}

void Z62Vst::TellParamTextsChanged() {
  std::uint32_t answered = 0;
  std::array<std::string, kNumParams> names, labels, displays;
  {
    std::lock_guard guard(m_hostViewLock);
    answered = std::exchange(m_paramTextsAnswered, 0);
    if (answered == 0) return;
    names = m_hostView.paramNames;
    labels = m_hostView.paramLabels;
    displays = m_hostView.paramDisplays;
  }
  bool changed = false;
  char text[kHostTextSize];
  const auto differs = [&](void (Z62Vst::*read)(int32_t, char*), int32_t index, const std::string& answer) {
    text[0] = 0;
    (this->*read)(index, text);
    return answer != text;
  };
  for (int32_t index = 0; index < kNumParams && !changed; ++index) {
    const auto i = std::size_t(index);
    if ((answered & (1u << index)) == 0) continue;
    changed = differs(&Z62Vst::getParameterName, index, names[i]) ||
              differs(&Z62Vst::getParameterLabel, index, labels[i]) ||
              differs(&Z62Vst::getParameterDisplay, index, displays[i]);
  }
  // From a pass of its own, as every notice: the host may call back in it.
  if (changed && m_messageThread)
    m_messageThread->Post([this] {
      if (!m_closing.load()) updateDisplay();
    });
}
