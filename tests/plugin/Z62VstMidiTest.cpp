// The host MIDI path with the real worker thread: host blocks reach the synthesizer with their
// time stamps or select sounds, editor MIDI goes out at once, synthesizer MIDI comes back to the
// host, and bypass stops all of it.

#include "PluginFixture.h"

#include "platform/HfcSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test drives the plug-in through its dispatcher or its object and then reads what the fake
// synthesizer, editor and host recorded. A block goes from Event rows to VST records in Send. Run
// adds a trailing timing clock and polls the synthesizer until that clock appears, since the
// forwarding happens on another thread. Tests that expect silence or a dropped message cannot rely
// on that and sleep for a short time instead. Times are in microseconds, built from a block stamp
// plus the frame offset at 48000 Hz.
struct Event {
  uint8_t status, data1, data2;
  int32_t delta;
};

class HostMidi : public OpenPluginObject {
protected:
  // The rate fixes the length of a frame at 1000000 / 48000, about 20.83 microseconds, and the
  // expected times in the tests depend on it.
  void SetUp() override {
    OpenPluginObject::SetUp();
    plugin->dispatcher(plugin.get(), effSetSampleRate, 0, 0, nullptr, 48000.f);
  }

  // Sends one block to the plug-in like a host; answers processEvents' result.
  intptr_t Send(const std::vector<Event>& events) {
    // The list holds only pointers into records, so both buffers have to live until the dispatcher
    // returns. Value-initialisation leaves the fields not set below at zero.
    std::vector<VstMidiEvent> records(events.size());
    // VstEvents ends in a short pointer array that is indexed past its declared size, so room for
    // one more pointer per event is added behind it. An empty block still gets a complete header.
    std::vector<unsigned char> storage(sizeof(VstEvents) + events.size() * sizeof(VstEvent*));
    auto* list = reinterpret_cast<VstEvents*>(storage.data());
    list->numEvents = int32_t(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
      records[i].type = kVstMidiType;
      records[i].byteSize = sizeof(VstMidiEvent);
      records[i].deltaFrames = events[i].delta;
      records[i].midiData[0] = char(events[i].status);
      records[i].midiData[1] = char(events[i].data1);
      records[i].midiData[2] = char(events[i].data2);
      list->events[i] = reinterpret_cast<VstEvent*>(&records[i]);
    }
    return plugin->dispatcher(plugin.get(), effProcessEvents, 0, 0, list, 0);
  }
  // Sends the block with a timing clock last and waits until the worker has forwarded that:
  // everything before it has been handled then. Answers the synthesizer's calls before it.
  std::vector<RTMIDICall> Run(std::vector<Event> events) {
    // Calls left from an earlier block would otherwise be mixed into this result, and an old clock
    // could end the wait too early.
    synth->rtMidiOut.Clear();
    events.push_back({0xF8, 0, 0, 0});
    Send(events);
    // Each test that checks times needs the stamp of this very block, so it is read before another
    // one can be sent.
    stamp = object->GetBlockTimeStamp();
    auto end = std::chrono::steady_clock::now() + kFakePartsPatience;
    for (;;) {
      std::vector<RTMIDICall> calls = synth->rtMidiOut.Get();
      if (!calls.empty() && calls.back().bytes[0] == 0xF8) {
        calls.pop_back();
        return calls;
      }
      if (std::chrono::steady_clock::now() > end) {
        // A non-fatal failure, because a fatal one cannot leave a function that returns a value;
        // the caller gets whatever had arrived.
        ADD_FAILURE() << "the worker did not forward the block";
        return calls;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  int64_t stamp = 0;
};

TEST_F(HostMidi, ForwardedWithTheBlockStampPlusDeltaFramesAndEchoed) {
  EXPECT_EQ(Send({}), 1);
  // The offsets are deliberately out of order: the calls must come in block order, not sorted by
  // time. At 48000 Hz, 480 frames are 10 ms, so 10000 is added to the stamp, and 4800 frames add
  // 100000.
  std::vector<RTMIDICall> calls = Run({{0x90, 60, 100, 480}, {0x91, 61, 90, 0}, {0x80, 60, 0, 4800}});
  EXPECT_EQ(stamp % 1000, 0) << "whole milliseconds";
  EXPECT_LE(std::abs(stamp / 1000 - int64_t(HfcGetSystemTimeMs())), 1000);
  EXPECT_EQ(calls, (std::vector<RTMIDICall>{{stamp + 10000, {0x90, 60, 100}, 3, 6},
                                            {stamp, {0x91, 61, 90}, 3, 6},
                                            {stamp + 100000, {0x80, 60, 0}, 3, 6}}));
  // The clock that Run appended is echoed as well, although Run removes it from the calls it
  // returns.
  EXPECT_EQ(editor->echoes.Get(),
            (std::vector<MidiMessage>{{0x90, 60, 100}, {0x91, 61, 90}, {0x80, 60, 0}, {0xF8, 0, 0}}));
}

TEST_F(HostMidi, LengthsByStatusAndTheMessagesThatNeverReachTheSynthesizer) {
  struct Row {
    Event event;
    // A length of 0 differs from 99: the call is still made, but with no valid bytes, as for 0xF0
    // or the stray data byte 0x45.
    unsigned length;  // 99: not forwarded
  };
  const Row rows[] = {
      {{0xA2, 60, 10, 0}, 3}, {{0xB2, 7, 100, 0}, 3}, {{0xC2, 5, 0, 0}, 2},  {{0xD2, 40, 0, 0}, 2},
      {{0xE2, 0, 64, 0}, 3},  {{0xF3, 2, 0, 0}, 2},   {{0xF6, 0, 0, 0}, 1},  {{0xF8, 0, 0, 0}, 1},
      {{0xFE, 0, 0, 0}, 1},   {{0xFF, 0, 0, 0}, 1},   {{0xF1, 20, 0, 0}, 0}, {{0xF0, 1, 2, 0}, 0},
      {{0x45, 1, 2, 0}, 0},   {{0xF2, 1, 2, 0}, 99},  {{0xFA, 0, 0, 0}, 99}, {{0xFB, 0, 0, 0}, 99},
      {{0xFC, 0, 0, 0}, 99},
  };
  for (const Row& row : rows) {
    std::vector<RTMIDICall> calls = Run({row.event});
    if (row.length == 99) {
      EXPECT_TRUE(calls.empty()) << std::hex << int(row.event.status);
    } else {
      ASSERT_EQ(calls.size(), 1u) << std::hex << int(row.event.status);
      EXPECT_EQ(calls[0].length, row.length) << std::hex << int(row.event.status);
      // All three bytes are handed over even when the length is shorter: 0xC2 has length 2 and
      // still carries its third byte, 0.
      EXPECT_EQ(calls[0].bytes, (std::vector<uint8_t>{row.event.status, row.event.data1, row.event.data2}));
    }
  }
  // A song position pointer goes alone: the messages after it in the block are the host's own.
  EXPECT_EQ(Run({{0xF2, 1, 2, 0}, {0x90, 1, 1, 0}, {0x90, 2, 2, 0}}).size(), 2u);
}

TEST_F(HostMidi, NoteCountersFollowNotesOfEveryPath) {
  Run({{0x90, 60, 100, 0}, {0x92, 60, 100, 0}, {0x92, 61, 100, 0}});
  // The second argument is a mask with one bit per counter row, and the answer is the sum over the
  // chosen rows. Rows 0 and 2 each hold note 60 once, so both bits together give 2.
  EXPECT_EQ(object->GetNoteInfo(60, 1u << 0), 1);
  EXPECT_EQ(object->GetNoteInfo(60, (1u << 0) | (1u << 2)), 2);
  Run({{0x90, 60, 0, 0}, {0x82, 61, 0, 0}});
  // 0x1FFFF selects rows 0 to 16. Note 60 was released on channel 0 only, so the one on channel 2
  // remains.
  EXPECT_EQ(object->GetNoteInfo(60, 0x1FFFF), 1) << "a note-on with velocity 0 is a note-off";
  EXPECT_EQ(object->GetNoteInfo(61, 0x1FFFF), 0);
  Run({{0x92, 200, 100, 0}});  // a note number no message can carry is not counted anywhere
  EXPECT_EQ(object->GetNoteInfo(200, 0x1FFFF), 0);
}

TEST_F(HostMidi, ProgramChangesOnTheGlobalChannelSelectSounds) {
  struct Row {
    const char* what;
    int mode;
    int bankMap;
    std::vector<Event> events;
    std::vector<SoundPut> puts;
  };
  // A put lists track, bank and program, with -1 for no track. MSB 0 with LSB 9 gives bank 18
  // under bank map 0 but bank 0 under map 1. A pair without a bank falls back to bank 0 here,
  // while a program change with no bank select keeps bank 17 of the current sound.
  const Row rows[] = {
      {"program mode, MSB 0 LSB 9", 2, 0, {{0xB0, 0, 0, 0}, {0xB0, 32, 9, 0}, {0xC0, 5, 0, 0}}, {{-1, 18, 5}}},
      {"the same with bank map 1", 2, 1, {{0xB0, 0, 0, 0}, {0xB0, 32, 9, 0}, {0xC0, 5, 0, 0}}, {{-1, 0, 5}}},
      {"bank-map MSB 0x3F", 3, 1, {{0xB0, 0, 0x3F, 0}, {0xB0, 32, 3, 0}, {0xC0, 7, 0, 0}}, {{-1, 3, 7}}},
      {"MSB 0x78", 2, 0, {{0xB0, 0, 0x78, 0}, {0xB0, 32, 0, 0}, {0xC0, 1, 0, 0}}, {{-1, 16, 1}}},
      {"MSB 0x79", 2, 0, {{0xB0, 0, 0x79, 0}, {0xB0, 32, 4, 0}, {0xC0, 1, 0, 0}}, {{-1, 10, 1}}},
      {"LSB 6 has no bank", 2, 0, {{0xB0, 0, 0, 0}, {0xB0, 32, 6, 0}, {0xC0, 1, 0, 0}}, {{-1, 0, 1}}},
      {"no bank select keeps the bank", 2, 0, {{0xC0, 9, 0, 0}}, {{-1, 17, 9}}},
      {"combination LSB 8", 0, 0, {{0xB0, 0, 55, 0}, {0xB0, 32, 8, 0}, {0xC0, 2, 0, 0}}, {{-1, 7, 2}}},
      {"combination LSB 7", 1, 0, {{0xB0, 0, 55, 0}, {0xB0, 32, 7, 0}, {0xC0, 2, 0, 0}}, {{-1, 7, 2}}},
      {"global mode", 6, 0, {{0xB0, 0, 0, 0}, {0xB0, 32, 2, 0}, {0xC0, 2, 0, 0}}, {{-1, 0, 2}}},
  };
  for (const Row& row : rows) {
    synth->mode = row.mode;
    model->bankMap = row.bankMap;
    // 0xFF marks that no bank select has arrived. Without this reset, the row that sends none
    // would inherit MSB 0 and LSB 6 from the row before and give bank 0 instead of 17.
    object->SetBankSelect(0, {0xFF, 0xFF});
    {
      std::lock_guard lock(model->mutex);
      model->curSound = {17, 3};
    }
    synth->soundPuts.Clear();
    EXPECT_TRUE(Run(row.events).empty()) << row.what << ": consumed";
    EXPECT_EQ(synth->soundPuts.Get(), row.puts) << row.what;
  }
  // Another channel passes through untouched.
  synth->mode = 2;
  synth->soundPuts.Clear();
  // The low four bits of the status are the channel, so 0xB3 and 0xC3 are on channel 3, not on the
  // global one.
  EXPECT_EQ(Run({{0xB3, 0, 0, 0}, {0xC3, 4, 0, 0}}).size(), 2u);
  EXPECT_TRUE(synth->soundPuts.Get().empty());
}

TEST_F(HostMidi, SequencerProgramChangesSetEveryTrackOnTheChannelAndAreForwarded) {
  synth->mode = 4;
  // With all other tracks on channel 0, a message on channel 3 can match only tracks 2 and 5.
  synth->trackChannels.fill(0);
  synth->trackChannels[2] = 3;
  synth->trackChannels[5] = 3;
  std::vector<RTMIDICall> calls = Run({{0xC3, 12, 0, 0}});
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(synth->soundPuts.Get(), (std::vector<SoundPut>{{2, -1, 12}, {5, -1, 12}})) << "the tracks keep their bank";

  struct Row {
    uint8_t msb, lsb;
    int bank;
  };
  // A pair without a bank, such as MSB 0 with LSB 6, gives -1 here, so the track keeps its bank;
  // in program mode the same pair gives bank 0.
  for (const Row& row :
       {Row{0x78, 0, 16}, Row{0x79, 3, 9}, Row{0, 4, 4}, Row{0, 10, 19}, Row{0, 6, -1}, Row{0x10, 1, -1}}) {
    synth->soundPuts.Clear();
    calls = Run({{0xB3, 0, row.msb, 0}, {0xB3, 32, row.lsb, 0}, {0xC3, 7, 0, 0}});
    EXPECT_EQ(calls.size(), 3u) << "bank selects are forwarded too";
    EXPECT_EQ(object->GetBankSelect(2).msb, row.msb);
    EXPECT_EQ(object->GetBankSelect(5).lsb, row.lsb);
    EXPECT_EQ(object->GetBankSelect(3).msb, 0xFF) << "tracks on other channels keep theirs";
    EXPECT_EQ(synth->soundPuts.Get(), (std::vector<SoundPut>{{2, row.bank, 7}, {5, row.bank, 7}}))
        << int(row.msb) << " " << int(row.lsb);
  }
}

TEST_F(HostMidi, AFullFifoDropsTheNewestMessage) {
  std::vector<Event> block;
  // The loop runs to the capacity inclusive, so it makes one message too many. The offset i tells
  // the messages apart, as the data byte repeats every 128.
  for (int i = 0; i <= Z62Vst::kMidiFifoSize; ++i) block.push_back({0xA0, uint8_t(i & 0x7F), 0, i});
  Send(block);
  ASSERT_TRUE(synth->rtMidiOut.WaitFor(size_t(Z62Vst::kMidiFifoSize)));
  // Time for a surplus message to show, since WaitFor is satisfied as soon as the expected number
  // has arrived.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::vector<RTMIDICall> calls = synth->rtMidiOut.Get();
  ASSERT_EQ(calls.size(), size_t(Z62Vst::kMidiFifoSize));
  // Offset 1023 is the last of 1024 messages and lies 21312 microseconds after the stamp. Had an
  // older message been dropped instead, the last call would carry offset 1024.
  EXPECT_EQ(calls.back().time, object->GetBlockTimeStamp() + int64_t(1023 * (1000000.f / 48000.f)))
      << "the last one that fitted";
}

TEST_F(HostMidi, EditorMidiGoesOutNowAndIsNeverConsumed) {
  int64_t before = int64_t(HfcGetSystemTimeMs()) * 1000;
  // The bank select and program change would select a sound if the host sent them on the global
  // channel, and 0xFA from the host is not forwarded at all. From the editor all four must get
  // through.
  for (auto [status, data1, data2] : {std::tuple{0x90, 64, 90}, {0xB0, 0, 0}, {0xC0, 3, 0}, {0xFA, 0, 0}}) {
    // Plain copies for the lambda: clang 14 cannot capture structured bindings yet.
    const uint8_t s = uint8_t(status), d1 = uint8_t(data1), d2 = uint8_t(data2);
    // The lambda captures by reference, so it has to finish before this pass of the loop ends.
    object->RunOnMessageThread([&] { object->MidiInFromGUI(s, d1, d2); });
  }
  ASSERT_TRUE(synth->rtMidiOut.WaitFor(4));
  std::vector<RTMIDICall> calls = synth->rtMidiOut.Get();
  for (const RTMIDICall& call : calls) {
    // The source tells editor MIDI from host MIDI, which carries 6 in the same place.
    EXPECT_EQ(call.source, 4);
    EXPECT_EQ(call.time % 1000, 0);
    EXPECT_GE(call.time, before);
  }
  EXPECT_EQ(calls[0].bytes, (std::vector<uint8_t>{0x90, 64, 90}));
  EXPECT_EQ(calls[2].length, 2u);
  EXPECT_TRUE(synth->soundPuts.Get().empty());
  EXPECT_TRUE(editor->echoes.WaitFor(4));
  EXPECT_EQ(object->GetNoteInfo(64, 1), 1);
}

TEST_F(HostMidi, SynthesizerMidiReachesTheHostOnlyWhileMidiOutIsOn) {
  const uint8_t note[3] = {0x93, 50, 80};
  const uint8_t clock[1] = {0xF8};
  synth->soundMode = 2;
  synth->globalChannel = 7;
  // MIDI out is still off, so this note reaches the editor and the counters but not the host; the
  // exact count of two sent events below confirms it.
  object->OnRTMIDIIn(0, note, 3);
  EXPECT_TRUE(editor->echoes.WaitFor(1));
  // The note's own channel is 3, yet row 7 counts it, because the synthesizer's global channel
  // decides in this sound mode.
  EXPECT_EQ(object->GetNoteInfo(50, 1u << 7), 1) << "counted on the global channel's row";

  object->RunOnMessageThread([&] { object->SetMIDIOUTtoDAW(true); });
  object->OnRTMIDIIn(0, clock, 1);
  object->OnRTMIDIIn(0, note, 3);
  object->OnRTMIDIIn(0, note, 2);  // a short message is completed with zeros
  // The worker may hand the notes over in one list or in two.
  const auto flat = [](const std::vector<std::vector<VstMidiEvent>>& lists) {
    std::vector<VstMidiEvent> all;
    for (const auto& list : lists) all.insert(all.end(), list.begin(), list.end());
    return all;
  };
  ASSERT_TRUE(host.sentEvents.WaitUntil([&](const auto& lists) { return flat(lists).size() >= 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // time for a wrongly forwarded clock to show
  const std::vector<VstMidiEvent> sent = flat(host.sentEvents.Get());
  ASSERT_EQ(sent.size(), 2u) << "the clock goes to the editor only";
  for (const VstMidiEvent& e : sent) {
    EXPECT_EQ(e.type, kVstMidiType);
    EXPECT_EQ(e.byteSize, 32);
    EXPECT_EQ(e.flags, 1);
    EXPECT_EQ(e.deltaFrames, 0);
    EXPECT_EQ(uint8_t(e.midiData[0]), 0x93);
  }
  EXPECT_EQ(sent[1].midiData[2], 0);
  EXPECT_TRUE(editor->echoes.WaitFor(4));
  EXPECT_EQ(editor->echoes.Get(),
            (std::vector<MidiMessage>{{0x93, 50, 80}, {0xF8, 0, 0}, {0x93, 50, 80}, {0x93, 50, 0}}));

  // The counter row follows the sound mode: the current track's channel in the sequencer,
  // row 0 in the global modes.
  synth->soundMode = 4;
  model->seqTrackChannel = 11;
  object->OnRTMIDIIn(0, note, 3);
  EXPECT_EQ(object->GetNoteInfo(50, 1u << 11), 1);
  // The global channel is still 7 and the track channel 11, so a count in row 0 can come from
  // neither.
  synth->soundMode = 6;
  object->OnRTMIDIIn(0, note, 3);
  EXPECT_EQ(object->GetNoteInfo(50, 1u << 0), 1);
}

TEST_F(HostMidi, BypassStopsMidiInEveryDirection) {
  // MIDI out is switched on first, so that the host's empty list can only be due to the bypass.
  object->RunOnMessageThread([&] { object->SetMIDIOUTtoDAW(true); });
  EXPECT_EQ(plugin->dispatcher(plugin.get(), effSetBypass, 0, 1, nullptr, 0), 0) << "audio is not bypassed";
  const uint8_t note[3] = {0x90, 1, 1};
  // Send is used here because Run would wait in vain for its clock, which is held back by the
  // bypass too.
  Send({{0x90, 60, 100, 0}});
  int64_t stamped = object->GetBlockTimeStamp();
  object->RunOnMessageThread([&] { object->MidiInFromGUI(0x90, 2, 2); });
  object->OnRTMIDIIn(0, note, 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_NE(stamped, 0) << "a block with MIDI is stamped even while bypassed";
  EXPECT_EQ(synth->rtMidiOut.Size(), 0u);
  EXPECT_EQ(host.sentEvents.Size(), 0u);
  EXPECT_EQ(editor->echoes.Size(), 0u);
  EXPECT_EQ(object->GetNoteInfo(1, 0x1FFFF), 0);

  plugin->dispatcher(plugin.get(), effSetBypass, 0, 0, nullptr, 0);
  // Ending the bypass is enough for MIDI to flow again, with no restart or new sample rate.
  EXPECT_EQ(Run({{0x90, 60, 100, 0}}).size(), 1u);
}

}  // namespace
