// Throughput of the receive parser on a program bank dump as the read thread delivers it (4,096-byte pieces): the
// framing, the split of the payload and its unpacking while it arrives, and the handler, beside a plain memcpy of
// the same wire bytes in the same run (the counter "x_memcpy" is how many times slower than that copy a pass is).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "platform/RunLoop.h"
#include "remote/ChunkCodec.h"
#include "remote/IRemoteSynth.h"
#include "remote/RemoteImage.h"
#include "remote/RemoteMIDIImpl.h"
#include "remote/SysExWire.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// Built once, at the first call, and shared by reference afterwards: a complete bank dump message
// in wire form, made of header, packed body and end byte.
const Bytes& WireDump()
{
    static const Bytes dump = [] {
        // The seed is fixed, so every run parses the same bytes and results stay comparable.
        std::mt19937 rng(5);
        Bytes bank(Z6200::kProgSize * Z6200::kSoundsPerBank);
        // About one byte in four is drawn from the full range 0 to 255, the others from 0 to 31.
        for (auto& b : bank)
            b = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() : rng() % 32);
        Bytes wire = Z6200::ModelHeader(0, Z6200::kFnDump);
        // These five bytes go out unpacked; the packed body starts right behind them, at the
        // offset kept in at.
        wire.insert(wire.end(), {Z6200::kTypeProgBank, 0x40, 0, 0, 0});
        const std::size_t at = wire.size();
        // The resize has to come before the encoder writes, since it may move the buffer that
        // wire.data() points to.
        wire.resize(at + Z6200::PackedSize(static_cast<std::uint32_t>(bank.size())));
        Z6200::ChunkEncode encoder(bank.data(), static_cast<std::uint32_t>(bank.size()));
        // One Read fills the whole body; the size passed is exactly the room left behind at, so
        // the end byte can simply be appended.
        encoder.Read(wire.data() + at, static_cast<std::uint32_t>(wire.size() - at));
        wire.push_back(Z6200::kSysExEnd);
        return wire;
    }();
    return dump;
}

// An input with no device behind it: it lists nothing and refuses to open. Its address serves as
// the source, while the benchmark itself hands the bytes to the transport.
class NoInput : public IMIDIIn {
public:
    void AppendEnumDevices(std::vector<MIDIDevKey>*) override {}
    bool Open(const MIDIDevKey*, IMIDIInCallback*, int, int) override { return false; }
    void Close() override {}
    bool IsOpen() override { return false; }
};

// Makes the inherited AttachInput callable from the benchmark and adds nothing else.
class BenchTransport : public Z6200::CRemoteMIDIImpl {
public:
    using CRemoteMIDIImpl::AttachInput;
};

