// What every send operation hands to its session: the bytes, flags, sizes, reply signatures and time-out; the loops
// and pauses of the whole-bank operations; and the short messages of the program change.

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "tests/remote/link/TransportTestSupport.h"
#include "remote/link/SysExWire.h"

namespace Z6200::test {
namespace {

using sim::CSimSynth;
// Statuses with the top bit set turn negative once cast to a signed 32-bit value, so a plain test
// for a value of at least 0 tells success from failure. This one is also the answer to a program
// buffer that is too short and to a program change in a mode that takes none, not just to a
// missing connection.
constexpr std::int32_t kNotConnected = static_cast<std::int32_t>(0x80000001u);
constexpr std::int32_t kRefused = static_cast<std::int32_t>(0x80000002u);
// The bank and song loops pass over this status where an item may be absent; other failures end
// them.
constexpr std::int32_t kNoSuchItem = static_cast<std::int32_t>(0xC0000003u);

// A connected transport whose sessions are recorded and answered from a script instead of run.
class RecordingTransport : public CRemoteMIDIImpl {
public:
  // One request as it reached RunSession, copied so that it can be compared after the send
  // operation has returned. Of the payload only the length is kept, not the bytes.
  struct Session {
    Bytes header;
    std::uint32_t payloadLength;
    std::uint32_t flags;
    std::uint32_t transmitSize;
    std::uint32_t expected;
    Bytes reply;
    Bytes error;
    std::uint32_t timeoutMs;
  };
  // While this is false the sessions are real. Connecting needs that, because it works with what
  // the simulated synthesizer answers.
  bool m_recording = false;
  std::vector<Session> m_sessions;
  std::deque<std::int32_t> m_script;  // statuses of the next sessions; 0 when it runs out

protected:
  // Every exchange made through a session passes here, which is why one override is enough to see
  // them all. The short messages of a program change do not, so they still reach the simulated
  // synthesizer while recording is on.
  std::int32_t RunSession(const SXRequest& r) override {
    if (!m_recording) return CRemoteMIDIImpl::RunSession(r);
    m_sessions.push_back({r.header, r.payloadLength, r.flags, r.transmitSize, r.expected, r.reply.Bytes(),
                          r.error.Bytes(), r.timeoutMs});
    // With no script each session succeeds, so a test writes down statuses only where a failure or
    // a sequence matters. One status is used up per session, in order.
    if (m_script.empty()) return 0;
    const std::int32_t status = m_script.front();
    m_script.pop_front();
    return status;
  }
};

// Fixture with a connected transport on channel 3. The transport is declared after the bench and
// the callback and is therefore destroyed before them, while the ports and the callback it was
// given still exist.
class Senders : public ::testing::Test {
protected:
  // The order counts: recording starts only after the real connection has been made, and the
  // pauses are counted last so that those of the search stay out of the tests' results.
  void SetUp() override {
    CSimSynth::Setup setup;
    // The channel is the low half of the third message byte: 0x30 with channel 3 gives the 0x33 in
    // all expected messages below.
    setup.channel = 3;
    m_bench.Add(setup);
    ASSERT_TRUE(m_transport.Connect(&m_callback, true));
    m_transport.m_recording = true;
    m_pausesBefore = m_bench.m_pauses.Requested().size();
  }
  // Returns only the pauses requested since m_pausesBefore was taken. A test that connects again
  // has to take that count anew.
  std::vector<unsigned> Pauses() {
    const auto all = m_bench.m_pauses.Requested();
    return {all.begin() + static_cast<std::ptrdiff_t>(m_pausesBefore), all.end()};
  }

