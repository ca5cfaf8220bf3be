// The device catalogue over simulated devices: which devices are listed, their formats and
// names, the any-rate walk, the sort, the lookups, and the failures it swallows or reports.

#include "HostAudioFakes.h"

#include <gtest/gtest.h>

namespace {

// Runs the device catalogue and the property layer over a simulated audio system and a fake clock.
// A test describes devices, adds them to the system and calls getAllDevices, which takes them into
// the catalogue; only then are there formats, names and totals to look up. CatalogueRig holds
// these parts together and records the task numbers the catalogue posts, so a test can tell a
// failure that is reported from one that is swallowed.
AudioStreamBasicDescription Stereo(double rate, std::uint32_t bits, bool isFloat = false, std::uint32_t channels = 2) {
  AudioStreamBasicDescription format = PcmFormat(rate, bits, isFloat);
  format.mChannelsPerFrame = channels;
  format.mBytesPerFrame = format.mBytesPerPacket = bits / 8 * channels;
  return format;
}

// Each number is the channel count of one buffer: {2, 4} means two buffers with six channels in
// all.
SSimulatedAudioDevice Device(const char* name, std::vector<std::uint32_t> inputs, std::vector<std::uint32_t> outputs) {
  SSimulatedAudioDevice device;
  device.name = name;
  device.inputBuffers = std::move(inputs);
  device.outputBuffers = std::move(outputs);
  return device;
}

// Members are built in the order declared: the properties need the system and the clock, and the
// catalogue needs the properties. The callback holds this rig's address, so a rig must not be
// copied or moved.
struct CatalogueRig {
  CFakeHostClock clock;
  std::shared_ptr<CSimulatedAudioSystem> system = std::make_shared<CSimulatedAudioSystem>();
  CDeviceProperties properties{*system, clock};
  std::vector<int> tasks;
  CAudioDeviceCatalogue catalogue{properties, [this](int task) { tasks.push_back(task); }};

  std::vector<std::string> FormatNames(int device) {
    std::vector<std::string> names;
    for (int f = 0; f < catalogue.GetDeviceFormatCount(device); ++f) {
      std::string name;
      catalogue.GetDeviceFormatName(device, f, name);
      names.push_back(name);
    }
    return names;
  }
};

}  // namespace

