// A component for the host's tests: passes its input through and records the MIDI events each
// render was given and the plug-in calls made through the host interface.

#include <cstring>
#include <vector>

#include "platform/component/ComponentInterface.h"
#include "platform/component/HostInterface.h"
#include "tests/host/TestComponent.h"

namespace {

// State of one opened component. It is also the recorder, so the pointer handed to the host and
// the one the component functions receive lead to the same object.
struct Instance final : CTestPlugIn {
  std::vector<J7ComponentMidiEvent> midi;
  J7ComponentRenderCallback input{};
  float inputBuffer[2][4096] = {};
};

// The pointer must have started as an Instance*, as the create function returns it; the cast back
// is valid for that type only.
Instance* Of(void* p) { return static_cast<Instance*>(p); }

const J7ComponentFunctions kFunctions = {
    J7_COMPONENT_VERSION,
    {'aumf', kTestComponentSubtype, 'VELD'},
    []() -> void* { return new Instance; },
    [](void* p) { delete Of(p); },
    [](void*) { return std::int32_t(0); },
    [](void*) { return std::int32_t(0); },
    [](void* p, std::uint32_t id, const void* data, std::uint32_t size) -> std::int32_t {
      // The data is a pointer to the hand-over block, not the block itself, hence the size of a
      // pointer. The host's side is read from the block and the plug-in's side written into it.
      if (id == kJ7PropertyHostInterface && size == sizeof(void*)) {
        VintroHandOver* block = nullptr;
        std::memcpy(&block, data, sizeof block);
        Of(p)->host = block->host;
        block->reply = Of(p);
        return 0;
      }
      if (id == kJ7PropertyRenderCallback && size == sizeof(J7ComponentRenderCallback)) {
        std::memcpy(&Of(p)->input, data, size);
        return 0;
      }
      // These are accepted without being used; any other property is refused.
      return id == kJ7PropertyHostCallbacks || id == kJ7PropertyMaximumFrames || id == kJ7PropertyStreamFormat
                 ? 0
                 : kJ7ComponentInvalidProperty;
    },
    [](void* p, std::uint32_t id, void* data, std::uint32_t* size) -> std::int32_t {
      Instance& self = *Of(p);
      if (id == kTestPropertyMidi) {  // takes the recorded events
        const std::uint32_t bytes = std::uint32_t(self.midi.size() * sizeof(J7ComponentMidiEvent));
        // With too little room nothing is copied or cleared, so the caller can ask again with a
        // larger buffer and lose no events.
        if (*size < bytes) return kJ7ComponentInvalidParameter;
        std::memcpy(data, self.midi.data(), bytes);
        *size = bytes;
        self.midi.clear();
        return 0;
      }
      if (id == kTestPropertyCalls && *size >= 2 * sizeof(std::int32_t)) {
        const std::int32_t calls[2] = {self.ChannelQuestions(), self.Connected()};
        std::memcpy(data, calls, sizeof calls);
        return 0;
      }
      return kJ7ComponentInvalidProperty;
    },
    [](void* p, const J7ComponentMidiEvent* events, std::uint32_t count, std::uint32_t frames, float* const* outputs,
       std::uint32_t channels) -> std::int32_t {
      Instance& self = *Of(p);
      // Events are added to those of earlier renders until the property is read.
      self.midi.insert(self.midi.end(), events, events + count);
      float* inputs[2] = {self.inputBuffer[0], self.inputBuffer[1]};
      // The buffers hold 4096 frames per channel, so the input is not asked for more. If no
      // callback was ever set they keep their initial zeros and the output is silence.
      if (self.input.proc && frames <= 4096) self.input.proc(self.input.refCon, frames, inputs, 2);
      // At most two channels are written; further outputs stay untouched.
      for (std::uint32_t c = 0; c < channels && c < 2; ++c) std::memcpy(outputs[c], inputs[c], frames * sizeof(float));
      return 0;
    },
    nullptr,
    nullptr,
};

}  // namespace

// C linkage keeps the name unmangled and default visibility exports it, so the entry can be looked
// up by name in the loaded library. The table is static and must not be freed.
extern "C" __attribute__((visibility("default"))) const J7ComponentFunctions* J7ComponentEntry() { return &kFunctions; }
