// The MIDI manager on virtual endpoints with the test component as its hosted unit.

#include <gtest/gtest.h>

#include "host/VintroHostMIDIManager.h"
#include "platform/ZWTException.h"
#include "platform/component/ComponentUnit.h"
#include "platform/midi/VirtualMidiSystem.h"
#include "tests/host/TestComponent.h"

namespace {

// Drives the manager over a virtual MIDI system and reads back, through a property of the test
// component, which events reached the unit. SetUp creates the unit before the manager, because the
// manager is given a raw pointer to it. Members are destroyed in reverse order of declaration, so
// the manager goes before the unit it points to.
class ManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto library = FindComponent({'aumf', kTestComponentSubtype, 'VELD'}, kTestComponentFile, ComponentSearchPath());
    ASSERT_TRUE(library);
    m_unit = std::make_unique<CComponentUnit>(library);
    m_source = m_system->AddSource({"VELD", "X", "Keys", "Out", true});
    m_manager = std::make_unique<VintroHostMIDIManager>(m_system, m_unit.get());
    m_manager->RebuildDataList(MIDIEndpointList(*m_system));  // no destination: no search waits
    // At 48000 Hz a cycle of 256 frames lasts about 5.3 ms; the offsets expected below rest on
    // both numbers.
    m_manager->SetSampleRateAndBufferFrameSize(48000.0, 256);
  }

  std::vector<J7ComponentMidiEvent> Rendered() {
    // Delivers the queued packets first; otherwise the render could run before the manager has
    // seen them.
    m_system->Flush();
    float left[256] = {};
    float right[256] = {};
    float* outputs[2] = {left, right};
    m_unit->Render(256, outputs, 2);
    std::vector<J7ComponentMidiEvent> events(64);
    // Goes in as the room for 64 events and comes back as the bytes written, which gives the
    // count. A successful read empties the component's record, so the next call returns later
    // events only.
    std::uint32_t size = std::uint32_t(events.size() * sizeof(J7ComponentMidiEvent));
    EXPECT_EQ(m_unit->GetProperty(kTestPropertyMidi, events.data(), &size), 0);
    events.resize(size / sizeof(J7ComponentMidiEvent));
    return events;
  }

  std::shared_ptr<CVirtualMidiSystem> m_system = std::make_shared<CVirtualMidiSystem>();
  std::unique_ptr<CComponentUnit> m_unit;
  std::unique_ptr<VintroHostMIDIManager> m_manager;
  MidiEndpointRef m_source = 0;
};

TEST_F(ManagerTest, ShortMessagesReachTheUnitWithOffsetsInsideTheCycle) {
  m_manager->SetSource(0, m_source, false);
  MidiPacketList early;
  early.Add(std::vector<std::uint8_t>{0x90, 60, 100}, 1000);
  m_system->Emit(m_source, early);
  auto events = Rendered();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].offset, 0u) << "before the first cycle every offset is 0";

  const std::uint64_t start = 5'000'000'000ull;
  m_manager->InProcess(start);
  MidiPacketList list;
  list.Add(std::vector<std::uint8_t>{0x80, 60, 0}, start - 1000);                                   // before the cycle
  list.Add(std::vector<std::uint8_t>{0xC0, 5, 0xB0, 7, 100}, start + 1'000'000);                    // 48 frames in
  list.Add(std::vector<std::uint8_t>{0xF0, 0x42, 0x01, 0xF7, 0x90, 61, 1}, start + 1'000'000'000);  // past it
  m_system->Emit(m_source, list);
  events = Rendered();
  // One millisecond after the start is 0.001 x 48000 = 48 frames, shared by both messages of that
  // packet. A time before the start gives 0, and a full second would be frame 48000, so it is held
  // at the cycle's last frame, 255.
  const std::vector<std::array<unsigned, 4>> expected = {
      {0, 0x80, 60, 0}, {48, 0xC0, 5, 0xB0}, {48, 0xB0, 7, 100}, {255, 0x90, 61, 1}};
  ASSERT_EQ(events.size(), expected.size()) << "System Exclusive framing is not passed on";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(events[i].offset, expected[i][0]) << i;
    EXPECT_EQ(events[i].status, expected[i][1]) << i;
    EXPECT_EQ(events[i].data1, expected[i][2]) << i;
  }
}

TEST_F(ManagerTest, EntryChecksAndSourceNumbers) {
  EXPECT_THROW(m_manager->SetSource(3, m_source, false), ZWTIfNotException);
  int type = -1;
  int number = -1;
  m_manager->GetSourceType(m_source, &type, &number);
  EXPECT_EQ(type, 4);
  EXPECT_EQ(number, 1);
  // This reference is not the fixture's source; an unknown endpoint must throw rather than report
  // a type.
  EXPECT_THROW(m_manager->GetSourceType(0x1234, &type, &number), ZWTNullException);
  std::uint32_t size = 8;
  std::int32_t calls[2] = {};
  m_unit->GetProperty(kTestPropertyCalls, calls, &size);
  // The component puts its own instance into the hand-over block when the host interface property
  // is set, and that pointer comes back here.
  EXPECT_NE(m_manager->PlugInInterface(), nullptr) << "the unit took the host interface";
}

}  // namespace