TEST(DeviceCatalogue, ListsUsableDevicesWithTheirFormats) {
  struct Row {
    const char* name;
    SSimulatedAudioDevice device;
    bool listed;
    std::vector<std::string> formats;
  };
  std::vector<Row> rows;
  // A device is left out only if its name begins the right way and it has six inputs and two
  // outputs. The second row reaches those totals over several buffers; the next two each miss one
  // condition and are listed.
  rows.push_back({"7 first, 6 in, 2 out: the board", Device("7board", {6}, {2}), false, {}});
  rows.push_back({"J first, 6 in, 2 out: the board", Device("Jx", {2, 4}, {1, 1}), false, {}});
  rows.push_back({"J7 but 4 in", Device("J7 four", {4}, {2}), true, {"32Bits/48000Hz/2CH"}});
  rows.push_back({"6 in, 2 out, J7 later in the name", Device("A J7", {6}, {2}), true, {"32Bits/48000Hz/2CH"}});
  SSimulatedAudioDevice fixed = Device("fixed", {}, {2});
  fixed.outputFormats = {{Stereo(32000, 16), Stereo(48000, 24), Stereo(48000, 16), Stereo(44100, 16)}};
  rows.push_back({"fixed rates, 32 kHz dropped, sorted",
                  fixed,
                  true,
                  {"16Bits/44100Hz/2CH", "16Bits/48000Hz/2CH", "24Bits/48000Hz/2CH"}});
  SSimulatedAudioDevice anyRate = Device("any", {}, {2});
  // A rate of 0 means any rate, so the rates come from the device's ranges. Five rates lie from
  // 44,100 to 96,000, which with two sample sizes gives ten formats.
  anyRate.outputFormats = {{Stereo(0, 24), Stereo(0, 16)}};
  anyRate.nominalRates = {{44100, 96000}};
  rows.push_back(
      {"any rate 44,100-96,000: five rates",
       anyRate,
       true,
       {"16Bits/44100Hz/2CH", "16Bits/48000Hz/2CH", "16Bits/64000Hz/2CH", "16Bits/88200Hz/2CH", "16Bits/96000Hz/2CH",
        "24Bits/44100Hz/2CH", "24Bits/48000Hz/2CH", "24Bits/64000Hz/2CH", "24Bits/88200Hz/2CH", "24Bits/96000Hz/2CH"}});
  // Without ranges there is no rate to offer, but the device itself stays listed.
  SSimulatedAudioDevice noRange = anyRate;
  noRange.name = "any, no range";
  noRange.nominalRates = {};
  rows.push_back({"any rate without ranges", noRange, true, {}});
  SSimulatedAudioDevice split = Device("split ranges", {}, {2});
  split.outputFormats = {{Stereo(0, 16)}};
  // 64,000 and 88,200 fall in the gap between the ranges and are missing from the result. The
  // expected order is that of text, not of numbers: 128000 comes before 44100.
  split.nominalRates = {{44100, 44100}, {48000, 48000}, {96000, 192000}};
  rows.push_back({"the rate cursor walks the ranges in order",
                  split,
                  true,
                  {"16Bits/128000Hz/2CH", "16Bits/176400Hz/2CH", "16Bits/192000Hz/2CH", "16Bits/44100Hz/2CH",
                   "16Bits/48000Hz/2CH", "16Bits/96000Hz/2CH"}});
  rows.push_back({"mono only: listed without formats", Device("mono", {}, {1}), true, {}});
  // Both output streams offer the same two formats, and their channels add up: 2 + 2 gives 4CH.
  SSimulatedAudioDevice four = Device("4ch", {2}, {2, 2});
  four.outputFormats = {{Stereo(48000, 16), Stereo(44100, 16)}, {Stereo(48000, 16, false, 2), Stereo(44100, 16)}};
  four.inputFormats = {{Stereo(48000, 16)}};
  rows.push_back({"two 2-channel streams", four, true, {"16Bits/44100Hz/4CH", "16Bits/48000Hz/4CH"}});
  SSimulatedAudioDevice unreadable = Device("unreadable", {}, {2});
  // A device whose streams cannot be read is dropped without posting a task, as the check at the
  // end confirms.
  unreadable.failStreams = -5;
  rows.push_back({"unreadable", unreadable, false, {}});
  rows.push_back({"no output stream", Device("input only", {2}, {}), false, {}});
  SSimulatedAudioDevice bigEndian = Device("float", {}, {2});
  bigEndian.outputFormats = {{Stereo(96000, 32, true)}};
  rows.push_back({"float", bigEndian, true, {"32Bits/96000Hz/2CH"}});
  SSimulatedAudioDevice both = Device("integer and float", {}, {2});
  // Float is named only when the device has an integer format of the same size, whatever its rate:
  // 44,100 Hz is offered only as float here and still gets the word, while the float-only device
  // above does not. A space sorts before a slash, so the float names come first.
  both.outputFormats = {{Stereo(48000, 32, true), Stereo(48000, 32), Stereo(44100, 32, true), Stereo(48000, 16)}};
  rows.push_back(
      {"integer and float of one size named apart",
       both,
       true,
       {"16Bits/48000Hz/2CH", "32Bits Float/44100Hz/2CH", "32Bits Float/48000Hz/2CH", "32Bits/48000Hz/2CH"}});

  CatalogueRig rig;
  for (const Row& row : rows) rig.system->AddDevice(row.device);
  rig.catalogue.getAllDevices();
  // Moves on only for rows that should be listed. A device listed by mistake therefore shifts the
  // names after it or makes the final count too high.
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (!row.listed) continue;
    ASSERT_LT(index, rig.catalogue.GetDeviceCount());
    std::string name;
    rig.catalogue.GetDeviceName(index, name);
    EXPECT_EQ(name, row.device.name);
    EXPECT_EQ(rig.FormatNames(index), row.formats);
    ++index;
  }
  EXPECT_EQ(rig.catalogue.GetDeviceCount(), index);
  EXPECT_TRUE(rig.tasks.empty());
}

