// The host end to end on a simulated device and a virtual MIDI input: the test component passes
// the device's input through sample for sample after the fade-in; the real effect build renders
// every cycle, takes a note from the input, and its output (silence without the option board)
// reaches the device.

#include "HostRig.h"

#include <cstring>
#include <mutex>

namespace {

// Gives a test signal that can be compared exactly: the values run from -100/128 to 99/128, and a
// divisor that is a power of two leaves nothing to round in a float. Channel 1 at frame 30 is (210
// + 3) % 200 = 13, so -87/128. The channels differ at every frame, so swapped ones would show.
float Input(std::uint32_t channel, std::uint64_t frame) {
  return float(int((frame * 7 + channel * 3) % 200) - 100) / 128.0f;
}

// Reads the first buffer of the last cycle's output as interleaved floats; at() throws when there
// is no buffer.
std::vector<float> OutputFloats(CSimulatedAudioSystem& audio, AudioDeviceID id) {
  const std::vector<std::uint8_t> bytes = audio.LastOutputBytes(id).at(0);
  std::vector<float> samples(bytes.size() / 4);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
  return samples;
}

}  // namespace

TEST(HostEndToEnd, TheTestComponentPassesTheInputThroughAfterTheFadeIn) {
  HostRig rig;
  const AudioDeviceID id = rig.audio->AddDevice(DeskCard());
  rig.audio->SetGenerator(id, Input);
  ASSERT_EQ(rig.Start(), 0);
  rig.Controls().output.SetValue(2);
  rig.Window().ControlHit({kCtlOutput, 0});
  rig.Controls().inputPair.SetValue(1);
  rig.Window().ControlHit({kCtlOk, 0});
  ASSERT_TRUE(rig.app->Engine().IsPlaying());
  const std::uint32_t frames = rig.Window().CurrentBufferFrameSize();
  for (int cycle = 0; cycle < 12; ++cycle) ASSERT_TRUE(rig.audio->Step(id, frames));
  // The 12 cycles must have used up the fade, since a gain still rising would break the exact
  // comparison below.
  ASSERT_FALSE(rig.app->Engine().RenderPath().IsFading());
  ASSERT_TRUE(rig.audio->Step(id, frames));
  // The cycle compared is the 13th, so its first frame follows 12 whole cycles: with 256 frames a
  // cycle that is 3072.
  const std::uint64_t first = std::uint64_t(frames) * 12;
  const std::vector<float> out = OutputFloats(*rig.audio, id);
  ASSERT_EQ(out.size(), std::size_t(frames) * 2);
  for (std::uint32_t f = 0; f < frames; ++f) {
    ASSERT_EQ(out[2 * f], Input(0, first + f)) << "frame " << f;
    ASSERT_EQ(out[2 * f + 1], Input(1, first + f)) << "frame " << f;
  }
}

TEST(HostEndToEnd, TheEffectRendersEveryCycleAndTakesANoteFromTheSavedInput) {
  HostRig rig;
  const AudioDeviceID id = rig.audio->AddDevice(DeskCard());
  rig.audio->SetGenerator(id, Input);
  const MidiEndpointRef keys = rig.midi->AddSource({"Maker", "Keys", "Keys", "Keys Out", true});
  // First run: choose the device and the keys, OK saves.
  ASSERT_EQ(rig.Start(J7_PLUGIN_DIR, {'aumf', 'VJ7F', 'VELD'}), 0);
  rig.Controls().output.SetValue(2);
  rig.Window().ControlHit({kCtlOutput, 0});
  rig.Controls().midi[0].SetValue(2);
  rig.Window().ControlHit({kCtlMidi, 0});
  rig.Window().ControlHit({kCtlOk, 0});
  rig.Stop();

  // Second run: the saved settings are applied at start-up.
  ASSERT_EQ(rig.Start(J7_PLUGIN_DIR, {'aumf', 'VJ7F', 'VELD'}), 0);
  // Nothing was chosen in this run, so playing already means that the first run's settings were
  // read back.
  ASSERT_TRUE(rig.app->Engine().IsPlaying());
  ASSERT_NE(rig.app->Unit(), nullptr);
  EXPECT_NE(rig.app->Unit()->Path().find("J7Fx.so"), std::string::npos);
  std::mutex lock;
  std::vector<J7ComponentMidiEvent> seen;
  // The observer gets a single refCon pointer, so the mutex and the list travel together in one
  // struct.
  struct Seen {
    std::mutex* lock;
    std::vector<J7ComponentMidiEvent>* events;
  } sink{&lock, &seen};
  const J7ComponentMidiObserver observer{[](void* refCon, const J7ComponentMidiEvent* event) {
                                           auto* s = static_cast<Seen*>(refCon);
                                           std::lock_guard guard(*s->lock);
                                           s->events->push_back(*event);
                                         },
                                         &sink};
  ASSERT_EQ(rig.app->Unit()->SetProperty(kJ7PropertyMidiInObserver, &observer, sizeof observer), 0);

  const std::uint32_t frames = rig.Window().CurrentBufferFrameSize();
  // Counted from here, because cycles may have run before the loop.
  const std::uint64_t before = rig.audio->CyclesRun(id);
  for (int cycle = 0; cycle < 4; ++cycle) {
    ASSERT_TRUE(rig.audio->Step(id, frames));
    // The generator's input is mostly not zero, so input leaking through to the output would fail
    // here.
    for (float sample : OutputFloats(*rig.audio, id)) ASSERT_EQ(sample, 0.0f) << "silence without the option board";
  }
  EXPECT_EQ(rig.audio->CyclesRun(id), before + 4);
  MidiPacketList list;
  list.Add(std::vector<std::uint8_t>{0x90, 64, 90}, 0);
  rig.midi->Emit(keys, list);
  // The note has to be delivered before the next cycle, the only one run before the events are
  // checked.
  rig.midi->Flush();
  ASSERT_TRUE(rig.audio->Step(id, frames));
  {
    std::lock_guard guard(lock);
    // Asserted, not expected: the lines below index the first event.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].status, 0x90);
    EXPECT_EQ(seen[0].data1, 64);
    EXPECT_EQ(seen[0].data2, 90);
    // The offset is a position inside the cycle that took the note.
    EXPECT_LT(seen[0].offset, frames);
  }
  const J7ComponentMidiObserver none{nullptr, nullptr};
  // The graph stops before the observer is taken away, and both happen while the sink, list and
  // mutex still exist: as later locals they are destroyed before the rig.
  rig.app->Engine().stopGraph();
  EXPECT_EQ(rig.app->Unit()->SetProperty(kJ7PropertyMidiInObserver, &none, sizeof none), 0);
}
