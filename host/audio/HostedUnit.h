#pragma once
// What the render path and the engine need of the hosted unit: initialise and uninitialise, its
// maximum frames per render, its output format, its input callback and the render itself. The
// component layer's unit is adapted to it; tests hand in a fake.

#include "platform/audio/AudioSystem.h"

#include <cstdint>

// Device I/O thread, from inside Render: fills data (the unit's two input buffers) for frames.
using HostedInputProc = AudioStatus (*)(void* refcon, std::uint32_t frames, AudioBufferList* data);

class IHostedUnit {
public:
  virtual ~IHostedUnit() = default;
  // Main thread.
  virtual AudioStatus Initialize() = 0;
  virtual AudioStatus Uninitialize() = 0;
  virtual AudioStatus GetMaximumFrames(std::uint32_t* frames) = 0;
  virtual AudioStatus SetMaximumFrames(std::uint32_t frames) = 0;
  virtual AudioStatus SetOutputFormat(const AudioStreamBasicDescription& format) = 0;
  virtual AudioStatus SetInputCallback(HostedInputProc proc, void* refcon) = 0;
  // Device I/O thread. Renders frames into output (two non-interleaved float buffers).
  virtual AudioStatus Render(std::uint64_t timeStamp, std::uint32_t frames, AudioBufferList* output) = 0;
};
