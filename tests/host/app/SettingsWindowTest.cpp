// The settings window's rules: the buffer-size slider, the device, format and channel-pair
// pop-ups that follow one another, MIDI inputs that exclude each other, a clock taken only from
// chosen inputs, the synthesizer's own ports left out, and Cancel.

#include "HostRig.h"

#include "host/app/BufferSizeMapping.h"

// Tests the window's controls through HostRig, and the slider arithmetic and the pop-up class by
// themselves. Devices and MIDI sources are added before the rig starts. A test then sets a
// control's value, reports it through ControlHit with the control's id and index, and reads the
// controls that depend on it. Pop-up items count from 1, and a value of 0 means that nothing is
// selected.
TEST(BufferSizeSlider, RunsThroughTheMultiplesOf64BetweenTheEnds) {
  struct Row {
    double lo, hi;
    int maximum;
    std::vector<std::pair<int, int>> positionToFrames;
    std::vector<std::pair<int, int>> framesToPosition;
  };
  // The low end is position 0, and the multiples of 64 above it follow. From 14 to 4100, 64 to
  // 4096 take positions 1 to 64 and the odd end 4100 takes 65. From 64 to 4096, the low end is
  // itself a multiple, so position 1 is already 128. Sizes in between go up to the next position
  // (100 counts as 128), and sizes outside the range go to the nearer end.
  const Row rows[] = {
      {32,
       8192,
       128,
       {{0, 32}, {1, 64}, {4, 256}, {127, 8128}, {128, 8192}},
       {{256, 4}, {100, 2}, {8192, 128}, {20, 0}}},
      {14, 4100, 65, {{0, 14}, {1, 64}, {64, 4096}, {65, 4100}}, {{4097, 65}, {4096, 64}, {64, 1}}},
      {64, 64, 0, {{0, 64}}, {{64, 0}, {128, 0}}},
      {64, 4096, 63, {{0, 64}, {1, 128}, {63, 4096}}, {{100, 1}, {4095, 63}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.lo << " to " << row.hi);
    EXPECT_EQ(BufferFrameSize_GetSliderMaxValue(row.lo, row.hi), row.maximum);
    for (auto [position, frames] : row.positionToFrames)
      EXPECT_EQ(BufferFrameSize_SliderValueToBufferSize(row.lo, row.hi, position), frames) << position;
    for (auto [frames, position] : row.framesToPosition)
      EXPECT_EQ(BufferFrameSize_BufferSizeToSliderValue(row.lo, row.hi, frames), position) << frames;
  }
}

TEST(SettingsWindow, NoDeviceEmptiesTheFormatPairsSliderAndClock) {
  HostRig rig;
  rig.audio->AddDevice(DeskCard());
  ASSERT_EQ(rig.Start(), 0);
  SSettingsControls& c = rig.Controls();
  // Item 1 stands for no device, as the second half of the test shows, so the only card is item 2.
  c.output.SetValue(2);
  rig.Window().ControlHit({kCtlOutput, 0});
  EXPECT_EQ(c.format.ItemCount(), 2);
  EXPECT_EQ(c.clock.ItemCount(), 2);
  EXPECT_TRUE(c.clock.Enabled());
  EXPECT_TRUE(c.bufferSize.Enabled());
  EXPECT_EQ(c.format.ItemText(1), "32Bits/44100Hz/2CH");
  EXPECT_EQ(c.bufferSize.Maximum(), 128) << "32 to 8192";
  EXPECT_EQ(c.bufferSize.Value(), 4) << "the proposal, 256 frames";
  EXPECT_EQ(c.texts[0], "(256)");
  // 256 frames at 44,100 Hz last 5.80 ms.
  EXPECT_EQ(c.texts[1], "5.80");
  c.format.SetValue(2);
  rig.Window().ControlHit({kCtlFormat, 0});
  EXPECT_EQ(c.texts[1], "5.33") << "256 frames at 48,000 Hz";

  // Going back to no device must clear what the card filled in, not just disable it.
  c.output.SetValue(1);
  rig.Window().ControlHit({kCtlOutput, 0});
  EXPECT_EQ(c.format.ItemCount(), 0);
  EXPECT_EQ(c.format.Value(), 0);
  EXPECT_EQ(c.inputPair.ItemCount(), 0);
  EXPECT_EQ(c.outputPair.ItemCount(), 0);
  EXPECT_FALSE(c.bufferSize.Enabled());
  EXPECT_FALSE(c.clock.Enabled());
  EXPECT_EQ(c.texts[0], "(0)");
  EXPECT_EQ(c.texts[1], "0.00");
}

TEST(SettingsWindow, ChannelPairsAreWholePairsOnly) {
  struct Row {
    std::vector<std::uint32_t> inputs, outputs;
    bool inputEnabled;
    std::vector<std::string> inputItems, outputItems;
  };
  // A channel without a partner gives no item: three inputs make one pair and six outputs make
  // three. A single input channel leaves the list empty but the control enabled; only a device
  // with no inputs disables it.
  const Row rows[] = {
      {{1}, {2}, true, {}, {"Output 1 / Output 2"}},
      {{}, {2}, false, {}, {"Output 1 / Output 2"}},
      {{3}, {6}, true, {"Input 1 / Input 2"}, {"Output 1 / Output 2", "Output 3 / Output 4", "Output 5 / Output 6"}},
  };
  for (const Row& row : rows) {
    // A fresh rig for each row keeps the row's card the only device, at item 2.
    HostRig rig;
    SSimulatedAudioDevice d;
    d.name = "Card";
    d.inputBuffers = row.inputs;
    d.outputBuffers = row.outputs;
    rig.audio->AddDevice(d);
    ASSERT_EQ(rig.Start(), 0);
    SSettingsControls& c = rig.Controls();
    c.output.SetValue(2);
    rig.Window().ControlHit({kCtlOutput, 0});
    EXPECT_EQ(c.inputPair.Enabled(), row.inputEnabled);
    std::vector<std::string> inputs, outputs;
    for (int i = 1; i <= c.inputPair.ItemCount(); ++i) inputs.push_back(c.inputPair.ItemText(i));
    for (int i = 1; i <= c.outputPair.ItemCount(); ++i) outputs.push_back(c.outputPair.ItemText(i));
    EXPECT_EQ(inputs, row.inputItems);
    EXPECT_EQ(outputs, row.outputItems);
  }
}

TEST(SettingsWindow, MidiInputsExcludeEachOtherAndTheClockComesFromChosenInputs) {
  HostRig rig;
  const MidiEndpointRef synth = rig.midi->AddSource({"Maker", "J7", "J7", "J7 Synth", true});
  const MidiEndpointRef keys = rig.midi->AddSource({"Maker", "Keys", "Keys", "Keys Out", true});
  const MidiEndpointRef pads = rig.midi->AddSource({"Maker", "Pads", "Pads", "Pads Out", true});
  ASSERT_EQ(rig.Start(), 0);
  SSettingsControls& c = rig.Controls();
  ASSERT_EQ(c.midi[0].ItemCount(), 3) << "\" -- \", keys, pads: the synthesizer's own port is left out";
  EXPECT_EQ(c.midi[0].ItemText(2), "Keys Keys Out");

  // A source taken by one input is disabled in the others' pop-ups, but stays enabled in its own,
  // where it is the current choice.
  c.midi[0].SetValue(3);  // pads
  rig.Window().ControlHit({kCtlMidi, 0});
  EXPECT_FALSE(c.midi[1].IsItemEnabled(3));
  EXPECT_FALSE(c.midi[2].IsItemEnabled(3));
  EXPECT_TRUE(c.midi[0].IsItemEnabled(3));
  c.midi[1].SetValue(2);  // keys
  rig.Window().ControlHit({kCtlMidi, 1});
  // The fourth pop-up is the clock list: " -- " and the two chosen inputs.
  ASSERT_EQ(c.midi[3].ItemCount(), 3);
  EXPECT_EQ(c.midi[3].ItemText(2), "Keys Keys Out") << "ascending clock-list order, not input order";
  EXPECT_EQ(c.midi[3].ItemText(3), "Pads Pads Out");

  c.midi[3].SetValue(3);  // the clock from pads
  // Pads is the clock when it stops being an input. The list shrinks to two items, and merely
  // limiting the old value 3 to 2 would silently make keys the clock, so the value must return to
  // 1.
  c.midi[0].SetValue(1);  // pads no longer an input
  rig.Window().ControlHit({kCtlMidi, 0});
  EXPECT_TRUE(c.midi[1].IsItemEnabled(3)) << "\" -- \" frees the source";
  EXPECT_EQ(c.midi[3].ItemCount(), 2);
  EXPECT_EQ(c.midi[3].Value(), 1) << "the clock falls back to none";

  c.midi[3].SetValue(2);
  rig.Window().setupPressed(false);
  EXPECT_EQ(rig.Window().EntryOfMidiItem(2)->endpoint, keys);
  EXPECT_NE(rig.Window().EntryOfMidiItem(2)->endpoint, synth);
  (void)pads;
}

TEST(SettingsWindow, CancelPutsBackWhatTheFileHoldsOrTheDefaults) {
  HostRig rig;
  ASSERT_EQ(rig.Start(), 0);
  SSettingsControls& c = rig.Controls();
  // Neither change is reported by ControlHit, so Cancel has to reset the controls themselves.
  c.knob.SetValue(1);
  c.threshold.SetValue(50);
  rig.Window().ControlHit({kCtlCancel, 0});
  EXPECT_FALSE(rig.Window().IsVisible());
  EXPECT_EQ(c.knob.Value(), 3);
  EXPECT_TRUE(c.knob.IsItemChecked(3));
  EXPECT_FALSE(c.knob.IsItemChecked(1));
  EXPECT_EQ(c.threshold.Value(), 100);

  // Setup keeps 50, which from then on is what Cancel returns to instead of the default 100.
  c.threshold.SetValue(50);
  rig.Window().ControlHit({kCtlSetup, 0});
  c.threshold.SetValue(20);
  rig.Window().ControlHit({kCtlCancel, 0});
  EXPECT_EQ(c.threshold.Value(), 50);
}

TEST(SettingsWindow, PopUpValuesStayWithinTheirItemsAndTextsMustBeUtf8) {
  CPopupControl popup;
  EXPECT_TRUE(popup.AppendItem("a"));
  // C3 A9 is a complete two-byte character. C3 alone lacks its second byte and FF never occurs in
  // UTF-8, so both are refused and add no item.
  EXPECT_TRUE(popup.AppendItem("\xC3\xA9"));
  EXPECT_FALSE(popup.AppendItem("\xC3"));
  EXPECT_FALSE(popup.AppendItem("\xFF"));
  EXPECT_EQ(popup.ItemCount(), 2);
  // Values are limited to 0 up to the item count: 7 becomes 2 and -1 becomes 0.
  popup.SetValue(7);
  EXPECT_EQ(popup.Value(), 2);
  popup.SetValue(-1);
  EXPECT_EQ(popup.Value(), 0);
  // Choosing another item moves the check mark, so two items are not checked together.
  popup.SetValue(1);
  popup.SetValue(2);
  EXPECT_FALSE(popup.IsItemChecked(1));
  EXPECT_TRUE(popup.IsItemChecked(2));
  // With no items left, 0 is the only value in range.
  popup.RemoveAllItems();
  popup.SyncToMenu();
  EXPECT_EQ(popup.Value(), 0);
}
