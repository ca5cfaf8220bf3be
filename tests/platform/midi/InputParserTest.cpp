// How the input port splits what a source sends into short messages and system exclusive.

#include <gtest/gtest.h>

#include "MidiTestSupport.h"
#include "platform/midi/CCoreMIDIIn.h"

namespace {

using PacketListBytes = std::vector<Bytes>;  // the packets of one packet list

// One row of the table. The split into lists and packets matters as much as the bytes: an
// unfinished sysex carries over both boundaries, an unfinished short message over neither.
struct ParserCase {
  const char* behaviour;
  std::vector<PacketListBytes> lists;  // delivered one after another
  std::vector<MidiCall> expected;
};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Wraps at 0x80 so that no byte is ever a status: index 127 gives 0x7F and index 128 gives 0
// again. Without the wrap a long run would contain 0xF0 and 0xF7 and cut the sysex under test.
Bytes DataBytes(std::size_t count, std::uint8_t first = 0) {
  Bytes data(count);
  for (std::size_t i = 0; i < count; ++i) data[i] = static_cast<std::uint8_t>((first + i) % 0x80);
  return data;
}

class InputParser : public ::testing::Test {
protected:
  // The source must exist before the port opens on it. A failed ASSERT here keeps the test body
  // from running on a closed port.
  void SetUp() override {
    m_source = m_system->AddSource(SynthEndpoint("SOUND"));
    const MIDIDevKey key = KeyOf(m_source);
    ASSERT_TRUE(m_input.Open(&key, &m_callback, 1024, 2048));
  }

  // Flushes after emitting so that the callback has been called by the time a test reads Calls();
  // delivery happens on another thread.
  void Feed(const PacketListBytes& packets) {
    m_system->Emit(m_source, PacketList(packets));
    m_system->Flush();
  }

