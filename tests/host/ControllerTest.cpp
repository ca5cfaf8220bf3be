// The MIDI manager with simulated hardware controllers on virtual endpoints, driven through the
// application's entry points: the controller search, attaching and detaching with the exchanges,
// their failures and time-outs, controller events, the queued LED and display output and the
// channel the plug-in asks for. Waits end when the virtual system has delivered everything.

#include <gtest/gtest.h>

#include <thread>

#include "host/ControllerMessages.h"
#include "host/MidiEntryList.h"
#include "host/VintroHostMIDIManager.h"
#include "host/VintroHostMIDIManagerEntry.h"
#include "platform/component/ComponentUnit.h"
#include "tests/host/SettleWaitClock.h"
#include "tests/host/SimController.h"
#include "tests/host/TestComponent.h"

namespace {

namespace CM = ControllerMessages;
using Bytes = std::vector<std::uint8_t>;
using EReply = CSimController::EReply;

std::string Line(const std::string& call, MidiEndpointRef source, std::initializer_list<int> values = {}) {
  std::string line = call + " " + std::to_string(source);
  for (int v : values) line += " " + std::to_string(v);
  return line;
}

class ControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto library = FindComponent({'aumf', kTestComponentSubtype, 'VELD'}, kTestComponentFile, ComponentSearchPath());
    ASSERT_TRUE(library);
    m_unit = std::make_unique<CComponentUnit>(library);
    ASSERT_EQ(VintroHostMIDIManager_Initialize(m_system, m_unit.get(), &m_clock), 0);
    ASSERT_NE(gMIDIManager(), nullptr);
    m_plugIn = static_cast<CTestPlugIn*>(gMIDIManager()->PlugInInterface());
    ASSERT_NE(m_plugIn, nullptr);
    ASSERT_NE(m_plugIn->host, nullptr);
  }

  void TearDown() override {
    EXPECT_EQ(VintroHostMIDIManager_Finalize(), 0);
    m_system->Flush();  // nothing reaches a controller after it has gone
  }

  CSimController& Add(const std::string& name, int variant, int channel) {
    m_controllers.push_back(std::make_unique<CSimController>(*m_system, name, variant, channel));
    return *m_controllers.back();
  }
  MidiEndpointRef AddOrdinary(const std::string& name) {
    return m_system->AddSource({"Maker", name, name, name + " Out", true});
  }
  void Rebuild() {
    EXPECT_EQ(VintroHostMIDIManager_RebuildDataList(MIDIEndpointList(*m_system)), 0);
    m_clock.TakeWaits();
    for (auto& c : m_controllers) c->TakeReceived();
  }
  std::pair<int, int> TypeAndNumber(MidiEndpointRef source) {
    int type = -1;
    int number = -1;
    if (VintroHostMIDIManager_GetSourceType(source, &type, &number) != 0) return {-1, -1};
    return {type, number};
  }
  // A controller found by the search and attached to a slot with exclusive handling.
  CSimController& Attached(int slot, const std::string& name, int variant, int channel) {
    AddOrdinary("before " + name);  // the new controller's port before it, not an earlier controller
    CSimController& c = Add(name, variant, channel);
    Rebuild();
    EXPECT_EQ(VintroHostMIDIManager_SetSource(slot, c.Source(), true), 0);
    c.TakeReceived();
    m_clock.TakeWaits();
    m_plugIn->TakeCalls();
    return c;
  }
  // The controller's event reaches the plug-in (or not) once the system has delivered it.
  std::vector<std::string> CallsAfter(const std::function<void()>& send) {
    m_plugIn->TakeCalls();
    send();
    m_system->Flush();
    return m_plugIn->TakeCalls();
  }

  std::shared_ptr<CVirtualMidiSystem> m_system = std::make_shared<CVirtualMidiSystem>();
  CSettleWaitClock m_clock{*m_system};
  std::unique_ptr<CComponentUnit> m_unit;
  CTestPlugIn* m_plugIn = nullptr;
  std::vector<std::unique_ptr<CSimController>> m_controllers;
};

