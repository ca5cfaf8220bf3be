// Which endpoints the ports list as the synthesizer's, in which order, under which names.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <stdexcept>

#include "MidiTestSupport.h"
#include "platform/midi/CCoreMIDIIn.h"
#include "platform/midi/CoreMIDIOut.h"
#include "platform/midi/MIDIEndpoints.h"

namespace {

using Text = std::optional<std::string>;

// The strings are optional so that a test can pass std::nullopt for a property that cannot be
// read, which is not the same as an empty one. Tests that care only about classification give
// manufacturer and model and let the defaults fill in the rest.
VirtualEndpointProperties Endpoint(Text manufacturer, Text model, Text device = "Device", Text name = "Port") {
  return {std::move(manufacturer), std::move(model), std::move(device), std::move(name), true};
}

// Reads the endpoint back out of a key's raw bytes, the reverse of KeyOf. A wrong size is reported
// but does not stop the test, so the copy is bounded by the smaller size, and bytes a short key
// lacks stay zero.
MidiEndpointRef RefOf(const MIDIDevKey& key) {
  MidiEndpointRef ref = 0;
  EXPECT_EQ(key.inst.size(), sizeof ref);
  std::memcpy(&ref, key.inst.data(), std::min(key.inst.size(), sizeof ref));
  return ref;
}

TEST(Enumeration, ClassifiesByManufacturerAndModel) {
  struct Case {
    Text manufacturer;
    Text model;
    eDevType expected;
  };
  // The synthesizer needs an exact match of both strings: a trailing space, another letter case or
  // "J8" gives kDevTypeNone. With manufacturer "VELD" the rows accept models that start with J or
  // 7, so "7 Series" passes while "XJ7" and the empty model do not.
  const std::vector<Case> cases = {
      {"VELD INC.", "J7", kDevTypeSynth},
      {"VELD INC.", "J7 ", kDevTypeNone},
      {"VELD INC.", "j7", kDevTypeNone},
      {"veld inc.", "J7", kDevTypeNone},
      {"VELD INC.", "J8", kDevTypeNone},
      {"VELD", "J7", kDevTypeMaker},
      {"VELD", "J", kDevTypeMaker},
      {"VELD", "7 Series", kDevTypeMaker},
      {"VELD", "XJ7", kDevTypeNone},
      {"VELD", "", kDevTypeNone},
      {"VELD ", "J7", kDevTypeNone},
      {std::nullopt, "J7", kDevTypeNone},
      {"VELD INC.", std::nullopt, kDevTypeNone},
  };
  CVirtualMidiSystem system;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manufacturer.value_or("<unreadable>") + " / " + c.model.value_or("<unreadable>"));
    const MidiEndpointRef endpoint = system.AddDestination(Endpoint(c.manufacturer, c.model));
    // Starts as the synthesizer so that a rejected endpoint passes only if the call overwrites the
    // type with kDevTypeNone.
    eDevType type = kDevTypeSynth;
    // The return value is true for both accepted kinds; the type tells them apart.
    EXPECT_EQ(isJ7sEndpoint(system, endpoint, &type), c.expected != kDevTypeNone);
    EXPECT_EQ(type, c.expected);
  }
}

TEST(Enumeration, ListsTheSynthesizerFirstThenOtherDevicesEachInIndexOrder) {
  auto system = std::make_shared<CVirtualMidiSystem>();
  // A maker device takes index 0 and the synthesizer index 3, so listing in plain index order
  // would put "FW:MIDI" first and fail. The right order is indexes 3, 0, 4, with 1 and 2 left out.
  const MidiEndpointRef maker0 = system->AddDestination(Endpoint("VELD", "J7 FW", "FW", "MIDI"));
  system->AddDestination(Endpoint("Other", "J7"));
  system->AddDestination(Endpoint(std::nullopt, "J7"));
  const MidiEndpointRef synth3 = system->AddDestination(Endpoint("VELD INC.", "J7", "J7", "SOUND"));
  const MidiEndpointRef maker4 = system->AddDestination(Endpoint("VELD", "7", "Seven", "OUT"));
  // Matches the synthesizer too, but as a source it must appear in the input's list and not in the
  // output's.
  const MidiEndpointRef synthSource = system->AddSource(Endpoint("VELD INC.", "J7", "J7", "KEYBOARD"));

  // A key already in the vector shows that the listing appends and does not clear. It is also why
  // expected[i] is compared with keys[i + 1] below.
  std::vector<MIDIDevKey> keys = {MIDIDevKey(kDevTypeNone, "kept", nullptr, 0)};
  CoreMIDIOut(system).AppendEnumDevices(&keys);
  // One kept key plus three accepted destinations out of five. It has to be an ASSERT, since the
  // lines below index up to keys[3].
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].name, "kept");
  const std::vector<std::tuple<eDevType, std::string, MidiEndpointRef>> expected = {
      {kDevTypeSynth, "J7:SOUND", synth3}, {kDevTypeMaker, "FW:MIDI", maker0}, {kDevTypeMaker, "Seven:OUT", maker4}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(keys[i + 1].devType, std::get<0>(expected[i]));
    EXPECT_EQ(keys[i + 1].name, std::get<1>(expected[i]));
    EXPECT_EQ(RefOf(keys[i + 1]), std::get<2>(expected[i]));
  }

  std::vector<MIDIDevKey> sources;
  CCoreMIDIIn(system).AppendEnumDevices(&sources);
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(RefOf(sources[0]), synthSource);
  EXPECT_EQ(sources[0].name, "J7:KEYBOARD");
}

