// Connecting the remote synthesizer to the simulated synthesizer: the wire trace with its pauses, the recall of a
// host state, offline work, Local Control, the name synchronisations and the audio link.

#include <gtest/gtest.h>

#include <algorithm>

#include "RemoteSynthTestSupport.h"

namespace Z6200::test {
namespace {

using sim::CSimSynth;
namespace sid = setupid;

// MIDI's universal identity request, addressed by 0x7F to all devices.
const Bytes kInquiry{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
const Bytes kModeAndStateReq{0xF0, 0x42, 0x30, 0x75, 0x12, 0xF7};
const Bytes kGlobalReq{0xF0, 0x42, 0x30, 0x75, 0x72, 0x03, 0x00, 0x00, 0x00, 0xF7};
Bytes ModeChange(std::uint8_t mode) { return {0xF0, 0x42, 0x30, 0x75, 0x4E, mode, 0xF7}; }
// Controller 0x7A is MIDI's Local Control: 0 separates the keyboard from the sound engine, 0x7F
// joins them.
const Bytes kLocalOff{0xB0, 0x7A, 0x00};
const Bytes kLocalOn{0xB0, 0x7A, 0x7F};

// True only if run appears in one unbroken piece; a further pause between two of its values breaks
// the match.
bool ContainsRun(const std::vector<unsigned>& all, const std::vector<unsigned>& run)
{
    return std::search(all.begin(), all.end(), run.begin(), run.end()) != all.end();
}

class Connecting : public ::testing::Test {
protected:
    RemoteSynthBench m_bench;

    // Has to run before Traffic, which reads m_synth. The three synchronisation settings go to 0
    // so that their exchanges do not add to the trace.
    CRemoteSynthImpl& MakeOnline(bool autoLocal = true)
    {
        m_synth = &m_bench.m_sims.Add();
        CRemoteSynthImpl& synth = m_bench.Make();
        m_bench.SetSetup(sid::kAutoLocalCtrl, autoLocal ? 1 : 0);
        for (int id : {sid::kAutoSyncPCMBank, sid::kAutoSyncUserGE, sid::kAutoSyncUserDrumPat})
            m_bench.SetSetup(id, 0);
        return synth;
    }
    // The timed output delivers the last short messages after Connect returns: waits (bounded) for count.
    std::vector<Bytes> Traffic(std::size_t count)
    {
        // 400 rounds of 5 ms wait for about two seconds. If too few messages arrive, those present
        // are returned, so the comparison shows the gap.
        for (int i = 0; i < 400 && m_synth->Traffic().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return m_synth->Traffic();
    }
    CSimSynth* m_synth = nullptr;
};

TEST_F(Connecting, ReceivingAllProducesTheWireTraceWithItsPausesAndNotifications)
{
    CRemoteSynthImpl& synth = MakeOnline();
    ASSERT_TRUE(synth.Connect(false, true));

    // After the three requests, the mode changes to 4, 2 and 0 are each followed by a selection:
    // song select 0xF3 first, then twice a bank select (controllers 0x00 and 0x20) with program
    // change 0xC0. The trace ends in mode 0, with Local Control off sent before and after a second
    // global request.
    const std::vector<Bytes> expected{kInquiry,       kModeAndStateReq,  kGlobalReq,
                                      ModeChange(4),  {0xF3, 0x00},      ModeChange(2),
                                      {0xB0, 0x00, 0x00}, {0xB0, 0x20, 0x00}, {0xC0, 0x00},
                                      ModeChange(0),  {0xB0, 0x00, 0x00}, {0xB0, 0x20, 0x00},
                                      {0xC0, 0x00},   ModeChange(0),     kLocalOff,
                                      kGlobalReq,     kLocalOff};
    EXPECT_EQ(Traffic(expected.size()), expected);
    // Other pauses may surround this run, whereas the calls and events below must match
    // completely.
    EXPECT_TRUE(ContainsRun(m_bench.m_sims.m_pauses.Requested(), {100, 1000, 100, 1000, 500, 2000, 100, 1000}));
    EXPECT_EQ(m_bench.m_bulk->calls,
              (std::vector<std::string>{"ReceiveAllSelected Synchronizing...", "DummyRamBank", "ConvertAll 1",
                                        "ConvertGM 1"}));
    EXPECT_EQ(m_bench.m_sink.m_events, (std::vector<std::string>{"16 0", "9 0 255 255", "4 1 1"}));
    EXPECT_TRUE(synth.GetConnected());
}

}  // namespace
}  // namespace Z6200::test