  SimBench m_bench;
  RecordingCallback m_callback;
  RecordingTransport m_transport;
  std::size_t m_pausesBefore = 0;
};

// Puts the four common leading bytes before the tail. The closing 0xF7 is left to the caller,
// because a request ends with it while the header of a dump is followed by its payload.
Bytes Msg(std::initializer_list<std::uint8_t> tail) {
  Bytes b{0xF0, 0x42, 0x33, 0x75};
  for (std::uint8_t byte : tail) b.push_back(byte);
  return b;
}

// The acknowledgement is function 0x24 followed by 0x00. kErr is the same without the last byte,
// so whatever begins with kOk also begins with kErr.
const Bytes kOk{0xF0, 0x42, 0x33, 0x75, 0x24, 0x00};
const Bytes kErr{0xF0, 0x42, 0x33, 0x75, 0x24};
const Bytes kNone{};

// Signature for replies checked by function and type alone. The program rows pass 0xFF as the
// type; as SysEx data bytes stay below 0x80, that cannot be a byte of the reply itself. Program
// dumps are sent with type 0x00 or 0x0E.
Bytes Sig(std::uint8_t function, std::uint8_t type) { return {0xF0, 0x42, 0x33, 0x75, function, type}; }
// The signature of a dump that names the requested bank, high byte and number.
Bytes Sig(std::uint8_t function, std::uint8_t type, std::uint8_t bank, std::uint8_t number) {
  // The high byte is fixed at 0, so this form suits only numbers below 128.
  return {0xF0, 0x42, 0x33, 0x75, function, type, bank, 0x00, number};
}

// One operation and the session it must produce. The fields after op stand in the same order as
// those of RecordingTransport::Session and are compared with them one to one.
struct Row {
  const char* name;
  std::function<std::int32_t(CRemoteMIDIImpl&)> op;
  Bytes header;
  std::uint32_t payload;
  std::uint32_t flags;
  std::uint32_t transmit;
  std::uint32_t expected;
  Bytes reply;
  Bytes error;
  std::uint32_t timeout;
};

// Sizes follow from packing 7 data bytes into 8. For 3,672 bytes that is 524 full groups (4,192
// bytes) and a rest of 4 sent as 5, so 4,197; with a 10-byte header and the closing 0xF7 it makes
// the 4,208 of the Tessel program dump. A bank is packed as one run, not as 128 single dumps, so
// its size is not a multiple of the single one.
TEST_F(Senders, EveryOperationHandsItsSessionTheDocumentedExchange) {
  static std::vector<std::uint8_t> prog(kProgSize), tessel(kProgSize), combi(kCombiSize), global(kGlobalSize),
      kit(kDrumKitSize), motion(kFormantMotionSize), control(16), events(20);
  // This one byte makes the buffer a Tessel program. SendProgDump goes by it: given kProgSize
  // bytes for bank 5, it sends only 3,672 of them and uses type 0x0E.
  tessel[kProgOscArea] = kOscModeTessel;
  // Bank ids are numbered separately for each kind of data. The wire byte 0x40 is bank 17 for
  // programs, 7 for combinations and 1 for drum kits, and the ids after it count up from there.
  const auto b = [](int bank) { return static_cast<eBankID>(bank); };
  // Kits are numbered through all banks, 32 in the first and 16 in each other: kit 47 is 0x40,
  // 0x0F, and kit 143 is 128 + 15, hence 0x46, 0x0F. The number decides, not the bank passed in.
  // Large values are split into 7-bit groups: user GE 300 is 2 * 128 + 44, sent as 0x02, 0x2C. A
  // parameter value takes five such groups, so -2 becomes 0x0F, 0x7F, 0x7F, 0x7F, 0x7E.
  const std::vector<Row> rows = {
      {"mode and state",
       [](auto& t) { return t.SendModeAndStateReq(); },
       Msg({0x12, 0xF7}),
       0,
       5,
       6,
       11,
       {0xF0, 0x42, 0x33, 0x75, 0x42},
       kNone,
       0},
      {"current program", [](auto& t) { return t.SendCurProgDumpReq(); }, Msg({0x74, 0x00, 0xF7}), 0, 5, 7, 4818,
       Sig(0x75, 0xFF), kErr, 0},
      {"current combination", [](auto& t) { return t.SendCurCombiDumpReq(); }, Msg({0x74, 0x01, 0xF7}), 0, 5, 7, 8571,
       Sig(0x75, 0x01), kErr, 0},
      {"current song timbres", [](auto& t) { return t.SendCurSongTimbreDumpReq(); }, Msg({0x74, 0x02, 0xF7}), 0, 5, 7,
       8571, Sig(0x75, 0x02), kErr, 0},
      {"program U-D 3", [&](auto& t) { return t.SendProgDumpReq(b(20), 3); }, Msg({0x72, 0x00, 0x43, 0x00, 0x03, 0xF7}),
       0, 5, 10, 4821, Sig(0x73, 0xFF, 0x43, 0x03), kErr, 0},
      {"program bank", [&](auto& t) { return t.SendProgDumpReq(b(1), -1); }, Msg({0x72, 0x0F, 0x01, 0x00, 0x00, 0xF7}),
       0, 13, 10, 615582, Sig(0x73, 0xFF, 0x01, 0x00), kErr, 0},
      {"combination 9", [&](auto& t) { return t.SendCombiDumpReq(b(9), 0); }, Msg({0x72, 0x01, 0x42, 0x00, 0x00, 0xF7}),
       0, 5, 10, 8574, Sig(0x73, 0x01, 0x42, 0x00), kErr, 0},
      {"combination bank", [&](auto& t) { return t.SendCombiDumpReq(b(13), -1); },
       Msg({0x72, 0x11, 0x46, 0x00, 0x00, 0xF7}), 0, 13, 10, 1095984, Sig(0x73, 0x11, 0x46, 0x00), kErr, 0},
      {"song timbres 130", [](auto& t) { return t.SendSongTimbreDumpReq(127); },
       Msg({0x72, 0x02, 0x00, 0x00, 0x7F, 0xF7}), 0, 13, 10, 8574, Sig(0x73, 0x02), kErr, 0},
      {"song control", [](auto& t) { return t.SendSongControlDumpReq(5); }, Msg({0x72, 0x08, 0x00, 0x00, 0x05, 0xF7}),
       0, 13, 10, 6675, Sig(0x73, 0x08), kErr, 0},
      {"song events", [](auto& t) { return t.SendSongEventDumpReq(5); }, Msg({0x72, 0x09, 0x00, 0x00, 0x05, 0xF7}), 0,
       5, 10, 28, Sig(0x73, 0x09), kErr, 0},
      {"global", [](auto& t) { return t.SendGlobalDumpReq(); }, Msg({0x72, 0x03, 0x00, 0x00, 0x00, 0xF7}), 0, 13, 10,
       31385, Sig(0x73, 0x03), kErr, 0},
      {"kit 47", [&](auto& t) { return t.SendDrumkitDumpReq(b(5), 47); }, Msg({0x72, 0x04, 0x40, 0x00, 0x0F, 0xF7}), 0,
       5, 10, 14667, Sig(0x73, 0x04, 0x40, 0x0F), kErr, 0},
      {"kit 31", [&](auto& t) { return t.SendDrumkitDumpReq(b(0), 31); }, Msg({0x72, 0x04, 0x00, 0x00, 0x1F, 0xF7}), 0,
       5, 10, 14667, Sig(0x73, 0x04, 0x00, 0x1F), kErr, 0},
      {"kit bank 0", [&](auto& t) { return t.SendDrumkitDumpReq(b(0), -1); }, Msg({0x72, 0x12, 0x00, 0x00, 0x00, 0xF7}),
       0, 13, 10, 469003, Sig(0x73, 0x12, 0x00, 0x00), kErr, 0},
      {"kit bank 2", [&](auto& t) { return t.SendDrumkitDumpReq(b(2), -1); }, Msg({0x72, 0x12, 0x41, 0x00, 0x00, 0xF7}),
       0, 13, 10, 234507, Sig(0x73, 0x12, 0x41, 0x00), kErr, 0},
      {"formant motion", [](auto& t) { return t.SendFormantMotionDumpReq(17); },
       Msg({0x72, 0x0A, 0x00, 0x00, 0x01, 0xF7}), 0, 13, 10, 14055, Sig(0x73, 0x0A), kErr, 15000},
      {"PCM titles", [](auto& t) { return t.SendNumOfPCMTitleReq(); }, Msg({0x72, 0x13, 0x00, 0x00, 0x00, 0xF7}), 0, 13,
       10, 1, Sig(0x73, 0x13), kNone, 0},
      {"PCM bank list", [](auto& t) { return t.SendPCMBankListReq(true, 920); },
       Msg({0x72, 0x14, 0x40, 0x00, 0x00, 0xF7}), 0, 13, 10, 920, Sig(0x73, 0x14), kNone, 0},
      {"sample names", [](auto& t) { return t.SendBankSampleNameListReq(false, 0x105, 330); },
       Msg({0x72, 0x15, 0x00, 0x01, 0x05, 0xF7}), 0, 13, 10, 330, Sig(0x73, 0x15), kNone, 0},
      {"user GE", [](auto& t) { return t.SendUserGEReq(300); }, Msg({0x72, 0x16, 0x00, 0x02, 0x2C, 0xF7}), 0, 13, 10,
       1515, Sig(0x73, 0x16), kNone, 0},
      {"user GE bank", [](auto& t) { return t.SendUserGEBankReq(3); }, Msg({0x72, 0x17, 0x03, 0x00, 0x00, 0xF7}), 0, 13,
       10, 192523, Sig(0x73, 0x17), kNone, 0},
      {"drum pattern", [](auto& t) { return t.SendUserDrumPatternReq(999); }, Msg({0x72, 0x0B, 0x00, 0x07, 0x67, 0xF7}),
       0, 5, 10, 48, Sig(0x73, 0x0B), kNone, 0},
      {"drum pattern names", [](auto& t) { return t.SendUserDrumPatternReq(-1); },
       Msg({0x72, 0x19, 0x00, 0x00, 0x00, 0xF7}), 0, 13, 10, 27440, Sig(0x73, 0x19), kNone, 0},
      {"write program", [&](auto& t) { return t.SendProgWriteReq(b(17), 4); },
       Msg({0x77, 0x00, 0x40, 0x00, 0x04, 0xF7}), 0, 5, 10, 8, kOk, kErr, 2000},
      {"write Tessel program", [&](auto& t) { return t.SendTesselProgWriteReq(b(5), 4); },
       Msg({0x77, 0x0E, 0x05, 0x00, 0x04, 0xF7}), 0, 5, 10, 8, kOk, kErr, 3000},
      {"write combination", [&](auto& t) { return t.SendCombiWriteReq(b(7), 1); },
       Msg({0x77, 0x01, 0x40, 0x00, 0x01, 0xF7}), 0, 5, 10, 8, kOk, kErr, 2000},
      {"store program bank", [&](auto& t) { return t.SendProgBankStoreReq(b(23)); }, Msg({0x76, 0x00, 0x46, 0xF7}), 0,
       5, 8, 8, kOk, kErr, 3000},
      {"store combination bank", [&](auto& t) { return t.SendCombiBankStoreReq(b(6)); }, Msg({0x76, 0x01, 0x06, 0xF7}),
       0, 5, 8, 8, kOk, kErr, 3000},
      {"store song timbres", [](auto& t) { return t.SendCurSongTimbreStoreReq(); }, Msg({0x76, 0x02, 0x00, 0xF7}), 0, 5,
       8, 8, kOk, kErr, 0},
      {"store kits", [](auto& t) { return t.SendDrumKitStoreBankReq(); }, Msg({0x76, 0x04, 0x00, 0xF7}), 0, 5, 8, 8,
       kOk, kErr, 3000},
      {"store motions", [](auto& t) { return t.SendFormantMotionStoreBankReq(); }, Msg({0x76, 0x0A, 0x00, 0xF7}), 0, 5,
       8, 8, kOk, kErr, 80000},
      {"current program dump", [&](auto& t) { return t.SendCurProgDump(prog.data(), kProgSize); },
       Msg({0x75, 0x00, 0x00}), kProgSize, 5, 4818, 8, kOk, kErr, 0},
      {"current Tessel dump", [&](auto& t) { return t.SendCurTesselProgDump(tessel.data(), 3672); },
       Msg({0x75, 0x0E, 0x00}), 3672, 5, 4205, 8, kOk, kErr, 0},
      {"current combination dump", [&](auto& t) { return t.SendCurCombiDump(combi.data(), kCombiSize); },
       Msg({0x75, 0x01, 0x00}), kCombiSize, 5, 8571, 8, kOk, kErr, 2500},
      {"current song timbres dump", [&](auto& t) { return t.SendCurSongTimbreDump(combi.data(), kCombiSize); },
       Msg({0x75, 0x02, 0x10}), kCombiSize, 5, 8571, 8, kOk, kErr, 0},
      {"program dump", [&](auto& t) { return t.SendProgDump(b(18), 9, prog.data(), kProgSize, false); },
       Msg({0x73, 0x00, 0x41, 0x00, 0x09, 0x00}), kProgSize, 5, 4821, 8, kOk, kErr, 0},
      {"Tessel program dump", [&](auto& t) { return t.SendProgDump(b(5), 0, tessel.data(), kProgSize, false); },
       Msg({0x73, 0x0E, 0x05, 0x00, 0x00, 0x00}), 3672, 5, 4208, 8, kOk, kErr, 0},
      {"combination dump", [&](auto& t) { return t.SendCombiDump(b(8), 130, combi.data(), kCombiSize, false); },
       Msg({0x73, 0x01, 0x41, 0x00, 0x02, 0x00}), kCombiSize, 5, 8574, 8, kOk, kErr, 0},
      {"song timbres dump", [&](auto& t) { return t.SendSongTimbreDump(128 + 2, combi.data(), kCombiSize); },
       Msg({0x73, 0x02, 0x00, 0x01, 0x02, 0x10}), kCombiSize, 7, 8574, 8, kOk, kErr, 0},
      {"song control dump", [&](auto& t) { return t.SendSongControlDump(1, control.data(), 16); },
       Msg({0x73, 0x08, 0x00, 0x00, 0x01, 0x10}), 16, 5, 30, 8, kOk, kErr, 0},
      {"song event dump", [&](auto& t) { return t.SendSongEventDump(1, events.data(), 20); },
       Msg({0x73, 0x09, 0x00, 0x00, 0x01, 0x00}), 20, 5, 34, 8, kOk, kErr, 0},
      {"global dump", [&](auto& t) { return t.SendGlobalDump(global.data(), kGlobalSize); },
       Msg({0x73, 0x03, 0x00, 0x00, 0x00, 0x10}), kGlobalSize, 15, 31385, 8, kOk, kErr, 0},
      {"kit dump", [&](auto& t) { return t.SendDrumkitDump(b(0), 143, kit.data(), kDrumKitSize, false); },
       Msg({0x73, 0x04, 0x46, 0x00, 0x0F, 0x00}), kDrumKitSize, 5, 14667, 8, kOk, kErr, 0},
      {"motion dump", [&](auto& t) { return t.SendFormantMotionDump(2, motion.data(), kFormantMotionSize, false); },
       Msg({0x73, 0x0A, 0x00, 0x00, 0x02, 0x00}), kFormantMotionSize, 7, 14055, 8, kOk, kErr, 0},
      {"parameter change", [](auto& t) { return static_cast<std::int32_t>(t.SendParamChange(2, 0x105, 300)); },
       Msg({0x41, 0x02, 0x00, 0x01, 0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0x2C, 0xF7}), 0, 1, 16, 1, kNone, kNone, 0},
      {"negative value, wide id",
       [](auto& t) { return static_cast<std::int32_t>(t.SendParamChange(0x86, 0x1ABCD, -2)); },
       Msg({0x41, 0x06, 0x01, 0x2B, 0x01, 0x4D, 0x0F, 0x7F, 0x7F, 0x7F, 0x7E, 0xF7}), 0, 1, 16, 1, kNone, kNone, 0},
      {"master volume",
       [](auto& t) { return static_cast<std::int32_t>(t.SendMasterVolumeChange(200)); },
       {0xF0, 0x7F, 0x03, 0x04, 0x01, 0x48, 0x48, 0xF7},
       0,
       1,
       8,
       1,
       kNone,
       kNone,
       0},
      {"mode change", [](auto& t) { return t.SendModeChange(6); }, Msg({0x4E, 0x06, 0xF7}), 0, 5, 7, 8, kErr, kErr,
       5000},
      {"kit parameter", [](auto& t) { return static_cast<std::int32_t>(t.SendDrumkitParamChange(140, 60, 5, 7)); },
       Msg({0x53, 0x3C, 0x46, 0x0C, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x07, 0xF7}), 0, 1, 16, 1, kNone, kNone, 0},
  };
  // The rows share one transport and their order matters at the end: the mode change to 6 has to
  // come before the kit parameter row, since in mode 2, the mode after connecting, a kit parameter
  // change sends nothing.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m_transport.m_sessions.clear();
    EXPECT_GE(row.op(m_transport), 0);
    // Fatal, unlike the checks around it, because the next line takes the first session without
    // looking whether there is one.
    ASSERT_EQ(m_transport.m_sessions.size(), 1u);
    const auto& s = m_transport.m_sessions[0];
    EXPECT_EQ(s.header, row.header);
    EXPECT_EQ(s.payloadLength, row.payload);
    EXPECT_EQ(s.flags, row.flags);
    EXPECT_EQ(s.transmitSize, row.transmit);
    EXPECT_EQ(s.expected, row.expected);
    EXPECT_EQ(s.reply, row.reply);
    EXPECT_EQ(s.error, row.error);
    EXPECT_EQ(s.timeoutMs, row.timeout);
  }
}

TEST_F(Senders, NothingIsSentWithoutAConnectionButTheSelectionIsKept) {
  // Recording is off while disconnecting, so that a session run by it would be a real one and
  // m_sessions holds only what the calls below add.
  m_transport.m_recording = false;
  m_transport.Disconnect();
  m_transport.m_recording = true;
  EXPECT_EQ(m_transport.SendGlobalDumpReq(), kNotConnected);
  // The null buffer of size 0 must produce a status and not be read.
  EXPECT_EQ(m_transport.SendProgDump(static_cast<eBankID>(0), 0, nullptr, 0, false), kNotConnected);
  EXPECT_EQ(m_transport.SendParamChange(2, 1, 1), 0x80000001u);
  EXPECT_EQ(m_transport.SendModeChange(2), kNotConnected);  // the mode is taken all the same
  // Succeeds without a connection, since it only stores the selection. What it stores depends on
  // the mode, which the line before has set to 2.
  EXPECT_EQ(m_transport.SendProgramChange(static_cast<eBankID>(17), 5), 0);
  // The bank is in the upper byte and the program in the lower: 17 * 256 + 5 = 4357.
  EXPECT_EQ(m_transport.GetBnkPgmPair(), 17 << 8 | 5);
  EXPECT_TRUE(m_transport.m_sessions.empty());
}

// The kind is read from the oscillator byte of the buffer. Bank 5 takes Tessel programs only and
// bank 2 none; bank 17 takes them. Banks 8 and 24 refuse the zero-filled program.
TEST_F(Senders, ProgramDumpsGoOnlyToBanksThatHoldTheirKind) {
  std::vector<std::uint8_t> tessel(kProgSize), pcm(kProgSize);
  tessel[kProgOscArea] = kOscModeTessel;
  EXPECT_EQ(m_transport.SendProgDump(static_cast<eBankID>(2), 0, tessel.data(), kProgSize, false), kRefused);
  EXPECT_EQ(m_transport.SendProgDump(static_cast<eBankID>(5), 0, pcm.data(), kProgSize, false), kRefused);
  EXPECT_EQ(m_transport.SendProgDump(static_cast<eBankID>(8), 0, pcm.data(), kProgSize, false), kRefused);
  EXPECT_EQ(m_transport.SendProgDump(static_cast<eBankID>(24), 0, pcm.data(), kProgSize, false), kRefused);
  // A buffer too short to say what kind of program it holds is not read.
  EXPECT_EQ(m_transport.SendProgDump(static_cast<eBankID>(17), 0, pcm.data(), 100, false), kNotConnected);
  // The refusals come before any session, so nothing of a wrong dump reaches the synthesizer.
  EXPECT_TRUE(m_transport.m_sessions.empty());

  // With store, a pause and the write request follow a good dump.
  EXPECT_EQ(m_transport.SendProgDump(static_cast<eBankID>(17), 3, tessel.data(), kProgSize, true), 0);
  ASSERT_EQ(m_transport.m_sessions.size(), 2u);
  // Index 4 of a header is the function and index 5 the type. The dump carries the Tessel type,
  // while the write request after it uses the plain program type 0x00.
  EXPECT_EQ(m_transport.m_sessions[0].header[5], kTypeTesselProg);
  EXPECT_EQ(m_transport.m_sessions[1].header, Msg({0x77, 0x00, 0x40, 0x00, 0x03, 0xF7}));
  EXPECT_EQ(Pauses(), std::vector<unsigned>{100});
}

TEST_F(Senders, TheProgramBankLoopSkipsTheTesselBankAndPassesOverMissingUserBanks) {
  // The synthesizer reported a Tessel board at connection; drop it.
  m_transport.m_recording = false;
  m_transport.Disconnect();
  CSimSynth::Setup setup;
  setup.channel = 3;
  setup.options = 0;
  m_bench.Add(setup);
  // The first synthesizer is still on the bench and its ports are listed first. If it answered, it
  // would be found again and its Tessel board with it.
  m_bench.m_synths.front()->SetSilent(true);
  ASSERT_TRUE(m_transport.Connect(&m_callback, true));
  m_transport.m_recording = true;
  // Connecting again has requested pauses of its own, which must not count as those of the loop.
  m_pausesBefore = m_bench.m_pauses.Requested().size();

  // Banks I-A..I-E succeed, U-A fails "no such item" (passed over), U-B..U-G succeed.
  m_transport.m_script = {0, 0, 0, 0, 0, kNoSuchItem, 0, 0, 0, 0, 0, 0};
  // Bank -1 means all banks and number -1 each bank as a whole. The missing user bank does not
  // show in the result, which is still 0.
  EXPECT_EQ(m_transport.SendProgDumpReq(static_cast<eBankID>(-1), -1), 0);
  std::vector<std::uint8_t> banks;
  for (const auto& s : m_transport.m_sessions) banks.push_back(s.header[6]);
  // 0x05, the Tessel bank, is absent because the new synthesizer reports no options. The twelve
  // requests use up the twelve scripted statuses, and eleven of them succeed.
  EXPECT_EQ(banks, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46}));
  EXPECT_EQ(Pauses().size(), 11u);  // after each success only

  // A failure on a stored bank ends the loop with it.
  m_transport.m_sessions.clear();
  // The first bank succeeds and the second fails with the very status that was passed over for a
  // user bank. Here it is returned at once, after two sessions.
  m_transport.m_script = {0, kNoSuchItem};
  EXPECT_EQ(m_transport.SendProgDumpReq(static_cast<eBankID>(-1), -1), kNoSuchItem);
  EXPECT_EQ(m_transport.m_sessions.size(), 2u);
}

