// The host's audio on the real ALSA backend, with a configuration of its own: the null PCM and a
// file PCM are listed by their description hints, and a bound file PCM receives the unit's
// signal in the chosen sample format.

#include "HostAudioFakes.h"
#include "platform/audio/AlsaAudioSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

// Runs the host's audio code against the ALSA library with a generated configuration, so the
// result does not depend on the machine's sound cards. The configuration is written while the
// globals are initialised, before any test body runs. The first test follows the whole path from
// catalogue to binding, engine and file, then compares the bytes written. The second asks the
// backend directly what the null device offers and refuses.
std::string TestDir() {
  const char* dir = std::getenv("J7_ALSA_TEST_DIR");
  return dir ? dir : "/tmp";
}

// Written before the first ALSA call of the process, which reads ALSA_CONFIG_PATH once.
std::string WriteConfig() {
  const std::string out = TestDir() + "/alsa-file-pcm.raw";
  const std::string path = TestDir() + "/alsa-test.conf";
  // ALSA_CONFIG_PATH takes the place of the usual configuration, so even the null PCM has to be
  // defined here; the file PCM uses it as its slave and for capture. The asym type lets playback
  // and capture go to different PCMs.
  std::ofstream(path) << "pcm.null { type null hint { show on description \"Null test output\" } }\n"
                         "pcm.j7file {\n"
                         "  type asym\n"
                         "  playback.pcm { type file slave.pcm \"null\" file \""
                      << out
                      << "\" format \"raw\" }\n"
                         "  capture.pcm \"null\"\n"
                         "  hint { show on description \"File test output\" }\n"
                         "}\n"
                         "pcm.twin1 { type null hint { show on description \"Twin output\" } }\n"
                         "pcm.twin2 { type null hint { show on description \"Twin output\" } }\n";
  setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
  // Output left from an earlier run would otherwise be counted as this run's periods.
  std::remove(out.c_str());
  return out;
}

// Initialising this constant is what writes the file and sets the variable, so it must stay at
// namespace scope.
const std::string kOutput = WriteConfig();

// Compares whole names, so "Twin output" does not match "Twin output #2". Gives -1 when nothing
// matches, which callers must rule out before using the index.
int IndexOf(const CAudioDeviceCatalogue& catalogue, const std::string& name) {
  for (int i = 0; i < catalogue.GetDeviceCount(); ++i) {
    std::string found;
    catalogue.GetDeviceName(i, found);
    if (found == name) return i;
  }
  return -1;
}

}  // namespace

TEST(AlsaBackend, PlaysTheUnitsSignalIntoAFilePcm) {
  RunLoop loop;
  CFakeHostClock clock;
  CAlsaAudioSystem system;
  CDeviceProperties properties(system, clock);
  CAudioDeviceCatalogue catalogue(properties, nullptr);
  catalogue.getAllDevices();
  const int device = IndexOf(catalogue, "File test output");
  ASSERT_GE(device, 0);
  EXPECT_GE(IndexOf(catalogue, "Null test output"), 0);
  // A repeated name is told apart by its number.
  EXPECT_GE(IndexOf(catalogue, "Twin output"), 0);
  EXPECT_GE(IndexOf(catalogue, "Twin output #2"), 0);
  // Any rate: every sample type at each listed rate from 44,100 Hz.
  EXPECT_TRUE(catalogue.IsDeviceAnyRateAtIndex(device));
  // Found by name, not by a fixed index. The byte comparison below relies on this format's 16-bit
  // samples and two channels.
  int chosen = -1;
  for (int f = 0; f < catalogue.GetDeviceFormatCount(device); ++f) {
    std::string name;
    catalogue.GetDeviceFormatName(device, f, name);
    if (name == "16Bits/48000Hz/2CH") chosen = f;
  }
  ASSERT_GE(chosen, 0);

  CFakeUnit unit;
  CFakeHooks hooks;
  CCpuLoadMeter meter(clock);
  CAudioEngine engine(properties, unit, meter, clock, loop, hooks);
  engine.setupGraph();
  SAudioBinding binding;
  binding.device = catalogue.getAudioDeviceIDbyIndex(device);
  binding.anyRate = true;
  catalogue.GetDeviceFormat(device, chosen, &binding.format);
  binding.frames = 256;
  // Starts as not applied, so the assert passes only if the engine reports success.
  bool failed = true, applied = false;
  engine.graphSetOutputDeviceAndStream(binding, &failed, &applied);
  ASSERT_TRUE(applied) << (hooks.alerts.empty() ? "" : hooks.alerts[0]);
  engine.startGraph();
  // Forty periods of 256 frames at 48,000 Hz last about 0.2 s. The deadline only keeps a stalled
  // device from hanging the test.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (system.CyclesRun() < 40 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // The engine is stopped and the device released before the file is read.
  engine.stopGraph();
  engine.graphSetOutputDeviceToNone();
  // Checked again because the loop can also end at its deadline.
  ASSERT_GE(system.CyclesRun(), 40u);

  std::ifstream in(kOutput, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 256 frames * 2 channels * 2 bytes = 1,024 bytes, so forty periods need at least 40,960.
  const size_t period = 256 * 2 * 2;
  ASSERT_GE(bytes.size(), 40 * period);
  // Once faded in, a period holds the unit's two channels as 16-bit words, frame by frame.
  std::vector<std::uint8_t> full;
  for (std::uint32_t f = 0; f < 256; ++f)
    for (float value : {CFakeUnit::Left(f), CFakeUnit::Right(f)}) {
      // Going through the signed type keeps negative samples defined: -0.5 becomes -16384, then
      // 0xC000, stored as 00 C0. The value must stay below 1.0, since 32768 does not fit in 16
      // signed bits.
      auto word = std::uint16_t(std::int16_t(value * 32768));
      full.push_back(std::uint8_t(word));
      full.push_back(std::uint8_t(word >> 8));
    }
  int fullPeriods = 0;
  for (size_t at = 0; at + period <= bytes.size(); at += period)
    fullPeriods += std::equal(full.begin(), full.end(), bytes.begin() + long(at));
  // Half of the forty periods may differ, which leaves room for those altered by fading.
  EXPECT_GE(fullPeriods, 20);
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + long(period), [](std::uint8_t b) { return b == 0; }))
      << "the first period is faded to silence";
}