TEST(DeviceCatalogue, ChannelTotalsAndLookups) {
  CatalogueRig rig;
  SSimulatedAudioDevice four = Device("4ch", {2}, {2, 2});
  four.outputFormats = {{Stereo(48000, 16), Stereo(44100, 16)}, {Stereo(48000, 16), Stereo(44100, 16)}};
  four.inputFormats = {{Stereo(48000, 16)}};
  four.clockSources = {3, 5};
  four.clockSourceSettable = true;
  AudioDeviceID id = rig.system->AddDevice(four);
  AudioDeviceID other = rig.system->AddDevice(Device("other", {}, {2}));
  rig.catalogue.getAllDevices();
  // Sorted: 44100 (format index 1, no input total) before 48000 (index 0, 2 inputs).
  EXPECT_EQ(rig.catalogue.getChannelsByAudioAudioDeviceID(id, 0), 4);
  EXPECT_EQ(rig.catalogue.getInputChannelsByAudioAudioDeviceID(id, 0), 0);
  EXPECT_EQ(rig.catalogue.getInputChannelsByAudioAudioDeviceID(id, 1), 2);
  // An unknown device gives 0, but a bad format index on a known device throws.
  EXPECT_EQ(rig.catalogue.getChannelsByAudioAudioDeviceID(0x999, 0), 0);
  EXPECT_THROW(rig.catalogue.getChannelsByAudioAudioDeviceID(id, -1), std::out_of_range);
  AudioDeviceID found = 0;
  // The lookups count differently. By name, the first device gives 2 and a miss gives 0; by id,
  // the second device gives 2, and a format at index 1 also gives 2.
  EXPECT_EQ(rig.catalogue.getAudioDeviceIndexByName("4ch", &found), 2);
  EXPECT_EQ(found, id);
  // A marker value, to show that a miss leaves the caller's id untouched.
  found = 77;
  EXPECT_EQ(rig.catalogue.getAudioDeviceIndexByName("missing", &found), 0);
  EXPECT_EQ(found, 77u);
  EXPECT_EQ(rig.catalogue.getAudioIndexByAudioDeviceID(other), 2);
  EXPECT_EQ(rig.catalogue.getAudioDeviceIDbyIndex(-1), 0u);
  // There are two devices, so index 2 is just past the end and gives 0, as -1 does.
  EXPECT_EQ(rig.catalogue.getAudioDeviceIDbyIndex(2), 0u);
  AudioStreamBasicDescription format;
  rig.catalogue.GetDeviceFormat(0, 1, &format);
  EXPECT_EQ(rig.catalogue.getAudioStreamIndexByAudioStreamBasicDescription(id, format), 2);
  AudioValueRangeAndLatency limits;
  EXPECT_EQ(rig.catalogue.getAudioValueAndLatency(id, format, &limits), 0);
  EXPECT_EQ(limits.mRange.mMinimum, 32.0);
  EXPECT_EQ(limits.mRange.mMaximum, 8192.0);
  EXPECT_EQ(limits.latency, 256u);
  // A rate the device does not list. The limits still hold the previous answer, so the call has to
  // clear them as well as return -1.
  format.mSampleRate = 22050;
  EXPECT_EQ(rig.catalogue.getAudioValueAndLatency(id, format, &limits), -1);
  EXPECT_EQ(limits.mRange.mMaximum, 0.0);
  EXPECT_EQ(limits.latency, 0u);
  EXPECT_EQ(rig.catalogue.getStreamDescriptionByAudioDeviceIDAndIndex(id, 2), nullptr);
  bool has = false, settable = false;
  rig.catalogue.Device_IsSupportClockSource(id, &has, &settable);
  EXPECT_TRUE(has && settable);
  EXPECT_THROW(rig.catalogue.Device_IsSupportClockSource(0x999, &has, &settable), ZWTIfNotException);
  // An index past the end throws here, while the description lookup by id above gives a null
  // pointer for one.
  EXPECT_THROW(rig.catalogue.GetDeviceFormat(0, 2, &format), ZWTIfNotException);
  EXPECT_THROW(rig.catalogue.IsDeviceAnyRateAtIndex(2), ZWTIfNotException);
}

