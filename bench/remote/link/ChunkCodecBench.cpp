// Throughput of the seven-bit packing on a program bank as a bank dump carries it: packing pulled in 1,024-byte
// transmit blocks, unpacking fed in 4,096-byte read pieces, each beside a plain memcpy of the same bytes in the same
// run (the counter "x_memcpy" is how many times slower than that copy a pass is).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "remote/link/ChunkCodec.h"
#include "model/RemoteImage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

const Bytes& Bank() {
  static const Bytes bank = [] {
    std::mt19937 rng(11);
    Bytes bytes(Z6200::kProgSize * Z6200::kSoundsPerBank);
    for (auto& b : bytes)
      b = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() : rng() % 32);  // mostly small parameter values
    return bytes;
  }();
  return bank;
}

const Bytes& PackedBank() {
  static const Bytes packed = [] {
    Bytes out(Z6200::PackedSize(static_cast<std::uint32_t>(Bank().size())));
    Z6200::ChunkEncode encoder(Bank().data(), static_cast<std::uint32_t>(Bank().size()));
    encoder.Read(out.data(), static_cast<std::uint32_t>(out.size()));
    return out;
  }();
  return packed;
}

// Seconds per memcpy of size bytes, the baseline of the ratios.
double MemcpySeconds(std::size_t size) {
  Bytes from(size, 1), to(size);
  const auto start = Clock::now();
  constexpr int kRounds = 50;
  for (int i = 0; i < kRounds; ++i) {
    std::memcpy(to.data(), from.data(), size);
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(Clock::now() - start).count() / kRounds;
}

void Report(benchmark::State& state, std::size_t bytes, Clock::time_point start, double baseline) {
  const double perPass =
      std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["x_memcpy"] = baseline > 0 ? perPass / baseline : 0;
}

void BM_MemcpyBank(benchmark::State& state) {
  Bytes to(Bank().size());
  for (auto _ : state) {
    std::memcpy(to.data(), Bank().data(), Bank().size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bank().size()));
}
BENCHMARK(BM_MemcpyBank);

void BM_EncodeBankInTransmitBlocks(benchmark::State& state) {
  const double baseline = MemcpySeconds(Bank().size());
  std::uint8_t block[1024];
  const auto start = Clock::now();
  for (auto _ : state) {
    Z6200::ChunkEncode encoder(Bank().data(), static_cast<std::uint32_t>(Bank().size()));
    while (encoder.Read(block, sizeof block)) benchmark::DoNotOptimize(block);
  }
  Report(state, Bank().size(), start, baseline);
}
BENCHMARK(BM_EncodeBankInTransmitBlocks);

void BM_DecodeBankInReadPieces(benchmark::State& state) {
  const double baseline = MemcpySeconds(Bank().size());
  const Bytes& packed = PackedBank();
  Bytes out;
  out.reserve(Bank().size());
  const auto start = Clock::now();
  for (auto _ : state) {
    out.clear();
    Z6200::ChunkDecode decoder(&out);
    for (std::size_t at = 0; at < packed.size(); at += 4096) {
      const std::size_t count = std::min<std::size_t>(4096, packed.size() - at);
      decoder.Write(packed.data() + at, static_cast<std::uint32_t>(count), at + count == packed.size());
    }
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, Bank().size(), start, baseline);
}
BENCHMARK(BM_DecodeBankInReadPieces);

}  // namespace

BENCHMARK_MAIN();
