// The host's start-up and exit: without a settings file, with a saved device that is gone or
// whose format changed, without its component, with a file it cannot take; OK saves and a
// restart restores the same settings.

#include "HostRig.h"

#include <filesystem>
#include <functional>

#include "host/app/SettingsRecord.h"

namespace {

// Its subtype is not that of the test component, so the rig's Environment asks for J7Fx.so with
// it.
constexpr J7ComponentDescription kEffect{'aumf', 'VJ7F', 'VELD'};

// Chooses the first device, its first format and the first MIDI input, and presses OK.
void ChooseDeviceAndKeys(HostRig& rig) {
  // Item 1 stands for no device, so the first device is item 2. SetValue only moves the control;
  // the ControlHit after it is what makes the window act on the choice.
  rig.Controls().output.SetValue(2);
  rig.Window().ControlHit({kCtlOutput, 0});
  // The input pair, automatic stop, threshold and knob are set without a hit of their own: the OK
  // at the end has to collect them from the controls.
  rig.Controls().inputPair.SetValue(1);
  rig.Controls().midi[0].SetValue(2);
  rig.Window().ControlHit({kCtlMidi, 0});
  rig.Controls().autoStop = true;
  rig.Controls().threshold.SetValue(70);
  rig.Controls().knob.SetValue(1);
  rig.Window().ControlHit({kCtlOk, 0});
}

}  // namespace

TEST(HostStart, WithoutAFileTheDefaultsRunAndTheSettingsWindowOpens) {
  HostRig rig;
  rig.audio->AddDevice(DeskCard());
  ASSERT_EQ(rig.Start(), 0);
  EXPECT_TRUE(rig.Window().IsVisible());
  // Device id 0 means that the engine has no device bound, although a card is there to be chosen.
  EXPECT_EQ(rig.app->Engine().getCurrentAudioDeviceID(), 0u);
  EXPECT_EQ(rig.Controls().output.Value(), 1);
  EXPECT_EQ(rig.Controls().output.ItemText(2), "Desk Card");
  EXPECT_TRUE(rig.app->Menu().IsEnabled(kCmdPlay));
  EXPECT_FALSE(rig.app->Menu().IsEnabled(kCmdStop));
  EXPECT_TRUE(rig.app->Menu().IsEnabled(kCmdLock));
  EXPECT_FALSE(rig.app->Menu().IsEnabled(kCmdUnlock));
  EXPECT_TRUE(rig.AlertTexts().empty());
  EXPECT_FALSE(std::filesystem::exists(rig.config.SettingsPath())) << "applying at start-up never saves";
}

TEST(HostStart, OkSavesAndARestartRestoresTheSameSettings) {
  HostRig rig;
  rig.audio->AddDevice(DeskCard());
  const MidiEndpointRef keys = rig.midi->AddSource({"Maker", "Keys", "Keys", "Keys Out", true});
  ASSERT_EQ(rig.Start(), 0);
  ChooseDeviceAndKeys(rig);
  EXPECT_FALSE(rig.Window().IsVisible());
  EXPECT_NE(rig.app->Engine().getCurrentAudioDeviceID(), 0u);
  EXPECT_TRUE(rig.app->Engine().IsPlaying());
  EXPECT_TRUE(rig.app->Menu().IsEnabled(kCmdStop));
  // These bytes are compared again after the restart, so they are taken before anything else can
  // write the file.
  const std::vector<std::uint8_t> saved = rig.FileBytes();
  ASSERT_EQ(saved.size(), kSettingsRecordSize);
  const SSettingsReadResult read = DecodeSettingsRecord(saved);
  EXPECT_EQ(read.record.deviceName, "Desk Card");
  // DeskCard lists 48000 Hz first, so 44100 here proves that the menu's order by name decides and
  // not the device's own order.
  EXPECT_EQ(read.record.format.mSampleRate, 44100.0) << "the first format by name";
  EXPECT_EQ(read.record.midi[0].endpointName, "Keys Out");
  EXPECT_EQ(read.record.midi[0].entry.endpoint, keys);
  // Item 1 of the input pair menu is the pair that starts at channel 0.
  EXPECT_EQ(read.record.firstInputChannel, 0);
  EXPECT_TRUE(read.record.autoStop);
  EXPECT_EQ(read.record.threshold, 70);
  // Item 1 of the knob menu is stored as mode 0: the record counts from zero, the menu from one.
  EXPECT_EQ(read.record.knobMode, 0);
  EXPECT_EQ(read.record.bufferFrameSize, 256u) << "the device's proposal";

  // Only the application goes. The card, the MIDI source and the file stay in the rig, so the
  // second start can find everything that was saved.
  rig.Stop();
  ASSERT_EQ(rig.Start(), 0);
  EXPECT_FALSE(rig.Window().IsVisible()) << "everything saved was found again";
  EXPECT_NE(rig.app->Engine().getCurrentAudioDeviceID(), 0u);
  EXPECT_TRUE(rig.app->Engine().IsPlaying());
  EXPECT_EQ(rig.Controls().output.Value(), 2);
  EXPECT_EQ(rig.Controls().midi[0].Value(), 2);
  EXPECT_EQ(rig.Controls().inputPair.Value(), 1);
  EXPECT_EQ(rig.Controls().knob.Value(), 1);
  EXPECT_TRUE(rig.Controls().knob.IsItemChecked(1));
  EXPECT_EQ(rig.Window().StopCPUUsage(), 70);
  EXPECT_EQ(rig.FileBytes(), saved) << "the restart saved nothing";
}

