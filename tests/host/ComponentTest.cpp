// The component layer against the real effect build: found on the search path, opened,
// initialised, given the host interface, and rendering MIDI with its offset; a note from a
// virtual source goes through the MIDI manager into the effect's own MIDI input.

#include <gtest/gtest.h>

#include "host/VintroHostMIDIManager.h"
#include "platform/component/ComponentFinder.h"
#include "platform/component/ComponentUnit.h"
#include "platform/component/HostInterface.h"
#include "platform/midi/VirtualMidiSystem.h"
// The effect build refuses a second instance per lock folder; plug-in tests running beside this
// program must not take its place.
#include "tests/plugin/PrivateLockFolder.h"

TEST(ComponentSearch, PathOrderIsVariableThenPluginFolderThenHome) {
  const auto path = ComponentSearchPath("/a::/b", "/opt/j7/bin", "/home/u");
  EXPECT_EQ(path, (std::vector<std::string>{"/a", "/b", "/opt/j7/plugin", "/home/u/.vst"}));
  EXPECT_EQ(FindComponent({'aumf', 'None', 'VELD'}, ComponentSearchPath()), nullptr);
}

TEST(ComponentSearch, TheEffectBuildIsFoundOpenedAndAnswersTheGlobalChannel) {
  auto library = FindComponent({'aumf', 'VJ7F', 'VELD'}, ComponentSearchPath());
  ASSERT_TRUE(library);
  EXPECT_NE(library->Path().find("J7Fx.so"), std::string::npos);
  CComponentUnit unit(library);
  ASSERT_TRUE(unit.Ok());
  const std::uint32_t frames = 128;
  EXPECT_EQ(unit.SetProperty(kJ7PropertyMaximumFrames, &frames, sizeof frames), 0);
  const J7ComponentStreamFormat format{48000.0, 2};
  EXPECT_EQ(unit.SetProperty(kJ7PropertyStreamFormat, &format, sizeof format), 0);

  struct NoHost : IVINTROHOST_vintrovstinterface1 {
    void SetLed_vintrovstinterface1(int, int, int, int) override {}
    void SetLcd_vintrovstinterface1(int, int, int, const char*) override {}
    void SetLedPt55_vintrovstinterface1(int, int, int, int) override {}
    void GetCpuCost_vintrovstinterface1(bool*, double*, bool*, double*, bool*) override {}
    void SetCombiMIDIChannel_vintrovstinterface1(int) override {}
  } host;
  VintroHandOver block{&host, nullptr, kVintroHandOverVersion};
  VintroHandOver* address = &block;
  ASSERT_EQ(unit.SetProperty(kJ7PropertyHostInterface, &address, sizeof address), 0);
  ASSERT_NE(block.reply, nullptr);
  std::uint8_t channel = 0xFF;
  block.reply->GetCombiMIDIChannel_vintrovstinterface1(&channel);
  EXPECT_EQ(channel, 0) << "the global channel without a synthesizer";
  EXPECT_EQ(block.reply->HandleBankOpen_vintrovstinterface1(), 0);

  ASSERT_EQ(unit.Initialize(), 0);
  std::vector<float> left(frames), right(frames);
  float* outputs[2] = {left.data(), right.data()};
  EXPECT_TRUE(unit.MIDIEvent(0x90, 60, 100, 17));
  EXPECT_EQ(unit.Render(frames, outputs, 2), 0);
  EXPECT_EQ(unit.Uninitialize(), 0);
}

TEST(ComponentSearch, ANoteFromAVirtualSourceReachesTheEffectsMidiInputWithItsOffset) {
  auto library = FindComponent({'aumf', 'VJ7F', 'VELD'}, ComponentSearchPath());
  ASSERT_TRUE(library);
  CComponentUnit unit(library);
  ASSERT_TRUE(unit.Ok());
  const std::uint32_t frames = 128;
  ASSERT_EQ(unit.SetProperty(kJ7PropertyMaximumFrames, &frames, sizeof frames), 0);
  const J7ComponentStreamFormat format{48000.0, 2};
  ASSERT_EQ(unit.SetProperty(kJ7PropertyStreamFormat, &format, sizeof format), 0);
  std::vector<J7ComponentMidiEvent> seen;  // written on this thread, which renders
  const J7ComponentMidiObserver observer{[](void* refCon, const J7ComponentMidiEvent* event) {
                                           static_cast<std::vector<J7ComponentMidiEvent>*>(refCon)->push_back(*event);
                                         },
                                         &seen};
  ASSERT_EQ(unit.SetProperty(kJ7PropertyMidiInObserver, &observer, sizeof observer), 0);

  auto system = std::make_shared<CVirtualMidiSystem>();
  const MidiEndpointRef keys = system->AddSource({"Maker", "Keys", "Keys", "Out", true});
  VintroHostMIDIManager manager(system, &unit);
  ASSERT_NE(manager.PlugInInterface(), nullptr) << "the effect took the host interface";
  std::uint8_t channel = 0xFF;
  manager.PlugInInterface()->GetCombiMIDIChannel_vintrovstinterface1(&channel);
  EXPECT_EQ(channel, 0) << "the global channel without a synthesizer";
  manager.RebuildDataList(MIDIEndpointList(*system));
  manager.SetSource(0, keys, false);
  manager.SetSampleRateAndBufferFrameSize(48000.0, frames);
  ASSERT_EQ(unit.Initialize(), 0);

  const std::uint64_t start = 9'000'000'000ull;
  manager.InProcess(start);
  MidiPacketList list;
  list.Add(std::vector<std::uint8_t>{0x90, 60, 100}, start + 1'000'000);  // 48 frames into the cycle
  system->Emit(keys, list);
  system->Flush();
  std::vector<float> left(frames), right(frames);
  float* outputs[2] = {left.data(), right.data()};
  ASSERT_EQ(unit.Render(frames, outputs, 2), 0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].offset, 48u);
  EXPECT_EQ(seen[0].status, 0x90);
  EXPECT_EQ(seen[0].data1, 60);
  EXPECT_EQ(seen[0].data2, 100);

  const J7ComponentMidiObserver none{nullptr, nullptr};
  EXPECT_EQ(unit.SetProperty(kJ7PropertyMidiInObserver, &none, sizeof none), 0);
  EXPECT_EQ(unit.Uninitialize(), 0);
}