TEST(AlsaBackend, NullPcmOffersTheFourSampleTypesAndRefusesUnofferedFormats) {
  CAlsaAudioSystem system;
  std::vector<AudioDeviceID> devices;
  system.GetDevices(&devices);
  AudioDeviceID null = 0;
  // Ids are not known beforehand, so the device is looked up by its description; 0 means it was
  // not found.
  for (AudioDeviceID id : devices) {
    bool hasName = false;
    std::string name;
    system.GetDeviceName(id, &hasName, &name);
    if (name == "Null test output") null = id;
  }
  ASSERT_NE(null, 0u);
  std::vector<AudioStreamBasicDescription> formats;
  ASSERT_EQ(system.GetAvailablePhysicalFormats(null, EAudioSide::Output, 0, &formats), kAudioNoError);
  // The two 32-bit types differ only in the float flag, so the size alone would not tell them
  // apart. The comparison also fixes their order.
  std::vector<std::pair<std::uint32_t, bool>> types;
  for (const auto& format : formats)
    types.push_back({format.mBitsPerChannel, (format.mFormatFlags & kAudioFormatFlagIsFloat) != 0});
  EXPECT_EQ(types, (std::vector<std::pair<std::uint32_t, bool>>{{16, false}, {24, false}, {32, false}, {32, true}}));
  std::vector<AudioValueRange> rates;
  ASSERT_EQ(system.GetAvailableNominalSampleRates(null, &rates), kAudioNoError);
  ASSERT_EQ(rates.size(), 1u);
  EXPECT_LE(rates[0].mMinimum, 44100);
  EXPECT_GE(rates[0].mMaximum, 192000);
  // Only the sample size is changed, to one that is not in the list, so the refusal can have no
  // other cause.
  AudioStreamBasicDescription odd = formats[0];
  odd.mBitsPerChannel = 20;
  EXPECT_NE(system.SetPhysicalFormat(null, EAudioSide::Output, 0, odd), kAudioNoError);
  // The same format is accepted for stream 0 on the next line, so here it is the stream index that
  // is refused.
  EXPECT_NE(system.SetPhysicalFormat(null, EAudioSide::Output, 1, formats[0]), kAudioNoError);
  EXPECT_EQ(system.SetPhysicalFormat(null, EAudioSide::Output, 0, formats[0]), kAudioNoError);
  double minimum = 0, maximum = 0;
  ASSERT_EQ(system.GetBufferFrameSizeRange(null, EAudioSide::Output, &minimum, &maximum), kAudioNoError);
  EXPECT_EQ(minimum, 32);
  EXPECT_EQ(maximum, 8192);
  // 16 lies below the minimum of 32, while 8192, the maximum itself, is accepted.
  EXPECT_NE(system.SetBufferFrameSize(null, EAudioSide::Output, 16), kAudioNoError);
  EXPECT_EQ(system.SetBufferFrameSize(null, EAudioSide::Output, 8192), kAudioNoError);
  std::vector<std::uint32_t> clocks;
  // Starts true, so the call has to write false for the check below to pass.
  bool settable = true;
  EXPECT_EQ(system.GetClockSources(null, &clocks, &settable), kAudioNoError);
  EXPECT_TRUE(clocks.empty());
  EXPECT_FALSE(settable);
}