TEST_F(Senders, SongLoopsPassOverEmptySongs) {
  m_transport.m_script.assign(128, kNoSuchItem);
  // Only song 7 exists. The 128 sessions show that the loop goes on after the empty songs and also
  // after the one that succeeds.
  m_transport.m_script[7] = 0;
  EXPECT_EQ(m_transport.SendSongTimbreDumpReq(-1), 0);
  EXPECT_EQ(m_transport.m_sessions.size(), 128u);

  m_transport.m_sessions.clear();
  // The last status is a failure other than "no such item", so it must end the loop and be
  // returned. For an empty song the control data is not requested at all, which is why song 0 uses
  // one status and song 1 two.
  m_transport.m_script = {kNoSuchItem, 0, static_cast<std::int32_t>(0xC0000001u)};
  EXPECT_EQ(m_transport.SendSongTimbreCtrlDumpReq(-1), static_cast<std::int32_t>(0xC0000001u));
  ASSERT_EQ(m_transport.m_sessions.size(), 3u);  // song 0 skipped, song 1 timbres, song 1 control failed
  EXPECT_EQ(m_transport.m_sessions[2].header[5], kTypeSongControl);
  // The script is used up, so a session would have answered 0. The 1 is therefore the operations'
  // own answer to a request they have no loop for, or to a kit bank past the last, 7.
  EXPECT_EQ(m_transport.SendSongControlDumpReq(-1), 1);
  EXPECT_EQ(m_transport.SendSongEventDumpReq(-1), 1);
  EXPECT_EQ(m_transport.SendDrumkitDumpReq(static_cast<eBankID>(8), -1), 1);
}