TEST(DeviceCatalogue, ListFailureAndHardwareChangesPostTheirTasks) {
  RunLoop loop;
  CatalogueRig rig;
  rig.system->AddDevice(Device("a", {}, {2}));
  rig.catalogue.getAllDevices();
  ASSERT_EQ(rig.catalogue.GetDeviceCount(), 1);
  // When the list cannot be read, the earlier device must go too rather than stay as a stale
  // entry.
  rig.system->FailDeviceList(-1);
  rig.catalogue.getAllDevices();
  EXPECT_EQ(rig.catalogue.GetDeviceCount(), 0);
  EXPECT_EQ(rig.tasks, std::vector<int>{CAudioDeviceCatalogue::kTaskDeviceInfoError});
  rig.catalogue.SetupHardwareNotificationListener(loop);
  // Notifications pass through the run loop, so the count stays at 1 until it runs. Of the two,
  // only the device-list change adds a task.
  rig.system->FireNotification(0, EAudioProperty::DeviceList);
  rig.system->FireNotification(0, EAudioProperty::ClockSource);
  EXPECT_EQ(rig.tasks.size(), 1u);  // posted, not yet run
  loop.RunUntilIdle();
  EXPECT_EQ(rig.tasks.back(), CAudioDeviceCatalogue::kTaskDeviceListChanged);
  EXPECT_EQ(rig.tasks.size(), 2u);
}

TEST(DeviceProperties, SettingAFormatWaitsAtMostOneSecondForItsNotification) {
  for (bool silent : {false, true}) {
    CatalogueRig rig;
    SSimulatedAudioDevice device = Device("d", {}, {2, 2});
    device.outputFormats = {{Stereo(48000, 16), Stereo(48000, 24)}, {Stereo(48000, 16), Stereo(48000, 24)}};
    device.inputFormats = {{Stereo(48000, 16), Stereo(48000, 24)}};
    device.inputBuffers = {2};
    // When silent, the device changes its format without sending the notification that the setter
    // waits for.
    device.silentFormatChange = silent;
    AudioDeviceID id = rig.system->AddDevice(device);
    // Time is read from the fake clock, so the result does not depend on how fast the test runs.
    const std::uint64_t before = rig.clock.NowMicroseconds();
    rig.properties.SetDevicePhysicalFormat(id, false, Stereo(48000, 24));
    const std::uint64_t waited = rig.clock.NowMicroseconds() - before;
    // Each of the two output streams waits for its own change; the input stays.
    if (silent)
      EXPECT_GE(waited, 2 * 1000000u);
    else
      EXPECT_EQ(waited, 0u);
    // Two waits of one second, with a millisecond to spare for each.
    EXPECT_LE(waited, 2 * 1001000u);
    // The new format is in place even when no notification came: the wait running out does not
    // undo the change.
    for (std::uint32_t s = 0; s < 2; ++s)
      EXPECT_EQ(rig.properties.GetStreamPhysicalFormat(id, EAudioSide::Output, s).mBitsPerChannel, 24u);
    // The input stream offers 24 bits as well, so staying at 16 shows that the false argument
    // confined the change to the outputs.
    EXPECT_EQ(rig.properties.GetStreamPhysicalFormat(id, EAudioSide::Input, 0).mBitsPerChannel, 16u);
  }
}
