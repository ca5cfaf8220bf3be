// The archive's bytes are part of the bank chunk, which saved projects, the round-trip tests and peers compare
// byte for byte: any change to the coder's match search or bit output must leave every archive as it was. Each
// case's archive is checked against the digest of the archive the coder has always written for it.
#include "files/ArchiveTestData.h"
#include "files/CVeldArchiver.h"
#include "model/RemoteImage.h"
#include "model/tables/InitImages.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>

using namespace ArchiveTestData;

namespace {
using Z6200::CHUNK_REMOTESYNTH;

// 64-bit FNV-1a of the whole archive, header included.
uint64_t digestOf(const unsigned char* bytes, std::size_t size) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
  return h;
}

// The initial image, and the same image as one received from a synthesizer whose every program and combination
// differs from the initial one in a byte, as the product benchmarks fill it.
const CHUNK_REMOTESYNTH& initialImage() {
  static const std::unique_ptr<CHUNK_REMOTESYNTH> image = [] {
    auto made = std::make_unique<CHUNK_REMOTESYNTH>();
    Z6200::InitAllChunk(
        made.get(), {Z6200::INITCHUNK_GLOBAL, Z6200::INITCHUNK_DRUMKIT, Z6200::INITCHUNK_FMOTION, Z6200::INITCHUNK_PROG,
                     Z6200::INITCHUNK_TESSELOSC, Z6200::INITCHUNK_COMBI, Z6200::INITCHUNK_SEQTIMBRE});
    return made;
  }();
  return *image;
}

const CHUNK_REMOTESYNTH& receivedImage() {
  static const std::unique_ptr<CHUNK_REMOTESYNTH> image = [] {
    auto made = std::make_unique<CHUNK_REMOTESYNTH>(initialImage());
    for (auto& bank : made->programs)
      for (auto& program : bank) program.raw[100] = 0x5A;
    for (auto& bank : made->combis)
      for (auto& combi : bank) combi[100] = 0x5A;
    return made;
  }();
  return *image;
}

template <typename Block>
Bytes bytesOf(const Block& block) {
  const auto* p = reinterpret_cast<const unsigned char*>(&block);
  return Bytes(p, p + sizeof block);
}

// Combination bank 0 after a host loaded a preset into its first combination.
Bytes combinationBankAfterAPresetLoad() {
  Bytes bank = bytesOf(receivedImage().combis[0]);
  bank[7492 / 2] ^= 1;
  bank[7492 / 2 + 1] = 0x7F;
  return bank;
}

Bytes repeated(const Bytes& unit, std::size_t size) {
  Bytes out;
  while (out.size() < size) out.insert(out.end(), unit.begin(), unit.end());
  out.resize(size);
  return out;
}

// Random bytes of 100 KB with 300 zeros early on: the coded output outgrows the input only near the end, where
// the coder gives up and stores the data.
Bytes mostlyRandom(uint32_t seed) {
  Bytes out = randomBytes(100000, seed);
  std::memset(out.data() + 12500, 0, 300);
  return out;
}

struct OutputCase {
  const char* name;
  std::function<Bytes()> make;
  uint64_t digest;
};