TEST_F(Senders, KitBanksPauseLongerOnTheMakersOtherPorts) {
  EXPECT_EQ(m_transport.SendDrumkitDumpReq(static_cast<eBankID>(-1), -1), 0);
  // Bank 0 and the seven user banks 0x40 to 0x46. The pause follows each bank, the last one
  // included, so there are as many pauses as sessions.
  ASSERT_EQ(m_transport.m_sessions.size(), 8u);
  EXPECT_EQ(m_transport.m_sessions[7].header[6], 0x46);
  EXPECT_EQ(Pauses(), std::vector<unsigned>(8, 100));  // device type 1
}

TEST_F(Senders, DrumKitParameterChangesOnlyInTheKitModes) {
  m_transport.SendModeChange(2);
  // The mode change is a session too and has to be removed before looking for one from the kit
  // parameter.
  m_transport.m_sessions.clear();
  // The result is 0 whether the change is sent or dropped, so only the recorded sessions show the
  // difference.
  EXPECT_EQ(m_transport.SendDrumkitParamChange(3, 1, 2, 3), 0u);
  EXPECT_TRUE(m_transport.m_sessions.empty());
  m_transport.SendModeChange(8);
  EXPECT_EQ(m_transport.SendDrumkitParamChange(31, 1, 2, 3), 0u);
  // back() is the parameter change, as the mode change was recorded before it. Kit 31 is the last
  // of the first bank, hence bank byte 0x00 and number 0x1F.
  EXPECT_EQ(m_transport.m_sessions.back().header[6], 0x00);
  EXPECT_EQ(m_transport.m_sessions.back().header[7], 0x1F);
}

