#pragma once
// The hosted unit as the render path sees it, over an open component instance: the properties
// become the component's, its input callback hands the unit's channels over as a two-buffer
// list, and a render renders the list's two buffers.

#include "host/audio/HostedUnit.h"
#include "platform/component/ComponentUnit.h"

class CComponentUnitAdapter : public IHostedUnit {
public:
  explicit CComponentUnitAdapter(CComponentUnit& unit) : m_unit(unit) {}

  AudioStatus Initialize() override { return m_unit.Initialize(); }
  AudioStatus Uninitialize() override { return m_unit.Uninitialize(); }
  AudioStatus GetMaximumFrames(std::uint32_t* frames) override;
  AudioStatus SetMaximumFrames(std::uint32_t frames) override;
  AudioStatus SetOutputFormat(const AudioStreamBasicDescription& format) override;
  AudioStatus SetInputCallback(HostedInputProc proc, void* refcon) override;
  AudioStatus Render(std::uint64_t timeStamp, std::uint32_t frames, AudioBufferList* output) override;

private:
  // Device I/O thread, called by the component during a render.
  static std::int32_t PullInput(void* adapter, std::uint32_t frames, float* const* channels,
                                std::uint32_t channelCount);

  CComponentUnit& m_unit;
  std::uint32_t m_maximumFrames = 0;
  HostedInputProc m_proc = nullptr;
  void* m_refcon = nullptr;
};
