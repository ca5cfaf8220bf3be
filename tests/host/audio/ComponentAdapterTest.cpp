// The render path over a component loaded through the component layer: the test component
// passes its input through, so the device's input pair comes back on its output pair.

#include "HostAudioFakes.h"
#include "host/audio/ComponentUnitAdapter.h"
#include "platform/component/ComponentFinder.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ComponentUnitAdapter, TheDevicesInputPairPassesThroughTheComponent) {
  auto library = FindComponent({'aumf', 'Test', 'VELD'}, "J7TestComponent.so", ComponentSearchPath());
  ASSERT_TRUE(library);
  CComponentUnit component(library);
  ASSERT_TRUE(component.Ok());
  CComponentUnitAdapter unit(component);

  RunLoop loop;
  CFakeHostClock clock;
  CSimulatedAudioSystem system;
  CDeviceProperties properties(system, clock);
  CFakeHooks hooks;
  CCpuLoadMeter meter(clock);
  CAudioEngine engine(properties, unit, meter, clock, loop, hooks);
  engine.setupGraph();
  SSimulatedAudioDevice desc;
  desc.inputBuffers = {4};
  desc.outputBuffers = {2};
  AudioDeviceID id = system.AddDevice(desc);
  system.SetGenerator(id, [](std::uint32_t channel, std::uint64_t) { return float(channel) / 8; });
  SAudioBinding binding;
  binding.device = id;
  system.GetPhysicalFormat(id, EAudioSide::Output, 0, &binding.format);
  binding.frames = 64;
  binding.inputStartingChannel = 2;
  bool failed = true, applied = false;
  engine.graphSetOutputDeviceAndStream(binding, &failed, &applied);
  ASSERT_TRUE(applied) << (hooks.alerts.empty() ? "" : hooks.alerts[0]);
  engine.startGraph();
  engine.RenderPath().ArmFade(true, 2.0f);  // silent once, then full gain
  system.Step(id, 64);
  system.Step(id, 64);
  auto out = system.LastOutputBytes(id);
  ASSERT_EQ(out[0].size(), 64u * 2 * 4);
  float frame[2];
  std::memcpy(frame, out[0].data() + 8 * 10, sizeof frame);
  EXPECT_EQ(frame[0], 0.25f);
  EXPECT_EQ(frame[1], 0.375f);
  engine.stopGraph();
}
