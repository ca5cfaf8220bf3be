// Finding the synthesizer: the device inquiry on every pair of ports of equal type, the version check, the search
// by the saved port name, and disconnecting.

#include <gtest/gtest.h>

#include "tests/remote/link/TransportTestSupport.h"

namespace Z6200::test {
namespace {

using sim::CSimSynth;

class Search : public ::testing::Test {
protected:
  // The sessions' pause before an inquiry; the 1,000 ms inquiry time-outs are real.
  SimBench m_bench;
  RecordingCallback m_callback;
  std::unique_ptr<CRemoteMIDIImpl> m_transport{RemoteMIDICreate()};

  std::string InputName() {
    MIDIDevKey in(kDevTypeNone, "", nullptr, 0);
    m_transport->GetConnectionState(nullptr, &in, nullptr, nullptr);
    return in.name;
  }
};

TEST_F(Search, FindsTheSynthesizerBehindSilentPortsAndKeepsWhatItReported) {
  m_bench.AddSilentPorts("Other");
  CSimSynth::Setup setup;
  setup.deviceName = "Studio";
  setup.channel = 5;
  setup.options = 0x05;
  setup.extension = 0x11;
  CSimSynth& synth = m_bench.Add(setup);

  ASSERT_TRUE(m_transport->Connect(&m_callback, true));
  EXPECT_EQ(InputName(), "Studio:KEYBOARD");
  EXPECT_EQ(m_transport->GetGlobalChannel(), 5);
  EXPECT_EQ(m_transport->GetSystemVersion(), 0x20002u);
  EXPECT_EQ(m_transport->HasOPBTessel(), 2);
  EXPECT_TRUE(m_transport->HasOPBM256());
  EXPECT_FALSE(m_transport->HasOPBFireWire());
  EXPECT_EQ(m_transport->GetMode(), 2);
  // Its output was tried with the silent input first (its answer there is ignored), then with its own input; then
  // the mode-and-state request on its channel.
  const Bytes inquiry{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  EXPECT_EQ(synth.Requests(), (std::vector<Bytes>{inquiry, inquiry, {0xF0, 0x42, 0x35, 0x75, 0x12, 0xF7}}));
}

TEST_F(Search, AnswerOnAnotherInputIsIgnoredAndTheNextPairIsTried) {
  // Synthesizer A answers on its own input only; while A's output is tried with B's input nothing comes back.
  CSimSynth::Setup a;
  a.deviceName = "A";
  CSimSynth::Setup b;
  b.deviceName = "B";
  m_bench.Add(a).SetSilent(true);
  CSimSynth& second = m_bench.Add(b);

  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(m_transport->Connect(&m_callback, false));
  EXPECT_EQ(InputName(), "B:KEYBOARD");
  // A -> A and A -> B time out; B -> A (B answers on its own input, which is not the current one) before B -> B.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2900));
  EXPECT_EQ(second.Requests().size(), 3u);
}

TEST_F(Search, PortsOfDifferentDeviceTypesAreNeverPaired) {
  CSimSynth::Setup other;
  other.deviceName = "Maker";
  other.maker = "VELD";  // device type 2
  CSimSynth& synth = m_bench.Add(other);
  m_bench.AddSilentPorts("Synth");  // type 1, listed first

  ASSERT_TRUE(m_transport->Connect(&m_callback, false));
  EXPECT_EQ(m_transport->GetDevType(), kDevTypeMaker);
  // Only the type-2 pair was asked: one inquiry and the mode-and-state request.
  EXPECT_EQ(synth.Requests().size(), 2u);
}

TEST_F(Search, AnOldSystemIsRefusedWithOneAlertAndNothingStaysOpen) {
  CSimSynth::Setup old;
  old.version[0] = 1;
  old.version[1] = 9;
  old.version[2] = 9;
  m_bench.Add(old);

  EXPECT_FALSE(m_transport->Connect(&m_callback, true));
  ASSERT_EQ(m_bench.m_alerts.Shown().size(), 1u);
  EXPECT_EQ(m_bench.m_alerts.Shown()[0].text, "This J7's system is older. Please version up over v2.0.0\n");
  EXPECT_EQ(m_bench.m_alerts.Shown()[0].caption, "J7 Editor");
  EXPECT_EQ(m_transport->GetSystemVersion(), 0u);
  EXPECT_EQ(m_transport->GetDevType(), 0);
  EXPECT_EQ(InputName(), "");
}

TEST_F(Search, NoAnswerAndAFailedModeRequestBothLeaveItDisconnected) {
  m_bench.AddSilentPorts("Mute");
  EXPECT_FALSE(m_transport->Connect(&m_callback, true));

  // Answers the inquiry, then a cut mode-and-state reply: the request times out and everything is closed.
  CSimSynth& synth = m_bench.Add();
  synth.SetCutReplies(9);
  EXPECT_FALSE(m_transport->Connect(&m_callback, true));
  EXPECT_FALSE(m_transport->GetConnectionState(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(Search, ByNameUsesTheDisplayNameOfThePair) {
  CSimSynth::Setup a;
  a.deviceName = "A";
  CSimSynth::Setup b;
  b.deviceName = "B";
  CSimSynth& first = m_bench.Add(a);
  CSimSynth& second = m_bench.Add(b);

  ASSERT_TRUE(m_transport->Connect(&m_callback, false, "USB-MIDI #2"));
  EXPECT_EQ(InputName(), "B:KEYBOARD");
  EXPECT_TRUE(first.Requests().empty());
  EXPECT_EQ(second.Requests().size(), 2u);

  EXPECT_FALSE(m_transport->Connect(&m_callback, false, "USB-MIDI #3"));
  EXPECT_FALSE(m_transport->Connect(&m_callback, false, "FW-MIDI"));
}

TEST_F(Search, AnEmptyPortNameFailsBeforeAnythingStarts) {
  m_bench.Add();
  ASSERT_TRUE(m_transport->Connect(&m_callback, true));
  // The running connection is not touched.
  EXPECT_FALSE(m_transport->Connect(&m_callback, true, ""));
  EXPECT_TRUE(m_transport->GetConnectionState(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(Search, DisconnectIsSafeRepeatedAndForgetsTheSynthesizer) {
  m_transport->Disconnect();
  m_bench.Add();
  ASSERT_TRUE(m_transport->Connect(&m_callback, true));
  m_transport->Fake_FullOption();
  for (int i = 0; i < 3; ++i) {
    m_transport->Disconnect();
    EXPECT_FALSE(m_transport->GetConnectionState(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(m_transport->HasOPBTessel(), 0);
    EXPECT_FALSE(m_transport->HasOPBM256());
    EXPECT_EQ(m_transport->GetSystemVersion(), 0u);
    EXPECT_EQ(m_transport->SendGlobalDumpReq(), static_cast<std::int32_t>(0x80000001u));
  }
  // And it connects again.
  EXPECT_TRUE(m_transport->Connect(&m_callback, true));
}

TEST_F(Search, TheWindowShowsEachPairAsItIsTried) {
  ProgressWindowDouble windows(ProgressWindowDouble::Mode::Opens);
  m_bench.m_system->AddSource({"VELD INC.", "J7", "Extra", "KEYBOARD", true});  // an input without an output
  CSimSynth::Setup setup;
  setup.deviceName = "A";
  m_bench.Add(setup);

  ASSERT_TRUE(m_transport->Connect(&m_callback, true));
  std::vector<std::string> labels;
  for (const std::string& text : windows.Texts()) {
    if (text.find(" -> ") != std::string::npos && (labels.empty() || labels.back() != text)) labels.push_back(text);
  }
  // The output is opened once; both inputs are tried through it in list order.
  // The line names the pair tried once, then how much of the search is done.
  EXPECT_EQ(labels, (std::vector<std::string>{"Searching... \"A:SOUND\" -> \"Extra:KEYBOARD\"\n0 %",
                                              "Searching... \"A:SOUND\" -> \"A:KEYBOARD\"\n50 %"}));
  EXPECT_FALSE(m_transport->UIIsActive());  // closed again after the search
}

TEST_F(Search, DisplayNamesNumberPortsOfOneTypeInListOrder) {
  const MIDIDevKey a(kDevTypeSynth, "A:K", nullptr, 0), b(kDevTypeSynth, "B:K", nullptr, 0),
      c(kDevTypeMaker, "C:K", nullptr, 0), missing(kDevTypeSynth, "D:K", nullptr, 0);
  const std::vector<MIDIDevKey> list = {a, b, c};
  EXPECT_EQ(MIDIPortDisplayName(list, a), "USB-MIDI #1");
  EXPECT_EQ(MIDIPortDisplayName(list, b), "USB-MIDI #2");
  EXPECT_EQ(MIDIPortDisplayName(list, c), "FW-MIDI");
  EXPECT_EQ(MIDIPortDisplayName(list, missing), "");
  EXPECT_EQ(GetModalCaption(0, true), "J7 Editor");
  EXPECT_EQ(GetModalCaption(0, false), "J7Editor");
}

}  // namespace
}  // namespace Z6200::test