const CM::Text8 kSpaces{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// What attaching a controller of this variant sends: present channel c, new channel n.
std::vector<Bytes> AttachMessages(std::uint8_t v, std::uint8_t c, std::uint8_t n) {
  const std::uint8_t hc = std::uint8_t(0x40 + c);
  const std::uint8_t hn = std::uint8_t(0x40 + n);
  Bytes one{0xF0, 0x42, hc, 0x6E, v, 0x3F, 0x27, 0x00, 0x00, n, n, 0x00, 0x00, 0x00};
  one.insert(one.end(), 32, 0x00);  // pad channels and notes
  one.push_back(0xF7);
  Bytes two{0xF0, 0x42, hn, 0x6E, v, 0x3F, 0x12, 0x01, 0x00, 0x00, 0x00, 0x00, 0x22, 0x22, 0x22, 0x22, 0x03};
  two.insert(two.end(), kSpaces.begin(), kSpaces.end());
  two.push_back(0xF7);
  std::vector<Bytes> messages{
      {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, {0xF0, 0x42, hc, 0x6E, v, 0x00, 0x00, 0x01, 0xF7}, one, two};
  for (std::uint8_t step : {2, 3}) {
    Bytes text{0xF0, 0x42, hn, 0x6E, v, 0x3F, 0x21, step};
    text.insert(text.end(), 32, ' ');
    text.push_back(0xF7);
    messages.push_back(text);
  }
  return messages;
}

TEST_F(ControllerTest, SearchClassifiesControllersTheirNeighboursAndOrdinarySources) {
  CSimController& first = Add("First", 0, 0);  // the snapshot's first source: no port before it
  const MidiEndpointRef x = AddOrdinary("X");
  const MidiEndpointRef o1 = AddOrdinary("O1");
  const MidiEndpointRef y = AddOrdinary("Y");
  CSimController& second = Add("Second", 2, 4);
  const MidiEndpointRef z = AddOrdinary("Z");
  const MidiEndpointRef o2 = AddOrdinary("O2");
  CSimController& pads = Add("Pads", 1, 0);
  CSimController& silent = Add("Silent", 0, 0);
  silent.SetAnswers({EReply::Good, EReply::Missing});
  CSimController& odd = Add("Odd", 0, 0);
  odd.SetAnswers({EReply::Good, EReply::Bad});

  EXPECT_EQ(VintroHostMIDIManager_RebuildDataList(MIDIEndpointList(*m_system)), 0);
  EXPECT_EQ(m_clock.TakeWaits(), std::vector<std::uint64_t>(2 * 5, 100000u))
      << "two passes, a full 100 ms per destination";
  EXPECT_EQ(pads.TakeReceived(), (std::vector<Bytes>{CM::IdentityRequest(), CM::ControllerQuery()}));

  const struct {
    const char* name;
    MidiEndpointRef source;
    std::pair<int, int> expected;
  } rows[] = {
      {"first controller", first.Source(), {1, 1}},
      {"port after it", x, {2, 1}},
      {"ordinary", o1, {4, 1}},
      {"port before the second variant", y, {0, 65537}},
      {"second variant, same number", second.Source(), {1, 65537}},
      {"port after the second variant", z, {2, 65537}},
      {"ordinary numbered in order", o2, {4, 2}},
      {"third variant", pads.Source(), {3, 1}},
      {"no answer to the query", silent.Source(), {4, 3}},
      {"refused answer", odd.Source(), {4, 4}},
  };
  for (const auto& row : rows) EXPECT_EQ(TypeAndNumber(row.source), row.expected) << row.name;
  EXPECT_EQ(TypeAndNumber(0x7777), std::make_pair(-1, -1)) << "an unknown source is an error";

  // Known controllers are not searched again; a new one counts on from the highest number, and
  // the last source of the snapshot has no port after it.
  const MidiEndpointRef o3 = AddOrdinary("O3");
  CSimController& last = Add("Last", 0, 0);
  Rebuild();
  EXPECT_EQ(TypeAndNumber(first.Source()), std::make_pair(1, 1));
  EXPECT_EQ(TypeAndNumber(o3), std::make_pair(0, 2));
  EXPECT_EQ(TypeAndNumber(last.Source()), std::make_pair(1, 2));
  EXPECT_EQ(TypeAndNumber(o2), std::make_pair(4, 2));

  // The input list is sorted by number, stably: ports stay next to their controller; the
  // clock list keeps the snapshot order.
  CMidiEntryLists lists;
  lists.getMidiEntry(*m_system);
  std::vector<MidiEndpointRef> order;
  for (const MidiEntry& e : lists.MidiEntries()) order.push_back(e.endpoint);
  const std::vector<MidiEndpointRef> expected{
      first.Source(),  x, o1, pads.Source(), o2, o3, last.Source(), silent.Source(), odd.Source(), y,
      second.Source(), z};
  EXPECT_EQ(order, expected);
  ASSERT_EQ(lists.ClockEntries().size(), expected.size());
  EXPECT_EQ(lists.ClockEntries()[1].endpoint, x);
  EXPECT_EQ(lists.ClockEntries()[2].endpoint, o1);
}

TEST_F(ControllerTest, AttachAndDetachSendEveryMessageByteForByte) {
  for (int variant : {0, 2}) {
    SCOPED_TRACE(variant);
    m_plugIn->channel = 3;
    CSimController& c = Add("Keys" + std::to_string(variant), variant, 9);
    Rebuild();
    const int slot = variant / 2;
    ASSERT_EQ(VintroHostMIDIManager_SetSource(slot, c.Source(), true), 0);
    EXPECT_EQ(c.TakeReceived(), AttachMessages(std::uint8_t(variant), 9, 3));
    EXPECT_EQ(m_clock.TakeWaits(), std::vector<std::uint64_t>(6, 100000u));
    EXPECT_EQ(c.Channel(), 3);
    EXPECT_TRUE(c.ExclusiveMode());
    EXPECT_EQ(m_plugIn->TakeCalls(), (std::vector<std::string>{"channel", "connected " + std::to_string(variant) + " " +
                                                                              std::to_string(c.Source())}));

    ASSERT_EQ(VintroHostMIDIManager_SetSource(slot, c.Source(), true), 0);
    EXPECT_TRUE(c.TakeReceived().empty()) << "the same source and flag again does nothing";

    // Queued output, sent by the idle pass on the controller's channel.
    const char text[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    m_plugIn->host->SetLed_vintrovstinterface1(int(c.Source()), 45, 4, 0x25);
    m_plugIn->host->SetLed_vintrovstinterface1(int(c.Source()), 21, 0, 3);
    m_plugIn->host->SetLcd_vintrovstinterface1(int(c.Source()), 9, 5, text);
    m_plugIn->host->SetLed_vintrovstinterface1(0x7777, 1, 1, 1);  // no slot has it: dropped
    EXPECT_TRUE(c.TakeReceived().empty()) << "nothing goes out before the idle pass";
    VintroHostMIDIManager_Idle();
    m_system->Flush();
    const std::uint8_t v = std::uint8_t(variant);
    EXPECT_EQ(c.TakeReceived(), (std::vector<Bytes>{{0xF0, 0x42, 0x43, 0x6E, v, 0x01, 47, 0x05, 0xF7},
                                                    {0xF0, 0x42, 0x43, 0x6E, v, 0x01, 20, 0x23, 0xF7},
                                                    {0xF0, 0x42, 0x43, 0x6E, v, 0x22, 0x09, 0x58, 'A', 'B', 'C', 'D',
                                                     'E', 'F', 'G', 'H', 0xF7}}));
    VintroHostMIDIManager_Idle();
    m_system->Flush();
    EXPECT_TRUE(c.TakeReceived().empty()) << "the queues were emptied";

    ASSERT_EQ(VintroHostMIDIManager_SetSource(slot, 0, false), 0);
    EXPECT_EQ(c.TakeReceived(), (std::vector<Bytes>{{0xF0, 0x42, 0x43, 0x6E, v, 0x00, 0x00, 0x00, 0xF7}}));
    EXPECT_FALSE(c.ExclusiveMode());
    EXPECT_EQ(m_plugIn->TakeCalls(), std::vector<std::string>{"disconnected " + std::to_string(c.Source())});
  }
}

TEST_F(ControllerTest, FailedExchangesFailTheAttachAndSwitchExclusiveModeOffAgain) {
  const Bytes modeOffOnNew{0xF0, 0x42, 0x45, 0x6E, 0x00, 0x00, 0x00, 0x00, 0xF7};
  const struct {
    const char* name;
    CSimController::Answers answers;
    std::size_t sent;  // messages of the attach that went out
    bool modeOff;      // exclusive mode was switched off on the new channel afterwards
    bool leftOn;       // the controller is still in exclusive mode
  } cases[] = {
      {"identity missing", {EReply::Missing}, 1, false, false},
      {"identity of another family", {EReply::Bad}, 1, false, false},
      {"mode missing", {EReply::Good, EReply::Good, EReply::Missing}, 2, false, false},
      {"mode acknowledged as off", {EReply::Good, EReply::Good, EReply::Bad}, 2, false, false},
      // Refused on its present channel, it never hears the switch-off on the new one.
      {"initial 1 refused", {.initial = {EReply::Bad, EReply::Good, EReply::Good, EReply::Good}}, 3, true, true},
      {"initial 2 missing", {.initial = {EReply::Good, EReply::Missing, EReply::Good, EReply::Good}}, 4, true, false},
      {"initial 4 refused", {.initial = {EReply::Good, EReply::Good, EReply::Good, EReply::Bad}}, 6, true, false},
  };
  m_plugIn->channel = 21;  // 16 or more counts as 0 ...
  CSimController& probe = Add("Probe", 0, 7);
  Rebuild();
  ASSERT_EQ(VintroHostMIDIManager_SetSource(0, probe.Source(), true), 0);
  EXPECT_EQ(probe.Channel(), 0) << "a channel of 16 or more from the plug-in counts as 0";
  m_plugIn->channel = 5;  // ... and this is the channel the cases attach on
  m_plugIn->TakeCalls();

  int slot = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AddOrdinary(std::string("before ") + c.name);  // keeps the earlier controllers' types
    CSimController& controller = Add(c.name, 0, 7);
    controller.SetAnswers(c.answers);
    Rebuild();
    EXPECT_EQ(VintroHostMIDIManager_SetSource(slot, controller.Source(), true), -1);
    const std::vector<Bytes> received = controller.TakeReceived();
    std::vector<Bytes> expected = AttachMessages(0, 7, 5);
    expected.resize(c.sent);
    if (c.modeOff) expected.push_back(modeOffOnNew);
    EXPECT_EQ(received, expected);
    EXPECT_EQ(m_clock.TakeWaits().size(), c.sent + (c.modeOff ? 1 : 0)) << "one 100 ms wait per message";
    EXPECT_EQ(controller.ExclusiveMode(), c.leftOn);
    EXPECT_EQ(m_plugIn->TakeCalls(), c.sent > 1 ? std::vector<std::string>{"channel"} : std::vector<std::string>{})
        << "never connected";
    ASSERT_EQ(VintroHostMIDIManager_SetSource(slot, 0, false), 0);  // leaves the slot for the next case
    controller.TakeReceived();
    m_plugIn->TakeCalls();
    m_clock.TakeWaits();
    slot = slot == 1 ? 2 : 1;
  }
  EXPECT_EQ(VintroHostMIDIManager_SetSource(3, probe.Source(), false), -1) << "there are three slots";
}

TEST_F(ControllerTest, ControllerEventsReachThePlugInFromTheirOwnSourceOnly) {
  struct Row {
    int function, b6, b7;
    std::vector<int> expected;  // the call's values after the source; empty: nothing reaches the plug-in
    const char* call;
  };
  const auto check = [this](CSimController& c, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      const auto calls = CallsAfter([&] { c.SendEvent(row.function, row.b6, row.b7); });
      std::vector<std::string> expected;
      if (row.call) {
        expected.push_back(row.call + std::string(" ") + std::to_string(c.Source()));
        for (int v : row.expected) expected.back() += " " + std::to_string(v);
      }
      EXPECT_EQ(calls, expected) << row.function << " " << row.b6 << " " << row.b7;
    }
  };
  CSimController& keys = Attached(0, "Keys", 0, 0);
  check(keys, {
                  {3, 8, 0x7F, {0, -1}, "delta"},
                  {3, 2, 0x05, {3, 5}, "delta"},
                  {4, 5, 0xFF, {5, 127}, "value"},
                  {5, 0x45, 0x90, {5, 1, 16}, "pad"},
                  {6, 1, 9, {1, 9}, "f6"},
                  {7, 0, 9, {0, 9}, "f7"},
                  {8, 8, 1, {8, 1}, "switch"},
                  {8, 9, 1, {0, 1}, "switch"},
                  {11, 0x10, 0x20, {16, 32}, "f11"},
                  {9, 1, 1, {}, nullptr},
              });
  CSimController& second = Attached(1, "Second", 2, 0);
  check(second, {{8, 8, 0, {9, 0}, "switch"}, {8, 9, 1, {10, 1}, "switch"}, {8, 10, 1, {0, 1}, "switch"}});
  check(keys, {{8, 8, 1, {8, 1}, "switch"}});  // each controller keeps its own switch numbers
  const MidiEndpointRef k = keys.Source();
  const MidiEndpointRef s = second.Source();
  EXPECT_TRUE(CallsAfter([&] {
                keys.SendRaw({0xF0, 0x42, 0x40, 0x6E, 0x00, 0x04, 0x01, 0x02, 0x03, 0xF7});
              }).empty())
      << "an event of 10 bytes";

  // Two controllers' messages split over packets and interleaved are assembled per source.
  auto calls = CallsAfter([&] {
    keys.SendRaw({0xF0, 0x42, 0x40, 0x6E});
    second.SendRaw({0xF0, 0x42, 0x40, 0x6E, 0x02, 0x04});
    keys.SendRaw({0x00, 0x04, 0x01});
    second.SendRaw({0x02, 0x03, 0xF7});
    keys.SendRaw({0x02, 0xF7});
  });
  EXPECT_EQ(calls, (std::vector<std::string>{Line("value", s, {2, 3}), Line("value", k, {1, 2})}));

  // A source that no slot receives System Exclusive from leaves nothing behind for the others.
  const MidiEndpointRef plain = AddOrdinary("Plain");
  Rebuild();
  ASSERT_EQ(VintroHostMIDIManager_SetSource(2, plain, false), 0);
  calls = CallsAfter([&] {
    MidiPacketList list;
    list.Add(Bytes{0xF0, 0x42, 0x40, 0x6E, 0x00, 0x04, 0x05, 0x06, 0xF7});
    m_system->Emit(plain, list);
  });
  EXPECT_TRUE(calls.empty());
  calls = CallsAfter([&] { keys.SendEvent(4, 7, 8); });
  EXPECT_EQ(calls, std::vector<std::string>{Line("value", k, {7, 8})});
}

TEST_F(ControllerTest, AChannelChangeFromInsideAControllerCallbackRunsOnTheNextIdle) {
  m_plugIn->channel = 3;
  CSimController& c = Attached(0, "Keys", 0, 9);
  ASSERT_EQ(c.Channel(), 3);
  // The plug-in changes the channel while handling the controller's switch, on the read thread.
  m_plugIn->hook = [this](const std::string& line) {
    if (line.rfind("switch", 0) == 0) m_plugIn->host->SetCombiMIDIChannel_vintrovstinterface1(5);
  };
  EXPECT_EQ(CallsAfter([&] { c.SendEvent(8, 1, 1); }).size(), 1u);
  m_plugIn->hook = nullptr;
  EXPECT_TRUE(c.TakeReceived().empty()) << "no exchange runs inside the callback";
  EXPECT_EQ(c.Channel(), 3);

  VintroHostMIDIManager_Idle();
  std::vector<Bytes> expected = AttachMessages(0, 3, 5);
  expected.erase(expected.begin());  // no identity request: the present channel is known
  EXPECT_EQ(c.TakeReceived(), expected);
  EXPECT_EQ(c.Channel(), 5);

  m_plugIn->host->SetCombiMIDIChannel_vintrovstinterface1(5);
  VintroHostMIDIManager_Idle();
  EXPECT_TRUE(c.TakeReceived().empty()) << "the same channel again changes nothing";
}

TEST_F(ControllerTest, TheAudioThreadNeverWaitsForTheManagersLock) {
  CSimController& c = Add("Keys", 0, 0);
  Rebuild();
  // The plug-in is asked for its channel with the manager's lock held on this thread; a render
  // cycle starting now on another thread must get through.
  static constexpr std::uint64_t start = 7'000'000'000ull;
  m_plugIn->hook = [](const std::string& line) {
    if (line == "channel") std::thread([] { VintroHostMIDIManager_InProcess(start); }).join();
  };
  VintroHostMIDIManager_SetSampleRateAndBufferFrameSize(48000.0, 256);
  ASSERT_EQ(VintroHostMIDIManager_SetSource(0, c.Source(), true), 0);
  m_plugIn->hook = nullptr;
  EXPECT_EQ(gMIDIManager()->CalcMIDISampleOffset(start + 1'000'000), 48u);
}

TEST_F(ControllerTest, PadControllersGetTheirLedsAndAFailedSendKeepsTheLaterQueues) {
  CSimController& pads = Add("Pads", 1, 0);
  Rebuild();
  ASSERT_EQ(VintroHostMIDIManager_SetSource(0, pads.Source(), false), 0);
  EXPECT_TRUE(pads.TakeReceived().empty()) << "no exchange with this variant";
  EXPECT_EQ(m_plugIn->TakeCalls(), std::vector<std::string>{"connected 1 " + std::to_string(pads.Source())});
  IVINTROHOST_vintrovstinterface1& host = *m_plugIn->host;
  host.SetLedPt55_vintrovstinterface1(int(pads.Source()), 0xC5, 1, 2);
  host.SetLed_vintrovstinterface1(int(pads.Source()), 1, 1, 1);  // ordinary LEDs are not this variant's
  VintroHostMIDIManager_Idle();
  m_system->Flush();
  EXPECT_EQ(pads.TakeReceived(), (std::vector<Bytes>{{0xF0, 0x42, 0x40, 0x6E, 0x01, 0x01, 0x45, 0x02, 0xF7}}));

  CSimController& keys = Attached(1, "Keys", 0, 0);
  m_system->RemoveEndpoint(keys.Destination());  // its sends now fail
  host.SetLed_vintrovstinterface1(int(keys.Source()), 2, 2, 2);
  host.SetLedPt55_vintrovstinterface1(int(pads.Source()), 3, 3, 3);
  VintroHostMIDIManager_Idle();
  m_system->Flush();
  EXPECT_TRUE(pads.TakeReceived().empty()) << "the failed LED queue ended the pass";
  ASSERT_EQ(VintroHostMIDIManager_SetSource(1, 0, false), 0);  // the LED request now matches no slot
  VintroHostMIDIManager_Idle();
  m_system->Flush();
  EXPECT_EQ(pads.TakeReceived(), (std::vector<Bytes>{{0xF0, 0x42, 0x40, 0x6E, 0x01, 0x01, 3, 0x63, 0xF7}}))
      << "the later queue kept its request";
}

TEST_F(ControllerTest, ARebuildWithoutTheControllersSourceDetachesItsSlotFirst) {
  CSimController& c = Attached(0, "Keys", 0, 0);
  m_system->RemoveEndpoint(c.Source());
  Rebuild();
  EXPECT_EQ(m_plugIn->TakeCalls(), std::vector<std::string>{"disconnected " + std::to_string(c.Source())});
  EXPECT_EQ(TypeAndNumber(c.Source()), std::make_pair(-1, -1));
}

}  // namespace