// Takes the bank as the remote synthesizer would: one copy out of the body.
class BankSink : public Z6200::IRemoteMIDICallback {
public:
    // Sized to a full bank up front, so the handler's copy allocates nothing during the timed
    // passes.
    Bytes m_bank = Bytes(Z6200::kProgSize * Z6200::kSoundsPerBank);
    int OnRcvProgDump(Z6200::IRemoteMIDI*, Z6200::eBankID, int, const void* d, unsigned n) override
    {
        // A body longer than the bank is cut to fit; a shorter one leaves the tail of the previous
        // pass in place.
        std::memcpy(m_bank.data(), d, std::min<std::size_t>(n, m_bank.size()));
        return 0;
    }
    // From here on the handlers ignore their arguments and return 0, so they add next to nothing
    // to the measured time.
    int OnRcvShortMsg(Z6200::IRemoteMIDI*, std::int64_t, const void*, unsigned, Z6200::eChgSource) override { return 0; }
    int OnRcvProgramChange(Z6200::IRemoteMIDI*, Z6200::eBankID, unsigned) override { return 0; }
    int OnRcvModeAndState(Z6200::IRemoteMIDI*, const Z6200::MODEANDSTATE*) override { return 0; }
    int OnRcvCurProgDump(Z6200::IRemoteMIDI*, const void*, unsigned) override { return 0; }
    int OnRcvCurProgTesselDump(Z6200::IRemoteMIDI*, const void*, unsigned) override { return 0; }
    int OnRcvProgTesselDump(Z6200::IRemoteMIDI*, Z6200::eBankID, int, const void*, unsigned) override { return 0; }
    int OnRcvCurCombiDump(Z6200::IRemoteMIDI*, const void*, unsigned) override { return 0; }
    int OnRcvCombiDump(Z6200::IRemoteMIDI*, Z6200::eBankID, int, const void*, unsigned) override { return 0; }
    int OnRcvCurSongTimbreDump(Z6200::IRemoteMIDI*, const void*, unsigned) override { return 0; }
    int OnRcvSongTimbreDump(Z6200::IRemoteMIDI*, int, const void*, unsigned) override { return 0; }
    int OnRcvSongCtrlDump(Z6200::IRemoteMIDI*, int, const void*, unsigned) override { return 0; }
    int OnRcvSongEventDump(Z6200::IRemoteMIDI*, int, const void*, unsigned) override { return 0; }
    int OnRcvGlobalDump(Z6200::IRemoteMIDI*, const void*, unsigned) override { return 0; }
    int OnRcvDrumkitDump(Z6200::IRemoteMIDI*, Z6200::eBankID, int, const void*, unsigned) override { return 0; }
    int OnRcvFormantMotionDump(Z6200::IRemoteMIDI*, int, const void*, unsigned) override { return 0; }
    int OnRcvUserGEDump(Z6200::IRemoteMIDI*, int, const Bytes&) override { return 0; }
    int OnRcvUserGEBankDump(Z6200::IRemoteMIDI*, int, const Bytes&) override { return 0; }
    int OnRcvPCMBankInfoNumOfTitlesInfo(Z6200::IRemoteMIDI*, int, Z6200::SMSDSBankDumpInfo*) override { return 0; }
    int OnRcvPCMBankInfoBankListDump(Z6200::IRemoteMIDI*, bool, Z6200::SMSDSBankDumpInfo*, const void*,
                                     unsigned) override
    {
        return 0;
    }
    int OnRcvPCMBankInfoSampleNameListDump(Z6200::IRemoteMIDI*, bool, int, Z6200::SMSDSBankDumpInfo*, const void*,
                                           unsigned) override
    {
        return 0;
    }
    int OnRcvNotifyExPCMBankChanged() override { return 0; }
    int OnRcvNotifyUserGEChanged(std::uint8_t) override { return 0; }
    int OnRcvDrumPatternDescDump(Z6200::IRemoteMIDI*, int, const void*, unsigned) override { return 0; }
    int OnRcvUserPatternNameList(Z6200::IRemoteMIDI*, const void*, unsigned) override { return 0; }
    int OnRcvMasterVolumeChange(Z6200::IRemoteMIDI*, unsigned) override { return 0; }
    int OnRcvModeChange(Z6200::IRemoteMIDI*, Z6200::eMode) override { return 0; }
    int OnRcvParamChange(Z6200::IRemoteMIDI*, std::uint8_t, int, int) override { return 0; }
    int OnRcvDrumkitParamChange(Z6200::IRemoteMIDI*, unsigned, unsigned, int, int) override { return 0; }
    int OnRcvTimbreSound(Z6200::IRemoteMIDI*, int, int, int, int) override { return 0; }
    int GetCurTimbreMIDICh(Z6200::IRemoteMIDI*, int, int) override { return 0; }
    int OnRcvPlayStopContinue(Z6200::IRemoteMIDI*, int, bool, bool) override { return 0; }
};

// Mean seconds of one copy over 50 rounds.
double MemcpySeconds(std::size_t size)
{
    // Both buffers are filled before the clock starts, so first-touch page faults are not counted
    // as copying.
    Bytes from(size, 1), to(size);
    const auto start = Clock::now();
    constexpr int kRounds = 50;
    for (int i = 0; i < kRounds; ++i) {
        std::memcpy(to.data(), from.data(), size);
        // A compiler barrier between rounds: nothing here reads the target, so repeated identical
        // copies could otherwise be merged or dropped.
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / kRounds;
}

void BM_ParseProgramBankDump(benchmark::State& state)
{
    // Locals are destroyed in reverse order, so the loop, the input and the sink outlive the
    // transport declared after them.
    RunLoop loop;
    NoInput input;
    BankSink sink;
    BenchTransport transport;
    transport.AttachInput(&input, &sink);
    // Done before the clock starts, which keeps its cost out of the passes.
    transport.Receive().Reserve(2048, Z6200::CRemoteMIDIImpl::kBodyReserve);
    const Bytes& wire = WireDump();
    const double baseline = MemcpySeconds(wire.size());
    // A clock of its own beside the library's, because the ratio needs the seconds per pass inside
    // this function.
    const auto start = Clock::now();
    for (auto _ : state) {
        // Pieces are cut by size alone, without regard to the message's layout, so the parser must
        // carry its state from call to call. A wire of 10,000 bytes would arrive as 4,096, 4,096
        // and 1,808.
        for (std::size_t at = 0; at < wire.size(); at += 4096) {
            const std::size_t count = std::min<std::size_t>(4096, wire.size() - at);
            transport.OnMIDILong(&input, 0, wire.data() + at, static_cast<unsigned>(count));
        }
        benchmark::DoNotOptimize(sink.m_bank.data());
    }
    const double perPass =
        std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
    // Counts wire bytes, header and packing included, not the smaller unpacked bank.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * wire.size()));
    // With 0.005 s per pass and a baseline of 0.0001 s the counter reads 50; 0 means the baseline
    // was too short to measure.
    state.counters["x_memcpy"] = baseline > 0 ? perPass / baseline : 0;
    // Detached while the input and the sink still exist.
    transport.AttachInput(nullptr, nullptr);
}
BENCHMARK(BM_ParseProgramBankDump)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
