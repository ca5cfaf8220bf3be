// An output and an input joined through virtual endpoints: what one sends the other receives,
// and system-exclusive sends end in time or report that they did not.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "MidiTestSupport.h"

namespace {

using namespace std::chrono_literals;

// Two cables: the computer's output reaches the device, whose output comes back to the
// computer's input; a second device sends to the computer by itself.
class Loopback : public ::testing::Test {
protected:
  void SetUp() override {
    // The sink can run on a thread other than the test's, so it copies the packet bytes out under
    // the lock that ReachedDevice() also takes.
    m_destination = m_system->AddDestination(SynthEndpoint("SOUND"), [this](const MidiPacketList& list) {
      std::lock_guard lock(m_sinkLock);
      for (std::size_t i = 0; i < list.Count(); ++i)
        m_reachedDevice.emplace_back(list.Packet(i).begin(), list.Packet(i).end());
    });
    m_source = m_system->AddSource(SynthEndpoint("KEYBOARD"));
    // From here on, what reaches the destination is also sent out by the source, so the input
    // hears the output's own messages.
    m_system->Loopback(m_destination, m_source);
    // Must be set before the two factory calls, which take no system argument. It is cleared right
    // after them, yet the ports go on using m_system: the opens below succeed with its endpoints.
    SetMidiSystem(m_system);
    m_output.reset(MIDIOutCreate());
    m_input.reset(MIDIInCreate());
    SetMidiSystem(nullptr);
    const MIDIDevKey outKey = KeyOf(m_destination);
    const MIDIDevKey inKey = KeyOf(m_source);
    ASSERT_TRUE(m_output->Open(&outKey, 4, 1024));
    ASSERT_TRUE(m_input->Open(&inKey, &m_callback, 1024, 2048));
  }

  std::vector<Bytes> ReachedDevice() {
    std::lock_guard lock(m_sinkLock);
    return m_reachedDevice;
  }

  // The received system exclusive, pieces joined, checking that each piece but the last
  // was cut above 4,096 bytes.
  Bytes JoinedSysex() {
    Bytes joined;
    const std::vector<MidiCall> calls = m_callback.Calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      EXPECT_TRUE(calls[i].sysex);
      // Written as i + 1 < size so that the last piece, which may be of any length, is exempt.
      if (i + 1 < calls.size()) {
        EXPECT_GT(calls[i].bytes.size(), 4096u);
      }
      joined.insert(joined.end(), calls[i].bytes.begin(), calls[i].bytes.end());
    }
    return joined;
  }

  // Members are destroyed in reverse order, so the two ports at the end go before the callback,
  // the lock and the system they work with.
  std::shared_ptr<CVirtualMidiSystem> m_system = std::make_shared<CVirtualMidiSystem>();
  MidiEndpointRef m_destination = 0;
  MidiEndpointRef m_source = 0;
  std::mutex m_sinkLock;
  std::vector<Bytes> m_reachedDevice;
  RecordingCallback m_callback;
  std::unique_ptr<IMIDIOut> m_output;
  std::unique_ptr<IMIDIIn> m_input;
};

TEST_F(Loopback, ShortMessagesGoOutAsOnePacketAndComeBackSplit) {
  // Two messages in one send: the device must see one packet of six bytes, while the input splits
  // the echo into two calls.
  const Bytes notes = {0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00};
  ASSERT_TRUE(m_output->SendShort(notes.data(), static_cast<unsigned>(notes.size())));
  // The temporary lives until the end of this statement, so the bytes are valid only while
  // SendShort runs.
  ASSERT_TRUE(m_output->SendShort(Bytes{0xFE}.data(), 1));
  m_system->Flush();
  EXPECT_EQ(ReachedDevice(), (std::vector<Bytes>{notes, {0xFE}}));
  EXPECT_EQ(m_callback.Calls(),
            (std::vector<MidiCall>{Short({0x90, 0x3C, 0x64}), Short({0x80, 0x3C, 0x00}), Short({0xFE})}));
  EXPECT_TRUE(m_callback.AllFromWithTimeZero(m_input.get()));
}

