#pragma once
// One open instance of a loaded component, as the standalone host drives it: initialise, the
// properties, render on the audio thread, MIDI events from any thread and the view.
//
// MIDI events are queued without locks and handed, sorted by offset, to the next render; the
// offset is a frame inside that render (the caller clamps it to the buffer).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/component/ComponentFinder.h"
#include "platform/component/MidiEventQueue.h"

class CComponentUnit {
public:
  static constexpr std::size_t kMidiQueueSize = 1024;
  static constexpr std::size_t kMaxEventsPerRender = 1024;

  // Opens an instance; Ok() tells whether it worked.
  explicit CComponentUnit(std::shared_ptr<CComponentLibrary> library);
  ~CComponentUnit();
  CComponentUnit(const CComponentUnit&) = delete;
  CComponentUnit& operator=(const CComponentUnit&) = delete;

  bool Ok() const { return m_instance != nullptr; }
  const std::string& Path() const { return m_library->Path(); }

  std::int32_t Initialize();
  std::int32_t Uninitialize();
  std::int32_t SetProperty(std::uint32_t id, const void* data, std::uint32_t size);
  std::int32_t GetProperty(std::uint32_t id, void* data, std::uint32_t* size);

  // Any thread. Queues one short message for the next render; false when the queue is full.
  bool MIDIEvent(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::uint32_t offset);
  // Audio thread: hands the queued events and renders frames into the channels.
  std::int32_t Render(std::uint32_t frames, float* const* outputs, std::uint32_t channelCount);

  // Main thread.
  std::int32_t OpenView(std::uint64_t parentWindow, std::int32_t* width, std::int32_t* height);
  void CloseView();

private:
  std::shared_ptr<CComponentLibrary> m_library;
  const J7ComponentFunctions& m_functions;
  void* m_instance = nullptr;
  CMidiEventQueue<kMidiQueueSize> m_midi;
  std::vector<J7ComponentMidiEvent> m_renderEvents;  // audio thread; reserved up front
};
