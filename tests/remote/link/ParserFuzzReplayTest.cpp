// Runs the parser's fuzz target on mutations of every message the synthesizer sends (cut, bytes changed, bytes
// dropped), so that the sanitizer builds of every compiler check it, not only those with libFuzzer.

#include <gtest/gtest.h>

#include <random>

#include "tools/simsynth/SimMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace Z6200::test {
namespace {

std::vector<sim::Bytes> Seeds() {
  const sim::Bytes body(300, 0x55), version{2, 0, 0, 0};
  std::vector<sim::Bytes> seeds = {
      sim::ParamChange(0, 2, 0x105, 300),
      sim::DrumkitParamChange(0, 140, 1, 2, 3),
      sim::ModeChange(0, 4),
      sim::ModeAndState(0, 2, 7, 0x11),
      sim::MasterVolume(0, 300),
      sim::Notify(0, 1, 5),
      sim::Result(0, 3),
      sim::InquiryReply(0, version.data()),
  };
  for (std::uint8_t type : {0x00, 0x01, 0x02, 0x03, 0x04, 0x08, 0x09, 0x0A, 0x0B, 0x0E,
                            0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x19})
    seeds.push_back(sim::Dump(0, type, 0x41, 1, 2, 0, body.data(), body.size()));
  for (std::uint8_t type : {0x00, 0x01, 0x02, 0x0E})
    seeds.push_back(sim::CurrentDump(0, type, 0, body.data(), body.size()));
  return seeds;
}

TEST(ParserFuzzReplay, MutatedMessagesAreRefusedSafely) {
  std::mt19937 rng(17);
  const auto seeds = Seeds();
  for (int round = 0; round < 20000; ++round) {
    sim::Bytes input = seeds[rng() % seeds.size()];
    input.erase(input.begin());            // the target adds the F0 (and the model header when asked)
    if (!input.empty()) input.pop_back();  // and the F7
    switch (rng() % 4) {
      case 0: input.resize(rng() % (input.size() + 1)); break;
      case 1:
        for (int i = 0; i < 3 && !input.empty(); ++i) input[rng() % input.size()] = static_cast<std::uint8_t>(rng());
        break;
      case 2:
        if (!input.empty()) input.erase(input.begin() + static_cast<std::ptrdiff_t>(rng() % input.size()));
        break;
      default: break;
    }
    // No model header from the target: the seed carries its own after the F0 it lost.
    input.insert(input.begin(), 0xF0);
    input.insert(input.begin(), static_cast<std::uint8_t>(rng() & 0x7F));
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  SUCCEED();
}

}  // namespace
}  // namespace Z6200::test