// The device unplugged: the input hears it once, whatever else comes or goes.
TEST_F(Loopback, AnInputHearsOnceThatItsSourceLeftTheSystem) {
  m_system->AddSource(SynthEndpoint("OTHER"));
  // Flushing before the check gives a wrong notification the time to arrive; without it an empty
  // list would prove little.
  m_system->Flush();
  EXPECT_TRUE(m_callback.SourcesGone().empty()) << "another source came";
  m_system->RemoveEndpoint(m_source);
  m_system->Flush();
  EXPECT_EQ(m_callback.SourcesGone(), std::vector<const IMIDIIn*>{m_input.get()});
  // The destination is not this input's source, so its removal must leave the count at one.
  m_system->RemoveEndpoint(m_destination);
  m_system->Flush();
  EXPECT_EQ(m_callback.SourcesGone().size(), 1u);
}

TEST_F(Loopback, ShortSendsTakeAtMostOnePacket) {
  // 0xF8 is a complete message by itself, so 256 of them fill a packet without leaving a partial
  // message.
  const Bytes full(256, 0xF8);
  EXPECT_TRUE(m_output->SendShort(full.data(), 256));
  const Bytes tooLong(257, 0xF8);
  EXPECT_FALSE(m_output->SendShort(tooLong.data(), 257));
  EXPECT_FALSE(m_output->SendShort(nullptr, 3));
  m_system->Flush();
  // The refused send of 257 bytes must leave nothing behind, not even its first 256.
  EXPECT_EQ(ReachedDevice(), std::vector<Bytes>{full});
}

TEST_F(Loopback, SysexArrivesWholeAndTheSendReportsCompletion) {
  const Bytes message = SysexOf(300);
  ASSERT_TRUE(m_output->SendLong(message.data(), static_cast<unsigned>(message.size()), 5000));
  m_system->Flush();
  // At 300 bytes the message stays under the limit of 4,096 pending bytes, so it comes as a single
  // call.
  EXPECT_EQ(m_callback.Calls(), std::vector<MidiCall>{Long(message)});
}

TEST_F(Loopback, LargeSysexArrivesInPiecesThatJoinToTheMessage) {
  const Bytes message = SysexOf(20000);
  ASSERT_TRUE(m_output->SendLong(message.data(), static_cast<unsigned>(message.size()), 0xFFFFFFFF));
  m_system->Flush();
  // Where the cuts fall depends on how the transfer is divided into packet lists, so the test asks
  // for a minimum of three pieces and leaves their exact sizes to JoinedSysex(), which wants more
  // than 4,096 bytes in each but the last.
  EXPECT_GE(m_callback.Calls().size(), 3u);
  EXPECT_EQ(JoinedSysex(), message);
}

TEST_F(Loopback, TheDeviceSendsToTheComputerInterleavedWithEchoes) {
  const Bytes message = SysexOf(40);
  // Emitted before the send, so it must also arrive first. Its sysex spans two packets and has to
  // be joined without mixing with the echoed message.
  m_system->Emit(m_source, PacketList({{0xF0, 0x42}, {0x30, 0xF7}, {0xB0, 0x07, 0x7F}}));
  ASSERT_TRUE(m_output->SendLong(message.data(), static_cast<unsigned>(message.size()), 5000));
  m_system->Flush();
  EXPECT_EQ(m_callback.Calls(),
            (std::vector<MidiCall>{Long({0xF0, 0x42, 0x30, 0xF7}), Short({0xB0, 0x07, 0x7F}), Long(message)}));
}

TEST_F(Loopback, ASendThatDoesNotCompleteInTimeReportsFalseAndStillGoesOut) {
  // While held, a request does not complete, so both sends below run out of time: the first at
  // once with a limit of 0, the second after its limit of 20.
  m_system->HoldSysex(m_destination, true);
  const Bytes first = SysexOf(10);
  const Bytes second = SysexOf(12);
  EXPECT_FALSE(m_output->SendLong(first.data(), static_cast<unsigned>(first.size()), 0));
  EXPECT_FALSE(m_output->SendLong(second.data(), static_cast<unsigned>(second.size()), 20));
  // Both requests are still there after their sends returned false, so false means "not completed
  // in time" and not "not sent". The lengths of 10 and 12 tell them apart on arrival.
  EXPECT_EQ(m_system->ReleaseSysex(m_destination, 2), 2u);
  m_system->Flush();
  EXPECT_EQ(m_callback.Calls(), (std::vector<MidiCall>{Long(first), Long(second)}));
}