// Each row starts the host twice. The first start only supplies a format the card really has; the
// row then spoils one field of a good record, and the second start has to cope with that record.
TEST(HostStart, ASavedDeviceThatIsGoneOrChangedOpensTheSettingsWindow) {
  struct Row {
    const char* name;
    std::function<void(SSettingsRecord&)> change;
    bool bound;
    std::vector<std::string> alerts;
    std::string described;  // the device line of a run without windows
  };
  const std::string desk = "Audio device: Desk Card (32 bits float, 44100 Hz, 2 channels, 512 frames)";
  const Row rows[] = {
      {"device gone",
       [](SSettingsRecord& r) { r.deviceName = "Gone Card"; },
       false,
       {},
       "no audio device: the saved device \"Gone Card\" was not found"},
      {"format changed",
       [](SSettingsRecord& r) { r.format.mSampleRate = 96000; },
       true,
       {"Device format changed"},
       desk},
      {"MIDI input gone", [](SSettingsRecord& r) { r.midi[0].endpointName = "Pads Out"; }, true, {}, desk},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HostRig rig;
    rig.audio->AddDevice(DeskCard());
    // The catalogue that lists the card's formats belongs to the application, so it can be read
    // only after a start.
    ASSERT_EQ(rig.Start(), 0);
    SSettingsRecord r;
    r.deviceName = "Desk Card";
    r.format = rig.app->Catalogue().Devices().at(0).formats.at(0).format;
    // The card would propose 256 frames, so the 512 in the described line shows that the saved
    // buffer size is used, even when the saved format is not.
    r.bufferFrameSize = 512;
    // The format was copied into the record above, so it outlives the application that supplied
    // it.
    rig.Stop();
    row.change(r);
    rig.WriteFile(EncodeSettingsRecord(r));
    ASSERT_EQ(rig.Start(), 0);
    // A missing MIDI input is enough to open the window, although in that row the device is bound
    // and there is no alert.
    EXPECT_TRUE(rig.Window().IsVisible());
    EXPECT_EQ(rig.app->Engine().getCurrentAudioDeviceID() != 0, row.bound);
    EXPECT_EQ(rig.AlertTexts(), row.alerts);
    EXPECT_EQ(rig.app->Describe().at(1), row.described);
    if (row.bound) {
      // 96000 Hz matches neither format of the card, so item 1, 44100 Hz, is selected and the
      // device is still bound.
      EXPECT_EQ(rig.Controls().format.Value(), 1) << "the first format stands in";
    }
  }
}

TEST(HostStart, AMissingComponentIsToldWithTheFoldersSearchedAndFails) {
  HostRig rig;
  testing::internal::CaptureStderr();
  // The folder searched is the rig's own new and empty one, so the component cannot be in it. The
  // message has to name that folder.
  const int status = rig.Start(rig.config.Dir(), kEffect);
  // The capture ends before the checks, so that the text can be shown with a failing one.
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, CHostApplication::kExitComponentMissing);
  EXPECT_NE(err.find("J7Fx.so not found"), std::string::npos) << err;
  EXPECT_NE(err.find(rig.config.Dir()), std::string::npos) << err;
}