  // Declaration order matters: m_input is built from m_system, and being last it is destroyed
  // first, before the callback it delivers to.
  std::shared_ptr<CVirtualMidiSystem> m_system = std::make_shared<CVirtualMidiSystem>();
  MidiEndpointRef m_source = 0;
  RecordingCallback m_callback;
  CCoreMIDIIn m_input{m_system};
};

TEST_F(InputParser, SplitsPacketListsAsSpecifiedPerCase) {
  const Bytes big = Concat({{0xF0}, DataBytes(5000)});
  // With the leading F0 this is exactly 4,096 bytes, which must stay collected; the next one has
  // 4,097 and must come out as a piece. They pin the limit from both sides.
  const Bytes atThreshold = Concat({{0xF0}, DataBytes(4095)});
  const Bytes overThreshold = Concat({{0xF0}, DataBytes(4096)});
  // Where the parser meets a byte it cannot start a message with, the rest of that packet is lost:
  // FA F9 FC gives only FA. In the "cut only at the end" row, 5,001 bytes already exceed the
  // limit, yet the next packet's 0x11 still joins them, making 5,002, and the F7 of the second
  // list comes alone. In the last row the ten data bytes after a piece come out by themselves when
  // F0 arrives.
  const std::vector<ParserCase> cases = {
      {"two note messages in one packet",
       {{{0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00}}},
       {Short({0x90, 0x3C, 0x64}), Short({0x80, 0x3C, 0x00})}},
      {"a partial message is dropped", {{{0x90, 0x3C}}}, {}},
      {"real-time byte before a note", {{{0xF8, 0x90, 0x3C, 0x64}}}, {Short({0xF8}), Short({0x90, 0x3C, 0x64})}},
      {"no running status", {{{0x3C, 0x64}}}, {}},
      {"a data byte where a status belongs ends the packet",
       {{{0x90, 0x3C, 0x64, 0x3C, 0x64, 0xF8}}},
       {Short({0x90, 0x3C, 0x64})}},
      {"two-byte channel messages", {{{0xC0, 0x05, 0xD0, 0x40}}}, {Short({0xC0, 0x05}), Short({0xD0, 0x40})}},
      {"system common lengths",
       {{{0xF2, 0x10, 0x20, 0xF3, 0x05, 0xF6}}},
       {Short({0xF2, 0x10, 0x20}), Short({0xF3, 0x05}), Short({0xF6})}},
      {"an undefined status ends the packet", {{{0xFA, 0xF9, 0xFC}}}, {Short({0xFA})}},
      {"a stray F7 ends the packet", {{{0xF7, 0x90, 0x3C, 0x64}}}, {}},
      {"empty packets are skipped", {{{}, {0x90, 0x3C, 0x64}}}, {Short({0x90, 0x3C, 0x64})}},
      {"each packet is parsed on its own", {{{0x90, 0x3C}, {0x64, 0xB0, 0x07, 0x7F}}}, {}},
      {"sysex over three packets of one list",
       {{{0xF0, 0x42, 0x30}, {0x00, 0x01}, {0x02, 0xF7}}},
       {Long({0xF0, 0x42, 0x30, 0x00, 0x01, 0x02, 0xF7})}},
      {"sysex over two packet lists", {{{0xF0, 0x42}}, {{0x30, 0xF7}}}, {Long({0xF0, 0x42, 0x30, 0xF7})}},
      {"real-time bytes inside sysex come out as short messages",
       {{{0xF0, 0x42, 0xF8}, {0x30, 0xFE, 0xF7}}},
       {Short({0xF8}), Short({0xFE}), Long({0xF0, 0x42, 0x30, 0xF7})}},
      {"undefined real-time bytes inside sysex are dropped",
       {{{0xF0, 0x01, 0xF9, 0xFD, 0x02, 0xF7}}},
       {Long({0xF0, 0x01, 0x02, 0xF7})}},
      {"F7 inside a packet ends the sysex and notes follow",
       {{{0xF0, 0x42, 0xF7, 0x90, 0x3C, 0x64}}},
       {Long({0xF0, 0x42, 0xF7}), Short({0x90, 0x3C, 0x64})}},
      {"F0 while inside delivers the unfinished message as a piece and starts a new one",
       {{{0xF0, 0x42, 0x43}, {0xF0, 0x44, 0xF7}}},
       {Long({0xF0, 0x42, 0x43}), Long({0xF0, 0x44, 0xF7})}},
      {"sysex after a note in the same packet",
       {{{0x90, 0x3C, 0x64, 0xF0, 0x42, 0xF7}}},
       {Short({0x90, 0x3C, 0x64}), Long({0xF0, 0x42, 0xF7})}},
      {"two sysex messages in one packet",
       {{{0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7}}},
       {Long({0xF0, 0x01, 0xF7}), Long({0xF0, 0x02, 0xF7})}},
      {"4,096 pending bytes stay collected",
       {{atThreshold}, {{0x11, 0xF7}}},
       {Long(Concat({atThreshold, {0x11, 0xF7}}))}},
      {"more than 4,096 pending bytes come as a piece",
       {{overThreshold}, {{0x11, 0xF7}}},
       {Long(overThreshold), Long({0x11, 0xF7})}},
      {"a piece is cut only at the end of a packet list",
       {{big, {0x11}}, {{0xF7}}},
       {Long(Concat({big, {0x11}})), Long({0xF7})}},
      {"an F0 after a piece delivers the unfinished remainder",
       {{big}, {DataBytes(10), {0xF0, 0x05, 0xF7}}},
       {Long(big), Long(DataBytes(10)), Long({0xF0, 0x05, 0xF7})}},
  };
  for (const ParserCase& c : cases) {
    SCOPED_TRACE(c.behaviour);
    // The rows share one open port and one callback, so the calls of the row before, including
    // what its closing F7 delivered, have to go first.
    m_callback.Clear();
    // One Feed per list keeps the list boundaries real, which the rows about pieces depend on.
    for (const PacketListBytes& list : c.lists) Feed(list);
    EXPECT_EQ(m_callback.Calls(), c.expected);
    EXPECT_TRUE(m_callback.AllFromWithTimeZero(&m_input));
    // Leave no message open for the next case.
    Feed({{0xF7}});
  }
}

// The length of the short message each status byte begins, for all 256 byte values.
TEST_F(InputParser, TakesEachStatusByteWithItsMessageLength) {
  // Zero stands for several cases: data bytes below 0x80, statuses that end the packet such as
  // 0xF4 or 0xF9, a stray F7, and F0, which opens a sysex that this packet does not finish.
  const auto expectedLength = [](int status) -> std::size_t {
    if ((status >= 0x80 && status <= 0xBF) || (status >= 0xE0 && status <= 0xEF) || status == 0xF2) return 3;
    if ((status >= 0xC0 && status <= 0xDF) || status == 0xF3) return 2;
    switch (status) {
      case 0xF6:
      case 0xF8:
      case 0xFA:
      case 0xFB:
      case 0xFC:
      case 0xFE:
      case 0xFF: return 1;
      default: return 0;
    }
  };
  for (int status = 0; status < 256; ++status) {
    SCOPED_TRACE(status);
    m_callback.Clear();
    // Three data bytes are one more than the longest short message takes. For 0x90 the call is 90
    // 10 20 and the leftover 30 ends the packet; for 0xC0 it is C0 10 and 20 ends it. So a wrong
    // length shows in the bytes recorded, and one call is the most a packet can give.
    const Bytes packet = {static_cast<std::uint8_t>(status), 0x10, 0x20, 0x30};
    Feed({packet});
    const std::size_t length = expectedLength(status);
    if (length == 0) {
      EXPECT_TRUE(m_callback.Calls().empty());
    } else {
      EXPECT_EQ(m_callback.Calls(), std::vector<MidiCall>{Short(Bytes(packet.begin(), packet.begin() + length))});
    }
    // Closes the sysex that status 0xF0 leaves open; otherwise the next packet would be parsed as
    // part of it. For the other values it is a stray F7 and delivers nothing.
    Feed({{0xF7}});
  }
}

class ThrowingCallback : public RecordingCallback {
public:
  // MIDI read thread.
  void OnMIDIShort(IMIDIIn* port, std::int64_t time, const std::uint8_t* bytes, unsigned length) override {
    // Records before throwing, so the failing call itself still appears in Calls().
    RecordingCallback::OnMIDIShort(port, time, bytes, length);
    if (bytes[0] == 0x90) throw std::runtime_error("callback failed");
  }
};

TEST(InputParserFailure, ACallbackThatThrowsEndsOnlyItsPacketList) {
  auto system = std::make_shared<CVirtualMidiSystem>();
  const MidiEndpointRef source = system->AddSource(SynthEndpoint("SOUND"));
  const MIDIDevKey key = KeyOf(source);
  ThrowingCallback callback;
  CCoreMIDIIn input(system);
  ASSERT_TRUE(input.Open(&key, &callback, 0, 0));
  // The note-on throws, so the note-off in the second packet of this list is lost.
  system->Emit(source, PacketList({{0x90, 0x3C, 0x64}, {0x80, 0x3C, 0x00}}));
  // Sent before any flush, this list must still be delivered after the exception. The expected
  // calls therefore hold one note-off, from here, and not two.
  system->Emit(source, PacketList({{0x80, 0x3C, 0x00}}));
  system->Flush();
  EXPECT_EQ(callback.Calls(), (std::vector<MidiCall>{Short({0x90, 0x3C, 0x64}), Short({0x80, 0x3C, 0x00})}));
}

}  // namespace