TEST(Enumeration, DisplayNameKeepsWhatWasReadBeforeAFailure) {
  struct Case {
    VirtualEndpointProperties properties;
    const char* expected;
  };
  // The name is built as device, colon, endpoint name. If the endpoint name fails, "J7:" remains;
  // if the device fails, the result is empty although "SOUND" could be read. The last row has
  // readable strings but a false flag, and also gives an empty name.
  const std::vector<Case> cases = {
      {Endpoint("VELD INC.", "J7", "J7", "SOUND"), "J7:SOUND"},
      {Endpoint("VELD INC.", "J7", "J7", std::nullopt), "J7:"},
      {Endpoint("VELD INC.", "J7", std::nullopt, "SOUND"), ""},
      {{"VELD INC.", "J7", "J7", "SOUND", false}, ""},
  };
  CVirtualMidiSystem system;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(getEndPointString(system, system.AddSource(c.properties)), c.expected);
  }
}

// A system whose endpoint list fails at one index, as one that changes under the listing might.
class FailingSystem : public CVirtualMidiSystem {
public:
  explicit FailingSystem(std::size_t failAt) : m_failAt(failAt) {}
  // Only the lookup is overridden, not the number of destinations, so a listing still walks up to
  // the failing index and meets the exception there.
  MidiEndpointRef GetDestination(std::size_t index) override {
    if (index == m_failAt) throw std::runtime_error("endpoint list changed");
    return CVirtualMidiSystem::GetDestination(index);
  }

private:
  std::size_t m_failAt;
};

TEST(Enumeration, AFailureEndsBothPassesAndKeepsTheKeysFound) {
  // Index 0 is found, index 1 is a maker, and index 2 throws before the synthesizers at 2 and 3
  // are seen. Had a second pass for makers still run, it would have reached index 1 before failing
  // and added a second key, so a size of 1 shows that both passes ended.
  FailingSystem system(2);
  const MidiEndpointRef synth0 = system.AddDestination(Endpoint("VELD INC.", "J7"));
  system.AddDestination(Endpoint("VELD", "J7"));
  system.AddDestination(Endpoint("VELD INC.", "J7"));
  system.AddDestination(Endpoint("VELD INC.", "J7"));
  std::vector<MIDIDevKey> keys;
  AppendSynthEndpoints(system, true, &keys);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(RefOf(keys[0]), synth0);
}

TEST(DeviceKey, CopiesNameAndBytesOnlyWhenGiven) {
  const std::uint8_t bytes[] = {1, 2, 3, 4};
  EXPECT_EQ(MIDIDevKey(kDevTypeSynth, nullptr, bytes, 4).name, "");
  EXPECT_TRUE(MIDIDevKey(kDevTypeSynth, "x", nullptr, 4).inst.empty());
  EXPECT_TRUE(MIDIDevKey(kDevTypeSynth, "x", bytes, 0).inst.empty());
  // A negative length must count as no bytes; converted to an unsigned size it would ask for a
  // huge copy.
  EXPECT_TRUE(MIDIDevKey(kDevTypeSynth, "x", bytes, -1).inst.empty());
  const MIDIDevKey key(kDevTypeMaker, "J7:SOUND", bytes, 4);
  // Begins with a different type, no name and no bytes, so the three checks below can pass only
  // through the assignment.
  MIDIDevKey copy(kDevTypeNone, nullptr, nullptr, 0);
  copy = key;
  EXPECT_EQ(copy.devType, kDevTypeMaker);
  EXPECT_EQ(copy.name, "J7:SOUND");
  EXPECT_EQ(copy.inst, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(DeviceKey, OpenRefusesKeysThatNameNoEndpoint) {
  auto system = std::make_shared<CVirtualMidiSystem>();
  const MidiEndpointRef destination = system->AddDestination(SynthEndpoint("SOUND"));
  const MidiEndpointRef source = system->AddSource(SynthEndpoint("KEYBOARD"));
  const std::uint8_t zeros[4] = {};
  // Three bytes taken from a live endpoint, so the refusal has to come from the length and not
  // from an unknown reference.
  const MIDIDevKey shortKey(kDevTypeSynth, "short", &destination, 3);
  const MIDIDevKey zeroKey(kDevTypeSynth, "zero", zeros, 4);
  const MIDIDevKey unknownKey = KeyOf(0x7FFFFFFF);
  RecordingCallback callback;
  CoreMIDIOut output(system);
  CCoreMIDIIn input(system);
  // The cast is needed because a braced list in a range-for must have elements of one type, and a
  // bare nullptr is not a MIDIDevKey pointer.
  for (const MIDIDevKey* key : {static_cast<const MIDIDevKey*>(nullptr), &shortKey, &zeroKey}) {
    EXPECT_FALSE(output.Open(key, 4, 1024));
    EXPECT_FALSE(output.IsOpen());
    EXPECT_FALSE(input.Open(key, &callback, 1024, 2048));
    EXPECT_FALSE(input.IsOpen());
  }
  EXPECT_FALSE(input.Open(&unknownKey, &callback, 0, 0));
  EXPECT_FALSE(input.IsOpen());

  // The same two port objects are used again, so these opens also show that a refused open leaves
  // a port able to open later.
  const MIDIDevKey outKey = KeyOf(destination);
  const MIDIDevKey inKey = KeyOf(source);
  EXPECT_TRUE(output.Open(&outKey, 4, 1024));
  EXPECT_TRUE(output.IsOpen());
  EXPECT_TRUE(input.Open(&inKey, &callback, 1024, 2048));
  EXPECT_TRUE(input.IsOpen());
  output.Close();
  input.Close();
  EXPECT_FALSE(output.IsOpen());
  EXPECT_FALSE(input.IsOpen());
}

}  // namespace
