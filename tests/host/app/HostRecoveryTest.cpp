// The host after a device it cannot bind, with and without a settings file: the window and the
// engine go back to what can run, and Play then says so instead of starting a half-bound device.
// A MIDI set-up change keeps every source held by one input alone.

#include "HostRig.h"

#include <filesystem>

#include "host/app/SettingsRecord.h"

namespace {

// The desk card refusing every format it lists.
SSimulatedAudioDevice RefusingCard() {
  SSimulatedAudioDevice d = DeskCard();
  d.refuseFormat = true;
  return d;
}

// Play from the menu, then one device cycle: nothing may run on an unbound device.
void PlayAndCycle(HostRig& rig, AudioDeviceID id) {
  EXPECT_TRUE(rig.app->Command(kCmdPlay, 1, true));
  rig.audio->Step(id, 256);
}

}  // namespace

TEST(HostRecovery, ARefusedDeviceWithoutASettingsFileFallsBackToTheDefaultsUnsaved) {
  HostRig rig;
  const AudioDeviceID id = rig.audio->AddDevice(RefusingCard());
  ASSERT_EQ(rig.Start(), 0);
  ASSERT_FALSE(std::filesystem::exists(rig.config.SettingsPath()));
  rig.Controls().output.SetValue(2);
  rig.Window().ControlHit({kCtlOutput, 0});
  rig.Window().ControlHit({kCtlSetup, 0});

  EXPECT_EQ(rig.AlertTexts(), std::vector<std::string>{"Cannot set format to audio device."});
  EXPECT_EQ(rig.Controls().output.Value(), 1) << "the window no longer shows the refused device";
  EXPECT_EQ(rig.Controls().format.ItemCount(), 0);
  EXPECT_EQ(rig.app->Engine().getCurrentAudioDeviceID(), 0u);
  EXPECT_FALSE(rig.Window().CanPlay());
  EXPECT_FALSE(std::filesystem::exists(rig.config.SettingsPath())) << "recovering never saves";

  PlayAndCycle(rig, id);
  EXPECT_FALSE(rig.app->Engine().IsPlaying());
  EXPECT_EQ(rig.AlertTexts().back(), "Can not play Audio");
}

TEST(HostRecovery, ASavedDeviceWhoseBindingAndRecoveryFailIsLetGoAtStartUp) {
  HostRig rig;
  const AudioDeviceID id = rig.audio->AddDevice(RefusingCard());
  ASSERT_EQ(rig.Start(), 0);
  SSettingsRecord r;
  r.deviceName = "Desk Card";
  r.format = rig.app->Catalogue().Devices().at(0).formats.at(0).format;
  r.bufferFrameSize = 256;
  rig.Stop();
  rig.WriteFile(EncodeSettingsRecord(r));
  const std::vector<std::uint8_t> saved = rig.FileBytes();

  ASSERT_EQ(rig.Start(), 0);
  EXPECT_EQ(rig.AlertTexts(),
            (std::vector<std::string>{"Cannot set format to audio device.", "Cannot set format to audio device."}))
      << "the binding, then its recovery from the same file";
  EXPECT_EQ(rig.app->Engine().getCurrentAudioDeviceID(), 0u);
  EXPECT_TRUE(rig.Window().IsVisible());
  EXPECT_TRUE(rig.app->Menu().IsEnabled(kCmdPlay));

  PlayAndCycle(rig, id);
  EXPECT_FALSE(rig.app->Engine().IsPlaying());
  EXPECT_EQ(rig.AlertTexts().back(), "Can not play Audio");
  EXPECT_EQ(rig.FileBytes(), saved);
}

TEST(HostRecovery, AfterAMidiSetUpChangeASourceHeldByOneInputIsOfferedToNoOther) {
  HostRig rig;
  const MidiEndpointRef a = rig.midi->AddSource({"Maker", "Aaa", "Aaa", "Aaa Out", true});
  const MidiEndpointRef b = rig.midi->AddSource({"Maker", "Bbb", "Bbb", "Bbb Out", true});
  const MidiEndpointRef c = rig.midi->AddSource({"Maker", "Ccc", "Ccc", "Ccc Out", true});
  ASSERT_EQ(rig.Start(), 0);
  // Input 0 holds Ccc (item 4), input 1 holds Bbb (item 3).
  rig.Controls().midi[0].SetValue(4);
  rig.Window().ControlHit({kCtlMidi, 0});
  rig.Controls().midi[1].SetValue(3);
  rig.Window().ControlHit({kCtlMidi, 1});

  rig.midi->RemoveEndpoint(a);  // the list moves up one place
  rig.midi->Flush();
  rig.Idle();
  ASSERT_EQ(rig.AlertTexts(), std::vector<std::string>{"MIDI Device changed"});
  SSettingsControls& controls = rig.Controls();
  ASSERT_EQ(controls.midi[0].ItemCount(), 3);
  const MidiEntry* held0 = rig.Window().EntryOfMidiItem(controls.midi[0].Value());
  const MidiEntry* held1 = rig.Window().EntryOfMidiItem(controls.midi[1].Value());
  ASSERT_TRUE(held0 && held1);
  EXPECT_EQ(held0->endpoint, c);
  EXPECT_EQ(held1->endpoint, b);
  const int items[3] = {controls.midi[0].Value(), controls.midi[1].Value(), 1};
  for (int menu = 0; menu < 3; ++menu) {
    for (int item = 1; item <= controls.midi[menu].ItemCount(); ++item) {
      const bool heldByAnother = (menu != 0 && item == items[0]) || (menu != 1 && item == items[1]);
      EXPECT_EQ(controls.midi[menu].IsItemEnabled(item), !heldByAnother) << "menu " << menu << " item " << item;
    }
  }

  // The remembered selections are the new items: freeing input 1 offers Bbb again, and only it.
  controls.midi[1].SetValue(1);
  rig.Window().ControlHit({kCtlMidi, 1});
  EXPECT_TRUE(controls.midi[2].IsItemEnabled(items[1]));
  EXPECT_FALSE(controls.midi[2].IsItemEnabled(items[0]));
}
