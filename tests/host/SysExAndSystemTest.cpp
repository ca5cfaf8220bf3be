// System Exclusive assembly, the MIDI system the host falls back to without a sequencer, and the
// host build's exception texts.

#include <gtest/gtest.h>

#include "host/HostMidiSystem.h"
#include "host/SysExAssembler.h"
#include "platform/ZWTException.h"
#include "platform/midi/VirtualMidiSystem.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every message the bytes complete.
std::vector<Bytes> Assemble(const Bytes& bytes) {
  // A new assembler for every call, so no half-finished message carries over from one case to the
  // next.
  CSysExAssembler assembler;
  std::vector<Bytes> messages;
  for (std::uint8_t b : bytes) {
    // Feed gives the length of the message this byte completes, or 0 while there is none. The
    // bytes are copied out at once, before the next one is fed.
    if (const int n = assembler.Feed(b)) messages.emplace_back(assembler.Data(), assembler.Data() + n);
  }
  return messages;
}

// The size counts the 0xF0 and 0xF7 framing: Message(9) is 0xF0, 0x42, six times 0x11, 0xF7. It
// must be at least 3, or the end byte would overwrite the second byte.
Bytes Message(std::size_t size, std::uint8_t second = 0x42) {
  Bytes m(size, 0x11);
  m.front() = 0xF0;
  m[1] = second;
  m.back() = 0xF7;
  return m;
}

// The limit of 128 includes both framing bytes, so the cases sit on it and just above it. 0x42 and
// 0x7E are let through as second byte, while 0x43 drops the message.
TEST(SysExAssembler, DeliversUpTo128BytesWithAKnownSecondByte) {
  const Bytes longest = Message(128);
  const Bytes identity = Message(15, 0x7E);
  const struct {
    const char* name;
    Bytes input;
    std::vector<Bytes> expected;
  } cases[] = {
      {"128 bytes", longest, {longest}},
      {"129 bytes", Message(129), {}},
      {"130 bytes", Message(130), {}},
      {"identity reply", identity, {identity}},
      {"another second byte", Message(9, 0x43), {}},
      {"bytes before the start", {0x11, 0xF7, 0x22, 0xF0, 0x42, 0xF7}, {{0xF0, 0x42, 0xF7}}},
      {"a new start abandons the message", {0xF0, 0x42, 0x01, 0xF0, 0x7E, 0x02, 0xF7}, {{0xF0, 0x7E, 0x02, 0xF7}}},
      {"the next message after a dropped one",
       [] {
         // 129 bytes to be dropped, followed directly by 9 good ones: an overlong message must not
         // keep the assembler from finding the next start.
         Bytes b = Message(129);
         const Bytes m = Message(9);
         b.insert(b.end(), m.begin(), m.end());
         return b;
       }(),
       {Message(9)}},
  };
  for (const auto& c : cases) EXPECT_EQ(Assemble(c.input), c.expected) << c.name;
}

// A sequencer that cannot make clients, like the ALSA system without its device.
class CNoSequencer : public CVirtualMidiSystem {
public:
  // Only client creation fails; adding endpoints still works as in the base class.
  MidiStatus CreateClient(const std::string&, MidiClientRef*) override { return -2; }
};

TEST(HostMidiSystem, WithoutASequencerTheHostRunsOnAnEmptySystemAndSaysSo) {
  std::vector<std::string> notices;
  const auto notice = [&notices](const std::string& key) { notices.push_back(key); };

  auto working = std::make_shared<CVirtualMidiSystem>();
  working->AddSource({"Maker", "Keys", "Keys", "Out", true});
  // The very same object must come back, not a wrapper or a copy.
  EXPECT_EQ(OpenHostMidiSystem(working, notice), working);
  EXPECT_TRUE(notices.empty());

  auto broken = std::make_shared<CNoSequencer>();
  // Gives the broken system an endpoint, so that the zero counts below prove the fallback shows
  // none of its sources.
  broken->AddSource({"Maker", "Keys", "Keys", "Out", true});
  const std::shared_ptr<IMidiSystem> fallback = OpenHostMidiSystem(broken, notice);
  ASSERT_NE(fallback, nullptr);
  EXPECT_NE(fallback, broken);
  EXPECT_EQ(fallback->GetNumberOfSources(), 0u);
  EXPECT_EQ(fallback->GetNumberOfDestinations(), 0u);
  MidiClientRef client = 0;
  // The fallback must accept a client, since that is the call that failed on the broken system.
  EXPECT_EQ(fallback->CreateClient("J7FxHost", &client), kMidiNoError);
  fallback->DisposeClient(client);
  // Both openings share this list, so it also proves that the notice came exactly once.
  EXPECT_EQ(notices, std::vector<std::string>{kNoMIDISequencerKey});
}

TEST(HostExceptions, TheHostCarriesItsOwnExceptionTexts) {
  // The host links the plug-ins' platform library too; its own texts must be the ones used.
  EXPECT_STREQ(ZWTNullException("sourceData", nullptr).what(), "sourceData is null");
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the rest of the text open.
  EXPECT_EQ(std::string(ZWTMacOSException(-5, nullptr).what()).rfind("MacOSException error code=", 0), 0u);
}

}  // namespace
