// Transmit All over a waiting project that holds data in part of its banks costs about the bytes it sends: for each
// mix of records, its bytes and the pauses it asks the link for stay within 1.2 times those of the same image sent
// whole, the project's records reach the synthesizer and every other record stays as the synthesizer held it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "tests/remote/synth/PartlyHeldProjects.h"

namespace Z6200::test {
namespace {

constexpr double kMostOfTheWhole = 1.2;

TEST(PartlyHeldTransmitAll, CostsAboutTheBytesItSendsAndLeavesTheSynthesizersOtherRecords) {
  PartlyHeldRig rig;
  ASSERT_TRUE(rig.Connected());
  for (const SPartlyHeldCase& which : kPartlyHeldCases) {
    SCOPED_TRACE(which.name);
    rig.GiveTheSynthesizerItsOwnRecords();
    const std::unique_ptr<CHUNK_REMOTESYNTH> own = rig.SynthesizersMemory();
    rig.LoadProject(which);
    const std::unique_ptr<CHUNK_REMOTESYNTH> project = rig.EditorsImage();
    const STransferCost part = rig.TransmitAll(true);
    ASSERT_EQ(part.status, 0);

    const std::unique_ptr<CHUNK_REMOTESYNTH> now = rig.SynthesizersMemory();
    const auto bytesOf = [](const CHUNK_REMOTESYNTH& image, const SImageRecord& record) {
      return reinterpret_cast<const std::uint8_t*>(&image) + record.offset;
    };
    int replaced = 0, missing = 0;
    std::string first;
    for (const SImageRecord& record : ImageRecords()) {
      // The global data goes out with the synthesizer's state byte in it.
      if (record.bank == kImageBankGlobal) continue;
      const bool held = which.held(record.bank, record.number);
      const CHUNK_REMOTESYNTH& wanted = held ? *project : *own;
      if (std::memcmp(bytesOf(*now, record), bytesOf(wanted, record), record.size) == 0) continue;
      ++(held ? missing : replaced);
      if (first.empty()) first = "bank " + std::to_string(record.bank) + " record " + std::to_string(record.number);
    }
    EXPECT_EQ(replaced, 0) << "records of the synthesizer's replaced, the first " << first;
    EXPECT_EQ(missing, 0) << "records of the project's not sent, the first " << first;

    rig.GiveTheSynthesizerItsOwnRecords();
    rig.LoadProject(which);
    const STransferCost whole = rig.TransmitAll(false);
    ASSERT_EQ(whole.status, 0);
    EXPECT_LE(double(part.bytes), kMostOfTheWhole * double(whole.bytes))
        << part.messages << " messages against " << whole.messages;
    EXPECT_LE(double(part.pausedMs), kMostOfTheWhole * double(whole.pausedMs))
        << part.messages << " messages against " << whole.messages;
  }
}

}  // namespace
}  // namespace Z6200::test