// The mode decides how the bank id is read: in mode 0 it is a combination bank, in modes 2 and 3 a
// program bank. The mode changes are only recorded, so the transport's mode changes but not the
// synthesizer's; the program changes do arrive there.
TEST_F(Senders, ProgramChangesBySelectModeAndBankMap) {
  CSimSynth& synth = *m_bench.m_synths.front();
  struct Case {
    int mode;
    bool map;
    int bank;
    std::uint8_t msb, lsb;
  };
  // The first user bank has low byte 0x08 in both numberings, program bank 17 and combination bank
  // 7. For these banks the bank map changes only the high byte, from 0x00 to 0x3F.
  const Case cases[] = {
      {2, false, 17, 0x00, 0x08}, {2, true, 17, 0x3F, 0x08}, {2, false, 16, 0x78, 0x00}, {2, false, 10, 0x79, 0x04},
      {3, false, 4, 0x00, 0x04},  {0, false, 7, 0x00, 0x08}, {0, true, 6, 0x3F, 0x06},
  };
  // Counts what the synthesizer should have received by now. The messages arrive some time after
  // the call returns, and without waiting for the count the bank bytes could still be those of the
  // case before.
  int programChanges = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bank);
    m_transport.SendModeChange(static_cast<unsigned char>(c.mode));
    m_transport.SetBankMap(static_cast<BankMapSetting>(c.map ? 1 : 0));
    // Fatal, because after a failed send the wait below could not be met.
    ASSERT_EQ(m_transport.SendProgramChange(static_cast<eBankID>(c.bank), 5), 0);
    ++programChanges;
    EXPECT_TRUE(PollUntil([&] { return synth.ProgramChanges() >= programChanges; }));
    EXPECT_EQ(synth.BankMSB(), c.msb);
    EXPECT_EQ(synth.BankLSB(), c.lsb);
  }
  // The last case left bank 6 and number 5: 6 * 256 + 5 = 1541.
  EXPECT_EQ(m_transport.GetBnkPgmPair(), 6 << 8 | 5);  // combination mode remembers the combination
  // In mode 6 there is no bank and program to select, and the call is turned down although the
  // connection is up.
  m_transport.SendModeChange(6);
  EXPECT_EQ(m_transport.SendProgramChange(static_cast<eBankID>(0), 0), kNotConnected);
}

}  // namespace
}  // namespace Z6200::test
