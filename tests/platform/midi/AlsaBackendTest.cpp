// The ALSA sequencer backend where there is no sequencer device (quietly, and tried once), and the
// USB strings it reads.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/midi/AlsaCardStrings.h"
#include "platform/midi/AlsaErrorCapture.h"
#include "platform/midi/AlsaMidiSystem.h"
#include "platform/midi/MIDIPorts.h"

namespace {

namespace fs = std::filesystem;

// Asks only whether the device node exists, not whether it may be opened. The tests that rely on
// its absence skip themselves when it is there.
bool HasSequencer() { return access("/dev/snd/seq", F_OK) == 0; }

// Any ALSA address, packed as the backend packs them: tag, client 20, port 0.
MIDIDevKey SomeAlsaKey() {
  // The byte 0x14 is client 20, and the lowest byte is port 0.
  const std::uint32_t ref = 0x01001400;
  return MIDIDevKey(kDevTypeSynth, "J7:SOUND", &ref, sizeof ref);
}

// Open takes a callback, but with no input ever opened nothing is delivered to it, so the bodies
// stay empty.
class NoInputCallback : public IMIDIInCallback {
  void OnMIDIShort(IMIDIIn*, std::int64_t, const std::uint8_t*, unsigned) override {}
  void OnMIDILong(IMIDIIn*, std::int64_t, const std::uint8_t*, unsigned) override {}
};

TEST(AlsaWithoutSequencer, ListsNothingAndOpensNothing) {
  if (HasSequencer()) GTEST_SKIP() << "this machine has a sequencer device";
  // Done before the ports are created, so that a system set by an earlier test is not the one they
  // use.
  SetMidiSystem(nullptr);  // the default: the ALSA sequencer
  std::unique_ptr<IMIDIOut> output(MIDIOutCreate());
  std::unique_ptr<IMIDIIn> input(MIDIInCreate());
  std::vector<MIDIDevKey> keys;
  output->AppendEnumDevices(&keys);
  // Both calls append to the same list, so one check covers outputs and inputs.
  input->AppendEnumDevices(&keys);
  EXPECT_TRUE(keys.empty());

  const MIDIDevKey key = SomeAlsaKey();
  NoInputCallback callback;
  // The second round shows that a failed Open leaves the port closed and that trying again fails
  // in the same way.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_FALSE(output->Open(&key, 4, 1024));
    EXPECT_FALSE(output->IsOpen());
    EXPECT_FALSE(input->Open(&key, &callback, 1024, 2048));
    EXPECT_FALSE(input->IsOpen());
  }
  const std::uint8_t note[] = {0x90, 0x3C, 0x64};
  EXPECT_FALSE(output->SendShort(note, 3));
  EXPECT_FALSE(output->SendLong(note, 3, 0xFFFFFFFF));  // must not wait for ever

  const auto system = CreateAlsaMidiSystem();
  EXPECT_EQ(system->GetNumberOfSources(), 0u);
  EXPECT_EQ(system->GetNumberOfDestinations(), 0u);
  // With no sources, index 0 is already past the end, and the answer is 0 rather than an error or
  // a crash.
  EXPECT_EQ(system->GetSource(0), 0u);
  MidiClientRef client = 0;
  EXPECT_NE(system->CreateClient("MIDIClient", &client), kMidiNoError);
}

// Builds a small imitation of the sysfs tree in the temporary directory, so the reader can be
// given a root of its own and the tests need no USB hardware.
class CardStrings : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's trees.
    m_root = fs::temp_directory_path() / ("j7-sysfs-" + std::to_string(getpid()));
    // A run that was killed may have left a tree under the same id, and creating a symlink that
    // already exists would throw.
    fs::remove_all(m_root);
    fs::create_directories(m_root / "class" / "sound");
  }
  void TearDown() override { fs::remove_all(m_root); }

  // A card whose device link points at dir (relative to the root).
  void AddCard(int card, const fs::path& dir) {
    fs::create_directories(m_root / dir);
    const fs::path cardDir = m_root / "class" / "sound" / ("card" + std::to_string(card));
    fs::create_directories(cardDir);
    fs::create_directory_symlink(m_root / dir, cardDir / "device");
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before it
  // is read. The directory must exist already, which is why AddCard comes first.
  void Write(const fs::path& file, const std::string& text) { std::ofstream(m_root / file) << text; }

  fs::path m_root;
};

TEST_F(CardStrings, ReadsTheUsbDeviceAboveTheCardsInterface) {
  // Card 1 links to an interface directory, whose strings lie one level up in 1-1. Card 2 links
  // straight to the directory that has them. Card 3 has no strings on its path, and card 4 is
  // never created; both must give false.
  AddCard(1, "devices/usb1/1-1/1-1:1.0");
  Write("devices/usb1/1-1/manufacturer", "VELD INC.\n");
  Write("devices/usb1/1-1/product", "J7\n");
  AddCard(2, "devices/usb2/2-1");
  Write("devices/usb2/2-1/manufacturer", "VELD\n");
  Write("devices/usb2/2-1/product", "7 FW \n");
  AddCard(3, "devices/pci0/0000:00:1f.3");

  AlsaCardStrings strings;
  ASSERT_TRUE(ReadAlsaCardStrings(m_root.string(), 1, &strings));
  EXPECT_EQ(strings.manufacturer, "VELD INC.");
  EXPECT_EQ(strings.product, "J7");
  ASSERT_TRUE(ReadAlsaCardStrings(m_root.string(), 2, &strings));
  EXPECT_EQ(strings.manufacturer, "VELD");
  // Only the line end is removed; the space before it belongs to the product name and is kept.
  EXPECT_EQ(strings.product, "7 FW ");
  EXPECT_FALSE(ReadAlsaCardStrings(m_root.string(), 3, &strings));
  EXPECT_FALSE(ReadAlsaCardStrings(m_root.string(), 4, &strings));
}

}  // namespace

TEST(AlsaWithoutSequencer, AlsasOwnLinesStayOffStandardErrorAndAFailedOpenIsNotRetried) {
  if (HasSequencer()) GTEST_SKIP() << "this machine has a sequencer device";
  const auto system = CreateAlsaMidiSystem();
  testing::internal::CaptureStderr();
  // The counter is shared by the whole process and earlier tests may have raised it, so only
  // differences are compared. It rises during the first query below, which is when the open is
  // attempted.
  const std::uint64_t before = CAlsaErrorCapture::Count();
  EXPECT_EQ(system->GetNumberOfSources(), 0u);
  const std::uint64_t afterFirst = CAlsaErrorCapture::Count();
  // Asks through three different calls, because each of them needs the sequencer and could trigger
  // another open.
  for (int again = 0; again < 5; ++again) {
    EXPECT_EQ(system->GetNumberOfSources(), 0u);
    EXPECT_EQ(system->GetNumberOfDestinations(), 0u);
    MidiClientRef client = 0;
    EXPECT_NE(system->CreateClient("MIDIClient", &client), kMidiNoError);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
  EXPECT_GT(afterFirst, before) << "ALSA reported the failed open, to us";
  EXPECT_EQ(CAlsaErrorCapture::Count(), afterFirst)
      << "the sequencer was not tried again while its device is as it was";
}