// Lengths around the text window (8,192), the first read (8,448), the text buffer (16,640) and the longest match,
// and inputs long enough for many blocks of 16 KiB of buffered codes.
const OutputCase kCases[] = {
    {"initial global", [] { return bytesOf(initialImage().global); }, 0x5dbd3bf5f159b124ull},
    {"initial drum kits", [] { return bytesOf(initialImage().drumKits); }, 0x9bf4a3b9f331f9fcull},
    {"initial formant motions", [] { return bytesOf(initialImage().formantMotions); }, 0x1571bed4c64b781cull},
    {"initial program slot 0", [] { return bytesOf(initialImage().programs[0]); }, 0x9b8e09dbf7c5c932ull},
    {"initial program slot 5", [] { return bytesOf(initialImage().programs[5]); }, 0x715964f13c617a6bull},
    {"initial combination bank 0", [] { return bytesOf(initialImage().combis[0]); }, 0x3b6a186cac72404aull},
    {"initial songs", [] { return bytesOf(initialImage().songs); }, 0xfc27fc4c2cfc7c9full},
    {"received program slot 0", [] { return bytesOf(receivedImage().programs[0]); }, 0x884632f7b07cd3b0ull},
    {"received combination bank 13", [] { return bytesOf(receivedImage().combis[13]); }, 0xc9f45898ac63e9d3ull},
    {"combination bank after a preset load", combinationBankAfterAPresetLoad, 0x7a54447699285239ull},
    {"empty", [] { return Bytes{}; }, 0x6b6dbdb05665f914ull},
    {"one byte", [] { return Bytes{7}; }, 0x92f91ef95bd17b88ull},
    {"three bytes",
     [] {
       return Bytes{1, 2, 3};
     },
     0x51d1c8fb60db7051ull},
    {"run of 4", [] { return Bytes(4, 9); }, 0xf5ff7d377c99e67dull},
    {"run of 256", [] { return Bytes(256, 0); }, 0x36164e732638b73full},
    {"run of 257", [] { return Bytes(257, 0); }, 0x89af79f6de93c6a6ull},
    {"run of 8,448", [] { return Bytes(8448, 0xFF); }, 0x659854e9dd8cdb9full},
    {"run of 8,449", [] { return Bytes(8449, 0xFF); }, 0xf7d1be7ccfd7d22aull},
    {"run of 1 MB", [] { return Bytes(1u << 20, 0); }, 0x5ad73a05c7d71703ull},
    {"text of 255", [] { return textLike(255, 40); }, 0x71727ebd10d37d38ull},
    {"text of 8,191", [] { return textLike(8191, 41); }, 0x9f895ff6afe0dc26ull},
    {"text of 8,192", [] { return textLike(8192, 42); }, 0x84efd609abd9f8e2ull},
    {"text of 8,193", [] { return textLike(8193, 43); }, 0x8b672cde20e9faa1ull},
    {"text of 8,447", [] { return textLike(8447, 44); }, 0xe53f1dbc3b3aa14aull},
    {"text of 8,448", [] { return textLike(8448, 45); }, 0x210fdca081110d79ull},
    {"text of 8,449", [] { return textLike(8449, 46); }, 0x42c42ae8a8d432f2ull},
    {"text of 16,383", [] { return textLike(16383, 47); }, 0x1ef29426e8903a15ull},
    {"text of 16,384", [] { return textLike(16384, 48); }, 0x0c690636d3ee1318ull},
    {"text of 16,385", [] { return textLike(16385, 49); }, 0xa24d8a937c23f45aull},
    {"text of 16,640", [] { return textLike(16640, 50); }, 0xe590c34684e6069bull},
    {"text of 16,641", [] { return textLike(16641, 51); }, 0x614238f23a0f8730ull},
    {"text of 300 KB", [] { return textLike(300000, 52); }, 0x258efd46162502c5ull},
    {"runs of 500 KB", [] { return runs(500000, 53); }, 0xa67b3584ac489063ull},
    {"sparse of 200 KB", [] { return sparse(200000, 54); }, 0xbc17c4f982644ebdull},
    {"random of 8,449", [] { return randomBytes(8449, 55); }, 0xc8107c8b393441caull},
    {"random of 100 KB", [] { return randomBytes(100000, 56); }, 0x9d4f0f4147b67589ull},
    {"mostly random of 100 KB", [] { return mostlyRandom(57); }, 0x30a83faa583b0442ull},
    {"period 255 of 100 KB", [] { return repeated(randomBytes(255, 58), 100000); }, 0xb6294a73d5040227ull},
    {"period 256 of 100 KB", [] { return repeated(randomBytes(256, 59), 100000); }, 0x132f1ddade09f173ull},
    {"period 257 of 100 KB", [] { return repeated(randomBytes(257, 60), 100000); }, 0x37a69e565ec3f3b9ull},
    {"period 8,191 of 100 KB", [] { return repeated(randomBytes(8191, 61), 100000); }, 0x455346c7ae6fe6d4ull},
    {"period 8,192 of 100 KB", [] { return repeated(randomBytes(8192, 62), 100000); }, 0x3cc5516dd3101bbcull},
    {"period 8,193 of 100 KB", [] { return repeated(randomBytes(8193, 63), 100000); }, 0xba25baaddd6f182aull},
    {"two byte values of 200 KB",
     [] {
       std::mt19937 rng(64);
       Bytes out(200000);
       for (auto& b : out) b = (rng() % 16 == 0) ? 1 : 0;
       return out;
     },
     0x5928814b4e3e0b39ull},
};

class ArchiveOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ArchiveOutput, IsTheArchiveTheCoderHasAlwaysWritten) {
  const Bytes data = GetParam().make();
  std::size_t length = 0;
  const std::unique_ptr<unsigned char[]> archive(CVeldArchiver::compressData(data.data(), data.size(), length));
  const uint64_t digest = digestOf(archive.get(), length);
  char shown[32];
  std::snprintf(shown, sizeof shown, "0x%016" PRIx64, digest);
  EXPECT_EQ(digest, GetParam().digest) << "archive of " << length << " bytes has the digest " << shown;
}

INSTANTIATE_TEST_SUITE_P(Inputs, ArchiveOutput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return testName(info.param.name); });
}  // namespace