TEST_F(Loopback, ALateCompletionDoesNotEndTheNextSend) {
  m_system->HoldSysex(m_destination, true);
  const Bytes late = SysexOf(10);
  const Bytes awaited = SysexOf(20);
  // Leaves a request in flight that nobody waits for any more; its completion is the late one.
  EXPECT_FALSE(m_output->SendLong(late.data(), static_cast<unsigned>(late.size()), 0));
  // SendLong blocks until its request completes, and this thread has to do the releasing. The
  // async policy is essential: a deferred call would not start before get(), and the loop below
  // would wait forever for the second request.
  auto waiting = std::async(std::launch::async, [&] {
    return m_output->SendLong(awaited.data(), static_cast<unsigned>(awaited.size()), 10000);
  });
  while (m_system->HeldSysexCount(m_destination) < 2) std::this_thread::sleep_for(1ms);
  // Completes the older request. If the port took any completion for the one it awaits, the second
  // send would now return.
  ASSERT_EQ(m_system->ReleaseSysex(m_destination, 1), 1u);
  m_system->Flush();
  // A timeout is the passing result: the second send must still be waiting. Its limit of 10000
  // leaves ample room beyond this check.
  EXPECT_EQ(waiting.wait_for(100ms), std::future_status::timeout) << "the earlier request's completion ended the wait";
  ASSERT_EQ(m_system->ReleaseSysex(m_destination, 1), 1u);
  EXPECT_TRUE(waiting.get());
}

TEST_F(Loopback, ATransferTheSystemGivesUpEndsAWaitWithoutLimitAsAFailure) {
  m_system->HoldSysex(m_destination, true);
  const Bytes message = SysexOf(10);
  auto waiting = std::async(std::launch::async, [&] {
    return m_output->SendLong(message.data(), static_cast<unsigned>(message.size()), 0xFFFFFFFF);
  });
  while (m_system->HeldSysexCount(m_destination) < 1) std::this_thread::sleep_for(1ms);
  // Ends the held request without delivering it. The send has no time limit, so this failure is
  // what must wake it, with false, and no bytes may reach the input.
  ASSERT_EQ(m_system->FailSysex(m_destination, 1), 1u);
  EXPECT_FALSE(waiting.get());
  m_system->Flush();
  EXPECT_TRUE(m_callback.Calls().empty());
}

TEST_F(Loopback, ClosingDropsRequestsStillInFlight) {
  m_system->HoldSysex(m_destination, true);
  const Bytes message = SysexOf(10);
  EXPECT_FALSE(m_output->SendLong(message.data(), static_cast<unsigned>(message.size()), 0));
  m_output->Close();
  // A result of 0 shows that Close() took the held request with it; a leftover one would have been
  // counted here.
  EXPECT_EQ(m_system->ReleaseSysex(m_destination, 1), 0u);
  EXPECT_FALSE(m_output->SendShort(Bytes{0xF8}.data(), 1));
  EXPECT_FALSE(m_output->SendLong(message.data(), static_cast<unsigned>(message.size()), 0));

  const MIDIDevKey key = KeyOf(m_destination);
  ASSERT_TRUE(m_output->Open(&key, 4, 1024));
  // Holding has to end before the next send, which would otherwise run out of time. That send also
  // shows that the reopened port is not disturbed by the dropped request.
  m_system->HoldSysex(m_destination, false);
  EXPECT_TRUE(m_output->SendLong(message.data(), static_cast<unsigned>(message.size()), 5000));
}

TEST_F(Loopback, AClosedInputReceivesNothing) {
  m_input->Close();
  ASSERT_TRUE(m_output->SendShort(Bytes{0x90, 0x3C, 0x64}.data(), 3));
  m_system->Flush();
  EXPECT_TRUE(m_callback.Calls().empty());
  // The device still gets the packet, so the silence at the input comes from its being closed and
  // not from a failed send.
  EXPECT_EQ(ReachedDevice().size(), 1u);
}

TEST_F(Loopback, PortsCanBeDeletedWhileMidiFlows) {
  m_system->HoldSysex(m_destination, true);
  const Bytes message = SysexOf(5000);
  EXPECT_FALSE(m_output->SendLong(message.data(), static_cast<unsigned>(message.size()), 0));
  // Not flushed, so deliveries may still be under way when the input is deleted on the next line,
  // just as the held sysex is when the output goes.
  for (int i = 0; i < 50; ++i) m_system->Emit(m_source, PacketList({{0x90, 0x3C, 0x64}}));
  m_input.reset();
  m_output.reset();
  // The count is not checked. What the test asks is that releasing and flushing after both ports
  // are gone ends without a crash or a hang.
  m_system->ReleaseSysex(m_destination, 1);
  m_system->Flush();
}

}  // namespace
