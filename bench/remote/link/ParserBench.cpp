// Throughput of the receive parser on a program bank dump as the read thread delivers it (4,096-byte pieces): the
// framing, the split of the payload and its unpacking while it arrives, and the handler, beside a plain memcpy of
// the same wire bytes in the same run, the baseline of the ratio printed at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "bench/model/RatioReporter.h"
#include "platform/RunLoop.h"
#include "remote/link/ChunkCodec.h"
#include "model/RemoteImage.h"
#include "remote/link/SysExWire.h"
#include "tests/remote/link/DetachedTransport.h"
#include "tests/remote/link/SessionTestSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes& WireDump() {
  static const Bytes dump = [] {
    std::mt19937 rng(5);
    Bytes bank(Z6200::kProgSize * Z6200::kSoundsPerBank);
    for (auto& b : bank) b = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() : rng() % 32);
    Bytes wire = Z6200::ModelHeader(0, Z6200::kFnDump);
    wire.insert(wire.end(), {Z6200::kTypeProgBank, 0x40, 0, 0, 0});
    const std::size_t at = wire.size();
    wire.resize(at + Z6200::PackedSize(static_cast<std::uint32_t>(bank.size())));
    Z6200::ChunkEncode encoder(bank.data(), static_cast<std::uint32_t>(bank.size()));
    encoder.Read(wire.data() + at, static_cast<std::uint32_t>(wire.size() - at));
    wire.push_back(Z6200::kSysExEnd);
    return wire;
  }();
  return dump;
}

// Takes the bank as the remote synthesizer would: one copy out of the body.
class BankSink : public Z6200::test::NotificationCallback {
public:
  Bytes m_bank = Bytes(Z6200::kProgSize * Z6200::kSoundsPerBank);
  int OnRcvProgDump(Z6200::IRemoteMIDI*, Z6200::eBankID, int, const void* d, unsigned n) override {
    std::memcpy(m_bank.data(), d, std::min<std::size_t>(n, m_bank.size()));
    return 0;
  }
};

void BM_MemcpyWireDump(benchmark::State& state) {
  const Bytes& wire = WireDump();
  Bytes to(wire.size());
  for (auto _ : state) {
    std::memcpy(to.data(), wire.data(), wire.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * wire.size()));
}
BENCHMARK(BM_MemcpyWireDump)->Unit(benchmark::kMillisecond);

void BM_ParseProgramBankDump(benchmark::State& state) {
  RunLoop loop;
  BankSink sink;
  Z6200::sim::CDetachedTransport transport(&sink);
  transport.Receive().Reserve(2048, Z6200::CRemoteMIDIImpl::kBodyReserve);
  const Bytes& wire = WireDump();
  for (auto _ : state) {
    for (std::size_t at = 0; at < wire.size(); at += 4096)
      transport.Feed(wire.data() + at, std::min<std::size_t>(4096, wire.size() - at));
    benchmark::DoNotOptimize(sink.m_bank.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * wire.size()));
}
BENCHMARK(BM_ParseProgramBankDump)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return j7bench::RunWithRatiosTo(argc, argv, "BM_MemcpyWireDump", "bank dump"); }