TEST(HostStart, AComponentThatIsThereButCannotBeOpenedIsToldApartWithTheReason) {
  struct Row {
    const char* name;
    std::function<std::string(HostRig&)> folder;  // makes the case; the folder searched
    std::vector<std::string> told;
  };
  // Lives outside the rows because the component opened by the second row has to stay open while
  // the rig starts.
  std::unique_ptr<CComponentUnit> holder;
  const Row rows[] = {
      {"not a library",
       [](HostRig& rig) {
         // The stream is a temporary, closed at the end of this statement, so the file is complete
         // before the host looks for it. 256 letters have the right name but no ELF header.
         std::ofstream(rig.config.Dir() + "/J7Fx.so") << std::string(256, 'x');
         return rig.config.Dir();
       },
       {"J7Fx.so was found but could not be opened", "/J7Fx.so: ", "ELF"}},
      {"another instance runs",
       [&holder](HostRig&) {
         // The test itself plays the other instance: it opens the same component first, and the
         // rig's start then meets the lock that is already held.
         holder = std::make_unique<CComponentUnit>(FindComponent(kEffect, "J7Fx.so", {J7_PLUGIN_DIR}));
         return std::string(J7_PLUGIN_DIR);
       },
       {"J7Fx.so was found but could not be opened", "another J7 plug-in is running", "j7-editor.lock"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HostRig rig;
    // The case is set up before the capture begins, so that only the output of the start is
    // searched.
    const std::string folder = row.folder(rig);
    testing::internal::CaptureStderr();
    const int status = rig.Start(folder, kEffect);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, CHostApplication::kExitComponentMissing);
    for (const std::string& text : row.told) EXPECT_NE(err.find(text), std::string::npos) << err;
    // The words of the missing component's message must not appear, or the two causes could not be
    // told apart.
    EXPECT_EQ(err.find("not found"), std::string::npos) << err;
    rig.Stop();
    // Releases the component so that the lock is not held beyond its row.
    holder.reset();
  }
}

// Follows one unreadable file through its life: named in an alert at start-up, left as it is while
// the defaults show, then moved to a .bad copy when a save needs its name.
TEST(HostStart, AFileItCannotTakeIsNamedAndKeptAsideAtTheNextSave) {
  const std::pair<const char*, std::vector<std::uint8_t>> rows[] = {
      {"bad magic",
       [] {
         // A complete record with only its first byte changed, so that the magic and not the
         // length is what is refused.
         std::vector<std::uint8_t> b = EncodeSettingsRecord(SSettingsRecord{});
         b[0] = 'X';
         return b;
       }()},
      {"short", std::vector<std::uint8_t>(9447, 1)},
  };
  for (const auto& [name, bytes] : rows) {
    SCOPED_TRACE(name);
    HostRig rig;
    rig.audio->AddDevice(DeskCard());
    rig.WriteFile(bytes);
    ASSERT_EQ(rig.Start(), 0);
    EXPECT_TRUE(rig.Window().IsVisible());
    ASSERT_EQ(rig.AlertTexts().size(), 1u);
    EXPECT_NE(rig.AlertTexts()[0].find("VELD J7 Fx Preferences"), std::string::npos) << rig.AlertTexts()[0];
    EXPECT_EQ(rig.Controls().knob.Value(), 3);
    EXPECT_EQ(rig.FileBytes(), bytes) << "kept until the next save";
    // This hit applies the settings and saves them, which is the moment the old bytes have to move
    // away.
    rig.Window().ControlHit({kCtlSetup, 0});
    std::ifstream kept(rig.config.SettingsPath() + ".bad", std::ios::binary);
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(kept), {}), bytes);
    // The new file decodes without a problem, so the save wrote a fresh record and not a repair of
    // the old bytes.
    EXPECT_TRUE(DecodeSettingsRecord(rig.FileBytes()).problem.empty());
  }
}

// A record can be well formed and still hold values no control can show. The threshold 5000 comes
// down to the maximum, and knob mode -7 goes up to 0, which is item 1 of the menu.
TEST(HostStart, SavedValuesOutsideTheControlsAreClamped) {
  HostRig rig;
  SSettingsRecord r;
  r.threshold = 5000;
  r.knobMode = -7;
  rig.WriteFile(EncodeSettingsRecord(r));
  ASSERT_EQ(rig.Start(), 0);
  EXPECT_EQ(rig.Window().StopCPUUsage(), SSettingsControls::kThresholdMaximum);
  EXPECT_EQ(rig.Window().KnobMode(), 0);
  EXPECT_EQ(rig.Controls().knob.Value(), 1);
  EXPECT_EQ(rig.Controls().texts[2], "100%");
}
