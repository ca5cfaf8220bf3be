/*
 * Wraps one component instance so that calls go through the library's function table, and answer a
 * failure status when open gave no instance. MIDI takes a longer path: MIDIEvent queues from any
 * thread, and Render drains the queue into a reused list, sorts it by offset and passes it on with
 * the audio request.
 */
#include "platform/component/ComponentUnit.h"

#include <algorithm>

CComponentUnit::CComponentUnit(std::shared_ptr<CComponentLibrary> library)
    : m_library(std::move(library)), m_functions(m_library->Functions()) {
  // Reserved here so that filling the list in Render never has to grow it on the audio thread.
  m_renderEvents.reserve(kMaxEventsPerRender);
  if (m_functions.open) m_instance = m_functions.open();
}

CComponentUnit::~CComponentUnit() {
  if (m_instance) m_functions.close(m_instance);
}

std::int32_t CComponentUnit::Initialize() {
  return m_instance ? m_functions.initialize(m_instance) : kJ7ComponentFailure;
}

std::int32_t CComponentUnit::Uninitialize() {
  return m_instance ? m_functions.uninitialize(m_instance) : kJ7ComponentFailure;
}

std::int32_t CComponentUnit::SetProperty(std::uint32_t id, const void* data, std::uint32_t size) {
  return m_instance ? m_functions.setProperty(m_instance, id, data, size) : kJ7ComponentFailure;
}

std::int32_t CComponentUnit::GetProperty(std::uint32_t id, void* data, std::uint32_t* size) {
  return m_instance ? m_functions.getProperty(m_instance, id, data, size) : kJ7ComponentFailure;
}

bool CComponentUnit::MIDIEvent(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::uint32_t offset) {
  return m_midi.Push(J7ComponentMidiEvent{offset, status, data1, data2, 0});
}

std::int32_t CComponentUnit::Render(std::uint32_t frames, float* const* outputs, std::uint32_t channelCount) {
  if (!m_instance) return kJ7ComponentFailure;
  m_renderEvents.clear();
  J7ComponentMidiEvent event;
  // The size is tested before Pop, so an event beyond the limit stays queued for the next render
  // instead of being taken and lost.
  while (m_renderEvents.size() < kMaxEventsPerRender && m_midi.Pop(&event)) {
    // An event past the end plays on the last frame: offset 300 in a render of 256 becomes 255.
    // With zero frames the subtraction would wrap, hence the first test.
    if (frames > 0 && event.offset >= frames) event.offset = frames - 1;
    m_renderEvents.push_back(event);
  }
  // Arrival order is kept among events of one offset.
  std::stable_sort(m_renderEvents.begin(), m_renderEvents.end(),
                   [](const J7ComponentMidiEvent& a, const J7ComponentMidiEvent& b) { return a.offset < b.offset; });
  return m_functions.render(m_instance, m_renderEvents.data(), static_cast<std::uint32_t>(m_renderEvents.size()),
                            frames, outputs, channelCount);
}

std::int32_t CComponentUnit::OpenView(std::uint64_t parentWindow, std::int32_t* width, std::int32_t* height) {
  return m_instance && m_functions.openView ? m_functions.openView(m_instance, parentWindow, width, height)
                                            : kJ7ComponentFailure;
}

void CComponentUnit::CloseView() {
  if (m_instance && m_functions.closeView) m_functions.closeView(m_instance);
}
